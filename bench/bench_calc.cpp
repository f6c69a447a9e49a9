// Benchmark of the module-usage calculation over a generated office.
//
//   bench_calc gerar  --db URL [--lancamentos N] [--fiscais N] [--escala S] [--ano A] [--mes M]
//       creates the schema, a demo office of 12*S companies and a year (the twelve months ending with
//       A/M) of module records: N accounting entries, N fiscal bookings and the other modules in
//       proportion; and the metering configurations 90 (every family, double entry, managerial entries,
//       cash-account consolidation) and 91 (accounting only, same options).
//   bench_calc medir  --db URL [--ano A] [--mes M] [--periodo mes|ano] [--repeticoes R]
//       times, on one connection: every family query run bare (rows only read), the full calculation
//       with configuration 90, the bare accounting entry query, the accounting-only calculation
//       (configuration 91) and the same without managerial entries (configuration 92, written here);
//       prints the ratios, entries per second and the peak memory of the process.
//   bench_calc memoria --db URL [--ano A] [--mes M] [--periodo mes|ano]
//       only the full calculation, then the process's peak memory (run it once per database size).
//   bench_calc apontamentos --db URL [--ano A] [--mes M] [--repeticoes R]
//       the monthly generation of module-usage records ("Gerar Apontamentos Módulos", configuration 90,
//       replacing the month each time) end to end against the calculation alone (layout 1, no detailing
//       by establishment, as the generation runs it).
//   bench_calc planos --db URL [--ano A] [--mes M] [--repeticoes R]
//       the managerial-entry query of the accounting family after each of R fresh statistics: the plans the
//       engine chose and how often, its time read bare, and (PostgreSQL) the server process's peak memory.
//   bench_calc janela --db URL [--ano A] [--mes M] [--repeticoes R]
//       the full calculation (configuration 90) headless against the same run reporting into the real
//       progress frame of a window (offscreen), repetitions alternating; prints both and the ratio.
#include "BenchMotores.h"
#include "SuiteDemo.h"
#include "nEstatisticas.h"
#include "SuiteDemoModulos.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSchema.h"
#include "vEscDPCalculoApontamentoModuloMotor.h"
#include "vEscDPCalculoApontamentoModulo_U.h"
#include "vEscSchema.h"
#include "nDialogs.h"
#include "nRegistry.h"
#include "vEscDPGerarApontamentosModulos_U.h"

#include "TnFraProgresso.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QMap>
#include <QProgressBar>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

long picoMemoriaKb()
{
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long memoriaAtualKb()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long paginas = 0, residentes = 0;
    if (std::fscanf(f, "%ld %ld", &paginas, &residentes) != 2)
        residentes = 0;
    std::fclose(f);
    return residentes * 4;
}

struct Opcoes {
    QString acao;
    QString db;
    qint64 lancamentos = 5000000;
    qint64 fiscais = 2000000;
    int escala = 20;
    int ano = 2025;
    int mes = 12;
    QString periodo = QStringLiteral("mes");
    int repeticoes = 3;
};

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    if (args.size() < 2)
        throw EnError(QStringLiteral("uso: bench_calc gerar|medir|memoria|apontamentos|janela|planos --db URL [opções]"));
    o.acao = args[1];
    for (int i = 2; i < args.size(); ++i) {
        const QString a = args[i];
        const QString v = i + 1 < args.size() ? args[i + 1] : QString();
        auto numero = [&](qint64 min) {
            bool ok = false;
            const qint64 n = v.toLongLong(&ok);
            if (!ok || n < min)
                throw EnError(QStringLiteral("valor inválido para %1: %2").arg(a, v));
            ++i;
            return n;
        };
        if (a == "--db") {
            o.db = v;
            ++i;
        } else if (a == "--lancamentos")
            o.lancamentos = numero(1);
        else if (a == "--fiscais")
            o.fiscais = numero(1);
        else if (a == "--escala")
            o.escala = int(numero(1));
        else if (a == "--ano")
            o.ano = int(numero(1901));
        else if (a == "--mes")
            o.mes = int(numero(1));
        else if (a == "--repeticoes")
            o.repeticoes = int(numero(1));
        else if (a == "--periodo") {
            o.periodo = v;
            ++i;
        } else
            throw EnError(QStringLiteral("opção desconhecida: %1").arg(a));
    }
    if (o.db.isEmpty())
        throw EnError(QStringLiteral("informe --db"));
    return o;
}

