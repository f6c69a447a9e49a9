// Benchmark of the office-cost processes that read the most rows.
//
//   bench_custos [--empresas N] [--lancamentos L] [--meses M] [--repeticoes R] [--motor sqlite|pg|ambos]
//                [--medidas importar,apurar,analise,modulos]
//
// For each engine (SQLite in a temporary file; PostgreSQL in a throwaway schema of VESC_BENCH_PG_URL when
// set), on a fresh database of N client companies (default 500):
//   1. "Importar Custos Fixos - Contabilidade" over one month of L accounting postings (default 800,000;
//      one in ten split over cost centres) of which the cost items' (company, account) pairs match a
//      few thousand, answering "Sim" to replace the month; against a bare read of the matching postings
//      (the same query, every column of every row read), best of R runs (default 5), alternating;
//   2. "Apurar Custos por Tempo" over M months (default 60) with about 12,500 rows of TEMPOUSO a month,
//      mode 1, every company; against the bare grouped queries it needs per month (the month's fixed
//      cost, the seconds per registered company, the variable costs per company) read whole, best of
//      R/2 runs;
//   3. peak resident memory of the apportionment over 12 and over M months, each in a fresh process;
//   4. the fixed and variable cost analysis of one month (about 4,000 usage records, 5,000 variable
//      costs, 100 fixed costs, 12,500 time rows; client breakdown, time and pages, complexity) against
//      the bare queries it needs, best of R runs, and its peak memory over one month in a fresh process;
//   5. "Apurar Custos por Apontamentos Módulos" over 12 and over M months (linear in months).
#include "BenchComandos.h"
#include "BenchMotores.h"
#include "TnDMPowerParam.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "nSchema.h"
#include "SuiteClasses.h"
#include "vEscSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <functional>

// Loads an office's accounting and cost data at a chosen size and times four cost processes on it,
// three of them against bare queries and the fourth against itself over fewer months. main either
// runs as a measuring child or reads the options and calls medir for each engine; medir connects,
// loads the data once and runs the chosen measures. Memory figures come from starting this same
// executable again, since a process's peak never falls and earlier work would hide the result.
// Loader, processes and bare queries share the month constants, so their date ranges must be
// changed together.
void register_costs(const QString& package, bool load);

namespace {

// One buffered stream for the program, built on first use. The child's result also goes through
// it, and the parent reads that from the child's standard output.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

struct Opcoes {
    int empresas = 500;
    int lancamentos = 800000;
    int meses = 60;
    int repeticoes = 5;
    QString motor = QStringLiteral("ambos");
    // These names have to match the literals medir passes to mede. A name that matches none of
    // them selects no measure.
    QStringList medidas{QStringLiteral("importar"), QStringLiteral("apurar"), QStringLiteral("analise"), QStringLiteral("modulos")};
    bool mede(const char* m) const { return medidas.contains(QLatin1String(m)); }
};

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    // Arguments are taken as name and value pairs after the program name; when an option is
    // repeated, the last value wins.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString a = args[i];
        const QString v = args[i + 1];
        bool ok = true;
        if (a == QLatin1String("--empresas"))
            o.empresas = v.toInt(&ok);
        else if (a == QLatin1String("--lancamentos"))
            o.lancamentos = v.toInt(&ok);
        else if (a == QLatin1String("--meses"))
            o.meses = v.toInt(&ok);
        else if (a == QLatin1String("--repeticoes"))
            o.repeticoes = v.toInt(&ok);
        else if (a == QLatin1String("--motor"))
            o.motor = v;
        else if (a == QLatin1String("--medidas"))
            o.medidas = v.split(QLatin1Char(','), Qt::SkipEmptyParts);
        else
            throw EnError(QStringLiteral("opção desconhecida: %1").arg(a));
        // Numeric options must be at least 1, and companies at least 25. popular gives each user
        // 25 companies a day, and with fewer than 25 they would repeat: with 10, k = 0 and k = 10
        // land on the same company.
        if (!ok || (a != QLatin1String("--motor") && a != QLatin1String("--medidas") && v.toInt() < 1) || (a == QLatin1String("--empresas") && v.toInt() < 25))
            throw EnError(QStringLiteral("valor inválido para %1: %2").arg(a, v));
    }
    return o;
}

// Must be the first day of a month, because the last day is derived by adding a month and taking
// one day off: 1 March gives 31 March.
const QDate kMesImportado(2025, 3, 1);
// The default 60 months run from January 2020 to December 2024, which keeps the imported month
// outside the apportioned range. From 63 months on, the range includes it.
const QDate kPrimeiroMes(2020, 1, 1);
// 20 days by 25 users by 25 companies gives the 12,500 time rows of a month.
constexpr int kUsuarios = 25;

