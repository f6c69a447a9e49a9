#pragma once
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"

#include <memory>

class TnFrmReport;

// "Financeiro": the company's receivable instalments summed up in six groups (largest delay, average
// delay, received on time, received late, open and late, all open), each group's instalments in the
// row-detail panel.
class TvEscDPConsultaGeralFinanceiro : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TvEscDPConsultaGeralFinanceiro(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPConsultaGeralFinanceiro"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    TnClientDataSet& nClientDataSet() { return m_resumo; }
    TnClientDataSet& nClientDataSetDet() { return m_detalhe; }
    // The detail panel opened on the current group: its instalments only; closed: every instalment.
    void AbrirDetalhe();
    void FecharDetalhe();
    // "Imprimir Dados da Consulta" (F6): what the page shows, in the report preview (headless: the report
    // only runs); the report, for the caller to keep.
    std::unique_ptr<TnFrmReport> ImprimirDados();

private:
    TnClientDataSet m_resumo, m_detalhe;
};
