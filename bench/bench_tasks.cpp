// Benchmark of the task movement generator and of the bulk completion.
//
//   bench_tasks [--filiais N] [--ano A] [--meses M] [--linhas L] [--motor sqlite|pg|ambos]
//
// For each engine (SQLite in a temporary file; PostgreSQL in a throwaway schema of VESC_BENCH_PG_URL when
// set), on a fresh database: N branches (default 2000) with 25 analytic tasks each (21 monthly, one
// ten-day, one fortnightly, two twice a year; about 316 movements per branch and year), national holidays
// in the branches' holiday table (every tenth branch has none).
//   1. "Gerar Movimento de Tarefas" over the M months (default 12) of year A: time, movements per second,
//      peak memory of the run (VmHWM, reset before each phase).
//   2. the same run again: every movement is replaced.
//   3. the engine's best bare ways to insert the same rows (dates computed by the same calendar, no
//      lookups, no replacement logic), each from an empty table: the same prepared insert once per row in
//      one transaction, and multi-row inserts of 1000 rows in one transaction; with --laco-por-linha also
//      the prepared insert committed row by row (how the generator wrote before it wrote in batches).
//   4. "Baixar Múltiplas Tarefas" by task over enough months for L lines (default 10000): building the
//      list and saving it, against the bare query loop and the bare update loop.
//   With --janela (offscreen windows):
//   5. the generation headless against the same run with the progress frame of a window as its sink,
//      each from an empty movement table, alternating, best of --repeticoes;
//   6. the window of "Baixar Múltiplas Tarefas" over the same L lines: building the list from the
//      list's menu, "Marcar Todos", saving with the window's execute action (the list rebuilt after it
//      must be empty: only open lines are listed).
#include "SuiteFeriados.h"
#include "TnFraProgresso.h"
#include "TnpqPowerParam.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSchema.h"
#include "nCampos.h"
#include "nPainelParametros.h"
#include "vEscDPBaixarTarefas_U.h"
#include "vEscFPBaixarTarefas_U.h"
#include "vEscDatasTarefa_U.h"
#include "vEscGeradorTarefaMovim_U.h"
#include "vEscSchema.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// One function-local stream is shared by all reports, so text buffered by different functions
// comes out in the order it was written. It is flushed by hand where a long phase follows.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// Peak resident memory of the process since the last reset, in kB.
long picoKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    // When the status file cannot be opened the result is 0, and the report then shows a peak of 0
    // MB instead of failing the run.
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:   204800 kB" loses its six-character label, then its padding, and the
    // first word left, 204800, is converted. The callers divide by 1024 to print 200 MB.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Writing to clear_refs brings the kernel's peak down to the memory resident at that moment, not
// to zero, so a later picoKb() still includes what the process already held. If the file cannot be
// opened the old peak simply stays.
void zerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The initial values are the defaults for options that are not given. The repetition count applies
// to the window runs as it stands, while the completion rounds in medir raise it to at least 3.
struct Opcoes {
    int filiais = 2000;
    int ano = 2025;
    int meses = 12;
    int linhas = 10000;
    QString motor = QStringLiteral("ambos");
    bool janela = false;
    bool lacoPorLinha = false;
    int repeticoes = 1;
};

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        // For the last argument there is no following word and the value is empty, which fails the
        // number conversion below and so reports a missing value as an invalid one.
        const QString v = i + 1 < args.size() ? args[i + 1] : QString();
        // Reads the current option's value and moves the outer index past it, so it must be called
        // exactly once per numeric option; a second call would swallow the next option. The limits
        // are inclusive.
        auto inteiro = [&](int min, int max) {
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok || n < min || n > max)
                throw EnError(QStringLiteral("valor inválido para %1: %2").arg(a, v));
            ++i;
            return n;
        };
        if (a == QLatin1String("--filiais"))
            o.filiais = inteiro(1, 30000);
        else if (a == QLatin1String("--ano"))
            o.ano = inteiro(2000, 2100);
        else if (a == QLatin1String("--meses"))
            o.meses = inteiro(1, 120);
        else if (a == QLatin1String("--linhas"))
            o.linhas = inteiro(1, 10000000);
        else if (a == QLatin1String("--repeticoes"))
            o.repeticoes = inteiro(1, 100);
        else if (a == QLatin1String("--janela"))
            o.janela = true;
        else if (a == QLatin1String("--laco-por-linha"))
            o.lacoPorLinha = true;
        else if (a == QLatin1String("--motor")) {
            o.motor = v;
            ++i;
        } else
            throw EnError(QStringLiteral("uso: bench_tasks [--filiais N] [--ano A] [--meses M] [--linhas L] "
                                         "[--motor sqlite|pg|ambos] [--janela] [--repeticoes R] [--laco-por-linha]"));
    }
    return o;
}

