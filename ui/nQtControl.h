#pragma once
#include "nIForm.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

// A window control as module hooks see it. Wraps an edit, combo box, date edit, check box, memo or
// display, with its label, and maps the free-form properties onto the widget.
class nQtControl : public nIControl {
public:
    explicit nQtControl(QWidget* widget, QLabel* label = nullptr);

    void setEnabled(bool on) override;
    void setVisible(bool on) override;
    void setReadOnly(bool on) override;
    void setFocus() override;
    bool canFocus() const override;
    QString text() const override;
    void setText(const QString& text) override;
    // "validChars" (characters accepted; "" accepts every character), "dropDownCount", "tabStop",
    // "alignment" ("left", "right", "center"), "labelWidth", "label" (the label's text), "caption" (a
    // button's or check box's own text), "required" (label in bold), "maxLength", "hint".
    void setProperty(const QString& name, const QVariant& value) override;
    QVariant property(const QString& name) const override;

    QWidget* widget() const { return m_widget; }
    QLabel* label() const { return m_label; }

private:
    QPointer<QWidget> m_widget;
    QPointer<QLabel> m_label;
};

// Text shown by a widget of any of the kinds above.
QString nTextoWidget(const QWidget* w);
void nDefinirTextoWidget(QWidget* w, const QString& text);