const char* const kTodas = "1;20;21;40;41;42;43;44;46;47;48;60;62;63;64;65;80;100;101;102;121;122";

void gerar(nDMConexao& con, const Opcoes& o)
{
    // Loading millions of rows: a large page cache keeps SQLite from spilling index pages on every batch.
    if (con.PegarTipoCon() == TipoCon::SQLite)
        con.exec(QStringLiteral("PRAGMA cache_size=-1000000"));
    vescRegisterSchema();
    nSchema::instance().createOrUpgrade(con);
    SuiteDemoOptions demo;
    demo.scale = o.escala;
    demo.year = o.ano;
    demo.month = o.mes;
    QElapsedTimer t;
    t.start();
    suiteGerarEscritorioDemo(con, demo);
    out() << "escritório: " << t.elapsed() / 1000.0 << " s" << Qt::endl;
    t.restart();
    SuiteOpcoesModulos mod;
    mod.inicio = demo.firstDay();
    mod.fim = demo.lastDay();
    mod.lancamentosCtb = o.lancamentos;
    mod.lancamentosFis = o.fiscais;
    nTransaction tx(con);
    const SuiteResumoModulos r = suiteGerarRegistrosModulos(con, mod);
    for (const auto& [codigo, descr, subs] :
         {std::tuple{90, "Todas as subdivisões", kTodas}, std::tuple{91, "Somente contabilidade", "1"}}) {
        nQuery q(con, QStringLiteral("insert into CFGAPONTMODULO (CODIGOCFGAPONT, DESCRCFGAPONT, MODULOSUBDIVISAO, "
                                     "CONTARPARTDOBRADA, CONTARLCTOGER, CONSOLIDCONTACAIXA, DETALHARESTAB) "
                                     "values (:c, :d, :s, '1', '1', '1', '0')"));
        q.bind("c", codigo).bind("d", descr).bind("s", subs).exec();
    }
    tx.commit();
    out() << "registros: " << t.elapsed() / 1000.0 << " s; contabilidade " << r.lctoCtb << ", gerenciais " << r.lctoGer
          << ", fiscal " << r.lctoFis << " (+" << r.detalhesFis << " linhas), folha " << r.folha << ", tributos "
          << r.tributos << ", inventário " << r.inventario << ", patrimônio " << r.patrimonio << ", protocolo "
          << r.protocolo << Qt::endl;
    // Fresh statistics for the planner of either engine, as the program keeps them after bulk loads.
    AtualizarEstatisticas(con);
}

vEscApontParametros parametros(const Opcoes& o, int cfg)
{
    vEscApontParametros p;
    p.dataFim = QDate(o.ano, o.mes, QDate(o.ano, o.mes, 1).daysInMonth());
    p.dataIni = o.periodo == QLatin1String("ano") ? QDate(o.ano, o.mes, 1).addMonths(-11) : QDate(o.ano, o.mes, 1);
    p.codigoCfgApont = QString::number(cfg);
    p.quebra = QStringLiteral("1");
    return p;
}

// Reads every row and column of a query, as a client that only fetches would.
qint64 lerTudo(nQuery& q)
{
    qint64 n = 0;
    const int colunas = q.columnCount();
    while (q.next()) {
        for (int c = 0; c < colunas; ++c)
            (void)q.value(c);
        ++n;
    }
    return n;
}

void bindDatas(nQuery& q, const vEscDPCalculoApontamentoModuloMotor& m)
{
    if (q.hasParam(QStringLiteral("pDataInicial")))
        q.bind(QStringLiteral("pDataInicial"), m.DataInicial());
    if (q.hasParam(QStringLiteral("pDataFinal")))
        q.bind(QStringLiteral("pDataFinal"), m.DataFinalProx());
}

