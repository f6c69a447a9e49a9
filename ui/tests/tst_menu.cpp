// Main window: menu tree from the registered actions, toolbar, drop-downs, status bar, library
// setting, agenda timer, child windows and a screenshot.
#include "TnStatusBar.h"
#include "UiTestSupport.h"
#include "nIcones.h"
#include "nJanelas.h"
#include "nLibrary.h"
#include "nRegistry.h"
#include "TnFrmBase.h"
#include "nAplicacao.h"
#include "nSelecaoParams.h"
#include "TnDMSelecao.h"
#include "vEscSFuncoesAgenda.h"
#include "vEscSMenu_U.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// "Caption" for entries, "Caption>" for submenus, "-" for separators.
QStringList itens(QMenu* m)
{
    // Goes one level deep: a submenu appears only as its caption, and its contents are read by
    // passing the submenu here in turn. The order is kept, so a comparison also checks the sorting
    // and the place of each separator.
    QStringList out;
    for (QAction* a : m->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << a->text() + QLatin1Char('>');
        else
            out << a->text();
    }
    return out;
}

QMenu* submenu(QMenu* m, const QString& caption)
{
    // Only entries that open a menu count, so a plain entry with the same caption, such as
    // "Tarefas" inside "Tarefas", is not taken for it. Without a match the result is null.
    for (QAction* a : m->actions())
        if (a->menu() && a->text() == caption)
            return a->menu();
    return nullptr;
}

QMenu* menuTopo(QMainWindow& w, const QString& caption)
{
    // Compares the caption as it stands, mnemonic included, unlike topo(), which removes the
    // ampersand first.
    for (QAction* a : w.menuBar()->actions())
        if (a->menu() && a->text() == caption)
            return a->menu();
    return nullptr;
}

QStringList topo(QMainWindow& w)
{
    QStringList out;
    for (QAction* a : w.menuBar()->actions())
        out << a->text().remove(QLatin1Char('&'));
    return out;
}

// Object names of the toolbar's widgets in order, separators as "|".
QStringList barra(QToolBar* tb)
{
    QStringList out;
    for (QAction* a : tb->actions()) {
        // A group break can be an action without a widget or a widget marked with the nSeparador
        // property; both come out as "|".
        QWidget* w = tb->widgetForAction(a);
        if (!w)
            out << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        else if (w->property("nSeparador").toBool())
            out << QStringLiteral("|");
        else
            out << w->objectName();
    }
    return out;
}

class MenuTest : public ::testing::Test {
protected:
    // The application object is shared by the whole process, so settings are cleared before and
    // after each test and none reaches the next one.
    void SetUp() override { nAplicacao::instance().reset(); }
    void TearDown() override { nAplicacao::instance().reset(); }
    RegistroTemporario reg;
    DialogosTeste dialogos;
};

} // namespace

