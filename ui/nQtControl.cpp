/*
 * Lets modules drive many kinds of Qt widgets and actions through one set of calls, picking the
 * right Qt call by testing the widget's real type at run time. Enabled and read-only states are
 * kept as properties on the widget, so the two can be set in either order. Module code for menus
 * and keys hangs on an event filter owned by the widget, which passes it to the control's executor
 * and is cut off when the control is destroyed. The free functions at the end read and write a
 * widget's content as plain text, and the control's own text calls use them.
 */
#include "nQtControl.h"
#include "nCampos.h"
#include "nIcones.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QAbstractScrollArea>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QTextCursor>
#include <QTextDocument>

nQtControl::nQtControl(QWidget* widget, QLabel* label) : m_widget(widget), m_label(label) {}

namespace {
// Controls without a read-only mode of their own (combo boxes, check boxes) are disabled while read-only:
// enabled = enabled by the module and not read-only.
bool semSomenteLeitura(QWidget* w)
{
    // These types can refuse typing while still enabled, so their text stays selectable and
    // scrollable when read-only.
    if (qobject_cast<nCampoComposto*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
        || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return false;
    auto* c = qobject_cast<QComboBox*>(w);
    // An editable combo box is left out because its inner line edit can be made read-only; a
    // widget that is no combo box at all, such as a check box, gives true here.
    return !c || !c->isEditable();
}
} // namespace

void nQtControl::setEnabled(bool on)
{
    if (m_widget) {
        // Remembers what the module asked for, apart from the state Qt ends up with. setReadOnly
        // reads it back: a check box set read-only and then enabled stays disabled, and becomes
        // enabled once read-only is lifted.
        m_widget->setProperty("nHabilitado", on);
        m_widget->setEnabled(on && !(semSomenteLeitura(m_widget) && m_widget->property("nReadOnly").toBool()));
    }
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
    // Stored for setEnabled, which must not switch on a combo box or check box that is still
    // read-only.
    m_widget->setProperty("nReadOnly", on);
    if (semSomenteLeitura(m_widget)) {
        // An invalid value means setEnabled was never called on this widget, which counts as
        // enabled; reading it as a plain bool would leave the widget disabled after read-only is
        // lifted.
        const QVariant habilitado = m_widget->property("nHabilitado");
        m_widget->setEnabled(!on && (!habilitado.isValid() || habilitado.toBool()));
    }
}

void nQtControl::setFocus()
{
    if (!m_widget)
        return;
    // A control on a hidden page gets its page shown first.
    for (QWidget* w = m_widget; w; w = w->parentWidget()) {
        // QTabWidget keeps its pages in an inner QStackedWidget, so a page's parent is the stack
        // and its grandparent the tab widget. The change goes through the tab widget when there is
        // one. The climb goes on to the top, so pages nested inside other pages are all brought
        // forward.
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
    }
    // Comes after the pages are switched, since a widget that is not visible cannot take the
    // keyboard focus at once.
    m_widget->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        e->selectAll();
}

bool nQtControl::canFocus() const
{
    // A control on a page not shown now is not visible, yet it is not hidden itself either, so it
    // still qualifies: setFocus brings its page forward. One hidden by setVisible(false) does not.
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

QLineEdit* nQtControl::edit() const
{
    // Finds the line edit the user really types in, be it the widget itself or one inside a combo
    // box or composite field. Null is a normal answer (memos, lists, fixed combo boxes), so
    // callers must test it.
    if (!m_widget)
        return nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        return c->isEditable() ? c->lineEdit() : nullptr;
    if (auto* l = qobject_cast<nLookupEdit*>(m_widget))
        return l->edit();
    if (auto* d = qobject_cast<nDataEdit*>(m_widget))
        return d->edit();
    if (auto* a = qobject_cast<nArquivoEdit*>(m_widget))
        return a->edit();
    return nullptr;
}

void nQtControl::setValidChars(const QString& chars)
{
    QLineEdit* e = edit();
    if (!e)
        return;
    // The characters are escaped and taken one by one, so "0-9" allows 0, the hyphen and 9, not a
    // range. The star also lets the field be empty. An empty list removes the restriction.
    if (chars.isEmpty())
        e->setValidator(nullptr);
    else
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[%1]*").arg(QRegularExpression::escape(chars))), e));
}

void nQtControl::setLabel(const QString& caption)
{
    if (m_label)
        m_label->setText(caption);
}

void nQtControl::setAlignment(nAlinhamento a)
{
    // Any value other than right or centre falls to left. Vertical centring is added below because
    // setAlignment replaces both directions at once.
    const Qt::Alignment al = a == nAlinhamento::Direita ? Qt::AlignRight
        : a == nAlinhamento::Centro                     ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    if (QLineEdit* e = edit())
        e->setAlignment(al | Qt::AlignVCenter);
    else if (auto* l = qobject_cast<QLabel*>(m_widget))
        l->setAlignment(al | Qt::AlignVCenter);
}

void nQtControl::setTabStop(bool on)
{
    if (m_widget)
        m_widget->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    // In a composite field the inner edit takes the focus, so changing the outer widget alone
    // would leave it reachable with Tab. A plain line edit is its own edit and was already
    // handled.
    if (QLineEdit* e = edit(); e && e != m_widget)
        e->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void nQtControl::setExtraHeight(int pixels)
{
    if (!m_widget)
        return;
    // The other widgets get their size hint plus the extra pixels as minimum height. Starting from
    // the hint, not the current height, keeps repeated calls from adding up; a negative extra
    // counts as zero.
    if (auto* cl = qobject_cast<nCheckList*>(m_widget))
        cl->setAlturaExtra(pixels);
    else
        m_widget->setMinimumHeight(m_widget->sizeHint().height() + qMax(0, pixels));
}

void nQtControl::setListHeight(int rows)
{
    // For a combo box, zero or fewer rows means as many as it has entries at this moment. An empty
    // list widget has no row to measure (the hint is -1), so the font height plus 2 is used: 5
    // rows of 18 pixels with a frame of 1 give 90 + 2 + 4 = 96.
    if (auto* cl = qobject_cast<nCheckList*>(m_widget))
        cl->setLinhasVisiveis(rows);
    else if (auto* c = qobject_cast<QComboBox*>(m_widget))
        c->setMaxVisibleItems(qMax(1, rows > 0 ? rows : c->count()));
    else if (auto* l = qobject_cast<QListWidget*>(m_widget))
        l->setFixedHeight(qMax(1, rows) * qMax(l->sizeHintForRow(0), l->fontMetrics().height() + 2) + 2 * l->frameWidth() + 4);
}

// Carries what a module handed to a control (pop-up menu, key-up handler) on the widget itself.
class nQtControlFiltro : public QObject {
public:
    // A child of the widget, not of the control, so it can outlive the control. The owner pointer
    // must therefore be tested before each use.
    nQtControlFiltro(nQtControl* dono, QWidget* widget) : QObject(widget), m_dono(dono) {}
    void desligar() { m_dono = nullptr; }
    QPointer<QMenu> menu;

    void executar(const std::function<void()>& f)
    {
        if (m_dono && f)
            m_dono->executar(f);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Runs the module's handler when a mapped key is released in the control's own edit. Keys
        // with code 0 and read-only edits are passed over.
        if (m_dono && e->type() == QEvent::KeyRelease && m_dono->m_teclaSolta) {
            auto* k = static_cast<QKeyEvent*>(e);
            QLineEdit* ed = m_dono->edit();
            const int codigo = nCodigoTecla(k->key(), k->modifiers());
            if (ed && o == ed && codigo && !ed->isReadOnly()) {
                // Works on a copy, so a handler that sets another handler on the same control does
                // not destroy itself while running.
                nTeclaSolta h = m_dono->m_teclaSolta;
                m_dono->executar([ed, h, codigo] {
                    const QString atual = ed->text();
                    const QString novo = h(codigo, atual);
                    // Writing only a changed text matters: setText drops the selection and the
                    // undo history, even for the same text.
                    if (novo != atual) {
                        ed->setText(novo);
                        ed->setCursorPosition(int(novo.size()));
                    }
                });
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    nQtControl* m_dono;
};

nQtControlFiltro* nQtControl::filtro()
{
    // Made on first need and then shared by the menu and the key-up handler. The result is null
    // only for a control without a widget.
    if (!m_filtro && m_widget)
        m_filtro = new nQtControlFiltro(this, m_widget);
    return m_filtro;
}

void nQtControl::setPopupMenu(std::vector<nItemMenu> items)
{
    nQtControlFiltro* f = filtro();
    if (!f)
        return;
    // The list of a check list carries the menu; other controls carry it on their edit or themselves.
    QWidget* alvo = m_widget;
    if (auto* cl = qobject_cast<nCheckList*>(m_widget))
        alvo = cl->lista();
    else if (QLineEdit* e = edit())
        alvo = e;
    // The old menu is a child of the target and would otherwise stay alive until that widget dies.
    delete f->menu;
    // Clicks go through the filter rather than straight to the control, so a menu that outlives
    // the control does nothing.
    auto* menu = nCriarMenu(items, alvo, m_widget, [f](const std::function<void()>& fn) { f->executar(fn); });
    menu->setObjectName(QStringLiteral("nMenuControle"));
    f->menu = menu;
    alvo->setContextMenuPolicy(Qt::CustomContextMenu);
    // Must go before the new connection: the earlier lambda holds a plain pointer to the menu just
    // deleted and would still run on the next right click.
    QObject::disconnect(alvo, &QWidget::customContextMenuRequested, f, nullptr);
    QObject::connect(alvo, &QWidget::customContextMenuRequested, f, [alvo, menu](const QPoint& p) {
        QWidget* base = alvo;
        // Scroll areas report the position relative to their viewport, so mapping from the outer
        // widget would shift the menu by the frame or headers.
        if (auto* av = qobject_cast<QAbstractScrollArea*>(alvo))
            base = av->viewport();
        menu->popup(base->mapToGlobal(p));
    });
}

namespace {
void comandoEdicao(QWidget* w, nComandoEdicao c)
{
    // The three editor classes share these method names but no base class that declares them, so a
    // generic lambda is instantiated for each.
    auto run = [c](auto* e) {
        switch (c) {
        case nComandoEdicao::Desfazer: e->undo(); break;
        case nComandoEdicao::Recortar: e->cut(); break;
        case nComandoEdicao::Copiar: e->copy(); break;
        case nComandoEdicao::Colar: e->paste(); break;
        case nComandoEdicao::SelecionarTudo: e->selectAll(); break;
        case nComandoEdicao::Nenhum: break;
        }
    };
    if (auto* t = qobject_cast<QTextEdit*>(w))
        run(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        run(p);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        run(e);
}

void encherMenu(QMenu* menu, const std::vector<nItemMenu>& items, QWidget* editor,
                const std::function<void(const std::function<void()>&)>& executor)
{
    for (const nItemMenu& it : items) {
        // Tested first, so an entry without a caption becomes a separator even if it has sub-items
        // or a command.
        if (it.caption.isEmpty() || it.caption == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        if (!it.itens.empty()) {
            encherMenu(menu->addMenu(it.caption), it.itens, editor, executor);
            continue;
        }
        QAction* a = menu->addAction(it.caption);
        if (!it.atalho.isEmpty())
            a->setShortcut(QKeySequence(it.atalho));
        if (it.comando != nComandoEdicao::Nenhum) {
            // Guarded because the menu may still exist when the editor is gone.
            QPointer<QWidget> alvo(editor);
            const nComandoEdicao c = it.comando;
            QObject::connect(a, &QAction::triggered, menu, [alvo, c] {
                if (alvo)
                    comandoEdicao(alvo, c);
            });
            // A built-in edit command wins: an onClick given on the same item is not connected.
            continue;
        }
        // Copied into the connection, since the item list may be destroyed long before the user
        // clicks.
        auto onClick = it.onClick;
        QObject::connect(a, &QAction::triggered, menu, [executor, onClick] {
            if (onClick)
                executor(onClick);
        });
    }
}
} // namespace

// The menu belongs to `parent`, while edit commands act on `editor`. The executor is called
// without a test, so it must be set if an item has an onClick.
QMenu* nCriarMenu(const std::vector<nItemMenu>& items, QWidget* parent, QWidget* editor,
                  std::function<void(const std::function<void()>&)> executor)
{
    auto* menu = new QMenu(parent);
    encherMenu(menu, items, editor, executor);
    return menu;
}

void nQtControl::InserirTexto(const QString& texto)
{
    if (!m_widget)
        return;
    if (auto* t = qobject_cast<QTextEdit*>(m_widget)) {
        QTextCursor c = t->textCursor();
        c.insertText(texto);
        t->setTextCursor(c);
        t->document()->setModified(true);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget)) {
        QTextCursor c = p->textCursor();
        c.insertText(texto);
        p->setTextCursor(c);
        p->document()->setModified(true);
    } else if (QLineEdit* e = edit()) {
        e->insert(texto);
        // insert() does not send this signal, so whoever waits for the end of editing would miss
        // the new text. The focus event below is for memos only.
        Q_EMIT e->editingFinished();
        return;
    } else {
        return;
    }
    // Memos hand their text to the field when the user leaves them: the same hand-over now.
    QFocusEvent saida(QEvent::FocusOut, Qt::OtherFocusReason);
    // sendEvent delivers at once, so the event can live on the stack, and the hand-over is done
    // before this method returns. The real keyboard focus does not move.
    QCoreApplication::sendEvent(m_widget, &saida);
}

QMenu* nQtControl::menu() const
{
    return m_filtro ? m_filtro->menu.data() : nullptr;
}

void nQtControl::setKeyUpHandler(nTeclaSolta handler)
{
    // Kept even when the control has no edit, though it is then not called. An empty handler
    // switches the reaction off, as the filter tests it on each key. Installing the same filter
    // again does not make it run twice.
    m_teclaSolta = std::move(handler);
    if (QLineEdit* e = edit())
        if (nQtControlFiltro* f = filtro())
            e->installEventFilter(f);
}

void nQtControl::setDefinicoesParametros(const QString& definicoes)
{
    m_definicoes = definicoes;
}

void nQtControl::setFonteDefinicoes(std::function<QString()> fonte)
{
    m_fonte = std::move(fonte);
}

QString nQtControl::definicoesParametros() const
{
    // The source answers for the record shown now; without an answer the last definitions loaded stay.
    if (m_fonte) {
        const QString d = m_fonte();
        if (!d.trimmed().isEmpty())
            return d;
    }
    return m_definicoes;
}

void nQtControl::executar(const std::function<void()>& f) const
{
    // Without an executor the function runs directly, and must not be empty; the filter checks
    // that before calling.
    if (m_executor)
        m_executor(f);
    else
        f();
}

nQtControl::~nQtControl()
{
    // The filter stays with the widget, so its pointer to this control has to be cleared or a
    // later key or menu click would reach a destroyed object.
    if (m_filtro)
        m_filtro->desligar();
}

int nCodigoTecla(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The same key gives another code on the numeric keypad: 5 is 48 + 5 = 53 on the main keys and
    // 96 + 5 = 101 on the keypad. Zero means the key is not reported to handlers.
    const bool teclado = modifiers & Qt::KeypadModifier;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (teclado ? 96 : 48) + (qtKey - Qt::Key_0);
    if (qtKey == Qt::Key_Comma)
        return teclado ? 110 : 188;
    if (qtKey == Qt::Key_Period)
        return teclado ? 194 : 190;
    return 0;
}

// ---------------------------------------------------------------- nQtAction

nQtAction::nQtAction(QAction* action) : m_action(action) {}

void nQtAction::setEnabled(bool on)
{
    if (m_action)
        m_action->setEnabled(on);
}

bool nQtAction::isEnabled() const
{
    return m_action && m_action->isEnabled();
}

void nQtAction::setVisible(bool on)
{
    if (m_action)
        m_action->setVisible(on);
}

void nQtAction::setHint(const QString& hint)
{
    if (!m_action)
        return;
    const QList<QKeySequence> k = m_action->shortcuts();
    // The status tip holds the bare hint and the tool tip adds the first shortcut, as in "Save
    // (Ctrl+S)". setShortCut relies on this split.
    m_action->setStatusTip(hint);
    m_action->setToolTip(k.isEmpty() ? hint : QStringLiteral("%1 (%2)").arg(hint, k.first().toString(QKeySequence::NativeText)));
}

void nQtAction::setShortCut(const QString& shortCut)
{
    if (!m_action)
        return;
    QList<QKeySequence> keys;
    for (const QString& k : shortCut.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys << QKeySequence::fromString(k.trimmed(), QKeySequence::PortableText);
    m_action->setShortcuts(keys);
    // Rebuilds the tool tip with the new first shortcut. The hint is taken from the status tip
    // because the tool tip may already carry the old shortcut; without a hint the action's text
    // serves.
    setHint(m_action->statusTip().isEmpty() ? m_action->text() : m_action->statusTip());
}

void nQtAction::setImage(int imageIndex)
{
    if (m_action && imageIndex >= 0)
        m_action->setIcon(nIcone(imageIndex));
}

void nQtAction::trigger()
{
    if (m_action && m_action->isEnabled())
        m_action->trigger();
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
    // Checkable buttons give their state as "1" or "0", not their caption.
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) : b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    // Gives the stored data of the checked items, not their visible text: items holding 3 and 7
    // give "3;7", and none checked gives an empty text.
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
        // The match is exact, including case. A text not in the list is typed into an editable
        // combo box, while a fixed one keeps its current choice.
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
        // Anything but exactly "1" clears the check, including an empty text or "true".
        if (b->isCheckable())
            b->setChecked(text == QLatin1String("1"));
        else
            b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else
        w->setProperty("text", text);
}