// The same family queries the calculation runs, in its order, only reading their rows.
qint64 familiasSemTotalizar(nDMConexao& con, vEscDPCalculoApontamentoModuloMotor& m)
{
    qint64 linhas = 0;
    auto rodar = [&](const QString& sql) {
        nQuery q(con, sql);
        bindDatas(q, m);
        q.exec();
        linhas += lerTudo(q);
    };
    using M = vEscDPCalculoApontamentoModuloMotor;
    auto se = [&](int sub, QString (M::*b)() const) {
        if (m.Selecionado(sub))
            rodar((m.*b)());
    };
    // Company and user sets, as the run reads them.
    rodar(QStringLiteral(" select CODIGOEMPRESA ,CONSOLIDACONTACAIXA from CFGEMPRESACTB E  order by CODIGOEMPRESA "));
    rodar(QStringLiteral(" select CODIGOUSUARIO ,NOMEUSUARIO from USUARIO order by CODIGOUSUARIO "));
    if (m.Selecionado(1)) {
        m.PrepararFamilia(2);
        rodar(m.PegarSQLCTBContaCaixa());
        rodar(m.PegarSQLCTBLctoGer());
        rodar(m.PegarSQLCTBLctoCtb());
    }
    if (m.Selecionado(80)) {
        m.PrepararFamilia(4);
        rodar(m.PegarSQLINV());
    }
    m.PrepararFamilia(3);
    if (m.Selecionado(60))
        rodar(m.PegarSQLFPAAtivos());
    else
        se(61, &M::PegarSQLFPAProcessados);
    se(65, &M::PegarSQLFPAFerias);
    se(63, &M::PegarSQLFPARescisao);
    se(64, &M::PegarSQLFPARescCompl);
    se(62, &M::PegarSQLFPAAdmissao);
    m.PrepararFamilia(7);
    se(20, &M::PegarSQLCTRDebito);
    se(21, &M::PegarSQLCTRCredito);
    m.PrepararFamilia(13);
    se(100, &M::PegarSQLPATItem);
    se(101, &M::PegarSQLPATBaixa);
    if (m.Selecionado(102)) {
        std::vector<std::pair<int, QDate>> periodos;
        {
            nQuery q(con, m.PegarSQLPATPeriodoApurado());
            bindDatas(q, m);
            q.exec();
            while (q.next())
                periodos.push_back({q.value(0).toInt(), q.asDate(QStringLiteral("DATAINICIAL"))});
            linhas += qint64(periodos.size());
        }
        nQuery enc(con, m.PegarSQLPATEncargo());
        for (const auto& [empresa, data] : periodos) {
            enc.bind(QStringLiteral("pDataInicial"), data).bind(QStringLiteral("pCodigoEmpresa"), empresa).exec();
            linhas += lerTudo(enc);
            enc.finish();
        }
    }
    m.PrepararFamilia(14);
    if (m.Selecionado(120))
        rodar(m.PegarSQLPROProtocolo());
    else
        se(121, &M::PegarSQLPROProtocoloItem);
    se(122, &M::PegarSQLPROProtocoloMovimento);
    m.PrepararFamilia(5);
    se(40, &M::PegarSQLFISEntradaSaida);
    se(41, &M::PegarSQLFISEntradaRet);
    se(42, &M::PegarSQLFISSaidaRet);
    se(43, &M::PegarSQLFISDuplEntradaSaida);
    se(44, &M::PegarSQLFISBaixaDuplEntradaSaida);
    if (m.Selecionado(45))
        rodar(m.PegarSQLFISDetalharProdutoNF());
    else
        se(46, &M::PegarSQLFISDetalharProdutoItem);
    se(48, &M::PegarSQLFisDetalharCFOP);
    se(47, &M::PegarSQLFisFrete);
    return linhas;
}

struct Calculo {
    double segundos = 0;
    int linhas = 0;
};

// The calculation as a caller runs it: the process module, its parameters and its result table.
Calculo calcular(nDMConexao& con, const Opcoes& o, int cfg)
{
    TvEscDPCalculoApontamentoModulo p;
    p.setConexao(&con);
    p.DataModuleCreate();
    const vEscApontParametros a = parametros(o, cfg);
    p.SetParam(QStringLiteral("pDataIni"), a.dataIni.toString(QStringLiteral("dd/MM/yyyy")));
    p.SetParam(QStringLiteral("pDataFim"), a.dataFim.toString(QStringLiteral("dd/MM/yyyy")));
    p.SetParam(QStringLiteral("pCodigoCfgApont"), a.codigoCfgApont);
    p.SetParam(QStringLiteral("pQuebra"), QStringLiteral("1"));
    QElapsedTimer t;
    t.start();
    p.Executar();
    Calculo c{t.nsecsElapsed() / 1e9, p.Resultado().RowCount()};
    p.DataModuleDestroy();
    return c;
}

