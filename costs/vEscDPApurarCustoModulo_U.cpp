/*
 * Turns the printed lines of a cost report into one entry per company heading for the month being
 * run. DataModuleCreate offers the choices that ParametrosRelatorio hands to the report together
 * with fixed values. ReportPrint then follows the print events through m_aberto, the open entry: a
 * heading opens it with zeroed totals, and later lines overwrite those values. The events must
 * arrive in print order, since a line is credited to the company opened last.
 */
#include "vEscDPApurarCustoModulo_U.h"

#include "nAcaoDef.h"
#include "nExceptions.h"
#include "nFuncoes.h"

TvEscDPApurarCustoModulo::TvEscDPApurarCustoModulo(QObject* parent) : vEscApuracaoMensal(parent)
{
    setCaption(QStringLiteral("Apurar Custos por Apontamentos Módulos"));
}

void TvEscDPApurarCustoModulo::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    vEscApuracaoMensal::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this,
             {.Category = "02 Movimentos\\25 Custos e Produtividade", .Caption = "Apurar Custos por Apontamentos Módulos", .Index = 38});
}

void TvEscDPApurarCustoModulo::DataModuleCreate()
{
    vEscApuracaoMensal::DataModuleCreate();
    SetMsgExibir(true);
    AdicionarParametrosPeriodo();
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pCalcular"), nParType::String, QStringLiteral("Calcular"))
        .setCtrlType(nCtrlType::CheckList)
        .setCtrlNameValues(QStringLiteral("Automáticos=1;Digitados=2;Importados=3"));
    p.AddParam(QStringLiteral("pComplexidade"), nParType::Integer, QStringLiteral("Complexidade"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Não=1;Fechar Total Custo=2;Acrescer Total Custo=3"))
        .SetValue(1);
}

QList<QPair<QString, QString>> TvEscDPApurarCustoModulo::ParametrosRelatorio() const
{
    // The fixed values keep the report in the shape ReportPrint reads: in
    // TvEscDPCustoFixoCustoVariavel, whose parameters carry the same names, a pQuebra of 0 leaves
    // out the company lines, and a pDemonstrar other than 1 leaves out the time and page lines.
    return {{QStringLiteral("REPORTFOR"), QStringLiteral("1")},
            {QStringLiteral("PTIPO"), QStringLiteral("1")},
            {QStringLiteral("PQUEBRATOTDPTO"), QStringLiteral("1")},
            {QStringLiteral("PQUEBRA"), QStringLiteral("1")},
            {QStringLiteral("PDEMONSTRAR"), QStringLiteral("1")},
            {QStringLiteral("PQUEBRARLINHATITULO"), QStringLiteral("0")},
            {QStringLiteral("PCODIGOEMPRESA"), Param(QStringLiteral("pCodigoEmpresa"))},
            {QStringLiteral("PDIGITIMPORT"), Param(QStringLiteral("pCalcular"))},
            {QStringLiteral("PCOMPLEXIDADE"), Param(QStringLiteral("pComplexidade"))},
            {QStringLiteral("PORDENAR"), QStringLiteral("1")}};
}

void TvEscDPApurarCustoModulo::ReportPrint(TnrwReport& report, int evento)
{
    if (evento == 8) {
        const QString cabecalho = report.Caption(QStringLiteral("fixovariavel"));
        // A heading of another kind closes the open entry, or the lines under it would be credited
        // to the company before it.
        if (!cabecalho.startsWith(QLatin1String("Empresa: "))) {
            m_aberto = nullptr;
            return;
        }
        // The company from the row printed, so that codes of any length survive; the heading's
        // characters 10 to 13 only when the row has none (a heading that does not hold a number stops
        // the run).
        QVariant empresa = report.Campo(QStringLiteral("CODIGOEMPRESA"));
        if (empresa.isNull()) {
            bool ok = false;
            // The prefix takes nine characters, so "Empresa: 0012 - Nome" yields "0012" and
            // company 12.
            empresa = cabecalho.mid(9, 4).toInt(&ok);
            if (!ok)
                throw EnError(QStringLiteral("Código de empresa inválido no cabeçalho: ") + cabecalho);
        }
        nLancamento& l = NovoLancamento(empresa.toInt());
        // Every written entry has its month: the one being run, also when no time line follows.
        l.set(QStringLiteral("DATAUSO"), m_compet);
        l.set(QStringLiteral("CUSTOFIXO"), QVariant::fromValue(nDecimal()));
        l.set(QStringLiteral("CUSTOFIXOVARIAVEL"), QVariant::fromValue(nDecimal()));
        l.set(QStringLiteral("QTDEIMPRESSAO"), 0);
        return;
    }
    // Lines that follow no company heading belong to no entry and are skipped.
    if (!m_aberto)
        return;
    if (evento == 17) {
        const QString d91 = report.Caption(QStringLiteral("D91"));
        if (d91 == QLatin1String("Tempo de Uso")) {
            const QString titulo = report.Caption(QStringLiteral("título"));
            // The separator is 12 characters long, so a title with " - Período: 03/2024" gives
            // "01/03/2024", the first of March. A title without it, or with an unreadable month,
            // leaves the month set at the heading.
            const int i = int(titulo.indexOf(QStringLiteral(" - Período: ")));
            const QDate mes = i < 0 ? QDate() : QDate::fromString(QStringLiteral("01/") + titulo.mid(i + 12, 7), QStringLiteral("dd/MM/yyyy"));
            if (mes.isValid())
                m_aberto->set(QStringLiteral("DATAUSO"), mes);
            // A time that cannot be converted counts as 0, while an unreadable page count below
            // stops the run with an exception.
            bool ok = false;
            const long long tempo = MontarTipoData(report.Caption(QStringLiteral("D92")), ntmTempo).toLongLong(&ok);
            m_aberto->set(QStringLiteral("TEMPOUSO"), ok ? tempo : 0);
        } else if (d91 == QStringLiteral("Impressão Relatório - Quantidade Páginas")) {
            bool ok = false;
            const int paginas = report.Caption(QStringLiteral("D92")).trimmed().toInt(&ok);
            if (!ok)
                throw EnError(QStringLiteral("Quantidade de páginas inválida: ") + report.Caption(QStringLiteral("D92")));
            m_aberto->set(QStringLiteral("QTDEIMPRESSAO"), paginas);
        }
    } else if (evento == 22 || evento == 23) {
        // Both total lines carry their amount in CustoDpto and are told apart by the text in
        // Departamento; a department's own line matches neither text and changes nothing.
        const QString d = report.Caption(QStringLiteral("Departamento"));
        if (d == QLatin1String("Total Custos Fixos da Empresa"))
            m_aberto->set(QStringLiteral("CUSTOFIXO"), QVariant::fromValue(nStrToFloat(report.Caption(QStringLiteral("CustoDpto")))));
        else if (d == QStringLiteral("Total Custos Fixos/Variáveis"))
            m_aberto->set(QStringLiteral("CUSTOFIXOVARIAVEL"),
                          QVariant::fromValue(nStrToFloat(report.Caption(QStringLiteral("CustoDpto")))));
    }
}
