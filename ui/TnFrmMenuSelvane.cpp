/*
 * Runs the application's main window: it turns action definitions into QActions, builds the menus
 * and tool bar from them and hosts the opened windows as tabs of a QMdiArea. RegistrarAcao stores
 * each action and its definition under the same normalised name, and a triggered module action
 * goes through executarAcao, which checks the right, to actShowForm, which opens the form.
 * MontarMenu may be called again: it removes what the previous call added and keeps the
 * framework's actions made in the constructor. Status bar panels show the user, the date and the
 * current hint.
 */
#include "TnFrmMenuSelvane.h"
#include "nDireitosUi.h"
#include "TnDMSelecao.h"
#include "TnStatusBar.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nIcones.h"
#include "nLoginDialog.h"
#include "nRegistry.h"
#include "nSelecaoUi.h"
#include "nUsuarios.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStatusTipEvent>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <map>

namespace {

// Set by the constructor and cleared by the destructor only when it still points to that window,
// so a newer window is not lost.
TnFrmMenuSelvane* g_instancia = nullptr;

// Key for both m_acoes and m_definicoes; using it everywhere keeps the two in step and makes names
// independent of case and outer spaces.
QString chave(const QString& n)
{
    return n.trimmed().toUpper();
}

// A level of a category ("01 Cadastros"): the numeric prefix orders it and is not shown.
struct Nivel {
    int ordem;
    QString caption;
};

// 01 Cadastros gives order 1 and Cadastros; 2 - Vendas gives 2 and Vendas. A text without a number
// gets the largest int and so sorts last, and a bare number such as 2024 stays whole as the
// caption because nothing would be left to show.
Nivel lerNivel(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\s*-?\\s*(.*)$"));
    const auto m = re.match(texto);
    if (m.hasMatch() && !m.captured(2).trimmed().isEmpty())
        return {m.captured(1).toInt(), m.captured(2).trimmed()};
    return {std::numeric_limits<int>::max(), texto.trimmed()};
}

struct No {
    int ordem = std::numeric_limits<int>::max();
    QString caption;
    std::map<QString, std::unique_ptr<No>> filhos;   // by upper-case caption
    std::vector<std::shared_ptr<TnAction>> acoes;
};

// A separator between toolbar groups: a vertical line `width` pixels wide.
class TnToolSeparador : public QWidget {
public:
    TnToolSeparador(int width, QWidget* parent) : QWidget(parent)
    {
        setFixedWidth(width);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOption opt;
        opt.initFrom(this);
        opt.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &opt, &p, this);
    }
};

} // namespace

TnFrmMenuSelvane::TnFrmMenuSelvane(QWidget* parent) : QMainWindow(parent)
{
    g_instancia = this;
    setObjectName(QStringLiteral("nFrmMenu"));
    resize(1100, 720);
    m_toolBar = new QToolBar(QStringLiteral("Principal"), this);
    m_toolBar->setObjectName(QStringLiteral("nToolBarMain"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setMovable(false);
    addToolBar(m_toolBar);
    vigiarBarras(m_toolBar);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("nAreaJanelas"));
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    m_mdi->setDocumentMode(true);
    m_mdi->setBackground(QColor(0x5f, 0x7d, 0x95));
    setCentralWidget(m_mdi);

    m_statusBar = new TnStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("nStatusBar"));
    setStatusBar(m_statusBar);
    for (int w : {70, 100, 50, 230})
        m_statusBar->addPanel(w);
    // The hints' panel takes what the others leave; a long hint is cut, the others are shown whole.
    m_statusBar->setPanelCresce(2, false);
    connect(m_statusBar, &TnStatusBar::resized, this, [this] { nStatusBarResize(); });

    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_onAvisoAgenda) {
            // Qt does not support exceptions leaving a slot called by the event loop, so a failed
            // notice is logged and the next tick tries again.
            try {
                m_onAvisoAgenda();
            } catch (const std::exception& e) {
                qWarning("Avisos da agenda: %s", e.what());
            }
        }
    });

    // Needs m_mdi, which its window actions are connected to.
    criarAcoesFramework();
    // A confirmed period asks the main window to refresh its visuals.
    nSetMainWindowRefresh([this] { ConfigurarVisualMenu(); });
}

