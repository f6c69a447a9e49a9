#pragma once
#include "nIForm.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// A control that remembers what the hooks did to it.
class FakeControl : public nIControl {
public:
    explicit FakeControl(QString name = {}) : name(std::move(name)) {}
    void setEnabled(bool on) override { enabled = on; }
    void setVisible(bool on) override { visible = on; }
    void setReadOnly(bool on) override { readOnly = on; }
    void setFocus() override { focused = true; }
    bool canFocus() const override { return enabled && visible; }
    QString text() const override { return m_text; }
    void setText(const QString& t) override
    {
        m_text = t;
        texts << t;
    }
    void setProperty(const QString& n, const QVariant& v) override { properties.insert(n, v); }
    QVariant property(const QString& n) const override { return properties.value(n); }

    QString name;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    bool focused = false;
    QStringList texts;   // every text set, in order
    QMap<QString, QVariant> properties;

private:
    QString m_text;
};

// A window for hooks run headless: records buttons, panels and displays, and hands out a control per
// field or parameter name (created on first request unless createOnDemand is false).
class FakeForm : public nIForm {
public:
    struct Button {
        QString caption, hint, shortCut;
        int imageIndex;
        std::function<void()> onClick;
    };
    struct Panel {
        QString name;
        int height;
        bool enabled;
    };

    void CriarToolButton(const QString& caption, const QString& hint, int imageIndex, std::function<void()> onClick,
                         const QString& shortCut = {}) override;
    QString AddPanel(const QString& name, int height, bool enabled) override;
    nIControl* AddDisplay(const QString& panel, const QString& name, const QString& label, int labelWidth) override;
    void AddStatusPanel(const QString& name, int width) override;
    void SetStatusText(const QString& name, const QString& text) override { statusTexts[name] = text; }
    nIControl* EdFindFieldControl(const QString& name) override;
    nIControl* FindControl(const QString& name) override;
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString& c) override { m_caption = c; }

    FakeControl* control(const QString& name);   // field or display control by name; null when absent
    const Button* button(const QString& caption) const;

    bool createOnDemand = true;
    std::vector<Button> buttons;
    std::vector<Panel> panels;
    QMap<QString, QString> displayPanel;   // display name -> panel name
    QMap<QString, QString> displayLabel;   // display name -> label
    QMap<QString, int> displayLabelWidth;
    QMap<QString, int> statusPanels;
    QMap<QString, QString> statusTexts;
    QStringList log;                       // every call, in order

private:
    std::map<QString, std::unique_ptr<FakeControl>> m_controls;
    QString m_caption;
};
