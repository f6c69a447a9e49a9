#pragma once
#include "TnDMConsulta.h"

// Consultation of the partners per social contract.
class TvEscDCContrSocialSocio : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCContrSocialSocio(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
