#pragma once
#include "TnDMClientDataSet.h"

// "Configuração Módulo Data Geração": per suite module of a metering configuration, whether its records
// are measured by their launch date (1) or by the time they were typed (2). A detail grid of the
// configuration's window.
class TvEscDMCfgApontModuloData : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMCfgApontModuloData(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMCfgApontModuloData"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCFGAPONT;CODIGOMODULO"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override;
};

// Field definitions shared by the registration and its consultation.
void vEscCamposCfgApontModuloData(TnDMClientDataSet& dm);
