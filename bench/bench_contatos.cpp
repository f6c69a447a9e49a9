// Benchmark of "Gerar Contatos".
//
//   bench_contatos [--filiais F] [--socios S] [--clientes C] [--repeticoes R] [--motor sqlite|pg|ambos]
//
// For each engine (SQLite in a temporary file; PostgreSQL in a throwaway schema of VESC_BENCH_PG_URL when
// set), on a fresh database of F establishments (default 2,000, each with telephone and fax), S partners
// (default 2,000, with telephone) and C clients that are not client companies (default 1,000): the first
// run of the process over every source (all contacts new) against a bare loop that inserts the same
// contacts and telephones (the branches' fax too) with prepared statements in one transaction; then the
// second run (every contact found and its e-mail rewritten) against a bare loop of the same updates. Each
// of the R rounds (default 3) starts from empty contact tables; the best of each measure is shown.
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
#include <QTextStream>

#include <limits>

// Times the contact-generating process against a plain loop that writes the same rows, on tables
// filled here with branches, partners and clients. main registers the schema and classes, then
// medir runs once per engine: it loads the source rows and, in each round, empties the contact
// tables and calls gerar, laco inserting, gerar again and laco updating. That order matters,
// because the inserting loop removes its own rows before the second process run, and the updating
// loop rewrites contacts that the process left behind. gerar receives no connection, so medir must
// first place it in the shared application object.
void register_contacts(const QString& package, bool load);

namespace {

// The stream is built on first use and shared by the callers here. It buffers, so medir flushes
// after each block to show progress while the next measure runs.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

struct Opcoes {
    int filiais = 2000;
    int socios = 2000;
    int clientes = 1000;
    int repeticoes = 3;
    QString motor = QStringLiteral("ambos");
};

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    // The pointers let the parser write straight into o, so an option missing from the command
    // line keeps the default set in Opcoes.
    benchLerOpcoes(args, {{QStringLiteral("--filiais"), &o.filiais}, {QStringLiteral("--socios"), &o.socios},
                          {QStringLiteral("--clientes"), &o.clientes}, {QStringLiteral("--repeticoes"), &o.repeticoes}},
                   {{QStringLiteral("--motor"), &o.motor}});
    // At least one round is needed: with zero, the minimums in medir would stay at their starting
    // value and be printed as times.
    o.repeticoes = std::max(1, o.repeticoes);
    return o;
}

// Branches and partners are both dealt out in groups of four per company, so popular can derive
// company and code from the row index alone.
constexpr int kFiliaisPorEmpresa = 4;

