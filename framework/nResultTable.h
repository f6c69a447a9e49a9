#pragma once
#include "nDecimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Read access to a table of results (a process's grid): named columns, rows of values. The command line
// prints any such table as JSON; in-memory datasets can offer it too.
class nIResultTable {
public:
    virtual ~nIResultTable() = default;
    virtual int ColumnCount() const = 0;
    virtual QString ColumnName(int col) const = 0;
    virtual int RowCount() const = 0;
    // QString, integers, nDecimal, QDate, QDateTime, bool or null.
    virtual QVariant Value(int row, int col) const = 0;
};

// Column kinds of nResultTable; values are converted to the column's kind when stored.
enum class nTipoColuna { Texto, Inteiro, Decimal, Data, DataHora, Booleano };

// A small in-memory result table with named columns (matched without regard to case), rows of
// QVariant / nDecimal values, keyed look-ups and ordering.
class nResultTable : public nIResultTable {
public:
    struct Coluna {
        QString nome;
        nTipoColuna tipo = nTipoColuna::Texto;
        QString caption;   // header shown by the grid; the name when empty
        bool visivel = true;
    };

    nResultTable() = default;

    void AddColumn(const QString& nome, nTipoColuna tipo = nTipoColuna::Texto, const QString& caption = {});
    void ClearColumns();        // drops columns and rows
    void Clear();               // drops rows only (EmptyDataSet)
    int IndexOfColumn(const QString& nome) const;   // -1 when absent
    const Coluna& Column(int col) const { return m_colunas.at(col); }
    Coluna& Column(int col) { return m_colunas[col]; }

    // Appends an empty row (all null) and returns its index; or a row from values in column order.
    int Append();
    int Append(const QVariantList& valores);
    void Delete(int row);

    void SetValue(int row, const QString& coluna, const QVariant& v);
    void SetValue(int row, int col, const QVariant& v);
    void SetValue(int row, const QString& coluna, const nDecimal& d) { SetValue(row, coluna, QVariant::fromValue(d)); }
    QVariant Value(int row, const QString& coluna) const;
    QString AsString(int row, const QString& coluna) const;
    long long AsInteger(int row, const QString& coluna) const;   // 0 when null
    nDecimal AsDecimal(int row, const QString& coluna) const;    // 0 when null
    QDate AsDate(int row, const QString& coluna) const;

    // Row whose key columns (";"-separated names) equal the values; -1 when none.
    int Locate(const QString& colunas, const QVariantList& valores) const;
    // Orders rows by the columns (";"-separated; stable; nulls first).
    void SortBy(const QString& colunas);

    // nIResultTable
    int ColumnCount() const override { return int(m_colunas.size()); }
    QString ColumnName(int col) const override { return m_colunas.at(col).nome; }
    int RowCount() const override { return int(m_linhas.size()); }
    QVariant Value(int row, int col) const override;

private:
    int col(const QString& nome) const;   // EnError when absent
    QVariant converter(int col, const QVariant& v) const;
    QList<Coluna> m_colunas;
    std::vector<QVariantList> m_linhas;
};

// Compares two result values (numbers, decimals, dates, texts); nulls first.
int nCompareValues(const QVariant& a, const QVariant& b);
