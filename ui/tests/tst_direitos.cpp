// Menu entries under rights control, for a user who has some rights and lacks others: hidden when
// the setting says so, otherwise shown and refused with a message when chosen.
#include "UiDbTest.h"
#include "TnFrmMenuSelvane.h"
#include "UiTestSupport.h"
#include "nDireitos.h"
#include "nDireitosUi.h"
#include "nSQL.h"
#include "nJanelas.h"
#include "nUsuarios.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Registers two small modules whose menu actions are both under rights control, and grants user 2
// the right to only one of them. One test builds the main menu and triggers both entries; the
// other changes the rights in the rights window and reads them back from the database. The counter
// below goes up when a module is created, so an entry that was refused leaves it unchanged. Rights
// are judged for the connection's current user, which the tests switch as they go.
int g_abertos = 0;
// One class serves both registrations: the name given to the constructor is its class name and
// also makes the action's name, so TcSemDireito gives actTcSemDireito, the name its right is
// stored under.
class TcAberto : public TnDataModule {
public:
    explicit TcAberto(QString nome = "TcComDireito") : m_nome(std::move(nome)) {}
    QString ClassName() const override { return m_nome; }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override { ++g_abertos; }
    void GerarPrincAction(TnActionList& actions, const nModulos&) override
    {
        auto a = std::make_shared<TnAction>();
        a->Category = "02 Movimentos";
        a->Caption = m_nome == "TcComDireito" ? "Permitido" : "Negado";
        a->Name = "act" + m_nome;
        a->ClassName = m_nome;
        a->ControlaDireito = true;
        actions.push_back(a);
    }

private:
    QString m_nome;
};

class Direitos : public UiDbTest {
protected:
    void SetUp() override
    {
        UiDbTest::SetUp();
        if (IsSkipped())
            return;
        nGarantirAdministrador(con());
        con().exec("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (2, 'Maria')");
        nConcederDireito(con(), 2, "actTcComDireito");
        // The menu test runs as Maria, and the rights test starts as her to see the window
        // refused.
        con().setCodigoUsuario(2);
        nRegisterClass("TcComDireito", [] { return new TcAberto("TcComDireito"); });
        nRegisterClass("TcSemDireito", [] { return new TcAberto("TcSemDireito"); });
        // No window is made for an opened module; the tests only need the count of modules
        // created.
        nSetFormFactory([](nDMPtr<TnDataModule>) -> TnDataModule* { return nullptr; });
        // The counter is global and would otherwise carry over from the previous test or database
        // engine.
        g_abertos = 0;
    }
    void TearDown() override
    {
        nUnRegisterClass("TcComDireito");
        nUnRegisterClass("TcSemDireito");
        nSetFormFactory({});
        UiDbTest::TearDown();
    }
    // Lists the captions of the "Movimentos" menu only, and gives an empty list when that menu was
    // not built.
    static QStringList entradas(TnFrmMenuSelvane& w)
    {
        QStringList out;
        for (QAction* a : w.menuBar()->actions())
            if (a->menu() && a->text() == "Movimentos")
                for (QAction* e : a->menu()->actions())
                    out << e->text();
        return out;
    }
    DialogosTeste dialogos;
};

} // namespace

TEST_P(Direitos, DeniedEntriesHiddenOrRefused)
{
    {
        // The inner scope destroys this window before the setting changes, and a second window is
        // built under the new value.
        nAplicacao::instance().setConfig("OcultarMenuSemDireito", true);
        TnFrmMenuSelvane w;
        w.MontarMenu();
        EXPECT_EQ(entradas(w), QStringList{"Permitido"});
    }
    nAplicacao::instance().setConfig("OcultarMenuSemDireito", false);
    TnFrmMenuSelvane w;
    w.MontarMenu();
    EXPECT_EQ(entradas(w), (QStringList{"Negado", "Permitido"}));
    w.Acao("actTcSemDireito")->trigger();
    // Refused before the module was even created: the count is still 0, and the single message
    // names the user.
    EXPECT_EQ(g_abertos, 0);
    ASSERT_EQ(dialogos.log().size(), 1);
    EXPECT_TRUE(dialogos.log().first().contains("Maria")) << dialogos.log().first().toStdString();
    w.Acao("actTcComDireito")->trigger();
    EXPECT_EQ(g_abertos, 1);
    EXPECT_EQ(dialogos.log().size(), 1);

    // The administrator opens everything.
    con().setCodigoUsuario(nCodigoAdministrador);
    // The menu is not rebuilt, so the right has to be looked up when the entry is chosen, not when
    // it is drawn. The count goes from 1 to 2.
    w.Acao("actTcSemDireito")->trigger();
    EXPECT_EQ(g_abertos, 2);
}

