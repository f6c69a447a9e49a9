#include "DbTest.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "nSchema.h"

#include <QCoreApplication>
#include <QUrl>

class ConnectionTest : public DbTest {};

TEST_P(ConnectionTest, GuardRollsBackUnlessCommitted)
{
    con().exec("create table T (A integer)");
    {
        nTransaction tx(con());
        con().exec("insert into T values (1)");
    }
    EXPECT_FALSE(con().InTransaction());
    EXPECT_TRUE(PegarValorCampo(con(), "T", "A").isNull());
    {
        nTransaction tx(con());
        con().exec("insert into T values (2)");
        tx.commit();
    }
    EXPECT_EQ(PegarValorCampo(con(), "T", "A").toInt(), 2);
}

TEST_P(ConnectionTest, InnerRollbackCancelsTheOuterTransaction)
{
    con().exec("create table T (A integer)");
    con().StartTransaction();
    con().exec("insert into T values (1)");
    {
        nTransaction inner(con());
        con().exec("insert into T values (2)");
    }
    EXPECT_THROW(con().Commit(), EnDatabaseError);
    EXPECT_FALSE(con().InTransaction());
    EXPECT_TRUE(PegarValorCampo(con(), "T", "A").isNull());
}

TEST_P(ConnectionTest, SecondConnectionHasItsOwnTransactions)
{
    con().exec("create table T (A integer)");
    auto other = openSecond();
    other->StartTransaction();
    other->exec("insert into T values (5)");
    other->Commit();
    EXPECT_EQ(PegarValorCampo(con(), "T", "A").toInt(), 5);
    EXPECT_EQ(other->PegarTipoCon(), engine());
}

TEST_P(ConnectionTest, TimestampsKeepWallTimeInAnyZone)
{
    con().exec("create table T (DT timestamp)");
    const QDateTime wall(QDate(2025, 3, 31), QTime(10, 15, 30, 250));
    nQuery ins(con(), "insert into T (DT) values (:dt)");
    ins.bind("dt", wall).exec();
    auto q = ExecutarSQL(con(), "select DT from T");
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->asDateTime("DT"), wall);
    // The storage text has no 'T' in SQLite, so other tools and 'between' read it right.
    if (!isPg()) {
        auto raw = ExecutarSQL(con(), "select DT || '' S from T");
        raw->next();
        EXPECT_EQ(raw->asString("S"), "2025-03-31 10:15:30.250");
    }
}

TEST_P(ConnectionTest, SchemaCreatesAndUpgradesIdempotently)
{
    nSchema s;
    s.addTables({{"CLIENTEX", {ncol::smallint("CODIGO", true), ncol::varchar("NOME", 40)}, {"CODIGO"}, {{"CLIENTEX_1", {"NOME"}}}, "vEsc"}});
    EXPECT_EQ(s.createOrUpgrade(con()), 0);
    con().exec("insert into CLIENTEX (CODIGO, NOME) values (1, 'a')");
    EXPECT_EQ(s.createOrUpgrade(con()), 1);
    // A later version adds a column: rows survive and the column exists.
    s.addChange({2, "CLIENTEX", ncol::integer("IDADE", false, "0")});
    EXPECT_EQ(s.createOrUpgrade(con()), 1);
    EXPECT_EQ(PegarValorCampo(con(), "CLIENTEX", "NOME;IDADE", "CODIGO = 1").toList().value(0).toString(), "a");
    EXPECT_EQ(s.createOrUpgrade(con()), 2);
    EXPECT_THROW(con().exec("insert into CLIENTEX (CODIGO) values (1)"), EnDatabaseError);
}

// A server connection lost in the middle of a transaction: the statement fails with a clear error, the
// guard unwinds without crashing and nothing of the transaction is kept.
TEST_P(ConnectionTest, DroppedConnectionKeepsNothingOfTheTransaction)
{
    if (!isPg())
        GTEST_SKIP() << "only a server connection can be dropped";
    con().exec("create table T (A integer)");
    auto other = openSecond();
    int pid = 0;
    {
        auto q = ExecutarSQL(con(), "select pg_backend_pid() P");
        q->next();
        pid = q->asInt("P");
    }
    bool failed = false;
    try {
        nTransaction tx(con());
        con().exec("insert into T values (1)");
        other->exec(QString("select pg_terminate_backend(%1)").arg(pid));
        con().exec("insert into T values (2)");
        tx.commit();
    } catch (const EnDatabaseError&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(con().InTransaction());
    EXPECT_TRUE(PegarValorCampo(*other, "T", "A").isNull());
}

TEST(Connection, BadUrlsAreClearErrors)
{
    EXPECT_THROW(nDMConexao::open("mysql://x"), EnError);
    EXPECT_THROW(nDMConexao::open("postgresql://u:secret@localhost:5432/db"), EnError);
    try {
        nDMConexao::open("postgresql://u:secret@localhost:5432/db");
    } catch (const EnError& e) {
        EXPECT_FALSE(e.message().contains("secret"));
    }
    EXPECT_THROW(nDMConexao::open("postgresql://u@localhost:5432/db?schema=x;drop"), EnError);
    // A password as a query item is refused like one in the user part, before anything connects.
    for (const char* u : {"postgresql://u@localhost:5432/db?password=secret", "postgresql://u@localhost:5432/db?schema=a&PASSWORD=secret",
                          "postgres://u@127.0.0.1:1/db?passfile=/tmp/p"}) {
        try {
            nDMConexao::open(u);
            ADD_FAILURE() << u;
        } catch (const EnError& e) {
            EXPECT_TRUE(e.message().contains("não pode vir no endereço")) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains("secret"));
        }
    }
}

// A schema named in the address is created only by the commands that create a database; others use it
// when it exists and are told clearly when it does not.
TEST_P(ConnectionTest, SchemaOfTheAddressIsCreatedOnlyWhenAsked)
{
    if (!isPg())
        GTEST_SKIP() << "schemas are PostgreSQL's";
    const QString base = url().section(QStringLiteral("schema="), 0, 0) + QStringLiteral("schema=");
    const QString nome = QStringLiteral("t_novo_%1").arg(QCoreApplication::applicationPid());
    con().exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(nome));
    try {
        nDMConexao::open(base + nome);
        ADD_FAILURE() << "a missing schema opened";
    } catch (const EnError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não existe"))) << e.message().toStdString();
    }
    EXPECT_TRUE(PegarValorCampo(con(), "pg_namespace", "nspname", QStringLiteral("nspname = '%1'").arg(nome)).isNull());
    nDMConexao::open(base + nome, nCriarEsquema::Sim)->exec(QStringLiteral("create table T (A integer)"));
    // It exists now: a role that may not create schemas (a new role has no CREATE on the database)
    // opens it without trying to create it.
    const QString papel = nome + QStringLiteral("_papel");
    con().exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel));
    con().exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(papel));
    con().exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(nome, papel));
    con().exec(QStringLiteral("GRANT SELECT ON %1.T TO %2").arg(nome, papel));
    QUrl semCreate(base + nome);
    semCreate.setUserName(papel);
    EXPECT_NO_THROW(nDMConexao::open(semCreate.toString(), nCriarEsquema::Sim)->exec("select count(*) from T"))
        << "USAGE but no CREATE: the existing schema opens";
    con().exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(nome));
    con().exec(QStringLiteral("DROP ROLE %1").arg(papel));
}

VESC_DB_TEST_SUITE(ConnectionTest);
