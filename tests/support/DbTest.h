#pragma once
#include "nDMConexao.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <memory>

// A fresh database per test, on each engine: SQLite in a temporary file, PostgreSQL in a throwaway
// schema of the server named by VESC_TEST_PG_URL (dropped after the test). When that variable is unset
// the PostgreSQL cases are skipped, unless VESC_REQUIRE_PG=1 makes them fail.
class DbTest : public ::testing::TestWithParam<TipoCon> {
protected:
    void SetUp() override;
    void TearDown() override;

    nDMConexao& con() { return *m_con; }
    TipoCon engine() const { return GetParam(); }
    bool isPg() const { return GetParam() == TipoCon::PostgreSQL; }
    // Creates every table of the registered schema (suite stand-ins and the module's own tables).
    void createSchema();
    // A second connection to the same database (own transactions).
    std::unique_ptr<nDMConexao> openSecond();
    QString url() const { return m_url; }
    // From now on the test's connection may read but not write: SQLite refuses writes as for a read-only
    // file (the tests may run as root, whom file modes do not stop); PostgreSQL switches to a role that
    // was granted only reading. The role is removed after the test.
    void tirarDireitoEscrita();

private:
    std::unique_ptr<nDMConexao> m_con;
    QString m_url;
    QString m_pgSchema;
    QString m_pgRole;
    QString m_sqlitePath;
};

inline void PrintTo(TipoCon t, std::ostream* os) { *os << (t == TipoCon::SQLite ? "SQLite" : "PostgreSQL"); }

std::string dbEngineName(const ::testing::TestParamInfo<TipoCon>& info);

#define VESC_DB_TEST_SUITE(Fixture) \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::Values(TipoCon::SQLite, TipoCon::PostgreSQL), dbEngineName)
