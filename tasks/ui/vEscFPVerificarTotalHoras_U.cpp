/*
 * Adds colours, column visibility and access to the time registration to a process window's result
 * grid. A proxy model placed over the grid's own model answers the appearance roles, asking the
 * module for row kinds and order columns, and passes the rest through. Montar installs the proxy
 * first, then sets up the columns, the actions and the callback that colours the balance.
 */
#include "vEscFPVerificarTotalHoras_U.h"
#include "vEscDPVerificarTotalHoras_U.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTableView>

namespace {

// Colours of the row kinds and of the order columns' titles.
class ModeloCores : public QIdentityProxyModel {
public:
    // The grid is the proxy's QObject parent and so frees it; it is also asked for focus,
    // selection and font whenever a cell is drawn.
    ModeloCores(TvEscDPVerificarTotalHoras* p, QTableView* grade) : QIdentityProxyModel(grade), m_p(p), m_grade(grade) {}

    QVariant data(const QModelIndex& idx, int role) const override
    {
        const int row = idx.row();
        // Rows outside the module's result have no kind to ask for, so the source model answers
        // alone.
        if (row < 0 || row >= m_p->Resultado().RowCount())
            return QIdentityProxyModel::data(idx, role);
        const auto tipo = m_p->tipoLinha(row);
        // A row counts as selected only while the grid has the focus; when the focus leaves,
        // subtotal and total rows get their grey back.
        const bool selecionada = m_grade->hasFocus() && m_grade->selectionModel() &&
                                 m_grade->selectionModel()->isRowSelected(row, QModelIndex());
        if (role == Qt::BackgroundRole && !selecionada) {
            if (tipo == TvEscDPVerificarTotalHoras::SubtotalGrupo)
                return QColor(218, 218, 218);
            if (tipo == TvEscDPVerificarTotalHoras::TotalData)
                return QColor(221, 218, 218);
        }
        // Selected detail rows turn white, while selected subtotals and totals turn bold instead
        // and keep the source's text colour.
        if (selecionada && role == Qt::ForegroundRole && tipo == TvEscDPVerificarTotalHoras::Detalhe)
            return QColor(Qt::white);
        if (selecionada && role == Qt::FontRole && tipo != TvEscDPVerificarTotalHoras::Detalhe) {
            QFont f = m_grade->font();
            f.setBold(true);
            return f;
        }
        return QIdentityProxyModel::data(idx, role);
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // The section number is used directly as a column index of the result, hence the range
        // check. Names are compared without regard to case.
        if (o == Qt::Horizontal && role == Qt::BackgroundRole && section >= 0 &&
            section < m_p->Resultado().ColumnCount()) {
            const QString nome = m_p->Resultado().ColumnName(section);
            for (const QString& c : m_p->colunasOrdem())
                if (c.compare(nome, Qt::CaseInsensitive) == 0)
                    return QColor(Qt::yellow);
        }
        return QIdentityProxyModel::headerData(section, o, role);
    }

private:
    TvEscDPVerificarTotalHoras* m_p;
    QTableView* m_grade;
};

} // namespace

// The base's nDMPtr takes the module before release() empties dm; m_verificar only points to it.
TvEscFPVerificarTotalHoras::TvEscFPVerificarTotalHoras(nDMPtr<TvEscDPVerificarTotalHoras> dm, QWidget* parent)
    : TnFrmPowerParam(nDMPtr<TnDMPowerParam>(dm.get()), parent), m_verificar(dm.release())
{
}

void TvEscFPVerificarTotalHoras::Montar()
{
    TnFrmPowerParam::Montar();
    QTableView* g = grade();
    // Without a grid the rest is skipped, the balance colour included.
    if (!g)
        return;
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setToolTip(QStringLiteral("Duplo Clique para abrir o cadastro de tempo de uso"));
    auto* cores = new ModeloCores(m_verificar, g);
    // The current model must become the proxy's source before the proxy replaces it in the view.
    // setModel also gives the view a new selection model, so the proxy asks the grid for it on
    // each call.
    cores->setSourceModel(g->model());
    g->setModel(cores);
    // The proxy keeps column numbers, so column c of the grid is column c of the result.
    for (int c = 0; c < m_verificar->Resultado().ColumnCount(); ++c)
        g->setColumnHidden(c, !m_verificar->Resultado().Column(c).visivel);
    connect(g, &QTableView::doubleClicked, this, [this] { AbrirCadastro(); });
    auto* abrir = new QAction(QStringLiteral("Abrir cadastro de tempo de uso"), g);
    abrir->setShortcut(QKeySequence(QStringLiteral("Ctrl+Return")));
    // The shortcut answers only while the grid itself has the focus.
    abrir->setShortcutContext(Qt::WidgetShortcut);
    connect(abrir, &QAction::triggered, this, [this] { AbrirCadastro(); });
    g->addAction(abrir);
    // The grid's own actions make up its context menu, so the action added above also appears
    // there.
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The balance in its colour: red below a day's target, blue above.
    m_verificar->setAoMostrarTotais([this](TvEscDPVerificarTotalHoras::CorSaldo cor) {
        auto* saldo = findChild<QLineEdit*>(QStringLiteral("edtSaldoHoras"));
        if (!saldo)
            return;
        QPalette p = saldo->palette();
        // Any other state goes back to the application's text colour; without that, the red or
        // blue of an earlier run would remain.
        p.setColor(QPalette::Text, cor == TvEscDPVerificarTotalHoras::CorSaldo::Vermelho ? QColor(Qt::red)
                                   : cor == TvEscDPVerificarTotalHoras::CorSaldo::Azul   ? QColor(Qt::blue)
                                                                                         : QApplication::palette().color(QPalette::Text));
        saldo->setPalette(p);
    });
}

void TvEscFPVerificarTotalHoras::AbrirCadastro()
{
    Proteger([this] { m_verificar->AbrirCadastroTempoUso(); });
}