VESC_DB_TEST_SUITE(Direitos);

// The rights window: the administrator ticks a right of a user (menu entries and the libraries' extra
// rights, by category) and saves it into DIREITOUSUARIO; the same tick taken off denies it again.
TEST_P(Direitos, AdministratorGrantsAndDeniesInTheRightsWindow)
{
    // An extra right with no class and no menu entry. Its category has three levels, and the tree
    // must show them without the number prefixes: Movimentos, Custos e Produtividade, Tempo Uso.
    nAddActionModsHandler(QStringLiteral("teste/direitos"), [](TnActionList& acoes) {
        auto a = std::make_shared<TnAction>();
        a->Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade\\Tempo Uso");
        a->Caption = QStringLiteral("Permitir Alterar o Tempo de Uso de Outros Usuários");
        a->Name = QStringLiteral("AlterarTempoUsoOutroUsuario");
        a->CriarMenu = false;
        a->ControlaDireito = true;
        acoes.push_back(a);
    });
    // The destructor takes the handler away even when an ASSERT leaves the test early.
    struct Remover {
        ~Remover() { nRemoveActionModsHandler(QStringLiteral("teste/direitos")); }
    } remover;
    // The current user is still 2 here, so the constructor itself throws.
    EXPECT_THROW(TnFrmDireitosUsuario(con(), nAcoesComDireito(nModulos())), EnError) << "only the administrator";

    con().setCodigoUsuario(1);
    TnFrmDireitosUsuario w(con(), nAcoesComDireito(nModulos()));
    w.show();
    // The window opens on Maria although user 1 is the one logged in.
    ASSERT_EQ(w.Usuario(), 2);
    QTreeWidgetItem* negado = w.Item("actTcSemDireito");
    QTreeWidgetItem* extra = w.Item("AlterarTempoUsoOutroUsuario");
    ASSERT_TRUE(negado && extra && w.Item("actTcComDireito"));
    EXPECT_EQ(w.Item("actTcComDireito")->checkState(0), Qt::Checked) << "what is stored is shown";
    EXPECT_EQ(negado->checkState(0), Qt::Unchecked);
    EXPECT_EQ(negado->parent()->text(0), QStringLiteral("Movimentos"));
    EXPECT_EQ(extra->parent()->text(0), QStringLiteral("Tempo Uso"));
    EXPECT_EQ(extra->parent()->parent()->text(0), QStringLiteral("Custos e Produtividade"));

    auto* salvar = w.findChild<QPushButton*>("btnSalvar");
    ASSERT_TRUE(salvar);
    // Nothing has changed yet, so there is nothing to save; the first tick enables the button.
    EXPECT_FALSE(salvar->isEnabled());
    negado->setCheckState(0, Qt::Checked);
    extra->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(salvar->isEnabled());
    salvar->click();
    EXPECT_EQ(PegarDireito(con(), 2, "actTcSemDireito"), nDireitoConcedido);
    EXPECT_EQ(PegarDireito(con(), 2, "AlterarTempoUsoOutroUsuario"), nDireitoConcedido);

    w.Item("actTcComDireito")->setCheckState(0, Qt::Unchecked);
    salvar->click();
    EXPECT_EQ(PegarDireito(con(), 2, "actTcComDireito"), nDireitoNegado);
    // Reads the stored row itself: taking the tick off writes a denial into DIREITOUSUARIO.
    EXPECT_EQ(PegarValorCampo(con(), "DIREITOUSUARIO", "DIREITO", "CODIGOUSUARIO = 2 and NOMEACAO = 'actTcComDireito'").toInt(),
              nDireitoNegado)
        << "a denial is kept too";
    EXPECT_FALSE(w.Alterado());
}
