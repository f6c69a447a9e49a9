#pragma once
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"

#include <memory>

class TnFrmReport;

#include <QDate>
#include <QList>

// "Custos": what the company costs the office and how much work it makes, month by month with the average
// over the period: apportioned costs by time and by module usage, pages printed, time used, fiscal and
// accounting entries and active employees; under each kind, its rows per user or per sub-item.
class TvEscDPConsultaGeralCustos : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TvEscDPConsultaGeralCustos(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPConsultaGeralCustos"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void ValidarDado() override;
    void Executar() override;

    TnClientDataSet& nClientDataSet() { return m_mestre; }
    TnClientDataSet& nClientDataSetDet() { return m_detalhe; }
    // The first day of each month of the period, in order.
    const QList<QDate>& Meses() const { return m_meses; }
    // Field name of a month ("032025").
    static QString CampoMes(const QDate& d) { return d.toString(QStringLiteral("MMyyyy")); }
    // The detail panel opened on the current kind: its rows only, the first column captioned for it.
    void AbrirDetalhe();
    void FecharDetalhe();
    // "Imprimir Dados da Consulta" (F6): what the page shows, in the report preview (headless: the report
    // only runs); the report, for the caller to keep.
    std::unique_ptr<TnFrmReport> ImprimirDados();

private:
    void criarTabelas();
    TnClientDataSet m_mestre, m_detalhe;
    QList<QDate> m_meses;
};