TnFrmMenuSelvane::~TnFrmMenuSelvane()
{
    m_timer.stop();
    // Child windows go first: they own modules that may still refer to the window's actions.
    if (m_mdi)
        for (QMdiSubWindow* s : m_mdi->subWindowList())
            delete s;
    // The refresh callback captures this, so it is withdrawn together with the instance.
    if (g_instancia == this) {
        g_instancia = nullptr;
        nSetMainWindowRefresh({});
    }
}

TnFrmMenuSelvane* TnFrmMenuSelvane::instancia()
{
    return g_instancia;
}

void TnFrmMenuSelvane::criarAcoesFramework()
{
    m_menuSistema = new QMenu(QStringLiteral("&Sistema"), this);
    m_menuSistema->setObjectName(QStringLiteral("mnuSistema"));
    m_menuJanelas = new QMenu(QStringLiteral("&Janelas"), this);
    m_menuJanelas->setObjectName(QStringLiteral("mnuJanelas"));

    auto sel = std::make_shared<TnAction>();
    sel->Name = QStringLiteral("actTnDMSelecao");
    sel->Caption = QStringLiteral("Selecionar Período");
    sel->Hint = QStringLiteral("Selecionar Período de Movimentos");
    sel->ShortCut = QStringLiteral("F8");
    sel->SecondaryShortCuts = {QStringLiteral("Ctrl+S"), QStringLiteral("F7")};
    sel->ControlaDireito = false;
    QAction* aSel = RegistrarAcao(sel);
    aSel->setIcon(nIconeFuncao(QStringLiteral("periodo")));
    // RegistrarAcao has connected the action to executarAcao; that link is removed so that only
    // the handler below runs. The other framework actions do the same.
    disconnect(aSel, &QAction::triggered, nullptr, nullptr);
    connect(aSel, &QAction::triggered, this, [this] { SelecionarPeriodo(); });
    m_menuSistema->addAction(aSel);

    auto senha = std::make_shared<TnAction>();
    senha->Name = QStringLiteral("actTnAlterarSenha");
    senha->Caption = QStringLiteral("Alterar Senha");
    senha->Hint = QStringLiteral("Alterar a senha do usuário");
    senha->ControlaDireito = false;
    QAction* aSenha = RegistrarAcao(senha);
    disconnect(aSenha, &QAction::triggered, nullptr, nullptr);
    connect(aSenha, &QAction::triggered, this, [this] { nAlterarSenhaUsuario(this); });
    m_menuSistema->addAction(aSenha);

    auto direitos = std::make_shared<TnAction>();
    direitos->Name = QStringLiteral("actTnDireitosUsuario");
    direitos->Caption = QStringLiteral("Direitos de Usuários");
    direitos->Hint = QStringLiteral("Conceder ou negar direitos aos usuários (administrador)");
    direitos->ControlaDireito = false;   // the window itself is for the administrator only
    QAction* aDireitos = RegistrarAcao(direitos);
    disconnect(aDireitos, &QAction::triggered, nullptr, nullptr);
    connect(aDireitos, &QAction::triggered, this, [this] { TnFrmDireitosUsuario::Abrir(this); });
    m_menuSistema->addAction(aDireitos);
    m_menuSistema->addSeparator();

    auto sair = std::make_shared<TnAction>();
    sair->Name = QStringLiteral("actTnSair");
    sair->Caption = QStringLiteral("Sair");
    sair->Hint = QStringLiteral("Encerrar o programa");
    sair->ShortCut = QStringLiteral("Alt+F4");
    sair->ControlaDireito = false;
    QAction* aSair = RegistrarAcao(sair);
    aSair->setIcon(nIconeFuncao(QStringLiteral("sair")));
    disconnect(aSair, &QAction::triggered, nullptr, nullptr);
    connect(aSair, &QAction::triggered, this, &QWidget::close);
    m_menuSistema->addAction(aSair);

    auto* fecharTodas = m_menuJanelas->addAction(QStringLiteral("Fechar Todas"));
    connect(fecharTodas, &QAction::triggered, m_mdi, &QMdiArea::closeAllSubWindows);
    auto* proxima = m_menuJanelas->addAction(QStringLiteral("Próxima Janela"));
    proxima->setShortcut(QKeySequence(QStringLiteral("Ctrl+Tab")));
    connect(proxima, &QAction::triggered, m_mdi, &QMdiArea::activateNextSubWindow);
    auto* anterior = m_menuJanelas->addAction(QStringLiteral("Janela Anterior"));
    anterior->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Tab")));
    connect(anterior, &QAction::triggered, m_mdi, &QMdiArea::activatePreviousSubWindow);
    m_menuJanelas->addSeparator();
    // The window entries are rebuilt each time the menu opens, so titles and the check mark are
    // current. The nJanela property tells them from the fixed entries, which stay.
    connect(m_menuJanelas, &QMenu::aboutToShow, this, [this] {
        const auto acts = m_menuJanelas->actions();
        for (QAction* a : acts)
            if (a->property("nJanela").toBool())
                delete a;
        for (QMdiSubWindow* s : m_mdi->subWindowList()) {
            QAction* a = m_menuJanelas->addAction(s->windowTitle());
            a->setProperty("nJanela", true);
            a->setCheckable(true);
            a->setChecked(s == m_mdi->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, s] { m_mdi->setActiveSubWindow(s); });
        }
    });
    menuBar()->addMenu(m_menuSistema);
    menuBar()->addMenu(m_menuJanelas);
}

