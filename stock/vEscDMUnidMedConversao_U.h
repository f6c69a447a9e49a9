#pragma once
#include "TnDMClientDataSet.h"

// "Unidade Medida Conversão": how many units of the destination one unit of the origin makes. A detail
// grid of the unit's window (the origin is the unit shown there).
class TvEscDMUnidMedConversao : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMUnidMedConversao(QObject* parent = nullptr);
    // The registration\'s select (the consultation reads the same columns).
    static const char* const kSelect;
    QString ClassName() const override { return QStringLiteral("TvEscDMUnidMedConversao"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOUNIDMEDORIG;CODIGOUNIDMEDDEST"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override;
    void ValidarDado() override;
};

// Field definitions shared by the registration and its consultation.
void vEscCamposUnidMedConversao(TnDMClientDataSet& dm);
