/*
 * Opens a separate database for each test and removes it afterwards. SetUp records what it names
 * in the path and schema members, tirarDireitoEscrita adds the role, and TearDown reads these
 * members to decide what to remove. A skipped test has no connection, and TearDown then returns at
 * once.
 */
#include "DbTest.h"
#include "nSchema.h"
#include "vEscSchema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Numbers the databases within one process; the process id in the names keeps test programs
// running side by side apart. In process 4711 the first test gets t4711_0.db or the schema
// t_4711_0.
QAtomicInt g_counter;

QTemporaryDir& tempDir()
{
    // Created at the first SQLite test and deleted with its contents when the program ends.
    static QTemporaryDir dir;
    return dir;
}
} // namespace

std::string dbEngineName(const ::testing::TestParamInfo<TipoCon>& info)
{
    return info.param == TipoCon::SQLite ? "SQLite" : "PostgreSQL";
}

void DbTest::SetUp()
{
    const int n = g_counter.fetchAndAddOrdered(1);
    if (GetParam() == TipoCon::SQLite) {
        m_sqlitePath = tempDir().filePath(QStringLiteral("t%1_%2.db").arg(QCoreApplication::applicationPid()).arg(n));
        m_url = QStringLiteral("sqlite:") + m_sqlitePath;
    } else {
        const QString base = qEnvironmentVariable("VESC_TEST_PG_URL");
        if (base.isEmpty()) {
            if (qEnvironmentVariable("VESC_REQUIRE_PG") == QLatin1String("1"))
                FAIL() << "VESC_TEST_PG_URL is not set but PostgreSQL tests are required";
            GTEST_SKIP() << "PostgreSQL not configured (VESC_TEST_PG_URL)";
        }
        m_pgSchema = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
        // The base URL may already carry parameters, in which case the schema is appended with "&"
        // instead of "?".
        m_url = base + (base.contains('?') ? "&" : "?") + QStringLiteral("schema=") + m_pgSchema;
    }
    m_con = nDMConexao::open(m_url, nCriarEsquema::Sim);
}

void DbTest::TearDown()
{
    if (!m_con)
        return;
    if (!m_pgSchema.isEmpty()) {
        // Transactions a test left open are rolled back first: PostgreSQL refuses further
        // statements in a failed transaction, the drops included.
        while (m_con->InTransaction())
            m_con->RollBack();
        if (!m_pgRole.isEmpty()) {
            try {
                // The order matters: the reading role may not drop anything, so the session leaves
                // it first, and PostgreSQL refuses to drop a role that still holds grants.
                m_con->exec(QStringLiteral("RESET ROLE"));
                m_con->exec(QStringLiteral("DROP OWNED BY %1").arg(m_pgRole));
                m_con->exec(QStringLiteral("DROP ROLE %1").arg(m_pgRole));
            } catch (...) {
            }
        }
        const QString drop = QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_pgSchema);
        try {
            m_con->exec(drop);
        } catch (...) {
            // The test's connection is gone (a test may drop it on purpose): drop through a new one.
            try {
                nDMConexao::open(qEnvironmentVariable("VESC_TEST_PG_URL"))->exec(drop);
            } catch (...) {
            }
        }
    }
    // The connection closes before its files are removed.
    m_con.reset();
    if (!m_sqlitePath.isEmpty()) {
        QFile::remove(m_sqlitePath);
        QFile::remove(m_sqlitePath + "-wal");
        QFile::remove(m_sqlitePath + "-shm");
    }
}

void DbTest::createSchema()
{
    vescRegisterSchema();
    nSchema::instance().createOrUpgrade(*m_con);
}

// Call it after createSchema: the PostgreSQL grant covers only the tables that exist at that
// moment. Both engines restrict this session only, so a connection from openSecond is not bound by
// it.
void DbTest::tirarDireitoEscrita()
{
    if (!isPg()) {
        m_con->exec(QStringLiteral("PRAGMA query_only=ON"));
        return;
    }
    // Roles belong to the whole server, not to a schema, so the name is derived from the test's
    // unique schema name.
    m_pgRole = QStringLiteral("r_") + m_pgSchema;
    m_con->exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(m_pgRole));
    m_con->exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(m_pgSchema, m_pgRole));
    m_con->exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(m_pgSchema, m_pgRole));
    m_con->exec(QStringLiteral("SET ROLE %1").arg(m_pgRole));
}

std::unique_ptr<nDMConexao> DbTest::openSecond()
{
    return nDMConexao::open(m_url);
}