// One catalogue entry feeds two consumers: popular stores it in TAREFA for the generator, and
// lacoNu hands the same values to the calendar directly. Both must see identical values or the row
// counts compared in medir will differ.
struct TarefaBench {
    int codigo;
    int periodo;
    QString meses;
    int dia;
    int vcto;
};

// 21 monthly tasks on different days and shift rules, a ten-day, a fortnightly and two twice a year.
std::vector<TarefaBench> catalogo()
{
    std::vector<TarefaBench> t;
    const QString todos = QStringLiteral("1;2;3;4;5;6;7;8;9;10;11;12");
    // Codes run from 101 to 121, days from 1 to 20 with day 0 for the last one, and the shift rule
    // cycles through 0, 1 and 2. Code 101 is the one the bulk completion works on, and medir
    // relies on it being monthly.
    for (int i = 0; i < 21; ++i)
        t.push_back({101 + i, 4, todos, i == 20 ? 0 : 1 + i, i % 3});
    // An empty month list is stored as null by popular. Over twelve months the catalogue gives 21
    // x 12 = 252 monthly movements, plus 36, 24, 2 and 2 from these four tasks, which is the 316
    // per branch.
    t.push_back({201, 2, {}, 0, 1});
    t.push_back({202, 3, {}, 5, 2});
    t.push_back({203, 4, QStringLiteral("1;7"), 31, 1});
    t.push_back({204, 4, QStringLiteral("6;12"), 15, 2});
    return t;
}

struct Filial {
    int empresa, estab;
    bool comFeriados;
};

// Groups ten branches under each company: index 0 is company 1 branch 1, index 9 is company 1
// branch 10 (the one without holidays), index 10 is company 2 branch 1. Branches of a company come
// out next to each other, and popular depends on that order.
std::vector<Filial> filiais(int n)
{
    std::vector<Filial> r;
    for (int i = 0; i < n; ++i)
        r.push_back({1 + i / 10, 1 + i % 10, i % 10 != 9});
    return r;
}

