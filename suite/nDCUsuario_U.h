#pragma once
#include "TnDMConsulta.h"

// The suite's consultation of users, opened by lookups.
class TnDCUsuario : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TnDCUsuario(QObject* parent = nullptr);
};
