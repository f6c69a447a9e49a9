/*
 * Builds the form fields that combine several widgets, and the filter that makes Enter act as Tab.
 * Each field's constructor lays out its inner widgets, makes one of them the focus proxy and turns
 * the user's changes into alterado. setText loads a value from the program and does not itself
 * emit alterado, so code that fills a form does not look like a user's edit. Choices come as pairs
 * of a caption and a value: the caption is shown and text gives the value.
 */
#include "nCampos.h"
#include "nIcones.h"

#include <QAction>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDate>
#include <QFileDialog>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {
QHBoxLayout* linha(QWidget* w)
{
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    return l;
}

QToolButton* botaoReticencias(QWidget* parent, const QIcon& icon = {})
{
    auto* b = new QToolButton(parent);
    if (icon.isNull())
        b->setText(QStringLiteral("..."));
    else
        b->setIcon(icon);
    // Without a focus policy the button is skipped by Tab, and a click on it leaves the focus in
    // the line edit.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::ArrowCursor);
    return b;
}
} // namespace

nCampoComposto::nCampoComposto(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

// ---------------------------------------------------------------- nDataEdit

nDataEdit::nDataEdit(Formato formato, QWidget* parent) : nCampoComposto(parent), m_formato(formato)
{
    auto* l = linha(this);
    m_edit = new QLineEdit(this);
    // Indexed by Formato, so the masks must stay in the order of the enum. The underscore shows a
    // position not yet typed.
    static const char* kMascaras[] = {"99/99/9999;_", "99/9999;_", "99/99/9999 99:99:99;_", "99:99;_", "99:99:99;_"};
    m_edit->setInputMask(QString::fromLatin1(kMascaras[formato]));
    const int largura = m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16;
    // The width is measured for a full date and time; the shorter formats get 60% of it, so 150
    // becomes 90.
    m_edit->setMaximumWidth(formato == DataHora ? largura : largura * 6 / 10);
    l->addWidget(m_edit);
    if (formato == Data || formato == DataHora || formato == MesAno) {
        m_botao = botaoReticencias(this, nIconeFuncao(QStringLiteral("calendario")));
        m_botao->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo)"));
        l->addWidget(m_botao);
        connect(m_botao, &QToolButton::clicked, this, &nDataEdit::abrirCalendario);
        auto* atalho = new QAction(this);
        atalho->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
        // The focus sits in the inner line edit, so the shortcut has to work from the children as
        // well.
        atalho->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(atalho, &QAction::triggered, this, &nDataEdit::abrirCalendario);
        addAction(atalho);
    }
    l->addStretch(1);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::editingFinished, this, &nCampoComposto::alterado);
}

QString nDataEdit::text() const
{
    // Under a mask, text() still holds the separators of a blank field, so only a digit proves
    // that something was typed. The display text is what is returned, because it keeps the blanks
    // in place: "12/__/____" gives "12/  /" and not "12//".
    const QString t = m_edit->text();
    for (QChar c : t)
        if (c.isDigit())
            return m_edit->displayText().replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    return {};
}

void nDataEdit::setText(const QString& t)
{
    m_edit->setText(t);
}

void nDataEdit::setReadOnly(bool on)
{
    m_edit->setReadOnly(on);
    if (m_botao)
        m_botao->setEnabled(!on);
}

void nDataEdit::abrirCalendario()
{
    if (m_edit->isReadOnly())
        return;
    QMenu menu(this);
    auto* cal = new QCalendarWidget(&menu);
    cal->setGridVisible(true);
    // The first 10 characters are the date in both Data and DataHora.
    QDate atual = QDate::fromString(text().left(10), QStringLiteral("dd/MM/yyyy"));
    // A month has no day, so "03/2024" is read as "01/03/2024".
    if (m_formato == MesAno)
        atual = QDate::fromString(QStringLiteral("01/") + text().left(7), QStringLiteral("dd/MM/yyyy"));
    // A blank or incomplete date opens the calendar on today.
    cal->setSelectedDate(atual.isValid() ? atual : QDate::currentDate());
    auto* wa = new QWidgetAction(&menu);
    wa->setDefaultWidget(cal);
    menu.addAction(wa);
    // The lambda can hold the locals by reference because exec below returns only after the menu
    // has closed.
    connect(cal, &QCalendarWidget::activated, &menu, [&](const QDate& d) {
        QString t = d.toString(m_formato == MesAno ? QStringLiteral("MM/yyyy") : QStringLiteral("dd/MM/yyyy"));
        // The tail from position 10 is the time with its leading space: "05/03/2024 10:30:00"
        // keeps " 10:30:00". A blank field gets midnight.
        if (m_formato == DataHora)
            t += text().size() > 10 ? text().mid(10) : QStringLiteral(" 00:00:00");
        m_edit->setText(t);
        menu.close();
        // Setting a line edit's text does not emit editingFinished, so the choice is announced
        // here.
        emit alterado();
    });
    menu.exec(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
}

// ---------------------------------------------------------------- nLookupEdit

nLookupEdit::nLookupEdit(QWidget* parent) : nCampoComposto(parent)
{
    auto* l = linha(this);
    m_edit = new QLineEdit(this);
    m_edit->setMaximumWidth(110);
    m_botao = botaoReticencias(this, nIconeFuncao(QStringLiteral("localizar")));
    m_botao->setToolTip(QStringLiteral("Consultar (F2)"));
    m_descr = new QLabel(this);
    m_descr->setObjectName(QStringLiteral("descricao"));
    m_descr->setMinimumWidth(120);
    m_descr->setStyleSheet(QStringLiteral("color: palette(dark)"));
    l->addWidget(m_edit);
    l->addWidget(m_botao);
    l->addWidget(m_descr, 1);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::editingFinished, this, &nCampoComposto::alterado);
    // The button and F2 only pass the request on as buscar. The field looks nothing up itself, and
    // its description changes only through setDescricao.
    connect(m_botao, &QToolButton::clicked, this, &nLookupEdit::buscar);
    auto* atalho = new QAction(this);
    atalho->setShortcut(QKeySequence(Qt::Key_F2));
    atalho->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(atalho, &QAction::triggered, this, &nLookupEdit::buscar);
    addAction(atalho);
}

