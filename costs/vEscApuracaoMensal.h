#pragma once
#include "TGravador.h"
#include "TnDMPowerParam.h"
#include "TnFrmReport.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <memory>
#include <vector>

// What the two cost apportionments share: for every month of the period they run a report and store,
// per company, what it printed, replacing the period's rows of the chosen companies in one transaction
// that holds the table's write lock ("Tudo cancelado" and a rollback on any error). Each month's entries
// are written as soon as the month is run, so memory does not grow with the period.
class vEscApuracaoMensal : public TnDMPowerParam, public nIReportPrintListener {
    Q_OBJECT
public:
    explicit vEscApuracaoMensal(QObject* parent = nullptr) : TnDMPowerParam(parent) {}
    void DataModuleDestroy() override;
    void DepoisConfigurar(nIForm* form) override;
    void ValidarDado() override;
    void Executar() override;

protected:
    virtual QString NomeRelatorio() const = 0;
    // The report's name/value parameters, in order (PCOMPET is set before each month).
    virtual QList<QPair<QString, QString>> ParametrosRelatorio() const = 0;
    virtual QString Tabela() const = 0;
    // Whether an entry collected from the report is written (the others are dropped).
    virtual bool Completo(const nLancamento& l) const = 0;

    // The period parameters pDataInicial, pDataFinal and pCodigoEmpresa.
    void AdicionarParametrosPeriodo();
    // Opens an entry for a company of the month being run (key company and month).
    nLancamento& NovoLancamento(int empresa);

    std::vector<std::unique_ptr<nLancamento>> m_lista;   // the entries of the month being run
    nLancamento* m_aberto = nullptr;                     // the entry the next lines complete
    QDate m_compet;                                      // the month being run
};
