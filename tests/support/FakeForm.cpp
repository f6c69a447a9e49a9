/*
 * Plays the window for hooks under test, handing out fake controls and actions and recording the
 * calls for the test to read back. The two maps own these objects and callers get plain pointers.
 * FindAction and EdFindFieldControl may create what is missing, while FindControl, control and
 * action only look up, so a test can check that something is absent without bringing it into
 * being.
 */
#include "FakeForm.h"

namespace {
// Derives the action name from a caption by dropping "&" and blanks: "&Detalhe Tarefa" gives
// actDetalheTarefa.
QString nomeAcao(const QString& caption)
{
    return QStringLiteral("act") + QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(' '));
}
} // namespace

nIAction* FakeForm::CriarToolButton(const nToolButton& b)
{
    // Keyed in upper case, as FindAction and action search, so the case a hook writes the name in
    // does not matter.
    auto& a = m_actions[nomeAcao(b.caption).toUpper()];
    a = std::make_unique<FakeAction>();
    a->caption = b.caption;
    a->hint = b.hint;
    a->shortCut = b.shortCut;
    a->imageIndex = b.imageIndex;
    a->onClick = b.onClick;
    a->menu = b.menu;
    buttons.push_back(a.get());
    log << QStringLiteral("CriarToolButton %1").arg(b.caption);
    return a.get();
}

nIAction* FakeForm::FindAction(const QString& name)
{
    const QString key = name.toUpper();
    auto it = m_actions.find(key);
    if (it != m_actions.end())
        return it->second.get();
    // With createOnDemand off, a hook meets a window that lacks the action and has to cope with
    // null.
    if (!createOnDemand)
        return nullptr;
    auto& a = m_actions[key];
    a = std::make_unique<FakeAction>();
    return a.get();
}

QString FakeForm::AddPanel(const QString& name, int height, bool enabled)
{
    panels.push_back({name, height, enabled});
    log << QStringLiteral("AddPanel %1 %2 %3").arg(name).arg(height).arg(enabled ? "on" : "off");
    return name;
}

nIControl* FakeForm::AddDisplay(const QString& panel, const QString& name, const QString& label, int labelWidth)
{
    // Displays are stored under the name as given, whereas field controls are stored in upper
    // case; FindControl therefore tries both.
    auto& c = m_controls[name];
    c = std::make_unique<FakeControl>(name);
    c->readOnly = true;
    c->tabStop = false;
    c->alignment = nAlinhamento::Direita;
    displayPanel[name] = panel;
    displayLabel[name] = label;
    displayLabelWidth[name] = labelWidth;
    log << QStringLiteral("AddDisplay %1 %2").arg(name, label);
    return c.get();
}

void FakeForm::AddStatusPanel(const QString& name, int width)
{
    statusPanels[name] = width;
    log << QStringLiteral("AddStatusPanel %1 %2").arg(name).arg(width);
}

nIControl* FakeForm::EdFindFieldControl(const QString& name)
{
    const QString key = name.toUpper();
    auto it = m_controls.find(key);
    if (it != m_controls.end())
        return it->second.get();
    if (!createOnDemand)
        return nullptr;
    auto& c = m_controls[key];
    c = std::make_unique<FakeControl>(key);
    return c.get();
}

nIControl* FakeForm::FindControl(const QString& name)
{
    auto it = m_controls.find(name);
    // The exact name goes first and finds displays; the upper-case one finds field controls, so
    // "CodigoEmpresa" reaches the control stored as CODIGOEMPRESA.
    if (it == m_controls.end())
        it = m_controls.find(name.toUpper());
    return it == m_controls.end() ? nullptr : it->second.get();
}

FakeControl* FakeForm::control(const QString& name)
{
    // The cast holds because the map contains only FakeControl objects.
    return static_cast<FakeControl*>(FindControl(name));
}

FakeAction* FakeForm::action(const QString& name)
{
    auto it = m_actions.find(name.toUpper());
    return it == m_actions.end() ? nullptr : it->second.get();
}

const FakeAction* FakeForm::button(const QString& caption) const
{
    // Compares the caption as the module gave it, "&" included, and returns the first match in
    // order of creation.
    for (const FakeAction* b : buttons)
        if (b->caption == caption)
            return b;
    return nullptr;
}
