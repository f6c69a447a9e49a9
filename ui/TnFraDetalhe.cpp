/*
 * Shows a detail dataset as a grid with a small toolbar and lets the user edit it in place. The
 * model keeps a text copy of the rows and refreshes it from dataset events, while the frame turns
 * grid moves and buttons into dataset calls; the resulting events come back as linhaAtualMudou,
 * which selects the matching row. The dataset is thus the one source of the current record. Both
 * classes keep a listener on it and remove it when destroyed, so the detail must outlive the
 * frame. In the row copies, mark -2 stands for the record being inserted.
 */
#include "TnFraDetalhe.h"
#include "TnDMClientDataSet.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nIcones.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------- model

nDetalheModel::nDetalheModel(TnDMClientDataSet& detalhe, bool somenteLeitura, QObject* parent)
    : QAbstractTableModel(parent), m_dm(detalhe), m_ds(detalhe.cds()), m_somenteLeitura(somenteLeitura)
{
    // The callback captures this, so the destructor has to remove it before the model is gone.
    m_listener = m_ds.addListener([this](const nDataEvent& e) { aoEvento(e); });
    recarregar();
}

nDetalheModel::~nDetalheModel()
{
    m_ds.removeListener(m_listener);
}

void nDetalheModel::aoEvento(const nDataEvent& e)
{
    // A move changes no cell text, so only the selection follows and the rows are not read again.
    if (e.kind == nDataEvent::Scrolled) {
        emit linhaAtualMudou(linhaAtual());
        return;
    }
    if (e.kind == nDataEvent::RecordChanged && e.field) {
        // Only the current row changed: its cells show the field values again.
        const int r = linhaAtual();
        // If the current row isn't in the copy, control falls through to the full reload.
        if (r >= 0 && r < int(m_linhas.size())) {
            m_linhas[r] = linhaDoRegistro(m_ds, m_linhas[r].marca);
            emit dataChanged(index(r, 0), index(r, std::max(0, columnCount() - 1)));
            return;
        }
    }
    recarregar();
}

nDetalheModel::Linha nDetalheModel::linhaDoRegistro(TnClientDataSet& ds, nBookmark marca) const
{
    // Works on the live dataset or on a clone. A field that isn't found adds empty texts, which
    // keeps both lists aligned with m_nomes.
    Linha l;
    l.marca = marca;
    for (const QString& n : m_nomes) {
        const TnField* f = ds.FindField(n);
        l.textos.push_back(f ? f->displayText() : QString());
        l.edicao.push_back(f ? f->text() : QString());
    }
    return l;
}

void nDetalheModel::recarregar()
{
    // Reading can raise events that lead back here through aoEvento; without this guard a second
    // model reset would start inside the first.
    if (m_lendo)
        return;
    m_lendo = true;
    beginResetModel();
    // The columns are collected again on each reload, so a change in a field's Visible shows up at
    // the next one.
    m_nomes.clear();
    m_linhas.clear();
    for (const auto& f : m_ds.Fields())
        if (f->Visible)
            m_nomes.push_back(f->FieldName());
    try {
        if (m_ds.Active()) {
            // The saved rows through a cursor of the model's own (the detail's record never moves).
            TnClientDataSet cursor;
            cursor.CloneCursor(m_ds, true);
            for (cursor.First(); !cursor.Eof(); cursor.Next())
                m_linhas.push_back(linhaDoRegistro(cursor, cursor.GetBookmark()));
            // The clone gives the saved values, so the row under edit is replaced with the live
            // ones, found by its bookmark.
            if (m_ds.State() == nDataSetState::Edit) {
                const nBookmark b = m_ds.GetBookmark();
                for (Linha& l : m_linhas)
                    if (l.marca == b)
                        l = linhaDoRegistro(m_ds, b);
            } else if (m_ds.State() == nDataSetState::Insert) {
                // The new record isn't among the saved rows. It goes last, where linhaAtual()
                // expects it: with two saved rows it becomes row 2.
                m_linhas.push_back(linhaDoRegistro(m_ds, -2));
            }
        }
    } catch (const std::exception& e) {
        // The rows read so far are kept, and the reset still has to be closed below or the view
        // would stay out of step with the model.
        qWarning("Grade do detalhe %s: %s", qPrintable(m_ds.Name), e.what());
    }
    endResetModel();
    // Cleared before the signal, so a handler that changes the dataset can cause a new reload.
    m_lendo = false;
    emit linhaAtualMudou(linhaAtual());
}

int nDetalheModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent counts zero.
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int nDetalheModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_nomes.size());
}

QVariant nDetalheModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_linhas.size()) || index.column() >= int(m_nomes.size()))
        return {};
    const Linha& l = m_linhas[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return l.textos[index.column()];
    if (role == Qt::EditRole)
        return l.edicao[index.column()];
    if (role == Qt::TextAlignmentRole) {
        const TnField* f = campo(index.column());
        // Numeric fields with a list in NomesValores are aligned left, like text.
        const bool direita = f && f->isNumeric() && f->Definicao.NomesValores.isEmpty();
        return QVariant::fromValue(Qt::Alignment((direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return {};
}

QVariant nDetalheModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Vertical) {
        // The record being inserted is marked with "*"; the other rows count from 1.
        if (section >= 0 && section < int(m_linhas.size()) && m_linhas[section].marca == -2)
            return QStringLiteral("*");
        return section + 1;
    }
    const TnField* f = campo(section);
    return f ? f->caption() : QVariant();
}

Qt::ItemFlags nDetalheModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const TnField* f = campo(index.column());
    if (!f || m_somenteLeitura || m_ds.ReadOnly || !f->Enabled || index.row() >= int(m_linhas.size()))
        return fl;
    const bool inserindo = m_linhas[index.row()].marca == -2;
    const bool atual = index.row() == linhaAtual();
    // Saved rows keep their key; the current row says what its fields accept now.
    const bool chave = m_ds.keyFields().contains(f->FieldName(), Qt::CaseInsensitive);
    // The condition groups as (inserindo || atual). A key field of a saved row that isn't current
    // is therefore refused, while in the current or new row only the field's ReadOnly decides.
    if (inserindo || atual ? !f->ReadOnly : (!chave && !f->ReadOnly))
        fl |= Qt::ItemIsEditable;
    return fl;
}

void nDetalheModel::irPara(int row)
{
    if (row < 0 || row >= int(m_linhas.size()))
        return;
    // Copied before Post(), since posting can reload m_linhas and leave the row number pointing at
    // another record.
    const nBookmark b = m_linhas[row].marca;
    // The new record is already current, so there is nowhere to go. During an insert the bookmark
    // comparison is skipped, and choosing a saved row leads to the Post() below.
    if (b == -2 || (m_ds.State() != nDataSetState::Insert && b == m_ds.GetBookmark()))
        return;
    // A refused post throws before GotoBookmark, so the pending record remains the current one.
    if (m_ds.State() != nDataSetState::Browse)
        m_ds.Post();
    m_ds.GotoBookmark(b);
}

bool nDetalheModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Not null here: flags() gives no editable flag to a column without a field.
    TnField* f = campo(index.column());
    const QString texto = value.toString();
    const QString nome = f->FieldName();
    try {
        // The move comes first, because Edit() acts on whichever record is current.
        irPara(index.row());
        if (m_ds.State() == nDataSetState::Browse)
            m_ds.Edit();
        // Looked up again by name, after the move and a possible reload.
        TnField& alvo = m_ds.FieldByName(nome);
        // Unchanged text counts as success and skips ChecarConfigurarCampo.
        if (alvo.text() == texto)
            return true;
        alvo.setText(texto);
        m_dm.ChecarConfigurarCampo(nSender(alvo));
    } catch (const std::exception& e) {
        // The grid goes back to the dataset's values before the error is reported.
        recarregar();
        if (onErro)
            onErro(e);
        return false;
    }
    return true;
}

// Gives -1 when there is no current row: dataset closed, empty, or its bookmark absent from the
// copy.
int nDetalheModel::linhaAtual() const
{
    if (!m_ds.Active())
        return -1;
    if (m_ds.State() == nDataSetState::Insert)
        return m_linhas.empty() ? -1 : int(m_linhas.size()) - 1;
    if (m_ds.IsEmpty())
        return -1;
    const nBookmark b = m_ds.GetBookmark();
    for (size_t i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i].marca == b)
            return int(i);
    return -1;
}

