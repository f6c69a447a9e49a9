#pragma once
#include "TnDMConsulta.h"

// The suite's consultation of companies, opened by lookups.
class TnDCEmpresa : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TnDCEmpresa(QObject* parent = nullptr);
};
