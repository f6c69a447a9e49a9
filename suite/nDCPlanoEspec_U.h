#pragma once
#include "TnDMConsulta.h"

// The accounting module's consultation of the companies' specific charts of accounts, opened by lookups
// that choose accounts or groups by their classification.
class TnDCPlanoEspec : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TnDCPlanoEspec(QObject* parent = nullptr);
};
