/*
 * Presents a result table to Qt views without copying it: each request for a cell goes straight to
 * the table, and nTextoValor turns the value into Brazilian-style text. The model does not own the
 * table, so whoever sets it must keep it alive or set another or null first.
 */
#include "nResultTableModel.h"
#include "nDecimal.h"
#include "nResultTable.h"

#include <QDate>
#include <QDateTime>

QString nTextoValor(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // The decimal type gets its id at run time and cannot be a case label, so it is tested before
    // the switch. Scale 0 is shown with 2 places and scale 4 with 4.
    if (v.canConvert<nDecimal>() && v.userType() == qMetaTypeId<nDecimal>()) {
        const nDecimal d = v.value<nDecimal>();
        return d.toBrazilian(qMax(2, d.scale()));
    }
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    // Doubles are rounded to two places: 1234.5 becomes "1.234,50".
    case QMetaType::Double: return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
    default: return v.toString();
    }
}

nResultTableModel::nResultTableModel(const nIResultTable* tabela, QObject* parent)
    : QAbstractTableModel(parent), m_tabela(tabela)
{
}

void nResultTableModel::setTabela(const nIResultTable* tabela)
{
    // The pointer changes between begin and end of the reset, so views drop their old indexes
    // before reading the new table.
    beginResetModel();
    m_tabela = tabela;
    endResetModel();
}

void nResultTableModel::atualizar()
{
    // A full reset makes views reread counts and cells, at the cost of their selection and current
    // cell.
    beginResetModel();
    endResetModel();
}

int nResultTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children; without a table the model is simply
    // empty.
    return parent.isValid() || !m_tabela ? 0 : m_tabela->RowCount();
}

int nResultTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_tabela ? 0 : m_tabela->ColumnCount();
}

QVariant nResultTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_tabela || !index.isValid())
        return {};
    const QVariant v = m_tabela->Value(index.row(), index.column());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return nTextoValor(v);
    if (role == Qt::TextAlignmentRole) {
        const bool numero = v.userType() == qMetaTypeId<nDecimal>() || v.typeId() == QMetaType::Int
            || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
        return QVariant::fromValue(Qt::Alignment((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    // Gives the unformatted value, for callers that need the number or date instead of its text.
    if (role == Qt::UserRole)
        return v;
    return {};
}

QVariant nResultTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole || !m_tabela)
        return {};
    if (o == Qt::Vertical)
        return section + 1;
    // Only nResultTable carries captions; other tables show the column name, as does a column with
    // an empty caption.
    if (auto* t = dynamic_cast<const nResultTable*>(m_tabela)) {
        const auto& c = t->Column(section);
        return c.caption.isEmpty() ? c.nome : c.caption;
    }
    return m_tabela->ColumnName(section);
}
