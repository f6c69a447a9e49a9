#pragma once
#include "nAction.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class TnStatusBar;

// The framework's main window: the menu tree built from the registered classes' actions, the main
// toolbar, the status bar, the window's timer and the area where child windows open (tabs).
// The program derives its own main window and overrides the hooks below.
class TnFrmMenuSelvane : public QMainWindow {
    Q_OBJECT
public:
    explicit TnFrmMenuSelvane(QWidget* parent = nullptr);
    ~TnFrmMenuSelvane() override;

    // The main window of the run (null before it is created and after it is gone).
    static TnFrmMenuSelvane* instancia();

    // Hooks, in the order the framework calls them.
    virtual void FormCreate();                         // right after creation, before the libraries load
    virtual bool PodeAbrirPacote(const QString& pacote);   // asked before loading each library
    virtual void CriarBtnToolBar();                    // the toolbar's buttons, after the menu is built
    virtual void ConfigurarVisualMenu();               // status bar texts; again whenever the period changes
    virtual void nStatusBarResize();                   // the status bar changed size
    virtual void actShowForm(const TnAction& action);  // a menu entry or button opens its class

    // Builds the menu from the registered classes and runs CriarBtnToolBar and ConfigurarVisualMenu.
    void MontarMenu(const nModulos& modulos = {});

    // Toolbar button that opens a class through its action ("act" + class name): the long text is the
    // hint, `quebra` starts a new group. Without the action (library not loaded) the button is disabled.
    QToolButton* CriarToolButtonMain(const QString& className, const QString& longText, bool quebra,
                                     const QString& caption);
    // A separator on the main toolbar (`width` pixels); returns it.
    QWidget* CriarSeparador(int width = 8);

    // The window's action list, by name (case-insensitive); null when absent.
    QAction* Acao(const QString& name) const;
    const TnAction* DefinicaoAcao(const QString& name) const;
    QStringList NomesAcoes() const;

    QToolBar* toolBarPrincipal() const { return m_toolBar; }
    TnStatusBar* nStatusBar() const { return m_statusBar; }
    QTimer* timerMenu() { return &m_timer; }
    QMdiArea* areaJanelas() const { return m_mdi; }
    QMenu* menuSistema() const { return m_menuSistema; }

    // Agenda-notice event: run each time the window's timer fires.
    void setOnAvisoAgenda(std::function<void()> handler) { m_onAvisoAgenda = std::move(handler); }
    const std::function<void()>& onAvisoAgenda() const { return m_onAvisoAgenda; }
    // Main-window flag set by the program at creation: run the agenda-notice event once when the window
    // first shows, instead of waiting for the first tick.
    void setAvisarAoMostrar(bool on) { m_avisarAoMostrar = on; }
    bool avisarAoMostrar() const { return m_avisarAoMostrar; }

    // Shows a child window in the window area (several at once; closing frees it).
    void MostrarJanela(QWidget* janela);
    QList<QWidget*> janelasAbertas() const;

    // Opens the period selection (action actTnDMSelecao); true when confirmed.
    bool SelecionarPeriodo();

signals:
    void janelaAberta(QWidget* janela);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Creates the QAction of a definition and adds it to the window's action list.
    QAction* RegistrarAcao(std::shared_ptr<TnAction> def);
    // Tool bars of `w` (and w itself when it is one) clear the hint panel when the mouse leaves them.
    void vigiarBarras(QWidget* w);

private:
    void executarAcao(const QString& name);
    void criarAcoesFramework();
    void construirMenus(const TnActionList& acoes);
    bool direitoConcedido(const TnAction& a) const;

    QToolBar* m_toolBar = nullptr;
    TnStatusBar* m_statusBar = nullptr;
    QMdiArea* m_mdi = nullptr;
    QMenu* m_menuSistema = nullptr;
    QMenu* m_menuJanelas = nullptr;
    QTimer m_timer;
    std::function<void()> m_onAvisoAgenda;
    bool m_avisarAoMostrar = false;
    bool m_avisou = false;
    QHash<QString, QPointer<QAction>> m_acoes;
    QHash<QString, std::shared_ptr<TnAction>> m_definicoes;
    QList<QMenu*> m_menusModulo;
    QList<QAction*> m_acoesModulo;
};
