#pragma once
#include "DbTest.h"
#include "SuiteClasses.h"
#include "nAplicacao.h"
#include "nDMConexao.h"

void register_consultation(const QString& package, bool load);

// Billing clients, service invoices and receivable instalments of the consultation tests:
//  company 15 (client 100): invoices 10 (two services and a tax, 05/03/2025), 11 (one service,
//    05/04/2025) and 9 (out of the period, 05/12/2024); receivables received 3, 4, 4, 4 days late and
//    2 days early, one open 10 days late and one not yet due (both counted from today);
//  company 16 (client 200): invoice 12 (05/03/2025); receivables received 3 and 4 days late;
//  company 17: nothing.
void vEscFixtureFaturamento(nDMConexao& con);

// A fresh database per engine with the schema, the library's classes and the connection of the
// application; `exec` runs statements of a fixture.
class ConsultaGeralTest : public DbTest {
protected:
    void SetUp() override
    {
        suiteRegisterClasses();
        register_consultation(QStringLiteral("vEscApur"), true);
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        nAplicacao::instance().setConexao(&con());
    }
    void TearDown() override
    {
        nAplicacao::instance().reset();
        DbTest::TearDown();
    }
    void exec(std::initializer_list<const char*> sql)
    {
        for (const char* s : sql)
            con().exec(QString::fromUtf8(s));
    }
};
