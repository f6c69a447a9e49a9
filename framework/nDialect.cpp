/*
 * Turns SQL written in one common form into what PostgreSQL or SQLite accepts, and supplies date
 * literals and current-time expressions for each. translate works on the text in passes: brace
 * functions first, then DATEDIFF, then the rewrites of the engine in use. The later calls are
 * found by rewriteCalls, a character scan that minds quotes and nested parentheses but does not
 * parse SQL, and each callback leaves a call with unexpected arguments in its own form.
 */
#include "nDialect.h"

#include <QRegularExpression>

namespace {

// Finds the index of the parenthesis closing the one at `open`, skipping quoted text.
int matchParen(const QString& s, int open)
{
    // Depth counts from the parenthesis at `open`; -1 means that the text ended before it was
    // closed.
    int depth = 0;
    for (int i = open; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == '\'') {
            ++i;
            // Inside a literal a doubled quote is one escaped quote, so both are stepped over:
            // 'it''s)' ends at its last quote and its parenthesis is not counted.
            while (i < s.size() && !(s[i] == '\'' && (i + 1 >= s.size() || s[i + 1] != '\'')))
                i += (s[i] == '\'' ? 2 : 1);
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return i;
    }
    return -1;
}

// Splits the arguments between parentheses at top-level commas.
QStringList splitArgs(const QString& inner)
{
    // An escaped '' flips inQuote twice and so leaves it unchanged. The text a, f(b, c), 'x,y'
    // gives three parts; empty text gives one empty part, not none, which matters to callers that
    // check the count.
    QStringList out;
    int depth = 0;
    int start = 0;
    bool inQuote = false;
    for (int i = 0; i < inner.size(); ++i) {
        QChar c = inner[i];
        if (c == '\'') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == ',' && depth == 0) {
            out << inner.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    out << inner.mid(start).trimmed();
    return out;
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_';
}

// Rewrites every call of `name(...)` outside quotes with `fn(args)`; innermost calls are handled by
// recursion on the arguments, so nesting works.
template <typename Fn>
QString rewriteCalls(const QString& sql, const QString& name, Fn fn)
{
    QString out;
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        QChar c = sql[i];
        if (c == '\'') {
            // Copies the literal whole, quotes included, so a name inside it is not rewritten.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == '\'') {
                    if (j + 1 < n && sql[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // The character before must not belong to an identifier, so cast is not found inside
        // broadcast(.
        if ((i == 0 || !isIdentChar(sql[i - 1])) && sql.mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
            int k = i + int(name.size());
            while (k < n && sql[k].isSpace())
                ++k;
            if (k < n && sql[k] == '(' && (i + name.size() >= n || !isIdentChar(sql[i + name.size()]))) {
                int close = matchParen(sql, k);
                // Without a closing parenthesis the name is copied like ordinary text.
                if (close > 0) {
                    // Arguments are rewritten before fn sees them, and the result of fn is not
                    // scanned again. A callback may therefore return a call of the same name, as
                    // the LPAD and cast ones do, without looping.
                    QString inner = rewriteCalls(sql.mid(k + 1, close - k - 1), name, fn);
                    out += fn(splitArgs(inner), inner);
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

// Milliseconds are written only when they are not zero, so whole seconds keep the shorter text.
QString nDialect::timestampText(const QDateTime& dt)
{
    const QTime t = dt.time();
    return dt.toString(t.msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// SQLite has no date type, so there the quoted text itself is the value.
QString nDialect::dateLiteral(const QDate& d) const
{
    if (m_kind == TipoCon::PostgreSQL)
        return QStringLiteral("DATE '%1'").arg(dateText(d));
    return QStringLiteral("'%1'").arg(dateText(d));
}

QString nDialect::timestampLiteral(const QDateTime& dt) const
{
    if (m_kind == TipoCon::PostgreSQL)
        return QStringLiteral("TIMESTAMP '%1'").arg(timestampText(dt));
    return QStringLiteral("'%1'").arg(timestampText(dt));
}

// Both forms give local time in whole seconds; SQLite's 'now' is UTC until 'localtime' shifts it.
QString nDialect::currentTimestamp() const
{
    return m_kind == TipoCon::PostgreSQL ? QStringLiteral("LOCALTIMESTAMP(0)")
                                         : QStringLiteral("datetime('now','localtime')");
}

QString nDialect::currentDate() const
{
    return m_kind == TipoCon::PostgreSQL ? QStringLiteral("CURRENT_DATE") : QStringLiteral("date('now','localtime')");
}

QString nDialect::translate(const QString& input) const
{
    QString sql = input;
    const bool pg = m_kind == TipoCon::PostgreSQL;

    // Escape functions in braces: {EXTRACT(PART, x)}
    static const QRegularExpression braceRe(QStringLiteral("\\{\\s*([A-Za-z_]+)\\s*\\("));
    if (sql.contains('{')) {
        QString out;
        int pos = 0;
        while (true) {
            int b = int(sql.indexOf('{', pos));
            if (b < 0) {
                out += sql.mid(pos);
                break;
            }
            auto m = braceRe.match(sql, b, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            // A brace that does not open a function call stays in the text, and the search goes on
            // just after it.
            if (!m.hasMatch()) {
                out += sql.mid(pos, b - pos + 1);
                pos = b + 1;
                continue;
            }
            int open = int(m.capturedEnd() - 1);
            int close = matchParen(sql, open);
            int endBrace = close < 0 ? -1 : int(sql.indexOf('}', close));
            // The brace also stays when its parenthesis or the brace itself is not closed.
            if (endBrace < 0) {
                out += sql.mid(pos, b - pos + 1);
                pos = b + 1;
                continue;
            }
            out += sql.mid(pos, b - pos);
            const QString fn = m.captured(1).toUpper();
            // Translating the arguments first takes care of braces and calls nested in them, such
            // as an EXTRACT inside another function.
            QStringList args = splitArgs(translate(sql.mid(open + 1, close - open - 1)));
            if (fn == QLatin1String("EXTRACT") && args.size() == 2) {
                const QString part = args[0].toUpper();
                if (pg)
                    out += QStringLiteral("cast(extract(%1 from %2) as integer)").arg(part, args[1]);
                else {
                    static const QHash<QString, QString> fmt{{"YEAR", "%Y"}, {"MONTH", "%m"}, {"DAY", "%d"},
                                                             {"HOUR", "%H"}, {"MINUTE", "%M"}, {"SECOND", "%S"}};
                    // strftime gives text such as '05'; the cast makes it the integer 5, as in the
                    // PostgreSQL form.
                    out += QStringLiteral("cast(strftime('%1', %2) as integer)").arg(fmt.value(part, "%Y"), args[1]);
                }
            } else {
                // Other functions only lose their braces and are put in capitals: {ucase(x)}
                // becomes UCASE(x).
                out += fn + '(' + args.join(", ") + ')';
            }
            pos = endBrace + 1;
        }
        sql = out;
    }

    // Counts days from the second argument to the third: '2024-01-01' to '2024-01-31' gives 30.
    // The time of day is dropped on both engines, so 23:00 to 01:00 of the next day counts as 1.
    sql = rewriteCalls(sql, QStringLiteral("DATEDIFF"), [pg](const QStringList& a, const QString& inner) {
        if (a.size() != 3)
            return QStringLiteral("DATEDIFF(") + inner + ')';
        if (pg)
            return QStringLiteral("(cast(%2 as date) - cast(%1 as date))").arg(a[1], a[2]);
        // Both arguments enter through one arg() call, so a "%1" inside one of them is not taken
        // for a place marker.
        return QStringLiteral("cast(julianday(date(%2)) - julianday(date(%1)) as integer)").arg(a[1], a[2]);
    });

    if (pg) {
        sql = rewriteCalls(sql, QStringLiteral("LPAD"), [](const QStringList& a, const QString& inner) {
            if (a.size() < 2)
                return QStringLiteral("LPAD(") + inner + ')';
            QStringList b = a;
            // PostgreSQL's lpad takes text, so a number to be padded has to be cast first.
            b[0] = QStringLiteral("cast(%1 as text)").arg(a[0]);
            return QStringLiteral("lpad(") + b.join(", ") + ')';
        });
    } else {
        // SQLite: cast(x as date) would give a number; date()/datetime() keep the storage text.
        static const QRegularExpression castDate(QStringLiteral("(?i)\\bcast\\s*\\("));
        // The integer casts made by the earlier passes come through here too and keep their form,
        // because asType matches only date and timestamp.
        sql = rewriteCalls(sql, QStringLiteral("cast"), [](const QStringList& a, const QString& inner) {
            static const QRegularExpression asType(QStringLiteral("^(.*)\\s+as\\s+(date|timestamp)\\s*$"),
                                                   QRegularExpression::CaseInsensitiveOption
                                                       | QRegularExpression::DotMatchesEverythingOption);
            auto m = asType.match(inner.trimmed());
            // The type must end the text, so it is the outer cast that is read: cast(cast(a as
            // date) as timestamp) arrives with its inner part done and becomes datetime(date(a)).
            if (m.hasMatch() && a.size() == 1) {
                const bool isDate = m.captured(2).compare("date", Qt::CaseInsensitive) == 0;
                return (isDate ? QStringLiteral("date(") : QStringLiteral("datetime(")) + m.captured(1) + ')';
            }
            return QStringLiteral("cast(") + inner + ')';
        });
        // delete from T X where -> delete from T as X where
        static const QRegularExpression delAlias(
            QStringLiteral("^(\\s*delete\\s+from\\s+[A-Za-z_][A-Za-z0-9_]*)\\s+(?!where\\b)([A-Za-z_][A-Za-z0-9_]*)(\\s+where\\b|\\s*$)"),
            QRegularExpression::CaseInsensitiveOption);
        // The lookahead keeps the where of a delete without an alias from being read as the alias.
        // Taking the text from the third capture on keeps the rest of the statement as it was.
        auto m = delAlias.match(sql);
        if (m.hasMatch() && m.captured(2).compare("as", Qt::CaseInsensitive) != 0)
            sql = m.captured(1) + QStringLiteral(" as ") + m.captured(2) + sql.mid(m.capturedStart(3));
    }
    return sql;
}

// Gives the text to append to an insert. When a row with the same key exists, the stored and new
// values are summed: 10 stored and 5 inserted leave 15. Both engines need a unique index or
// primary key on the columns of `chave`; `tabela` qualifies the stored value, as excluded does the
// new one.
QString nDialect::insertAddingToExisting(const QString& tabela, const QStringList& chave, const QString& coluna) const
{
    return QStringLiteral(" on conflict (%1) do update set %2 = %3.%2 + excluded.%2").arg(chave.join(QLatin1Char(',')), coluna, tabela);
}
