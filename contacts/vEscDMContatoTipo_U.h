#pragma once
#include "TnDMClientDataSet.h"

// "Tipos Contatos": the types of conversation held with contacts; a type marked "Gerar Apontamento"
// opens a cost entry for the time of each new conversation of its kind.
class TvEscDMContatoTipo : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMContatoTipo(QObject* parent = nullptr);
    void DataModuleCreate() override;
};

// Field definitions shared by the registration and its consultation.
void vEscCamposContatoTipo(TnDMClientDataSet& dm);
