// Benchmark of "Gerar Documentos por Filial".
//
//   bench_documentos [--filiais N] [--tipos T] [--repeticoes R] [--motor sqlite|pg|ambos]
//
// For each engine (SQLite in a temporary file; PostgreSQL in a throwaway schema of VESC_BENCH_PG_URL when
// set), on a fresh database of N branches (default 1,000, ten per company) and T document types (default
// 10): the process linking every type to every branch on an empty DOCTOESTAB, against a bare loop of the
// same inserts (one prepared statement, no transaction, as the process runs); then the process again
// over the links it made (every insert skipped as existing). Best of R runs (default 5), alternating.
#include "BenchMotores.h"
#include "TnDMPowerParam.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "nSchema.h"
#include "SuiteClasses.h"
#include "TnFraListaMensagem.h"
#include "vEscDPAtualizarDoctoEstab_U.h"
#include "vEscSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <climits>

// Times a document-linking process against a plain insert loop and prints both with their ratio.
// Once main has registered the schema, the classes and the module, benchEmCadaMotor calls medir
// with a name and a URL. There popular fills the parent tables once, then each round runs processo
// twice and insercaoPura once on the same connection. The three agree on one numbering of
// companies, branches and types, so a change to it in one must be made in the others.
void register_documents(const QString& package, bool load);

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

struct Opcoes {
    int filiais = 1000;
    int tipos = 10;
    int repeticoes = 5;
    QString motor = QStringLiteral("ambos");
};

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    benchLerOpcoes(args, {{QStringLiteral("--filiais"), &o.filiais}, {QStringLiteral("--tipos"), &o.tipos},
                          {QStringLiteral("--repeticoes"), &o.repeticoes}},
                   {{QStringLiteral("--motor"), &o.motor}});
    // A count below 1 stops the run here. With zero rounds the loop in medir would not run, and
    // its minimums would be printed still at LLONG_MAX.
    if (o.filiais < 1 || o.tipos < 1 || o.repeticoes < 1)
        throw EnError(QStringLiteral("uso: bench_documentos [--filiais N] [--tipos T] [--repeticoes R] "
                                     "[--motor sqlite|pg|ambos], números a partir de 1"));
    return o;
}

QString s(qint64 ns) { return QString::number(double(ns) / 1e9, 'f', 3) + QStringLiteral(" s"); }
// A zero or negative divisor gives a dash instead of a division: 300 over 200 gives 1.50×, 300
// over 0 gives -.
QString razao(qint64 a, qint64 b) { return b > 0 ? QString::number(double(a) / double(b), 'f', 2) + QStringLiteral("×") : QStringLiteral("-"); }

// Rounds up to whole groups of ten: 1000 branches need 100 companies, 1001 need 101, the last
// holding a single branch.
int empresas(const Opcoes& o) { return (o.filiais + 9) / 10; }

