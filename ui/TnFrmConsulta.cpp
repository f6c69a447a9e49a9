/*
 * Shows the rows of a data module in a grid, with an order chooser, a search box and a filter box,
 * and lets other code pick records through it. Montar opens the dataset when needed, builds the
 * controls and ties grid and dataset together, so that a move on either side is followed by the
 * other. EscolherIndice, Localizar and AplicarFiltro act on that one dataset, and Escolhidos reads
 * the chosen rows from it. The free functions at the end create the window, from a registered
 * factory if there is one, and run it in a modal dialog, unless a replacement set by
 * nSetEscolhaConsulta answers instead.
 */
#include "TnFrmConsulta.h"
#include "TnDMConsulta.h"
#include "nConsultaUi.h"
#include "nDataSetModel.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nIcones.h"
#include "nJanelas.h"
#include "nPreferenciasGrade.h"
#include "nRegistry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

// The base is initialised before the members, so it takes the module through dm.get() and
// dm.release() then gives up this pointer's claim. m_dm is only a typed view of the module the
// base holds.
TnFrmConsulta::TnFrmConsulta(nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi, QWidget* parent)
    : TnFrmBase(nDMPtr<TnDataModule>(dm.get()), parent), m_dm(dm.release()), m_escolha(escolha), m_multi(multi)
{
    resize(720, 480);
}

TnFrmConsulta::~TnFrmConsulta()
{
    // Called here because the members and overrides of this class are still in place; in the base
    // destructor they would be gone already.
    Desmontar();
}

