#pragma once
#include "TnDMConsulta.h"

// The suite's consultation of establishments, opened by lookups.
class TnDCEstab : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TnDCEstab(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TnDCEstab"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA;CODIGOESTAB"); }
};
