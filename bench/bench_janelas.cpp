// Benchmark of windows over large tables.
//
//   bench_janelas [--linhas N] [--repeticoes R] [--motor sqlite|pg|ambos] [--inteiro]
//
// For each engine (SQLite in a temporary file; PostgreSQL in a throwaway schema of VESC_BENCH_PG_URL when
// set), on a fresh database of N task movements (default 100,000: 100 companies with 10 branches each,
// 25 tasks per branch, N / 25,000 dates spread over 2025, the last on 31/12), measured through the real
// windows, offscreen:
// - the consultation "Movimento de Tarefas" (every movement, no period): opening the window (module, its
//   dataset, the grid and its first rows shown), the memory it adds, the grid scrolled to its end ten
//   times, a search for a movement of the last company, and the rows ordered by the title "Data Tarefa";
// - the registration "Movimento de Tarefas" with the period December 2025 in force: opening it;
// - with --inteiro, the same two windows reading every row at once (how they read before pages).
// Best of R runs (default 3), alternating; the memory is the resident size the open window adds.
#include "BenchMotores.h"
#include "SuiteClasses.h"
#include "TnDMClientDataSet.h"
#include "TnFrmBase.h"
#include "TnFrmConsulta.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDataSetModel.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "nRegistry.h"
#include "nSchema.h"
#include "nSelecaoParams.h"
#include "vEscSchema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMap>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <malloc.h>

void register_tasks(const QString& package, bool load);
void register_tasks_ui(const QString& package, bool load);

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

struct Opcoes {
    int linhas = 100000;
    int repeticoes = 3;
    QString motor = QStringLiteral("ambos");
    bool inteiro = false;
};

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        if (a == QLatin1String("--inteiro")) {
            o.inteiro = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw EnError(QStringLiteral("falta o valor de %1").arg(a));
        const QString v = args[++i];
        bool ok = true;
        if (a == QLatin1String("--linhas"))
            o.linhas = v.toInt(&ok);
        else if (a == QLatin1String("--repeticoes"))
            o.repeticoes = v.toInt(&ok);
        else if (a == QLatin1String("--motor"))
            o.motor = v;
        else
            throw EnError(QStringLiteral("opção desconhecida: %1").arg(a));
        if (!ok || (a != QLatin1String("--motor") && v.toInt() < 1))
            throw EnError(QStringLiteral("valor inválido para %1: %2").arg(a, v));
    }
    return o;
}

QString seg(qint64 ns) { return QString::number(double(ns) / 1e9, 'f', 3) + QStringLiteral(" s"); }

QString mb(long kb) { return QString::number(double(kb) / 1024.0, 'f', 1) + QStringLiteral(" MB"); }

class SelecaoFixa : public nSelecaoParams {
public:
    QVariant valorParametro(const QString& name) const override { return valores.value(name.toUpper()); }
    QMap<QString, QVariant> valores;
};

