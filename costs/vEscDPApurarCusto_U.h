#pragma once
#include "TGravador.h"
#include "TnDMPowerParam.h"
#include "TnFrmReport.h"

#include <memory>
#include <vector>

// "Apurar Custos por Tempo": runs the cost-by-time analysis report month by month over the period and
// stores each company's totals, as the report prints them, in TOTALCUSTO (one row per company and
// month), replacing the period's rows of the chosen companies in one transaction.
class TvEscDPApurarCusto : public TnDMPowerParam, public nIReportPrintListener {
    Q_OBJECT
public:
    explicit TvEscDPApurarCusto(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPApurarCusto"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void DepoisConfigurar(nIForm* form) override;
    void ValidarDado() override;
    void Executar() override;

    // Company headings (event 8) open an entry, total lines (event 16) complete it.
    void ReportPrint(TnrwReport& report, int evento) override;

private:
    // The entries of the month being run; written and cleared after each month.
    std::vector<std::unique_ptr<nLancamento>> m_lista;
    nLancamento* m_aberto = nullptr;   // the entry whose total line is awaited
    QDate m_compet;
};
