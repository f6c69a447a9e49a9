/*
 * Holds a small table in memory: a list of column descriptions and a vector of rows, each row with
 * one QVariant per column. Values pass through converter on their way in, so a cell is either an
 * invalid QVariant (null) or a value shaped by its column's kind, and the reading, searching and
 * sorting methods build on that. Names are resolved to positions through IndexOfColumn, and an
 * unknown name or a position out of range raises EnError in the methods defined here.
 */
#include "nResultTable.h"
#include "nExceptions.h"

#include <algorithm>

// Only the sign of the result matters: the text branch may return values other than -1 and 1. The
// branches go from exact to loose: nulls, whole numbers, mixed numbers through nDecimal, dates,
// and at last text without regard to case. A QDate against a QDateTime has no branch of its own
// and is compared as text.
int nCompareValues(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const QMetaType dec = QMetaType::fromType<nDecimal>();
    // ULongLong is left out because its upper half does not fit in a long long; numeric accepts
    // it, so such a value is compared as nDecimal instead.
    auto inteiro = [](const QVariant& v) {
        const int id = v.metaType().id();
        return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::Short ||
               id == QMetaType::Bool;
    };
    auto numeric = [&](const QVariant& v) {
        const int id = v.metaType().id();
        return v.metaType() == dec || inteiro(v) || id == QMetaType::ULongLong || id == QMetaType::Double;
    };
    if (inteiro(a) && inteiro(b)) {
        const long long x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Reached when at least one side is not a plain integer. Int 2 against nDecimal 2.5 becomes 2
    // < 2.5 and gives -1.
    if (numeric(a) && numeric(b)) {
        const nDecimal x = a.metaType() == dec ? a.value<nDecimal>() : nDecimal::fromVariant(a);
        const nDecimal y = b.metaType() == dec ? b.value<nDecimal>() : nDecimal::fromVariant(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDate && b.metaType().id() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    if (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

void nResultTable::AddColumn(const QString& nome, nTipoColuna tipo, const QString& caption)
{
    if (IndexOfColumn(nome) >= 0)
        throw EnError(QStringLiteral("Coluna %1 já existe").arg(nome));
    m_colunas.append({nome, tipo, caption, true});
    // Every row must stay as long as m_colunas, because cells are read by column position; rows
    // that already exist get a null in the new column.
    for (auto& l : m_linhas)
        l.append(QVariant());
}

void nResultTable::ClearColumns()
{
    m_colunas.clear();
    m_linhas.clear();
}

void nResultTable::Clear()
{
    m_linhas.clear();
}

int nResultTable::IndexOfColumn(const QString& nome) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int nResultTable::col(const QString& nome) const
{
    const int c = IndexOfColumn(nome);
    if (c < 0)
        throw EnError(QStringLiteral("Coluna %1 não existe").arg(nome));
    return c;
}

int nResultTable::Append()
{
    m_linhas.emplace_back(m_colunas.size(), QVariant());
    return int(m_linhas.size()) - 1;
}

int nResultTable::Append(const QVariantList& valores)
{
    // Fewer values than columns is accepted: with three columns and two values the third cell is
    // null.
    if (valores.size() > m_colunas.size())
        throw EnError(QStringLiteral("Mais valores (%1) que colunas (%2)").arg(valores.size()).arg(m_colunas.size()));
    QVariantList l;
    l.reserve(m_colunas.size());
    for (int i = 0; i < m_colunas.size(); ++i)
        l.append(i < valores.size() ? converter(i, valores[i]) : QVariant());
    // The row is stored only once it is complete, so an exception during conversion leaves the
    // table unchanged.
    m_linhas.push_back(std::move(l));
    return int(m_linhas.size()) - 1;
}

void nResultTable::Delete(int row)
{
    if (row < 0 || row >= RowCount())
        throw EnError(QStringLiteral("Linha fora dos limites: %1").arg(row));
    m_linhas.erase(m_linhas.begin() + row);
}

// The switch goes by the column's kind, and each case returns a value already of that kind as it
// is or converts it. Null input gives an invalid QVariant whatever the kind, which is how nulls
// are stored.
QVariant nResultTable::converter(int c, const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    const bool decimal = v.metaType() == QMetaType::fromType<nDecimal>();
    const int id = v.metaType().id();
    switch (m_colunas[c].tipo) {
    case nTipoColuna::Texto:
        if (id == QMetaType::QString)
            return v;
        return decimal ? QVariant(v.value<nDecimal>().toString()) : QVariant(v.toString());
    case nTipoColuna::Inteiro:
        if (id == QMetaType::LongLong)
            return v;
        if (id == QMetaType::Int)
            return QVariant(qlonglong(*static_cast<const int*>(v.constData())));
        // nDecimal is not a built-in QVariant type, so it is unpacked with value<nDecimal>() and
        // converted by its own method.
        if (decimal)
            return QVariant(qlonglong(v.value<nDecimal>().toLongLong()));
        return QVariant(v.toLongLong());
    case nTipoColuna::Decimal:
        if (decimal)
            return v;
        return QVariant::fromValue(nDecimal::fromVariant(v));
    // A QDateTime loses its time of day here, so two moments of one day become equal in a Data
    // column.
    case nTipoColuna::Data: return QVariant(id == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate());
    case nTipoColuna::DataHora: return QVariant(v.toDateTime());
    case nTipoColuna::Booleano: return QVariant(v.toBool());
    }
    return v;
}

void nResultTable::SetValue(int row, int c, const QVariant& v)
{
    if (row < 0 || row >= RowCount())
        throw EnError(QStringLiteral("Linha fora dos limites: %1").arg(row));
    if (c < 0 || c >= ColumnCount())
        throw EnError(QStringLiteral("Coluna fora dos limites: %1").arg(c));
    m_linhas[row][c] = converter(c, v);
}

void nResultTable::SetValue(int row, const QString& coluna, const QVariant& v)
{
    SetValue(row, col(coluna), v);
}

QVariant nResultTable::Value(int row, int c) const
{
    if (row < 0 || row >= RowCount() || c < 0 || c >= ColumnCount())
        throw EnError(QStringLiteral("Posição fora dos limites: linha %1, coluna %2").arg(row).arg(c));
    return m_linhas[row][c];
}

QVariant nResultTable::Value(int row, const QString& coluna) const
{
    return Value(row, col(coluna));
}

QString nResultTable::AsString(int row, const QString& coluna) const
{
    const QVariant v = Value(row, coluna);
    if (v.metaType() == QMetaType::fromType<nDecimal>())
        return v.value<nDecimal>().toString();
    return v.toString();
}

long long nResultTable::AsInteger(int row, const QString& coluna) const
{
    const QVariant v = Value(row, coluna);
    if (v.metaType() == QMetaType::fromType<nDecimal>())
        return v.value<nDecimal>().toLongLong();
    return v.toLongLong();
}

nDecimal nResultTable::AsDecimal(int row, const QString& coluna) const
{
    const QVariant v = Value(row, coluna);
    // Null cells are stored as invalid variants, so this test answers them with a default nDecimal
    // before any conversion.
    if (!v.isValid())
        return nDecimal();
    if (v.metaType() == QMetaType::fromType<nDecimal>())
        return v.value<nDecimal>();
    return nDecimal::fromVariant(v);
}

QDate nResultTable::AsDate(int row, const QString& coluna) const
{
    return Value(row, coluna).toDate();
}

int nResultTable::Locate(const QString& colunas, const QVariantList& valores) const
{
    QList<int> cols;
    for (const QString& n : colunas.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        cols << col(n.trimmed());
    if (cols.size() != valores.size())
        throw EnError(QStringLiteral("Locate: %1 colunas e %2 valores").arg(cols.size()).arg(valores.size()));
    QVariantList wanted;
    // The wanted values go through the same conversion as stored ones, so the text "7" finds the
    // number 7 in an Inteiro column. A null finds a null cell, and text matches in any letter
    // case.
    for (int i = 0; i < cols.size(); ++i)
        wanted << converter(cols[i], valores[i]);
    for (int r = 0; r < RowCount(); ++r) {
        bool all = true;
        for (int i = 0; i < cols.size() && all; ++i)
            all = nCompareValues(m_linhas[r][cols[i]], wanted[i]) == 0;
        if (all)
            return r;
    }
    return -1;
}

void nResultTable::SortBy(const QString& colunas)
{
    // Names are resolved before sorting starts, so an unknown column raises EnError with the rows
    // still in their old order.
    QList<int> cols;
    for (const QString& n : colunas.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        cols << col(n.trimmed());
    // The first column that differs decides; later ones only break ties. Rows equal in all of them
    // must yield false, as std::stable_sort requires a strict ordering, and they keep their
    // relative order.
    std::stable_sort(m_linhas.begin(), m_linhas.end(), [&](const QVariantList& a, const QVariantList& b) {
        for (int c : cols) {
            const int d = nCompareValues(a[c], b[c]);
            if (d != 0)
                return d < 0;
        }
        return false;
    });
}
