/*
 * Fills message placeholders and finds the table name in a failed statement, both by regular
 * expression.
 */
#include "nExceptions.h"

#include <QRegularExpression>

QString nFormat(const QString& pattern, const QStringList& args)
{
    static const QRegularExpression re(QStringLiteral("%(\\d+:)?[sdfn]"));
    QString out;
    int last = 0;
    int next = 0;
    auto it = re.globalMatch(pattern);
    while (it.hasNext()) {
        auto m = it.next();
        out += pattern.mid(last, m.capturedStart() - last);
        // An explicit index also moves the counter: "%1:s %s" with a, b, c gives "b c". An index
        // past the arguments yields empty text.
        int idx = next;
        if (!m.captured(1).isEmpty())
            idx = m.captured(1).chopped(1).toInt();
        out += idx < args.size() ? args[idx] : QString();
        next = idx + 1;
        last = int(m.capturedEnd());
    }
    out += pattern.mid(last);
    return out;
}

QString EnDatabaseError::tabela() const
{
    static const QRegularExpression re(QStringLiteral("\\b(?:insert\\s+into|update|delete\\s+from|from)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    // The leftmost match wins, so "insert into A select * from B" gives A.
    const auto m = re.match(m_sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}
