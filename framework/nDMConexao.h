#pragma once
#include <QSet>
#include "nDialect.h"

#include <QHash>
#include <QSet>
#include "nDecimal.h"
#include "nExceptions.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class nDMConexao;

// A statement prepared once on a connection and run as many times as needed. The SQL text is translated
// by the connection's dialect; named parameters (":pName") may appear several times and are bound by
// name. Values are bound in the storage formats (dates 'YYYY-MM-DD', timestamps 'YYYY-MM-DD HH:MM:SS',
// exact decimals) whatever the engine.
class nQuery {
public:
    nQuery(nDMConexao& con, const QString& sql);
    nQuery(nQuery&&) noexcept;
    ~nQuery();

    nQuery& bind(const QString& name, const QVariant& value);
    // The same by the index of paramIndex (statements of many rows bind thousands of values).
    int paramIndex(const QString& name) const;
    nQuery& bindIndex(int index, const QVariant& value);
    nQuery& bind(const QString& name, const nDecimal& value);
    nQuery& bind(const QString& name, int value) { return bind(name, QVariant(value)); }
    nQuery& bind(const QString& name, long long value) { return bind(name, QVariant(value)); }
    nQuery& bind(const QString& name, const QString& value) { return bind(name, QVariant(value)); }
    nQuery& bind(const QString& name, const char* value) { return bind(name, QVariant(QString::fromUtf8(value))); }
    nQuery& bind(const QString& name, const QDate& value) { return bind(name, QVariant(value)); }
    nQuery& bind(const QString& name, const QDateTime& value) { return bind(name, QVariant(value)); }
    nQuery& bindNull(const QString& name);
    void clearBindings();
    bool hasParam(const QString& name) const;
    QStringList paramNames() const;

    // Runs the statement; throws EnDatabaseError with the engine's message on failure.
    nQuery& exec();
    bool next();
    bool isActive() const;
    int numRowsAffected() const;
    void finish();   // releases the result; the statement can be run again

    QSqlRecord record() const;
    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    QVariant value(const QString& column) const;
    bool isNull(const QString& column) const;
    QString asString(const QString& column) const;
    int asInt(const QString& column) const;
    long long asLongLong(const QString& column) const;
    nDecimal asDecimal(const QString& column) const;
    QDate asDate(const QString& column) const;
    QDateTime asDateTime(const QString& column) const;

    const QString& sql() const { return m_sql; }

private:
    int indexOf(const QString& column) const;
    nDMConexao* m_con;
    QString m_sql;
    std::unique_ptr<QSqlQuery> m_q;
    std::vector<QString> m_positions;   // parameter name at each positional placeholder (upper case)
    std::vector<QVariant> m_values;     // bound value per distinct name index
    QStringList m_names;                // distinct names in order of first appearance (upper case)
    QHash<QString, int> m_indices;      // name -> its index in m_names (multi-row statements bind thousands)
    std::vector<int> m_posIndices;      // index in m_names of each positional placeholder
};

// Classifies a database failure by the engine's code (SQLite's extended result code, PostgreSQL's
// SQLSTATE), with the engine's text as a fallback where the driver gives no code.
nErroBanco nClassificarErroBanco(TipoCon tipo, const QString& codigo, const QString& texto);

// Converts engine values into the system's own types.
QDate nToDate(const QVariant& v);
QDateTime nToDateTime(const QVariant& v);

// The database connection: opened from a URL ("sqlite:PATH", "sqlite::memory:",
// "postgresql://user@host:port/dbname[?schema=NAME]"). The PostgreSQL password comes from the
// environment (VESC_DB_PASSWORD, PGPASSWORD) or the settings file, never from the URL (a password
// in the user part or as "?password=" is refused). A schema named in the URL must exist, unless
// `criarEsquema` is Sim (the commands that create a database: init, demo): then a missing one is
// created; an existing one is used as it is, so a role without CREATE rights may open it.
enum class nCriarEsquema { Nao, Sim };
class nDMConexao {
public:
    static std::unique_ptr<nDMConexao> open(const QString& url, nCriarEsquema criarEsquema = nCriarEsquema::Nao);
    ~nDMConexao();
    nDMConexao(const nDMConexao&) = delete;
    nDMConexao& operator=(const nDMConexao&) = delete;

    // A second, independent connection to the same database, for work that needs its own transactions.
    std::unique_ptr<nDMConexao> openIndependent() const;

