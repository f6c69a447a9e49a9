#pragma once
#include "DbTest.h"
#include "nAplicacao.h"

// A fresh database per test on each engine, with its schema, as the application's connection.
// Derived fixtures return early from SetUp when IsSkipped().
class UiDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        nAplicacao::instance().reset();
        nAplicacao::instance().setConexao(&con());
    }
    void TearDown() override
    {
        nAplicacao::instance().reset();
        DbTest::TearDown();
    }
};
