/*
 * Generates the demonstration office and checks the cost data in it by querying the database. The
 * department, time and cost steps are registered, run once over the new schema and unregistered;
 * what follows reads the data they left. The checks go from the plan tree and its splits to the
 * fixed and variable costs, then to the accounting entries and the apportioned totals, which must
 * repeat the same monthly sums.
 */
#include "DbTest.h"
#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "TnClassification.h"
#include "nSQL.h"
#include "vEscDemoCustos.h"
#include "vEscDemoDepartamentos_U.h"
#include "vEscDemoTempoUso.h"

#include <QDate>

namespace {
class DemoCustos : public DbTest {
protected:
    // The table text goes straight after "from", so a caller may pass a join with aliases. The -1
    // cannot be mistaken for an expected count of 0.
    long long contar(const QString& tabela, const QString& cond = {})
    {
        nQuery q(con(), "select count(*) from " + tabela + (cond.isEmpty() ? QString() : " where " + cond));
        q.exec();
        return q.next() ? q.value(0).toLongLong() : -1;
    }
};
} // namespace

TEST_P(DemoCustos, PlanoRateiosEUmAnoDeCustos)
{
    suiteRegisterClasses();
    createSchema();
    suiteRegisterDemoStep("departamentos", vEscDemoDepartamentos);
    suiteRegisterDemoStep("tempouso", vEscDemoTempoUso);
    suiteRegisterDemoStep("custos", vEscDemoCustos);
    SuiteDemoOptions opt;
    suiteGerarEscritorioDemo(con(), opt);
    // Removed before the first ASSERT, which would leave the function early and keep the steps
    // registered for later tests.
    suiteUnRegisterDemoStep("custos");
    suiteUnRegisterDemoStep("tempouso");
    suiteUnRegisterDemoStep("departamentos");

    // The plan follows the cost mask and its tree: every item formatted, every heading in place.
    TnClassification plano;
    plano.Classificacao = "CLASSIFCUSTOESCRIT";
    plano.TipoConta = "TIPOCUSTOESCRIT";
    plano.ChaveLocal = "CODIGOCUSTOESCRIT";
    plano.NomeTabela = "CUSTOESCRIT";
    plano.setConexao(&con());
    plano.setActive(true);
    const QString mascara = PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFCUSTOESCRIT").toString();
    ASSERT_FALSE(plano.entries().empty());
    for (const auto& e : plano.entries()) {
        // Formatting a code with the mask must give the same code back, so codes have to be stored
        // already in the mask's form.
        EXPECT_EQ(FormatarClassificacao(mascara, e.classificacao), e.classificacao);
        EXPECT_NO_THROW(plano.CheckUpdate(e.classificacao, e.tipo, e.chave)) << e.classificacao.toStdString();
    }
    EXPECT_EQ(contar("CUSTOESCRIT", "TIPOCUSTOESCRIT = 1 and (VALORCUSTO <> 0 or CODIGODPTOESCRIT is not null)"), 0);

    // No split over 100 %, and entries only on analytic items.
    nQuery q(con(), "select CODIGOCUSTOESCRIT, sum(PERCENTUALRATEIO) from CUSTOESCRITDEPART group by CODIGOCUSTOESCRIT");
    q.exec();
    while (q.next())
        EXPECT_LE(nDecimal::fromVariant(q.value(1)), nDecimal(100));
    for (const char* t : {"CUSTOESCRITFIXO", "CUSTOESCRITAPONT", "CUSTOESCRITDEPART"})
        EXPECT_EQ(contar(QString::fromLatin1(t) + " L join CUSTOESCRIT C on (C.CODIGOCUSTOESCRIT = L.CODIGOCUSTOESCRIT)",
                         "C.TIPOCUSTOESCRIT = 1"),
                  0)
            << t;

    // Each of the twelve months has fixed costs; every company has variable ones; totals are unit x quantity.
    for (int m = 0; m < 12; ++m) {
        const QDate ini = opt.firstDay().addMonths(m);
        EXPECT_GT(contar("CUSTOESCRITFIXO", "COMPETCUSTO = " + ValorParaSQL(con(), ini, nTipoCampo::Data)), 0)
            << ini.toString("MM/yyyy").toStdString();
    }
    EXPECT_EQ(contar("EMPRESA", "CODIGOEMPRESA not in (select CODIGOEMPRESA from CUSTOESCRITAPONT)"), 0);
    nQuery a(con(), "select VALORUNITCUSTO, QTDECUSTO, TOTALCUSTO from CUSTOESCRITAPONT");
    a.exec();
    // The product can have more than two places, so it is rounded before the comparison; ASSERT
    // stops at the first row that differs.
    while (a.next())
        ASSERT_EQ((nDecimal::fromVariant(a.value(0)) * nDecimal::fromVariant(a.value(1))).rounded(2),
                  nDecimal::fromVariant(a.value(2)));

    // The office's own books: a specific chart with one mask for every group, and each month's fixed
    // costs posted as debits on the accounts of their cost items; the apportionment of every month adds
    // up to its fixed cost.
    EXPECT_GT(contar("PLANOESPEC", "CODIGOEMPRESA = 1"), 20);
    EXPECT_EQ(contar("CFGPLANOESPEC", "CODIGOEMPRESA = 1 and MASCGRUPO1 = '9.9.99' and MASCGRUPO9 = '9.9.99'"), 1);
    // An item without an account would drop out of the join on CONTACTB below, and its cost would
    // be missing from the sum.
    EXPECT_EQ(contar("CUSTOESCRIT", "TIPOCUSTOESCRIT = 2 and CONTACTB is null"), 0);
    // Sums over one calendar month: :b is a month ahead and one day back, so 1 February 2024 gives
    // 29 February.
    auto soma = [&](const QString& sql, const QDate& ini) {
        nQuery s(con(), sql);
        s.bind("a", ini).bind("b", ini.addMonths(1).addDays(-1)).exec();
        return s.next() ? nDecimal::fromVariant(s.value(0)) : nDecimal(-1);
    };
    for (int m = 0; m < 12; ++m) {
        const QDate ini = opt.firstDay().addMonths(m);
        SCOPED_TRACE(ini.toString("MM/yyyy").toStdString());
        const nDecimal fixos = soma("select sum(VALORCUSTO) from CUSTOESCRITFIXO where COMPETCUSTO between :a and :b", ini);
        // A posting is reached through its company and debit account. Two items sharing an account
        // would count it twice, so equality also depends on each item having its own.
        EXPECT_EQ(soma("select sum(L.VALORLCTOCTB) from LCTOCTB L join CUSTOESCRIT C on (C.CODIGOEMPRESA = L.CODIGOEMPRESA "
                       "and C.CONTACTB = L.CONTACTBDEB) where L.DATALCTOCTB between :a and :b", ini),
                  fixos);
        EXPECT_EQ(soma("select sum(CUSTOFIXO) from TOTALCUSTO where DATAUSO between :a and :b", ini), fixos);
        EXPECT_GT(contar("TOTALCUSTO", "DATAUSO = " + ValorParaSQL(con(), ini, nTipoCampo::Data)), 1);
    }
}

VESC_DB_TEST_SUITE(DemoCustos);
