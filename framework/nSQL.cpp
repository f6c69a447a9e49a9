/*
 * Builds pieces of SQL from values and from interval texts such as "1;3;5..9", and runs small
 * queries on a connection. ParseInterval splits and checks an interval text, with valueOf checking
 * each value; FilterInterval then writes the items as a condition, while InclusionCheck tests a
 * value against them in memory. The query helpers pass table and field names through
 * CheckIdentifier, because names cannot be bound as parameters. Their condition argument is SQL
 * inserted as written, so the caller is responsible for its syntax and quoting.
 */
#include "nSQL.h"
#include "nExceptions.h"

#include <QRegularExpression>

namespace {
// Doubling each quote keeps it inside the literal: O'x becomes 'O''x'. NUL characters are dropped
// here, whereas ParseInterval refuses them.
QString quoteText(const QString& s)
{
    QString t = s;
    t.remove(QChar(0));
    t.replace('\'', QStringLiteral("''"));
    return '\'' + t + '\'';
}

QString intervalError(const QString& paramName, const QString& text, const QString& why)
{
    QString p = paramName.isEmpty() ? QString() : QStringLiteral(" do parâmetro %1").arg(paramName);
    return QStringLiteral("Intervalo inválido%1: \"%2\" (%3). Use valores separados por \";\" e faixas com \"..\", por exemplo 1;3;5..9")
        .arg(p, text, why);
}

const QRegularExpression& intRe()
{
    // Eighteen digits fit in a long long, so the conversions made after this check cannot
    // overflow.
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d{1,18}$"));
    return re;
}

// Unquoted text values: letters, digits and a few punctuation marks used by codes and classifications.
const QRegularExpression& bareTextRe()
{
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{N}_./\\- ]+$"));
    return re;
}

// Returns the checked value without quotes; adding them is left to the code that writes SQL. The
// parameter name and the whole text serve only the error message.
QString valueOf(const QString& raw, nTipoCampo tipo, const QString& paramName, const QString& whole)
{
    QString v = raw.trimmed();
    if (tipo == nTipoCampo::Inteiro) {
        if (!intRe().match(v).hasMatch())
            throw EnParam(paramName, intervalError(paramName, whole, QStringLiteral("\"%1\" não é um código").arg(v)));
        // Going through a number gives one spelling per value: "+007" becomes "7".
        return QString::number(v.toLongLong());
    }
    // Quoted text may hold characters that bare text may not, such as ";" or "..", but no further
    // quote. The length test keeps a lone quote from counting as both the opening and the closing
    // one.
    if (v.size() >= 2 && v.startsWith('\'') && v.endsWith('\'')) {
        QString inner = v.mid(1, v.size() - 2);
        if (inner.contains('\''))
            throw EnParam(paramName, intervalError(paramName, whole, QStringLiteral("aspas no meio do texto")));
        return inner;
    }
    if (!bareTextRe().match(v).hasMatch() || v.contains(QLatin1String("..")))
        throw EnParam(paramName, intervalError(paramName, whole, QStringLiteral("\"%1\" não é aceito").arg(v)));
    return v;
}
} // namespace

QString ValorParaSQL(const nDMConexao& con, const QVariant& value, nTipoCampo tipo)
{
    if (value.isNull() || !value.isValid())
        return QStringLiteral("null");
    switch (tipo) {
    case nTipoCampo::Inteiro: {
        bool ok = false;
        long long v = value.toLongLong(&ok);
        // Text that toLongLong refuses gets a second chance as a decimal, which must have no
        // decimal places.
        if (!ok) {
            nDecimal d;
            if (!nDecimal::tryParse(value.toString(), &d) || d.scale() > 0)
                throw EnError(QStringLiteral("'%1' não é um número inteiro").arg(value.toString()));
            v = d.toLongLong();
        }
        return QString::number(v);
    }
    case nTipoCampo::Decimal:
        return ValorParaSQL(con, nDecimal::fromVariant(value));
    case nTipoCampo::Data: {
        QDate d = nToDate(value);
        if (!d.isValid())
            throw EnError(QStringLiteral("'%1' não é uma data válida").arg(value.toString()));
        return con.dialect().dateLiteral(d);
    }
    case nTipoCampo::DataHora: {
        QDateTime dt = nToDateTime(value);
        if (!dt.isValid())
            throw EnError(QStringLiteral("'%1' não é uma data e hora válida").arg(value.toString()));
        return con.dialect().timestampLiteral(dt);
    }
    case nTipoCampo::Booleano:
        // Booleans are written as the quoted texts '1' and '0', not as SQL true and false.
        return value.toBool() ? QStringLiteral("'1'") : QStringLiteral("'0'");
    case nTipoCampo::Texto:
    default:
        return quoteText(value.toString());
    }
}

