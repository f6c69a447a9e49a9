#include "FakeForm.h"

void FakeForm::CriarToolButton(const QString& caption, const QString& hint, int imageIndex, std::function<void()> onClick,
                               const QString& shortCut)
{
    buttons.push_back({caption, hint, shortCut, imageIndex, std::move(onClick)});
    log << QStringLiteral("CriarToolButton %1").arg(caption);
}

QString FakeForm::AddPanel(const QString& name, int height, bool enabled)
{
    panels.push_back({name, height, enabled});
    log << QStringLiteral("AddPanel %1 %2 %3").arg(name).arg(height).arg(enabled ? "on" : "off");
    return name;
}

nIControl* FakeForm::AddDisplay(const QString& panel, const QString& name, const QString& label, int labelWidth)
{
    auto& c = m_controls[name];
    c = std::make_unique<FakeControl>(name);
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
    if (it == m_controls.end())
        it = m_controls.find(name.toUpper());
    return it == m_controls.end() ? nullptr : it->second.get();
}

FakeControl* FakeForm::control(const QString& name)
{
    return static_cast<FakeControl*>(FindControl(name));
}

const FakeForm::Button* FakeForm::button(const QString& caption) const
{
    for (const auto& b : buttons)
        if (b.caption == caption)
            return &b;
    return nullptr;
}