TEST_F(MenuTest, TreeFollowsPrefixesIndexesAndSeparators)
{
    // Registered out of order on purpose, so the expected order can only come from the category
    // prefixes and the number after the caption. The flags that follow ask for a separator before
    // the entry and for a menu item at all.
    reg.entrada("TcA", "02 Movimentos\\05 Tarefas", "Movimento de Tarefas", 10);
    reg.entrada("TcB", "01 Cadastros\\05 Tarefas", "Tarefas", 1, false, true, "Shift+Ctrl+T");
    reg.entrada("TcC", "01 Cadastros\\05 -Tarefas", "Tarefas por Filial", 5, true);
    reg.entrada("TcD", "01 Cadastros\\25 Custos e Produtividade", "Departamentos Escritório", 6, true);
    reg.entrada("TcE", "01 Cadastros\\25 Custos e Produtividade\\00 Consultas", "Departamentos Escritório", 120,
                false, false);
    reg.entrada("TcF", "01 Cadastros\\10 Documentos", "Tipos Documentos", 10, true);
    reg.entrada("TcG", "02 Movimentos\\05 Tarefas", "Gerar Movimento de Tarefas", 11, true);
    reg.entrada("TcH", "02 Movimentos\\05 Tarefas", "Baixar Múltiplas Tarefas", 2);
    reg.entrada("TcI", "10 Utilitários", "Configurações", 1);

    TnFrmMenuSelvane w;
    w.MontarMenu();

    // "Movimentos" was registered first but its prefix 02 puts it after 01. "Sistema" and
    // "Janelas" are not registered here: the window adds them at the end.
    EXPECT_EQ(topo(w), (QStringList{"Cadastros", "Movimentos", "Utilitários", "Sistema", "Janelas"}));
    QMenu* cad = menuTopo(w, "Cadastros");
    ASSERT_TRUE(cad);
    // Levels ordered by their prefix (hidden); "05 Tarefas" and "05 -Tarefas" are one submenu; a
    // submenu whose only entry has no menu item does not exist.
    EXPECT_EQ(itens(cad), (QStringList{"Tarefas>", "Documentos>", "Custos e Produtividade>"}));
    EXPECT_EQ(itens(submenu(cad, "Tarefas")), (QStringList{"Tarefas", "-", "Tarefas por Filial"}));
    // A separator asked for by the first entry of a menu is not drawn.
    EXPECT_EQ(itens(submenu(cad, "Custos e Produtividade")), (QStringList{"Departamentos Escritório"}));
    // By their numbers the entries come as 2, 10 and 11, and the separator stands before 11, which
    // asked for it.
    EXPECT_EQ(itens(submenu(menuTopo(w, "Movimentos"), "Tarefas")),
              (QStringList{"Baixar Múltiplas Tarefas", "Movimento de Tarefas", "-", "Gerar Movimento de Tarefas"}));

    // The entry without a menu item is not in the window's action list either.
    EXPECT_EQ(w.Acao("actTcE"), nullptr);
    // Action names are found whatever their case.
    ASSERT_TRUE(w.Acao("acttcb"));
    EXPECT_EQ(w.Acao("actTcB")->shortcuts(), (QList<QKeySequence>{QKeySequence("Shift+Ctrl+T")}));
}

TEST_F(MenuTest, PeriodActionOfTheFramework)
{
    TnFrmMenuSelvane w;
    w.MontarMenu();
    // Nothing was registered by this test, so the action has to come from the framework itself.
    QAction* a = w.Acao("actTnDMSelecao");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(), "Selecionar Período");
    EXPECT_EQ(a->toolTip(), "Selecionar Período de Movimentos");
    EXPECT_EQ(a->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::Key_F8), QKeySequence("Ctrl+S"), QKeySequence(Qt::Key_F7)}));
    EXPECT_TRUE(itens(w.menuSistema()).contains("Selecionar Período"));
}

TEST_F(MenuTest, RebuildingKeepsOneCopyOfEachEntry)
{
    reg.entrada("TcA", "02 Movimentos", "Movimento", 1);
    TvEscSMenu w;
    w.MontarMenu();
    // The second call is the point of the test: it has to replace what the first one built, both
    // in the menu and on the tool bar.
    w.MontarMenu();
    EXPECT_EQ(itens(menuTopo(w, "Movimentos")), QStringList{"Movimento"});
    EXPECT_EQ(barra(w.toolBarPrincipal()).count("btnTvEscDMTarefa"), 1);
    EXPECT_EQ(topo(w).count("Movimentos"), 1);
}