// Returns the highest resident size the process has reached so far, in kilobytes on Linux. It does
// not go down when memory is released, so one process can give a clean figure for only one piece
// of work.
long picoMemoriaKb()
{
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Builds the whole data set from arithmetic on the loop indexes, without random numbers, so both
// engines and repeated runs receive the same rows.
void popular(nDMConexao& con, const Opcoes& o)
{
    nTransaction tx(con);
    // Rows are added as SQL text rather than bound values, so dates have to be turned into a
    // literal for the engine in use.
    auto d = [&](const QDate& x) { return ValorParaSQL(con, x, nTipoCampo::Data); };
    Lote emp(con, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values "));
    Lote cfg(con, QStringLiteral("insert into CFGEMPRESAORG (CODIGOEMPRESA, MARGEMLUCRO, COMPLEXIDADE) values "));
    for (int e = 1; e <= o.empresas; ++e) {
        emp.add(QStringLiteral("(%1, 'Empresa %1')").arg(e));
        // Only even-numbered companies get a configuration row, so the analysis also meets
        // companies with no complexity recorded.
        if (e % 2 == 0)
            cfg.add(QStringLiteral("(%1, 10, 1)").arg(e));
    }
    emp.gravar();
    cfg.gravar();
    for (int u = 1; u <= kUsuarios; ++u)
        con.exec(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (%1, 'Usuário %1')").arg(u));
    // Departments with cost centres of the office's company 1, one per suite module.
    const int modulos[] = {2, 3, 4, 5, 7, 8, 13, 14};
    // The eight shares of 12.5 add up to 100, and department n owns cost centre n of company 1.
    for (int dp = 1; dp <= 8; ++dp)
        con.exec(QStringLiteral("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO, "
                                "CODIGOEMPRESA, CODIGOCENTROCUSTO) values (%1, 'Departamento %1', 12.5, %2, 1, %1)")
                     .arg(dp)
                     .arg(modulos[dp - 1]));
    // 100 cost items fed by accounts 4001-4020 of companies 1 to 5.
    con.exec(QStringLiteral("insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, "
                            "VALORCUSTO) values (1, 1, '1', 'Despesas', 0)"));
    Lote item(con, QStringLiteral("insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, "
                                  "DESCRCUSTOESCRIT, VALORCUSTO, CODIGOEMPRESA, CONTACTB) values "));
    // Item codes run from 2 to 101 under the parent item 1, and each takes its own company and
    // account pair. For i = 45: item 47, classification 1.046, company 3, account 4006.
    for (int i = 0; i < 100; ++i)
        item.add(QStringLiteral("(%1, 2, '1.%2', 'Custo %1', 0, %3, %4)")
                     .arg(i + 2)
                     .arg(i + 1, 3, 10, QLatin1Char('0'))
                     .arg(i / 20 + 1)
                     .arg(4001 + i % 20));
    item.gravar();
    // Items 2 to 21, the ones fed by company 1, are split over three departments at 33.33 each.
    // The shares add up to 99.99, so a rounding remainder is part of the data.
    for (int i = 2; i <= 21; ++i)
        for (int dp = 1; dp <= 3; ++dp)
            con.exec(QStringLiteral("insert into CUSTOESCRITDEPART (CODIGOCUSTOESCRIT, CODIGODPTOESCRIT, PERCENTUALRATEIO) values "
                                    "(%1, %2, 33.33)").arg(i).arg(dp));

    // The imported month's postings, spread over every company and the chart's accounts.
    Lote lcto(con, QStringLiteral("insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, CONTACTBDEB, "
                                  "CONTACTBCRED, VALORLCTOCTB) values "));
    // Holds the cost-centre split of a posting, tied to it by company, entry key and account.
    Lote ger(con, QStringLiteral("insert into LCTOGER (CODIGOEMPRESA, CHAVELCTOCTB, DATALCTOCTB, CONTACTB, CODIGOCENTROCUSTO, "
                                 "VALORLCTOGER) values "));
    for (int i = 0; i < o.lancamentos; ++i) {
        // Company and key together identify a posting. With 500 companies, i = 1234 gives company
        // 235 and key 3, and its day is 26 March because 1234 % 31 is 25.
        const int e = i % o.empresas + 1;
        const long long chave = i / o.empresas + 1;
        const QDate dia = kMesImportado.addDays(i % kMesImportado.daysInMonth());
        const int tipo = (i * 7919) % 100;
        // Cost items use accounts 4001 to 4020 of companies 1 to 5, while these debits reach 4040
        // and cover all companies. Only a small part of the postings therefore matches an item,
        // and the query has to filter out the rest.
        const long long deb = tipo < 30 ? 1001 : 4001 + (i * 31) % 40;
        // Credits fall on 1001, 1002 or 3001 to 3020, none of which belongs to a cost item, so the
        // credit half of the import query finds no rows in this data.
        const long long cred = tipo < 30 ? 3001 + i % 20 : 1001 + (i / 7) % 2;
        // The cents are padded to two digits so that 5 becomes .05 and not .5. For i = 1234 the
        // value is 1052.34.
        const QString valor = QStringLiteral("%1.%2").arg(10 + (i * 13) % 5000).arg(i % 100, 2, 10, QLatin1Char('0'));
        lcto.add(QStringLiteral("(%1, %2, 1, %3, %4, %5, %6)").arg(e).arg(chave).arg(d(dia)).arg(deb).arg(cred).arg(valor));
        // The split repeats the posting's debit account and full value in a single row, so the
        // left join in lerLancamentos does not multiply postings. Centres run from 1 to 9, and no
        // department created above owns centre 9.
        if (i % 10 == 0) {
            ger.add(QStringLiteral("(%1, %2, %3, %4, %5, %6)").arg(e).arg(chave).arg(d(dia)).arg(deb).arg(i % 9 + 1).arg(valor));
        }
    }
    lcto.gravar();
    ger.gravar();

    // Months of apportionment: fixed costs, time and variable costs.
    Lote fixo(con, QStringLiteral("insert into CUSTOESCRITFIXO (COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, VALORCUSTO) values "));
    Lote tempo(con, QStringLiteral("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, "
                                   "TEMPOUSO) values "));
    Lote apont(con, QStringLiteral("insert into CUSTOESCRITAPONT (DATACUSTO, CODIGOEMPRESA, CODIGOCUSTOESCRIT, SEQAPONT, "
                                   "VALORUNITCUSTO, QTDECUSTO, TOTALCUSTO) values "));
    Lote uso(con, QStringLiteral("insert into CONTROLEMODULO (COMPETCONTROLE, CODIGOEMPRESA, CODIGOMODULO, QTDADEAUTOM, QTDADEDIGIT, "
                                 "QTDADEIMPORT) values "));
    Lote paginas(con, QStringLiteral("insert into IMPRESSAORELAT (DATAIMPRESSAO, CODIGOEMPRESA, CODIGOUSUARIO, NOMERELAT, "
                                     "CODIGOTIPOFORM, QTDEPAGINA, NUMEROVEZIMPRESSO) values "));
    for (int m = 0; m < o.meses; ++m) {
        const QDate mes = kPrimeiroMes.addMonths(m);
        // One fixed cost per item, dated the first of the month. consultasAnalise looks for that
        // exact date.
        for (int i = 0; i < 100; ++i)
            fixo.add(QStringLiteral("(%1, %2, 1, %3.%4)").arg(d(mes)).arg(i + 2).arg(1000 + (m * 37 + i * 101) % 9000).arg(i * 7 % 100));
        // 20 working days x 25 users x 25 companies.
        for (int dia = 0; dia < 20; ++dia)
            for (int u = 1; u <= kUsuarios; ++u)
                for (int k = 0; k < 25; ++k) {
                    // The step between companies is a twenty-fifth of their number, so the 25
                    // values of k give 25 different companies for a user and day. With 500
                    // companies the step is 20: user 1 on the first day of the first month gets
                    // 38, 58, 78 and so on.
                    const int e = (u * 37 + dia * 11 + m * 3 + k * std::max(1, o.empresas / 25)) % o.empresas + 1;
                    // Times run from 300 to 3299 seconds, so no company with time rows totals
                    // zero.
                    tempo.add(QStringLiteral("(%1, %2, %3, 1, 1, %4)").arg(d(mes.addDays(dia))).arg(e).arg(u).arg(300 + (u * k * 53 + dia) % 3000));
                }
        // Ten variable costs per company (one in three without department, on split items), eight
        // usage records per company (one per module) and a few printed pages.
        for (int e = 1; e <= o.empresas; ++e) {
            // The remainder by 28 keeps the date inside February too. The total must equal 2.5
            // times the quantity: k = 3 gives quantity 4 and total 10. The sequence number is the
            // sixth marker, so it is the last argument although it stands before the price in the
            // row.
            for (int k = 0; k < 10; ++k)
                apont.add(QStringLiteral("(%1, %2, %3, %6, 2.5, %4, %5)")
                              .arg(d(mes.addDays((e + k) % 28)))
                              .arg(e)
                              .arg(2 + (e + k * 7) % 100)
                              .arg(k % 9 + 1)
                              .arg(2.5 * (k % 9 + 1))
                              .arg(k + 1));
            // One record per company and module, dated the first of the month as the usage query
            // expects. Company 10 with module 3 gets 30, 3 and 3, a sum of 36.
            for (int md : modulos)
                uso.add(QStringLiteral("(%1, %2, %3, %4, %5, %6)").arg(d(mes)).arg(e).arg(md).arg((e * md) % 300).arg(e % 7).arg(md % 5));
            // Printed pages exist for one company in four, from 1 to 30 pages each.
            if (e % 4 == 0)
                paginas.add(QStringLiteral("(%1, %2, 1, 'vEscRRTempoUso', 1, %3, 1)").arg(d(mes.addDays(e % 20))).arg(e).arg(e % 30 + 1));
        }
    }
    fixo.gravar();
    tempo.gravar();
    apont.gravar();
    uso.gravar();
    paginas.gravar();
    // The data must be committed before any memory measure, because the child process reads it
    // through a connection of its own.
    tx.commit();
}

// Creates a registered class and hands it back as a process, moving ownership from the general
// pointer to the typed one.
nDMPtr<TnDMPowerParam> processo(const QString& classe)
{
    auto dm = CriarDM(classe);
    auto* p = dynamic_cast<TnDMPowerParam*>(dm.get());
    if (!p)
        throw EnError(classe + QStringLiteral(" não é um processo"));
    // Released only after the type check, so on a mismatch dm still owns the object when the
    // exception leaves. From here on just one pointer owns it.
    dm.release();
    return nDMPtr<TnDMPowerParam>(p);
}

qint64 importar(nScriptedDialogs& dialogos, int* gerados)
{
    // The answer is queued before the run because there is no one to reply to the question about
    // replacing the month. One is added for each run.
    dialogos.addAnswer(QStringLiteral("Sim"));
    auto p = processo(QStringLiteral("TvEscDPImportarCustoEscritFixo"));
    p->SetParam(QStringLiteral("pCompet"), kMesImportado.toString(QStringLiteral("MM/yyyy")));
    p->SetParam(QStringLiteral("pDataIni"), kMesImportado.toString(QStringLiteral("dd/MM/yyyy")));
    p->SetParam(QStringLiteral("pDataFim"), kMesImportado.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    // Started after the module and its parameters are ready, so only the execution is timed,
    // unlike the time spent creating it.
    QElapsedTimer t;
    t.start();
    p->ExecutarProcesso();
    const qint64 ns = t.nsecsElapsed();
    // The prefix is 22 characters long, so mid(22) leaves the number; both must change together.
    // If no message matches, gerados keeps the value it had.
    for (const QString& m : p->FraListaMensagem().Textos())
        if (m.startsWith(QLatin1String("Custos Fixos gerados: ")))
            *gerados = m.mid(22).toInt();
    return ns;
}

// The accounting import's query read bare: every column of every matching row.
qint64 lerLancamentos(nDMConexao& con, int* linhas)
{
    // Builds one side of the query: the first argument completes the account column name, the
    // second is appended to the amounts. Credits get *-1, so they count against debits on the same
    // account.
    auto lado = [](const char* l, const char* sinal) {
        return QStringLiteral("select LC.CODIGOEMPRESA, LC.CONTACTB%1 CONTA, LC.VALORLCTOCTB%2 VALORLCTOCTB, LG.CODIGOCENTROCUSTO, "
                              "LG.VALORLCTOGER%2 VALORLCTOGER, CE.CODIGOCUSTOESCRIT, LC.CHAVELCTOCTB from LCTOCTB LC join "
                              "CUSTOESCRIT CE on (CE.CODIGOEMPRESA = LC.CODIGOEMPRESA and CE.CONTACTB = LC.CONTACTB%1) left join "
                              "LCTOGER LG on LC.CODIGOEMPRESA = LG.CODIGOEMPRESA and LC.CHAVELCTOCTB = LG.CHAVELCTOCTB and "
                              "LC.CONTACTB%1 = LG.CONTACTB where (LC.CONTACTB%1 is not null) and LC.DATALCTOCTB between "
                              ":pDataIni and :pDataFim")
            .arg(QLatin1String(l), QLatin1String(sinal));
    };
    QElapsedTimer t;
    t.start();
    // union all keeps postings that look alike, which a plain union would merge. The order is by
    // position: company, account, entry key and cost centre, so moving a column in lado means
    // changing these numbers.
    nQuery q(con, lado("DEB", "") + QStringLiteral(" union all ") + lado("CRED", "*-1") + QStringLiteral(" order by 1, 2, 7, 4"));
    // Both halves of the union use the same two names, and the last day is derived from the month
    // as in importar.
    q.bind(QStringLiteral("pDataIni"), kMesImportado).bind(QStringLiteral("pDataFim"), kMesImportado.addMonths(1).addDays(-1));
    q.exec();
    *linhas = 0;
    long long soma = 0;
    while (q.next()) {
        // Converting all seven columns to text makes the loop fetch each value, not just step over
        // the rows.
        for (int c = 0; c < 7; ++c)
            soma += q.value(c).toString().size();
        ++*linhas;
    }
    return t.nsecsElapsed();
}

qint64 apurar(int meses)
{
    auto p = processo(QStringLiteral("TvEscDPApurarCusto"));
    p->SetParam(QStringLiteral("pDataInicial"), kPrimeiroMes.toString(QStringLiteral("MM/yyyy")));
    // The last month is included in the range, hence the minus one: 12 months run from 01/2020 to
    // 12/2020.
    p->SetParam(QStringLiteral("pDataFinal"), kPrimeiroMes.addMonths(meses - 1).toString(QStringLiteral("MM/yyyy")));
    p->SetParam(QStringLiteral("pRateioHoras"), QStringLiteral("1"));
    QElapsedTimer t;
    t.start();
    p->ExecutarProcesso();
    return t.nsecsElapsed();
}

// The grouped queries of every month, read whole.
qint64 consultasAgrupadas(nDMConexao& con, int meses, int* linhas)
{
    QElapsedTimer t;
    t.start();
    *linhas = 0;
    long long soma = 0;
    // Reads a result to its end and adds its rows to the caller's counter, so linhas is the total
    // over all queries and months.
    auto ler = [&](const QString& sql, int colunas) {
        nQuery q(con, sql);
        q.exec();
        while (q.next()) {
            for (int c = 0; c < colunas; ++c)
                soma += q.value(c).toString().size();
            ++*linhas;
        }
    };
    for (int m = 0; m < meses; ++m) {
        const QDate d1 = kPrimeiroMes.addMonths(m);
        // The fragment starts with its own space, so it can follow a column name directly. Its end
        // is the true last day of the month, 29 February in 2020.
        const QString entre = QStringLiteral(" between ") + ValorParaSQL(con, d1, nTipoCampo::Data) + QStringLiteral(" and ") +
                              ValorParaSQL(con, d1.addMonths(1).addDays(-1), nTipoCampo::Data);
        // A sum without grouping returns one row even for a month without costs, so this query
        // adds one to the row count each month.
        ler(QStringLiteral("select sum(VALORCUSTO) from CUSTOESCRITFIXO where COMPETCUSTO") + entre, 1);
        // Time is summed per company before the join, so the names are looked up once per company
        // and not once per time row. The inner join drops time booked on companies that are not
        // registered.
        ler(QStringLiteral("select E.CODIGOEMPRESA, E.NOMEEMPRESA, T.SEGUNDOS from EMPRESA E join (select CODIGOEMPRESA, "
                           "sum(TEMPOUSO) SEGUNDOS from TEMPOUSO where DATAUSO") +
                entre + QStringLiteral(" and CODIGOEMPRESA <> 0 group by CODIGOEMPRESA) T on T.CODIGOEMPRESA = E.CODIGOEMPRESA "
                                       "where T.SEGUNDOS > 0 order by E.CODIGOEMPRESA"),
            3);
        ler(QStringLiteral("select CODIGOEMPRESA, sum(TOTALCUSTO) from CUSTOESCRITAPONT where DATACUSTO") + entre +
                QStringLiteral(" group by CODIGOEMPRESA"),
            2);
    }
    return t.nsecsElapsed();
}

// Runs the analysis for one month with the breakdown, demonstration and complexity parameters set,
// and times only the execution. medir and the measuring child both use it, so the time and memory
// figures describe the same work.
qint64 analisar(const QDate& mes)
{
    auto p = processo(QStringLiteral("TvEscDPCustoFixoCustoVariavel"));
    p->SetParam(QStringLiteral("pCompet"), mes.toString(QStringLiteral("MM/yyyy")));
    p->SetParam(QStringLiteral("pQuebra"), QStringLiteral("1"));
    p->SetParam(QStringLiteral("pDemonstrar"), QStringLiteral("1"));
    p->SetParam(QStringLiteral("pComplexidade"), QStringLiteral("2"));
    QElapsedTimer t;
    t.start();
    p->ExecutarProcesso();
    return t.nsecsElapsed();
}

// The queries the analysis of a month needs, read whole.
qint64 consultasAnalise(nDMConexao& con, const QDate& mes, int* linhas)
{
    QElapsedTimer t;
    t.start();
    *linhas = 0;
    long long soma = 0;
    const QString d1 = ValorParaSQL(con, mes, nTipoCampo::Data);
    const QString d2 = ValorParaSQL(con, mes.addMonths(1).addDays(-1), nTipoCampo::Data);
    // Some queries read whole tables, such as companies, items and departments; the others are
    // limited to the month. Costs and module usage by month are compared with the first day,
    // because that is how popular stores them, while dated rows need the range from d1 to d2.
    const QString sqls[] = {
        QStringLiteral("select CF.CODIGOCUSTOESCRIT, CF.CODIGODPTOESCRIT, sum(CF.VALORCUSTO) from CUSTOESCRITFIXO CF join CUSTOESCRIT CU "
                       "on CF.CODIGOCUSTOESCRIT = CU.CODIGOCUSTOESCRIT where COMPETCUSTO = ") + d1 +
            QStringLiteral(" group by CF.CODIGOCUSTOESCRIT, CF.CODIGODPTOESCRIT order by 1, 2"),
        QStringLiteral("select CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO from DEPARTAMENTOESCRIT order by 1"),
        QStringLiteral("select C.CODIGOCUSTOESCRIT, CE.DESCRCUSTOESCRIT, C.CODIGODPTOESCRIT, C.PERCENTUALRATEIO from CUSTOESCRITDEPART C "
                       "join CUSTOESCRIT CE on C.CODIGOCUSTOESCRIT = CE.CODIGOCUSTOESCRIT order by 1, 3"),
        QStringLiteral("select CODIGOCUSTOESCRIT, DESCRCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, CODIGODPTOESCRIT, VALORCUSTO "
                       "from CUSTOESCRIT order by 1"),
        QStringLiteral("select CODIGOEMPRESA, NOMEEMPRESA from EMPRESA order by 1"),
        QStringLiteral("select C.CODIGOEMPRESA, E.NOMEEMPRESA, C.CODIGOCUSTOESCRIT, C.CODIGODPTOESCRIT, sum(TOTALCUSTO) from "
                       "CUSTOESCRITAPONT C join EMPRESA E on C.CODIGOEMPRESA = E.CODIGOEMPRESA where C.DATACUSTO between ") +
            d1 + QStringLiteral(" and ") + d2 +
            QStringLiteral(" group by C.CODIGOEMPRESA, C.CODIGOCUSTOESCRIT, E.NOMEEMPRESA, C.CODIGODPTOESCRIT"),
        QStringLiteral("select DM.CODIGODPTOESCRIT, CM.CODIGOEMPRESA, sum(CM.QTDADEAUTOM + CM.QTDADEDIGIT + CM.QTDADEIMPORT) from "
                       "CONTROLEMODULO CM join DEPARTAMENTOESCRIT DM on CM.CODIGOMODULO = DM.CODIGOMODULO where CM.COMPETCONTROLE = ") +
            d1 + QStringLiteral(" group by DM.CODIGODPTOESCRIT, CM.CODIGOEMPRESA order by 1, 2"),
        QStringLiteral("select CODIGOEMPRESA, COMPLEXIDADE from CFGEMPRESAORG order by 1"),
        QStringLiteral("select T.CODIGOEMPRESA, E.NOMEEMPRESA, sum(T.TEMPOUSO) from TEMPOUSO T left join EMPRESA E on T.CODIGOEMPRESA = "
                       "E.CODIGOEMPRESA where T.DATAUSO between ") +
            d1 + QStringLiteral(" and ") + d2 + QStringLiteral(" group by T.CODIGOEMPRESA, E.NOMEEMPRESA order by 1"),
        QStringLiteral("select I.CODIGOEMPRESA, E.NOMEEMPRESA, sum(I.QTDEPAGINA) from IMPRESSAORELAT I left join EMPRESA E on "
                       "I.CODIGOEMPRESA = E.CODIGOEMPRESA where I.DATAIMPRESSAO between ") +
            d1 + QStringLiteral(" and ") + d2 + QStringLiteral(" group by I.CODIGOEMPRESA, E.NOMEEMPRESA order by 1"),
    };
    for (const QString& sql : sqls) {
        nQuery q(con, sql);
        q.exec();
        // The queries differ in width, so the column count is taken from the result instead of
        // being passed in.
        const int n = q.record().count();
        while (q.next()) {
            for (int c = 0; c < n; ++c)
                soma += q.value(c).toString().size();
            ++*linhas;
        }
    }
    return t.nsecsElapsed();
}

// Has no bare query to compare with. medir calls it for a short and a long range and checks how
// the time grows.
qint64 apurarModulos(int meses)
{
    auto p = processo(QStringLiteral("TvEscDPApurarCustoModulo"));
    p->SetParam(QStringLiteral("pDataInicial"), kPrimeiroMes.toString(QStringLiteral("MM/yyyy")));
    p->SetParam(QStringLiteral("pDataFinal"), kPrimeiroMes.addMonths(meses - 1).toString(QStringLiteral("MM/yyyy")));
    QElapsedTimer t;
    t.start();
    p->ExecutarProcesso();
    return t.nsecsElapsed();
}

QString s(qint64 ns) { return QString::number(double(ns) / 1e9, 'f', 3) + QStringLiteral(" s"); }
// A zero divisor gives a dash instead of a division by zero; 3 s against 2 s gives 1.50×.
QString razao(qint64 a, qint64 b) { return b > 0 ? QString::number(double(a) / double(b), 'f', 2) + QStringLiteral("×") : QStringLiteral("-"); }

// Repeats one calculation in a fresh copy of this program and returns its peak memory in
// kilobytes. The child opens the same database, so the tables must already be filled. Zero months
// asks for the one-month analysis instead of the apportionment.
long memoriaNoFilho(const QString& url, int meses)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--filho"), url, QString::number(meses)});
    // Minus one waits without a time limit, since a run over many months can outlast the default
    // wait.
    p.waitForFinished(-1);
    const QString saida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (p.exitCode() != 0)
        throw EnError(QStringLiteral("medição de memória falhou: %1 %2").arg(saida, QString::fromUtf8(p.readAllStandardError())));
    // Takes the last word of the child's output, so the peak must stay at the end of the line that
    // filho prints.
    return saida.section(QLatin1Char(' '), -1).toLong();
}

// Shared by medir and filho, so both run the processes in the same setting. The addresses of con
// and dialogos are kept globally, so both objects must live until the caller resets the
// application.
void conectar(nDMConexao& con, nScriptedDialogs& dialogos)
{
    nAplicacao::instance().setConexao(&con);
    nSetDialogs(&dialogos);
    suiteRegisterClasses();
    register_costs(QStringLiteral("vEscCad"), true);
}

int filho(const QString& url, int meses)
{
    // Opened without asking for the schema to be created, since the parent has already built and
    // filled it.
    auto con = nDMConexao::open(url);
    nScriptedDialogs dialogos;
    conectar(*con, dialogos);
    // The peak before the calculation shows how much of the final figure was already in use after
    // connecting.
    const long antes = picoMemoriaKb();
    // 0 months: the analysis of one month.
    const qint64 ns = meses > 0 ? apurar(meses) : analisar(kPrimeiroMes);
    // ns is computed on an earlier statement, so the final peak is read after the work has
    // finished. It must remain the last word, which is the one the parent parses.
    out() << meses << " meses em " << s(ns) << ", pico antes " << antes << " pico " << picoMemoriaKb() << Qt::endl;
    nAplicacao::instance().reset();
    return 0;
}

// Runs the chosen measures on one engine, with the process and its bare queries taking turns so
// that a slow spell of the machine is less likely to affect just one side. The fastest run of each
// is kept.
void medir(const QString& nome, const QString& url, const Opcoes& o)
{
    auto con = nDMConexao::open(url, nCriarEsquema::Sim);
    nSchema::instance().createOrUpgrade(*con);
    nScriptedDialogs dialogos;
    conectar(*con, dialogos);
    // Times the loading alone, which is printed in seconds with the data sizes and takes no part
    // in the ratios.
    QElapsedTimer t;
    t.start();
    popular(*con, o);
    out() << "\n== " << nome << " ==\n  dados: " << o.empresas << " empresas, " << o.lancamentos << " lançamentos em "
          << kMesImportado.toString(QStringLiteral("MM/yyyy")) << ", " << o.meses << " meses de tempo (" << t.elapsed() / 1000.0
          << " s)\n";
    out().flush();

    if (o.mede("importar")) {
        qint64 imp = LLONG_MAX, leitura = LLONG_MAX;
        int gerados = 0, lidos = 0;
        for (int r = 0; r < o.repeticoes; ++r) {
            imp = std::min(imp, importar(dialogos, &gerados));
            leitura = std::min(leitura, lerLancamentos(*con, &lidos));
        }
        out() << "  Importar Custos Fixos - Contabilidade (melhor de " << o.repeticoes << "): processo " << s(imp) << " ("
              << gerados << " custos fixos), leitura pura " << s(leitura) << " (" << lidos << " linhas), razão " << razao(imp, leitura)
              << "\n";
        out().flush();
    }
    // The short range for the memory and module measures. With fewer than 12 months loaded it
    // equals the full range, so the two figures then cover the same work.
    const int poucos = std::min(12, o.meses);
    if (o.mede("apurar")) {
        // Half the rounds, rounded down but at least one: 5 gives 2, and 1 gives 1.
        const int r = std::max(1, o.repeticoes / 2);
        qint64 apu = LLONG_MAX, agr = LLONG_MAX;
        int linhas = 0;
        for (int i = 0; i < r; ++i) {
            apu = std::min(apu, apurar(o.meses));
            agr = std::min(agr, consultasAgrupadas(*con, o.meses, &linhas));
        }
        long long gravadas = 0;
        {
            // The inner block closes this query before the child processes open the same database.
            // The count covers the whole table, not one run's rows.
            nQuery q(*con, QStringLiteral("select count(*) from TOTALCUSTO"));
            q.exec();
            if (q.next())
                gravadas = q.value(0).toLongLong();
        }
        out() << "  Apurar Custos por Tempo, " << o.meses << " meses (melhor de " << r << "): processo " << s(apu) << " ("
              << gravadas << " linhas de TOTALCUSTO), consultas agrupadas puras " << s(agr) << " (" << linhas
              << " linhas), razão " << razao(apu, agr) << "\n";
        out().flush();
        // Two separate children, so the short range does not inherit the peak of the long one. If
        // memory does not depend on the number of months, the two figures come out close.
        const long k1 = memoriaNoFilho(url, poucos);
        const long k2 = memoriaNoFilho(url, o.meses);
        // Whole megabytes, rounded down: 153600 KB is shown as 150.
        out() << "  pico de memória da apuração: " << poucos << " meses " << k1 / 1024 << " MB, " << o.meses << " meses " << k2 / 1024
              << " MB\n";
    }
    if (o.mede("analise")) {
        qint64 ana = LLONG_MAX, cons = LLONG_MAX;
        int linhasAnalise = 0;
        for (int i = 0; i < o.repeticoes; ++i) {
            ana = std::min(ana, analisar(kPrimeiroMes));
            cons = std::min(cons, consultasAnalise(*con, kPrimeiroMes, &linhasAnalise));
        }
        // The zero passed for the months selects the analysis in the child, so this peak belongs
        // to a single month.
        out() << "  Custos Fixos Custos Variáveis, um mês (melhor de " << o.repeticoes << "): processo " << s(ana)
              << ", consultas puras " << s(cons) << " (" << linhasAnalise << " linhas), razão " << razao(ana, cons)
              << "; pico de memória " << memoriaNoFilho(url, 0) / 1024 << " MB\n";
        out().flush();
    }
    if (o.mede("modulos")) {
        const qint64 m12 = apurarModulos(poucos);
        const qint64 mTodos = apurarModulos(o.meses);
        // Compares the growth in time with the growth in months. If 12 months take 1 s and 60 take
        // 5 s, the result is 5 * 12 / 60 = 1.00; a figure above 1 means the time grows faster than
        // the months.
        out() << "  Apurar Custos por Apontamentos Módulos: " << poucos << " meses " << s(m12) << ", " << o.meses << " meses "
              << s(mTodos) << " (" << QString::number(double(mTodos) / double(m12) * poucos / o.meses, 'f', 2)
              << " do tempo proporcional)\n";
    }
    // Undoes the registration made in conectar, which runs again when the next engine is measured.
    register_costs(QStringLiteral("vEscCad"), false);
    // The dialogs and the connection are local to this function, so the global references to them
    // are dropped before they are destroyed.
    nSetDialogs(nullptr);
    nAplicacao::instance().reset();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        // Done before the mode is chosen, so the parent and the measuring child start with the
        // same schema registered.
        vescRegisterSchema();
        const QStringList args = app.arguments();
        // Checked before the options are read, because lerOpcoes would reject --filho as an
        // unknown option. The four arguments are the program name, the flag, the database URL and
        // the number of months.
        if (args.size() == 4 && args[1] == QLatin1String("--filho"))
            return filho(args[2], args[3].toInt());
        const Opcoes o = lerOpcoes(args);
        // o is captured by reference and lives in main until the engines are done, so each one is
        // measured with the same options.
        benchEmCadaMotor(QStringLiteral("bench_custos"), o.motor,
                         [&o](const QString& nome, const QString& url) { medir(nome, url, o); });
    } catch (const EnError& e) {
        QTextStream(stderr) << "bench_custos: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
