#pragma once
#include "nIForm.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
    void setValidChars(const QString& chars) override { validChars = chars; }
    void setAlignment(nAlinhamento a) override { alignment = a; }
    void setLabel(const QString& caption) override { label = caption; }
    void setTabStop(bool on) override { tabStop = on; }
    void setExtraHeight(int pixels) override { extraHeight = pixels; }
    void setListHeight(int rows) override { listHeight = rows; }
    void setPopupMenu(std::vector<nItemMenu> items) override { popupMenu = std::move(items); }
    void setKeyUpHandler(nTeclaSolta handler) override { keyUp = std::move(handler); }
    void setDefinicoesParametros(const QString& d) override { definicoes = d; }
    void setFonteDefinicoes(std::function<QString()> fonte) override { fonteDefinicoes = std::move(fonte); }

    QString name;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    bool focused = false;
    bool tabStop = true;
    QStringList texts;   // every text set, in order
    std::optional<QString> label;
    std::optional<QString> validChars;
    std::optional<nAlinhamento> alignment;
    int extraHeight = 0;
    int listHeight = 0;
    std::vector<nItemMenu> popupMenu;
    nTeclaSolta keyUp;
    QString definicoes;
    std::function<QString()> fonteDefinicoes;

private:
    QString m_text;
};

// An action that remembers its state.
class FakeAction : public nIAction {
public:
    void setEnabled(bool on) override { enabled = on; }
    bool isEnabled() const override { return enabled; }
    void setVisible(bool on) override { visible = on; }
    void setHint(const QString& h) override { hint = h; }
    void setShortCut(const QString& s) override { shortCut = s; }
    void setImage(int i) override { imageIndex = i; }
    void trigger() override
    {
        if (onClick)
            onClick();
    }

    QString caption, hint, shortCut;
    int imageIndex = -1;
    bool enabled = true;
    bool visible = true;
    std::function<void()> onClick;
};

// A window for hooks run headless: records buttons, panels and displays, and hands out a control per
// field or parameter name (created on first request unless createOnDemand is false) and an action per
// action name (likewise).
class FakeForm : public nIForm {
public:
    struct Panel {
        QString name;
        int height;
        bool enabled;
    };

    nIAction* CriarToolButton(const nToolButton& b) override;
    nIAction* FindAction(const QString& name) override;
    QString AddPanel(const QString& name, int height, bool enabled) override;
    nIControl* AddDisplay(const QString& panel, const QString& name, const QString& label, int labelWidth) override;
    void AddStatusPanel(const QString& name, int width) override;
    void SetStatusText(const QString& name, const QString& text) override { statusTexts[name] = text; }
    nIControl* EdFindFieldControl(const QString& name) override;
    nIControl* FindControl(const QString& name) override;
    void DefinicaoAlterada(const QString& name) override { definicoesAlteradas << name.toUpper(); }
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString& c) override { m_caption = c; }
    void Fechar() override
    {
        fechada = true;
        log << QStringLiteral("Fechar");
    }

    FakeControl* control(const QString& name);   // field or display control by name; null when absent
    FakeAction* action(const QString& name);     // action by name; null when absent
    const FakeAction* button(const QString& caption) const;   // a module's button by caption

    bool createOnDemand = true;
    bool fechada = false;                  // Fechar was asked
    std::vector<FakeAction*> buttons;      // the modules' buttons, in order
    std::vector<Panel> panels;
    QMap<QString, QString> displayPanel;   // display name -> panel name
    QMap<QString, QString> displayLabel;   // display name -> label
    QMap<QString, int> displayLabelWidth;
    QMap<QString, int> statusPanels;
    QMap<QString, QString> statusTexts;
    QStringList definicoesAlteradas;       // names given to DefinicaoAlterada, in order
    QStringList log;                       // every call, in order

private:
    std::map<QString, std::unique_ptr<FakeControl>> m_controls;
    std::map<QString, std::unique_ptr<FakeAction>> m_actions;
    QString m_caption;
};
