#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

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

// A database failure; the message carries the engine's text.
class EnDatabaseError : public EnError {
public:
    using EnError::EnError;
};

// Replaces %s / %d / %0:s style placeholders in order with the given arguments.
QString nFormat(const QString& pattern, const QStringList& args);

// A silent stop ("Abort"): the operation ends without an error message and without its completion
// entry. Not an EnError, so handlers of user errors let it pass.
class EnAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operação interrompida"; }
};
[[noreturn]] inline void nAbort() { throw EnAbort(); }