    TipoCon PegarTipoCon() const { return m_dialect.kind(); }
    const nDialect& dialect() const { return m_dialect; }
    QSqlDatabase database() const;
    QString url() const { return m_url; }   // never holds a password
    QString schema() const { return m_schema; }

    // Transactions nest by count: only the outermost Commit commits and any RollBack rolls back all.
    void StartTransaction();
    // Starts a transaction that holds the table's write lock until it ends, so that a check that sums
    // other rows of the table and the write after it are never interleaved with another session's
    // (SQLite: BEGIN IMMEDIATE; PostgreSQL: an advisory lock per table, released at the end).
    void StartTransactionTravada(const QString& tabela);
    void Commit();
    void RollBack();
    bool InTransaction() const { return m_txDepth > 0; }
    int NivelTransacao() const { return m_txDepth; }

    int CodigoUsuario() const { return m_codigoUsuario; }
    void setCodigoUsuario(int code) { m_codigoUsuario = code; }

    // Runs statements without result rows (DDL, updates); returns the rows affected of the last one.
    int exec(const QString& sql);
    nQuery query(const QString& sql) { return nQuery(*this, sql); }

    QString PegarCampoDataHoraSistema() const { return m_dialect.currentTimestamp(); }
    // Current local date and time read from the database server.
    QDateTime dataHoraServidor();

    bool tableExists(const QString& table);
    // Names of the indexes of the connection's schema, upper-cased.
    QSet<QString> indexNames();

private:
    friend class nSavepoint;
    nDMConexao() : m_dialect(TipoCon::SQLite) {}
    void configureSqlite();
    QString m_connName;
    QString m_url;
    QString m_schema;
    nDialect m_dialect;
    int m_txDepth = 0;
    bool m_rollbackOnly = false;
    int m_codigoUsuario = 1;
    int m_savepointSeq = 0;
    // Tables whose write lock the open transaction holds (held until it ends: taken once).
    QSet<QString> m_travadas;
    bool m_escritaTravada = false;   // SQLite: the transaction began IMMEDIATE, the write lock is held
    void fimTransacao();
};

// Rolls back unless committed: multi-step changes are all-or-nothing.
class nTransaction {
public:
    explicit nTransaction(nDMConexao& con);
    nTransaction(nDMConexao& con, const QString& tabelaTravada);   // see StartTransactionTravada
    ~nTransaction();
    void commit();
    nTransaction(const nTransaction&) = delete;
    nTransaction& operator=(const nTransaction&) = delete;

private:
    nDMConexao& m_con;
    bool m_done = false;
};

// A savepoint inside the current transaction (one is started when none is open). When the guard goes
// out of scope without release() (a statement failed and its exception passes through), the work done
// since the savepoint is undone and the transaction goes on: needed on PostgreSQL, which refuses every
// further statement of a transaction after a failed one. The exception keeps travelling, so the caller
// catches and decides (e.g. "the row exists: update it").
//
//     try {
//         nSavepoint sp(con);
//         ins.exec();
//         sp.release();
//     } catch (const EnDatabaseError&) {
//         upd.exec();
//     }
class nSavepoint {
public:
    explicit nSavepoint(nDMConexao& con);
    ~nSavepoint();
    // Keeps the work done since the savepoint (part of the transaction, committed with it).
    void release();
    // Undoes the work done since the savepoint now; the transaction goes on.
    void rollback();
    nSavepoint(const nSavepoint&) = delete;
    nSavepoint& operator=(const nSavepoint&) = delete;

    // Runs `fn` under a savepoint: true when it went through, false when it threw an EnDatabaseError (its
    // work undone, the message in `*erro` when given). Other exceptions pass through, also undone.
    template <class F>
    static bool Tentar(nDMConexao& con, F&& fn, QString* erro = nullptr);

private:
    nDMConexao& m_con;
    QString m_name;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    bool m_ownsTransaction = false;
    bool m_done = false;
    QSet<QString> m_travadas;   // the connection's held table locks at the savepoint (undone with it)
};

template <class F>
bool nSavepoint::Tentar(nDMConexao& con, F&& fn, QString* erro)
{
    try {
        nSavepoint sp(con);
        fn();
        sp.release();
        return true;
    } catch (const EnDatabaseError& e) {
        if (erro)
            *erro = e.message();
        return false;
    }
}
