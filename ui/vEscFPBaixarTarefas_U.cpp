/*
 * Builds the window in which tasks are ticked and saved, on top of a parameter panel and its
 * module. Ticks and parameters travel from the panel to the module with DisplayParamsSave and back
 * with DisplayParamsLoad. Menu commands and keys go through operar, which saves the panel, runs
 * the command and then calls AtualizarLista to bring the list and the save action in line with the
 * module. Montar must run before any of this, as it wires the menu, the event filter and the
 * signals.
 */
#include "vEscFPBaixarTarefas_U.h"
#include "nCampos.h"
#include "nPainelParametros.h"
#include "vEscDPBaixarTarefas_U.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

// The base gets the module, and m_baixar keeps the same object under its concrete type. Bases are
// initialised before members, so dm.get() is read before dm.release() empties dm.
TvEscFPBaixarTarefas::TvEscFPBaixarTarefas(std::unique_ptr<TvEscDPBaixarTarefas> dm, QWidget* parent)
    : TnFrmPowerParam(std::unique_ptr<TnDMPowerParam>(dm.get()), parent), m_baixar(dm.release())
{
}

TvEscFPBaixarTarefas::~TvEscFPBaixarTarefas()
{
    // Called here because the members of this class still exist; by the time the base destructor
    // runs they are gone.
    Desmontar();
}

void TvEscFPBaixarTarefas::Montar()
{
    // The base goes first, since the execute action and the panel are used right after it.
    TnFrmPowerParam::Montar();
    acaoExecutar()->setText(QStringLiteral("Gravar"));
    acaoExecutar()->setToolTip(QStringLiteral("Gravar (F4)"));
    // setShortcuts replaces the whole list, leaving F4 as the one key. The tooltip names it too,
    // so change both together.
    acaoExecutar()->setShortcuts({QKeySequence(Qt::Key_F4)});
    // The execute action saves: once the run ends, its state follows the unsaved ticks.
    connect(acaoExecutar(), &QAction::triggered, this, [this] { AtualizarLista(); }, Qt::QueuedConnection);
    if (auto* lista = qobject_cast<nCheckList*>(painel()->controle(QStringLiteral("pTarefa")))) {
        lista->lista()->setMinimumHeight(160);
        lista->lista()->setMaximumHeight(QWIDGETSIZE_MAX);
        lista->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_menu = new QMenu(this);
        m_menu->addAction(QStringLiteral("Marcar Todos"), this, [this] { operar([this] { m_baixar->MarcarTodos(true); }); });
        m_menu->addAction(QStringLiteral("Desmarcar Todos"), this,
                          [this] { operar([this] { m_baixar->MarcarTodos(false); }); });
        m_menu->addSeparator();
        m_menu->addAction(QStringLiteral("Executar"), this, [this] { operar([this] { m_baixar->Montar(); }); });
        m_menu->addAction(QStringLiteral("Salvar Alterações"), this,
                          [this] { operar([this] { m_baixar->SalvarAlteracoes(); }); });
        lista->lista()->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in viewport coordinates, so it is the viewport that maps it to the
        // screen.
        connect(lista->lista(), &QWidget::customContextMenuRequested, this,
                [this, lista](const QPoint& p) { m_menu->popup(lista->lista()->viewport()->mapToGlobal(p)); });
    }
    if (QWidget* ordem = painel()->controle(QStringLiteral("pOrdem")))
        ordem->installEventFilter(this);
    // Ticks and parameter changes reach the module at once; the list and the save state follow.
    connect(painel(), &nPainelParametros::parametroAlterado, this, [this] { AtualizarLista(); });
    AtualizarLista();
}

// The panel is saved before f runs, so a command such as Montar or SalvarAlteracoes works on what
// the user sees at that moment.
void TvEscFPBaixarTarefas::operar(const std::function<void()>& f)
{
    Proteger([&] {
        painel()->DisplayParamsSave();
        f();
    });
    AtualizarLista();
}

// Rebuilds the rows only when count, value or caption differ from the module's. Reloading after a
// mere tick therefore keeps the items, and with them the scroll position and current row.
void TvEscFPBaixarTarefas::AtualizarLista()
{
    if (auto* c = qobject_cast<nCheckList*>(painel()->controle(QStringLiteral("pTarefa")))) {
        QListWidget* l = c->lista();
        const std::vector<TvEscDPBaixarTarefas::Linha> linhas = m_baixar->linhas();
        bool igual = l->count() == int(linhas.size());
        // Equal counts are checked first, which keeps linhas[i] in range; the loop stops at the
        // first difference.
        for (int i = 0; igual && i < l->count(); ++i)
            igual = l->item(i)->data(Qt::UserRole).toString() == linhas[i].valor && l->item(i)->text() == linhas[i].caption;
        if (!igual) {
            // Without the blocker, clearing and filling would emit the list's change signals as if
            // the user had ticked something.
            const QSignalBlocker b(l);
            l->clear();
            for (const auto& ln : linhas) {
                auto* it = new QListWidgetItem(ln.caption, l);
                it->setData(Qt::UserRole, ln.valor);
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                // Setting a state is what makes the check box appear. The new items start
                // unticked, so the parameters have to be loaded after the rebuild, not before.
                it->setCheckState(Qt::Unchecked);
            }
        }
    }
    painel()->DisplayParamsLoad();
    // During a run the action's state is left alone; the queued call made in Montar sets it
    // afterwards.
    if (!executando())
        acaoExecutar()->setEnabled(m_baixar->SalvarHabilitado());
}

bool TvEscFPBaixarTarefas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o == painel()->controle(QStringLiteral("pOrdem"))) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Leaving the order field by Tab or confirming it with Enter rebuilds the list in the new
        // order. The event is still passed on below, so Tab goes on to move the focus.
        if (k == Qt::Key_Tab || k == Qt::Key_Return || k == Qt::Key_Enter)
            operar([this] { m_baixar->Montar(); });
    }
    return TnFrmPowerParam::eventFilter(o, e);
}

bool TvEscFPBaixarTarefas::PodeFechar()
{
    if (!TnFrmPowerParam::PodeFechar())
        return false;
    // Starts as false, so a save or check that fails before the assignment keeps the window open.
    bool fecha = false;
    Proteger([&] {
        painel()->DisplayParamsSave();
        fecha = m_baixar->PodeFechar();
    });
    AtualizarLista();
    return fecha;
}
