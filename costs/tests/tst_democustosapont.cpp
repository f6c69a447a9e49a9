// The demo office's year of cost apportionment by module usage, on each engine: every month has its rows,
// the company shares of a month add up to the month's fixed costs, and the follow-up over the year shows
// them with the companies' fees.
#include "CustoProcessoTest.h"
#include "SuiteDemo.h"
#include "nSQL.h"
#include "vEscConsultaAcompMensal.h"

#include <QDate>

void register_departments(const QString& package, bool load);
void register_configuration(const QString& package, bool load);
void register_calculation(const QString& package, bool load);
void register_moduleusage(const QString& package, bool load);

namespace {

class DemoCustosApont : public CustoProcessoTest {
protected:
    void SetUp() override
    {
        CustoProcessoTest::SetUp();
        if (IsSkipped())
            return;
        // The libraries in their load order, so that the demo steps run in the program's order.
        register_costs("vEscCad", false);
        register_departments("vEscSet", true);
        register_configuration("vEscPar", true);
        register_calculation("vEscApur", true);
        register_costs("vEscCad", true);
        register_moduleusage("vEscCad", true);
    }
    void TearDown() override
    {
        register_moduleusage("vEscCad", false);
        register_calculation("vEscApur", false);
        register_configuration("vEscPar", false);
        register_departments("vEscSet", false);
        CustoProcessoTest::TearDown();
    }
};

TEST_P(DemoCustosApont, AYearOfApportionmentByUsageAndItsFollowUp)
{
    SuiteDemoOptions opt;
    suiteGerarEscritorioDemo(con(), opt);

    nDecimal ano;
    for (int i = 0; i < 12; ++i) {
        const QDate m = opt.firstDay().addMonths(i);
        nQuery fixo(con(), "select sum(VALORCUSTO) from CUSTOESCRITFIXO where COMPETCUSTO = :m");
        fixo.bind("m", m).exec();
        ASSERT_TRUE(fixo.next());
        nQuery q(con(), "select count(*), sum(CUSTOFIXO), sum(CUSTOFIXOVARIAVEL) from TOTALCUSTOAPONT where DATAUSO = :m");
        q.bind("m", m).exec();
        ASSERT_TRUE(q.next());
        EXPECT_GT(q.value(0).toLongLong(), 1) << m.toString("MM/yyyy").toStdString();
        // The departments' fixed costs of the month, to the cent, are the sum of the company shares.
        EXPECT_EQ(nDecimal::fromVariant(q.value(1)).rounded(2), nDecimal::fromVariant(fixo.value(0)).rounded(2))
            << m.toString("MM/yyyy").toStdString();
        EXPECT_GT(nDecimal::fromVariant(q.value(2)), nDecimal::fromVariant(q.value(1)));
        ano += nDecimal::fromVariant(fixo.value(0)).rounded(2);
    }

    // The follow-up of the year: twelve month columns, the total row adds up to the year's fixed costs,
    // and the companies have their fees.
    auto& p = dynamic_cast<vEscConsultaAcompMensal&>(processo("TvEscDPConsultaTabelaCustosAcompMensal"));
    p.SetParam("pDataInicial", opt.firstDay().toString("MM/yyyy"));
    p.SetParam("pDataFinal", opt.lastDay().toString("MM/yyyy"));
    p.SetParam("pListar", "1");
    ASSERT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    const nResultTable& r = p.Resultado();
    ASSERT_EQ(r.ColumnCount(), 2 + 12 + 2);
    const int total = r.RowCount() - 1;
    ASSERT_GT(total, 1);
    nDecimal soma;
    for (int i = 0; i < 12; ++i)
        soma += r.AsDecimal(total, r.ColumnName(2 + i));
    EXPECT_EQ(soma, ano);
    EXPECT_GT(r.AsDecimal(total, "HONORARIOS"), nDecimal());
}

VESC_DB_TEST_SUITE(DemoCustosApont);

} // namespace
