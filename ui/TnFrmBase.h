#pragma once
#include "nDataModule.h"
#include "nIForm.h"

#include <QHash>
#include <QWidget>
#include <exception>
#include <memory>

class QToolBar;
class QVBoxLayout;
class QFrame;
class TnStatusBar;
class nQtControl;
class nQtAction;
class QAction;

// Base of the windows that show a module: owns the module and frees it when the window goes, offers
// module hooks the nIForm services (tool buttons, bottom panels, displays, status panels, controls by
// field or parameter name) and shows the failures a user can cause.
class TnFrmBase : public QWidget, public nIForm {
    Q_OBJECT
public:
    explicit TnFrmBase(nDMPtr<TnDataModule> dm, QWidget* parent = nullptr);
    ~TnFrmBase() override;

    TnDataModule* dm() const { return m_dm.get(); }
    // Builds the window: AntesConfigurar, the controls (Montar), DepoisConfigurar.
    void Configurar();

    // nIForm
    nIAction* CriarToolButton(const nToolButton& button) override;
    nIAction* FindAction(const QString& name) override;
    QString AddPanel(const QString& name, int height, bool enabled) override;
    nIControl* AddDisplay(const QString& panel, const QString& name, const QString& label, int labelWidth) override;
    void AddStatusPanel(const QString& name, int width) override;
    void SetStatusText(const QString& name, const QString& text) override;
    nIControl* EdFindFieldControl(const QString& name) override;
    nIControl* FindControl(const QString& name) override;
    // Windows with field or parameter controls show the definition again; others have nothing to show.
    void DefinicaoAlterada(const QString& name) override;
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    void Fechar() override;

    QToolBar* toolBar() const { return m_toolBar; }
    TnStatusBar* statusBarJanela() const { return m_status; }
    QFrame* panel(const QString& name) const;

    // Shows a failure: a field or parameter error puts the focus on its control first.
    void MostrarErro(const std::exception& e);
    // Runs `f`, showing what it raises; true when it ran through.
    bool Proteger(const std::function<void()>& f);

    // Registers a control for EdFindFieldControl (fields, parameters) or FindControl (others).
    nQtControl* RegistrarCampo(const QString& name, QWidget* widget, class QLabel* label = nullptr);
    nQtControl* RegistrarControle(const QString& name, QWidget* widget, class QLabel* label = nullptr);
    // Registers an action for FindAction under its object name.
    void RegistrarAcao(QAction* action);
    // Runs what a module handed over (a button, a menu item, a key handler): values on screen go to the
    // module first, failures are shown, the values are shown again afterwards.
    virtual void ExecutarAcaoModulo(const std::function<void()>& f);

signals:
    void fechada();

protected:
    // Removes the controls while the whole window still exists: windows derived from this one call it
    // first in their destructors, so that a control losing the focus never reaches a destroyed part.
    void Desmontar();
    bool desmontada() const { return m_desmontada; }
    // Builds the window's controls from the module's definitions.
    virtual void Montar() {}
    // Shows the module's values and states in the controls again.
    virtual void Exibir() {}
    QVBoxLayout* corpo() const { return m_corpo; }
    void closeEvent(QCloseEvent* e) override;
    // Asked before closing; false keeps the window open (pending edits refused by the user).
    virtual bool PodeFechar() { return true; }

private:
    nDMPtr<TnDataModule> m_dm;
    bool m_desmontada = false;
    QToolBar* m_toolBar;
    QVBoxLayout* m_corpo;
    QVBoxLayout* m_paineis;
    TnStatusBar* m_status;
    QHash<QString, QFrame*> m_panelsByName;
    QHash<QString, std::shared_ptr<nQtControl>> m_campos;
    QHash<QString, std::shared_ptr<nQtControl>> m_controles;
    QHash<QString, std::shared_ptr<nQtAction>> m_acoes;
};