qint64 contar(nDMConexao& con, const QString& sql)
{
    nQuery q(con, sql);
    q.exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

void medir(nDMConexao& con, const Opcoes& o)
{
    // The entry loop alone: accounting with double entry and consolidation, without managerial entries.
    {
        nTransaction tx(con);
        con.exec(QStringLiteral("delete from CFGAPONTMODULO where CODIGOCFGAPONT = 92"));
        con.exec(QStringLiteral("insert into CFGAPONTMODULO (CODIGOCFGAPONT, DESCRCFGAPONT, MODULOSUBDIVISAO, "
                                "CONTARPARTDOBRADA, CONTARLCTOGER, CONSOLIDCONTACAIXA, DETALHARESTAB) "
                                "values (92, 'Contabilidade sem gerenciais', '1', '1', '0', '1', '0')"));
        tx.commit();
    }
    vEscDPCalculoApontamentoModuloMotor m(con);
    m.Validar(parametros(o, 90));
    vEscDPCalculoApontamentoModuloMotor ctb(con);
    ctb.Validar(parametros(o, 91));
    ctb.PrepararFamilia(2);

    // Each measure is the best of its repetitions; the repetitions of the five measures alternate, so that
    // a busy moment of the machine does not fall on one measure only.
    double bruto = 1e300, total = 1e300, leitura = 1e300, soCtb = 1e300, laco = 1e300;
    qint64 linhasBrutas = 0, lancamentos = 0;
    Calculo calc;
    auto tempo = [](double& melhorTempo, auto f) {
        QElapsedTimer t;
        t.start();
        f();
        melhorTempo = std::min(melhorTempo, t.nsecsElapsed() / 1e9);
    };
    for (int i = 0; i < o.repeticoes; ++i) {
        tempo(bruto, [&] { linhasBrutas = familiasSemTotalizar(con, m); });
        tempo(total, [&] { calc = calcular(con, o, 90); });
        tempo(leitura, [&] {
            nQuery q(con, ctb.PegarSQLCTBLctoCtb());
            q.exec();
            lancamentos = lerTudo(q);
        });
        tempo(soCtb, [&] { calcular(con, o, 91); });
        tempo(laco, [&] { calcular(con, o, 92); });
    }

    const vEscApontParametros p = parametros(o, 90);
    out() << "período " << p.dataIni.toString(Qt::ISODate) << " a " << p.dataFim.toString(Qt::ISODate) << "; banco: "
          << contar(con, QStringLiteral("select count(*) from LCTOCTB")) << " lançamentos contábeis, "
          << contar(con, QStringLiteral("select count(*) from LCTOFISENT"))
                 + contar(con, QStringLiteral("select count(*) from LCTOFISSAI"))
          << " lançamentos fiscais" << Qt::endl;
    out() << QStringLiteral("consultas das famílias, só lendo: %1 s (%2 linhas)").arg(bruto, 0, 'f', 3).arg(linhasBrutas)
          << Qt::endl;
    out() << QStringLiteral("cálculo completo (cfg 90): %1 s (%2 linhas de resultado); razão %3x")
                 .arg(total, 0, 'f', 3)
                 .arg(calc.linhas)
                 .arg(total / bruto, 0, 'f', 3)
          << Qt::endl;
    out() << QStringLiteral("lançamentos contábeis: leitura %1 s (%2/s); cálculo só contabilidade %3 s (%4/s); razão %5x")
                 .arg(leitura, 0, 'f', 3)
                 .arg(qint64(lancamentos / leitura))
                 .arg(soCtb, 0, 'f', 3)
                 .arg(qint64(lancamentos / soCtb))
                 .arg(soCtb / leitura, 0, 'f', 3)
          << QStringLiteral(" (%1 lançamentos)").arg(lancamentos) << Qt::endl;
    out() << QStringLiteral("  sem lançamentos gerenciais (cfg 92): %1 s (%2/s); razão %3x")
                 .arg(laco, 0, 'f', 3)
                 .arg(qint64(lancamentos / laco))
                 .arg(laco / leitura, 0, 'f', 3)
          << Qt::endl;
    out() << "memória: pico " << picoMemoriaKb() / 1024 << " MB" << Qt::endl;
}

void memoria(nDMConexao& con, const Opcoes& o)
{
    const long antes = memoriaAtualKb();
    const Calculo c = calcular(con, o, 90);
    out() << QStringLiteral("lançamentos no período: %1; cálculo %2 s, %3 linhas; memória antes %4 MB, pico %5 MB")
                 .arg(contar(con, QStringLiteral("select count(*) from LCTOCTB where DATALCTOCTB between '%1' and '%2'")
                                      .arg(parametros(o, 90).dataIni.toString(Qt::ISODate),
                                           parametros(o, 90).dataFim.toString(Qt::ISODate))))
                 .arg(c.segundos, 0, 'f', 3)
                 .arg(c.linhas)
                 .arg(antes / 1024)
                 .arg(picoMemoriaKb() / 1024)
          << Qt::endl;
}

// The managerial-entry query of the accounting family after each of R fresh statistics of its two tables:
// the plan the engine chose (its nodes, costs left out), the time to read every row, and on PostgreSQL
// the peak resident memory of the server process that ran it (shared buffers it touched included,
// parallel workers not) beside this process's own.
void planos(nDMConexao& con, const Opcoes& o)
{
    vEscDPCalculoApontamentoModuloMotor ctb(con);
    ctb.Validar(parametros(o, 91));
    ctb.PrepararFamilia(2);
    const QString sql = ctb.PegarSQLCTBLctoGer();
    const bool pg = con.PegarTipoCon() == TipoCon::PostgreSQL;
    const long servidor = pg ? long(contar(con, QStringLiteral("select pg_backend_pid()"))) : 0;
    static const QRegularExpression custos(QStringLiteral("\\s*\\((cost|rows)=[^)]*\\)"));
    QMap<QString, int> formas;
    double melhor = 1e300, pior = 0;
    long memServidor = 0;
    qint64 linhas = 0;
    for (int r = 0; r < o.repeticoes; ++r) {
        AtualizarEstatisticas(con, QStringLiteral("LCTOCTB"));
        AtualizarEstatisticas(con, QStringLiteral("LCTOGER"));
        // EXPLAIN cannot be prepared: run as plain text.
        QSqlQuery e(con.database());
        if (!e.exec((pg ? QStringLiteral("explain ") : QStringLiteral("explain query plan ")) + con.dialect().translate(sql)))
            throw EnError(e.lastError().text());
        QStringList nos;
        while (e.next())
            nos << QString(e.value(pg ? 0 : 3).toString()).remove(custos).trimmed();
        ++formas[nos.join(QStringLiteral("\n    "))];
        if (pg) {
            QFile zerar(QStringLiteral("/proc/%1/clear_refs").arg(servidor));
            if (zerar.open(QIODevice::WriteOnly))
                zerar.write("5");
        }
        QElapsedTimer t;
        t.start();
        nQuery q(con, sql);
        q.exec();
        linhas = lerTudo(q);
        const double s = t.nsecsElapsed() / 1e9;
        melhor = std::min(melhor, s);
        pior = std::max(pior, s);
        if (pg)
            memServidor = std::max(memServidor, benchStatusKb("VmHWM", servidor));
    }
    out() << "consulta dos lançamentos gerenciais, " << o.repeticoes << " estatísticas novas (" << linhas << " linhas):\n";
    for (auto it = formas.cbegin(); it != formas.cend(); ++it)
        out() << "  " << it.value() << " de " << o.repeticoes << " vezes:\n    " << it.key() << "\n";
    out() << QStringLiteral("  leitura: melhor %1 s, pior %2 s").arg(melhor, 0, 'f', 3).arg(pior, 0, 'f', 3) << Qt::endl;
    if (pg)
        out() << "  memória: processo do servidor, pico " << memServidor / 1024 << " MB; este processo, pico "
              << picoMemoriaKb() / 1024 << " MB" << Qt::endl;
}

// The generation as the menu runs it, answering "Sim" when the month already has records.
double gerarApontamentos(nDMConexao& con, const Opcoes& o, int* gerados)
{
    TvEscDPGerarApontamentosModulos g;
    g.setConexao(&con);
    g.DataModuleCreate();
    g.SetParam(QStringLiteral("pCompet"), QStringLiteral("%1/%2").arg(o.mes, 2, 10, QLatin1Char('0')).arg(o.ano));
    g.SetParam(QStringLiteral("pCodigoCfgApont"), QStringLiteral("90"));
    nScriptedDialogs sim({QStringLiteral("Sim")});
    nSetDialogs(&sim);
    QElapsedTimer t;
    t.start();
    g.ExecutarProcesso();
    const double segundos = t.nsecsElapsed() / 1e9;
    nSetDialogs(nullptr);
    *gerados = g.gerados();
    return segundos;
}

void apontamentos(nDMConexao& con, const Opcoes& o)
{
    nRegisterClass(QStringLiteral("TvEscDPCalculoApontamentoModulo"), [] { return new TvEscDPCalculoApontamentoModulo(); });
    // Every counted module must be served by a department.
    {
        nTransaction tx(con);
        int codigo = 900;
        for (int modulo : {2, 3, 4, 5, 7, 13, 14}) {
            if (contar(con, QStringLiteral("select count(*) from DEPARTAMENTOESCRIT where CODIGOMODULO = %1").arg(modulo)) == 0)
                con.exec(QStringLiteral("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, "
                                        "CODIGOMODULO) values (%1, 'Bench %2', 0, %2)")
                             .arg(codigo++)
                             .arg(modulo));
        }
        tx.commit();
    }
    double calculo = 1e300, geracao = 1e300;
    int gerados = 0;
    Calculo c;
    for (int i = 0; i < o.repeticoes; ++i) {
        c = calcular(con, o, 90);
        calculo = std::min(calculo, c.segundos);
        geracao = std::min(geracao, gerarApontamentos(con, o, &gerados));
    }
    out() << QStringLiteral("cálculo sozinho (cfg 90): %1 s (%2 linhas); geração dos apontamentos: %3 s (%4 registros); razão %5x")
                 .arg(calculo, 0, 'f', 3)
                 .arg(c.linhas)
                 .arg(geracao, 0, 'f', 3)
                 .arg(gerados)
                 .arg(geracao / calculo, 0, 'f', 3)
          << Qt::endl;
}

// The calculation headless (the sink that does nothing) against the same run with the progress frame of
// a window as the application's sink, as a process started from its window reports.
void janela(nDMConexao& con, const Opcoes& o)
{
    TnFraProgresso frame;
    frame.resize(400, 60);
    double semJanela = 1e300, comJanela = 1e300;
    Calculo a, b;
    for (int i = 0; i < o.repeticoes; ++i) {
        nSetProgressSink(nullptr);
        a = calcular(con, o, 90);
        semJanela = std::min(semJanela, a.segundos);
        nSetProgressSink(&frame);
        b = calcular(con, o, 90);
        comJanela = std::min(comJanela, b.segundos);
        nSetProgressSink(nullptr);
    }
    out() << QStringLiteral("cálculo completo (cfg 90) sem janela: %1 s; com o quadro de progresso: %2 s "
                            "(%3 linhas de resultado); razão %4x (posição final do quadro %5 de %6)")
                 .arg(semJanela, 0, 'f', 3)
                 .arg(comJanela, 0, 'f', 3)
                 .arg(b.linhas)
                 .arg(comJanela / semJanela, 0, 'f', 3)
                 .arg(frame.barraParcial()->value())
                 .arg(frame.barraParcial()->maximum())
          << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    // The window variant needs widgets; offscreen unless a platform is chosen.
    const bool comJanela = argc > 1 && QLatin1String(argv[1]) == QLatin1String("janela");
    if (comJanela && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(comJanela ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    try {
        const Opcoes o = lerOpcoes(app->arguments());
        auto con = nDMConexao::open(o.db, nCriarEsquema::Sim);
        if (o.acao == QLatin1String("gerar"))
            gerar(*con, o);
        else if (o.acao == QLatin1String("medir"))
            medir(*con, o);
        else if (o.acao == QLatin1String("memoria"))
            memoria(*con, o);
        else if (o.acao == QLatin1String("apontamentos"))
            apontamentos(*con, o);
        else if (o.acao == QLatin1String("janela"))
            janela(*con, o);
        else if (o.acao == QLatin1String("planos"))
            planos(*con, o);
        else
            throw EnError(QStringLiteral("ação desconhecida: %1").arg(o.acao));
    } catch (const EnError& e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
