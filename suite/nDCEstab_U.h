#pragma once
#include "TnDMConsulta.h"

// The suite's consultation of establishments, opened by lookups.
class TnDCEstab : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TnDCEstab(QObject* parent = nullptr);
};
