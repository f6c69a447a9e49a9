#pragma once
#include "TnDMConsulta.h"

// Consultation of the contact forms, ordered by description.
class TvEscDCContatoForma : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCContatoForma(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
