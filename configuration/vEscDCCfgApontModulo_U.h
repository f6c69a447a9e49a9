/*
 * Declares the lookup that lists metering configurations, keyed by CODIGOCFGAPONT; it reports
 * itself as a Consulta object and leaves its field setup to the DataModuleCreate override.
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation: Metering configurations: code and description, ordered by code.
class TvEscDCCfgApontModulo : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCCfgApontModulo(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCCfgApontModulo"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCFGAPONT"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    void DataModuleCreate() override;
};
