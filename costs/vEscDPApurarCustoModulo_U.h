#pragma once
#include "vEscApuracaoMensal.h"

// "Apurar Custos por Apontamentos Módulos": runs the cost table report month by month over the period
// and stores each company's totals, time and printed pages, as the report prints them, in
// TOTALCUSTOAPONT (one row per company and month), replacing the period's rows of the chosen companies
// in one transaction.
class TvEscDPApurarCustoModulo : public vEscApuracaoMensal {
    Q_OBJECT
public:
    explicit TvEscDPApurarCustoModulo(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPApurarCustoModulo"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;

    // Company headings (event 8) open an entry; time and pages lines (17) and the totals (22, 23)
    // complete it.
    void ReportPrint(TnrwReport& report, int evento) override;

protected:
    QString NomeRelatorio() const override { return QStringLiteral("vEscRRTabelaCustos"); }
    QList<QPair<QString, QString>> ParametrosRelatorio() const override;
    QString Tabela() const override { return QStringLiteral("TOTALCUSTOAPONT"); }
    bool Completo(const nLancamento&) const override { return true; }
};
