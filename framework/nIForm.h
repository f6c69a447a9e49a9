#pragma once
#include <QString>
#include <QVariant>
#include <functional>

// What a module's window hooks may ask of the window that shows it. The Qt windows implement it; tests
// and headless runs use a recording implementation, so hooks run without a screen.
class nIControl {
public:
    virtual ~nIControl() = default;
    virtual void setEnabled(bool on) = 0;
    virtual void setVisible(bool on) = 0;
    virtual void setReadOnly(bool on) = 0;
    virtual void setFocus() = 0;
    virtual bool canFocus() const = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // Free-form properties ("validChars", "dropDownCount", "tabStop", "alignment", "labelWidth", ...).
    virtual void setProperty(const QString& name, const QVariant& value) = 0;
    virtual QVariant property(const QString& name) const = 0;
};

class nIForm {
public:
    virtual ~nIForm() = default;
    // A button on the window's toolbar.
    virtual void CriarToolButton(const QString& caption, const QString& hint, int imageIndex,
                                 std::function<void()> onClick, const QString& shortCut = {}) = 0;
    // A panel docked at the bottom (height in pixels); returns its name for later lookups.
    virtual QString AddPanel(const QString& name, int height, bool enabled) = 0;
    // A read-only numeric display on a panel; returns its control.
    virtual nIControl* AddDisplay(const QString& panel, const QString& name, const QString& label, int labelWidth) = 0;
    virtual void AddStatusPanel(const QString& name, int width) = 0;
    virtual void SetStatusText(const QString& name, const QString& text) = 0;
    // The control that edits a field (registrations) or a parameter (processes); null when absent.
    virtual nIControl* EdFindFieldControl(const QString& name) = 0;
    virtual nIControl* FindControl(const QString& name) = 0;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
};

// Enables or disables a process window's execute action (nothing headless).
inline void nHabilitarExecutar(nIForm* form, bool on)
{
    if (!form)
        return;
    if (nIControl* c = form->FindControl(QStringLiteral("actExecutar")))
        c->setEnabled(on);
}
