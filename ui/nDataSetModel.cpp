/*
 * Feeds a table view from a snapshot of a dataset's rows, held as display texts, alignment flags
 * and bookmarks in three lists that share the row index. Dataset events reach aoEvento, which
 * moves the current row, refreshes the headers, appends fetched rows or reloads everything. Both
 * ways of reading go through lerLinhas, which fills the columns chosen by montarColunas. Cells are
 * answered from the snapshot alone, while headers and the current row ask the dataset. m_lendo is
 * set during a read and stops another from starting inside it.
 */
#include "nDataSetModel.h"
#include "TnDMClientDataSet.h"
#include "nDMConexao.h"
#include "nIPaginas.h"
#include "nSchema.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QTimer>

namespace {
// Accepts both separators and evens out the names: "emp; cod" gives EMP and COD.
QStringList nomesCampos(const QString& lista)
{
    QStringList out;
    for (const QString& n : lista.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        out << n.trimmed().toUpper();
    return out;
}
} // namespace

nDataSetModel::nDataSetModel(TnClientDataSet& ds, QObject* parent) : QAbstractTableModel(parent), m_ds(ds)
{
    // The listener holds this model, so the destructor has to remove it. The dataset must outlive
    // the model for that.
    m_listener = ds.addListener([this](const nDataEvent& e) { aoEvento(e); });
    recarregar();
}

nDataSetModel::~nDataSetModel()
{
    m_ds.removeListener(m_listener);
}

void nDataSetModel::aoEvento(const nDataEvent& e)
{
    switch (e.kind) {
    // A move changes no row, so only the new position is announced.
    case nDataEvent::Scrolled:
        emit linhaAtualMudou(linhaAtual());
        break;
    case nDataEvent::StateChanged:
    case nDataEvent::RecordChanged:
        break;
    case nDataEvent::RowsFetched:
        acrescentarLidas();
        break;
    case nDataEvent::FieldDefinitionChanged:
        // A reload is needed only when the field's visibility disagrees with the columns, that is,
        // when it has just been shown or hidden. Other changes of definition only touch the
        // headers.
        if (e.field && (e.field->Visible != (coluna(e.field->FieldName()) >= 0)))
            recarregar();
        else if (!m_colunas.empty())
            emit headerDataChanged(Qt::Horizontal, 0, int(m_colunas.size()) - 1);
        break;
    default:
        if (m_ds.master()) {
            // The detail's own cursor is read later, outside the dataset's own work.
            if (!m_pendente) {
                // Several events before the timer fires lead to one reload. The flag is cleared
                // first, so a later event can ask for another.
                m_pendente = true;
                QTimer::singleShot(0, this, [this] {
                    m_pendente = false;
                    recarregar();
                });
            }
        } else {
            recarregar();
        }
    }
}

void nDataSetModel::montarColunas()
{
    m_colunas.clear();
    const QString propria = m_ds.UpdateTableName();
    for (const auto& f : m_ds.Fields()) {
        if (!f->Visible)
            continue;
        m_colunas.push_back({f->FieldName()});
        const nDefinicao& d = f->Definicao;
        if (d.LinkKeyFields.isEmpty() || d.LinkDescricao.isEmpty() || !m_ds.conexao())
            continue;
        // The name column follows its code column and carries the same field name; the nome flag
        // tells them apart.
        Coluna nome{f->FieldName(), true};
        nome.tabela = nTabelaDoLink(d);
        nome.descricao = d.LinkDescricao.toUpper();
        nome.locais = nomesCampos(d.LinkKeyFields);
        // Without lookup keys, the linked table's key columns are taken to have the local names.
        nome.remotas = d.LinkLookupKeyFields.isEmpty() ? nome.locais : nomesCampos(d.LinkLookupKeyFields);
        // Only a link to another declared table whose name the rows do not show already.
        const nTable* t = nSchema::instance().table(nome.tabela);
        if (!t || !t->column(nome.descricao) || nome.tabela.compare(propria, Qt::CaseInsensitive) == 0
            || nome.locais.size() != nome.remotas.size() || m_ds.FindField(nome.descricao))
            continue;
        bool ok = true;
        // Each key must exist on both sides, or the query of nomeVinculado could not be built.
        // lerLinhas also relies on it when it reads the key fields.
        for (int i = 0; i < nome.locais.size() && ok; ++i)
            ok = m_ds.FindField(nome.locais[i]) && t->column(nome.remotas[i]);
        if (ok)
            m_colunas.push_back(std::move(nome));
    }
}

QString nDataSetModel::nomeVinculado(int coluna, const QVariantList& chave)
{
    Coluna& c = m_colunas[size_t(coluna)];
    QStringList partes;
    for (const QVariant& v : chave) {
        // A key with a blank part points to no row, so no query is made.
        if (v.isNull() || v.toString().isEmpty())
            return {};
        partes << v.toString();
    }
    // The separator keeps the key parts "1" and "23" apart from "12" and "3".
    const QString k = partes.join(QChar(0x1f));
    if (auto it = c.cache.constFind(k); it != c.cache.constEnd())
        return *it;
    QStringList onde;
    // Two keys EMP and COD give "EMP = :p0 and COD = :p1"; the values are bound below in the same
    // order.
    for (int i = 0; i < c.remotas.size(); ++i)
        onde << QStringLiteral("%1 = :p%2").arg(c.remotas[i]).arg(i);
    QString nome;
    nQuery q(*m_ds.conexao(),
             QStringLiteral("select %1 from %2 where %3").arg(c.descricao, c.tabela, onde.join(QStringLiteral(" and "))));
    for (int i = 0; i < chave.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i), chave[i]);
    q.exec();
    if (q.next())
        nome = q.value(0).toString().trimmed();
    // A name not found is stored as empty too, so it is asked for only once. The cache belongs to
    // the column and goes when montarColunas rebuilds the list.
    c.cache.insert(k, nome);
    return nome;
}

