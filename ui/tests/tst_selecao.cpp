// The period selection dialog: one control per parameter shown, OK refused while the selection's
// check refuses (focus on the control it names), Cancel leaving everything as it was, and the main
// window's period action with its status bar text.
#include "TnDMSelecao.h"
#include "TnStatusBar.h"
#include "UiTestSupport.h"
#include "nCampos.h"
#include "nExceptions.h"
#include "nQtControl.h"
#include "nSelecaoUi.h"
#include "vEscSMenu_U.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// A selection like the module's: a start and an end date, the start not after the end.
class TcSelecao : public TnDMSelecao {
public:
    // Parameters are added in order, and that order gives the control index: 0 is the start date
    // and 1 the end date, both here and in the tests.
    void DataModuleCreate() override
    {
        nSelecao().AddParam("DATATAREFA_MAIORIGUAL", nParType::Date, "Data Inicial");
        nSelecao().AddParam("DATATAREFA_MENORIGUAL", nParType::Date, "Data Final");
    }
    void FormCloseQuery(TnSelecaoForm& form, bool& canClose) override
    {
        // Cancel is let through unchecked, and a refusal already made is left alone, so one
        // attempt gives one message.
        if (!canClose || !form.ModalResultOk())
            return;
        const QDate ini = QDate::fromString(form.Texto(0), "dd/MM/yyyy");
        const QDate fim = QDate::fromString(form.Texto(1), "dd/MM/yyyy");
        // Both dates must parse before they are compared. 31/03/2025 against 01/03/2025 is
        // refused, while equal dates pass as a one-day period.
        if (ini.isValid() && fim.isValid() && ini > fim) {
            form.Control(0)->setFocus();
            canClose = false;
            nShowMessage("Período inválido");
        }
    }
    void DepoisConfirmacao(TnSelecaoForm& form) override
    {
        // The base step runs before the main window is refreshed; the first test then expects the
        // new period in the status bar.
        TnDMSelecao::DepoisConfirmacao(form);
        nMainWindowConfigurarVisualMenu();
    }
};

class SelecaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nAplicacao::instance().reset();
        // The class has to be set before nCriarDMSelecao, so that the module made is a TcSelecao
        // with the two date parameters.
        nSetDMSelecaoClass([] { return new TcSelecao; });
        sel = nCriarDMSelecao();
    }
    void TearDown() override
    {
        // The dialog function may hold this fixture or a test's locals, so it is dropped before
        // they go.
        nSetSelecaoDialogo({});
        // The application gives up its pointer before sel lets go of the module.
        nAplicacao::instance().setSelecao(nullptr);
        sel.reset();
        nSetDMSelecaoClass({});
        nAplicacao::instance().reset();
    }
    static void digitar(nFrmSelecao& d, int i, const QString& t) { nDefinirTextoWidget(d.controle(i), t); }

    DialogosTeste dialogos;
    nDMPtr<TnDMSelecao> sel;
};

} // namespace

// The function set here takes the place of the user: it receives the form, builds the real dialog
// on it and presses its buttons, so SelecionarPeriodo runs to its end without waiting for input.
TEST_F(SelecaoTest, DialogChecksAndAppliesThePeriod)
{
    // The dialog as the user drives it: a start after the end is refused, then corrected.
    nSetSelecaoDialogo([this](TnSelecaoForm& form) {
        nFrmSelecao d(form);
        ASSERT_EQ(d.quantidade(), 2);
        EXPECT_TRUE(qobject_cast<nDataEdit*>(d.controle(0)));
        d.show();
        QApplication::setActiveWindow(&d);
        digitar(d, 0, "31/03/2025");
        digitar(d, 1, "01/03/2025");
        EXPECT_FALSE(d.confirmar());
        EXPECT_EQ(dialogos.log(), QStringList{"Período inválido"});
        // The date control may hand focus to an editor inside it, so either the control or a child
        // of it counts.
        EXPECT_TRUE(d.controle(0)->isAncestorOf(d.focusWidget()) || d.focusWidget() == d.controle(0));
        digitar(d, 0, "01/03/2025");
        digitar(d, 1, "31/03/2025");
        EXPECT_TRUE(d.confirmar());
    });
    TvEscSMenu w;
    w.MontarMenu();
    // Neither parameter has a value yet, so both ends read as not defined.
    EXPECT_EQ(w.nStatusBar()->panelText(3), "Período: Não Definido a Não Definido");
    ASSERT_TRUE(w.SelecionarPeriodo());
    EXPECT_EQ(sel->nSelecao().GetValues("DATATAREFA_MAIORIGUAL"), "01/03/2025");
    EXPECT_EQ(sel->nSelecao().GetValues("DATATAREFA_MENORIGUAL"), "31/03/2025");
    EXPECT_EQ(w.nStatusBar()->panelText(3), "Período: 01/03/2025 a 31/03/2025");
}

TEST_F(SelecaoTest, CancelLeavesThePeriodAsItWas)
{
    // The value is set before the dialog opens, so the control has something to show and
    // 15/02/2025, typed and then cancelled, has something it must not replace.
    sel->nSelecao().SetValues("DATATAREFA_MAIORIGUAL", "01/02/2025");
    nSetSelecaoDialogo([](TnSelecaoForm& form) {
        nFrmSelecao d(form);
        EXPECT_EQ(nTextoWidget(d.controle(0)), "01/02/2025");   // shows the period in force
        nDefinirTextoWidget(d.controle(0), "15/02/2025");
        EXPECT_TRUE(d.cancelar());
    });
    TvEscSMenu w;
    EXPECT_FALSE(w.SelecionarPeriodo());
    EXPECT_EQ(sel->nSelecao().GetValues("DATATAREFA_MAIORIGUAL"), "01/02/2025");
}

TEST_F(SelecaoTest, UnreadableDateIsRefusedOnItsControl)
{
    nSetSelecaoDialogo([this](TnSelecaoForm& form) {
        nFrmSelecao d(form);
        d.show();
        QApplication::setActiveWindow(&d);
        nDefinirTextoWidget(d.controle(0), "01/03/2025");
        // February has no 31st, so this text gives an invalid QDate. The comparison in TcSelecao
        // is then skipped, and the refusal has to come from the check of the single field.
        nDefinirTextoWidget(d.controle(1), "31/02/2025");
        EXPECT_FALSE(d.confirmar());
        EXPECT_EQ(dialogos.log().size(), 1);
        EXPECT_TRUE(d.controle(1)->isAncestorOf(d.focusWidget()) || d.focusWidget() == d.controle(1));
        // The refused OK leaves the dialog open, and Cancel still closes it although the bad date
        // remains.
        EXPECT_TRUE(d.cancelar());
    });
    EXPECT_FALSE(nExecutarSelecao(nullptr));
    EXPECT_TRUE(sel->nSelecao().GetValues("DATATAREFA_MENORIGUAL").isEmpty());
}
