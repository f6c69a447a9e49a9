/*
 * Keeps a check-list window in step with its process module, which holds the lines and decides
 * whether there is something to save. AtualizarLista carries that state to the screen; it runs at
 * the end of Montar, after module actions, on parameter changes and when closing is asked. Closing
 * goes the other way first, saving the controls into the parameters before the module is asked.
 */
#include "vEscFPBaixarTarefas_U.h"
#include "nCampos.h"
#include "nPainelParametros.h"
#include "nQtControl.h"
#include "vEscDPBaixarTarefas_U.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QSplitter>

// The base is initialised before m_baixar, so its nDMPtr already holds the module when release()
// empties dm. m_baixar is then a plain typed pointer to the same object and must not be deleted
// here.
TvEscFPBaixarTarefas::TvEscFPBaixarTarefas(nDMPtr<TvEscDPBaixarTarefas> dm, QWidget* parent)
    : TnFrmPowerParam(nDMPtr<TnDMPowerParam>(dm.get()), parent), m_baixar(dm.release())
{
}

// Called while this class's overrides are still in force; from the base destructor virtual calls
// would no longer reach them.
TvEscFPBaixarTarefas::~TvEscFPBaixarTarefas()
{
    Desmontar();
}

void TvEscFPBaixarTarefas::Montar()
{
    TnFrmPowerParam::Montar();
    acaoExecutar()->setText(QStringLiteral("Gravar"));
    acaoExecutar()->setToolTip(QStringLiteral("Gravar (F4)"));
    // Replaces the action's whole shortcut list, so F4 is the one left.
    acaoExecutar()->setShortcuts({QKeySequence(Qt::Key_F4)});
    // The execute action saves: once the run ends, its state follows the unsaved ticks.
    connect(acaoExecutar(), &QAction::triggered, this, [this] { AtualizarLista(); }, Qt::QueuedConnection);
    // The list of lines fills the window (its pop-up menu comes from the module).
    if (auto* lista = qobject_cast<nCheckList*>(painel()->controle(QStringLiteral("pTarefa")))) {
        lista->setLinhasVisiveis(8);
        lista->setExpansivel(true);
        // The parameters' pane takes the room the window gains.
        if (auto* split = findChild<QSplitter*>()) {
            split->setStretchFactor(0, 1);
            for (int i = 1; i < split->count(); ++i)
                split->setStretchFactor(i, 0);
        }
    }
    if (QWidget* ordem = painel()->controle(QStringLiteral("pOrdem")))
        ordem->installEventFilter(this);
    // Ticks and parameter changes reach the module at once; the list and the save state follow.
    connect(painel(), &nPainelParametros::parametroAlterado, this, [this] { AtualizarLista(); });
    AtualizarLista();
}

QMenu* TvEscFPBaixarTarefas::menuLista()
{
    auto* c = static_cast<nQtControl*>(EdFindFieldControl(QStringLiteral("pTarefa")));
    return c ? c->menu() : nullptr;
}

void TvEscFPBaixarTarefas::operar(const std::function<void()>& f)
{
    ExecutarAcaoModulo(f);
}

void TvEscFPBaixarTarefas::ExecutarAcaoModulo(const std::function<void()>& f)
{
    TnFrmPowerParam::ExecutarAcaoModulo(f);
    AtualizarLista();
}

void TvEscFPBaixarTarefas::AtualizarLista()
{
    if (auto* c = qobject_cast<nCheckList*>(painel()->controle(QStringLiteral("pTarefa")))) {
        QListWidget* l = c->lista();
        const std::vector<TvEscDPBaixarTarefas::Linha> linhas = m_baixar->linhas();
        bool igual = l->count() == int(linhas.size());
        // Entries are compared by value and caption, position by position: A, B against B, A
        // differs at index 0 and causes a refill.
        for (int i = 0; igual && i < l->count(); ++i)
            igual = l->item(i)->data(Qt::UserRole).toString() == linhas[i].valor && l->item(i)->text() == linhas[i].caption;
        if (!igual) {
            QList<QPair<QString, QString>> opcoes;
            for (const auto& ln : linhas)
                opcoes << qMakePair(ln.caption, ln.valor);
            // Mutes the list widget while its entries are replaced, so the refill is not reported
            // as a change by the user. The blocker ends with this block.
            const QSignalBlocker b(l);
            c->setOpcoes(opcoes);
        }
    }
    // Also runs when the entries are equal, since ticks can change without the lines changing.
    painel()->DisplayParamsLoad();
    // While a run is on, the action's state is left alone; the queued call connected in Montar
    // comes back here afterwards.
    if (!executando())
        acaoExecutar()->setEnabled(m_baixar->SalvarHabilitado());
}

bool TvEscFPBaixarTarefas::eventFilter(QObject* o, QEvent* e)
{
    // The key still goes on to the base filter after the list is built, so it is not swallowed
    // here. Shift+Tab arrives as Key_Backtab and builds nothing.
    if (e->type() == QEvent::KeyPress && o == painel()->controle(QStringLiteral("pOrdem"))) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Tab || k == Qt::Key_Return || k == Qt::Key_Enter)
            operar([this] { m_baixar->Montar(); });
    }
    return TnFrmPowerParam::eventFilter(o, e);
}

bool TvEscFPBaixarTarefas::PodeFechar()
{
    if (!TnFrmPowerParam::PodeFechar())
        return false;
    // Stays false unless the module's answer is reached, so a failure while saving the controls
    // keeps the window open.
    bool fecha = false;
    Proteger([&] {
        painel()->DisplayParamsSave();
        fecha = m_baixar->PodeFechar();
    });
    AtualizarLista();
    return fecha;
}