TEST_F(MenuTest, ToolbarButtonsInOrderWithHintsAndGroupBreaks)
{
    reg.entrada("TvEscDMTarefa", "01 Cadastros\\05 Tarefas", "Tarefas", 1);
    reg.entrada("TvEscDMContato", "01 Cadastros\\15 Contatos", "Contatos", 1);
    TvEscSMenu w;
    w.MontarMenu();

    // Only two of these classes are registered, yet every button is there: the tool bar's layout
    // is fixed, and registration decides only whether a button is enabled.
    EXPECT_EQ(barra(w.toolBarPrincipal()),
              (QStringList{"btnSair", "btnPeriodo", "btnTvEscDPConsultaGeralEmpresa", "|", "btnTvEscDMAgendaUsuario",
                           "btnTvEscDMContato", "btnTvEscDMContatoHistorico", "|", "btnTvEscDMTarefa",
                           "btnTvEscDMTarefaMovim", "btnTvEscDPGerarTarefaMovim", "btnTvEscDPBaixarTarefas", "|",
                           "btnTvEscDMNotaEntrEscrit", "btnTvEscDMReqEstAlmox", "|", "btnDocumentos", "|", "btnCustos"}));

    struct Caso {
        const char* classe;
        const char* hint;
        const char* caption;
    };
    // The hint is the full name and the caption the short text under the icon; the two are checked
    // separately for each class.
    const Caso casos[] = {
        {"TvEscDPConsultaGeralEmpresa", "Consulta Geral de Empresas", "Consulta"},
        {"TvEscDMAgendaUsuario", "Agenda de Compromissos", "Agenda"},
        {"TvEscDMContato", "Cadastro de Contatos", "Contatos"},
        {"TvEscDMContatoHistorico", "Históricos Contatos", "Históricos"},
        {"TvEscDMTarefa", "Cadastro de Tarefas", "Tarefas"},
        {"TvEscDMTarefaMovim", "Movimento de Tarefas", "Movimento"},
        {"TvEscDPGerarTarefaMovim", "Gerar Movimento de Tarefas", "Gerador"},
        {"TvEscDPBaixarTarefas", "Baixar Múltiplas Tarefas", "Baixar"},
        {"TvEscDMNotaEntrEscrit", "Notas Entrada Escritório", "Notas"},
        {"TvEscDMReqEstAlmox", "Requisições Almoxarifado", "Requisições"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classe);
        auto* b = w.toolBarPrincipal()->findChild<QToolButton*>(QStringLiteral("btn") + c.classe);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        // Only classes whose library registered them can be opened.
        const bool registrada = QString(c.classe) == "TvEscDMTarefa" || QString(c.classe) == "TvEscDMContato";
        EXPECT_EQ(b->isEnabled(), registrada);
    }
    auto* periodo = w.toolBarPrincipal()->findChild<QToolButton*>("btnPeriodo");
    ASSERT_TRUE(periodo);
    EXPECT_EQ(periodo->text(), "Período");
}

TEST_F(MenuTest, DropDownsTakeTheActionsThatExist)
{
    // Only one documents entry and two costs entries exist, so each drop-down has to leave out
    // whatever else it could offer.
    reg.entrada("TvEscDMDoctoEmit", "02 Movimentos\\10 Documentos", "Documentos Emitidos", 45);
    reg.entrada("TvEscDMTempoUso", "02 Movimentos\\25 Custos e Produtividade", "Tempo Uso", 40);
    reg.entrada("TvEscDMCustoEscritFixo", "02 Movimentos\\25 Custos e Produtividade", "Custos Fixos", 10);
    TvEscSMenu w;
    w.MontarMenu();

    // Missing actions give no item; the order is the table's, not the menu's.
    QStringList docto;
    // Object names are compared because they hold the class, as in actTvEscDMDoctoEmit, while
    // captions could repeat.
    for (QAction* a : w.nPopupMenuDocto()->actions())
        docto << a->objectName();
    EXPECT_EQ(docto, QStringList{"actTvEscDMDoctoEmit"});
    QStringList custo;
    for (QAction* a : w.nPopupMenuCusto()->actions())
        custo << a->objectName();
    EXPECT_EQ(custo, (QStringList{"actTvEscDMCustoEscritFixo", "actTvEscDMTempoUso"}));

    auto* doc = w.toolBarPrincipal()->findChild<QToolButton*>("btnDocumentos");
    auto* cus = w.toolBarPrincipal()->findChild<QToolButton*>("btnCustos");
    ASSERT_TRUE(doc && cus);
    EXPECT_EQ(doc->text(), "Documentos");
    EXPECT_EQ(cus->text(), "Custos");
    // The button must carry the same menu object the accessor returns, or filling one would not
    // show in the other.
    EXPECT_EQ(doc->menu(), w.nPopupMenuDocto());
    EXPECT_EQ(cus->menu(), w.nPopupMenuCusto());
    // With an instant popup, a click on any part of the button opens the menu and triggers no
    // action of its own.
    EXPECT_EQ(doc->popupMode(), QToolButton::InstantPopup);
    EXPECT_FALSE(doc->icon().isNull());
    EXPECT_FALSE(cus->icon().isNull());
    // Images 170 and 180 of the shared image list.
    EXPECT_EQ(doc->icon().pixmap(24).toImage(), nIcone(170).pixmap(24).toImage());
    EXPECT_EQ(cus->icon().pixmap(24).toImage(), nIcone(180).pixmap(24).toImage());
}

