#pragma once
#include "TnDMClientDataSet.h"

// "Configuração Serviço Escritório": the office service billed for each kind of record of a metering
// configuration. A detail grid of the configuration's window.
class TvEscDMCfgApontModuloDet : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMCfgApontModuloDet(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMCfgApontModuloDet"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCFGAPONT;MODULOSUBDIVISAO"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override;
};

// Field definitions shared by the registration and its consultation.
void vEscCamposCfgApontModuloDet(TnDMClientDataSet& dm);