nBookmark nDetalheModel::bookmark(int row) const
{
    return row >= 0 && row < int(m_linhas.size()) ? m_linhas[row].marca : -1;
}

// Fields are found by name on each call, so no field pointer is held between reloads.
TnField* nDetalheModel::campo(int column) const
{
    return column >= 0 && column < int(m_nomes.size()) ? m_ds.FindField(m_nomes[column]) : nullptr;
}

int nDetalheModel::coluna(const QString& fieldName) const
{
    for (size_t i = 0; i < m_nomes.size(); ++i)
        if (m_nomes[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// ---------------------------------------------------------------- frame

TnFraDetalhe::TnFraDetalhe(TnDMClientDataSet& detalhe, QWidget* parent)
    : QGroupBox(parent), m_dm(detalhe), m_somenteLeitura(detalhe.infoDetalhe() && detalhe.infoDetalhe()->SomenteLeitura)
{
    // Null when the dataset isn't attached as a detail; the title then comes from
    // tituloCadastro().
    const nInfoDetalhe* info = detalhe.infoDetalhe();
    setTitle(info && !info->Titulo.isEmpty() ? info->Titulo : detalhe.tituloCadastro());
    setObjectName(QStringLiteral("grp") + detalhe.ClassName());
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_barra = new QToolBar(this);
    m_barra->setObjectName(QStringLiteral("bar") + detalhe.ClassName());
    m_barra->setIconSize(QSize(16, 16));
    m_barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    lay->addWidget(m_barra);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("grd") + detalhe.ClassName());
    // Owned by the grid, so it is destroyed after the frame's destructor body and still needs the
    // dataset to remove its own listener.
    m_modelo = new nDetalheModel(detalhe, m_somenteLeitura, m_grade);
    // Reads the frame's onErro at the time of the error, so it can be assigned after construction.
    m_modelo->onErro = [this](const std::exception& e) {
        if (onErro)
            onErro(e);
    };
    // Has to come before the connection to currentRowChanged, because setModel() installs a new
    // selection model.
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(m_somenteLeitura ? QAbstractItemView::NoEditTriggers
                                              : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                    QAbstractItemView::AnyKeyPressed);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 6);
    lay->addWidget(m_grade);

    // A read-only detail gets no actions at all, so acao() returns null for it.
    if (!m_somenteLeitura) {
        criarAcao("Inserir", "Inserir item", "inserir", "Incluir um item", QKeySequence(Qt::CTRL | Qt::Key_Insert),
                  [this] { return Inserir(); });
        criarAcao("Excluir", "Excluir item", "excluir", "Excluir o item", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                  [this] { return Excluir(); });
        criarAcao("Gravar", "Gravar item", "gravar", "Gravar o item", QKeySequence(), [this] { return Gravar(); });
        criarAcao("Cancelar", "Cancelar item", "cancelar", "Cancelar as alterações do item", QKeySequence(),
                  [this] { return Cancelar(); });
    } else {
        m_barra->hide();
    }

    auto selecionar = [this](int row) {
        if (row >= 0)
            m_grade->selectRow(row);
        else
            m_grade->clearSelection();
        atualizarAcoes();
    };
    connect(m_modelo, &nDetalheModel::linhaAtualMudou, this, selecionar);
    // Moving in the grid moves the detail; a refused row keeps the detail (and the grid) where it was.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // Stops the loop: selecting the row after a dataset move fires this signal again, with the
        // detail already on that row.
        if (!i.isValid() || i.row() == m_modelo->linhaAtual())
            return;
        // The reload emits linhaAtualMudou, which puts the selection back on the detail's row.
        if (!proteger([&] { m_modelo->irPara(i.row()); }))
            m_modelo->recarregar();
    });
    // Plain moves reach the buttons through selecionar; this covers changes of state and of the
    // rows.
    m_listener = detalhe.cds().addListener([this](const nDataEvent& e) {
        if (e.kind == nDataEvent::StateChanged || e.kind == nDataEvent::Opened || e.kind == nDataEvent::DataSetChanged)
            atualizarAcoes();
    });
    atualizarAcoes();
}

TnFraDetalhe::~TnFraDetalhe()
{
    m_dm.cds().removeListener(m_listener);
}

