#pragma once
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"

#include <memory>

class TnFrmReport;

// "Faturamento": the service invoices of the company's billing clients in a period, each invoice with its
// service items and then its taxes in the row-detail panel.
class TvEscDPConsultaGeralFaturamento : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TvEscDPConsultaGeralFaturamento(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPConsultaGeralFaturamento"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    TnClientDataSet& nClientDataSet() { return m_mestre; }
    TnClientDataSet& nClientDataSetDet() { return m_detalhe; }
    // The detail panel opened on the current invoice: its items and taxes only. An invoice without office,
    // series or number leaves the filter as it was.
    void AbrirDetalhe();
    // "Imprimir Dados da Consulta" (F6): what the page shows, in the report preview (headless: the report
    // only runs); the report, for the caller to keep.
    std::unique_ptr<TnFrmReport> ImprimirDados();

private:
    TnClientDataSet m_mestre, m_detalhe;
};
