#pragma once
#include "TnDMConsulta.h"

// The suite's consultation of the partners of the client companies (company and partner code), opened by lookups.
class TnDCSocio : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TnDCSocio(QObject* parent = nullptr);
};
