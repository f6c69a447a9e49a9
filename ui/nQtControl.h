#pragma once
#include "nIForm.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

class QAction;
class QMenu;
class QLineEdit;
class nQtControlFiltro;

// A window control as module hooks see it. Wraps an edit, combo box, date edit, check box, check list,
// memo, parameter-set button or display, with its label.
class nQtControl : public nIControl {
public:
    explicit nQtControl(QWidget* widget, QLabel* label = nullptr);
    ~nQtControl() override;

    void setEnabled(bool on) override;
    void setVisible(bool on) override;
    void setReadOnly(bool on) override;
    void setFocus() override;
    bool canFocus() const override;
    QString text() const override;
    void setText(const QString& text) override;
    void setValidChars(const QString& chars) override;
    void setAlignment(nAlinhamento a) override;
    void setLabel(const QString& caption) override;
    void setTabStop(bool on) override;
    void setExtraHeight(int pixels) override;
    void setListHeight(int rows) override;
    void setPopupMenu(std::vector<nItemMenu> items) override;
    void setKeyUpHandler(nTeclaSolta handler) override;
    void setDefinicoesParametros(const QString& definicoes) override;
    void setFonteDefinicoes(std::function<QString()> fonte) override;
    void InserirTexto(const QString& texto) override;

    // The definitions a parameter-set control edits: those its source gives, else the last loaded.
    QString definicoesParametros() const;
    // How the window runs what a module handed over (menu items, key handlers): shows failures and
    // shows the values again afterwards. Without it failures propagate.
    void setExecutor(std::function<void(const std::function<void()>&)> executor) { m_executor = std::move(executor); }

    // The pop-up menu a module gave the control; null when none.
    QMenu* menu() const;
    QWidget* widget() const { return m_widget; }
    QLabel* label() const { return m_label; }
    // The line edit typed into (the control itself, a combo's or a composite's own); null for others.
    QLineEdit* edit() const;

private:
    friend class nQtControlFiltro;
    void executar(const std::function<void()>& f) const;
    nQtControlFiltro* filtro();

    QPointer<QWidget> m_widget;
    QPointer<QLabel> m_label;
    QString m_definicoes;
    std::function<QString()> m_fonte;
    std::function<void(const std::function<void()>&)> m_executor;
    nTeclaSolta m_teclaSolta;
    QPointer<nQtControlFiltro> m_filtro;
};

// A menu of module entries (sub-menus, separators, edit commands run on `editor`); `executor` runs the
// module's handlers.
QMenu* nCriarMenu(const std::vector<nItemMenu>& items, QWidget* parent, QWidget* editor,
                  std::function<void(const std::function<void()>&)> executor);

// The key code a key-up handler receives for a Qt key event (see nTeclaSolta); 0 for keys without one.
int nCodigoTecla(int qtKey, Qt::KeyboardModifiers modifiers);

// A window action as module hooks see it.
class nQtAction : public nIAction {
public:
    explicit nQtAction(QAction* action);
    void setEnabled(bool on) override;
    bool isEnabled() const override;
    void setVisible(bool on) override;
    void setHint(const QString& hint) override;
    void setShortCut(const QString& shortCut) override;
    void setImage(int imageIndex) override;
    void trigger() override;
    QAction* action() const { return m_action; }

private:
    QPointer<QAction> m_action;
};

// Text shown by a widget of any of the kinds above.
QString nTextoWidget(const QWidget* w);
void nDefinirTextoWidget(QWidget* w, const QString& text);