// Makes the QAction for a definition, owned by this window, and keeps the definition for later
// lookups. A second call with the same name takes over the entry in both tables, so MontarMenu
// checks for duplicates first.
QAction* TnFrmMenuSelvane::RegistrarAcao(std::shared_ptr<TnAction> def)
{
    auto* a = new QAction(def->Caption, this);
    a->setObjectName(def->Name);
    // Without a hint the caption serves, less its mnemonic mark: &Sair becomes Sair.
    const QString hint = def->Hint.isEmpty() ? QString(def->Caption).remove(QLatin1Char('&')) : def->Hint;
    a->setToolTip(hint);
    a->setStatusTip(hint);
    if (def->ImageIndex >= 0)
        a->setIcon(nIcone(def->ImageIndex));
    QList<QKeySequence> keys;
    if (!def->ShortCut.isEmpty())
        keys << QKeySequence::fromString(def->ShortCut, QKeySequence::PortableText);
    for (const QString& s : def->SecondaryShortCuts)
        keys << QKeySequence::fromString(s, QKeySequence::PortableText);
    a->setShortcuts(keys);
    // The whole main window, its child windows included; modal dialogs keep their own keys.
    a->setShortcutContext(Qt::WindowShortcut);
    if (def->GroupIndex > 0 || def->Checked) {
        a->setCheckable(true);
        a->setChecked(def->Checked);
    }
    // The slot captures the name, not the definition: executarAcao looks it up when triggered and
    // does nothing if it is no longer registered.
    const QString name = def->Name;
    connect(a, &QAction::triggered, this, [this, name] { executarAcao(name); });
    // Added to the window itself so that the shortcuts work even for an action left out of the
    // menus.
    addAction(a);
    m_acoes.insert(chave(def->Name), a);
    m_definicoes.insert(chave(def->Name), def);
    return a;
}

QAction* TnFrmMenuSelvane::Acao(const QString& name) const
{
    return m_acoes.value(chave(name)).data();
}

// The pointer stays owned by m_definicoes; MontarMenu drops the module definitions, so do not keep
// it across a rebuild.
const TnAction* TnFrmMenuSelvane::DefinicaoAcao(const QString& name) const
{
    return m_definicoes.value(chave(name)).get();
}

QStringList TnFrmMenuSelvane::NomesAcoes() const
{
    QStringList out;
    for (const auto& d : m_definicoes)
        out << d->Name;
    out.sort(Qt::CaseInsensitive);
    return out;
}

// Decides what is shown or enabled. An action without rights control, or a program without a
// connection, is granted; a lookup that fails is logged and counts as denied.
bool TnFrmMenuSelvane::direitoConcedido(const TnAction& a) const
{
    if (!a.ControlaDireito || !nAplicacao::instance().conexao())
        return true;
    try {
        return PegarDireito(nAplicacao::instance().con(), a) == nDireitoConcedido;
    } catch (const std::exception& e) {
        qWarning("Direito de %s: %s", qPrintable(a.Name), e.what());
        return false;
    }
}

