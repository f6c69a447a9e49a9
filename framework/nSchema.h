#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class nDMConexao;

// The schema is declared as data and turned into DDL per engine.
//   Date       SQLite text 'YYYY-MM-DD'            | PostgreSQL date
//   Timestamp  SQLite text 'YYYY-MM-DD HH:MM:SS'   | PostgreSQL timestamp(3) without time zone
//   Numeric    SQLite NUMERIC (read back exact)     | PostgreSQL numeric(p,s)
//   YesNo      char(1) holding '1' or '0'
enum class nColType { SmallInt, Integer, BigInt, Numeric, Varchar, Char, YesNo, Date, Timestamp, Memo, Blob };

struct nColumn {
    QString name;
    nColType type = nColType::Integer;
    int size = 0;        // varchar/char length, numeric precision
    int scale = 0;       // numeric scale
    bool notNull = false;
    QString defaultSql;  // portable default literal such as "0", "'1'", "-1"
};

struct nIndex {
    QString name;
    QStringList columns;
    bool unique = false;
};

struct nTable {
    QString name;
    std::vector<nColumn> columns;
    QStringList primaryKey;
    std::vector<nIndex> indexes;
    QString owner;       // "vEsc" for the module's own tables, otherwise the suite module that owns it
    int sinceVersion = 1;

    const nColumn* column(const QString& name) const;
};

// Column shorthands for table declarations.
namespace ncol {
nColumn smallint(const QString& name, bool notNull = false, const QString& def = {});
nColumn integer(const QString& name, bool notNull = false, const QString& def = {});
nColumn bigint(const QString& name, bool notNull = false, const QString& def = {});
nColumn numeric(const QString& name, int precision, int scale, bool notNull = false, const QString& def = {});
nColumn varchar(const QString& name, int size, bool notNull = false, const QString& def = {});
nColumn chr(const QString& name, int size, bool notNull = false, const QString& def = {});
nColumn yesno(const QString& name, bool notNull = false, const QString& def = {});
nColumn date(const QString& name, bool notNull = false);
nColumn timestamp(const QString& name, bool notNull = false);
nColumn memo(const QString& name);
nColumn blob(const QString& name);
} // namespace ncol

// The whole schema: tables registered by the suite stand-ins and by the module, and a version number
// that grows with every change. Columns added to a table in a later version carry that version in the
// table's declaration of the change (nSchemaChange).
struct nSchemaChange {
    int version;
    QString table;
    nColumn column;   // a column added at this version
};

class nSchema {
public:
    static nSchema& instance();
    void addTables(const std::vector<nTable>& tables);
    void addChange(const nSchemaChange& change);
    const std::vector<nTable>& tables() const { return m_tables; }
    const nTable* table(const QString& name) const;
    int version() const;

    // DDL of one table for the connection's engine.
    QStringList createStatements(const nDMConexao& con, const nTable& t) const;
    // Creates missing tables, applies the changes newer than the database's version, records the version.
    // Idempotent; returns the version found before (0 for a new database).
    int createOrUpgrade(nDMConexao& con) const;
    // Version recorded in the database (0 when it has none yet).
    static int databaseVersion(nDMConexao& con);

private:
    std::vector<nTable> m_tables;
    std::vector<nSchemaChange> m_changes;
};

QString nColumnDDL(const nDMConexao& con, const nColumn& c);