QString nLookupEdit::text() const
{
    return m_edit->text().trimmed();
}

void nLookupEdit::setText(const QString& t)
{
    m_edit->setText(t);
}

void nLookupEdit::setReadOnly(bool on)
{
    m_edit->setReadOnly(on);
    m_botao->setEnabled(!on);
}

void nLookupEdit::setDescricao(const QString& d)
{
    m_descr->setText(d);
}

QString nLookupEdit::descricao() const
{
    return m_descr->text();
}

// ---------------------------------------------------------------- nArquivoEdit

nArquivoEdit::nArquivoEdit(QWidget* parent) : nCampoComposto(parent)
{
    auto* l = linha(this);
    m_edit = new QLineEdit(this);
    auto* b = botaoReticencias(this, QIcon());
    b->setToolTip(QStringLiteral("Procurar arquivo"));
    l->addWidget(m_edit, 1);
    l->addWidget(b);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::editingFinished, this, &nCampoComposto::alterado);
    connect(b, &QToolButton::clicked, this, [this] {
        // The dialog starts from the current text. Cancelling returns an empty name, which leaves
        // the field as it was. Qt's own dialog is asked for because a desktop's native one may
        // read the files it lists (see nInstalarDialogosArquivoSemLeitura).
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Selecionar arquivo"), m_edit->text(), {},
                                                           nullptr, QFileDialog::DontUseNativeDialog);
        if (!f.isEmpty()) {
            m_edit->setText(f);
            emit alterado();
        }
    });
}

QString nArquivoEdit::text() const
{
    return m_edit->text().trimmed();
}

void nArquivoEdit::setText(const QString& t)
{
    m_edit->setText(t);
}

void nArquivoEdit::setReadOnly(bool on)
{
    m_edit->setReadOnly(on);
}

// ---------------------------------------------------------------- nRadioGroup

nRadioGroup::nRadioGroup(const QList<QPair<QString, QString>>& opcoes, QWidget* parent)
    : nCampoComposto(parent), m_opcoes(opcoes)
{
    auto* l = linha(this);
    m_grupo = new QButtonGroup(this);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto* rb = new QRadioButton(opcoes.at(i).first, this);
        // The id is the option's index in m_opcoes; text and setText rely on it to go between
        // button and pair.
        m_grupo->addButton(rb, i);
        l->addWidget(rb);
        if (i == 0)
            setFocusProxy(rb);
    }
    l->addStretch(1);
    // Switching options toggles two buttons, one off and one on. Counting only the one turned on
    // gives a single alterado.
    connect(m_grupo, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            emit alterado();
    });
}

QString nRadioGroup::text() const
{
    // checkedId is -1 when no button is checked, which gives an empty text.
    const int id = m_grupo->checkedId();
    return id >= 0 && id < m_opcoes.size() ? m_opcoes.at(id).second : QString();
}

void nRadioGroup::setText(const QString& t)
{
    // Silences the group and not the buttons, so these still repaint and exclude one another while
    // no alterado goes out.
    const QSignalBlocker b(m_grupo);
    // A value has to match exactly, a caption in any case, and the first match wins.
    for (int i = 0; i < m_opcoes.size(); ++i)
        if (m_opcoes.at(i).second == t || m_opcoes.at(i).first.compare(t, Qt::CaseInsensitive) == 0) {
            m_grupo->button(i)->setChecked(true);
            return;
        }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while a text that matches no option clears them all.
    m_grupo->setExclusive(false);
    for (QAbstractButton* b2 : m_grupo->buttons())
        b2->setChecked(false);
    m_grupo->setExclusive(true);
}

// ---------------------------------------------------------------- nCheckList

