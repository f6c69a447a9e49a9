/*
 * Lets a module fill the tabs of a window with grids, parameter panels and embedded windows.
 * nPaginasUi finds or creates tabs and keeps one nPaginaUi wrapper per upper-cased name; the
 * wrapper then builds the controls inside its tab. Widgets are owned by the Qt parent chain while
 * wrappers hold guarded pointers, so a widget destroyed by its window leaves a null instead of a
 * dangling pointer. A grid with a divider changes where later additions land, so the order of the
 * Add calls shapes the page.
 */
#include "nPaginasUi.h"
#include "TnFrmBase.h"
#include "TnpqPowerParam.h"
#include "nDataSetModel.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "nPainelParametros.h"
#include "nRegistry.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QWheelEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// ---------------------------------------------------------------- one page

nPaginaUi::nPaginaUi(QWidget* pagina, QString nome, QString caption)
    : m_pagina(pagina), m_nome(std::move(nome)), m_caption(std::move(caption))
{
    // A page that already has a layout keeps it; if that is not a QVBoxLayout, layout() throws
    // when something is added.
    if (!pagina->layout()) {
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(2, 2, 2, 2);
    }
}

void nPaginaUi::SetCaption(const QString& caption)
{
    m_caption = caption;
    if (!m_pagina)
        return;
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is not the direct
    // parent and has to be searched for upwards. The nearest one is taken and the climb stops
    // there.
    for (QWidget* w = m_pagina->parentWidget(); w; w = w->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(w)) {
            const int i = t->indexOf(m_pagina);
            if (i >= 0)
                t->setTabText(i, caption);
            return;
        }
}

QVBoxLayout* nPaginaUi::layout() const
{
    auto* l = qobject_cast<QVBoxLayout*>(m_pagina->layout());
    if (!l)
        throw EnError(QStringLiteral("A página %1 não pode receber controles").arg(m_nome));
    return l;
}

void nPaginaUi::adicionar(QWidget* w, int stretch)
{
    // Once a divider exists, additions go below it and their stretch is ignored.
    if (m_divisor) {
        m_divisor->addWidget(w);
        // Sizes are set only when the second widget arrives, as one pane alone has nothing to
        // share. The grid's height is weighed against 100000, so with 160 the lower widget takes
        // nearly all the room; a third widget leaves the sizes untouched.
        if (m_divisor->count() == 2)
            m_divisor->setSizes({m_alturaDivisor, 100000});
    } else
        layout()->addWidget(w, stretch);
}

namespace {

// The model is a child of its grid and dies with it. setModel also creates the selection model, so
// handlers on the selection can be connected only after this function has returned.
QTableView* novaGrade(const QString& nome, TnClientDataSet& ds, QWidget* parent, bool coresOrdem)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QStringLiteral("grd") + nome);
    auto* m = new nDataSetModel(ds, g);
    m->setCoresOrdem(coresOrdem);
    g->setModel(m);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    return g;
}

// The grid's current row is the dataset's: moving in one moves the other.
void acompanharLinha(QTableView* g, TnClientDataSet& ds, std::function<void()> aoMover)
{
    // The cast relies on the grid coming from novaGrade, which installs an nDataSetModel.
    auto* m = static_cast<nDataSetModel*>(g->model());
    // Both directions share this flag. Without it, selecting a row would move the dataset, whose
    // notice would select the row again. It is a shared pointer because the lambdas outlive this
    // function.
    auto sincronizando = std::make_shared<bool>(false);
    auto selecionar = [g, sincronizando](int row) {
        if (*sincronizando || row < 0 || row >= g->model()->rowCount())
            return;
        *sincronizando = true;
        // NoUpdate moves the current row without touching the selected ones, so in extended
        // selection the user's marked rows survive a move of the dataset. Other modes select the
        // row as well.
        g->selectionModel()->setCurrentIndex(g->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        if (g->selectionMode() != QAbstractItemView::ExtendedSelection)
            g->selectRow(row);
        *sincronizando = false;
    };
    QObject::connect(m, &nDataSetModel::linhaAtualMudou, g, selecionar);
    // A reset clears the view's current index, so the dataset's row is put back.
    QObject::connect(m, &QAbstractItemModel::modelReset, g, [m, selecionar] { selecionar(m->linhaAtual()); });
    QObject::connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, g,
                     [m, &ds, sincronizando, aoMover](const QModelIndex& atual, const QModelIndex&) {
                         if (*sincronizando || !atual.isValid())
                             return;
                         // Rows are translated through bookmarks. Nothing happens when the dataset
                         // is closed, the bookmark is no longer valid, or the dataset is already
                         // on that row.
                         const nBookmark b = m->bookmark(atual.row());
                         if (b < 0 || !ds.Active() || !ds.BookmarkValid(b) || ds.GetBookmark() == b)
                             return;
                         *sincronizando = true;
                         ds.GotoBookmark(b);
                         *sincronizando = false;
                         // Called after the flag is lowered, and only for moves that began in the
                         // grid: those coming from the dataset stop at the flag check above.
                         if (aoMover)
                             aoMover();
                     });
}

