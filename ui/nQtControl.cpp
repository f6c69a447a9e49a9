#include "nQtControl.h"

#include <QApplication>
#include <QPalette>
#include "nCampos.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

nQtControl::nQtControl(QWidget* widget, QLabel* label) : m_widget(widget), m_label(label) {}

void nQtControl::setEnabled(bool on)
{
    if (m_widget)
        m_widget->setEnabled(on);
    if (m_label)
        m_label->setEnabled(on);
}

void nQtControl::setVisible(bool on)
{
    if (m_widget)
        m_widget->setVisible(on);
    if (m_label)
        m_label->setVisible(on);
}

void nQtControl::setReadOnly(bool on)
{
    if (!m_widget)
        return;
    if (auto* cc = qobject_cast<nCampoComposto*>(m_widget))
        cc->setReadOnly(on);
    else if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        e->setReadOnly(on);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(m_widget))
        s->setReadOnly(on);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget))
        p->setReadOnly(on);
    else if (auto* t = qobject_cast<QTextEdit*>(m_widget))
        t->setReadOnly(on);
    else if (auto* c = qobject_cast<QComboBox*>(m_widget); c && c->isEditable())
        c->lineEdit()->setReadOnly(on);
    else
        m_widget->setEnabled(!on);
    m_widget->setProperty("nReadOnly", on);
}

void nQtControl::setFocus()
{
    if (!m_widget)
        return;
    // A control on a hidden page gets its page shown first.
    for (QWidget* w = m_widget; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
    }
    m_widget->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        e->selectAll();
}

bool nQtControl::canFocus() const
{
    return m_widget && m_widget->isEnabled() && m_widget->focusPolicy() != Qt::NoFocus
        && (m_widget->isVisible() || !m_widget->isHidden());
}

QString nQtControl::text() const
{
    return nTextoWidget(m_widget);
}

void nQtControl::setText(const QString& text)
{
    nDefinirTextoWidget(m_widget, text);
}

void nQtControl::setProperty(const QString& name, const QVariant& value)
{
    if (!m_widget)
        return;
    const QString n = name.toLower();
    QLineEdit* edit = qobject_cast<QLineEdit*>(m_widget);
    if (!edit)
        if (auto* c = qobject_cast<QComboBox*>(m_widget); c && c->isEditable())
            edit = c->lineEdit();
    if (!edit && qobject_cast<nCampoComposto*>(m_widget))
        edit = m_widget->findChild<QLineEdit*>();
    if (n == QLatin1String("validchars")) {
        if (edit) {
            const QString chars = value.toString();
            if (chars.isEmpty())
                edit->setValidator(nullptr);
            else
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[%1]*").arg(QRegularExpression::escape(chars))), edit));
        }
    } else if (n == QLatin1String("dropdowncount")) {
        if (auto* c = qobject_cast<QComboBox*>(m_widget))
            c->setMaxVisibleItems(qMax(1, value.toInt() > 0 ? value.toInt() : c->count()));
    } else if (n == QLatin1String("tabstop")) {
        m_widget->setFocusPolicy(value.toBool() ? Qt::StrongFocus : Qt::NoFocus);
    } else if (n == QLatin1String("alignment")) {
        const QString a = value.toString().toLower();
        const Qt::Alignment al = a == QLatin1String("right") ? Qt::AlignRight
            : a == QLatin1String("center")                   ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
        if (edit)
            edit->setAlignment(al | Qt::AlignVCenter);
    } else if (n == QLatin1String("labelwidth")) {
        if (m_label)
            m_label->setFixedWidth(value.toInt());
    } else if (n == QLatin1String("maxlength")) {
        if (edit)
            edit->setMaxLength(value.toInt() > 0 ? value.toInt() : 32767);
    } else if (n == QLatin1String("caption")) {
        // A control's own caption (buttons, check boxes); edits and displays have none.
        if (auto* b = qobject_cast<QAbstractButton*>(m_widget))
            b->setText(value.toString());
    } else if (n == QLatin1String("label")) {
        if (m_label)
            m_label->setText(value.toString());
    } else if (n == QLatin1String("required")) {
        if (m_label) {
            QFont f = m_label->font();
            f.setBold(value.toBool());
            m_label->setFont(f);
        }
    } else if (n == QLatin1String("hint")) {
        m_widget->setToolTip(value.toString());
        m_widget->setStatusTip(value.toString());
    } else if (n == QLatin1String("color")) {
        // Text colour by name ("red", "blue"); empty: the style's.
        QPalette p = m_widget->palette();
        const QColor cor(value.toString());
        p.setColor(QPalette::Text, cor.isValid() ? cor : QApplication::palette().color(QPalette::Text));
        m_widget->setPalette(p);
    }
    m_widget->setProperty(("n_" + n).toUtf8().constData(), value);
}

QVariant nQtControl::property(const QString& name) const
{
    if (!m_widget)
        return {};
    const QString n = name.toLower();
    if (n == QLatin1String("enabled"))
        return m_widget->isEnabled();
    if (n == QLatin1String("visible"))
        return !m_widget->isHidden();
    if (n == QLatin1String("readonly"))
        return m_widget->property("nReadOnly").toBool();
    if (n == QLatin1String("tabstop"))
        return m_widget->focusPolicy() != Qt::NoFocus;
    if (n == QLatin1String("dropdowncount"))
        if (auto* c = qobject_cast<QComboBox*>(m_widget))
            return c->maxVisibleItems();
    if (n == QLatin1String("labelwidth") && m_label)
        return m_label->width() > 0 && m_label->minimumWidth() == m_label->maximumWidth() ? m_label->minimumWidth()
                                                                                          : m_label->width();
    if (n == QLatin1String("caption"))
        if (auto* b = qobject_cast<QAbstractButton*>(m_widget))
            return b->text();
    if (n == QLatin1String("label") && m_label)
        return m_label->text();
    if (n == QLatin1String("hint"))
        return m_widget->toolTip();
    return m_widget->property(("n_" + n).toUtf8().constData());
}

QString nTextoWidget(const QWidget* w)
{
    if (!w)
        return {};
    if (auto* cc = qobject_cast<const nCampoComposto*>(w))
        return cc->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* d = qobject_cast<const QAbstractSpinBox*>(w))
        return d->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) : b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* lw = qobject_cast<const QListWidget*>(w)) {
        QStringList out;
        for (int i = 0; i < lw->count(); ++i)
            if (lw->item(i)->checkState() == Qt::Checked)
                out << lw->item(i)->data(Qt::UserRole).toString();
        return out.join(QLatin1Char(';'));
    }
    return w->property("text").toString();
}

void nDefinirTextoWidget(QWidget* w, const QString& text)
{
    if (!w)
        return;
    if (auto* cc = qobject_cast<nCampoComposto*>(w))
        cc->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = c->findText(text);
        if (i >= 0)
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setEditText(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->isCheckable())
            b->setChecked(text == QLatin1String("1"));
        else
            b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else
        w->setProperty("text", text);
}
