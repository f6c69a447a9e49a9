#pragma once
#include "TnDMConsulta.h"

// The suite's consultation of the financial clients (a client company carries its company and establishment), opened by lookups.
class TnDCCliente : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TnDCCliente(QObject* parent = nullptr);
};