// Wheel notches and Ctrl+Up / Ctrl+Down in the box's controls scroll it by a fixed step.
class nRolagemFixa : public QObject {
public:
    // Parented to the scroll area, so the filter lives exactly as long as the area it points to.
    nRolagemFixa(QScrollArea* area, int passo) : QObject(area), m_area(area), m_passo(passo) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        QScrollBar* b = m_area->verticalScrollBar();
        if (e->type() == QEvent::Wheel) {
            // One notch is 120 units: a delta of 240 gives 2 notches and, with a step of 15,
            // lowers the scroll value by 30. Integer division turns finer touchpad deltas into 0,
            // which leaves the event to its normal handling.
            const int notches = static_cast<QWheelEvent*>(e)->angleDelta().y() / 120;
            if (notches != 0) {
                b->setValue(b->value() - notches * m_passo);
                return true;
            }
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->modifiers() & Qt::ControlModifier) {
                if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
                    // Returning true keeps the key from the focused control, which would otherwise
                    // act on Ctrl+Up or Ctrl+Down itself.
                    b->setValue(b->value() + (k->key() == Qt::Key_Down ? m_passo : -m_passo));
                    return true;
                }
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    QScrollArea* m_area;
    int m_passo;
};

} // namespace

// The plain grid goes straight onto the page's own stack, even after a divider, and is not tied to
// the dataset's current row as the other overload's grid is.
void nPaginaUi::AddGrade(const QString& nome, TnClientDataSet& ds)
{
    layout()->addWidget(novaGrade(nome, ds, m_pagina, false), 1);
}

