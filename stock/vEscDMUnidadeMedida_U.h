#pragma once
#include "TnDMClientDataSet.h"

// "Unidades de Medida": the units in which materials are kept and notes state their quantities, each
// with its conversions to other units as a detail grid.
class TvEscDMUnidadeMedida : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMUnidadeMedida(QObject* parent = nullptr);
    // The registration\'s select (the consultation reads the same columns).
    static const char* const kSelect;
    QString ClassName() const override { return QStringLiteral("TvEscDMUnidadeMedida"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOUNIDMED"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override;
    void AntesConfigurar(nIForm* form) override;
    void nClientDataSetBeforeDelete() override;

    // The conversions of the current unit (created with the window, or on demand headless).
    TnDMClientDataSet& conversoes();
};

// Field definitions shared by the registration and its consultation.
void vEscCamposUnidadeMedida(TnDMClientDataSet& dm);
