#pragma once
#include "TnDMConsulta.h"

// Consultation of the social contracts (without their text); the partner entries pick their contract
// in it.
class TvEscDCContratoSocial : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCContratoSocial(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