// Fills every table the generator and the completion read, in a single transaction. The prepared
// inserts are reused, and each pass binds all of their parameters again, with an explicit null
// where there is no value, so nothing carries over from the previous row.
void popular(nDMConexao& con, const Opcoes& o)
{
    nTransaction tx(con);
    con.exec(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (1, 'Bench')"));
    con.exec(QStringLiteral("insert into TABELAFERIADO (CODIGOTABFERIADO, DESCRTABFERIADO) values (1, 'Nacional')"));
    nQuery fer(con, QStringLiteral("insert into FERIADO (CODIGOTABFERIADO, DATAFERIADO) values (1, :d)"));
    // Covers the years of the generation plus one more: twelve months from 2025 load 2025 and
    // 2026, thirteen months load 2025 to 2027. Dates near the end of December thus have the
    // following January's holidays at hand.
    for (int a = o.ano; a <= o.ano + (o.meses - 1) / 12 + 1; ++a)
        for (const SuiteFeriado& f : suiteFeriadosNacionais(a))
            fer.bind("d", f.data).exec();
    nQuery emp(con, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (:e, :n)"));
    nQuery est(con, QStringLiteral("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, CODIGOTABFERIADO) values "
                                   "(:e, :s, :n, :t)"));
    nQuery tar(con, QStringLiteral("insert into TAREFA (CODIGOTAREFA, TIPOTAREFA, CLASSIFTAREFA, DESCRTAREFA, "
                                   "DESCRTAREFARESUM, PERIODOTAREFA, PERIODOTAREFAMES, PERIODOTAREFADIA, VCTOSABDOMFER) "
                                   "values (:c, 2, :cl, :d, :d, :p, :m, :dia, :v)"));
    nQuery lig(con, QStringLiteral("insert into TAREFAESTAB (CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, CODIGOUSUARIORESP) "
                                   "values (:e, :s, :t, 1)"));
    // This entry is classified "1" and the catalogue's tasks "1.101", "1.102" and so on, beneath
    // it. It is linked to no branch, so it adds nothing to the expected movements.
    con.exec(QStringLiteral("insert into TAREFA (CODIGOTAREFA, TIPOTAREFA, CLASSIFTAREFA, DESCRTAREFA, DESCRTAREFARESUM, "
                            "PERIODOTAREFA, PERIODOTAREFADIA, VCTOSABDOMFER) values (1, 1, '1', 'Bench', 'Bench', 0, 0, 0)"));
    for (const TarefaBench& t : catalogo()) {
        tar.bind("c", t.codigo).bind("cl", QStringLiteral("1.%1").arg(t.codigo)).bind("d", QStringLiteral("Tarefa %1").arg(t.codigo));
        tar.bind("p", t.periodo).bind("dia", t.dia).bind("v", t.vcto);
        if (t.meses.isEmpty())
            tar.bindNull("m");
        else
            tar.bind("m", t.meses);
        tar.exec();
    }
    int ultimaEmpresa = 0;
    for (const Filial& f : filiais(o.filiais)) {
        // A company is inserted only when its number changes, which works because its branches are
        // consecutive; in another order the same company would be inserted twice. Numbers start at
        // 1, so the initial 0 matches none.
        if (f.empresa != ultimaEmpresa) {
            emp.bind("e", f.empresa).bind("n", QStringLiteral("Empresa %1").arg(f.empresa)).exec();
            ultimaEmpresa = f.empresa;
        }
        est.bind("e", f.empresa).bind("s", f.estab).bind("n", QStringLiteral("Filial %1").arg(f.estab));
        if (f.comFeriados)
            est.bind("t", 1);
        else
            est.bindNull("t");
        est.exec();
        for (const TarefaBench& t : catalogo())
            lig.bind("e", f.empresa).bind("s", f.estab).bind("t", t.codigo).exec();
    }
    tx.commit();
}

// Shared by the generator runs and by lacoNu, so that both cover the same range. Going M months
// ahead and one day back gives the last day of the final month whatever its length: January 1st
// plus 12 months, less a day, is December 31st.
vEscParamGeracaoTarefa parametros(const Opcoes& o)
{
    vEscParamGeracaoTarefa p;
    p.periodo = QStringLiteral("1;2;3;4");
    p.dataInicial = QDate(o.ano, 1, 1);
    p.dataFinal = p.dataInicial.addMonths(o.meses).addDays(-1);
    return p;
}

enum class Laco { PorLinha, UmaTransacao, MultiLinhas };

// The same rows as the generator, inserted without anything around them: through the generator's
// statement row by row (committed each, or all in one transaction), or 1000 rows per statement.
long long lacoNu(nDMConexao& con, const Opcoes& o, Laco modo)
{
    // The holidays are read once into a set, so the calendar's checks in the loop below cost no
    // query per date.
    QSet<QDate> feriados;
    {
        nQuery q(con, QStringLiteral("select DATAFERIADO from FERIADO where CODIGOTABFERIADO = 1"));
        q.exec();
        while (q.next())
            feriados.insert(nToDate(q.value(0)));
    }
    const vEscParamGeracaoTarefa p = parametros(o);
    const vEscFaixaTarefa faixa{p.dataInicial, p.dataFinal, QDate(), false};
    const std::vector<TarefaBench> tarefas = catalogo();
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    nQuery ins(con, QStringLiteral(
                        "insert into TAREFAMOVIM ( CODIGOEMPRESA , CODIGOESTAB , CODIGOTAREFA , DATATAREFA , OBSERVMOVIM , "
                        "DATAMOVIM , CODIGOUSUARIO , ORIGEMDADO , VALORMOVIM , SITUACTAREFA , CODIGOUSUARIORESP ) values ( "
                        ":pCodEmpresa,:pCodEstab,:pCodTarefa,:pDataCompetencia,:pObservacao,:pDataCadastro,:pUserAtivo,"
                        ":pTipoCadastro,:pMovimento,:pSituacTarefa,:pCodigoUsuarioResp )"));
    // Each row binds five parameters, so a full statement carries 5000. A larger batch has to stay
    // within the engines' limit on parameters per statement.
    constexpr int kMulti = 1000;
    std::unique_ptr<nQuery> multi;
    if (modo == Laco::MultiLinhas) {
        QString sql = QStringLiteral("insert into TAREFAMOVIM ( CODIGOEMPRESA , CODIGOESTAB , CODIGOTAREFA , DATATAREFA , "
                                     "OBSERVMOVIM , DATAMOVIM , CODIGOUSUARIO , ORIGEMDADO , VALORMOVIM , SITUACTAREFA , "
                                     "CODIGOUSUARIORESP ) values ");
        // The row number is appended to each parameter name, giving :e0, :s0 up to :h999. A single
        // arg() call replaces every %1 of the row. Columns that are the same for all rows are
        // written as literals.
        for (int i = 0; i < kMulti; ++i)
            sql += (i ? QStringLiteral(",") : QString()) +
                   QStringLiteral("(:e%1,:s%1,:t%1,:d%1,null,:h%1,1,1,null,'0',1)").arg(i);
        multi = std::make_unique<nQuery>(con, sql);
    }
    // Holds a copy of the rows bound to the multi-row statement but not yet executed. That
    // statement has exactly 1000 row slots, so an incomplete batch cannot go through it: with 3160
    // movements, three batches are executed and the last 160 rows are inserted from here one by
    // one.
    std::vector<std::tuple<int, int, int, QDate>> resto;
    auto descarregarResto = [&] {
        nQuery q(con, QStringLiteral("insert into TAREFAMOVIM ( CODIGOEMPRESA , CODIGOESTAB , CODIGOTAREFA , DATATAREFA , "
                                     "OBSERVMOVIM , DATAMOVIM , CODIGOUSUARIO , ORIGEMDADO , VALORMOVIM , SITUACTAREFA , "
                                     "CODIGOUSUARIORESP ) values (:e,:s,:t,:d,null,:h,1,1,null,'0',1)"));
        for (const auto& [e, s, t, d] : resto)
            q.bind("e", e).bind("s", s).bind("t", t).bind("d", d).bind("h", hoje).exec();
        resto.clear();
    };
    // The next free slot of the multi-row statement, from 0 to 999, while n counts the dates over
    // all modes and is what the caller checks.
    int naLinha = 0;
    long long n = 0;
    // Passed for the branches that popular stored with a null holiday table, so that their dates
    // come out as the generator computes them.
    const vEscFeriado nenhum;
    const vEscFeriado comTabela = [&feriados](const QDate& d) { return feriados.contains(d); };
    // Stays empty in the row-by-row mode, where each insert is then committed by itself; the other
    // two modes keep the whole loop in one transaction.
    std::optional<nTransaction> tx;
    if (modo != Laco::PorLinha)
        tx.emplace(con);
    for (const Filial& f : filiais(o.filiais)) {
        for (const TarefaBench& t : tarefas) {
            // The calendar calls the lambda once for each due date of this task and branch, so the
            // lambda is the innermost loop of the measurement and does nothing but bind and
            // execute.
            TvEscDatasTarefa::gerar({t.periodo, t.dia, t.meses, t.vcto}, faixa, f.comFeriados ? comTabela : nenhum,
                                    [&](const QDate& d) {
                                        ++n;
                                        if (multi) {
                                            const QString i = QString::number(naLinha);
                                            multi->bind("e" + i, f.empresa).bind("s" + i, f.estab).bind("t" + i, t.codigo);
                                            multi->bind("d" + i, d).bind("h" + i, hoje);
                                            resto.emplace_back(f.empresa, f.estab, t.codigo, d);
                                            // The slot index is advanced before the comparison, so
                                            // the statement runs as soon as slot 999 has been
                                            // filled.
                                            if (++naLinha == kMulti) {
                                                multi->exec();
                                                naLinha = 0;
                                                // These rows are now in the table; left in the list
                                                // they would be inserted a second time after the
                                                // loop.
                                                resto.clear();
                                            }
                                            return;
                                        }
                                        ins.bind("pCodEmpresa", f.empresa).bind("pCodEstab", f.estab).bind("pCodTarefa", t.codigo);
                                        ins.bind("pDataCompetencia", d).bindNull("pObservacao").bind("pDataCadastro", hoje);
                                        ins.bind("pUserAtivo", 1).bind("pTipoCadastro", 1).bindNull("pMovimento");
                                        ins.bind("pSituacTarefa", QStringLiteral("0")).bind("pCodigoUsuarioResp", 1);
                                        ins.exec();
                                    });
        }
    }
    // Must come before the commit so that the leftover rows belong to the same transaction. In the
    // other modes the list is never filled.
    if (!resto.empty())
        descarregarResto();
    if (tx)
        tx->commit();
    return n;
}

long long contar(nDMConexao& con, const QString& tabela)
{
    nQuery q(con, QStringLiteral("select count(*) from ") + tabela);
    q.exec();
    q.next();
    return q.value(0).toLongLong();
}

QString seg(qint64 ms)
{
    return QString::number(ms / 1000.0, 'f', 2) + QStringLiteral(" s");
}

// Short runs can measure 0 ms, so a zero divisor gives "-" instead of a division by zero.
QString razao(qint64 a, qint64 b)
{
    return b > 0 ? QString::number(double(a) / double(b), 'f', 2) : QStringLiteral("-");
}

// The generation headless and with a window's progress frame, then the completion window over the list.
void medirJanelas(nDMConexao& con, const Opcoes& o, const QDate& ini, const QDate& fim)
{
    QElapsedTimer t;
    TvEscGeradorTarefaMovim gerador(con);
    TnFraProgresso frame;
    frame.resize(400, 60);
    frame.show();
    // Both minimums start at the largest value, so the first run always replaces them.
    qint64 semJanela = std::numeric_limits<qint64>::max(), comJanela = semJanela;
    long long gerados = 0;
    for (int i = 0; i < o.repeticoes; ++i) {
        // The table is emptied before each run and outside the timed part. Without this the second
        // run would replace existing movements, which is different work, and would report them as
        // updated rather than generated.
        con.exec(QStringLiteral("delete from TAREFAMOVIM"));
        t.start();
        gerados = gerador.executar(parametros(o), &nNullProgressSink()).gerados;
        semJanela = std::min(semJanela, t.elapsed());
        con.exec(QStringLiteral("delete from TAREFAMOVIM"));
        t.restart();
        const long long g = gerador.executar(parametros(o), &frame).gerados;
        comJanela = std::min(comJanela, t.elapsed());
        // The progress sink may only change the time, never the result, so differing counts make
        // the comparison meaningless and stop the benchmark.
        if (g != gerados)
            throw EnError(QStringLiteral("com janela %1 gerados, sem janela %2").arg(g).arg(gerados));
    }
    out() << "  gerar sem janela: " << seg(semJanela) << "; com o quadro de progresso: " << seg(comJanela) << " (" << gerados
          << " movimentos, melhor de " << o.repeticoes << "); razão " << razao(comJanela, semJanela) << " (meta <= 1,05)\n";
    out().flush();

    // The last run above left freshly generated movements in place of the ones medir had
    // completed, so the window has open lines to list. The connection is set before
    // DataModuleCreate, as in medir.
    auto dm = nDMPtr<TvEscDPBaixarTarefas>(new TvEscDPBaixarTarefas());
    dm->setConexao(&con);
    dm->DataModuleCreate();
    auto janela = std::make_unique<TvEscFPBaixarTarefas>(std::move(dm));
    janela->Configurar();
    janela->resize(800, 600);
    janela->show();
    QApplication::processEvents();
    // Ownership of the module went to the window with the move above, so it has to be fetched back
    // from there to set the parameters.
    TvEscDPBaixarTarefas& dp = *janela->baixar();
    dp.SetParam("pCodigoTarefa", "101");
    dp.SetParam("pData", ini.toString(QStringLiteral("dd/MM/yyyy")));
    dp.SetParam("pDataFim", fim.toString(QStringLiteral("dd/MM/yyyy")));
    dp.SetParam("pCodigoUsuario", "1");
    janela->painel()->DisplayParamsLoad();
    auto* lista = qobject_cast<nCheckList*>(janela->painel()->controle(QStringLiteral("pTarefa")));
    QMenu* menu = janela->menuLista();
    // The menu's actions are picked by position below, so a change in the menu's order has to be
    // followed here. The cast gives null if the control is missing or of another type.
    if (!lista || !menu || menu->actions().size() < 5)
        throw EnError(QStringLiteral("janela de baixa sem a lista ou o seu menu"));
    t.restart();
    menu->actions()[3]->trigger();   // Executar: builds the list
    // Events are processed inside the timed part, here and in the next two steps, so that work the
    // window queues for the event loop counts as well.
    QApplication::processEvents();
    const qint64 tMontar = t.elapsed();
    const int linhas = lista->lista()->count();
    t.restart();
    menu->actions()[0]->trigger();   // Marcar Todos
    QApplication::processEvents();
    const qint64 tMarcar = t.elapsed();
    // Counted from the list's own items after the clock was read, which proves that the action
    // reached every visible line without adding to its time.
    int marcadas = 0;
    for (int i = 0; i < linhas; ++i)
        marcadas += lista->lista()->item(i)->checkState() == Qt::Checked;
    t.restart();
    janela->acaoExecutar()->trigger();   // Gravar
    QApplication::processEvents();
    const qint64 tGravar = t.elapsed();
    const int depois = lista->lista()->count();
    if (marcadas != linhas || depois != 0)
        throw EnError(QStringLiteral("janela de baixa: %1 de %2 linhas marcadas, %3 listadas depois de gravar")
                          .arg(marcadas).arg(linhas).arg(depois));
    out() << "  janela de baixa: lista de " << linhas << " linhas montada em " << seg(tMontar) << ", \"Marcar Todos\" em "
          << seg(tMarcar) << " (meta <= 0,2 s), gravada em " << seg(tGravar) << "; depois de gravar a lista tem " << depois
          << " linhas\n";
    out().flush();
    janela->close();
}

// Runs all phases on one connection, each using what the previous one left: the first generation
// needs the empty movement table, the second needs its rows, and the completion works on the rows
// of the last bare loop. Changing the order changes what is measured.
void medir(const QString& nome, const QString& url, const Opcoes& o)
{
    auto con = nDMConexao::open(url, nCriarEsquema::Sim);
    nSchema::instance().createOrUpgrade(*con);
    QElapsedTimer t;
    t.start();
    popular(*con, o);
    out() << "\n== " << nome << " ==\n";
    out() << "  dados: " << o.filiais << " filiais x 25 tarefas, " << o.meses << " meses de " << o.ano << " ("
          << seg(t.elapsed()) << ")\n";

    TvEscGeradorTarefaMovim gerador(*con);
    zerarPico();
    t.restart();
    const vEscResultadoGeracaoTarefa r1 = gerador.executar(parametros(o));
    const qint64 t1 = t.elapsed();
    const long pico1 = picoKb();
    zerarPico();
    t.restart();
    const vEscResultadoGeracaoTarefa r2 = gerador.executar(parametros(o));
    const qint64 t2 = t.elapsed();
    const long pico2 = picoKb();
    const long long movimentos = contar(*con, QStringLiteral("TAREFAMOVIM"));
    // On a fresh table every movement must be new, and on the second run every one must be a
    // replacement. Anything else means the two timings do not describe the work they are printed
    // for.
    if (r1.gerados != movimentos || r2.atualizados != movimentos || r2.gerados != 0)
        throw EnError(QStringLiteral("contadores inesperados: %1 gerados, %2/%3 na segunda execução, %4 na tabela")
                          .arg(r1.gerados).arg(r2.gerados).arg(r2.atualizados).arg(movimentos));

    // The bare loops, each from an empty table.
    auto laco = [&](Laco modo) {
        // Emptying the table is not timed. What lacoNu does before its loop, reading the holidays
        // and building the statements, is.
        con->exec(QStringLiteral("delete from TAREFAMOVIM"));
        t.restart();
        const long long nus = lacoNu(*con, o, modo);
        const qint64 ms = t.elapsed();
        // Both the loop's own count and the table's are compared, since the count only tells how
        // many dates the calendar produced, not how many rows were stored.
        if (nus != movimentos || contar(*con, QStringLiteral("TAREFAMOVIM")) != movimentos)
            throw EnError(QStringLiteral("o laço nu inseriu %1 linhas, o gerador %2").arg(nus).arg(movimentos));
        return ms;
    };
    const qint64 tUmaTx = laco(Laco::UmaTransacao);
    const qint64 tMulti = laco(Laco::MultiLinhas);
    const qint64 tPorLinha = o.lacoPorLinha ? laco(Laco::PorLinha) : 0;
    // The row-by-row time is left out because it is 0 when that loop was not requested, and would
    // then win the minimum.
    const qint64 tMelhor = std::min(tUmaTx, tMulti);

    out() << "  gerar (1a execução): " << movimentos << " movimentos em " << seg(t1) << ", "
          << QString::number(movimentos * 1000.0 / qMax<qint64>(t1, 1), 'f', 0) << " movimentos/s, pico " << pico1 / 1024
          << " MB\n";
    out() << "  gerar (2a execução, tudo substituído): " << seg(t2) << ", pico " << pico2 / 1024 << " MB\n";
    out() << "  laço nu numa transação: " << seg(tUmaTx) << "; inserts de 1000 linhas numa transação: " << seg(tMulti);
    if (o.lacoPorLinha)
        out() << "; uma transação por linha: " << seg(tPorLinha) << " (1a execução / ela: " << razao(t1, tPorLinha) << ")";
    out() << "\n";
    out() << "  razão 1a execução / melhor laço nu: " << razao(t1, tMelhor) << " (meta <= 1,5)\n";
    out() << "  razão 2a / 1a execução: " << razao(t2, t1) << " (meta <= 2)\n";

    // Bulk completion: by task, enough months for the lines asked.
    const int meses = qMax(1, (o.linhas + o.filiais - 1) / o.filiais);
    const QDate ini(o.ano, 1, 1);
    // Task 101 gives one movement per branch and month, so the months are the lines divided by the
    // branches, rounded up: 10000 lines over 2000 branches take 5 months, 10001 take 6. With 5
    // months the range ends on May 31st.
    const QDate fim = ini.addMonths(meses).addDays(-1);
    TvEscDPBaixarTarefas dp;
    dp.setConexao(con.get());
    dp.DataModuleCreate();
    dp.SetParam("pCodigoTarefa", "101");
    dp.SetParam("pData", ini.toString(QStringLiteral("dd/MM/yyyy")));
    dp.SetParam("pDataFim", fim.toString(QStringLiteral("dd/MM/yyyy")));
    // User 1 is the one popular made responsible for every task, so this filter keeps all the
    // lines.
    dp.SetParam("pCodigoUsuario", "1");
    // Building the list against the bare query, and saving it against the bare update loop: alternating,
    // each from the same open lines, best of max(3, --repeticoes) (a single first save also paid for the
    // rows growing on their first update, which the bare loop run after it did not).
    const QString sqlNua = QStringLiteral(
        "select T.CODIGOEMPRESA, E.NOMEEMPRESA, T.CODIGOESTAB, S.NOMEESTAB, T.SITUACTAREFA, T.DATATAREFA, "
        "TA.CAMPOTAREFA from TAREFAMOVIM T join EMPRESA E on (T.CODIGOEMPRESA = E.CODIGOEMPRESA) join "
        "ESTAB S on (T.CODIGOESTAB = S.CODIGOESTAB) and (T.CODIGOEMPRESA = S.CODIGOEMPRESA) join TAREFA TA "
        "on(T.CODIGOTAREFA=TA.CODIGOTAREFA) where T.CODIGOTAREFA = :pCodigoTarefa and DATATAREFA between "
        ":pData and :pDataFim  and T.CODIGOUSUARIORESP = :pCodigoUsuario  and SITUACTAREFA = '0'  order by "
        "T.CODIGOEMPRESA, T.CODIGOESTAB, T.DATATAREFA");
    // The status appears twice under different names: the value to write and the value the row
    // must still have. Binding '0' to the second one leaves lines that are already completed
    // untouched.
    const QString sqlUpdate = QStringLiteral(
        " update TAREFAMOVIM set SITUACTAREFA = :pSituacTarefa ,DATAMOVIM = :pDataMovim ,CODIGOUSUARIO = "
        ":pCodigoUsuario ,ORIGEMDADO = 2 ,VALORMOVIM = :pValorMovimento where DATATAREFA = :pDataTarefa "
        "and CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and SITUACTAREFA = "
        ":pSituacTarefaFiltro and CODIGOTAREFA = :pCodigoTarefa  ");
    // Resets only the status, which is enough because both the list and the update select on it;
    // the other columns keep what the last save wrote. It runs outside the timed parts.
    const auto reabrir = [&] { con->exec(QStringLiteral("update TAREFAMOVIM set SITUACTAREFA = '0' where CODIGOTAREFA = 101")); };
    qint64 tMontar = std::numeric_limits<qint64>::max(), tGravar = tMontar, tConsultaNua = tMontar, tUpdateNu = tMontar;
    long long linhas = 0;
    for (int rodada = 0; rodada < std::max(3, o.repeticoes); ++rodada) {
        reabrir();
        t.restart();
        dp.Montar();
        tMontar = std::min(tMontar, t.elapsed());
        // Taken as the expected count for the bare query of the same round.
        linhas = static_cast<long long>(dp.linhas().size());
        dp.MarcarTodos(true);
        t.restart();
        dp.Gravar();
        tGravar = std::min(tGravar, t.elapsed());

        // The save above completed the lines, so without reopening them the bare query would find
        // none.
        reabrir();
        t.restart();
        std::vector<std::pair<std::pair<int, int>, QDate>> chaves;
        {
            // The block ends the query before its time is taken and before the update transaction
            // begins.
            nQuery q(*con, sqlNua);
            q.bind("pCodigoTarefa", 101).bind("pData", ini).bind("pDataFim", fim).bind("pCodigoUsuario", 1).exec();
            // The four text columns are read and thrown away so that the bare loop also pays for
            // fetching and converting them; only the keys are kept for the updates.
            while (q.next()) {
                (void)q.asString("NOMEEMPRESA");
                (void)q.asString("NOMEESTAB");
                (void)q.asString("SITUACTAREFA");
                (void)q.asString("CAMPOTAREFA");
                chaves.push_back({{q.asInt("CODIGOEMPRESA"), q.asInt("CODIGOESTAB")}, q.asDate("DATATAREFA")});
            }
        }
        tConsultaNua = std::min(tConsultaNua, t.elapsed());
        // A different number of lines would mean that the two sides did not do the same work, and
        // their ratio would say nothing.
        if (static_cast<long long>(chaves.size()) != linhas)
            throw EnError(QStringLiteral("a consulta nua leu %1 linhas, a lista tem %2").arg(chaves.size()).arg(linhas));
        t.restart();
        {
            // The commit falls inside the timed part, as it is a real share of the cost of saving.
            nTransaction tx(*con);
            nQuery upd(*con, sqlUpdate);
            for (const auto& c : chaves) {
                upd.bind("pSituacTarefa", QStringLiteral("1")).bind("pDataMovim", QDateTime::currentDateTime());
                upd.bind("pCodigoUsuario", 1).bindNull("pValorMovimento").bind("pDataTarefa", c.second);
                upd.bind("pCodigoEmpresa", c.first.first).bind("pCodigoEstab", c.first.second);
                upd.bind("pSituacTarefaFiltro", QStringLiteral("0")).bind("pCodigoTarefa", 101).exec();
            }
            tx.commit();
        }
        tUpdateNu = std::min(tUpdateNu, t.elapsed());
    }
    out() << "  baixar: lista de " << linhas << " linhas montada em " << seg(tMontar) << " (consulta nua " << seg(tConsultaNua)
          << ", razão " << razao(tMontar, tConsultaNua) << "), gravada em " << seg(tGravar) << " (laço nu de updates "
          << seg(tUpdateNu) << ", razão " << razao(tGravar, tUpdateNu) << ")\n";
    out().flush();
    if (o.janela)
        medirJanelas(*con, o, ini, fim);
}

} // namespace

int main(int argc, char** argv)
{
    // Windows are offscreen unless a platform is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set before this constructor, which is where Qt chooses its
    // platform plugin.
    QApplication app(argc, argv);
    try {
        const Opcoes o = lerOpcoes(app.arguments());
        // The tables must be registered before medir asks nSchema to create them.
        vescRegisterSchema();
        if (o.motor != QLatin1String("pg")) {
            // The process number in the name gives each run its own file, so two benchmarks at
            // once do not share a database.
            const QString arquivo = QStringLiteral("/tmp/bench_tasks_%1.db").arg(QCoreApplication::applicationPid());
            medir(QStringLiteral("SQLite"), QStringLiteral("sqlite:") + arquivo, o);
            // Besides the database itself, SQLite's write-ahead log and shared-memory files may
            // remain. They are removed after medir has returned, when its local connection is
            // gone.
            for (const char* suf : {"", "-wal", "-shm"})
                QFile::remove(arquivo + QLatin1String(suf));
        }
        const QString pg = qEnvironmentVariable("VESC_BENCH_PG_URL");
        if (o.motor != QLatin1String("sqlite")) {
            // Without a server URL the PostgreSQL part is skipped with a hint and the program
            // still ends with 0, so the default run works on a machine with SQLite alone.
            if (pg.isEmpty()) {
                out() << "\nPostgreSQL: defina VESC_BENCH_PG_URL para medir também nele.\n";
            } else {
                const QString esquema = QStringLiteral("bench_tasks_%1").arg(QCoreApplication::applicationPid());
                // The schema is added as one more query parameter, joined with "&" if the URL
                // already has a query and with "?" otherwise.
                const QString url = pg + (pg.contains('?') ? "&" : "?") + QStringLiteral("schema=") + esquema;
                try {
                    medir(QStringLiteral("PostgreSQL"), url, o);
                } catch (...) {
                    // Any exception drops the schema before travelling on to the handler in main.
                    // The drop uses a new connection opened without the schema parameter, since
                    // medir's own was released while the stack unwound.
                    nDMConexao::open(pg)->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(esquema));
                    throw;
                }
                nDMConexao::open(pg)->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(esquema));
            }
        }
    } catch (const EnError& e) {
        QTextStream(stderr) << "bench_tasks: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
