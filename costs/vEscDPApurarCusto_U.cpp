/*
 * Collects each company's time and cost totals from a printed report for the month being run.
 * ReportPrint works in two steps joined by m_aberto: the heading event opens an entry for a
 * company, and the matching total line fills it and closes it again. An entry gets DATAUSO from
 * its total line alone, and Completo tests that field, so a company whose total line never came is
 * not stored.
 */
#include "vEscDPApurarCusto_U.h"

#include "nAcaoDef.h"
#include "nFuncoes.h"
#include "vEscDPAnaliseCustoTempo_U.h"

TvEscDPApurarCusto::TvEscDPApurarCusto(QObject* parent) : vEscApuracaoMensal(parent)
{
    setCaption(QStringLiteral("Apurar Custos por Tempo"));
}

void TvEscDPApurarCusto::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    vEscApuracaoMensal::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this,
             {.Category = "02 Movimentos\\25 Custos e Produtividade", .Caption = "Apurar Custos por Tempo", .Index = 45,
              .ControlaDireito = false});
}

void TvEscDPApurarCusto::DataModuleCreate()
{
    vEscApuracaoMensal::DataModuleCreate();
    m_lista.clear();
    SetMsgExibir(true);
    AdicionarParametrosPeriodo();
    npqPowerParam()
        .AddParam(QStringLiteral("pRateioHoras"), nParType::Integer, QStringLiteral("Rateio de Horas"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(vEscNomesRateioHoras)
        .setRequerid(true);
}

QList<QPair<QString, QString>> TvEscDPApurarCusto::ParametrosRelatorio() const
{
    // Just the company filter and the apportionment of hours come from the user's choices; the
    // rest is fixed for this run.
    return {{QStringLiteral("REPORTFOR"), QStringLiteral("1")},
            {QStringLiteral("PTIPO"), QStringLiteral("2")},
            {QStringLiteral("PQUEBRATOTDPTO"), QStringLiteral("1")},
            {QStringLiteral("PQUEBRARLINHATITULO"), QStringLiteral("0")},
            {QStringLiteral("PCODIGOEMPRESA"), Param(QStringLiteral("pCodigoEmpresa"))},
            {QStringLiteral("PRATEIOHORAS"), Param(QStringLiteral("pRateioHoras"))},
            {QStringLiteral("PORDENAR"), QStringLiteral("1")}};
}

void TvEscDPApurarCusto::ReportPrint(TnrwReport& report, int evento)
{
    if (evento == 8) {
        // The company comes from the row being printed; a heading is read ("0001 - Nome") only when the
        // row has none. A heading of neither kind opens nothing, so that its total line is attached to
        // no other company.
        m_aberto = nullptr;
        QVariant empresa = report.Campo(QStringLiteral("CODIGOEMPRESA"));
        if (empresa.isNull()) {
            const QString rd01 = report.Caption(QStringLiteral("RD01"));
            bool ok = false;
            // "0012 - Nome" gives 12. When characters 5 to 7 are not " - ", toInt is not called,
            // ok stays false and the heading opens nothing.
            const int codigo = rd01.mid(4, 3) == QLatin1String(" - ") ? rd01.left(4).toInt(&ok) : 0;
            if (!ok)
                return;
            empresa = codigo;
        }
        NovoLancamento(empresa.toInt());
    } else if (evento == 16) {
        if (!m_aberto || report.Caption(QStringLiteral("RD83")) != QLatin1String("Total: "))
            return;
        // A total line whose row belongs to another company ends the open entry unfilled, and
        // without DATAUSO it does not pass Completo. A row that names no company is accepted on
        // the strength of the heading.
        const QVariant empresa = report.Campo(QStringLiteral("CODIGOEMPRESA"));
        if (!empresa.isNull() && empresa.toInt() != m_aberto->valor(QStringLiteral("CODIGOEMPRESA")).toInt()) {
            m_aberto = nullptr;
            return;
        }
        bool ok = false;
        // A time that cannot be converted is stored as 0, so that the costs on the same line are
        // still kept.
        const long long tempo = MontarTipoData(report.Caption(QStringLiteral("RD84")), ntmTempo).toLongLong(&ok);
        m_aberto->set(QStringLiteral("DATAUSO"), m_compet);
        m_aberto->set(QStringLiteral("TEMPOUSO"), ok ? tempo : 0);
        m_aberto->set(QStringLiteral("CUSTOFIXO"), QVariant::fromValue(nStrToFloat(report.Caption(QStringLiteral("RD81")))));
        m_aberto->set(QStringLiteral("CUSTOTOTAL"), QVariant::fromValue(nStrToFloat(report.Caption(QStringLiteral("RD82")))));
        // Closed at once, so that a further total line before the next heading cannot overwrite
        // these values.
        m_aberto = nullptr;
    }
}