void TnFrmConsulta::Montar()
{
    TnClientDataSet& c = m_dm->cds();
    // The page size is set before Open so that the first read already uses it; a size the module
    // chose itself is kept.
    if (!c.Active()) {
        // A window reads large tables in pages, as its grid scrolls.
        if (c.PacketRecords == 0)
            c.PacketRecords = nLinhasPorPagina;
        m_dm->Open();
    }

    if (m_escolha) {
        auto* sel = new QAction(nIconeFuncao(QStringLiteral("concluido")), QStringLiteral("Selecionar"), this);
        sel->setObjectName(QStringLiteral("actSelecionar"));
        sel->setToolTip(QStringLiteral("Escolher o registro (Enter)"));
        connect(sel, &QAction::triggered, this, &TnFrmConsulta::escolhido);
        toolBar()->addAction(sel);
    }
    auto* atualizar = new QAction(nIconeFuncao(QStringLiteral("atualizar")), QStringLiteral("Atualizar"), this);
    atualizar->setShortcut(QKeySequence(Qt::Key_F5));
    atualizar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(atualizar, &QAction::triggered, this, [this] { Proteger([this] { m_dm->Refresh(); }); });
    toolBar()->addAction(atualizar);
    // The shortcut works only while the focus is inside a widget holding the action, so it is
    // added to the window as well as to the tool bar.
    addAction(atualizar);

    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("&Ordem:"), this));
    m_indices = new QComboBox(this);
    m_indices->setObjectName(QStringLiteral("cbIndices"));
    const auto titulo = [&c](const QString& campos) {
        QStringList nomes;
        for (const QString& f : campos.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
            nomes << (c.FindField(f.trimmed()) ? c.FindField(f.trimmed())->caption() : f.trimmed());
        return nomes.join(QStringLiteral(", "));
    };
    // The order the rows have without a chosen index (its fields, else the key), so that what the chooser
    // shows is always the order in effect and a user can go back to it.
    const QString padrao = c.IndexFieldNames().isEmpty() ? c.keyFields().join(';') : c.IndexFieldNames();
    if (!c.Indexes().empty() && !padrao.isEmpty())
        m_indices->addItem(titulo(padrao), QString());
    for (const nIndexDef& i : c.Indexes())
        m_indices->addItem(i.caption.isEmpty() ? titulo(i.fields) : i.caption, i.name);
    static_cast<QLabel*>(barra->itemAt(0)->widget())->setBuddy(m_indices);
    m_indices->setVisible(!c.Indexes().empty());
    barra->itemAt(0)->widget()->setVisible(!c.Indexes().empty());
    // When the dataset's index has no entry in the chooser, the first entry is applied, so list
    // and order agree. m_grade is still null at this point, which is why EscolherIndice tests it.
    const int ativo = m_indices->findData(c.IndexName());
    if (ativo >= 0)
        m_indices->setCurrentIndex(ativo);
    else if (m_indices->count() > 0)
        EscolherIndice(0);
    // activated reports the user's choices only, so the setCurrentIndex calls in this class do not
    // come back through here.
    connect(m_indices, &QComboBox::activated, this, &TnFrmConsulta::EscolherIndice);
    barra->addWidget(m_indices);
    auto* lblLoc = new QLabel(QStringLiteral("&Localizar:"), this);
    m_localizar = new QLineEdit(this);
    m_localizar->setObjectName(QStringLiteral("edLocalizar"));
    m_localizar->setClearButtonEnabled(true);
    lblLoc->setBuddy(m_localizar);
    connect(m_localizar, &QLineEdit::textEdited, this, [this](const QString& t) { Localizar(t); });
    m_localizar->installEventFilter(this);
    barra->addWidget(lblLoc);
    barra->addWidget(m_localizar, 1);
    auto* lblFil = new QLabel(QStringLiteral("&Filtro:"), this);
    m_filtro = new QLineEdit(this);
    m_filtro->setObjectName(QStringLiteral("edFiltro"));
    m_filtro->setPlaceholderText(QStringLiteral("ex.: CODIGOMODULO = 2"));
    m_filtro->setClearButtonEnabled(true);
    lblFil->setBuddy(m_filtro);
    connect(m_filtro, &QLineEdit::returnPressed, this, [this] { AplicarFiltro(m_filtro->text()); });
    barra->addWidget(lblFil);
    barra->addWidget(m_filtro, 1);
    corpo()->addLayout(barra);

    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("nGrade"));
    m_modelo = new nDataSetModel(c, m_grade);
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(m_multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setAlternatingRowColors(true);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 6);
    corpo()->addWidget(m_grade, 1);
    nPrepararGrade(m_grade, m_modelo, c, *this);
    // A title clicked is an order of its own: the chooser shows none of its entries then.
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        if (m_dm->cds().IndexName() == QLatin1String("_titulo"))
            m_indices->setCurrentIndex(-1);
    });
    connect(m_modelo, &nDataSetModel::linhaAtualMudou, this, [this](int row) {
        // selectRow would replace a selection of several rows, so in multi mode the grid only
        // scrolls to the current one.
        if (row >= 0 && !m_multi)
            m_grade->selectRow(row);
        if (row >= 0)
            m_grade->scrollTo(m_modelo->index(row, 0));
    });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        const nBookmark b = m_modelo->bookmark(i.row());
        // The comparison stops the echo: a move made by the dataset selects the row here, whose
        // bookmark is then already the current one.
        if (b >= 0 && b != m_dm->cds().GetBookmark())
            Proteger([&] { m_dm->cds().GotoBookmark(b); });
    });
    connect(m_grade, &QTableView::doubleClicked, this, [this] {
        if (m_escolha)
            emit escolhido();
    });
    if (m_modelo->linhaAtual() >= 0)
        m_grade->selectRow(m_modelo->linhaAtual());
    m_localizar->setFocus();
}

