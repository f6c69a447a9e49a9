#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The one place that knows SQLite from PostgreSQL. Business SQL is written in the portable form used
// throughout the system and translated here before it reaches the engine:
//   {EXTRACT(MONTH, x)}          year/month/day/hour/minute/second of a date or timestamp, as an integer
//   LPAD(x, n, 'c')              left-padded text of any value
//   DATEDIFF(day, a, b)          whole days from a to b (b - a)
//   cast(x as date|timestamp)    a date or timestamp value
//   delete from T alias where    alias without AS
// Everything else (||, cast to smallint/varchar, aliases without AS, case, union all) is common to both.
enum class TipoCon { SQLite, PostgreSQL };

class nDialect {
public:
    explicit nDialect(TipoCon kind) : m_kind(kind) {}
    TipoCon kind() const { return m_kind; }

    // Translates one statement. Quoted strings and comments are left alone.
    QString translate(const QString& sql) const;

    QString dateLiteral(const QDate& d) const;
    QString timestampLiteral(const QDateTime& dt) const;
    // Expression for the database's current local date and time.
    QString currentTimestamp() const;
    // Expression for the database's current local date.
    QString currentDate() const;

    // Clause that ends an insert whose rows may exist already: a row clashing with a unique key is
    // skipped, any other failure (a missing value, a type) still fails. Both engines take the standard
    // form; SQLite's "insert or ignore" would also skip rows that break NOT NULL or CHECK.
    QString insertSkippingExisting() const { return QStringLiteral(" on conflict do nothing"); }
    // Clause that ends an insert of one row whose key (`chave`, the table's unique key) may exist already:
    // then `coluna` of the existing row grows by the inserted value instead, in the same statement, so
    // two sessions inserting the same key both count. Both engines take the standard form; the existing
    // row's column is named with its table, as PostgreSQL requires.
    QString insertAddingToExisting(const QString& tabela, const QStringList& chave, const QString& coluna) const;

    // Storage texts used by both engines for binding.
    static QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
    static QString timestampText(const QDateTime& dt);

private:
    TipoCon m_kind;
};