nCheckList::nCheckList(const QList<QPair<QString, QString>>& opcoes, QWidget* parent) : nCampoComposto(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_lista = new QListWidget(this);
    l->addWidget(m_lista);
    setOpcoes(opcoes);
    setFocusProxy(m_lista);
    // itemChanged also comes when code alters an item; m_carregando is set around those changes to
    // keep them quiet.
    connect(m_lista, &QListWidget::itemChanged, this, [this] {
        if (!m_carregando)
            emit alterado();
    });
    m_lista->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* todos = new QAction(QStringLiteral("Marcar Todos"), m_lista);
    auto* nenhum = new QAction(QStringLiteral("Desmarcar Todos"), m_lista);
    connect(todos, &QAction::triggered, this, [this] { marcarTodos(true); });
    connect(nenhum, &QAction::triggered, this, [this] { marcarTodos(false); });
    m_lista->addAction(todos);
    m_lista->addAction(nenhum);
}

void nCheckList::setOpcoes(const QList<QPair<QString, QString>>& opcoes)
{
    // Read before the clear, since the ticks are kept only in the items. On the constructor's call
    // the list is still empty.
    const QString marcados = text();
    m_carregando = true;
    m_lista->clear();
    for (const auto& o : opcoes) {
        auto* it = new QListWidgetItem(o.first, m_lista);
        it->setData(Qt::UserRole, o.second);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        it->setCheckState(Qt::Unchecked);
    }
    m_carregando = false;
    // Values no longer listed are dropped: "1;3" on a new list without 3 leaves "1".
    setText(marcados);
    ajustarAltura();
}

void nCheckList::setLinhasVisiveis(int linhas)
{
    m_linhas = linhas;
    ajustarAltura();
}

void nCheckList::setAlturaExtra(int pixels)
{
    m_extra = qMax(0, pixels);
    ajustarAltura();
}

void nCheckList::setExpansivel(bool on)
{
    m_expansivel = on;
    ajustarAltura();
}

int nCheckList::alturaLinha() const
{
    // sizeHintForRow gives -1 for an empty list, and the font's height then decides.
    return qMax(m_lista->sizeHintForRow(0), m_lista->fontMetrics().height() + 2);
}

void nCheckList::ajustarAltura()
{
    // Left to itself, a list of 1 item shows 2 rows, one of 5 shows 5 and one of 30 shows 8.
    const int linhas = m_linhas > 0 ? m_linhas : qBound(2, m_lista->count(), 8);
    const int altura = alturaLinha() * linhas + 2 * m_lista->frameWidth() + 4 + m_extra;
    if (m_expansivel) {
        // Grows with the window, never below the rows asked for.
        m_lista->setMinimumHeight(altura);
        // Lifts the maximum that an earlier setFixedHeight left, at the latest the one made by the
        // constructor.
        m_lista->setMaximumHeight(QWIDGETSIZE_MAX);
        setMinimumHeight(altura);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        m_lista->setFixedHeight(altura);
        setFixedHeight(altura);
    }
}

QString nCheckList::text() const
{
    // Values come out in list order, whatever order setText received them in.
    QStringList out;
    for (int i = 0; i < m_lista->count(); ++i)
        if (m_lista->item(i)->checkState() == Qt::Checked)
            out << m_lista->item(i)->data(Qt::UserRole).toString();
    return out.join(QLatin1Char(';'));
}

void nCheckList::setText(const QString& t)
{
    m_carregando = true;
    // A set, so that ticking every line of a long list stays linear.
    const QStringList partes = t.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QSet<QString> vals(partes.cbegin(), partes.cend());
    for (int i = 0; i < m_lista->count(); ++i) {
        QListWidgetItem* it = m_lista->item(i);
        // The caption is accepted as well as the value. Items not mentioned are unticked, so the
        // text replaces the whole selection.
        const bool on = vals.contains(it->data(Qt::UserRole).toString()) || vals.contains(it->text());
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    m_carregando = false;
}

void nCheckList::setReadOnly(bool on)
{
    m_lista->setEnabled(!on);
}

void nCheckList::marcarTodos(bool on)
{
    // Muting the items one by one lets the whole batch end in a single alterado.
    m_carregando = true;
    for (int i = 0; i < m_lista->count(); ++i)
        m_lista->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    m_carregando = false;
    emit alterado();
}

bool nEnterComoTab::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && !qobject_cast<QPlainTextEdit*>(o)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // With a modifier such as Shift or Ctrl held, Enter goes through untouched.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (auto* le = qobject_cast<QLineEdit*>(o))
                emit le->editingFinished();
            // A refused value keeps the focus (its message was shown once; leaving would show it again).
            for (QObject* p = o; p; p = p->parent())
                if (p->property("nRecusado").toBool())
                    return true;
            // The Tab passes through this same filter, which lets it by as it is not Enter.
            // Returning true then keeps the Enter from the control and its dialog.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(o, &tab);
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}
