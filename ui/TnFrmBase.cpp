/*
 * Builds the common frame of a module window, from top to bottom a toolbar, the body, bottom
 * panels and a status bar, and runs module code behind a guard. Configurar ties the module to the
 * window and calls the hooks around Montar. Callbacks pass through the virtual ExecutarAcaoModulo
 * into Proteger, which turns exceptions into messages through MostrarErro. Names are looked up
 * without regard to case in hashes, which own the control and action wrappers.
 */
#include "TnFrmBase.h"
#include "TnStatusBar.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nIcones.h"
#include "nQtControl.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
QString chave(const QString& n)
{
    // Registering and searching both use this key, so " Corpo " and "CORPO" are one entry.
    return n.trimmed().toUpper();
}
} // namespace

TnFrmBase::TnFrmBase(nDMPtr<TnDataModule> dm, QWidget* parent) : QWidget(parent), m_dm(std::move(dm))
{
    // Closing deletes the window, and its destructor frees the module, so windows must be created
    // on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("barraFerramentas"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    lay->addWidget(m_toolBar);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("corpo"));
    m_corpo = new QVBoxLayout(body);
    m_corpo->setContentsMargins(6, 6, 6, 6);
    lay->addWidget(body, 1);
    auto* paineis = new QWidget(this);
    m_paineis = new QVBoxLayout(paineis);
    m_paineis->setContentsMargins(0, 0, 0, 0);
    m_paineis->setSpacing(0);
    lay->addWidget(paineis);
    m_status = new TnStatusBar(this);
    m_status->setVisible(false);
    lay->addWidget(m_status);
    if (m_dm)
        setObjectName(QStringLiteral("frm") + m_dm->ClassName());
}

void TnFrmBase::Desmontar()
{
    // Derived destructors call this before the base destructor does; the flag makes the second
    // call do nothing.
    if (m_desmontada)
        return;
    m_desmontada = true;
    // Controls go before the module: hiding or deleting them may still hand a value to the module.
    hide();
    m_campos.clear();
    m_controles.clear();
    m_acoes.clear();
    // The list is copied because each delete removes an entry from children().
    const QList<QObject*> filhos = children();
    for (QObject* o : filhos)
        if (o->isWidgetType())
            delete o;
}

TnFrmBase::~TnFrmBase()
{
    // The module must outlive the controls and is detached from the window before it is freed.
    // Slots connected directly to fechada run while the module still exists.
    emit fechada();
    Desmontar();
    if (m_dm)
        m_dm->setForm(nullptr);
    m_dm.reset();
}

void TnFrmBase::Configurar()
{
    if (!m_dm)
        return;
    // The form is set before the hooks run, so they can reach it. Exceptions from the hooks or
    // from Montar go to the caller; those from Exibir are shown.
    m_dm->setForm(this);
    m_dm->AntesConfigurar(this);
    Montar();
    m_dm->DepoisConfigurar(this);
    // What DepoisConfigurar set (values, states) is shown.
    Proteger([this] { Exibir(); });
}

nIAction* TnFrmBase::CriarToolButton(const nToolButton& b)
{
    auto* a = new QAction(nIcone(b.imageIndex), b.caption, this);
    // A caption of "&Gerar Notas" gives the name actGerarNotas. Captions must differ, since a
    // second insert under the same key replaces the wrapper and drops the one returned before.
    a->setObjectName(QStringLiteral("act") + QString(b.caption).remove(QLatin1Char('&')).remove(QLatin1Char(' ')));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto onClick = b.onClick;
    connect(a, &QAction::triggered, this, [this, onClick] {
        if (onClick)
            ExecutarAcaoModulo(onClick);
    });
    m_toolBar->addAction(a);
    addAction(a);
    RegistrarAcao(a);
    nIAction* acao = FindAction(a->objectName());
    acao->setHint(b.hint.isEmpty() ? b.caption : b.hint);
    acao->setShortCut(b.shortCut);
    return acao;
}

nIAction* TnFrmBase::FindAction(const QString& name)
{
    return m_acoes.value(chave(name)).get();
}

void TnFrmBase::RegistrarAcao(QAction* action)
{
    m_acoes.insert(chave(action->objectName()), std::make_shared<nQtAction>(action));
}

void TnFrmBase::ExecutarAcaoModulo(const std::function<void()>& f)
{
    Proteger(f);
}

void TnFrmBase::DefinicaoAlterada(const QString&) {}