void TnFrmMenuSelvane::executarAcao(const QString& name)
{
    const TnAction* def = DefinicaoAcao(name);
    if (!def)
        return;
    try {
        // The call's result is not used, so a refusal has to arrive as an exception, which also
        // skips actShowForm.
        if (def->ControlaDireito && nAplicacao::instance().conexao())
            nVerificarDireito(nAplicacao::instance().con(), *def);
        actShowForm(*def);
    } catch (const std::exception& e) {
        const auto* er = dynamic_cast<const EnError*>(&e);
        nMessageDlg(er ? er->message() : QString::fromLocal8Bit(e.what()), nTipoDlg::Erro, {nBotao::Ok});
    }
}

void TnFrmMenuSelvane::FormCreate() {}

bool TnFrmMenuSelvane::PodeAbrirPacote(const QString&)
{
    return true;
}

void TnFrmMenuSelvane::MontarMenu(const nModulos& modulos)
{
    // Rebuilding replaces the module entries; the framework's own actions stay.
    for (QMenu* m : std::as_const(m_menusModulo))
        delete m;
    m_menusModulo.clear();
    for (QAction* a : std::as_const(m_acoesModulo)) {
        m_acoes.remove(chave(a->objectName()));
        m_definicoes.remove(chave(a->objectName()));
        delete a;
    }
    m_acoesModulo.clear();

    const TnActionList acoes = nGerarActions(modulos);
    for (const auto& def : acoes) {
        // The first definition of a name wins, and a module cannot replace a framework action.
        if (!def->CriarMenu || def->Name.isEmpty() || m_acoes.contains(chave(def->Name)))
            continue;
        m_acoesModulo << RegistrarAcao(def);
    }
    construirMenus(acoes);
    m_toolBar->clear();
    for (QObject* o : m_toolBar->children())
        if (qobject_cast<QWidget*>(o) && o->property("nBotaoMain").toBool())
            delete o;
    CriarBtnToolBar();
    ConfigurarVisualMenu();
}

// Works in two passes: the definitions are first sorted into a tree by their Category path, then
// preencher turns each node into a menu. Hidden entries leave no empty menu, since nodes are made
// only for definitions that pass the tests.
void TnFrmMenuSelvane::construirMenus(const TnActionList& acoes)
{
    const bool ocultar = nAplicacao::instance().config(QStringLiteral("OcultarMenuSemDireito"), false).toBool();
    No raiz;
    for (const auto& def : acoes) {
        if (!def->CriarMenu || !Acao(def->Name))
            continue;
        if (ocultar && !direitoConcedido(*def))
            continue;
        No* no = &raiz;
        // A Category of 01 Cadastros\02 Clientes walks from the root to Cadastros and on to
        // Clientes, creating what is absent.
        for (const QString& parte : def->Category.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
            const Nivel n = lerNivel(parte);
            auto& filho = no->filhos[n.caption.toUpper()];
            if (!filho) {
                filho = std::make_unique<No>();
                filho->caption = n.caption;
            }
            // Entries may name the same menu with and without a number; the smallest number wins,
            // so Cadastros and 01 Cadastros give one menu of order 1.
            filho->ordem = std::min(filho->ordem, n.ordem);
            no = filho.get();
        }
        no->acoes.push_back(def);
    }

    // Submenus come first, by number and then caption, followed by the actions by Index and then
    // Caption. It is a std::function because it calls itself.
    std::function<void(No&, QMenu*)> preencher = [&](No& no, QMenu* menu) {
        std::vector<No*> filhos;
        for (auto& [k, f] : no.filhos)
            filhos.push_back(f.get());
        std::stable_sort(filhos.begin(), filhos.end(), [](No* a, No* b) {
            if (a->ordem != b->ordem)
                return a->ordem < b->ordem;
            return a->caption.localeAwareCompare(b->caption) < 0;
        });
        for (No* f : filhos) {
            QMenu* sub = menu->addMenu(f->caption);
            sub->setObjectName(QStringLiteral("mnu") + f->caption);
            preencher(*f, sub);
        }
        std::stable_sort(no.acoes.begin(), no.acoes.end(), [](const auto& a, const auto& b) {
            if (a->Index != b->Index)
                return a->Index < b->Index;
            return a->Caption.localeAwareCompare(b->Caption) < 0;
        });
        // True only when nothing stands above, so a Separador on the very first entry draws no
        // line.
        bool primeiro = filhos.empty();
        if (!filhos.empty() && !no.acoes.empty())
            menu->addSeparator();
        for (const auto& def : no.acoes) {
            if (def->Separador && !primeiro)
                menu->addSeparator();
            menu->addAction(Acao(def->Name));
            primeiro = false;
        }
    };

    std::vector<No*> topo;
    for (auto& [k, f] : raiz.filhos)
        topo.push_back(f.get());
    std::stable_sort(topo.begin(), topo.end(), [](No* a, No* b) {
        if (a->ordem != b->ordem)
            return a->ordem < b->ordem;
        return a->caption.localeAwareCompare(b->caption) < 0;
    });
    // The module menus are inserted before Sistema, which keeps Sistema and Janelas at the end of
    // the bar.
    QAction* antes = m_menuSistema->menuAction();
    for (No* f : topo) {
        auto* menu = new QMenu(f->caption, this);
        menu->setObjectName(QStringLiteral("mnu") + f->caption);
        preencher(*f, menu);
        menuBar()->insertMenu(antes, menu);
        // Remembered so that the next MontarMenu can delete the menu, and with it the submenus it
        // owns.
        m_menusModulo << menu;
    }
    // Entries without a category go straight into the menu bar's first menu of their own.
    if (!raiz.acoes.empty()) {
        auto* menu = new QMenu(QStringLiteral("Outros"), this);
        menu->setObjectName(QStringLiteral("mnuOutros"));
        // A separate node holding only the loose actions; passing raiz would add the category
        // menus here again.
        No solto;
        solto.acoes = raiz.acoes;
        preencher(solto, menu);
        menuBar()->insertMenu(antes, menu);
        m_menusModulo << menu;
    }
}

