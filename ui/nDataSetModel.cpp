#include "nDataSetModel.h"

#include "nIPaginas.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QTimer>

nDataSetModel::nDataSetModel(TnClientDataSet& ds, QObject* parent) : QAbstractTableModel(parent), m_ds(ds)
{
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
    case nDataEvent::Scrolled:
        emit linhaAtualMudou(linhaAtual());
        break;
    case nDataEvent::StateChanged:
    case nDataEvent::RecordChanged:
        break;
    case nDataEvent::FieldDefinitionChanged:
        if (e.field && (e.field->Visible != (coluna(e.field->FieldName()) >= 0)))
            recarregar();
        else if (!m_nomes.empty())
            emit headerDataChanged(Qt::Horizontal, 0, int(m_nomes.size()) - 1);
        break;
    default:
        if (m_ds.master()) {
            // The detail's own cursor is read later, outside the dataset's own work.
            if (!m_pendente) {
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

void nDataSetModel::lerLinhas(TnClientDataSet& cursor)
{
    std::vector<TnField*> fs;
    for (const QString& n : m_nomes)
        fs.push_back(cursor.FindField(n));
    for (cursor.First(); !cursor.Eof(); cursor.Next()) {
        std::vector<QString> linha;
        std::vector<bool> dir;
        for (TnField* f : fs) {
            linha.push_back(f ? f->displayText() : QString());
            dir.push_back(f && f->isNumeric() && f->Definicao.NomesValores.isEmpty());
        }
        m_textos.push_back(std::move(linha));
        m_direita.push_back(std::move(dir));
        m_marcas.push_back(cursor.GetBookmark());
    }
}

void nDataSetModel::recarregar()
{
    if (m_lendo)
        return;
    m_lendo = true;
    beginResetModel();
    m_nomes.clear();
    m_textos.clear();
    m_direita.clear();
    m_marcas.clear();
    for (const auto& f : m_ds.Fields())
        if (f->Visible)
            m_nomes.push_back(f->FieldName());
    try {
        if (m_ds.Active() && m_ds.State() == nDataSetState::Browse && m_ds.master()) {
            const nBookmark atual = m_ds.GetBookmark();
            m_ds.DisableControls();
            try {
                lerLinhas(m_ds);
            } catch (...) {
                m_ds.EnableControls();
                throw;
            }
            if (atual >= 0 && m_ds.BookmarkValid(atual))
                m_ds.GotoBookmark(atual);
            m_ds.EnableControls();
        } else if (m_ds.Active() && !m_ds.master()) {
            TnClientDataSet cursor;
            cursor.CloneCursor(m_ds, true);
            lerLinhas(cursor);
        }
    } catch (const std::exception& e) {
        qWarning("Grade de %s: %s", qPrintable(m_ds.Name), e.what());
    }
    endResetModel();
    m_lendo = false;
    emit linhaAtualMudou(linhaAtual());
}

int nDataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_textos.size());
}

int nDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_nomes.size());
}

QVariant nDataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_textos.size()) || index.column() >= int(m_nomes.size()))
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
        if (f && nCampoOrdena(m_ds, f->FieldName()))
            return QBrush(QColor(Qt::yellow));
        return QGuiApplication::palette().brush(QPalette::Button);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Vertical)
        return section + 1;
    TnField* f = campo(section);
    return f ? f->caption() : QVariant();
}

int nDataSetModel::linhaAtual() const
{
    if (!m_ds.Active() || m_ds.IsEmpty())
        return -1;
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
    return column >= 0 && column < int(m_nomes.size()) ? m_ds.FindField(m_nomes[column]) : nullptr;
}

int nDataSetModel::coluna(const QString& fieldName) const
{
    for (size_t i = 0; i < m_nomes.size(); ++i)
        if (m_nomes[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
