#pragma once
#include "TnDMConsulta.h"

// Consultation grid of the responsible user of each client establishment.
class TvEscDCCfgEstabZiv : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCCfgEstabZiv(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDCCfgEstabZiv"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA;CODIGOESTAB"); }
    void DataModuleCreate() override;
};
