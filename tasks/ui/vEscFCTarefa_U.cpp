/*
 * Shows the consultation's rows as a tree built from their dotted classifications, while the
 * hidden grid and the dataset keep the actual position and selection. MontarArvore reads the rows,
 * sorts them and hangs them under their headings. Tree items and rows are matched by the bookmark
 * stored in each item: irPara carries a move in the tree to the dataset, and seguirCursor carries
 * a move of the cursor back. The flag m_montando silences both while the tree is being built.
 */
#include "vEscFCTarefa_U.h"
#include "TnClassification.h"
#include "TnDMClientDataSet.h"
#include "nDataSetModel.h"
#include "nSQL.h"

#include <QHash>
#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kBookmark = Qt::UserRole + 1;

// Classification groups as numbers, so that "1.10" follows "1.9" whatever the widths.
QList<qlonglong> grupos(const QString& classif)
{
    // "1.10" gives {1, 10} and "1.9" gives {1, 9}, so comparing the lists puts 9 before 10. A
    // group that isn't a number counts as 0.
    QList<qlonglong> g;
    for (const QString& p : classif.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        g << p.trimmed().toLongLong();
    return g;
}

QString pai(const QString& classif)
{
    // Cuts the last level off: "1.02.003" gives "1.02", and "1" gives an empty string. The result
    // is compared as text, so it finds a heading only when both are written with the same widths.
    const int i = classif.lastIndexOf(QLatin1Char('.'));
    return i < 0 ? QString() : classif.left(i);
}
} // namespace

TvEscFCTarefa::TvEscFCTarefa(nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi, QWidget* parent)
    : TnFrmConsulta(std::move(dm), escolha, multi, parent)
{
}

