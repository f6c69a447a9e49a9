#pragma once
#include "TnDMClientDataSet.h"

// "Formas Contatos": how conversations with contacts are held (telephone, visit and the like).
class TvEscDMContatoForma : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMContatoForma(QObject* parent = nullptr);
    void DataModuleCreate() override;
};

// Field definitions shared by the registration and its consultation.
void vEscCamposContatoForma(TnDMClientDataSet& dm);