void TnFrmMenuSelvane::CriarBtnToolBar()
{
    // The framework's own buttons.
    auto* sair = new QToolButton(m_toolBar);
    sair->setObjectName(QStringLiteral("btnSair"));
    sair->setDefaultAction(Acao(QStringLiteral("actTnSair")));
    sair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    sair->setProperty("nBotaoMain", true);
    m_toolBar->addWidget(sair);
    auto* periodo = new QToolButton(m_toolBar);
    periodo->setObjectName(QStringLiteral("btnPeriodo"));
    periodo->setDefaultAction(Acao(QStringLiteral("actTnDMSelecao")));
    // Set after setDefaultAction, which copies the action's longer caption onto the button.
    periodo->setText(QStringLiteral("Período"));
    periodo->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    periodo->setProperty("nBotaoMain", true);
    m_toolBar->addWidget(periodo);
}

QWidget* TnFrmMenuSelvane::CriarSeparador(int width)
{
    auto* sep = new TnToolSeparador(width, m_toolBar);
    // Numbered by what the bar already holds: after the two framework buttons the first separator
    // is sep2.
    sep->setObjectName(QStringLiteral("sep%1").arg(m_toolBar->actions().size()));
    sep->setProperty("nSeparador", true);
    sep->setProperty("nBotaoMain", true);
    m_toolBar->addWidget(sep);
    return sep;
}

// Ties the button to the action named act plus the class name, so TnDMSelecao finds
// actTnDMSelecao. A click triggers that action, so button and menu behave alike. Without such an
// action the button is shown disabled.
QToolButton* TnFrmMenuSelvane::CriarToolButtonMain(const QString& className, const QString& longText, bool quebra,
                                                   const QString& caption)
{
    if (quebra)
        CriarSeparador(8);
    auto* b = new QToolButton(m_toolBar);
    b->setObjectName(QStringLiteral("btn") + className);
    b->setProperty("nBotaoMain", true);
    b->setProperty("nQuebra", quebra);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* a = Acao(QStringLiteral("act") + className);
    if (a) {
        b->setIcon(a->icon().isNull() ? nIcone(0) : a->icon());
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        const TnAction* def = DefinicaoAcao(a->objectName());
        // With OcultarMenuSemDireito off the button stays enabled and the right is checked on use;
        // with it on, a denied right disables it.
        b->setEnabled(!def || nAplicacao::instance().config(QStringLiteral("OcultarMenuSemDireito"), false).toBool() == false
                      || direitoConcedido(*def));
    } else {
        b->setIcon(nIcone(0));
        b->setEnabled(false);
    }
    b->setText(caption);
    b->setToolTip(longText);
    b->setStatusTip(longText);
    m_toolBar->addWidget(b);
    return b;
}

