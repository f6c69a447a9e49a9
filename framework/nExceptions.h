#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <utility>

// Failures a user can cause. Each carries the Portuguese text that the window or the command line shows.
class EnError : public std::runtime_error {
public:
    explicit EnError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A refused field value: the record stays in edit and the field gets the focus.
class EnField : public EnError {
public:
    EnField(const QString& fieldName, const QString& message)
        : EnError(message), m_field(fieldName) {}
    const QString& fieldName() const { return m_field; }

private:
    QString m_field;
};

// A refused parameter value: the process window stays open on that parameter.
class EnParam : public EnError {
public:
    EnParam(const QString& alias, const QString& message)
        : EnError(message), m_alias(alias) {}
    const QString& alias() const { return m_alias; }

private:
    QString m_alias;
};

// What kind of database failure it was, so that code can skip a row that already exists and must stop
// on anything else.
enum class nErroBanco {
    Duplicado,        // the row (key or unique value) already exists
    Bloqueado,        // lock, busy, deadlock or serialisation conflict with another session
    ConexaoPerdida,   // the connection to the database is gone
    SemPermissao,     // the role or the file may not do this
    DiscoCheio,       // no space left for the database
    SomenteLeitura,   // the database or the transaction is read-only
    Restricao,        // another rule of the table: missing link, required value, check, value out of range
    Outro,
};

// A database failure. The message carries the engine's text; kind, engine code, engine text and SQL are
// kept apart so that a caller can classify the failure and show it readably.
class EnDatabaseError : public EnError {
public:
    explicit EnDatabaseError(const QString& message, nErroBanco tipo = nErroBanco::Outro, QString codigo = {},
                             QString textoBanco = {}, QString sql = {})
        : EnError(message), m_tipo(tipo), m_codigo(std::move(codigo)), m_textoBanco(std::move(textoBanco)),
          m_sql(std::move(sql)) {}
    nErroBanco tipo() const { return m_tipo; }
    bool duplicado() const { return m_tipo == nErroBanco::Duplicado; }
    // The engine's own code: SQLite's extended result code, PostgreSQL's SQLSTATE.
    const QString& codigoBanco() const { return m_codigo; }
    const QString& textoBanco() const { return m_textoBanco; }
    const QString& sql() const { return m_sql; }
    // The table the failing statement writes or reads first (from the SQL text); empty when unknown.
    QString tabela() const;

private:
    nErroBanco m_tipo;
    QString m_codigo;
    QString m_textoBanco;
    QString m_sql;
};

// True when the failure belongs to the row written (it exists already, or breaks a rule of the table), so
// that a row-by-row writer may report the row and go on; false when the database itself failed (no space,
// no right, read-only, locked, connection lost, unknown), which must stop the run.
inline bool nErroDaLinha(const EnDatabaseError& e)
{
    return e.tipo() == nErroBanco::Duplicado || e.tipo() == nErroBanco::Restricao;
}

// Replaces %s / %d / %0:s style placeholders in order with the given arguments.
QString nFormat(const QString& pattern, const QStringList& args);

// A silent stop ("Abort"): the operation ends without an error message and without its completion
// entry. Not an EnError, so handlers of user errors let it pass.
class EnAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operação interrompida"; }
};
[[noreturn]] inline void nAbort() { throw EnAbort(); }