void TnFrmBase::Fechar()
{
    // Queued: the window may be freed on close, and the handler that asked is still running in it.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

QString TnFrmBase::AddPanel(const QString& name, int height, bool enabled)
{
    auto* f = new QFrame(this);
    f->setObjectName(name);
    f->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    f->setFixedHeight(height);
    f->setEnabled(enabled);
    auto* l = new QHBoxLayout(f);
    l->setContentsMargins(6, 2, 6, 2);
    // The leading stretch pushes the displays to the right edge.
    l->addStretch(1);
    m_paineis->addWidget(f);
    m_panelsByName.insert(chave(name), f);
    return name;
}

QFrame* TnFrmBase::panel(const QString& name) const
{
    return m_panelsByName.value(chave(name));
}

nIControl* TnFrmBase::AddDisplay(const QString& panelName, const QString& name, const QString& label, int labelWidth)
{
    QFrame* f = panel(panelName);
    // A display may name a panel that does not exist yet; it is then created 28 pixels high.
    if (!f)
        f = panel(AddPanel(panelName, 28, true));
    auto* lbl = new QLabel(label, f);
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (labelWidth > 0)
        lbl->setFixedWidth(labelWidth);
    auto* e = new QLineEdit(f);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(110);
    lbl->setBuddy(e);
    // The cast relies on AddPanel giving each panel a QHBoxLayout.
    auto* l = static_cast<QHBoxLayout*>(f->layout());
    l->addWidget(lbl);
    l->addWidget(e);
    return RegistrarControle(name, e, lbl);
}

void TnFrmBase::AddStatusPanel(const QString& name, int width)
{
    m_status->addPanel(width, name);
    m_status->setVisible(true);
}

void TnFrmBase::SetStatusText(const QString& name, const QString& text)
{
    m_status->setPanelText(m_status->panelIndex(name), text);
}

nIControl* TnFrmBase::EdFindFieldControl(const QString& name)
{
    return m_campos.value(chave(name)).get();
}

nIControl* TnFrmBase::FindControl(const QString& name)
{
    // Other controls come first, so one registered under a field's name hides the field here.
    if (auto c = m_controles.value(chave(name)))
        return c.get();
    return EdFindFieldControl(name);
}

QString TnFrmBase::Caption() const
{
    return windowTitle();
}

void TnFrmBase::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

nQtControl* TnFrmBase::RegistrarCampo(const QString& name, QWidget* widget, QLabel* label)
{
    auto c = std::make_shared<nQtControl>(widget, label);
    // The call is virtual, so handlers run through this executor get the derived window's steps
    // around them.
    c->setExecutor([this](const std::function<void()>& f) { ExecutarAcaoModulo(f); });
    m_campos.insert(chave(name), c);
    return c.get();
}

nQtControl* TnFrmBase::RegistrarControle(const QString& name, QWidget* widget, QLabel* label)
{
    auto c = std::make_shared<nQtControl>(widget, label);
    c->setExecutor([this](const std::function<void()>& f) { ExecutarAcaoModulo(f); });
    m_controles.insert(chave(name), c);
    return c.get();
}

void TnFrmBase::MostrarErro(const std::exception& e)
{
    QString texto;
    nIControl* foco = nullptr;
    // The kinds that name a field or parameter are tested first, as they alone lead to a control
    // to focus.
    if (auto* f = dynamic_cast<const EnField*>(&e)) {
        texto = f->message();
        foco = EdFindFieldControl(f->fieldName());
    } else if (auto* p = dynamic_cast<const EnParam*>(&e)) {
        texto = p->message();
        foco = EdFindFieldControl(p->alias());
    } else if (auto* er = dynamic_cast<const EnError*>(&e)) {
        texto = er->message();
    } else {
        texto = QStringLiteral("Erro inesperado: %1").arg(QString::fromLocal8Bit(e.what()));
    }
    if (foco && foco->canFocus())
        foco->setFocus();
    nMessageDlg(texto, nTipoDlg::Erro, {nBotao::Ok});
    // The message box took the focus, so it is given back.
    if (foco && foco->canFocus())
        foco->setFocus();
}

bool TnFrmBase::Proteger(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        MostrarErro(e);
    }
    return false;
}

void TnFrmBase::closeEvent(QCloseEvent* e)
{
    // Starts as false, so an exception in PodeFechar keeps the window open.
    bool pode = false;
    Proteger([&] { pode = PodeFechar(); });
    if (pode)
        e->accept();
    else
        e->ignore();
}
