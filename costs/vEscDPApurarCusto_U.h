#pragma once
#include "vEscApuracaoMensal.h"

// "Apurar Custos por Tempo": runs the cost-by-time analysis report month by month over the period and
// stores each company's totals, as the report prints them, in TOTALCUSTO (one row per company and
// month), replacing the period's rows of the chosen companies in one transaction.
class TvEscDPApurarCusto : public vEscApuracaoMensal {
    Q_OBJECT
public:
    explicit TvEscDPApurarCusto(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPApurarCusto"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;

    // Company headings (event 8) open an entry, total lines (event 16) complete it.
    void ReportPrint(TnrwReport& report, int evento) override;

protected:
    QString NomeRelatorio() const override { return QStringLiteral("vEscRRAnaliseCustoTempo"); }
    QList<QPair<QString, QString>> ParametrosRelatorio() const override;
    QString Tabela() const override { return QStringLiteral("TOTALCUSTO"); }
    // An entry is written only once its total line was printed.
    bool Completo(const nLancamento& l) const override { return l.valor(QStringLiteral("DATAUSO")).isValid(); }
};