void nPaginaUi::AddGrade(const QString& nome, TnClientDataSet& ds, const nGradeDef& def)
{
    QWidget* topo = nullptr;
    QTableView* g = nullptr;
    QTableView* det = nullptr;
    // Master and detail grids share a splitter in a 2 to 1 proportion. The detail starts hidden,
    // so the master has all the room until a row is activated.
    if (def.detalhe) {
        auto* s = new QSplitter(Qt::Vertical, m_pagina);
        s->setObjectName(QStringLiteral("spl") + nome);
        g = novaGrade(nome, ds, s, def.ordenarTitulos);
        det = novaGrade(nome + QStringLiteral("Det"), *def.detalhe, s, false);
        s->addWidget(g);
        s->addWidget(det);
        s->setStretchFactor(0, 2);
        s->setStretchFactor(1, 1);
        det->hide();
        topo = s;
    } else {
        g = novaGrade(nome, ds, m_pagina, def.ordenarTitulos);
        topo = g;
    }
    if (def.multiSelecao) {
        g->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The selected rows in the order they were selected.
        auto ordem = std::make_shared<QList<nBookmark>>();
        auto* m = static_cast<nDataSetModel*>(g->model());
        // Rebuilds the order on each change: bookmarks still selected keep their places, then the
        // new ones follow in ascending order. With 5, 2 remembered and 2, 5, 7, 9 now selected,
        // the callback receives 5, 2, 7, 9.
        QObject::connect(g->selectionModel(), &QItemSelectionModel::selectionChanged, g,
                         [g, m, ordem, f = def.aoSelecionar](const QItemSelection&, const QItemSelection&) {
                             QList<nBookmark> agora;
                             for (const QModelIndex& i : g->selectionModel()->selectedRows())
                                 agora << m->bookmark(i.row());
                             QList<nBookmark> nova;
                             for (nBookmark b : std::as_const(*ordem))
                                 if (agora.contains(b))
                                     nova << b;
                             std::sort(agora.begin(), agora.end());
                             for (nBookmark b : std::as_const(agora))
                                 if (!nova.contains(b))
                                     nova << b;
                             *ordem = nova;
                             if (f)
                                 f(nova);
                         });
        // A reset empties the selection without emitting selectionChanged, so the remembered order
        // has to be cleared separately.
        QObject::connect(m, &QAbstractItemModel::modelReset, g, [ordem] { ordem->clear(); });
    } else {
        g->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    if (def.ordenarTitulos) {
        g->horizontalHeader()->setSectionsClickable(true);
        auto* m = static_cast<nDataSetModel*>(g->model());
        // Columns without a field are ignored. Whether Ctrl was held at the click is passed on to
        // nOrdenarPorTitulo.
        QObject::connect(g->horizontalHeader(), &QHeaderView::sectionClicked, g, [m, &ds](int section) {
            if (TnField* f = m->campo(section))
                nOrdenarPorTitulo(ds, f->FieldName(), QApplication::keyboardModifiers() & Qt::ControlModifier);
        });
    }
    std::function<void()> aoMover;
    if (det) {
        // The row-detail panel opens and closes on the activated row and follows the current row.
        QPointer<QTableView> pd(det);
        // While the detail is closed, moving between rows does not call aoAbrirDetalhe; when it is
        // open, each move made in the grid calls it again for the new row. The guarded pointer
        // covers a panel destroyed before its master grid.
        aoMover = [pd, f = def.aoAbrirDetalhe] {
            if (pd && pd->isVisibleTo(pd->parentWidget()) && f)
                f();
        };
        QObject::connect(g, &QAbstractItemView::activated, g,
                         [pd, abrir = def.aoAbrirDetalhe, fechar = def.aoFecharDetalhe](const QModelIndex&) {
                             if (!pd)
                                 return;
                             // isVisibleTo asks whether the panel itself was hidden, so the answer
                             // stays right even when the page is not on screen. The open or close
                             // callback runs before the panel changes state.
                             const bool aberto = pd->isVisibleTo(pd->parentWidget());
                             if (!aberto && abrir)
                                 abrir();
                             if (aberto && fechar)
                                 fechar();
                             pd->setVisible(!aberto);
                         });
    }
    acompanharLinha(g, ds, aoMover);
    // The new splitter goes directly onto the page, not through adicionar, so a second divider is
    // not nested in the first. From here on adicionar targets this one, and the stored height is
    // applied when its second widget arrives.
    if (def.divisor) {
        auto* s = new QSplitter(Qt::Vertical, m_pagina);
        s->setObjectName(QStringLiteral("div") + nome);
        s->setChildrenCollapsible(false);
        s->addWidget(topo);
        layout()->addWidget(s, 1);
        m_divisor = s;
        m_alturaDivisor = def.altura;
    } else {
        adicionar(topo, 1);
    }
}

void nPaginaUi::AddPainelParametros(const QString& nome, TnpqPowerParam& set, bool somenteLeitura, bool rolagem)
{
    auto* p = new nPainelParametros(set, m_pagina);
    p->setObjectName(QStringLiteral("pnl") + nome);
    p->DisplayParamsMake();
    p->DisplayParamsLoad();
    if (somenteLeitura) {
        // Text fields become read-only, so their content can still be selected and copied;
        // buttons, combos and spin boxes have no such property in common and are disabled.
        for (QWidget* w : p->findChildren<QWidget*>()) {
            if (w->inherits("QLineEdit") || w->inherits("QTextEdit") || w->inherits("QPlainTextEdit"))
                w->setProperty("readOnly", true);
            else if (w->inherits("QAbstractButton") || w->inherits("QComboBox") || w->inherits("QAbstractSpinBox"))
                w->setEnabled(false);
        }
    }
    if (rolagem) {
        auto* area = new QScrollArea(m_pagina);
        area->setObjectName(QStringLiteral("scb") + nome);
        area->setWidget(p);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        auto* filtro = new nRolagemFixa(area, 15);
        // The wheel event goes first to the widget under the pointer, so the filter is put on the
        // viewport and on each control the panel has at this moment.
        area->viewport()->installEventFilter(filtro);
        for (QWidget* w : p->findChildren<QWidget*>())
            w->installEventFilter(filtro);
        adicionar(area, 1);
    } else {
        adicionar(p, 0);
    }
    // Remembered for atualizar, which skips panels that have been destroyed meanwhile.
    m_paineis << p;
}

void nPaginaUi::atualizar()
{
    for (const auto& p : std::as_const(m_paineis))
        if (p)
            p->DisplayParamsLoad();
}

// The window is built completely by nCriarJanela, hooks included, before it enters the page; an
// error there leaves the page unchanged.
TnDataModule* nPaginaUi::EmbutirJanela(const QString& className, const QString& sufixo)
{
    nDMPtr<TnDataModule> dm = CriarDM(className, nullptr, sufixo);
    TnFrmBase* w = nCriarJanela(std::move(dm));
    // The window loses its border and fills the page; the page frees it.
    w->setParent(m_pagina, Qt::Widget);
    // The page owns the window now, so closing must not free it. The close action is also
    // disabled, not just hidden, to keep its shortcut from working.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (QAction* fechar = w->findChild<QAction*>(QStringLiteral("ActClose"))) {
        fechar->setEnabled(false);
        fechar->setVisible(false);
    }
    adicionar(w, 1);
    // Changing the parent hides a widget, so it has to be shown again.
    w->show();
    // Only the latest embedded window is remembered; JanelaEmbutida returns null before the first
    // one or after it was destroyed.
    m_janela = w;
    return w->dm();
}

