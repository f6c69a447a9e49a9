#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The report data model's run variables: a name=value text list (names without regard to case, kept in
// the order first set). Reports read them by name (ExternalVar); the period selection publishes the
// selected period here.
class nReportVars {
public:
    static nReportVars& instance();

    void SetVar(const QString& name, const QString& value);
    // Value of a variable; empty when absent.
    QString ExternalVar(const QString& name) const;
    bool HasVar(const QString& name) const;
    void RemoveVar(const QString& name);
    void Clear();
    // "NAME=VALUE" lines in order.
    QStringList ToStrings() const;
    const QList<QPair<QString, QString>>& Vars() const { return m_vars; }

private:
    int indexOf(const QString& name) const;
    QList<QPair<QString, QString>> m_vars;
};

// Shorthand for nReportVars::instance().ExternalVar(name).
QString ExternalVar(const QString& name);
