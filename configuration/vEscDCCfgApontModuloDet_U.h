/*
 * Declares a consultation that gets its query in the constructor and its fields in
 * DataModuleCreate.
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation: Office services of the metering configurations.
class TvEscDCCfgApontModuloDet : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCCfgApontModuloDet(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCCfgApontModuloDet"); }
    // The configuration code alone is not unique here; the second column tells its rows apart.
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCFGAPONT;MODULOSUBDIVISAO"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    void DataModuleCreate() override;
};
