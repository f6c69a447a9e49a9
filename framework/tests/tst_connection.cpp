#include "DbTest.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "nSchema.h"
#include "nMensagemErroBanco.h"
#include "nDMConexao.h"

#include <QCoreApplication>
#include <QUrl>
#include <QFile>
#include <QTemporaryDir>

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

// A statement's text is prepared once: later queries of the same text take it with their own values, a
// failed one can be run again, and a change of the schema is seen.
TEST_P(ConnectionTest, PreparedStatementsAreReusedAndSeeSchemaChanges)
{
    con().exec("create table T (A integer primary key, B integer)");
    const QString ins = QStringLiteral("insert into T (A, B) values (:a, :b)");
    for (int i = 1; i <= 3; ++i)
        nQuery(con(), ins).bind("a", i).bind("b", i * 10).exec();
    EXPECT_THROW(nQuery(con(), ins).bind("a", 1).bind("b", 0).exec(), EnDatabaseError);
    nQuery(con(), ins).bind("a", 4).bind("b", 40).exec();
    const QString sel = QStringLiteral("select * from T where A >= :a order by A");
    for (int a : {2, 4}) {
        nQuery q(con(), sel);
        q.bind("a", a).exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toInt(), a * 10);
    }
    con().exec("alter table T add column C integer");
    con().exec("update T set C = A + 100");
    nQuery depois(con(), sel);
    depois.bind("a", 4).exec();
    ASSERT_TRUE(depois.next());
    ASSERT_EQ(depois.columnCount(), 3);
    EXPECT_EQ(depois.value(2).toInt(), 104);
}

// The "insert; when the row exists, update" pattern inside one transaction: the failed insert is
// undone to the savepoint and everything before and after it is committed, on both engines.
TEST_P(ConnectionTest, FailedStatementUnderSavepointLetsTheTransactionGoOn)
{
    con().exec("create table T (A integer primary key, B integer)");
    con().exec("insert into T values (1, 10)");
    nTransaction tx(con());
    con().exec("insert into T values (2, 20)");
    auto gravar = [&](int a, int b) {
        try {
            nSavepoint sp(con());
            nQuery ins(con(), "insert into T values (:a, :b)");
            ins.bind("a", a).bind("b", b).exec();
            sp.release();
        } catch (const EnDatabaseError&) {
            nQuery upd(con(), "update T set B = :b where A = :a");
            upd.bind("a", a).bind("b", b).exec();
        }
    };
    gravar(1, 11);   // exists: updated
    gravar(3, 30);   // new: inserted
    EXPECT_TRUE(con().InTransaction());
    tx.commit();
    auto q = con().query("select A, B from T order by A");
    q.exec();
    QList<QPair<int, int>> rows;
    while (q.next())
        rows << qMakePair(q.asInt("A"), q.asInt("B"));
    EXPECT_EQ(rows, (QList<QPair<int, int>>{{1, 11}, {2, 20}, {3, 30}}));
}