TEST_F(MenuTest, DocumentsDropDownWithoutTheDocumentsLibrary)
{
    TvEscSMenu w;
    w.MontarMenu();
    // With nothing registered the menus are empty, but the two buttons stay on the tool bar.
    EXPECT_TRUE(w.nPopupMenuDocto()->actions().isEmpty());
    EXPECT_TRUE(w.nPopupMenuCusto()->actions().isEmpty());
    EXPECT_TRUE(w.toolBarPrincipal()->findChild<QToolButton*>("btnDocumentos"));
    EXPECT_TRUE(w.toolBarPrincipal()->findChild<QToolButton*>("btnCustos"));
}

namespace {
// A period selection as the registrations see it.
class SelecaoFixa : public nSelecaoParams {
public:
    // The name is looked up in upper case, so the keys of the map must be written in upper case. A
    // missing key gives an invalid value, which the period text shows as "Não Definido".
    QVariant valorParametro(const QString& name) const override { return valores.value(name.toUpper()); }
    QMap<QString, QVariant> valores;
};

// Installs the selection for as long as the object lives. The destructor's body runs before the
// member is destroyed, so the global pointer never refers to a dead selection.
class SelecaoInstalada {
public:
    SelecaoInstalada() { nSetSelecaoAtual(&sel); }
    ~SelecaoInstalada() { nSetSelecaoAtual(nullptr); }
    SelecaoFixa sel;
};
} // namespace

TEST_F(MenuTest, StatusBarPanelsAndThirdTakesTheRest)
{
    TvEscSMenu w;
    w.MontarMenu();
    TnStatusBar* sb = w.nStatusBar();
    ASSERT_EQ(sb->panelCount(), 4);
    EXPECT_EQ(sb->panelWidth(0), 70);
    EXPECT_EQ(sb->panelWidth(1), 100);
    EXPECT_EQ(sb->panelWidth(3), 230);

    // The widths go down and then up, so the third panel has to shrink as well as grow.
    for (int largura : {1000, 820, 1300}) {
        SCOPED_TRACE(largura);
        w.resize(largura, 600);
        w.show();
        QApplication::processEvents();
        ASSERT_GT(sb->width(), 0);
        // The third panel gets what the fixed ones leave: a bar 1000 wide gives 1000 - 70 - 100 -
        // 230 - 2 = 598.
        EXPECT_EQ(sb->panelWidth(2), sb->width() - 70 - 100 - 230 - 2);
        EXPECT_EQ(sb->panelWidth(0), 70);
        EXPECT_EQ(sb->panelWidth(3), 230);
    }
    // Hints go to the third panel; the panels stay in place.
    QStatusTipEvent dica("Cadastro de Tarefas");
    // Sent to the tool bar and not to the window, because that is where hovering over a button
    // raises it.
    QApplication::sendEvent(w.toolBarPrincipal(), &dica);
    EXPECT_EQ(sb->panelText(2), "Cadastro de Tarefas");
    EXPECT_TRUE(sb->panel(3)->isVisible());
    // The hint goes when the mouse leaves the tool bar.
    QEvent saiu(QEvent::Leave);
    QApplication::sendEvent(w.toolBarPrincipal(), &saiu);
    EXPECT_EQ(sb->panelText(2), "");
    // Puts a text back into the third panel, so the next check also proves that its text does not
    // hold it open.
    QApplication::sendEvent(w.toolBarPrincipal(), &dica);
    // Too narrow for the others: the third panel shrinks to nothing, never below.
    sb->setPanelWidth(2, -5);
    EXPECT_EQ(sb->panelWidth(2), 0);

    // A text longer than its panel widens the panel, and the third gives the room up.
    sb->setPanelText(0, "Administrador do Escritório");
    const QLabel* usuario = sb->panel(0);
    EXPECT_GE(usuario->width(), usuario->fontMetrics().horizontalAdvance(usuario->text()));
    EXPECT_GT(sb->panelWidth(0), 70);
    w.resize(1000, 600);
    QApplication::processEvents();
    // The layout is worked out again explicitly, so the check below does not depend on when the
    // resize event was handled.
    w.nStatusBarResize();
    // Uses the first panel's real width instead of 70, since the long text is still in it.
    EXPECT_EQ(sb->panelWidth(2), sb->width() - sb->panelWidth(0) - 100 - 230 - 2);
    sb->setPanelText(0, "Ana");
    EXPECT_EQ(sb->panelWidth(0), 70);   // never below the width it was given
}