QAction* TnFraDetalhe::criarAcao(const QString& nome, const QString& caption, const QString& icone,
                                 const QString& dica, const QKeySequence& atalho, std::function<bool()> f)
{
    auto* a = new QAction(nIconeFuncao(icone), caption, this);
    a->setObjectName(QStringLiteral("act") + nome + m_dm.ClassName());
    a->setToolTip(atalho.isEmpty() ? dica : QStringLiteral("%1 (%2)").arg(dica, atalho.toString(QKeySequence::NativeText)));
    a->setStatusTip(dica);
    if (!atalho.isEmpty())
        a->setShortcut(atalho);
    // The shortcut works only with the focus inside this frame, so two details in one window can
    // share the same keys.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [f] { f(); });
    addAction(a);
    m_barra->addAction(a);
    // Stored in upper case, as acao() looks it up, so the name's case doesn't matter.
    m_acoes.insert(nome.toUpper(), a);
    return a;
}

QAction* TnFraDetalhe::acao(const QString& nome) const
{
    return m_acoes.value(nome.toUpper());
}

// Turns an exception into false plus a call to onErro, so a refusal doesn't escape into Qt's event
// handling.
bool TnFraDetalhe::proteger(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        if (onErro)
            onErro(e);
        return false;
    }
}

void TnFraDetalhe::atualizarAcoes()
{
    TnClientDataSet& c = m_dm.cds();
    const bool editando = c.State() == nDataSetState::Insert || c.State() == nDataSetState::Edit;
    const bool pode = c.Active() && !c.ReadOnly && !m_somenteLeitura;
    if (QAction* a = acao("Inserir"))
        a->setEnabled(pode);
    // Stays enabled on an empty detail during an insert, since Excluir() then drops the new
    // record.
    if (QAction* a = acao("Excluir"))
        a->setEnabled(pode && (!c.IsEmpty() || c.State() == nDataSetState::Insert));
    if (QAction* a = acao("Gravar"))
        a->setEnabled(pode && editando);
    if (QAction* a = acao("Cancelar"))
        a->setEnabled(pode && editando);
}

bool TnFraDetalhe::Inserir()
{
    const bool ok = proteger([this] { m_dm.cds().Append(); });
    if (ok) {
        // The first cell that can be typed into takes the focus.
        const int r = m_modelo->linhaAtual();
        // If no cell is editable, the current cell stays as it is and the grid still takes the
        // focus.
        for (int c = 0; c < m_modelo->columnCount(); ++c) {
            const QModelIndex i = m_modelo->index(r, c);
            if (m_modelo->flags(i) & Qt::ItemIsEditable) {
                m_grade->setCurrentIndex(i);
                break;
            }
        }
        m_grade->setFocus();
    }
    return ok;
}

bool TnFraDetalhe::Excluir()
{
    TnClientDataSet& c = m_dm.cds();
    if (!c.Active() || (c.IsEmpty() && c.State() != nDataSetState::Insert))
        return false;
    // A record that was never saved is dropped without a question.
    if (c.State() == nDataSetState::Insert) {
        c.Cancel();
        return true;
    }
    const QString msg = c.MsgDelete.isEmpty() ? QStringLiteral("Confirma a exclusão do item?") : c.MsgDelete;
    // Any answer other than Sim, including closing the dialog, keeps the item.
    if (nMessageDlg(msg, nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) != nBotao::Sim)
        return false;
    return proteger([&] { c.Delete(); });
}

bool TnFraDetalhe::Gravar()
{
    // Nothing is pending in Browse, so a caller can treat this as saved.
    if (m_dm.cds().State() == nDataSetState::Browse)
        return true;
    return proteger([this] { m_dm.cds().Post(); });
}

bool TnFraDetalhe::Cancelar()
{
    return proteger([this] { m_dm.cds().Cancel(); });
}

// Types text as the cell editor would, through setData and with the same checks. An unknown field,
// a row out of range or a read-only cell gives false.
bool TnFraDetalhe::Digitar(int row, const QString& field, const QString& text)
{
    const int c = m_modelo->coluna(field);
    if (c < 0)
        return false;
    return m_modelo->setData(m_modelo->index(row, c), text, Qt::EditRole);
}
