#pragma once
#include "TnDMConsulta.h"

// Consultation of the contract templates (without their text).
class TvEscDCModeloContrato : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCModeloContrato(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
