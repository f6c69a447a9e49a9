#pragma once
#include "TnDMPowerParam.h"

// "Gerar Apontamentos Módulos": runs the module-usage calculation for one month and stores its totals
// per company and suite module in CONTROLEMODULO.
class TvEscDPGerarApontamentosModulos : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPGerarApontamentosModulos(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPGerarApontamentosModulos"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    int gerados() const { return m_gerados; }

private:
    int m_gerados = 0;
};