// A TnDMConsulta does its own incremental search; other modules use Locate on one field, ignoring
// case and matching the start of the value. The field is the first of the active index, else the
// first of IndexFieldNames, else the first key field, so an index on NOME;CODIGO searches NOME.
// Without any of them nothing is found.
bool TnFrmConsulta::Localizar(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    bool achou = false;
    Proteger([&] {
        if (auto* c = dynamic_cast<TnDMConsulta*>(m_dm)) {
            achou = c->LocalizarIncremental(texto);
            return;
        }
        TnClientDataSet& ds = m_dm->cds();
        QString campo;
        for (const nIndexDef& i : ds.Indexes())
            if (i.name == ds.IndexName())
                campo = i.fields.section(QRegularExpression(QStringLiteral("[;,]")), 0, 0).trimmed();
        if (campo.isEmpty())
            campo = ds.IndexFieldNames().section(QRegularExpression(QStringLiteral("[;,]")), 0, 0).trimmed();
        if (campo.isEmpty() && !ds.keyFields().isEmpty())
            campo = ds.keyFields().first();
        if (!campo.isEmpty())
            achou = ds.Locate(campo, QVariant(texto), loCaseInsensitive | loPartialKey);
    });
    return achou;
}

QAbstractItemView* TnFrmConsulta::vistaLinhas() const
{
    return m_grade;
}

bool TnFrmConsulta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_localizar && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (QAbstractItemView* v = vistaLinhas()) {
                // The view moves its current row as if it had the focus; the search box keeps it.
                QKeyEvent copia(QEvent::KeyPress, k->key(), k->modifiers());
                QCoreApplication::sendEvent(v, &copia);
                return true;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_escolha) {
                emit escolhido();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return TnFrmBase::eventFilter(watched, event);
}

bool TnFrmConsulta::AplicarFiltro(const QString& filtro)
{
    return Proteger([&] { m_dm->cds().setFilter(filtro.trimmed(), !filtro.trimmed().isEmpty()); });
}

void TnFrmConsulta::EscolherIndice(int i)
{
    if (i < 0 || i >= m_indices->count())
        return;
    m_indices->setCurrentIndex(i);
    const QString nome = m_indices->itemData(i).toString();
    Proteger([&] { m_dm->cds().setIndexName(nome); });
    if (m_grade)
        m_grade->horizontalHeader()->setSortIndicatorShown(false);
}

// Reads by moving the dataset's cursor to each chosen row, so it remembers the current bookmark
// and goes back to it at the end. Rows whose bookmark is no longer valid are left out. In multi
// mode with nothing selected, the current row is used.
QList<QVariantList> TnFrmConsulta::Escolhidos(const QStringList& campos) const
{
    TnClientDataSet& ds = m_dm->cds();
    QList<QVariantList> out;
    if (!ds.Active() || ds.IsEmpty())
        return out;
    QList<nBookmark> marcas;
    if (m_multi)
        for (const QModelIndex& i : m_grade->selectionModel()->selectedRows())
            marcas << m_modelo->bookmark(i.row());
    if (marcas.isEmpty())
        marcas << ds.GetBookmark();
    // Selected rows arrive in selection order; they are sorted by their place in the grid. If rows
    // 0, 1 and 2 hold bookmarks 7, 3 and 9 and the user clicks 9 and then 7, the result is 7, 9. A
    // bookmark the model does not hold keeps -1 and comes first.
    std::sort(marcas.begin(), marcas.end(), [this](nBookmark a, nBookmark b) {
        int ra = -1, rb = -1;
        for (int r = 0; r < m_modelo->rowCount(); ++r) {
            if (m_modelo->bookmark(r) == a)
                ra = r;
            if (m_modelo->bookmark(r) == b)
                rb = r;
        }
        return ra < rb;
    });
    const nBookmark atual = ds.GetBookmark();
    for (nBookmark b : marcas) {
        if (!ds.BookmarkValid(b))
            continue;
        ds.GotoBookmark(b);
        out << ds.values(campos);
    }
    if (ds.BookmarkValid(atual))
        ds.GotoBookmark(atual);
    return out;
}

// ---------------------------------------------------------------- picking from a consultation

namespace {
// A static inside the function is built at the first call, so a registration made while other
// static objects are being built finds it ready.
nEscolhaConsulta& escolhaScript()
{
    static nEscolhaConsulta f;
    return f;
}

QHash<QString, nFabricaConsulta>& fabricasConsulta()
{
    static QHash<QString, nFabricaConsulta> f;
    return f;
}
} // namespace