TEST_F(MenuTest, PeriodTextInTheFourthPanel)
{
    TvEscSMenu w;
    w.MontarMenu();
    EXPECT_EQ(w.nStatusBar()->panelText(3), "Período: Não Definido a Não Definido");

    // Installed only after the menu was built, so the text on the bar stays as it was until the
    // window is told to refresh.
    SelecaoInstalada s;
    s.sel.valores["DATATAREFA_MAIORIGUAL"] = QDate(2025, 3, 1);
    w.ConfigurarVisualMenu();
    EXPECT_EQ(w.nStatusBar()->panelText(3), "Período: 01/03/2025 a Não Definido");

    // A confirmed selection asks the main window to refresh (the selection's DepoisConfirmacao).
    s.sel.valores["DATATAREFA_MENORIGUAL"] = QDate(2025, 3, 31);
    // The free function is given no window; it has to find the main window by itself.
    nMainWindowConfigurarVisualMenu();
    EXPECT_EQ(w.nStatusBar()->panelText(3), "Período: 01/03/2025 a 31/03/2025");
    // Only the start is cleared: each end of the period is written on its own, so the end date
    // stays.
    s.sel.valores["DATATAREFA_MAIORIGUAL"] = QString();
    nMainWindowConfigurarVisualMenu();
    EXPECT_EQ(w.nStatusBar()->panelText(3), "Período: Não Definido a 31/03/2025");
}

TEST_F(MenuTest, AgendaLibraryKeptOutByTheSetting)
{
    struct Caso {
        bool naoCarregar;
        const char* pacote;
        bool pode;
    };
    // The whole name has to match, whatever its case: VESCCAL is kept out, while vEscCal2, which
    // only begins the same way, is let in. With the setting off, vEscCal is let in too.
    const Caso casos[] = {
        {false, "vEscCal", true}, {true, "vEscCal", false}, {true, "VESCCAL", false},
        {true, "vesccal", false}, {true, "vEscCad", true},  {true, "vEscCal2", true},
    };
    TvEscSMenu w;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.pacote) + (c.naoCarregar ? " com" : " sem"));
        // Changed after the window was created, so the setting has to be read at each question and
        // not remembered.
        nAplicacao::instance().setConfig("NaoCarregarAgenda", c.naoCarregar);
        EXPECT_EQ(w.PodeAbrirPacote(c.pacote), c.pode);
    }
}