void popular(nDMConexao& con, const Opcoes& o)
{
    nTransaction tx(con);
    // Division rounded up: 2000 rows give 2003 / 4 = 500 companies, 2001 give 501. Taking the
    // larger of the two counts gives every branch and partner an existing company; laco's inner
    // join would drop a branch without one.
    const int empresas = (std::max(o.filiais, o.socios) + kFiliaisPorEmpresa - 1) / kFiliaisPorEmpresa;
    nQuery emp(con, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (:e, :n)"));
    for (int e = 1; e <= empresas; ++e)
        emp.bind(QStringLiteral("e"), e).bind(QStringLiteral("n"), QStringLiteral("Empresa %1").arg(e)).exec();
    nQuery est(con, QStringLiteral("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, DDDFONE, NUMEROFONE, DDDFAX, "
                                   "NUMEROFAX, EMAIL) values (:e, :f, :n, 11, :t, 11, :x, :m)"));
    // Index 5 becomes company 2, branch 2, with telephone 30000005 and fax 40000005, so the
    // numbers differ between branches.
    for (int i = 0; i < o.filiais; ++i)
        est.bind(QStringLiteral("e"), i / kFiliaisPorEmpresa + 1).bind(QStringLiteral("f"), i % kFiliaisPorEmpresa + 1)
            .bind(QStringLiteral("n"), QStringLiteral("Filial %1").arg(i)).bind(QStringLiteral("t"), 30000000 + i)
            .bind(QStringLiteral("x"), 40000000 + i).bind(QStringLiteral("m"), QStringLiteral("filial%1@x.com.br").arg(i))
            .exec();
    nQuery soc(con, QStringLiteral("insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, DDDFONE, NUMEROFONE, RAMAL, "
                                   "EMAIL) values (:e, :s, :n, 11, :t, 0, :m)"));
    for (int i = 0; i < o.socios; ++i)
        soc.bind(QStringLiteral("e"), i / kFiliaisPorEmpresa + 1).bind(QStringLiteral("s"), i % kFiliaisPorEmpresa + 1)
            .bind(QStringLiteral("n"), QStringLiteral("Sócio %1").arg(i)).bind(QStringLiteral("t"), 900000000 + i)
            .bind(QStringLiteral("m"), QStringLiteral("socio%1@x.com.br").arg(i)).exec();
    nQuery cli(con, QStringLiteral("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DDDFONECLIENTE, NUMEROFONECLIENTE, "
                                   "EMAILCLIENTE) values (:c, :n, 21, :t, :m)"));
    // CODIGOEMPRESA and CODIGOESTAB are not filled in, which leaves them null. The client query in
    // laco selects on exactly that.
    for (int i = 1; i <= o.clientes; ++i)
        cli.bind(QStringLiteral("c"), i).bind(QStringLiteral("n"), QStringLiteral("Cliente %1").arg(i))
            .bind(QStringLiteral("t"), 25000000 + i).bind(QStringLiteral("m"), QStringLiteral("cliente%1@x.com.br").arg(i)).exec();
    tx.commit();
}

qint64 gerar(int* gerados, int* atualizados)
{
    QElapsedTimer t;
    // The clock starts before the module is created, so the measure covers creation, parameters
    // and execution. Reading the messages comes after the time is taken.
    t.start();
    nDMPtr<TnDataModule> dm = CriarDM(QStringLiteral("TvEscDPGerarContato"));
    // The cast is unchecked: the class registered under this name has to derive from
    // TnDMPowerParam.
    auto* dp = static_cast<TnDMPowerParam*>(dm.get());
    dp->SetParam(QStringLiteral("pTipoGeracao"), QStringLiteral("0;1;2"));
    dp->ExecutarProcesso();
    const qint64 ns = t.nsecsElapsed();
    // The counts are the third space-separated word of the first and second messages. A missing
    // message or a word that is not a number gives 0, so a change in the message wording shows up
    // here as a zero count.
    const QStringList m = dp->FraListaMensagem().Textos();
    *gerados = m.value(0).section(' ', 2, 2).toInt();
    *atualizados = m.value(1).section(' ', 2, 2).toInt();
    return ns;
}

// The same contacts written bare: the rows read, each contact with its telephone inserted (or its e-mail
// updated) with prepared statements, in one committed transaction; the inserted rows are removed after.
qint64 laco(nDMConexao& con, bool atualizar)
{
    QElapsedTimer t;
    t.start();
    // The transaction opens before the reads, so reading and writing both fall inside the timed
    // unit of work.
    nTransaction tx(con);
    // All source rows are held in memory before the first write, so no reading query is still open
    // while the contacts are written.
    std::vector<QVariantList> linhas;
    // The number of columns is what later tells the three sources apart, and the e-mail must stay
    // last in each select. Adding a column here breaks the index choices in the loop below.
    for (const char* sql : {"select E.CODIGOEMPRESA, E.CODIGOESTAB, E.NOMEESTAB, E.DDDFONE, E.NUMEROFONE, E.DDDFAX, "
                            "E.NUMEROFAX, E.EMAIL from ESTAB E join EMPRESA S on (E.CODIGOEMPRESA = S.CODIGOEMPRESA)",
                            "select S.CODIGOEMPRESA, S.CODIGOSOCIO, S.NOMESOCIO, S.DDDFONE, S.NUMEROFONE, S.RAMAL, S.EMAIL "
                            "from SOCIO S",
                            "select C.CODIGOCLIENTE, C.RAZAOSOCIALCLIENTE, C.DDDFONECLIENTE, C.NUMEROFONECLIENTE, "
                            "C.EMAILCLIENTE from CLIENTE C where C.CODIGOEMPRESA is null and C.CODIGOESTAB is null"}) {
        nQuery q(con, QString::fromLatin1(sql));
        q.exec();
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < q.columnCount(); ++i)
                l << q.value(i);
            linhas.push_back(l);
        }
    }
    nQuery insC(con, QStringLiteral("insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA, CODIGOESTAB, "
                                    "CODIGOSOCIO, CODIGOCLIENTE, EMAIL, MSGINSTANTANEA, VOZIP) "
                                    "values (:c, :n, :e, :f, :s, :k, :m, 0, 0)"));
    nQuery insF(con, QStringLiteral("insert into CONTATOFONE (CODIGOCONTATO, DDD, FONE, RAMAL) values (:c, :d, :f, 0)"));
    nQuery upd(con, QStringLiteral("update CONTATO set EMAIL = :m where CODIGOCONTATO = :c"));
    // Inserts under codes of their own (removed after); updates rewrite the process's contacts 1..N.
    int codigo = atualizar ? 0 : 900000;
    int atualizados = 0;
    for (const QVariantList& l : linhas) {
        // Incremented before use, so inserted codes start at 900001, just above the limit used by
        // the deletes, and updated codes start at 1.
        ++codigo;
        const QVariant email = l.last();
        if (atualizar) {
            upd.bind(QStringLiteral("m"), email).bind(QStringLiteral("c"), codigo).exec();
            // A code with no contact adds 0, which leaves the total short and trips the check
            // after the commit.
            atualizados += upd.numRowsAffected();
            continue;
        }
        // Branches: 8 columns (with fax); partners: 7; clients: 5.
        const bool filial = l.size() == 8, socio = l.size() == 7;
        // Branch and partner rows begin with two codes, so the name is at index 2; client rows
        // begin with one, so it is at index 1.
        insC.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("n"), l.value(l.size() > 5 ? 2 : 1)).bind(QStringLiteral("m"), email);
        // An empty QVariant binds null. The statement is reused, so columns that do not apply must
        // be bound again on each row or they could carry the previous row's value.
        insC.bind(QStringLiteral("e"), l.size() > 5 ? l.value(0) : QVariant()).bind(QStringLiteral("f"), filial ? l.value(1) : QVariant());
        insC.bind(QStringLiteral("s"), socio ? l.value(1) : QVariant()).bind(QStringLiteral("k"), l.size() == 5 ? l.value(0) : QVariant());
        insC.exec();
        insF.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("d"), l.value(l.size() > 5 ? 3 : 2))
            .bind(QStringLiteral("f"), l.value(l.size() > 5 ? 4 : 3)).exec();
        // A branch gets a second telephone row for its fax. With the default sizes that makes 5000
        // contacts and 7000 telephone rows.
        if (filial)
            insF.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("d"), l.value(5)).bind(QStringLiteral("f"), l.value(6)).exec();
    }
    tx.commit();
    // Taken after the commit, so its cost counts, and before the deletes, so the cleanup does not.
    const qint64 ns = t.nsecsElapsed();
    // Guards the comparison: it holds only if the process numbered its contacts 1 to N without
    // gaps, N being the number of source rows.
    if (atualizar && atualizados != int(linhas.size()))
        throw EnError(QStringLiteral("o laço de atualização alterou %1 de %2 contatos").arg(atualizados).arg(linhas.size()));
    if (!atualizar) {
        // Telephones go before the contacts they refer to. Clearing both leaves only the process's
        // contacts for the next run.
        con.exec(QStringLiteral("delete from CONTATOFONE where CODIGOCONTATO > 900000"));
        con.exec(QStringLiteral("delete from CONTATO where CODIGOCONTATO > 900000"));
    }
    return ns;
}

