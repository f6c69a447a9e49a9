#pragma once
#include <QString>
#include <functional>
#include <vector>

// What a module's window hooks may ask of the window that shows it: a closed set of typed operations.
// The Qt windows implement it, and so does the recording window of the tests; asking for anything else
// does not compile. Modules change a field's definition (caption, hint, value list, read-only, required)
// on the field and tell the window (DefinicaoAlterada), which then shows it again.

enum class nAlinhamento { Esquerda, Direita, Centro };

// One entry of a control's pop-up menu; an empty caption (or "-") is a separator.
struct nItemMenu {
    QString caption;
    std::function<void()> onClick;
};

// A key released in an edit: the virtual key code (digits 48-57, keypad digits 96-105, keypad decimal 110,
// comma 188, period 190, the Brazilian keypad separator 194) and the text shown; the answer replaces the
// text, caret at its end.
using nTeclaSolta = std::function<QString(int key, const QString& texto)>;

// The state a control of any window has, the selection dialog's included.
class nIControlBase {
public:
    virtual ~nIControlBase() = default;
    virtual void setEnabled(bool on) = 0;
    virtual void setVisible(bool on) = 0;
    virtual void setReadOnly(bool on) = 0;
    virtual void setFocus() = 0;
    virtual bool canFocus() const = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
};

// The control of a field, a parameter or a display on a window.
class nIControl : public nIControlBase {
public:
    // Characters accepted when typing; empty accepts every character the field itself accepts.
    virtual void setValidChars(const QString& chars) = 0;
    virtual void setAlignment(nAlinhamento a) = 0;
    // The caption shown beside the control (a display whose label follows the data; fields take theirs
    // from their definition).
    virtual void setLabel(const QString& caption) = 0;
    // Reached with Tab or not.
    virtual void setTabStop(bool on) = 0;
    // Extra height in pixels over the control's natural height.
    virtual void setExtraHeight(int pixels) = 0;
    // Rows a list shows at once without scrolling (check lists, the drop-down of a combo box).
    virtual void setListHeight(int rows) = 0;
    // The control's pop-up menu, replacing the one it has.
    virtual void setPopupMenu(std::vector<nItemMenu> items) = 0;
    // Called after a key is released in the control's edit.
    virtual void setKeyUpHandler(nTeclaSolta handler) = 0;
    // A parameter-set control ("Configurar..."): the definitions (object text of a TnpqPowerParam) of the
    // values it edits. `fonte` is asked each time the control opens; when it gives nothing, the last
    // definitions loaded stay.
    virtual void setDefinicoesParametros(const QString& definicoes) = 0;
    virtual void setFonteDefinicoes(std::function<QString()> fonte) = 0;
};

// An action of the window: a toolbar button of the window's own or one a module added.
class nIAction {
public:
    virtual ~nIAction() = default;
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setVisible(bool on) = 0;
    virtual void setHint(const QString& hint) = 0;
    // ";"-separated key sequences ("F5;F9", "Ctrl+S").
    virtual void setShortCut(const QString& shortCut) = 0;
    virtual void setImage(int imageIndex) = 0;
    virtual void trigger() = 0;
};

// A toolbar button a module adds. Its action is named "act" + the caption without "&" and spaces.
struct nToolButton {
    QString caption;
    QString hint;
    int imageIndex = -1;
    QString shortCut;   // as nIAction::setShortCut
    std::function<void()> onClick;
};

class nIForm {
public:
    virtual ~nIForm() = default;
    virtual nIAction* CriarToolButton(const nToolButton& button) = 0;
    // An action by name ("actExecutar", "actDetalheTarefa"); null when absent.
    virtual nIAction* FindAction(const QString& name) = 0;
    // A panel docked at the bottom (height in pixels); returns its name for later lookups.
    virtual QString AddPanel(const QString& name, int height, bool enabled) = 0;
    // A read-only display on a panel, right-aligned and out of the Tab order; returns its control.
    virtual nIControl* AddDisplay(const QString& panel, const QString& name, const QString& label, int labelWidth) = 0;
    virtual void AddStatusPanel(const QString& name, int width) = 0;
    virtual void SetStatusText(const QString& name, const QString& text) = 0;
    // The control that edits a field (registrations) or a parameter (processes); null when absent.
    virtual nIControl* EdFindFieldControl(const QString& name) = 0;
    // A control by name (displays; fields and parameters too); null when absent.
    virtual nIControl* FindControl(const QString& name) = 0;
    // The definition of a field or parameter changed: the window shows its label, hint, value list and
    // states again.
    virtual void DefinicaoAlterada(const QString& name) = 0;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // Closes the window once the operation under way has returned (a modal window ends with success).
    virtual void Fechar() {}
};

// Enables or disables a process window's execute action (nothing headless).
inline void nHabilitarExecutar(nIForm* form, bool on)
{
    if (!form)
        return;
    if (nIAction* a = form->FindAction(QStringLiteral("actExecutar")))
        a->setEnabled(on);
}