void popular(nDMConexao& con, const Opcoes& o)
{
    nTransaction tx(con);
    for (int e = 1; e <= empresas(o); ++e)
        con.exec(QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (%1, 'Empresa %1')").arg(e));
    // f counts from 0 and the codes from 1: f = 9 is branch 10 of company 1, f = 10 is branch 1 of
    // company 2. The last f falls in company empresas(o), so each branch names a company inserted
    // above.
    for (int f = 0; f < o.filiais; ++f)
        con.exec(QStringLiteral("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (%1, %2, 'Filial')")
                     .arg(f / 10 + 1)
                     .arg(f % 10 + 1));
    for (int t = 1; t <= o.tipos; ++t)
        con.exec(QStringLiteral("insert into TIPODOCTO (CODIGOTIPODOCTO, DESCRTIPODOCTO, DIASEMISSAODOCTO, DIASVALIDADE) "
                                "values (%1, 'Tipo %1', 10, 365)")
                     .arg(t));
    tx.commit();
}

qint64 processo(nDMConexao& con, const Opcoes& o, int* gerados)
{
    TvEscDPAtualizarDoctoEstab p;
    p.setConexao(&con);
    p.DataModuleCreate();
    p.AntesConfigurar(nullptr);
    p.DepoisConfigurar(nullptr);
    // The ranges span all that popular inserted: for 25 branches they are companies 1..3 and
    // branches 1..10, although company 3 has only branches 1 to 5.
    p.SetParam(QStringLiteral("pCodigoEmpresa"), QStringLiteral("1..%1").arg(empresas(o)));
    p.SetParam(QStringLiteral("pCodigoEstab1"), QStringLiteral("1..10"));
    p.SetParam(QStringLiteral("pCodigoTipoDocto"), QStringLiteral("1..%1").arg(o.tipos));
    QElapsedTimer t;
    t.start();
    p.ExecutarProcesso();
    const qint64 ns = t.nsecsElapsed();
    *gerados = p.gerados();
    return ns;
}

qint64 insercaoPura(nDMConexao& con, const Opcoes& o)
{
    QElapsedTimer t;
    // The clock starts before the query object is built, so its set-up is part of the baseline.
    t.start();
    nQuery ins(con, QStringLiteral("insert into DOCTOESTAB ( CODIGOEMPRESA ,CODIGOESTAB ,CODIGOTIPODOCTO ) values "
                                   "( :pCodigoEmpresa ,:pCodigoEstab ,:pCodigoDocto ) "));
    for (int f = 0; f < o.filiais; ++f)
        for (int tipo = 1; tipo <= o.tipos; ++tipo)
            ins.bind(QStringLiteral("pCodigoEmpresa"), f / 10 + 1)
                .bind(QStringLiteral("pCodigoEstab"), f % 10 + 1)
                .bind(QStringLiteral("pCodigoDocto"), tipo)
                .exec();
    return t.nsecsElapsed();
}

void medir(const QString& nome, const QString& url, const Opcoes& o)
{
    auto con = nDMConexao::open(url, nCriarEsquema::Sim);
    nSchema::instance().createOrUpgrade(*con);
    nScriptedDialogs dialogos;
    nAplicacao::instance().setConexao(con.get());
    nSetDialogs(&dialogos);
    popular(*con, o);
    out() << "\n== " << nome << " ==\n  dados: " << o.filiais << " filiais de " << empresas(o) << " empresas, " << o.tipos
          << " tipos de documento\n";
    out().flush();
    qint64 proc = LLONG_MAX, pura = LLONG_MAX, repetido = LLONG_MAX;
    int gerados = 0, segunda = 0;
    for (int r = 0; r < o.repeticoes; ++r) {
        // The first run needs the table empty, the second needs the links the first has just made,
        // and the bare loop needs it empty again, since it inserts the same keys without testing
        // whether they exist. The deletes fall outside the timed parts.
        con->exec(QStringLiteral("delete from DOCTOESTAB"));
        proc = std::min(proc, processo(*con, o, &gerados));
        repetido = std::min(repetido, processo(*con, o, &segunda));
        con->exec(QStringLiteral("delete from DOCTOESTAB"));
        pura = std::min(pura, insercaoPura(*con, o));
    }
    out() << "  Gerar Documentos por Filial (melhor de " << o.repeticoes << "): processo " << s(proc) << " (" << gerados
          << " relacionamentos), inserção pura " << s(pura) << ", razão " << razao(proc, pura) << "\n";
    out() << "  de novo sobre os mesmos relacionamentos: " << s(repetido) << " (" << segunda << " gerados)\n";
    out().flush();
    // Both settings point at locals of this function, so they are cleared before con and dialogos
    // are destroyed.
    nSetDialogs(nullptr);
    nAplicacao::instance().setConexao(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        vescRegisterSchema();
        suiteRegisterClasses();
        register_documents(QStringLiteral("vEscCad"), true);
        const Opcoes o = lerOpcoes(app.arguments());
        benchEmCadaMotor(QStringLiteral("bench_documentos"), o.motor,
                         [&o](const QString& nome, const QString& url) { medir(nome, url, o); });
    } catch (const EnError& e) {
        QTextStream(stderr) << "bench_documentos: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