nIForm* nPaginaUi::JanelaEmbutida() const
{
    return m_janela.data();
}

// ---------------------------------------------------------------- the pages of a window

nPaginasUi::~nPaginasUi() = default;

nIPagina* nPaginasUi::CriarTab(const QString& caption, const QString& nome)
{
    QTabWidget* tabs = tabsPaginas();
    if (!tabs)
        return nullptr;
    const QString n = nome.isEmpty() ? nNomeTab(caption) : nome;
    // An existing name returns that page with its old caption and adds no tab. It is not noted in
    // m_criadas either, so LiberarTabs leaves a tab of the window itself alone.
    if (nIPagina* p = Pagina(n))
        return p;
    auto* w = new QWidget(tabs);
    w->setObjectName(n);
    tabs->addTab(w, caption);
    auto p = std::make_shared<nPaginaUi>(w, n, caption);
    m_paginas.insert(n.toUpper(), p);
    m_criadas << n.toUpper();
    return p.get();
}

// The tab widget decides what exists, and the map only caches wrappers. Tabs the window made
// itself are therefore found by object name and wrapped on first request.
nPaginaUi* nPaginasUi::paginaUi(const QString& nome)
{
    QTabWidget* tabs = tabsPaginas();
    if (!tabs)
        return nullptr;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* w = tabs->widget(i);
        if (w->objectName().compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        auto& p = m_paginas[nome.toUpper()];
        // If a tab was destroyed and another took its name, the cached wrapper points to null or
        // to another widget and is replaced. Pointers handed out earlier for that name are then
        // invalid.
        if (!p || p->widget() != w)
            p = std::make_shared<nPaginaUi>(w, w->objectName(), tabs->tabText(i));
        return p.get();
    }
    return nullptr;
}

nIPagina* nPaginasUi::Pagina(const QString& nome)
{
    return paginaUi(nome);
}

int nPaginasUi::PaginaCount() const
{
    QTabWidget* tabs = tabsPaginas();
    return tabs ? tabs->count() : 0;
}

int nPaginasUi::PaginaAtiva() const
{
    QTabWidget* tabs = tabsPaginas();
    return tabs ? tabs->currentIndex() : -1;
}

// Unlike the readers above, which answer 0 or -1 when there are no tabs, this throws for a missing
// tab widget or an index out of range.
void nPaginasUi::SetPaginaAtiva(int index)
{
    QTabWidget* tabs = tabsPaginas();
    if (!tabs || index < 0 || index >= tabs->count())
        throw EnError(QStringLiteral("Página %1 inexistente").arg(index));
    tabs->setCurrentIndex(index);
}

// Reaches only pages that already have a wrapper; others cannot hold panels added through this
// class.
void nPaginasUi::AtualizarPaginas()
{
    for (const auto& p : std::as_const(m_paginas))
        if (p)
            p->atualizar();
}

// Removes the tabs made by CriarTab and keeps the window's own. Page pointers obtained for the
// removed tabs must not be used afterwards.
void nPaginasUi::LiberarTabs()
{
    QTabWidget* tabs = tabsPaginas();
    for (const QString& n : std::as_const(m_criadas)) {
        // Taken out of the map but held by p, so the wrapper lives until its widget has been dealt
        // with.
        auto p = m_paginas.take(n);
        if (tabs && p && p->widget()) {
            const int i = tabs->indexOf(p->widget());
            if (i >= 0)
                tabs->removeTab(i);
            // removeTab only detaches the page, so its widget, with all it contains, is deleted
            // explicitly.
            delete p->widget();
        }
    }
    m_criadas.clear();
}