QString ValorParaSQL(const nDMConexao&, const nDecimal& value)
{
    return value.toString();
}

// Blank text gives an empty list, which callers take as "no filter"; any malformed text raises
// EnParam. In a range, an empty from or to means that side is open.
std::vector<nIntervalItem> ParseInterval(const QString& text, nTipoCampo tipo, const QString& paramName)
{
    std::vector<nIntervalItem> items;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return items;
    if (t.size() > 4000)
        throw EnParam(paramName, intervalError(paramName, t.left(40) + "...", QStringLiteral("texto longo demais")));
    // A NUL cuts the statement short on PostgreSQL and is stored as is on SQLite: never a value.
    if (t.contains(QChar(0)))
        throw EnParam(paramName, intervalError(paramName, QString(t).replace(QChar(0), QLatin1Char(' ')),
                                               QStringLiteral("caractere nulo")));
    // Separators outside quotes.
    QStringList parts;
    QString cur;
    bool inQuote = false;
    for (QChar c : t) {
        if (c == '\'')
            inQuote = !inQuote;
        // A comma separates whole numbers only. In a text interval it stays in the value, where
        // valueOf accepts it only within quotes.
        if (!inQuote && (c == ';' || (c == ',' && tipo == nTipoCampo::Inteiro))) {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (inQuote)
        throw EnParam(paramName, intervalError(paramName, t, QStringLiteral("aspas sem fechamento")));
    // The last value has no separator after it, so it is added here.
    parts << cur;
    for (const QString& raw : parts) {
        const QString p = raw.trimmed();
        // Empty pieces are skipped, so "1;;3" and "1;3;" are valid.
        if (p.isEmpty())
            continue;
        nIntervalItem item;
        // ".." outside quotes marks a range.
        int dots = -1;
        bool q = false;
        for (int i = 0; i + 1 < p.size(); ++i) {
            if (p[i] == '\'')
                q = !q;
            if (!q && p[i] == '.' && p[i + 1] == '.') {
                dots = i;
                break;
            }
        }
        // For "5..9" dots is 1, which leaves "5" on the left and "9" on the right; "..9" leaves
        // the lower side open.
        if (dots >= 0) {
            item.isRange = true;
            const QString a = p.left(dots).trimmed();
            const QString b = p.mid(dots + 2).trimmed();
            if (a.isEmpty() && b.isEmpty())
                throw EnParam(paramName, intervalError(paramName, t, QStringLiteral("faixa sem limites")));
            // Three dots, as in "1...5", would leave ".5" as the upper limit, which bare text
            // would accept.
            if (b.startsWith('.'))
                throw EnParam(paramName, intervalError(paramName, t, QStringLiteral("faixa mal escrita")));
            if (!a.isEmpty())
                item.from = valueOf(a, tipo, paramName, t);
            if (!b.isEmpty())
                item.to = valueOf(b, tipo, paramName, t);
            // Order is checked only between two whole numbers; a text range passes in either
            // order.
            if (tipo == nTipoCampo::Inteiro && !a.isEmpty() && !b.isEmpty() && item.from.toLongLong() > item.to.toLongLong())
                throw EnParam(paramName, intervalError(paramName, t, QStringLiteral("início maior que o fim em %1").arg(p)));
        } else {
            // A single value sets both limits, so InclusionCheck can treat it as a range of one.
            item.from = item.to = valueOf(p, tipo, paramName, t);
        }
        items.push_back(item);
    }
    // Text made only of separators is an error and not "no filter", which would select everything.
    if (items.empty())
        throw EnParam(paramName, intervalError(paramName, t, QStringLiteral("nenhum valor")));
    return items;
}

QString FilterInterval(const nDMConexao& con, const QString& field, const QString& text, bool comAnd,
                       nTipoCampo tipo, const QString& paramName)
{
    const auto items = ParseInterval(text, tipo, paramName);
    if (items.empty())
        return {};
    CheckIdentifier(field);
    auto lit = [&](const QString& v) {
        // Whole numbers were already reduced to sign and digits by valueOf and need no quotes.
        return tipo == nTipoCampo::Inteiro ? v : ValorParaSQL(con, v, nTipoCampo::Texto);
    };
    QStringList singles;
    QStringList pieces;
    // The arg() form with several arguments fills all places in one pass, so a value containing
    // "%2" is not itself replaced.
    for (const auto& it : items) {
        if (!it.isRange)
            singles << lit(it.from);
        else if (it.from.isEmpty())
            pieces << QStringLiteral("%1 <= %2").arg(field, lit(it.to));
        else if (it.to.isEmpty())
            pieces << QStringLiteral("%1 >= %2").arg(field, lit(it.from));
        else
            pieces << QStringLiteral("%1 between %2 and %3").arg(field, lit(it.from), lit(it.to));
    }
    // Works on the normalised literals, so "1;01" is reduced to one value and becomes a plain "=".
    singles.removeDuplicates();
    if (singles.size() == 1)
        pieces.prepend(QStringLiteral("%1 = %2").arg(field, singles.first()));
    else if (singles.size() > 1)
        pieces.prepend(QStringLiteral("%1 in (%2)").arg(field, singles.join(',')));
    // For field cod, "1;3;5..9" gives "(cod in (1,3) or cod between 5 and 9)". The parentheses are
    // needed because "and" binds tighter than "or" in the surrounding statement.
    QString cond = pieces.size() == 1 ? pieces.first() : '(' + pieces.join(QStringLiteral(" or ")) + ')';
    return comAnd ? QStringLiteral(" and ") + cond : cond;
}

bool InclusionCheck(const QString& text, const QVariant& value, nTipoCampo tipo, const QString& paramName)
{
    const auto items = ParseInterval(text, tipo, paramName);
    if (items.empty())
        return true;
    if (tipo == nTipoCampo::Inteiro) {
        bool ok = false;
        long long v = value.toLongLong(&ok);
        // A value that does not read as a whole number is in no interval.
        if (!ok)
            return false;
        for (const auto& it : items) {
            if ((it.from.isEmpty() || v >= it.from.toLongLong()) && (it.to.isEmpty() || v <= it.to.toLongLong()))
                return true;
        }
        return false;
    }
    const QString v = value.toString();
    // QString compares by character code and with regard to case, so "b" is outside A..Z; the
    // database may order text differently.
    for (const auto& it : items) {
        if ((it.from.isEmpty() || v >= it.from) && (it.to.isEmpty() || v <= it.to))
            return true;
    }
    return false;
}

QStringList StrToStrArray(const QString& text, const QString& separator)
{
    QStringList out;
    for (const QString& s : text.split(separator)) {
        const QString t = s.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

void CheckIdentifier(const QString& name)
{
    // Accepts a plain name or two names joined by one dot, in unaccented letters, digits and
    // underscores, not starting with a digit.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!re.match(name).hasMatch())
        throw EnError(QStringLiteral("Nome de tabela ou campo inválido: %1").arg(name));
}

// Reads only the first row. The result is an invalid QVariant when there is no row, the bare value
// for one field, and a QVariantList in the order of the fields for several.
QVariant PegarValorCampo(nDMConexao& con, const QString& table, const QString& fields, const QString& condition)
{
    CheckIdentifier(table);
    const QStringList list = StrToStrArray(fields);
    if (list.isEmpty())
        throw EnError(QStringLiteral("Nenhum campo informado para a tabela %1").arg(table));
    for (const QString& f : list)
        CheckIdentifier(f);
    QString sql = QStringLiteral("select %1 from %2").arg(list.join(','), table);
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condition;
    nQuery q(con, sql);
    q.exec();
    if (!q.next())
        return {};
    if (list.size() == 1)
        return q.value(0);
    QVariantList vals;
    for (int i = 0; i < list.size(); ++i)
        vals << q.value(i);
    return vals;
}

long long PegarProximoCodigo(nDMConexao& con, const QString& table, const QString& field, const QString& condition)
{
    CheckIdentifier(table);
    CheckIdentifier(field);
    QString sql = QStringLiteral("select max(%1) M from %2").arg(field, table);
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condition;
    nQuery q(con, sql);
    q.exec();
    // The only column, by position (by name each read builds the result's record); a null maximum (no
    // rows) reads as 0.
    if (!q.next())
        return 1;
    // A highest code of 41 gives 42, and an empty table gives 1.
    return nDecimal::fromVariant(q.value(0)).toLongLong() + 1;
}

int UpDateValorCampo(nDMConexao& con, const QString& table, const QString& field, const QVariant& value,
                     const QString& condition)
{
    CheckIdentifier(table);
    CheckIdentifier(field);
    QString sql = QStringLiteral("update %1 set %2 = :pValor").arg(table, field);
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condition;
    nQuery q(con, sql);
    // The value travels as a bound parameter, so it needs no quoting. With a blank condition the
    // update covers every row of the table.
    q.bind("pValor", value).exec();
    return q.numRowsAffected();
}

// The returned query has already been executed and belongs to the caller; if exec throws, the
// unique_ptr releases it.
std::unique_ptr<nQuery> ExecutarSQL(nDMConexao& con, const QString& sql)
{
    auto q = std::make_unique<nQuery>(con, sql);
    q->exec();
    return q;
}
