#pragma once
#include "TnDMConsulta.h"

// Consultation of the contact types, searchable by description.
class TvEscDCContatoTipo : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCContatoTipo(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
