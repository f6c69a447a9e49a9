#pragma once
#include "TnDMClientDataSet.h"

// Responsible user of each client establishment, which the task processes read.
class TvEscDMCfgEstabZiv : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMCfgEstabZiv(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDMCfgEstabZiv"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA;CODIGOESTAB"); }
    void DataModuleCreate() override;
};

void vEscConfigurarCamposCfgEstab(TnDMClientDataSet& dm);
QString vEscSelectCfgEstab();
