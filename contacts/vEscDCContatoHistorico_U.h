#pragma once
#include "TnDMConsulta.h"

// Consultation of the conversations with contacts (without their detail), by contact and date-time.
class TvEscDCContatoHistorico : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCContatoHistorico(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
