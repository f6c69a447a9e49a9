#pragma once
#include "TnDMConsulta.h"

// Consultation of the office departments: code, description and percentage, ordered by code, with an
// index on the description.
class TvEscDCDepartamentoEscrit : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCDepartamentoEscrit(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