TEST_F(MenuTest, DeclinedLibraryBringsNoWindowsAndAWindowedRunLoadsThem)
{
    struct Caso {
        bool naoCarregar;
        bool janelas;
        QStringList carregadas;
    };
    // A library's window part is the same name with "Ui" and comes right after it, so two
    // libraries give four names with windows and two without. Declining vEscCal must keep
    // vEscCalUi out as well.
    const Caso casos[] = {
        {false, true, {"vEscCad", "vEscCadUi", "vEscCal", "vEscCalUi"}},
        {false, false, {"vEscCad", "vEscCal"}},
        {true, true, {"vEscCad", "vEscCadUi"}},
    };
    TvEscSMenu w;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carregadas.join(',').toStdString());
        nAplicacao::instance().setConfig("NaoCarregarAgenda", c.naoCarregar);
        // A new loader for each case: it is destroyed at the end of the pass, and after the last
        // one the classes it brought must no longer be registered.
        nLibraryLoader libs;
        // The loader asks the window through this reference, so the window has to outlive it, as
        // it does by being declared before the loop.
        libs.setPodeAbrirPacote([&w](const QString& n) { return w.PodeAbrirPacote(n); });
        libs.setCarregarJanelas(c.janelas);
        const QStringList avisos = libs.carregar({"vEscCad", "vEscCal"});
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join('\n').toStdString();
        EXPECT_EQ(libs.carregadas(), c.carregadas);
        // A library that was declined is listed apart and gives no warning, since keeping it out
        // was asked for.
        EXPECT_EQ(libs.recusadas(), c.naoCarregar ? QStringList{"vEscCal"} : QStringList{});
        EXPECT_EQ(nClassPackage(QStringLiteral("TvEscDMTarefa")), QStringLiteral("vEscCad"));
    }
    EXPECT_FALSE(nIsClassRegistered(QStringLiteral("TvEscDMTarefa")));
}

TEST_F(MenuTest, AWindowClosingItselfTakesItsFrame)
{
    TvEscSMenu w;
    // No pointer owns this widget: it deletes itself on closing, and the test is about the frame
    // left around it.
    auto* janela = new QWidget;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    w.MostrarJanela(janela);
    auto* mdi = w.findChild<QMdiArea*>();
    ASSERT_TRUE(mdi);
    ASSERT_EQ(mdi->subWindowList().size(), 1);
    janela->close();   // what Esc and "Fechar" do
    // processEvents() alone does not deliver deferred deletions, so they are sent explicitly.
    // Several rounds are made because deleting the inner window can queue the removal of its
    // frame.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(mdi->subWindowList().isEmpty());
}