void TvEscFCTarefa::Montar()
{
    TnFrmConsulta::Montar();
    m_arvore = new QTreeWidget(this);
    m_arvore->setObjectName(QStringLiteral("nArvore"));
    m_arvore->setHeaderLabels({QStringLiteral("Classificação / Descrição"), QStringLiteral("Código")});
    m_arvore->header()->setStretchLastSection(false);
    m_arvore->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_arvore->setSelectionMode(grade()->selectionMode() == QAbstractItemView::ExtendedSelection
                                   ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
    // The tree takes the grid's place; the grid stays as the row cursor of the picking.
    grade()->hide();
    corpo()->addWidget(m_arvore, 1);
    connect(m_arvore, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) { irPara(i); });
    connect(m_arvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) {
        irPara(i);
        emit escolhido();
    });
    // Several rows picked: the grid's selection follows the tree's, as the picking reads the grid.
    connect(m_arvore, &QTreeWidget::itemSelectionChanged, this, [this] {
        auto* modelo = qobject_cast<nDataSetModel*>(grade()->model());
        if (!modelo || grade()->selectionMode() != QAbstractItemView::ExtendedSelection)
            return;
        // Rows are looked up by bookmark because the tree's order differs from the grid's. The
        // selection is built whole and then replaces the old one, so rows no longer picked in the
        // tree drop out.
        QItemSelection sel;
        for (QTreeWidgetItem* i : m_arvore->selectedItems())
            for (int r = 0; r < modelo->rowCount(); ++r)
                if (modelo->bookmark(r) == i->data(0, kBookmark).toLongLong())
                    sel.select(modelo->index(r, 0), modelo->index(r, modelo->columnCount() - 1));
        grade()->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    // A refresh of the rows (F5, a save in the registration) rebuilds the tree.
    connect(grade()->model(), &QAbstractItemModel::modelReset, this, [this] { MontarArvore(); });
    // The search box moves the consultation's cursor: the tree shows where it went.
    if (auto* modelo = qobject_cast<nDataSetModel*>(grade()->model()))
        connect(modelo, &nDataSetModel::linhaAtualMudou, this, [this] { seguirCursor(); });
    MontarArvore();
}

void TvEscFCTarefa::MontarArvore()
{
    if (!m_arvore || m_montando)
        return;
    // Clearing the tree, walking the dataset and setting the current item can all raise the
    // signals tied to irPara and seguirCursor. With the flag set, those return at once and a
    // nested rebuild is refused.
    m_montando = true;
    m_arvore->clear();
    TnClientDataSet& ds = consulta()->cds();
    struct Linha {
        QString classif;
        QList<qlonglong> ordem;
        int tipo;
        QString texto;
        QString codigo;
        nBookmark marca;
    };
    std::vector<Linha> linhas;
    // The walk below leaves the cursor at the end of the rows, so the position is kept here and
    // restored afterwards if it is still valid.
    const nBookmark atual = ds.GetBookmark();
    Proteger([&] {
        // The plan's mask puts every classification into one shape (levels of fixed width).
        const QString mascara =
            PegarValorCampo(consulta()->conexao(), QStringLiteral("OPCAOSISTEMA"), OpcaoMascara).toString();
        const QStringList chave = ds.keyFields();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            Linha l;
            const QString bruto = ds.FieldByName(CampoClassificacao).asString().trimmed();
            l.classif = mascara.isEmpty() || bruto.isEmpty() ? bruto : FormatarClassificacao(mascara, bruto);
            l.ordem = grupos(l.classif);
            l.tipo = ds.FieldByName(CampoTipo).asInteger();
            TnField* descr = ds.FindField(CampoDescricao);
            l.texto = descr ? descr->displayText().trimmed() : l.classif;
            l.codigo = chave.isEmpty() ? QString() : ds.FieldByName(chave.first()).asString();
            l.marca = ds.GetBookmark();
            linhas.push_back(l);
        }
    });
    if (atual >= 0 && ds.BookmarkValid(atual))
        ds.GotoBookmark(atual);
    // A shorter list sorts before a longer one that begins with it, so {1} precedes {1, 9} and {1,
    // 10}. The loop below depends on this: a heading must already be in titulos when its children
    // look for it. Rows with equal classifications keep the dataset's order.
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) { return a.ordem < b.ordem; });
    QHash<QString, QTreeWidgetItem*> titulos;
    QTreeWidgetItem* corrente = nullptr;
    for (const Linha& l : linhas) {
        // Under the heading one level up; an entry whose heading is missing stays at the top.
        QTreeWidgetItem* p = titulos.value(pai(l.classif));
        auto* it = p ? new QTreeWidgetItem(p) : new QTreeWidgetItem(m_arvore);
        it->setText(0, l.texto);
        it->setText(1, l.codigo);
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        it->setData(0, kBookmark, l.marca);
        // Only type 1 rows enter titulos, so an ordinary entry cannot become a parent even if its
        // classification is a prefix of another.
        if (l.tipo == 1) {
            QFont f = it->font(0);
            f.setBold(true);
            it->setFont(0, f);
            titulos.insert(l.classif, it);
        }
        if (l.marca == atual)
            corrente = it;
    }
    m_arvore->expandAll();
    m_arvore->resizeColumnToContents(1);
    if (corrente)
        m_arvore->setCurrentItem(corrente);
    m_montando = false;
}

QAbstractItemView* TvEscFCTarefa::vistaLinhas() const
{
    return m_arvore;
}

// When the move began in the tree, the current item already carries the cursor's bookmark and the
// first check ends the exchange. Otherwise setCurrentItem calls irPara, which finds the dataset
// already on that row and does nothing. If no item matches, the tree stays where it is.
void TvEscFCTarefa::seguirCursor()
{
    if (!m_arvore || m_montando)
        return;
    const nBookmark atual = consulta()->cds().GetBookmark();
    if (QTreeWidgetItem* i = m_arvore->currentItem(); i && i->data(0, kBookmark).toLongLong() == atual)
        return;
    for (QTreeWidgetItemIterator it(m_arvore); *it; ++it)
        if ((*it)->data(0, kBookmark).toLongLong() == atual) {
            m_arvore->setCurrentItem(*it);
            m_arvore->scrollToItem(*it);
            return;
        }
}

// The item is null when the tree loses its current item. Comparing bookmarks first avoids moving
// the dataset to the row it is already on, which is what stops the two directions from calling
// each other in turn.
void TvEscFCTarefa::irPara(QTreeWidgetItem* item)
{
    if (!item || m_montando)
        return;
    const nBookmark b = item->data(0, kBookmark).toLongLong();
    TnClientDataSet& ds = consulta()->cds();
    if (b >= 0 && b != ds.GetBookmark())
        Proteger([&] { ds.GotoBookmark(b); });
}
