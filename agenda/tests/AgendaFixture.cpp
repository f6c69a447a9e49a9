/*
 * Gives each database test five users and an application singleton that points at the test's
 * connection. Tests store rows by plain SQL through linha, open the data module through abrir, and
 * check the outcome with titulos and contar.
 */
#include "AgendaFixture.h"
#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "vEscDemoAgenda_U.h"
#include "nRegistry.h"
#include "nSQL.h"

void AgendaFixture::SetUp()
{
    // abrir creates its module by class name, so the class has to be registered first.
    register_agenda(QStringLiteral("vEscCal"), true);
    suiteRegisterClasses();
    DbTest::SetUp();
    // A skip in the base SetUp returns only from that function; without this check the steps below
    // would still run.
    if (IsSkipped())
        return;
    createSchema();
    nAplicacao::instance().reset();
    nAplicacao::instance().setConexao(&con());
    const char* usuarios[] = {"(1, 'GERENTE', 'Maria Gerente')", "(2, 'ANA', 'Ana Souza')", "(3, 'BRUNO', 'Bruno Lima')",
                              "(4, 'CARLA', 'Carla Dias')", "(5, 'DANIEL', 'Daniel Reis')"};
    for (const char* u : usuarios)
        con().exec(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO, NOMEUSUARIOCOMPL) values ") + QLatin1String(u));
}

void AgendaFixture::TearDown()
{
    nAplicacao::instance().reset();
    DbTest::TearDown();
}

QDateTime AgendaFixture::dt(const char* texto)
{
    return QDateTime::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy hh:mm"));
}

int AgendaFixture::linha(int orig, int dest, const char* ini, const char* fim, const QString& titulo, bool concluida,
                         const QString& regra, const QString& multipla)
{
    // Takes the higher of the counter and the table's next code: from 100, a next code of 5 gives
    // 101, while 250 gives 250.
    const int seq = int(std::max<long long>(++m_seq, PegarProximoCodigo(con(), "AGENDAUSUARIO", "SEQAGENDA")));
    m_seq = seq;
    nQuery q = con().query(QStringLiteral(
        "insert into AGENDAUSUARIO (CODIGOUSUARIOORIG, SEQAGENDA, CODIGOUSUARIODEST, TIPOTAREFA, DATAHORAINICIO, DATAHORAFIM, "
        "TITULOTAREFA, INDICERECORRENCIATAREFA, INFORECORRENCIATAREFA, CONCLUIDA, MULTIPLA) values (:o, :s, :d, :t, :i, :f, "
        ":ti, 0, :r, :c, :m)"));
    // A rule makes the row type 1; without one it is type 0 and the rule is stored as null.
    q.bind("o", orig).bind("s", seq).bind("d", dest).bind("t", regra.isEmpty() ? 0 : 1).bind("i", dt(ini)).bind("f", dt(fim))
        .bind("ti", titulo).bind("r", regra.isEmpty() ? QVariant() : QVariant(regra))
        .bind("c", concluida ? "1" : "0").bind("m", multipla.isEmpty() ? QVariant() : QVariant(multipla)).exec();
    return seq;
}

nDMPtr<TvEscDMAgendaUsuario> AgendaFixture::abrir(int usuario)
{
    // Set before Open, because the rows read depend on the logged-in user.
    con().setCodigoUsuario(usuario);
    nDMPtr<TnDataModule> dm = CriarDM(QStringLiteral("TvEscDMAgendaUsuario"));
    nDMPtr<TvEscDMAgendaUsuario> reg(static_cast<TvEscDMAgendaUsuario*>(dm.release()));
    reg->setConexao(&con());
    reg->Open();
    return reg;
}

QStringList AgendaFixture::titulos(TvEscDMAgendaUsuario& dm)
{
    QStringList r;
    TnClientDataSet& ds = dm.cds();
    // Leaves the cursor past the last row, so callers need Locate before editing.
    for (ds.First(); !ds.Eof(); ds.Next())
        r << ds.FieldByName("TITULOTAREFA").asString();
    return r;
}

int AgendaFixture::contar(const QString& condicao)
{
    nQuery q = con().query(QStringLiteral("select count(*) from AGENDAUSUARIO where ") + condicao);
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
}

void gerarEscritorioDemoComAgenda(nDMConexao& con, int ano, int mes)
{
    // Registering here makes the step available even if register_agenda has not run.
    suiteRegisterDemoStep("agenda", vEscDemoAgenda);
    SuiteDemoOptions opt;
    opt.year = ano;
    opt.month = mes;
    suiteGerarEscritorioDemo(con, opt);
    suiteUnRegisterDemoStep("agenda");
}