TEST_F(MenuTest, AgendaTimerShowsTheWarnings)
{
    nAplicacao::instance().setConfig("TempoAtualizaAgenda", 1000);
    int mostrados = 0;
    // Both hooks are global and the second holds a reference to a local counter, so they have to
    // be cleared before the test returns.
    FOnPodeAvisarAgenda = [] { return true; };
    FOnMostrarAvisosAgenda = [&](int n) { mostrados += n; };
    {
        TvEscSMenu w;
        // Constructing the window does not start the timer; FormCreate() does, with the interval
        // from the setting.
        EXPECT_FALSE(w.timerMenu()->isActive());
        w.FormCreate();
        EXPECT_TRUE(w.timerMenu()->isActive());
        EXPECT_EQ(w.timerMenu()->interval(), 1000);
        // The first tick comes after the interval (a busy machine may take longer).
        QElapsedTimer espera;
        espera.start();
        // Leaves at the first tick and gives up after 10 seconds, so a slow machine passes and a
        // dead timer does not hang the run.
        while (mostrados == 0 && espera.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_GE(mostrados, 1);
        // Qt's default timers may fire up to 5 percent early, so a 1000 ms interval is checked
        // against 900.
        EXPECT_GE(espera.elapsed(), 900);
        // Without the agenda nothing is there to warn about.
        FOnPodeAvisarAgenda = nullptr;
        const int antes = mostrados;
        // Calls the timer's handler directly instead of waiting for another tick; the accessor
        // returns a callable, hence the second pair of parentheses.
        w.onAvisoAgenda()();
        EXPECT_EQ(mostrados, antes);
    }
    FOnMostrarAvisosAgenda = nullptr;
    // An invalid value takes the setting away, and the interval falls back to 60000 ms, one
    // minute.
    nAplicacao::instance().setConfig("TempoAtualizaAgenda", QVariant());
    EXPECT_EQ(PegarTempoAtualizaAgenda(), 60000);
}

namespace {
int g_vivos = 0;
// A module that counts its living instances, so the test can tell a freed module from one whose
// window was merely hidden.
class ModuloJanela : public TnDataModule {
public:
    ModuloJanela() { ++g_vivos; }
    ~ModuloJanela() override { --g_vivos; }
    QString ClassName() const override { return QStringLiteral("TcModuloJanela"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DepoisConfigurar(nIForm* f) override
    {
        f->SetCaption(QStringLiteral("Janela de teste"));
        // The panel has to exist before the display is added, because the display names it as its
        // place.
        f->AddPanel(QStringLiteral("pnlRodape"), 28, false);
        f->AddDisplay(QStringLiteral("pnlRodape"), QStringLiteral("edTotal"), QStringLiteral("Total"), 140)->setText("12,00");
    }
};
} // namespace

TEST_F(MenuTest, ChildWindowsOpenTogetherAndCloseFreeingTheirModules)
{
    reg.classe<ModuloJanela>("TcModuloJanela");
    nInstalarJanelas();
    nSetDialogs(&dialogos.dlg());
    {
        TvEscSMenu w;
        w.MontarMenu();
        w.show();
        // The same class is opened twice on purpose: each call must give a window and a module of
        // its own, not bring the first one forward.
        CriarForm("TcModuloJanela");
        CriarForm("TcModuloJanela");
        QApplication::processEvents();
        ASSERT_EQ(w.janelasAbertas().size(), 2);
        EXPECT_EQ(g_vivos, 2);
        EXPECT_EQ(w.areaJanelas()->subWindowList().first()->windowTitle(), "Janela de teste");
        auto* f = qobject_cast<TnFrmBase*>(w.janelasAbertas().first());
        ASSERT_TRUE(f);
        nIControl* total = f->FindControl("edTotal");
        ASSERT_TRUE(total);
        EXPECT_EQ(total->text(), "12,00");
        // A display only shows a value, so the keyboard focus must pass it by.
        EXPECT_FALSE(total->canFocus());
        w.areaJanelas()->subWindowList().first()->close();
        QApplication::processEvents();
        // The closed window is deleted later, not at once; without this its module would still be
        // counted.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.janelasAbertas().size(), 1);
        EXPECT_EQ(g_vivos, 1);
    }
    // The main window frees what is still open.
    EXPECT_EQ(g_vivos, 0);
    // The form factory is global, so it is cleared for the tests that follow.
    nSetFormFactory({});
}

TEST_F(MenuTest, ScreenshotOfTheMainWindowHasRealContent)
{
    reg.entrada("TvEscDMTarefa", "01 Cadastros\\05 Tarefas", "Tarefas", 1);
    reg.entrada("TvEscDMDoctoSolic", "02 Movimentos\\10 Documentos", "Solicitações Documentos", 40);
    TvEscSMenu w;
    w.MontarMenu();
    w.resize(1100, 700);
    w.show();
    QApplication::processEvents();
    const QImage img = w.grab().toImage();
    ASSERT_FALSE(img.isNull());
    // Every third pixel in each direction is sampled, about 86,000 points for 1100 by 700. A blank
    // or unpainted window has only a few colours, so more than 20 means that text and icons were
    // drawn.
    QSet<QRgb> cores;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            cores.insert(img.pixel(x, y));
    EXPECT_GT(cores.size(), 20);
    // VESC_SCREENSHOTS_DIR=docs/screenshots refreshes the pictures the README shows.
    const QString pasta = qEnvironmentVariable("VESC_SCREENSHOTS_DIR");
    // Without the variable nothing is written to disk. A relative folder is taken from the current
    // directory and created with its parents if needed.
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        EXPECT_TRUE(img.save(pasta + "/main.png"));
    }
}
