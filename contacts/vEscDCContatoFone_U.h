#pragma once
#include "TnDMConsulta.h"

// Consultation of the contacts' telephones, ordered by contact, area code, number and extension.
class TvEscDCContatoFone : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCContatoFone(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