// Class names are compared trimmed and in upper case; a second registration replaces the first,
// and an empty factory removes it.
void nRegistrarJanelaConsulta(const QString& className, nFabricaConsulta fabrica)
{
    if (fabrica)
        fabricasConsulta().insert(className.trimmed().toUpper(), std::move(fabrica));
    else
        fabricasConsulta().remove(className.trimmed().toUpper());
}

TnFrmConsulta* nCriarJanelaConsulta(nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi, QWidget* parent)
{
    if (auto f = fabricasConsulta().value(dm->ClassName().trimmed().toUpper()))
        return f(std::move(dm), escolha, multi, parent);
    return new TnFrmConsulta(std::move(dm), escolha, multi, parent);
}

void nSetEscolhaConsulta(nEscolhaConsulta f)
{
    escolhaScript() = std::move(f);
}

QList<QVariantList> nEscolherConsultaValores(const QString& consultClass, const QString& campos, bool multi,
                                             QWidget* parent, const QString& filtro)
{
    nDMPtr<TnDataModule> dm = CriarDM(consultClass);
    // Cast before release: if the module is of another kind, dm still owns it and frees it as the
    // exception leaves.
    auto* cad = dynamic_cast<TnDMClientDataSet*>(dm.get());
    if (!cad)
        throw EnError(QStringLiteral("%1 não é uma consulta").arg(consultClass));
    dm.release();
    nDMPtr<TnDMClientDataSet> mod(cad);
    QStringList lista = campos.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (escolhaScript()) {
        if (!mod->Active())
            mod->Open();
        if (!filtro.isEmpty())
            mod->cds().setFilter(filtro, true);
        if (lista.isEmpty())
            lista = mod->cds().keyFields();
        return escolhaScript()(consultClass, *mod, lista);
    }
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("Consulta"));
    auto* lay = new QVBoxLayout(&d);
    lay->setContentsMargins(0, 0, 0, 0);
    TnFrmConsulta* frm = nCriarJanelaConsulta(std::move(mod), true, multi, &d);
    // The values are read from frm after exec, so closing must not delete it; it goes with the
    // dialog that is its parent.
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->setWindowFlags(Qt::Widget);
    // grade() is null until Montar has built the grid, so the window is configured before the
    // Enter action is attached to it.
    frm->Configurar();
    if (!filtro.isEmpty())
        frm->consulta()->cds().setFilter(filtro, true);
    lay->addWidget(frm);
    d.setWindowTitle(frm->windowTitle().isEmpty() ? nTituloJanela(*frm->dm()) : frm->windowTitle());
    d.resize(760, 520);
    nLembrarTamanho(&d, consultClass + QStringLiteral("/escolha"));
    QObject::connect(frm, &TnFrmConsulta::escolhido, &d, &QDialog::accept);
    auto* enter = new QAction(&d);
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    QObject::connect(enter, &QAction::triggered, &d, &QDialog::accept);
    frm->grade()->addAction(enter);
    // Limits this Enter to the grid having the focus: in the filter box it still applies the
    // filter, and the search box handles it in eventFilter.
    enter->setShortcutContext(Qt::WidgetShortcut);
    if (d.exec() != QDialog::Accepted)
        return {};
    if (lista.isEmpty())
        lista = frm->consulta()->cds().keyFields();
    return frm->Escolhidos(lista);
}

// One row gives all its fields, several give only the first field of each. With CODIGO;NOME one
// row reads 10;ANA and two rows read 10;12. A cancelled choice gives an empty string.
QString nEscolherConsulta(const QString& consultClass, const QString& campos, bool multi, const QString&, QWidget* parent)
{
    const QList<QVariantList> linhas = nEscolherConsultaValores(consultClass, campos, multi, parent);
    if (linhas.isEmpty())
        return {};
    QStringList out;
    if (linhas.size() == 1) {
        for (const QVariant& v : linhas.first())
            out << v.toString();
    } else {
        for (const QVariantList& l : linhas)
            out << l.value(0).toString();
    }
    return out.join(QLatin1Char(';'));
}
