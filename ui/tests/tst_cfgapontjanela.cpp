// The metering configuration's window: the subdivision check list shows every item and follows the
// exclusive pairs as they are ticked.
#include "SuiteClasses.h"
#include "vEscDMCfgEmpresaZiv_U.h"
#include "TnFrmCadastro.h"
#include "UiDbTest.h"
#include "UiTestSupport.h"
#include "nCampos.h"
#include "nJanelas.h"
#include "nSQL.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

// Opens the real window of TvEscDMCfgApontModulo on a test database, and the same module embedded
// as a tab of TvEscDMCfgEmpresaZiv. The fixture loads the vEscPar registrations, creates the
// window by class name and keeps its MODULOSUBDIVISAO check list; the tests tick items by code and
// compare the widget state with what is saved. The registrations have to exist before a window is
// asked for by name, and they are taken away only after the window and the database are gone.
void register_configuration(const QString& package, bool load);

namespace {

class CfgApontJanela : public UiDbTest {
protected:
    void SetUp() override
    {
        register_configuration(QStringLiteral("vEscPar"), true);
        suiteRegisterClasses();
        UiDbTest::SetUp();
        // A skipped base setup leaves the window pointer empty; the test body is then not run, but
        // TearDown() still is.
        if (IsSkipped())
            return;
        nInstalarJanelas();
        auto* w = qobject_cast<TnFrmCadastro*>(nCriarJanela(CriarDM(QStringLiteral("TvEscDMCfgApontModulo"))));
        ASSERT_TRUE(w);
        // The unique_ptr owns the window, so a close must not delete it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::processEvents();
        janela.reset(w);
        lista = qobject_cast<nCheckList*>(w->controleCampo(QStringLiteral("MODULOSUBDIVISAO")));
        ASSERT_TRUE(lista);
    }
    void TearDown() override
    {
        // The window goes first, while its database and class registrations still exist. After a
        // test that has already emptied the pointer this does nothing.
        janela.reset();
        UiDbTest::TearDown();
        register_configuration(QStringLiteral("vEscPar"), false);
    }
    QListWidgetItem* item(int codigo)
    {
        // Items are found by the code kept in Qt::UserRole, compared as text, so neither the row
        // order nor the caption matters.
        for (int i = 0; i < lista->lista()->count(); ++i)
            if (lista->lista()->item(i)->data(Qt::UserRole).toString() == QString::number(codigo))
                return lista->lista()->item(i);
        // The ASSERT macros need a function returning void, so the failure is recorded with
        // ADD_FAILURE.
        ADD_FAILURE() << "no item " << codigo;
        return nullptr;
    }
    std::unique_ptr<TnFrmCadastro> janela;
    nCheckList* lista = nullptr;
};

TEST_P(CfgApontJanela, ListaDeSubdivisoesMostraTodosOsItens)
{
    QListWidget* l = lista->lista();
    ASSERT_EQ(l->count(), 25);
    // The whole rectangle has to lie inside the viewport: a row cut in half or reachable only by
    // scrolling fails.
    for (int i = 0; i < l->count(); ++i)
        EXPECT_TRUE(l->viewport()->rect().contains(l->visualItemRect(l->item(i)))) << "row " << i << " hidden";
}

TEST_P(CfgApontJanela, MarcarUmDoParDesmarcaOOutro)
{
    DialogosTeste dialogos;
    ASSERT_TRUE(janela->Inserir());
    ASSERT_TRUE(janela->DigitarCampo(QStringLiteral("DESCRCFGAPONT"), QStringLiteral("Padrão")));
    // The last row repeats the first pair the other way round: 46 is still ticked from the first
    // pass, and ticking 45 has to clear it.
    const struct {
        int primeiro, segundo;
    } pares[] = {{45, 46}, {60, 61}, {120, 121}, {46, 45}};
    for (const auto& p : pares) {
        item(p.primeiro)->setCheckState(Qt::Checked);
        EXPECT_EQ(item(p.primeiro)->checkState(), Qt::Checked);
        item(p.segundo)->setCheckState(Qt::Checked);
        EXPECT_EQ(item(p.segundo)->checkState(), Qt::Checked) << p.segundo;
        EXPECT_EQ(item(p.primeiro)->checkState(), Qt::Unchecked) << p.primeiro << " still ticked";
    }
    ASSERT_TRUE(janela->Gravar()) << dialogos.log().join("\n").toStdString();
    // One code is left of each pair: 45 after the reversed pass, then 61 and 121, joined by
    // semicolons.
    EXPECT_EQ(PegarValorCampo(con(), "CFGAPONTMODULO", "MODULOSUBDIVISAO", {}).toString(), "45;61;121");
    EXPECT_TRUE(dialogos.log().isEmpty()) << dialogos.log().join("\n").toStdString();
}

// The company organisation window shows the metering configurations as its page "Configuração
// Apontamentos (&2)": their own registration window inside the tab, reading the saved rows; closing the
// organisation window frees it.
TEST_P(CfgApontJanela, OrganizacionalMostraOsApontamentosNaSegundaPagina)
{
    con().exec("insert into CFGAPONTMODULO (CODIGOCFGAPONT, DESCRCFGAPONT, MODULOSUBDIVISAO) values (7, 'Padrão', '1;2')");
    // From here on the check list pointer of the fixture dangles and must not be used.
    janela.reset();
    auto w = nAbrirJanelaTeste<TnFrmCadastro>(QStringLiteral("TvEscDMCfgEmpresaZiv"));
    ASSERT_TRUE(w);
    QTabWidget* tabs = w->paginas();
    // Stays -1 when no tab has the caption, so the check for at least 1 rejects both a missing
    // page and one placed first.
    int pagina = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == TvEscDMCfgEmpresaZiv::CaptionPaginaApontamentos())
            pagina = i;
    ASSERT_GE(pagina, 1);
    EXPECT_EQ(tabs->tabText(0), "&Cadastro");
    auto* embutida = tabs->widget(pagina)->findChild<TnFrmCadastro*>();
    ASSERT_TRUE(embutida);
    EXPECT_EQ(embutida->dm()->ClassName(), "TvEscDMCfgApontModulo");
    auto* org = static_cast<TvEscDMCfgEmpresaZiv*>(w->dm());
    // Compares the pointers: the tab must show the very module the organisation holds, not a
    // second one of the same class.
    EXPECT_EQ(org->paginaApontamentos(), embutida->dm());
    tabs->setCurrentIndex(pagina);
    QApplication::processEvents();
    EXPECT_TRUE(embutida->isVisible());
    EXPECT_FALSE(embutida->isWindow());
    TnClientDataSet& cds = *PegarCDS(embutida->dm());
    ASSERT_TRUE(cds.Active());
    EXPECT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName("DESCRCFGAPONT").asString(), "Padrão");
    // A QPointer turns null when its object is destroyed, so the check after the reset touches no
    // freed memory.
    QPointer<TnFrmCadastro> guarda(embutida);
    w.reset();
    EXPECT_TRUE(guarda.isNull());
}

VESC_DB_TEST_SUITE(CfgApontJanela);

} // namespace
