#pragma once
#include "TnDMConsulta.h"

// Consultation of the contract types.
class TvEscDCTipoContrSocial : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCTipoContrSocial(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
