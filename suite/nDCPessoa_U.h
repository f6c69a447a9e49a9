#pragma once
#include "TnDMConsulta.h"

// The suite's consultation of the persons (suppliers and clients), opened by lookups.
class TnDCPessoa : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TnDCPessoa(QObject* parent = nullptr);
};
