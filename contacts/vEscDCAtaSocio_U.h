#pragma once
#include "TnDMConsulta.h"

// Consultation of the minutes (without their text).
class TvEscDCAtaSocio : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCAtaSocio(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