void nDataSetModel::lerLinhas(TnClientDataSet& cursor, int desde)
{
    // Fields are looked up once per read instead of once per row.
    std::vector<TnField*> fs;
    std::vector<std::vector<TnField*>> chaves(m_colunas.size());
    for (size_t i = 0; i < m_colunas.size(); ++i) {
        fs.push_back(cursor.FindField(m_colunas[i].campo));
        for (const QString& l : m_colunas[i].locais)
            chaves[i].push_back(cursor.FindField(l));
    }
    if (desde > 0) {
        if (desde >= cursor.RecordCount())
            return;
        // desde counts from 0 and record numbers from 1: with 100 rows already held, reading
        // resumes at record 101.
        cursor.setRecNo(desde + 1);
    } else {
        cursor.First();
    }
    for (; !cursor.Eof(); cursor.Next()) {
        std::vector<QString> linha;
        std::vector<bool> dir;
        for (size_t i = 0; i < fs.size(); ++i) {
            TnField* f = fs[i];
            if (m_colunas[i].nome) {
                QVariantList chave;
                for (TnField* k : chaves[i])
                    chave << k->value();
                linha.push_back(nomeVinculado(int(i), chave));
                dir.push_back(false);
                continue;
            }
            linha.push_back(f ? f->displayText() : QString());
            // Numbers go to the right, except where NomesValores is filled in; an explicit "right"
            // applies to any field.
            dir.push_back(f && ((f->isNumeric() && f->Definicao.NomesValores.isEmpty())
                                || f->Definicao.Alinhamento == QLatin1String("right")));
        }
        m_textos.push_back(std::move(linha));
        m_direita.push_back(std::move(dir));
        m_marcas.push_back(cursor.GetBookmark());
    }
}

void nDataSetModel::recarregar()
{
    // Reading can raise dataset events that lead back here; the nested call ends at once.
    if (m_lendo)
        return;
    m_lendo = true;
    beginResetModel();
    m_textos.clear();
    m_direita.clear();
    m_marcas.clear();
    montarColunas();
    try {
        if (m_ds.Active() && m_ds.State() == nDataSetState::Browse && m_ds.master()) {
            // A detail is read by moving its own cursor, so its position is kept here and restored
            // afterwards, with the controls disabled meanwhile.
            const nBookmark atual = m_ds.GetBookmark();
            m_ds.DisableControls();
            try {
                lerLinhas(m_ds);
            } catch (...) {
                // The controls must be enabled again before the error goes on to the outer
                // handler, which logs it.
                m_ds.EnableControls();
                throw;
            }
            if (atual >= 0 && m_ds.BookmarkValid(atual))
                m_ds.GotoBookmark(atual);
            m_ds.EnableControls();
        } else if (m_ds.Active() && !m_ds.master()) {
            // The clone has a position of its own, so reading leaves the dataset's current record
            // where it is.
            TnClientDataSet cursor;
            cursor.CloneCursor(m_ds, true);
            lerLinhas(cursor);
        }
    } catch (const std::exception& e) {
        // The error stops here so that endResetModel still runs; the view keeps the rows read up
        // to then.
        qWarning("Grade de %s: %s", qPrintable(m_ds.Name), e.what());
    }
    endResetModel();
    m_lendo = false;
    emit linhaAtualMudou(linhaAtual());
}

