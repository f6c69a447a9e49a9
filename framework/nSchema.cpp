/*
 * Keeps the declared tables and column additions in one process-wide registry and turns them into
 * DDL for SQLite or PostgreSQL. Tables and changes have to be registered first, because
 * createOrUpgrade works only from what the registry holds when it runs. It compares the version
 * implied by the registry with the one stored in VESCVERSAOBANCO, creates what is absent, adds
 * later columns and records the new version, all in one transaction. New tables and added columns
 * both get their column text from nColumnDDL, so the two paths agree on types.
 */
#include "nSchema.h"
#include "nDMConexao.h"
#include "nExceptions.h"

#include <algorithm>

// The result points into `columns` and is valid only until that vector changes; null means no such
// column.
const nColumn* nTable::column(const QString& n) const
{
    for (const auto& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace ncol {
// Upper-cases the name, so declarations may be written in any case. For numeric columns `size`
// carries the precision.
static nColumn make(const QString& n, nColType t, int size, int scale, bool nn, const QString& def)
{
    nColumn c;
    c.name = n.toUpper();
    c.type = t;
    c.size = size;
    c.scale = scale;
    c.notNull = nn;
    c.defaultSql = def;
    return c;
}
nColumn smallint(const QString& n, bool nn, const QString& d) { return make(n, nColType::SmallInt, 0, 0, nn, d); }
nColumn integer(const QString& n, bool nn, const QString& d) { return make(n, nColType::Integer, 0, 0, nn, d); }
nColumn bigint(const QString& n, bool nn, const QString& d) { return make(n, nColType::BigInt, 0, 0, nn, d); }
nColumn numeric(const QString& n, int p, int s, bool nn, const QString& d) { return make(n, nColType::Numeric, p, s, nn, d); }
nColumn varchar(const QString& n, int size, bool nn, const QString& d) { return make(n, nColType::Varchar, size, 0, nn, d); }
nColumn chr(const QString& n, int size, bool nn, const QString& d) { return make(n, nColType::Char, size, 0, nn, d); }
nColumn yesno(const QString& n, bool nn, const QString& d) { return make(n, nColType::YesNo, 1, 0, nn, d); }
nColumn date(const QString& n, bool nn) { return make(n, nColType::Date, 0, 0, nn, {}); }
nColumn timestamp(const QString& n, bool nn) { return make(n, nColType::Timestamp, 0, 0, nn, {}); }
nColumn memo(const QString& n) { return make(n, nColType::Memo, 0, 0, false, {}); }
nColumn blob(const QString& n) { return make(n, nColType::Blob, 0, 0, false, {}); }
} // namespace ncol

nSchema& nSchema::instance()
{
    // Built on the first call, so a registration made from another file's static initialiser finds
    // it ready.
    static nSchema s;
    return s;
}

void nSchema::addTables(const std::vector<nTable>& tables)
{
    for (const auto& t : tables) {
        if (table(t.name))
            continue;   // registered twice (a stand-in shared by two lists): keep the first
        // Growing the vector may move the tables, so pointers obtained earlier from table() must
        // not be kept across registrations.
        m_tables.push_back(t);
    }
}

// The table name is resolved only during the upgrade, so a change may be registered before its
// table.
void nSchema::addChange(const nSchemaChange& change)
{
    m_changes.push_back(change);
}

const nTable* nSchema::table(const QString& name) const
{
    for (const auto& t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The highest version mentioned anywhere: tables since 1 and 3 with a change at 5 give 5. An empty
// registry gives 1, which keeps 0 free to mean a new database.
int nSchema::version() const
{
    int v = 1;
    for (const auto& t : m_tables)
        v = std::max(v, t.sinceVersion);
    for (const auto& c : m_changes)
        v = std::max(v, c.version);
    return v;
}

QString nColumnDDL(const nDMConexao& con, const nColumn& c)
{
    const bool pg = con.PegarTipoCon() == TipoCon::PostgreSQL;
    QString type;
    switch (c.type) {
    case nColType::SmallInt: type = pg ? "smallint" : "INTEGER"; break;
    case nColType::Integer: type = pg ? "integer" : "INTEGER"; break;
    case nColType::BigInt: type = pg ? "bigint" : "INTEGER"; break;
    case nColType::Numeric:
        // A precision of 0 falls back to 18, so size 0 with scale 2 gives numeric(18,2) on
        // PostgreSQL. SQLite does not enforce precision or scale, so it gets the bare type.
        type = QStringLiteral("numeric(%1,%2)").arg(c.size ? c.size : 18).arg(c.scale);
        if (!pg)
            type = "NUMERIC";
        break;
    case nColType::Varchar: type = QStringLiteral("varchar(%1)").arg(c.size ? c.size : 255); break;
    case nColType::Char:
    case nColType::YesNo: type = QStringLiteral("char(%1)").arg(c.size ? c.size : 1); break;
    case nColType::Date: type = pg ? "date" : "DATE"; break;
    case nColType::Timestamp: type = pg ? "timestamp(3) without time zone" : "TIMESTAMP"; break;
    case nColType::Memo: type = pg ? "text" : "TEXT"; break;
    case nColType::Blob: type = pg ? "bytea" : "BLOB"; break;
    }
    QString s = c.name + ' ' + type;
    // The default is pasted in as SQL, so text must bring its own quotes: yesno("ativo", true,
    // "'1'") ends as ATIVO char(1) default '1' not null.
    if (!c.defaultSql.isEmpty())
        s += QStringLiteral(" default ") + c.defaultSql;
    if (c.notNull)
        s += QStringLiteral(" not null");
    return s;
}

// The table statement comes first because the index statements refer to it; callers must run the
// list in order.
QStringList nSchema::createStatements(const nDMConexao& con, const nTable& t) const
{
    QStringList cols;
    for (const auto& c : t.columns)
        cols << nColumnDDL(con, c);
    if (!t.primaryKey.isEmpty())
        cols << QStringLiteral("primary key (%1)").arg(t.primaryKey.join(','));
    QStringList out;
    out << QStringLiteral("create table %1 (\n  %2\n)").arg(t.name, cols.join(QStringLiteral(",\n  ")));
    for (const auto& i : t.indexes)
        out << QStringLiteral("create %1index %2 on %3 (%4)")
                   .arg(i.unique ? "unique " : "", i.name, t.name, i.columns.join(','));
    return out;
}

int nSchema::createOrUpgrade(nDMConexao& con) const
{
    // The commit at the end is reached only when every step has succeeded, so the version is
    // recorded together with the changes it stands for.
    nTransaction tx(con);
    con.exec(QStringLiteral("create table if not exists VESCVERSAOBANCO (VERSAO integer not null)"));
    int found = 0;
    {
        // max() returns a row even for an empty table, with V null; `found` then stays 0. The
        // block closes the query before any DDL runs.
        nQuery q(con, QStringLiteral("select max(VERSAO) V from VESCVERSAOBANCO"));
        q.exec();
        if (q.next() && !q.isNull("V"))
            found = q.asInt("V");
    }
    const int target = version();
    if (found > target)
        throw EnError(QStringLiteral("O banco de dados está na versão %1, mais nova que a do programa (%2). Atualize o programa.")
                          .arg(found)
                          .arg(target));
    // Read once before the loop. That is enough, because tables created inside the loop get their
    // indexes from createStatements.
    const QSet<QString> indices = con.indexNames();
    for (const auto& t : m_tables) {
        if (con.tableExists(t.name)) {
            // Indexes declared after the table was created.
            for (const auto& i : t.indexes)
                if (!indices.contains(i.name.toUpper()))
                    con.exec(QStringLiteral("create %1index %2 on %3 (%4)")
                                 .arg(i.unique ? "unique " : "", i.name, t.name, i.columns.join(',')));
            // Columns of an existing table are not compared here. A column added only to the
            // table's declaration does not reach older databases; it also needs an nSchemaChange.
            continue;
        }
        for (const QString& s : createStatements(con, t))
            con.exec(s);
    }
    // Columns added after the database's version; a table created just now already has them.
    for (const auto& c : m_changes) {
        // With 3 found and 5 as target, changes of versions 4 and 5 are applied and those up to 3
        // are skipped. They run in registration order, not sorted by version.
        if (c.version <= found || found == 0)
            continue;
        const nTable* t = table(c.table);
        if (!t)
            continue;
        bool has = false;
        {
            // The condition matches no row, but the result still describes the columns, which is
            // all that is needed.
            nQuery q(con, QStringLiteral("select * from %1 where 1=0").arg(t->name));
            q.exec();
            has = q.record().indexOf(c.column.name) >= 0;
        }
        // A not-null column added this way needs a default, since rows already in the table must
        // receive a value.
        if (!has)
            con.exec(QStringLiteral("alter table %1 add column %2").arg(t->name, nColumnDDL(con, c.column)));
    }
    if (found != target) {
        // Deleting before inserting leaves a single row, whatever the table held.
        con.exec(QStringLiteral("delete from VESCVERSAOBANCO"));
        con.exec(QStringLiteral("insert into VESCVERSAOBANCO (VERSAO) values (%1)").arg(target));
    }
    tx.commit();
    return found;
}

// Unlike createOrUpgrade this changes nothing, so the table's existence is tested first; selecting
// from an absent table would fail.
int nSchema::databaseVersion(nDMConexao& con)
{
    if (!con.tableExists(QStringLiteral("VESCVERSAOBANCO")))
        return 0;
    nQuery q(con, QStringLiteral("select max(VERSAO) V from VESCVERSAOBANCO"));
    q.exec();
    return q.next() && !q.isNull("V") ? q.asInt("V") : 0;
}
