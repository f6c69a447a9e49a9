#pragma once
#include "TnDMClientDataSet.h"

// "Apontamentos Módulos": monthly counts per client company and suite module.
class TvEscDMControleModulo : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMControleModulo(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMControleModulo"); }
    QString ChavePrimaria() const override { return QStringLiteral("COMPETCONTROLE;CODIGOEMPRESA;CODIGOMODULO"); }
    QString PegarVerificaSelecao() const override
    {
        return QStringLiteral("CompetControle_MAIORIGUAL;CompetControle_MENORIGUAL");
    }
    void DataModuleCreate() override;
};

// Fields shared by the registration and its consultation.
void vEscConfigurarCamposControleModulo(TnDMClientDataSet& dm);
