/*
 * Declares a consultation whose query is set in the constructor and whose fields follow in
 * DataModuleCreate.
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation: Date rules of the metering configurations.
class TvEscDCCfgApontModuloData : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCCfgApontModuloData(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCCfgApontModuloData"); }
    // Both columns are needed, as one configuration can have rows for several modules.
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCFGAPONT;CODIGOMODULO"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    void DataModuleCreate() override;
};
