// The cost screens in their real windows on each engine: the plan tree of the cost items, the running
// total of a cost item's split, and the classification typed with the mask's help.
#include "UiDbTest.h"
#include "SuiteClasses.h"
#include "TnFrmCadastro.h"
#include "UiTestSupport.h"
#include "nJanelas.h"
#include "nQtControl.h"
#include "nRegistry.h"
#include "vEscFCCustoEscrit_U.h"
#include "vEscJanelasCustos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Declared by hand, so it must keep the same signature as the definition or the link fails.
void register_costs(const QString& package, bool load);

namespace {

// The rows are picked to tell orders apart: Aluguel has code 7 and classification 1.01, Energia
// code 3 and 1.02, so sorting by code and by classification give opposite results. The departments
// hold 60 and 40, but no cost item has a split of its own yet.
class TelasCusto : public UiDbTest {
protected:
    void SetUp() override
    {
        register_costs("vEscCad", true);
        suiteRegisterClasses();
        UiDbTest::SetUp();
        if (IsSkipped())
            return;
        register_costs_ui(QStringLiteral("vEscCadUi"), true);
        con().exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, MASCCLASSIFCUSTOESCRIT) values (1, '9.99')");
        con().exec("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
                   "values (1, 'Contábil', 60, 2)");
        con().exec("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
                   "values (2, 'Pessoal', 40, 3)");
        const char* itens[] = {
            "insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, VALORCUSTO) "
            "values (1, 1, '1', 'Despesas', 0)",
            "insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, VALORCUSTO) "
            "values (7, 2, '1.01', 'Aluguel', 1500)",
            "insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, VALORCUSTO) "
            "values (3, 2, '1.02', 'Energia', 300)",
        };
        for (const char* sql : itens)
            con().exec(sql);
    }
    void TearDown() override
    {
        // Undone before the base class tears down, the reverse of the order in SetUp.
        register_costs_ui(QStringLiteral("vEscCadUi"), false);
        UiDbTest::TearDown();
    }
    // W has to be the window class that belongs to classe. The result can be empty, so each test
    // asserts it before use.
    template <typename W>
    std::unique_ptr<W> abrir(const QString& classe)
    {
        return nAbrirJanelaTeste<W>(classe);
    }
};

TEST_P(TelasCusto, ConsultaDoPlanoEmArvore)
{
    auto w = abrir<TvEscFCCustoEscrit>("TvEscDCCustoEscrit");
    ASSERT_TRUE(w);
    QTreeWidget& t = *w->arvore();
    ASSERT_EQ(t.topLevelItemCount(), 1);
    QTreeWidgetItem* titulo = t.topLevelItem(0);
    EXPECT_EQ(titulo->text(1), "1");
    ASSERT_EQ(titulo->childCount(), 2);
    // Column 0 joins classification and description, column 1 holds the code. Code 7 comes before
    // code 3 because the tree follows the classification.
    EXPECT_EQ(titulo->child(0)->text(0), "1.01     Aluguel");
    EXPECT_EQ(titulo->child(1)->text(1), "3");
    t.setCurrentItem(titulo->child(1));
    // One inner list per chosen row, with the values of the requested fields in it.
    EXPECT_EQ(w->Escolhidos({"CODIGOCUSTOESCRIT"}), (QList<QVariantList>{{3}}));
}

TEST_P(TelasCusto, PainelDoRateioMostraOItemESeuTotal)
{
    auto w = abrir<TnFrmCadastro>("TvEscDMCustoEscritDepart");
    ASSERT_TRUE(w);
    auto* painel = dynamic_cast<nQtControl*>(w->FindControl("edtPercentualCusto"));
    ASSERT_TRUE(painel);
    EXPECT_FALSE(painel->widget()->isVisible());   // no cost item yet

    w->Inserir();
    ASSERT_TRUE(w->DigitarCampo("CODIGOCUSTOESCRIT", "7"));
    ASSERT_TRUE(w->DigitarCampo("CODIGODPTOESCRIT", "1"));
    ASSERT_TRUE(w->DigitarCampo("PERCENTUALRATEIO", "60"));
    ASSERT_TRUE(w->Gravar());
    EXPECT_TRUE(painel->widget()->isVisible());
    ASSERT_TRUE(painel->label());
    EXPECT_EQ(painel->label()->text(), "Percentual de Rateio: 7 - Aluguel");
    EXPECT_EQ(painel->text(), "60,00%");

    DialogosTeste dialogos;
    w->Inserir();
    ASSERT_TRUE(w->DigitarCampo("CODIGOCUSTOESCRIT", "7"));
    ASSERT_TRUE(w->DigitarCampo("CODIGODPTOESCRIT", "2"));
    // The saved 60 plus 40,01 makes 100,01, just over the limit. With 40 the sum is exactly 100,
    // which is still accepted.
    ASSERT_TRUE(w->DigitarCampo("PERCENTUALRATEIO", "40,01"));
    EXPECT_FALSE(w->Gravar());   // over 100: refused, the record stays in edit
    ASSERT_TRUE(w->DigitarCampo("PERCENTUALRATEIO", "40"));
    ASSERT_TRUE(w->Gravar());
    EXPECT_EQ(painel->text(), "100,00%");
}

// Type 1 (title) takes neither value nor department, type 2 (analytic) takes both. Switching from
// 1 to 2 in the same record shows that the editors are enabled again, not just set once.
TEST_P(TelasCusto, EditoresDeValorEDepartamentoSoParaCustoAnalitico)
{
    auto w = abrir<TnFrmCadastro>("TvEscDMCustoEscrit");
    ASSERT_TRUE(w);
    w->Inserir();
    QWidget* valor = w->controleCampo("VALORCUSTO");
    QWidget* dpto = w->controleCampo("CODIGODPTOESCRIT");
    ASSERT_TRUE(valor && dpto);
    ASSERT_TRUE(w->DigitarCampo("TIPOCUSTOESCRIT", "1"));
    EXPECT_FALSE(valor->isEnabled());
    EXPECT_FALSE(dpto->isEnabled());
    ASSERT_TRUE(w->DigitarCampo("TIPOCUSTOESCRIT", "2"));
    EXPECT_TRUE(valor->isEnabled());
    EXPECT_TRUE(dpto->isEnabled());
    // Leaves the insert without saving the incomplete record.
    w->Cancelar();
}

TEST_P(TelasCusto, ClassificacaoDigitadaComAjudaDaMascara)
{
    auto w = abrir<TnFrmCadastro>("TvEscDMCustoEscrit");
    ASSERT_TRUE(w);
    w->Inserir();
    auto* c = dynamic_cast<nQtControl*>(w->EdFindFieldControl("CLASSIFCUSTOESCRIT"));
    ASSERT_TRUE(c && c->edit());
    c->edit()->setFocus();
    // The digit keys in Qt have the same values as their characters, so QChar(key) gives the typed
    // text. The dot is not sent: under the mask 9.99 the digits 1, 0, 4 must come out as "1.04".
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_0, Qt::Key_4}) {
        const QString t = QString(QChar(key));
        // Press and release go straight to the edit, as a pair, so the result does not depend on
        // which window is active.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(c->edit(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(c->edit(), &release);
    }
    EXPECT_EQ(c->edit()->text(), "1.04");
}
} // namespace

VESC_DB_TEST_SUITE(TelasCusto);