QString s(qint64 ns)
{
    return QString::number(ns / 1e9, 'f', 3) + QStringLiteral(" s");
}

void medir(const QString& nome, const QString& url, const Opcoes& o)
{
    auto con = nDMConexao::open(url, nCriarEsquema::Sim);
    nSchema::instance().createOrUpgrade(*con);
    nScriptedDialogs dialogos;
    nAplicacao::instance().setConexao(con.get());
    nSetDialogs(&dialogos);
    con->setCodigoUsuario(1);
    popular(*con, o);
    out() << "\n== " << nome << " ==\n  origens: " << o.filiais << " filiais, " << o.socios << " sócios, " << o.clientes
          << " clientes\n";
    out().flush();
    int g = 0, a = 0, g1 = 0;
    // Starting from the largest value lets the first round replace each of the four minimums.
    qint64 primeira = std::numeric_limits<qint64>::max(), insercao = primeira, segunda = primeira, atualizacao = primeira;
    for (int r = 0; r < o.repeticoes; ++r) {
        // Empty tables make the next run create contacts rather than find them.
        con->exec(QStringLiteral("delete from CONTATOFONE"));
        con->exec(QStringLiteral("delete from CONTATO"));
        // The created count goes to g1 because the second run of the round writes its own counts
        // over g and a.
        primeira = std::min(primeira, gerar(&g1, &a));
        insercao = std::min(insercao, laco(*con, false));
        segunda = std::min(segunda, gerar(&g, &a));
        atualizacao = std::min(atualizacao, laco(*con, true));
    }
    g = g1;
    // The ratio is process time over loop time: 2.00 means the process took twice as long as the
    // bare writes.
    out() << "  primeira execução: processo " << s(primeira) << " (" << g << " gerados), laço de inserção puro " << s(insercao)
          << ", razão " << QString::number(double(primeira) / double(insercao), 'f', 2) << "\n";
    out().flush();
    out() << "  segunda execução: processo " << s(segunda) << " (" << a << " atualizados), laço de atualização puro "
          << s(atualizacao) << ", razão " << QString::number(double(segunda) / double(atualizacao), 'f', 2) << "\n";
    out().flush();
    // con is destroyed on return, so the shared application object must let go of its pointer
    // first.
    nAplicacao::instance().setConexao(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        // Must come before medir, whose createOrUpgrade builds the tables from the registered
        // schema.
        vescRegisterSchema();
        suiteRegisterClasses();
        register_contacts(QStringLiteral("vEscCad"), true);
        const Opcoes o = lerOpcoes(app.arguments());
        benchEmCadaMotor(QStringLiteral("bench_contatos"), o.motor,
                         [&o](const QString& nome, const QString& url) { medir(nome, url, o); });
    } catch (const EnError& e) {
        QTextStream(stderr) << "bench_contatos: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
