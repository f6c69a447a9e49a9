/*
 * Keeps the report variables in one process-wide list that setters, lookups and removal all reach
 * through the same linear name search.
 */
#include "nReportVars.h"

#include <QStringList>

nReportVars& nReportVars::instance()
{
    static nReportVars v;
    return v;
}

int nReportVars::indexOf(const QString& name) const
{
    for (int i = 0; i < m_vars.size(); ++i)
        if (m_vars[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void nReportVars::SetVar(const QString& name, const QString& value)
{
    const int i = indexOf(name);
    // Only the value is replaced, so the first spelling of the name stays: setting "Ini" and then
    // "INI" leaves one entry, "Ini", with the second value.
    if (i >= 0)
        m_vars[i].second = value;
    else
        m_vars.append({name, value});
}

QString nReportVars::ExternalVar(const QString& name) const
{
    const int i = indexOf(name);
    // An absent variable and one set to empty text look alike here; HasVar tells them apart.
    return i >= 0 ? m_vars[i].second : QString();
}

bool nReportVars::HasVar(const QString& name) const
{
    return indexOf(name) >= 0;
}

void nReportVars::RemoveVar(const QString& name)
{
    const int i = indexOf(name);
    if (i >= 0)
        m_vars.removeAt(i);
}

void nReportVars::Clear()
{
    m_vars.clear();
}

QStringList nReportVars::ToStrings() const
{
    QStringList out;
    for (const auto& v : m_vars)
        out << v.first + QLatin1Char('=') + v.second;
    return out;
}

QString ExternalVar(const QString& name)
{
    return nReportVars::instance().ExternalVar(name);
}
