/*
 * Generates a demo office for 2025 with June as its month and checks the task data that the
 * registered step leaves in the database. The checks run on that one generated state: first the
 * catalogue and its links to branches, then the movements month by month. The monthly job runs
 * last, because it rewrites June.
 */
#include "DbTest.h"
#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "TarefaFixture.h"
#include "TnClassification.h"
#include "nSQL.h"
#include "vEscDemoTarefas.h"

using namespace tarefaFixture;

namespace {
class DemoTarefas : public DbTest {};
} // namespace

TEST_P(DemoTarefas, CatalogoVinculosEUmAnoDeMovimentos)
{
    suiteRegisterClasses();
    createSchema();
    suiteRegisterDemoStep("tarefas", vEscDemoTarefas);
    SuiteDemoOptions opt;
    opt.year = 2025;
    opt.month = 6;
    suiteGerarEscritorioDemo(con(), opt);
    // The step stays registered just for the generation above and is removed under the same name.
    suiteUnRegisterDemoStep("tarefas");

    // The catalogue follows the task mask and its tree.
    TnClassification arvore;
    arvore.Classificacao = "CLASSIFTAREFA";
    arvore.TipoConta = "TIPOTAREFA";
    arvore.ChaveLocal = "CODIGOTAREFA";
    arvore.NomeTabela = "TAREFA";
    arvore.setConexao(&con());
    arvore.setActive(true);
    const QString mascara = PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFTAREFA").toString();
    // A classification that already fits the mask comes back unchanged from formatting, so
    // equality proves each entry well formed.
    for (const auto& e : arvore.entries())
        EXPECT_EQ(FormatarClassificacao(mascara, e.classificacao), e.classificacao);
    EXPECT_EQ(contar(con(), "TAREFA", "TIPOTAREFA = 1"), 4);
    EXPECT_GT(contar(con(), "TAREFA", "TIPOTAREFA = 2 and CAMPOTAREFA is not null"), 0);
    EXPECT_EQ(contar(con(), "TAREFAESTAB T join TAREFA A on (A.CODIGOTAREFA = T.CODIGOTAREFA)", "A.TIPOTAREFA = 1"), 0);
    EXPECT_GT(contar(con(), "TAREFAESTAB"), contar(con(), "ESTAB"));

    // Every one of the twelve months has movements; those before June are mostly done.
    for (int m = 0; m < 12; ++m) {
        // One month ahead and one day back gives the month's last day: 01/02/2025 leads to
        // 28/02/2025.
        const QDate ini = opt.firstDay().addMonths(m);
        const QString cond = "DATATAREFA between " + ValorParaSQL(con(), ini, nTipoCampo::Data) + " and " +
                             ValorParaSQL(con(), ini.addMonths(1).addDays(-1), nTipoCampo::Data);
        EXPECT_GT(contar(con(), "TAREFAMOVIM", cond), 0) << ini.toString("MM/yyyy").toStdString();
    }
    const int antes = contar(con(), "TAREFAMOVIM", "DATATAREFA < '2025-06-01'");
    const int feitas = contar(con(), "TAREFAMOVIM", "DATATAREFA < '2025-06-01' and SITUACTAREFA = '1' and ORIGEMDADO = 2");
    // Integer arithmetic rounds the bound down: with 99 earlier movements it is 79, so at least 80
    // must be done.
    EXPECT_GT(feitas, antes * 8 / 10);
    EXPECT_EQ(contar(con(), "TAREFAMOVIM", "DATATAREFA >= '2025-06-01' and SITUACTAREFA = '1'"), 0);

    // The main job generates June again: every generated movement is replaced, none is new.
    const int junho = contar(con(), "TAREFAMOVIM", "DATATAREFA between '2025-06-01' and '2025-06-30'");
    const QString texto = vEscDemoJobTarefas(con(), QDate(2025, 6, 1));
    EXPECT_TRUE(texto.contains("Foi(ram) gerado(s) 0 movimento(s).")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString("Foi(ram) atualizado(s) %1 movimento(s).").arg(junho))) << texto.toStdString();
}

VESC_DB_TEST_SUITE(DemoTarefas);
