#include "DbTest.h"
#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "TnClassification.h"
#include "nSQL.h"
#include "vEscDemoCustos.h"
#include "vEscDemoDepartamentos_U.h"

#include <QDate>

namespace {
class DemoCustos : public DbTest {
protected:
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
    suiteRegisterDemoStep("custos", vEscDemoCustos);
    SuiteDemoOptions opt;
    suiteGerarEscritorioDemo(con(), opt);
    suiteUnRegisterDemoStep("custos");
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
    while (a.next())
        ASSERT_EQ((nDecimal::fromVariant(a.value(0)) * nDecimal::fromVariant(a.value(1))).rounded(2),
                  nDecimal::fromVariant(a.value(2)));
}

VESC_DB_TEST_SUITE(DemoCustos);