TEST_P(ConnectionTest, SavepointUndoesOnlyItsOwnWorkAndNestedTransactions)
{
    con().exec("create table T (A integer primary key)");
    con().StartTransaction();
    con().exec("insert into T values (1)");
    {
        nSavepoint sp(con());
        con().exec("insert into T values (2)");
        // An inner transaction abandoned inside the savepoint does not spoil the outer one.
        nTransaction inner(con());
        con().exec("insert into T values (3)");
    }
    EXPECT_EQ(con().NivelTransacao(), 1);
    QString erro;
    EXPECT_FALSE(nSavepoint::Tentar(con(), [&] { con().exec("insert into T values (1)"); }, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(nSavepoint::Tentar(con(), [&] { con().exec("insert into T values (4)"); }));
    {
        nSavepoint sp(con());
        con().exec("insert into T values (5)");
        sp.rollback();
    }
    con().Commit();
    auto q = con().query("select count(*) N, sum(A) S from T");
    q.exec();
    q.next();
    EXPECT_EQ(q.asInt("N"), 2);
    EXPECT_EQ(q.asInt("S"), 5);
}

TEST_P(ConnectionTest, SavepointWithoutTransactionIsItsOwnTransaction)
{
    con().exec("create table T (A integer primary key)");
    EXPECT_TRUE(nSavepoint::Tentar(con(), [&] { con().exec("insert into T values (1)"); }));
    EXPECT_FALSE(con().InTransaction());
    EXPECT_FALSE(nSavepoint::Tentar(con(), [&] {
        con().exec("insert into T values (2)");
        con().exec("insert into T values (1)");
    }));
    EXPECT_FALSE(con().InTransaction());
    // Other exceptions pass through, the work undone all the same.
    EXPECT_THROW(nSavepoint::Tentar(con(), [&] {
        con().exec("insert into T values (3)");
        throw EnError("falhou");
    }), EnError);
    auto second = openSecond();
    auto q = second->query("select count(*) N from T");
    q.exec();
    q.next();
    EXPECT_EQ(q.asInt("N"), 1);
}

// Statements are prepared once per connection and lent again: two of the same text alive at once keep
// their own statements, bindings do not leak from one use to the next, and a table changed by DDL is read with
// its new columns (PostgreSQL refuses a kept plan whose result changed).
TEST_P(ConnectionTest, KeptStatementsBehaveAsFreshOnes)
{
    con().exec("create table T (A integer, B varchar(10))");
    for (int i = 1; i <= 3; ++i)
        nQuery(con(), "insert into T (A, B) values (:a, :b)").bind("a", i).bind("b", QStringLiteral("v%1").arg(i)).exec();
    const QString sql = "select A, B from T where A >= :a order by A";
    {
        // Two alive at once (PostgreSQL reads one result at a time: the first is read before the second runs).
        nQuery um(con(), sql);
        um.bind("a", 1).exec();
        QList<int> todos;
        while (um.next())
            todos << um.asInt("A");
        nQuery dois(con(), sql);
        dois.bind("a", 3).exec();
        ASSERT_TRUE(dois.next());
        EXPECT_EQ(dois.asInt("A"), 3);
        EXPECT_FALSE(dois.next());
        EXPECT_EQ(todos, (QList<int>{1, 2, 3}));
        um.bind("a", 2).exec();
        ASSERT_TRUE(um.next());
        EXPECT_EQ(um.asString("B"), "v2");
    }
    for (int a : {2, 1, 3}) {
        nQuery q(con(), sql);
        q.bind("a", a).exec();
        int n = 0;
        while (q.next())
            ++n;
        EXPECT_EQ(n, 4 - a) << a;
    }
    {
        nQuery q(con(), "select * from T where A = :a");
        q.bind("a", 1).exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.columnCount(), 2);
    }
    con().exec("alter table T add C integer");
    con().exec("update T set C = A * 10");
    nQuery q(con(), "select * from T where A = :a");
    q.bind("a", 2).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.columnCount(), 3);
    EXPECT_EQ(q.asInt("C"), 20);
    // A statement that failed is lent again and runs.
    nQuery ins(con(), "insert into T (A, B) values (:a, :b)");
    ins.bind("a", 9).bind("b", QStringLiteral("texto longo demais para B"));
    if (isPg())
        EXPECT_THROW(ins.exec(), EnDatabaseError);
    nQuery(con(), "insert into T (A, B) values (:a, :b)").bind("a", 10).bind("b", QStringLiteral("ok")).exec();
    EXPECT_EQ(PegarValorCampo(con(), "T", "B", "A = 10").toString(), "ok");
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
    // An index declared later is created on the existing table, once.
    EXPECT_FALSE(con().indexNames().contains("CLIENTEX_2"));
    nSchema s2;
    s2.addTables({{"CLIENTEX", {ncol::smallint("CODIGO", true), ncol::varchar("NOME", 40)}, {"CODIGO"},
                   {{"CLIENTEX_1", {"NOME"}}, {"CLIENTEX_2", {"NOME", "CODIGO"}}}, "vEsc"}});
    s2.addChange({2, "CLIENTEX", ncol::integer("IDADE", false, "0")});
    EXPECT_EQ(s2.createOrUpgrade(con()), 2);
    EXPECT_TRUE(con().indexNames().contains("CLIENTEX_2"));
    EXPECT_NO_THROW(s2.createOrUpgrade(con()));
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

namespace {
// The kind of the database failure a statement raises; fails the test when it raises none.
nErroBanco tipoDoErro(nDMConexao& c, const QString& sql)
{
    try {
        c.exec(sql);
    } catch (const EnDatabaseError& e) {
        EXPECT_FALSE(e.codigoBanco().isEmpty()) << e.message().toStdString();
        EXPECT_FALSE(e.textoBanco().isEmpty());
        EXPECT_EQ(e.sql(), sql);
        return e.tipo();
    }
    ADD_FAILURE() << "no error: " << sql.toStdString();
    return nErroBanco::Outro;
}
} // namespace

// Real failures of each engine come out classified: a duplicate key can be skipped, the rest cannot.
TEST_P(ConnectionTest, DatabaseFailuresAreClassified)
{
    con().exec("create table T (A integer primary key, B varchar(5) not null, C smallint)");
    con().exec("create unique index T_B on T (B)");
    con().exec("insert into T (A, B) values (1, 'x')");
    EXPECT_EQ(tipoDoErro(con(), "insert into T (A, B) values (1, 'y')"), nErroBanco::Duplicado);
    EXPECT_EQ(tipoDoErro(con(), "insert into T (A, B) values (2, 'x')"), nErroBanco::Duplicado);
    EXPECT_EQ(tipoDoErro(con(), "insert into T (A) values (3)"), nErroBanco::Restricao);
    EXPECT_EQ(tipoDoErro(con(), "select NAOEXISTE from T"), nErroBanco::Outro);
    try {
        con().exec("insert into T (A, B) values (1, 'z')");
    } catch (const EnDatabaseError& e) {
        EXPECT_EQ(e.tabela(), "T");
    }

    // Another session holds the row: a busy database or a lock timeout.
    auto other = openSecond();
    other->StartTransaction();
    other->exec("update T set B = 'w' where A = 1");
    if (isPg())
        con().exec("SET lock_timeout = '50ms'");
    else
        con().exec("PRAGMA busy_timeout = 0");
    EXPECT_EQ(tipoDoErro(con(), "update T set B = 'v' where A = 1"), nErroBanco::Bloqueado);
    other->RollBack();

    if (isPg()) {
        con().exec("SET default_transaction_read_only = on");
        EXPECT_EQ(tipoDoErro(con(), "insert into T (A, B) values (5, 'r')"), nErroBanco::SomenteLeitura);
        con().exec("SET default_transaction_read_only = off");
    } else {
        // A database that cannot grow: disk full.
        con().exec("PRAGMA max_page_count = 1");
        bool cheio = false;
        try {
            for (int i = 10; i < 2000; ++i)
                con().exec(QString("insert into T (A, B) values (%1, '%1')").arg(i));
        } catch (const EnDatabaseError& e) {
            cheio = e.tipo() == nErroBanco::DiscoCheio;
        }
        EXPECT_TRUE(cheio);
    }
    tirarDireitoEscrita();
    EXPECT_EQ(tipoDoErro(con(), "insert into T (A, B) values (6, 'p')"),
              isPg() ? nErroBanco::SemPermissao : nErroBanco::SomenteLeitura);
}

TEST_P(ConnectionTest, LostServerConnectionIsClassified)
{
    if (!isPg())
        GTEST_SKIP() << "only a server connection can be dropped";
    auto q = ExecutarSQL(con(), "select pg_backend_pid() P");
    q->next();
    openSecond()->exec(QString("select pg_terminate_backend(%1)").arg(q->asInt("P")));
    try {
        con().exec("select 1");
        ADD_FAILURE() << "the dropped connection still answered";
    } catch (const EnDatabaseError& e) {
        EXPECT_EQ(e.tipo(), nErroBanco::ConexaoPerdida) << e.message().toStdString();
    }
}

TEST(Connection, EngineCodesAreClassified)
{
    struct Caso {
        TipoCon tipo;
        const char* codigo;
        const char* texto;
        nErroBanco esperado;
    };
    const Caso casos[] = {
        {TipoCon::SQLite, "1555", "UNIQUE constraint failed: T.A", nErroBanco::Duplicado},
        {TipoCon::SQLite, "2067", "UNIQUE constraint failed: T.B", nErroBanco::Duplicado},
        {TipoCon::SQLite, "19", "UNIQUE constraint failed: T.B", nErroBanco::Duplicado},
        {TipoCon::SQLite, "787", "FOREIGN KEY constraint failed", nErroBanco::Restricao},
        {TipoCon::SQLite, "1299", "NOT NULL constraint failed: T.B", nErroBanco::Restricao},
        {TipoCon::SQLite, "5", "database is locked", nErroBanco::Bloqueado},
        {TipoCon::SQLite, "517", "database is locked", nErroBanco::Bloqueado},
        {TipoCon::SQLite, "6", "database table is locked", nErroBanco::Bloqueado},
        {TipoCon::SQLite, "8", "attempt to write a readonly database", nErroBanco::SomenteLeitura},
        {TipoCon::SQLite, "13", "database or disk is full", nErroBanco::DiscoCheio},
        {TipoCon::SQLite, "23", "authorization denied", nErroBanco::SemPermissao},
        {TipoCon::SQLite, "1", "no such table: X", nErroBanco::Outro},
        {TipoCon::PostgreSQL, "23505", "duplicate key value violates unique constraint", nErroBanco::Duplicado},
        {TipoCon::PostgreSQL, "23503", "violates foreign key constraint", nErroBanco::Restricao},
        {TipoCon::PostgreSQL, "22003", "smallint out of range", nErroBanco::Restricao},
        {TipoCon::PostgreSQL, "40P01", "deadlock detected", nErroBanco::Bloqueado},
        {TipoCon::PostgreSQL, "40001", "could not serialize access", nErroBanco::Bloqueado},
        {TipoCon::PostgreSQL, "55P03", "canceling statement due to lock timeout", nErroBanco::Bloqueado},
        {TipoCon::PostgreSQL, "57P01", "terminating connection due to administrator command", nErroBanco::ConexaoPerdida},
        {TipoCon::PostgreSQL, "08006", "connection failure", nErroBanco::ConexaoPerdida},
        {TipoCon::PostgreSQL, "", "server closed the connection unexpectedly", nErroBanco::ConexaoPerdida},
        {TipoCon::PostgreSQL, "42501", "permission denied for table t", nErroBanco::SemPermissao},
        {TipoCon::PostgreSQL, "53100", "could not extend file: No space left on device", nErroBanco::DiscoCheio},
        {TipoCon::PostgreSQL, "25006", "cannot execute INSERT in a read-only transaction", nErroBanco::SomenteLeitura},
        {TipoCon::PostgreSQL, "42P01", "relation \"x\" does not exist", nErroBanco::Outro},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(nClassificarErroBanco(c.tipo, c.codigo, c.texto), c.esperado) << c.codigo << " " << c.texto;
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

// A failed statement reads as a sentence in Portuguese (what, on which table or field, why); the SQL and
// the engine's text stay in the exception and in the log of database errors.
TEST_P(ConnectionTest, DatabaseFailuresReadAsSentencesAndKeepTheSqlForTheLog)
{
    con().exec("create table T (A integer primary key, B varchar(3) not null)");
    con().exec("insert into T (A, B) values (1, 'x')");
    QTemporaryDir dir;
    const QString log = dir.filePath("erros.log");
    nSetArquivoLogErrosBanco(log);
    struct Caso { const char* sql; const char* mensagem; };
    const Caso casos[] = {
        {"insert into T (A, B) values (1, 'y')", "Não foi possível gravar um registro em T: o registro já existe (chave repetida)."},
        {"insert into T (A) values (2)", "Não foi possível gravar um registro em T: o campo B é obrigatório."},
        {"update T set B = null where A = 1", "Não foi possível alterar registros de T: o campo B é obrigatório."},
        {"select NADA from T", "Não foi possível ler T: um campo não existe no banco de dados"},
        {"select A from NADA", "Não foi possível ler NADA: a tabela não existe no banco de dados"},
        {"select A frm T", "Não foi possível ler o banco de dados: erro interno do banco de dados"},
    };
    for (const Caso& c : casos) {
        try {
            nQuery(con(), QString::fromLatin1(c.sql)).exec();
            ADD_FAILURE() << c.sql;
        } catch (const EnDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.mensagem))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QLatin1String(c.sql))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(e.textoBanco())) << e.message().toStdString();
            EXPECT_EQ(e.sql(), QLatin1String(c.sql));
            EXPECT_TRUE(nDetalheErroBanco(e).contains(QLatin1String(c.sql)));
        }
    }
    nSetArquivoLogErrosBanco({});
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    for (const Caso& c : casos)
        EXPECT_TRUE(texto.contains(QLatin1String(c.sql))) << c.sql;
    EXPECT_TRUE(texto.contains(QStringLiteral("o registro já existe")));
}