void TnFrmMenuSelvane::ConfigurarVisualMenu()
{
    nDMConexao* con = nAplicacao::instance().conexao();
    QString usuario;
    if (con) {
        // A name that cannot be read is no reason to fail: the user's code is shown instead, and
        // without a connection the panel is blank.
        try {
            usuario = nNomeUsuario(*con, con->CodigoUsuario());
        } catch (const std::exception&) {
        }
        if (usuario.isEmpty())
            usuario = QString::number(con->CodigoUsuario());
    }
    m_statusBar->setPanelText(0, usuario);
    m_statusBar->setPanelText(1, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TnFrmMenuSelvane::nStatusBarResize() {}

// OnExecute replaces the form entirely. Otherwise, an action that names a selection asks for it
// only when it is not filled in yet, and an unconfirmed selection opens nothing.
void TnFrmMenuSelvane::actShowForm(const TnAction& action)
{
    if (action.OnExecute) {
        action.OnExecute();
        return;
    }
    const QString verifica = action.VerificaSelecao;
    if (!verifica.isEmpty() && !nSelecaoPreenchida(verifica) && !SelecionarPeriodo())
        return;
    CriarForm(action.ClassName, &action);
}

// A failure is shown and answered as false, so actShowForm treats it like a selection that was not
// made.
bool TnFrmMenuSelvane::SelecionarPeriodo()
{
    bool ok = false;
    try {
        ok = nExecutarSelecao(this);
    } catch (const std::exception& e) {
        const auto* er = dynamic_cast<const EnError*>(&e);
        nMessageDlg(er ? er->message() : QString::fromLocal8Bit(e.what()), nTipoDlg::Erro, {nBotao::Ok});
    }
    return ok;
}

void TnFrmMenuSelvane::MostrarJanela(QWidget* janela)
{
    QMdiSubWindow* sub = m_mdi->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(janela->windowIcon());
    connect(janela, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    // The signal reports only later changes, so the present title is copied once.
    sub->setWindowTitle(janela->windowTitle());
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
    vigiarBarras(janela);
    // A window that closes itself (Esc, Fechar) takes its frame with it.
    QPointer<QMdiSubWindow> quadro = sub;
    connect(janela, &QObject::destroyed, m_mdi, [quadro] {
        QTimer::singleShot(0, [quadro] {
            if (quadro && !quadro->widget())
                quadro->close();
        });
    });
    emit janelaAberta(janela);
}

QList<QWidget*> TnFrmMenuSelvane::janelasAbertas() const
{
    QList<QWidget*> out;
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->widget())
            out << s->widget();
    return out;
}

bool TnFrmMenuSelvane::event(QEvent* e)
{
    // Hints of menus, buttons and controls go to the third panel of the status bar.
    if (e->type() == QEvent::StatusTip) {
        // Handled here, the tip does not reach QMainWindow, which would show it as a temporary
        // message over the bar. An empty tip clears the panel.
        m_statusBar->setPanelText(2, static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

bool TnFrmMenuSelvane::eventFilter(QObject* watched, QEvent* e)
{
    // A tool button's hint stays only while the mouse is over the tool bar: leaving it clears the panel.
    if (e->type() == QEvent::Leave && qobject_cast<QToolBar*>(watched))
        m_statusBar->setPanelText(2, QString());
    return QMainWindow::eventFilter(watched, e);
}

// findChildren leaves out w itself, hence the second test. Tool bars added after this call are not
// watched.
void TnFrmMenuSelvane::vigiarBarras(QWidget* w)
{
    for (QToolBar* b : w->findChildren<QToolBar*>())
        b->installEventFilter(this);
    if (auto* b = qobject_cast<QToolBar*>(w))
        b->installEventFilter(this);
}

void TnFrmMenuSelvane::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Runs once per window, however often it is shown, and only after the event loop turns. The
    // callback is tested again because it can be cleared in between.
    if (m_avisarAoMostrar && !m_avisou && m_onAvisoAgenda) {
        m_avisou = true;
        QTimer::singleShot(0, this, [this] {
            if (m_onAvisoAgenda)
                m_onAvisoAgenda();
        });
    }
}

void TnFrmMenuSelvane::closeEvent(QCloseEvent* e)
{
    m_mdi->closeAllSubWindows();
    // A child window that refused to close is still listed, and then the main window stays open
    // with its timer untouched.
    if (!m_mdi->subWindowList().isEmpty()) {
        e->ignore();
        return;
    }
    m_timer.stop();
    e->accept();
}