// 100 companies × 10 branches × 25 tasks, on linhas / 25,000 dates of 2025 (at least one).
void popular(nDMConexao& con, const Opcoes& o)
{
    const int combinacoes = 100 * 10 * 25;
    const int datas = std::max(1, o.linhas / combinacoes);
    nTransaction tx(con);
    for (int e = 1; e <= 100; ++e) {
        con.exec(QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (%1, 'Empresa %1')").arg(e));
        for (int f = 1; f <= 10; ++f)
            con.exec(QStringLiteral("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (%1, %2, 'Filial %2')")
                         .arg(e)
                         .arg(f));
    }
    QStringList valores;
    int escritas = 0;
    const auto gravar = [&] {
        if (valores.isEmpty())
            return;
        con.exec(QStringLiteral("insert into TAREFAMOVIM (CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, DATATAREFA, SITUACTAREFA, "
                                "OBSERVMOVIM, DATAMOVIM, CODIGOUSUARIO, ORIGEMDADO) values ")
                 + valores.join(','));
        valores.clear();
    };
    const QString agora = con.dialect().timestampLiteral(QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
    for (int d = 0; d < datas && escritas < o.linhas; ++d) {
        // Spread over the year, the last on 31/12: December holds about a twelfth of the rows.
        const QString data = con.dialect().dateLiteral(QDate(2025, 12, 31).addDays(-(datas - 1 - d) * 365 / datas));
        for (int e = 1; e <= 100 && escritas < o.linhas; ++e)
            for (int f = 1; f <= 10 && escritas < o.linhas; ++f)
                for (int t = 1; t <= 25 && escritas < o.linhas; ++t) {
                    valores << QStringLiteral("(%1,%2,%3,%4,'%5','Movimento %6',%7,1,1)")
                                   .arg(e)
                                   .arg(f)
                                   .arg(t)
                                   .arg(data)
                                   .arg((e + t + d) % 2)
                                   .arg(escritas)
                                   .arg(agora);
                    ++escritas;
                    if (valores.size() == 500)
                        gravar();
                }
    }
    gravar();
    tx.commit();
    con.exec(QStringLiteral("analyze"));
}

struct Medida {
    qint64 abrir = LLONG_MAX;
    long memoria = 0;
    int linhas = 0;
};

// Opens the window of a module, as the menu does, and keeps it open until `depois` ran.
Medida abrirJanela(const QString& classe, bool inteiro, const std::function<void(TnFrmBase&)>& depois = {})
{
    malloc_trim(0);
    const long antes = benchStatusKb("VmRSS");
    QElapsedTimer t;
    t.start();
    nDMPtr<TnDataModule> dm = CriarDM(classe);
    auto* cad = dynamic_cast<TnDMClientDataSet*>(dm.get());
    if (!cad)
        throw EnError(QStringLiteral("%1 não é um cadastro").arg(classe));
    if (inteiro)
        cad->cds().PacketRecords = -1;
    std::unique_ptr<TnFrmBase> w(nCriarJanela(std::move(dm)));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    Medida m;
    m.abrir = t.nsecsElapsed();
    m.memoria = benchStatusKb("VmRSS") - antes;
    m.linhas = static_cast<TnDMClientDataSet*>(w->dm())->cds().RecordCount();
    if (depois)
        depois(*w);
    w.reset();
    QApplication::processEvents();
    return m;
}

void melhor(Medida& a, const Medida& b)
{
    if (b.abrir < a.abrir) {
        a.abrir = b.abrir;
        a.linhas = b.linhas;
    }
    a.memoria = std::max(a.memoria, b.memoria);
}

void medir(const QString& nome, const QString& url, const Opcoes& o)
{
    auto con = nDMConexao::open(url, nCriarEsquema::Sim);
    nSchema::instance().createOrUpgrade(*con);
    nScriptedDialogs dialogos;
    nAplicacao::instance().setConexao(con.get());
    nSetDialogs(&dialogos);
    QElapsedTimer t;
    t.start();
    popular(*con, o);
    out() << "\n== " << nome << " ==\n  dados: " << o.linhas << " movimentos de tarefas gerados em " << seg(t.nsecsElapsed())
          << "\n";
    out().flush();

    SelecaoFixa dezembro;
    dezembro.valores.insert(QStringLiteral("DATATAREFA_MAIORIGUAL"), QDate(2025, 12, 1));
    dezembro.valores.insert(QStringLiteral("DATATAREFA_MENORIGUAL"), QDate(2025, 12, 31));

    Medida consulta, consultaInteira, cadastro, cadastroInteiro;
    qint64 rolar = LLONG_MAX, localizar = LLONG_MAX, ordenar = LLONG_MAX;
    int linhasRoladas = 0;
    bool achou = false;
    QString primeiraData;
    for (int r = 0; r < o.repeticoes; ++r) {
        melhor(consulta, abrirJanela(QStringLiteral("TvEscDCTarefaMovim"), false, [&](TnFrmBase& w) {
                   auto* c = qobject_cast<TnFrmConsulta*>(&w);
                   if (!c)
                       throw EnError(QStringLiteral("a consulta não abriu na sua janela"));
                   QElapsedTimer m;
                   m.start();
                   for (int i = 0; i < 10; ++i) {
                       c->grade()->scrollToBottom();
                       QApplication::processEvents();
                   }
                   rolar = std::min(rolar, m.nsecsElapsed());
                   linhasRoladas = c->grade()->model()->rowCount();
                   m.restart();
                   // The first column of the order is the company: its last one, not read yet.
                   achou = c->Localizar(QStringLiteral("100"));
                   QApplication::processEvents();
                   localizar = std::min(localizar, m.nsecsElapsed());
                   QAbstractItemModel* modelo = c->grade()->model();
                   int coluna = -1;
                   for (int i = 0; i < modelo->columnCount(); ++i)
                       if (modelo->headerData(i, Qt::Horizontal).toString() == QLatin1String("Data Tarefa"))
                           coluna = i;
                   if (coluna < 0)
                       throw EnError(QStringLiteral("a consulta não mostra a coluna Data Tarefa"));
                   QHeaderView* h = c->grade()->horizontalHeader();
                   m.restart();
                   QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                                     QPoint(h->sectionViewportPosition(coluna) + 5, h->height() / 2));
                   QApplication::processEvents();
                   ordenar = std::min(ordenar, m.nsecsElapsed());
                   primeiraData = modelo->index(0, coluna).data().toString();
               }));
        nSetSelecaoAtual(&dezembro);
        melhor(cadastro, abrirJanela(QStringLiteral("TvEscDMTarefaMovim"), false));
        if (o.inteiro) {
            melhor(cadastroInteiro, abrirJanela(QStringLiteral("TvEscDMTarefaMovim"), true));
            nSetSelecaoAtual(nullptr);
            melhor(consultaInteira, abrirJanela(QStringLiteral("TvEscDCTarefaMovim"), true));
        }
        nSetSelecaoAtual(nullptr);
    }
    const auto linha = [](const QString& o, const Medida& m) {
        out() << "  " << o << ": aberta em " << seg(m.abrir) << ", +" << mb(m.memoria) << ", " << m.linhas << " linhas lidas\n";
    };
    out() << "  (melhor de " << o.repeticoes << "; memória: residente acrescida pela janela aberta)\n";
    linha(QStringLiteral("consulta Movimento de Tarefas, em páginas"), consulta);
    out() << "    grade rolada ao fim 10 vezes: " << seg(rolar) << " (" << linhasRoladas << " linhas)\n";
    out() << "    localizar a empresa 100: " << seg(localizar) << (achou ? "" : " (NÃO ACHOU)") << "\n";
    out() << "    ordenar pelo título Data Tarefa: " << seg(ordenar) << " (primeira " << primeiraData << ")\n";
    linha(QStringLiteral("cadastro Movimento de Tarefas, período 12/2025, em páginas"), cadastro);
    if (o.inteiro) {
        linha(QStringLiteral("consulta lendo tudo"), consultaInteira);
        linha(QStringLiteral("cadastro, período 12/2025, lendo tudo"), cadastroInteiro);
    }
    out().flush();
    nSetDialogs(nullptr);
    nAplicacao::instance().setConexao(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // Windows are offscreen unless a platform is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const Opcoes o = lerOpcoes(app.arguments());
        vescRegisterSchema();
        suiteRegisterClasses();
        register_tasks(QStringLiteral("vEscCad"), true);
        register_tasks_ui(QStringLiteral("vEscCad"), true);
        nInstalarJanelas();
        benchEmCadaMotor(QStringLiteral("bench_janelas"), o.motor,
                         [&o](const QString& nome, const QString& url) { medir(nome, url, o); });
    } catch (const EnError& e) {
        QTextStream(stderr) << "bench_janelas: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