void nDataSetModel::acrescentarLidas()
{
    // Only an open dataset without a master can be appended to; the others are reloaded whole.
    if (m_lendo || m_ds.master() || !m_ds.Active())
        return recarregar();
    const int antes = int(m_textos.size());
    const int depois = m_ds.RecordCount();
    if (depois <= antes)
        return;
    m_lendo = true;
    // The last row is inclusive: going from 100 to 150 rows announces 100 to 149.
    beginInsertRows({}, antes, depois - 1);
    try {
        TnClientDataSet cursor;
        cursor.CloneCursor(m_ds, true);
        lerLinhas(cursor, antes);
    } catch (const std::exception& e) {
        qWarning("Grade de %s: %s", qPrintable(m_ds.Name), e.what());
    }
    // Exactly the rows the view was told of, whatever was read.
    m_textos.resize(size_t(depois));
    m_direita.resize(size_t(depois), std::vector<bool>(m_colunas.size(), false));
    m_marcas.resize(size_t(depois), -1);
    endInsertRows();
    m_lendo = false;
}

bool nDataSetModel::canFetchMore(const QModelIndex& parent) const
{
    // A table's cells have no children, and nothing more is offered while a read is under way.
    return !parent.isValid() && !m_lendo && m_ds.TemMaisLinhas();
}

void nDataSetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_lendo)
        return;
    try {
        // Nothing is inserted here: rows enter the model when the RowsFetched event reaches
        // acrescentarLidas.
        m_ds.FetchMore();
    } catch (const std::exception& e) {
        qWarning("Grade de %s: %s", qPrintable(m_ds.Name), e.what());
    }
}

int nDataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_textos.size());
}

int nDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant nDataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_textos.size()) || index.column() >= int(m_colunas.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_textos[index.row()][index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment((m_direita[index.row()][index.column()] ? Qt::AlignRight : Qt::AlignLeft)
                                                 | Qt::AlignVCenter));
    return {};
}

QVariant nDataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role == Qt::BackgroundRole && o == Qt::Horizontal && m_coresOrdem) {
        TnField* f = campo(section);
        // With m_coresOrdem on, the fields that order the dataset stand out in yellow and the
        // other headers take the palette's button colour.
        if (f && nCampoOrdena(m_ds, f->FieldName()))
            return QBrush(QColor(Qt::yellow));
        return QGuiApplication::palette().brush(QPalette::Button);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Vertical)
        return section + 1;
    if (colunaDeNome(section)) {
        // A name column borrows its code field's caption: "Cliente" gives "Nome Cliente".
        TnField* codigo = m_ds.FindField(m_colunas[size_t(section)].campo);
        return codigo ? QStringLiteral("Nome ") + codigo->caption() : QVariant();
    }
    TnField* f = campo(section);
    return f ? f->caption() : QVariant();
}

int nDataSetModel::linhaAtual() const
{
    if (!m_ds.Active() || m_ds.IsEmpty())
        return -1;
    // The record is found by bookmark, row by row. One that is not in the snapshot gives -1, as
    // does a closed or empty dataset.
    const nBookmark b = m_ds.GetBookmark();
    for (size_t i = 0; i < m_marcas.size(); ++i)
        if (m_marcas[i] == b)
            return int(i);
    return -1;
}

nBookmark nDataSetModel::bookmark(int row) const
{
    return row >= 0 && row < int(m_marcas.size()) ? m_marcas[row] : -1;
}

TnField* nDataSetModel::campo(int column) const
{
    // A name column has no field of its own, so it gives nullptr although it carries the code's
    // field name.
    if (column < 0 || column >= int(m_colunas.size()) || m_colunas[size_t(column)].nome)
        return nullptr;
    return m_ds.FindField(m_colunas[size_t(column)].campo);
}

bool nDataSetModel::colunaDeNome(int column) const
{
    return column >= 0 && column < int(m_colunas.size()) && m_colunas[size_t(column)].nome;
}

int nDataSetModel::coluna(const QString& fieldName) const
{
    // Name columns are passed over, so a field name leads to the code's column and not to the name
    // beside it.
    for (size_t i = 0; i < m_colunas.size(); ++i)
        if (!m_colunas[i].nome && m_colunas[i].campo.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
