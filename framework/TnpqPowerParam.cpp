/*
 * Holds typed parameters: an item converts typed text or program values to the kind of its
 * nParType, and a set keeps items, finds them by alias and passes on their changes. Input runs
 * through parseTextImpl or convert into assignValue, which stores the value and informs the owning
 * set. GetAsString gives the text shown to users, canonical the one for comparing and saving.
 * ObjectText writes a whole set line by line, and SetObjectText reads it back through a tokenizer
 * and a small state machine. The last class edits copies of items as rows and adds them to a set
 * after checking them all.
 */
#include "TnpqPowerParam.h"
#include "nExceptions.h"
#include "nMsgProc.h"
#include "nSQL.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <climits>

// ---------------------------------------------------------------- names of the enums

namespace {
struct TypeName { nParType t; const char* n; };
// ObjectText writes these names and SetObjectText looks them up, so renaming one makes texts saved
// earlier unreadable. A type missing here would be written as an empty name.
const TypeName kParTypes[] = {
    {nParType::String, "String"}, {nParType::Integer, "Integer"}, {nParType::Decimal, "Decimal"},
    {nParType::Date, "Date"}, {nParType::MonthYear, "MonthYear"}, {nParType::DateTime, "DateTime"},
    {nParType::Boolean, "Boolean"}, {nParType::List, "List"},
};
struct CtrlName { nCtrlType t; const char* n; };
const CtrlName kCtrlTypes[] = {
    {nCtrlType::Edit, "Edit"}, {nCtrlType::Combo, "Combo"}, {nCtrlType::CheckList, "CheckList"},
    {nCtrlType::Date, "Date"}, {nCtrlType::MonthYear, "MonthYear"}, {nCtrlType::Memo, "Memo"},
    {nCtrlType::Consult, "Consult"}, {nCtrlType::CheckBox, "CheckBox"}, {nCtrlType::Radio, "Radio"},
    {nCtrlType::File, "File"}, {nCtrlType::Html, "Html"}, {nCtrlType::None, "None"},
};
} // namespace

namespace {
template <typename Table, typename E>
QString nameIn(const Table& table, E v)
{
    for (const auto& e : table)
        if (e.t == v)
            return QString::fromLatin1(e.n);
    return {};
}
template <typename Table, typename E>
bool parseIn(const Table& table, const QString& name, E* out)
{
    for (const auto& e : table)
        if (name.compare(QLatin1String(e.n), Qt::CaseInsensitive) == 0) {
            *out = e.t;
            return true;
        }
    return false;
}
} // namespace

QString nParTypeName(nParType t) { return nameIn(kParTypes, t); }
bool nParseParType(const QString& name, nParType* out) { return parseIn(kParTypes, name, out); }
QString nCtrlTypeName(nCtrlType t) { return nameIn(kCtrlTypes, t); }
bool nParseCtrlType(const QString& name, nCtrlType* out) { return parseIn(kCtrlTypes, name, out); }

// ---------------------------------------------------------------- text readers

namespace {

const QString kFmtData = QStringLiteral("dd/MM/yyyy");
const QString kFmtMes = QStringLiteral("MM/yyyy");
const QString kFmtDataHora = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// A date mask without digits ("  /  /    ") is an empty date.
bool blankText(const QString& t)
{
    // Empty text passes as well, because the loop then has nothing to object to. A lone "-" or "."
    // counts as blank too, so in a numeric item it clears the value and is not refused.
    for (QChar c : t)
        if (!c.isSpace() && c != QLatin1Char('/') && c != QLatin1Char('_') && c != QLatin1Char(':') &&
            c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    return true;
}

// Two digits pivot at 50: "49" becomes 2049 and "50" becomes 1950. The date patterns let through
// just two or four digits, and four-digit years stay as they are.
int fullYear(const QString& y)
{
    int v = y.toInt();
    if (y.size() == 2)
        v += v < 50 ? 2000 : 1900;
    return v;
}

// dd/mm/yyyy, d/m/yy, yyyy-mm-dd; invalid QDate when unreadable.
QDate readDate(const QString& text)
{
    static const QRegularExpression br(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString t = text.trimmed();
    auto m = br.match(t);
    // The pattern checks the shape alone; QDate checks the calendar, so 31/02/2024 matches and
    // still comes back invalid. The day comes first in the text, hence groups 3, 2, 1.
    if (m.hasMatch())
        return QDate(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    m = iso.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

// mm/yyyy, yyyy-mm, or a full date (its month).
QDate readMonth(const QString& text)
{
    static const QRegularExpression br(QStringLiteral("^(\\d{1,2})/(\\d{4}|\\d{2})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})$"));
    const QString t = text.trimmed();
    auto m = br.match(t);
    QDate d;
    if (m.hasMatch())
        d = QDate(fullYear(m.captured(2)), m.captured(1).toInt(), 1);
    else if ((m = iso.match(t)).hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    else {
        d = readDate(t);
        if (d.isValid())
            d = QDate(d.year(), d.month(), 1);
    }
    return d;
}

QDateTime readDateTime(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\S+)(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate d = readDate(m.captured(1));
    if (!d.isValid())
        return {};
    if (m.captured(2).isEmpty())
        return QDateTime(d, QTime(0, 0));
    // The fraction is padded on the right before reading: ".5" turns into "500", thus 500 ms,
    // where a plain toInt() would give 5. Hours such as 25 pass the pattern and are caught by
    // isValid() below.
    const QTime t(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                  m.captured(5).isEmpty() ? 0 : m.captured(5).leftJustified(3, QLatin1Char('0')).toInt());
    if (!t.isValid())
        return {};
    return QDateTime(d, t);
}

bool readInteger(const QString& text, long long* out)
{
    // The pattern keeps out anything but an optional sign and digits. A number too long for 64
    // bits passes it, and toLongLong() then reports it through ok.
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    *out = t.toLongLong(&ok);
    return ok;
}

bool readBoolean(const QString& text, bool* out)
{
    const QString t = text.trimmed().toLower();
    static const QStringList yes{QStringLiteral("1"), QStringLiteral("s"), QStringLiteral("sim"), QStringLiteral("true"),
                                 QStringLiteral("t"), QStringLiteral("yes"), QStringLiteral("y"), QStringLiteral("verdadeiro")};
    static const QStringList no{QStringLiteral("0"), QStringLiteral("n"), QStringLiteral("não"), QStringLiteral("nao"),
                                QStringLiteral("false"), QStringLiteral("f"), QStringLiteral("no"), QStringLiteral("falso")};
    if (yes.contains(t)) {
        *out = true;
        return true;
    }
    if (no.contains(t)) {
        *out = false;
        return true;
    }
    return false;
}

bool usesEntries(nCtrlType c)
{
    return c == nCtrlType::Combo || c == nCtrlType::Radio || c == nCtrlType::CheckList;
}

// Canonical text of a value (object text and comparisons); null -> null QString.
QString canonical(nParType type, const QVariant& v)
{
    // Null and empty text cannot be told apart by comparing the results, because Qt treats a null
    // QString as equal to "". assignValue and sameAs therefore compare isValid() as well.
    if (!v.isValid())
        return {};
    switch (type) {
    case nParType::Integer: return QString::number(v.toLongLong());
    case nParType::Decimal: return v.value<nDecimal>().toString();
    case nParType::Date:
    case nParType::MonthYear: return v.toDate().toString(Qt::ISODate);
    case nParType::DateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case nParType::Boolean: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case nParType::String:
    case nParType::List: return v.toString().isNull() ? QStringLiteral("") : v.toString();
    }
    return v.toString();
}

// Reads a canonical text back; invalid QVariant with ok=false when it does not fit.
QVariant fromCanonical(nParType type, const QString& s, bool* ok)
{
    *ok = true;
    // Stricter than the readers for typed text: it accepts the shapes canonical() writes, so a
    // hand-edited saved value like 01/05/2024 for a Date fails.
    switch (type) {
    case nParType::Integer: {
        long long v = 0;
        if (readInteger(s, &v) && s == s.trimmed())
            return QVariant(qlonglong(v));
        break;
    }
    case nParType::Decimal: {
        static const QRegularExpression re(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        nDecimal d;
        if (re.match(s).hasMatch() && nDecimal::tryParse(s, &d))
            return QVariant::fromValue(d);
        break;
    }
    case nParType::Date:
    case nParType::MonthYear: {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        // MonthYear values are stored as the first of the month: 2024-05-01 is accepted,
        // 2024-05-15 is not.
        if (d.isValid() && (type == nParType::Date || d.day() == 1))
            return QVariant(d);
        break;
    }
    case nParType::DateTime: {
        QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        if (d.isValid())
            return QVariant(d);
        break;
    }
    case nParType::Boolean:
        if (s == QLatin1String("1") || s == QLatin1String("0"))
            return QVariant(s == QLatin1String("1"));
        break;
    case nParType::String:
    case nParType::List: return QVariant(s);
    }
    *ok = false;
    return {};
}

// Throws for a text that does not fit the item's type. The alias in EnParam lets the catcher tell
// which item failed, and the patterns receive the text first and the display name second. Being
// noreturn, it spares callers a dummy return.
[[noreturn]] void refuse(const TnpqParamItem& item, const QString& pattern, const QString& text)
{
    throw EnParam(item.Alias(), nFormat(pattern, {text, item.DisplayName()}));
}

} // namespace

// ---------------------------------------------------------------- TnpqParamItem

TnpqParamItem::TnpqParamItem(const QString& alias, nParType type) : m_alias(alias), m_parType(type)
{
    // Types not listed here, DateTime among them, keep the control the member starts with.
    // setParType does not repeat this choice, so a later type change leaves the control as it was.
    if (type == nParType::Date)
        m_ctrlType = nCtrlType::Date;
    else if (type == nParType::MonthYear)
        m_ctrlType = nCtrlType::MonthYear;
    else if (type == nParType::Boolean)
        m_ctrlType = nCtrlType::CheckBox;
}

TnpqParamItem::TnpqParamItem(const TnpqParamItem& o)
{
    *this = o;
}

// Copies what describes the parameter and its value, but not m_owner or m_inChange: those belong
// to the place an item sits in, and a copied owner would send events to the wrong set. Nothing is
// announced, as m_value is set directly. A new field has to be added here, in sameAs and in both
// directions of the object text.
TnpqParamItem& TnpqParamItem::operator=(const TnpqParamItem& o)
{
    if (this == &o)
        return *this;
    m_alias = o.m_alias;
    m_parType = o.m_parType;
    m_caption = o.m_caption;
    m_hint = o.m_hint;
    m_position = o.m_position;
    m_ctrlType = o.m_ctrlType;
    m_nameValues = o.m_nameValues;
    m_value = o.m_value;
    m_visible = o.m_visible;
    m_requerid = o.m_requerid;
    m_enabled = o.m_enabled;
    m_consult = o.m_consult;
    m_consultFields = o.m_consultFields;
    m_consultMultSelect = o.m_consultMultSelect;
    m_dicionario = o.m_dicionario;
    return *this;
}

TnpqParamItem& TnpqParamItem::setParType(nParType t)
{
    if (t == m_parType)
        return *this;
    const QVariant old = m_value;
    // convert() works for the type in m_parType, so the new type must be set first. A Date of
    // 2024-05-01 turned into String becomes "01/05/2024"; a value that cannot be converted is lost
    // and the item ends up null. No change event is sent.
    m_parType = t;
    m_value = QVariant();
    if (old.isValid()) {
        try {
            m_value = convert(old);
        } catch (const EnError&) {
            m_value = QVariant();
        }
    }
    return *this;
}

QStringList TnpqParamItem::CtrlNameValues() const
{
    QStringList out;
    for (const auto& p : m_nameValues)
        out << p.first + QLatin1Char('=') + p.second;
    return out;
}

TnpqParamItem& TnpqParamItem::setCtrlNameValues(const QStringList& entries)
{
    m_nameValues.clear();
    for (const QString& e : entries) {
        if (e.trimmed().isEmpty())
            continue;
        // The last "=" divides, so "a=b=1" gives name "a=b" and value "1"; without one the entry
        // is its own name and value. A value that itself contains "=" has to be added with
        // addNameValue. Spaces around the parts are kept.
        const int eq = e.lastIndexOf(QLatin1Char('='));
        if (eq < 0)
            m_nameValues.append({e, e});
        else
            m_nameValues.append({e.left(eq), e.mid(eq + 1)});
    }
    return *this;
}

TnpqParamItem& TnpqParamItem::setCtrlNameValues(const QString& text)
{
    return setCtrlNameValues(text.split(QLatin1Char(';')));
}

TnpqParamItem& TnpqParamItem::addNameValue(const QString& name, const QString& value)
{
    m_nameValues.append({name, value});
    return *this;
}

TnpqParamItem& TnpqParamItem::clearNameValues()
{
    m_nameValues.clear();
    return *this;
}

QStringList TnpqParamItem::Names() const
{
    QStringList out;
    for (const auto& p : m_nameValues)
        out << p.first;
    return out;
}

QStringList TnpqParamItem::Values() const
{
    QStringList out;
    for (const auto& p : m_nameValues)
        out << p.second;
    return out;
}

// Values are matched exactly, whereas ValueOf ignores case in names; with duplicates the first
// entry wins in both. No match gives a null QString.
QString TnpqParamItem::NameOf(const QString& value) const
{
    for (const auto& p : m_nameValues)
        if (p.second == value)
            return p.first;
    return {};
}

QString TnpqParamItem::ValueOf(const QString& name) const
{
    for (const auto& p : m_nameValues)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

// Text made of spaces alone counts as null, so it does not satisfy a required parameter. Integer 0
// and Boolean false are real values and give false here.
bool TnpqParamItem::IsNull() const
{
    if (!m_value.isValid())
        return true;
    if (m_parType == nParType::String || m_parType == nParType::List)
        return m_value.toString().trimmed().isEmpty();
    return false;
}

// Text as typed -> typed value. `strict` checks entries of combos, radios and check lists.
QVariant TnpqParamItem::parseText(const QString& text) const
{
    // Lenient reading, used by SetValue for strings: a text outside the entries of a combo is
    // kept, so a stored value survives the removal of its entry.
    return parseTextImpl(text, false);
}

// Turns text into the value kind of m_parType. Outside String and List, blank text gives an
// invalid QVariant, meaning null; unreadable text throws EnParam in both modes. `strict` makes
// String and Integer items with a list of entries also refuse text that matches none of them by
// value or name.
QVariant TnpqParamItem::parseTextImpl(const QString& text, bool strict) const
{
    const QString t = text.trimmed();
    switch (m_parType) {
    case nParType::String: {
        if (!usesEntries(m_ctrlType) || m_nameValues.isEmpty())
            return QVariant(text);
        if (m_ctrlType == nCtrlType::CheckList) {
            // Ticked entries by value or name, kept in the list's order.
            QStringList wanted;
            for (const QString& part : text.split(QLatin1Char(';'))) {
                const QString p = part.trimmed();
                if (p.isEmpty())
                    continue;
                QString v;
                // A value wins over a name when one entry's value equals another's name. With
                // entries A=1, B=2, C=3 the text "c;1" is read as 3 and 1 and stored as "1;3", in
                // list order.
                if (Values().contains(p))
                    v = p;
                else if (!ValueOf(p).isNull() && Names().contains(p, Qt::CaseInsensitive))
                    v = ValueOf(p);
                else if (strict)
                    throw EnParam(m_alias, nFormat(nMsgProc::OpcaoInvalida,
                                                   {p, DisplayName(), CtrlNameValues().join(QLatin1Char(';'))}));
                else
                    v = p;
                if (!wanted.contains(v))
                    wanted << v;
            }
            QStringList ordered;
            for (const QString& v : Values())
                if (wanted.contains(v) && !ordered.contains(v))
                    ordered << v;
            for (const QString& v : wanted)   // values outside the list (lenient) stay at the end
                if (!ordered.contains(v))
                    ordered << v;
            return QVariant(ordered.join(QLatin1Char(';')));
        }
        // The untrimmed text is tried first, since a listed value may have spaces of its own.
        // Blank text passes even in strict mode; whether a value is required is left to
        // CheckRequired.
        if (t.isEmpty() || Values().contains(text))
            return QVariant(text);
        if (Values().contains(t))
            return QVariant(t);
        if (Names().contains(t, Qt::CaseInsensitive))
            return QVariant(ValueOf(t));
        if (strict)
            throw EnParam(m_alias, nFormat(nMsgProc::OpcaoInvalida,
                                           {t, DisplayName(), CtrlNameValues().join(QLatin1Char(';'))}));
        return QVariant(text);
    }
    case nParType::List:
        if (t.isEmpty())
            return QVariant(QString());
        // ParseInterval is called to check the text; its result is dropped and the trimmed text is
        // stored. Its exception is thrown again with this item's alias, because the call was given
        // just the display name.
        try {
            ParseInterval(t, nTipoCampo::Inteiro, DisplayName());
        } catch (const EnParam& e) {
            throw EnParam(m_alias, e.message());
        }
        return QVariant(t);
    default: break;
    }

    // String and List have returned by now, so blank means null for the remaining types, and an
    // untouched date mask clears the value.
    if (blankText(t))
        return {};
    switch (m_parType) {
    case nParType::Integer: {
        long long v = 0;
        QString typed = t;
        // Strict mode looks among the values first and then the names: with the entry Sim=1, "sim"
        // becomes 1. The comparison is on text, so "01" does not match the value "1" and is
        // refused. Lenient mode skips the lookup and accepts any integer.
        if (strict && usesEntries(m_ctrlType) && !Values().contains(t) && Names().contains(t, Qt::CaseInsensitive))
            typed = ValueOf(t);
        else if (strict && usesEntries(m_ctrlType) && !m_nameValues.isEmpty() && !Values().contains(t))
            throw EnParam(m_alias, nFormat(nMsgProc::OpcaoInvalida,
                                           {t, DisplayName(), CtrlNameValues().join(QLatin1Char(';'))}));
        if (!readInteger(typed, &v))
            refuse(*this, nMsgProc::InteiroInvalido, t);
        return QVariant(qlonglong(v));
    }
    case nParType::Decimal: {
        nDecimal d;
        if (!nDecimal::tryParse(t, &d))
            refuse(*this, nMsgProc::DecimalInvalido, t);
        return QVariant::fromValue(d);
    }
    case nParType::Date: {
        const QDate d = readDate(t);
        if (!d.isValid())
            refuse(*this, nMsgProc::DataInvalida, t);
        return QVariant(d);
    }
    case nParType::MonthYear: {
        const QDate d = readMonth(t);
        if (!d.isValid())
            refuse(*this, nMsgProc::MesAnoInvalido, t);
        return QVariant(d);
    }
    case nParType::DateTime: {
        const QDateTime d = readDateTime(t);
        if (!d.isValid())
            refuse(*this, nMsgProc::DataHoraInvalida, t);
        return QVariant(d);
    }
    case nParType::Boolean: {
        bool b = false;
        if (!readBoolean(t, &b))
            refuse(*this, nMsgProc::BooleanoInvalido, t);
        return QVariant(b);
    }
    default: break;
    }
    return {};
}

// Programmatic value -> typed value of this item.
QVariant TnpqParamItem::convert(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    const int id = v.metaType().id();
    if (id == QMetaType::QString)
        return parseText(v.toString());
    const bool isDecimal = v.metaType() == QMetaType::fromType<nDecimal>();
    auto bad = [&]() -> QVariant { throw EnParam(m_alias, nFormat(nMsgProc::ValorInvalido, {DisplayName()})); };
    switch (m_parType) {
    case nParType::String:
    case nParType::List:
        if (isDecimal)
            return QVariant(v.value<nDecimal>().toString());
        if (id == QMetaType::QDate)
            return QVariant(v.toDate().toString(kFmtData));
        if (id == QMetaType::QDateTime)
            return QVariant(v.toDateTime().toString(kFmtDataHora));
        if (id == QMetaType::Bool)
            return QVariant(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        return m_parType == nParType::List ? parseText(v.toString()) : QVariant(v.toString());
    case nParType::Integer:
        if (isDecimal) {
            const nDecimal d = v.value<nDecimal>();
            // A fraction is refused, not cut off: 2.5 throws, 2.0 gives 2. The double branch below
            // keeps the same rule.
            if (d.truncated(0) != d)
                return bad();
            return QVariant(qlonglong(d.toLongLong()));
        }
        if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = v.toDouble();
            if (d != double((long long)d))
                return bad();
            return QVariant(qlonglong(d));
        }
        if (id == QMetaType::Bool || v.canConvert<qlonglong>()) {
            bool ok = false;
            const qlonglong x = v.toLongLong(&ok);
            if (!ok && id != QMetaType::Bool)
                return bad();
            return QVariant(id == QMetaType::Bool ? qlonglong(v.toBool()) : x);
        }
        return bad();
    case nParType::Decimal:
        if (isDecimal)
            return v;
        if (id == QMetaType::Double || id == QMetaType::Float)
            return QVariant::fromValue(nDecimal::fromDouble(v.toDouble()));
        if (v.canConvert<qlonglong>()) {
            bool ok = false;
            const qlonglong x = v.toLongLong(&ok);
            if (!ok)
                return bad();
            return QVariant::fromValue(nDecimal(x));
        }
        return bad();
    case nParType::Date:
        if (id == QMetaType::QDate)
            return v.toDate().isValid() ? v : QVariant();
        if (id == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(v.toDateTime().date()) : QVariant();
        return bad();
    case nParType::MonthYear: {
        QDate d;
        if (id == QMetaType::QDate)
            d = v.toDate();
        else if (id == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else
            return bad();
        // Setting the day to 1 makes 2024-05-03 and 2024-05-17 the same MonthYear, so assignValue
        // sees no change between them, and it fits what fromCanonical accepts.
        return d.isValid() ? QVariant(QDate(d.year(), d.month(), 1)) : QVariant();
    }
    case nParType::DateTime:
        if (id == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? v : QVariant();
        if (id == QMetaType::QDate)
            return v.toDate().isValid() ? QVariant(QDateTime(v.toDate(), QTime(0, 0))) : QVariant();
        return bad();
    case nParType::Boolean:
        if (id == QMetaType::Bool)
            return v;
        // Any non-zero number is true here; GetAsBoolean on an Integer item is narrower and reads
        // its text, so 2 is refused there.
        if (v.canConvert<qlonglong>())
            return QVariant(v.toLongLong() != 0);
        return bad();
    }
    return bad();
}

// SetValue, SetAsString, SetChecked and CheckAll end here. Setting an equal value does nothing;
// otherwise the value is stored first, so the change handler already reads the new one, and it
// stays if the handler throws. A handler that sets this same item again changes it without a
// second event, which stops endless recursion.
void TnpqParamItem::assignValue(QVariant v)
{
    if (canonical(m_parType, v) == canonical(m_parType, m_value) && v.isValid() == m_value.isValid())
        return;
    m_value = std::move(v);
    if (m_owner && !m_inChange) {
        // The handler must not remove this item from its set, because m_inChange is written after
        // it returns. The catch resets the flag too; left set, the item would send no further
        // events.
        m_inChange = true;
        try {
            m_owner->notifyChange(*this);
        } catch (...) {
            m_inChange = false;
            throw;
        }
        m_inChange = false;
    }
}

TnpqParamItem& TnpqParamItem::SetValue(const QVariant& v)
{
    assignValue(convert(v));
    return *this;
}

// Strict reading: text outside the entries throws EnParam before anything is stored, so the old
// value remains.
TnpqParamItem& TnpqParamItem::SetAsString(const QString& text)
{
    assignValue(parseTextImpl(text, true));
    return *this;
}

TnpqParamItem& TnpqParamItem::SetAsInteger(long long v)
{
    return SetValue(QVariant(qlonglong(v)));
}

TnpqParamItem& TnpqParamItem::SetAsDate(const QDate& d)
{
    return SetValue(d.isValid() ? QVariant(d) : QVariant());
}

TnpqParamItem& TnpqParamItem::SetAsDateTime(const QDateTime& d)
{
    return SetValue(d.isValid() ? QVariant(d) : QVariant());
}

TnpqParamItem& TnpqParamItem::SetAsDecimal(const nDecimal& d)
{
    return SetValue(QVariant::fromValue(d));
}

TnpqParamItem& TnpqParamItem::SetAsBoolean(bool b)
{
    return SetValue(QVariant(b));
}

// The form shown to users: day-first dates, a decimal comma, "1" or "0" for Boolean, and a null
// QString for null. A DateTime loses its milliseconds here, so use Value() where the exact time
// counts.
QString TnpqParamItem::GetAsString() const
{
    if (!m_value.isValid())
        return {};
    switch (m_parType) {
    case nParType::Integer: return QString::number(m_value.toLongLong());
    case nParType::Decimal: return m_value.value<nDecimal>().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    case nParType::Date: return m_value.toDate().toString(kFmtData);
    case nParType::MonthYear: return m_value.toDate().toString(kFmtMes);
    case nParType::DateTime: return m_value.toDateTime().toString(kFmtDataHora);
    case nParType::Boolean: return m_value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case nParType::String:
    case nParType::List: return m_value.toString();
    }
    return m_value.toString();
}

// Null gives 0, so a caller that must tell it from a stored 0 asks IsNull() first. Types without a
// case of their own are read through their text: a String "12" gives 12, while a Date is refused,
// as its text has slashes.
long long TnpqParamItem::GetAsInteger() const
{
    if (IsNull())
        return 0;
    switch (m_parType) {
    case nParType::Integer: return m_value.toLongLong();
    case nParType::Boolean: return m_value.toBool() ? 1 : 0;
    case nParType::Decimal: {
        const nDecimal d = m_value.value<nDecimal>();
        if (d.truncated(0) != d)
            refuse(*this, nMsgProc::InteiroInvalido, GetAsString());
        return d.toLongLong();
    }
    default: {
        long long v = 0;
        if (!readInteger(GetAsString(), &v))
            refuse(*this, nMsgProc::InteiroInvalido, GetAsString());
        return v;
    }
    }
}

// Null gives an invalid QDate. A MonthYear answers with the first of its month and a DateTime
// drops its time; the rest is read from text, so a String must hold a date that readDate knows.
QDate TnpqParamItem::GetAsDate() const
{
    if (IsNull())
        return {};
    switch (m_parType) {
    case nParType::Date:
    case nParType::MonthYear: return m_value.toDate();
    case nParType::DateTime: return m_value.toDateTime().date();
    default: {
        const QDate d = readDate(GetAsString());
        if (!d.isValid())
            refuse(*this, nMsgProc::DataInvalida, GetAsString());
        return d;
    }
    }
}

QDateTime TnpqParamItem::GetAsDateTime() const
{
    if (IsNull())
        return {};
    switch (m_parType) {
    case nParType::DateTime: return m_value.toDateTime();
    case nParType::Date:
    case nParType::MonthYear: return QDateTime(m_value.toDate(), QTime(0, 0));
    default: {
        const QDateTime d = readDateTime(GetAsString());
        if (!d.isValid())
            refuse(*this, nMsgProc::DataHoraInvalida, GetAsString());
        return d;
    }
    }
}

nDecimal TnpqParamItem::GetAsDecimal() const
{
    if (IsNull())
        return nDecimal();
    switch (m_parType) {
    case nParType::Decimal: return m_value.value<nDecimal>();
    case nParType::Integer: return nDecimal((long long)m_value.toLongLong());
    case nParType::Boolean: return nDecimal(m_value.toBool() ? 1 : 0);
    default: {
        nDecimal d;
        if (!nDecimal::tryParse(GetAsString().trimmed(), &d))
            refuse(*this, nMsgProc::DecimalInvalido, GetAsString());
        return d;
    }
    }
}

bool TnpqParamItem::GetAsBoolean() const
{
    if (IsNull())
        return false;
    if (m_parType == nParType::Boolean)
        return m_value.toBool();
    bool b = false;
    if (!readBoolean(GetAsString(), &b))
        refuse(*this, nMsgProc::BooleanoInvalido, GetAsString());
    return b;
}

QStringList TnpqParamItem::GetChecked() const
{
    QStringList out;
    for (const QString& p : GetAsString().split(QLatin1Char(';')))
        if (!p.trimmed().isEmpty())
            out << p.trimmed();
    return out;
}

QStringList TnpqParamItem::GetUnchecked() const
{
    const QStringList lista = GetChecked();
    const QSet<QString> ticked(lista.cbegin(), lista.cend());
    QStringList out;
    for (const QString& v : Values())
        if (!ticked.contains(v))
            out << v;
    return out;
}

TnpqParamItem& TnpqParamItem::SetChecked(const QString& value, bool on)
{
    // Sets keep this linear in the listed values (lists of thousands of lines tick one at a time).
    QStringList ticked = GetChecked();
    if (on && !ticked.contains(value))
        ticked << value;
    if (!on)
        ticked.removeAll(value);
    const QSet<QString> marcados(ticked.cbegin(), ticked.cend());
    QStringList ordered;
    QSet<QString> postos;
    for (const QString& v : Values())
        if (marcados.contains(v)) {
            ordered << v;
            postos.insert(v);
        }
    // Ticked values missing from the entries are kept at the end. With entries 1, 2, 3 and "3;9"
    // stored, ticking 1 gives "1;3;9". `postos` keeps a value from being written here twice.
    for (const QString& v : ticked)
        if (!postos.contains(v)) {
            ordered << v;
            postos.insert(v);
        }
    // The joined text is stored without parsing, so this suits items whose type holds text.
    // Because of the list order, ticking the same entries in another order gives the same text.
    assignValue(QVariant(ordered.join(QLatin1Char(';'))));
    return *this;
}

TnpqParamItem& TnpqParamItem::CheckAll(bool on)
{
    // Replaces the whole text: values outside the entries, which SetChecked keeps, are dropped.
    // Unticking leaves a valid but empty text that IsNull() reports as null for text types.
    assignValue(QVariant(on ? Values().join(QLatin1Char(';')) : QString()));
    return *this;
}

bool TnpqParamItem::sameAs(const TnpqParamItem& o) const
{
    // Values are compared by canonical text and validity, so no comparison of nDecimal inside a
    // QVariant is needed. Owner and change flag are left out: an item equals its copy in another
    // set.
    return m_alias == o.m_alias && m_parType == o.m_parType && m_caption == o.m_caption && m_hint == o.m_hint &&
           m_position == o.m_position && m_ctrlType == o.m_ctrlType && m_nameValues == o.m_nameValues &&
           m_value.isValid() == o.m_value.isValid() &&
           canonical(m_parType, m_value) == canonical(o.m_parType, o.m_value) && m_visible == o.m_visible &&
           m_requerid == o.m_requerid && m_enabled == o.m_enabled && m_consult == o.m_consult &&
           m_consultFields == o.m_consultFields && m_consultMultSelect == o.m_consultMultSelect &&
           m_dicionario == o.m_dicionario;
}

// ---------------------------------------------------------------- TnpqPowerParam

TnpqPowerParam::TnpqPowerParam(const QString& name) : m_name(name) {}

TnpqPowerParam::TnpqPowerParam(const TnpqPowerParam& o) : m_name(o.m_name), m_caption(o.m_caption)
{
    Assign(o);
}

// The target keeps its own m_onChange and m_silent, and Assign replaces the items without sending
// events.
TnpqPowerParam& TnpqPowerParam::operator=(const TnpqPowerParam& o)
{
    if (this != &o) {
        m_name = o.m_name;
        m_caption = o.m_caption;
        Assign(o);
    }
    return *this;
}

TnpqPowerParam::~TnpqPowerParam() = default;

// The argument is trimmed and compared without regard to case, by a linear search; -1 means not
// found. An alias stored with outer spaces would not be found, so TnpqFormCfgParam::SaveToParam
// stores them trimmed.
int TnpqPowerParam::IndexOf(const QString& alias) const
{
    const QString a = alias.trimmed();
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Alias().compare(a, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Gives nullptr for an unknown alias, where Param() throws. Items sit behind unique_ptr, so the
// pointer survives adding others, but not deleting this one, Assign() or SetObjectText().
TnpqParamItem* TnpqPowerParam::FindParam(const QString& alias)
{
    const int i = IndexOf(alias);
    return i < 0 ? nullptr : m_items[i].get();
}

const TnpqParamItem* TnpqPowerParam::FindParam(const QString& alias) const
{
    const int i = IndexOf(alias);
    return i < 0 ? nullptr : m_items[i].get();
}

TnpqParamItem& TnpqPowerParam::Param(const QString& alias)
{
    if (auto* p = FindParam(alias))
        return *p;
    throw EnError(nFormat(nMsgProc::ParametroInexistente, {alias}));
}

const TnpqParamItem& TnpqPowerParam::Param(const QString& alias) const
{
    if (auto* p = FindParam(alias))
        return *p;
    throw EnError(nFormat(nMsgProc::ParametroInexistente, {alias}));
}

QString TnpqPowerParam::GetValues(const QString& alias) const
{
    return Param(alias).GetAsString();
}

void TnpqPowerParam::SetValues(const QString& alias, const QString& text)
{
    Param(alias).SetAsString(text);
}

TnpqParamItem& TnpqPowerParam::GetParams(int index)
{
    if (index < 0 || index >= GetCount())
        throw EnError(nFormat(nMsgProc::IndiceInvalido, {QString::number(index)}));
    return *m_items[index];
}

const TnpqParamItem& TnpqPowerParam::GetParams(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EnError(nFormat(nMsgProc::IndiceInvalido, {QString::number(index)}));
    return *m_items[index];
}

// Returns pointers into the set, valid as long as the items are. The stable sort keeps items with
// equal positions in the order they were added, which ValuesText and SetValuesText need to agree
// on which value belongs to which item.
std::vector<TnpqParamItem*> TnpqPowerParam::ByPosition() const
{
    std::vector<TnpqParamItem*> out;
    for (const auto& p : m_items)
        out.push_back(p.get());
    std::stable_sort(out.begin(), out.end(),
                     [](const TnpqParamItem* a, const TnpqParamItem* b) { return a->Position() < b->Position(); });
    return out;
}

TnpqParamItem& TnpqPowerParam::AddParam(const QString& alias, nParType type, const QString& caption)
{
    TnpqParamItem item(alias, type);
    item.setCaption(caption);
    return AddParam(item);
}

// Stores a copy, so later changes to `item` have no effect; work on the returned reference
// instead. Blank and duplicate aliases are refused before anything is added.
TnpqParamItem& TnpqPowerParam::AddParam(const TnpqParamItem& item)
{
    if (item.Alias().trimmed().isEmpty())
        throw EnError(nMsgProc::ParametroSemNome);
    if (HasParam(item.Alias()))
        throw EnError(nFormat(nMsgProc::ParametroDuplicado, {item.Alias()}));
    auto p = std::make_unique<TnpqParamItem>(item);
    p->m_owner = this;
    // Position 0 means not given and puts the item after the present count. Deleting does not
    // renumber: with positions 1, 2, 3, removing the first and adding one gives 3 twice, and
    // ByPosition lists the newer one last.
    if (p->Position() == 0)
        p->setPosition(GetCount() + 1);
    m_items.push_back(std::move(p));
    return *m_items.back();
}

void TnpqPowerParam::DeleteParams()
{
    m_items.clear();
}

void TnpqPowerParam::DeleteParam(int index)
{
    if (index < 0 || index >= GetCount())
        throw EnError(nFormat(nMsgProc::IndiceInvalido, {QString::number(index)}));
    m_items.erase(m_items.begin() + index);
}

void TnpqPowerParam::DeleteParam(const QString& alias)
{
    const int i = IndexOf(alias);
    if (i >= 0)
        m_items.erase(m_items.begin() + i);
}

// Takes the items but not name or caption, which the copy operations set themselves. The copies
// are built aside and moved in at the end, so an exception while copying leaves the old items in
// place. Afterwards pointers to the old items are invalid.
void TnpqPowerParam::Assign(const TnpqPowerParam& o)
{
    if (this == &o)
        return;
    std::vector<std::unique_ptr<TnpqParamItem>> items;
    for (const auto& p : o.m_items) {
        auto c = std::make_unique<TnpqParamItem>(*p);
        c->m_owner = this;
        items.push_back(std::move(c));
    }
    m_items = std::move(items);
}

// Copies values by alias and skips aliases this set lacks. Each value goes through SetValue, so it
// is converted to the type here and changes are announced; one that does not convert throws, with
// the earlier ones already set.
void TnpqPowerParam::AssignValues(const TnpqPowerParam& o)
{
    for (const auto& p : o.m_items)
        if (auto* mine = FindParam(p->Alias()))
            mine->SetValue(p->Value());
}

bool TnpqPowerParam::sameAs(const TnpqPowerParam& o) const
{
    if (m_name != o.m_name || m_caption != o.m_caption || m_items.size() != o.m_items.size())
        return false;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i]->sameAs(*o.m_items[i]))
            return false;
    return true;
}

// Searches in position order, so the gap with the lowest position is reported. Disabled items are
// passed over, but hidden ones are not: Visible plays no part.
const TnpqParamItem* TnpqPowerParam::FirstMissingRequired() const
{
    for (const TnpqParamItem* p : ByPosition())
        if (p->Requerid() && p->Enabled() && p->IsNull())
            return p;
    return nullptr;
}

void TnpqPowerParam::CheckRequired() const
{
    if (const TnpqParamItem* p = FirstMissingRequired())
        throw EnParam(p->Alias(), nFormat(nMsgProc::ParametroObrigatorio, {p->DisplayName()}));
}

void TnpqPowerParam::notifyChange(TnpqParamItem& item)
{
    if (m_silent == 0 && m_onChange)
        m_onChange(item);
}

// ---------------------------------------------------------------- object text

namespace {

// Makes a text that fits on one line of the object text, since line breaks become \n and \r.
// tokenize() undoes each escape written here; a new one needs a matching case there.
QString quote(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); continue;
        case '\\': out += QLatin1String("\\\\"); continue;
        case '\n': out += QLatin1String("\\n"); continue;
        case '\r': out += QLatin1String("\\r"); continue;
        case '\t': out += QLatin1String("\\t"); continue;
        default: break;
        }
        // Characters below 0x20 are escaped because tokenize() refuses them raw, and U+2028 and
        // U+2029 because they are Unicode line and paragraph separators. The form is a backslash,
        // "u" and four hex digits, zero-padded.
        bool escape = c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0x2028 || c.unicode() == 0x2029;
        // A proper surrogate pair is copied whole and its second half skipped. A lone half has no
        // valid UTF-8 form, so it is written as an escape to survive saving.
        if (c.isHighSurrogate()) {
            if (i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
                out += c;
                out += s[++i];
                continue;
            }
            escape = true;
        } else if (c.isLowSurrogate()) {
            escape = true;
        }
        if (escape)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

QString nameToken(const QString& s)
{
    return isIdentifier(s) ? s : quote(s);
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// One line split into tokens: words (identifiers, numbers, keywords), "=" and quoted texts.
struct Token {
    // Text is its own kind so that a quoted "end" or "null" is not taken for the keyword.
    enum Kind { Word, Equals, Text } kind;
    QString text;
};

// Raised by the parsing helpers, which do not know the line number; SetObjectText catches it and
// builds an EnError with the line added.
class LineError : public std::exception {
public:
    explicit LineError(QString m) : msg(std::move(m)) {}
    QString msg;
};

// Splits at spaces, "=" and quotes, so Caption="x" works without spaces around the sign. Throws
// LineError for a broken quoted text. A blank line gives an empty vector, so SetObjectText skips
// those before it reads t[0].
std::vector<Token> tokenize(const QString& line)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('=')) {
            out.push_back({Token::Equals, QStringLiteral("=")});
            ++i;
            continue;
        }
        if (c == QLatin1Char('"')) {
            QString s;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = line[i];
                if (d == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                }
                if (d == QLatin1Char('\\')) {
                    if (i + 1 >= n)
                        throw LineError(QStringLiteral("barra invertida no fim do texto"));
                    const QChar e = line[i + 1];
                    i += 2;
                    switch (e.unicode()) {
                    case '"': s += QLatin1Char('"'); break;
                    case '\\': s += QLatin1Char('\\'); break;
                    case 'n': s += QLatin1Char('\n'); break;
                    case 'r': s += QLatin1Char('\r'); break;
                    case 't': s += QLatin1Char('\t'); break;
                    case 'u': {
                        if (i + 4 > n)
                            throw LineError(QStringLiteral("escape \\u incompleto"));
                        bool ok = false;
                        const uint code = line.mid(i, 4).toUInt(&ok, 16);
                        if (!ok)
                            throw LineError(QStringLiteral("escape \\u inválido"));
                        s += QChar(char16_t(code));
                        i += 4;
                        break;
                    }
                    default: throw LineError(QStringLiteral("escape desconhecido \\%1").arg(e));
                    }
                    continue;
                }
                if (d.unicode() < 0x20)
                    throw LineError(QStringLiteral("caractere de controle dentro do texto"));
                s += d;
                ++i;
            }
            if (!closed)
                throw LineError(QStringLiteral("texto sem aspas de fechamento"));
            out.push_back({Token::Text, s});
            continue;
        }
        qsizetype j = i;
        while (j < n && !line[j].isSpace() && line[j] != QLatin1Char('=') && line[j] != QLatin1Char('"'))
            ++j;
        out.push_back({Token::Word, line.mid(i, j - i)});
        i = j;
    }
    return out;
}

// The name has to stand at idx and be the last token. Bare words must be identifiers; a quoted
// name may hold anything, even nothing, so the code reading "item" tests for a blank alias itself.
QString takeName(const std::vector<Token>& t, size_t idx, const QString& what)
{
    if (idx >= t.size() || t[idx].kind == Token::Equals)
        throw LineError(QStringLiteral("falta o nome de %1").arg(what));
    if (t[idx].kind == Token::Word && !isIdentifier(t[idx].text))
        throw LineError(QStringLiteral("nome inválido \"%1\"").arg(t[idx].text));
    if (idx + 1 != t.size())
        throw LineError(QStringLiteral("texto a mais depois do nome"));
    return t[idx].text;
}

bool parseBoolWord(const Token& t)
{
    if (t.kind == Token::Word) {
        if (t.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    throw LineError(QStringLiteral("esperado True ou False"));
}

} // namespace

// Writes fields in a fixed order and items in stored order, not by position, so equal sets give
// the same text. Each property here needs a branch in SetObjectText, which refuses names it does
// not know.
QString TnpqPowerParam::ObjectText() const
{
    QStringList l;
    l << QStringLiteral("object ") + nameToken(m_name);
    l << QStringLiteral("  Caption = ") + quote(m_caption);
    for (const auto& p : m_items) {
        const TnpqParamItem& it = *p;
        l << QStringLiteral("  item ") + nameToken(it.Alias());
        l << QStringLiteral("    ParType = ") + nParTypeName(it.ParType());
        l << QStringLiteral("    CtrlType = ") + nCtrlTypeName(it.CtrlType());
        l << QStringLiteral("    Caption = ") + quote(it.Caption());
        l << QStringLiteral("    Hint = ") + quote(it.Hint());
        l << QStringLiteral("    Position = ") + QString::number(it.Position());
        for (const auto& nv : it.NameValuePairs())
            l << QStringLiteral("    NameValue = ") + quote(nv.first) + QLatin1Char(' ') + quote(nv.second);
        // null is written as a bare word, which sets it apart from the empty text "" of a String
        // item.
        l << QStringLiteral("    Value = ") +
                 (it.Value().isValid() ? quote(canonical(it.ParType(), it.Value())) : QStringLiteral("null"));
        l << QStringLiteral("    Visible = ") + boolText(it.Visible());
        l << QStringLiteral("    Requerid = ") + boolText(it.Requerid());
        l << QStringLiteral("    Enabled = ") + boolText(it.Enabled());
        l << QStringLiteral("    Consult = ") + quote(it.Consult());
        l << QStringLiteral("    ConsultFields = ") + quote(it.ConsultFields());
        l << QStringLiteral("    ConsultMultSelect = ") + boolText(it.ConsultMultSelect());
        l << QStringLiteral("    Dicionario = ") + quote(it.Dicionario());
        l << QStringLiteral("  end");
    }
    l << QStringLiteral("end");
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Reads into a local set and moves it in at the end, so an error leaves this set untouched; a
// LineError becomes an EnError naming the line. Nothing is announced to the change handler, since
// fields are written directly, and pointers to former items become invalid.
void TnpqPowerParam::SetObjectText(const QString& text)
{
    TnpqPowerParam parsed(m_name);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // "object" leads from Before to InSet and "item" on to InItem. "end" goes back from InItem to
    // InSet, and from InSet to After, where further content is an error.
    enum { Before, InSet, InItem, After } state = Before;
    std::unique_ptr<TnpqParamItem> item;
    bool valueSeen = false;
    bool valueNull = true;
    QString valueText;
    int lineNo = 0;
    int lastLine = 0;   // last line with content, named when the text ends too early
    try {
        for (QString line : lines) {
            ++lineNo;
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                continue;
            lastLine = lineNo;
            const std::vector<Token> t = tokenize(trimmed);
            const QString head = t[0].kind == Token::Word ? t[0].text : QString();
            if (state == Before) {
                if (head != QLatin1String("object"))
                    throw LineError(QStringLiteral("esperado \"object\""));
                parsed.m_name = takeName(t, 1, QStringLiteral("object"));
                state = InSet;
                continue;
            }
            if (state == After)
                throw LineError(QStringLiteral("texto depois do \"end\" final"));
            if (head == QLatin1String("end")) {
                if (t.size() != 1)
                    throw LineError(QStringLiteral("texto a mais depois de \"end\""));
                if (state == InItem) {
                    // The value is converted at the item's end because Value may come before
                    // ParType in the text, and conversion needs the final type. An item without a
                    // Value line, or with null, stays null.
                    if (valueSeen && !valueNull) {
                        bool ok = false;
                        const QVariant v = fromCanonical(item->ParType(), valueText, &ok);
                        if (!ok)
                            throw LineError(QStringLiteral("valor \"%1\" não serve para o tipo %2")
                                                .arg(valueText, nParTypeName(item->ParType())));
                        item->m_value = v;
                    }
                    if (parsed.HasParam(item->Alias()))
                        throw LineError(QStringLiteral("parâmetro \"%1\" repetido").arg(item->Alias()));
                    item->m_owner = &parsed;
                    parsed.m_items.push_back(std::move(item));
                    state = InSet;
                } else {
                    state = After;
                }
                continue;
            }
            if (head == QLatin1String("item")) {
                if (state != InSet)
                    throw LineError(QStringLiteral("\"item\" dentro de outro item"));
                const QString alias = takeName(t, 1, QStringLiteral("item"));
                if (alias.trimmed().isEmpty())
                    throw LineError(QStringLiteral("item sem nome"));
                item = std::make_unique<TnpqParamItem>(alias);
                item->setCtrlType(nCtrlType::Edit);
                valueSeen = false;
                valueNull = true;
                valueText.clear();
                state = InItem;
                continue;
            }
            // Property line: Name = value...
            if (head.isEmpty() || t.size() < 3 || t[1].kind != Token::Equals)
                throw LineError(QStringLiteral("esperado \"Nome = valor\""));
            const QString prop = head;
            auto one = [&]() -> const Token& {
                if (t.size() != 3)
                    throw LineError(QStringLiteral("texto a mais em %1").arg(prop));
                return t[2];
            };
            auto text1 = [&]() -> QString {
                const Token& v = one();
                if (v.kind != Token::Text)
                    throw LineError(QStringLiteral("%1 precisa de um texto entre aspas").arg(prop));
                return v.text;
            };
            if (state == InSet) {
                if (prop == QLatin1String("Caption"))
                    parsed.m_caption = text1();
                else
                    throw LineError(QStringLiteral("propriedade desconhecida \"%1\"").arg(prop));
                continue;
            }
            TnpqParamItem& it = *item;
            if (prop == QLatin1String("ParType")) {
                nParType pt;
                const Token& v = one();
                if (v.kind != Token::Word || !nParseParType(v.text, &pt))
                    throw LineError(QStringLiteral("tipo desconhecido \"%1\"").arg(v.text));
                it.m_parType = pt;
            } else if (prop == QLatin1String("CtrlType")) {
                nCtrlType ct;
                const Token& v = one();
                if (v.kind != Token::Word || !nParseCtrlType(v.text, &ct))
                    throw LineError(QStringLiteral("controle desconhecido \"%1\"").arg(v.text));
                it.m_ctrlType = ct;
            } else if (prop == QLatin1String("Caption")) {
                it.m_caption = text1();
            } else if (prop == QLatin1String("Hint")) {
                it.m_hint = text1();
            } else if (prop == QLatin1String("Position")) {
                const Token& v = one();
                long long p = 0;
                // The range is tested before the cast, because 3000000000 is a valid long long but
                // does not fit an int.
                if (v.kind != Token::Word || !readInteger(v.text, &p) || p < INT_MIN || p > INT_MAX)
                    throw LineError(QStringLiteral("Position precisa de um número inteiro"));
                it.m_position = int(p);
            } else if (prop == QLatin1String("NameValue")) {
                // Two texts follow the "=", so one() does not apply. Each line appends a pair, and
                // line order becomes entry order.
                if (t.size() != 4 || t[2].kind != Token::Text || t[3].kind != Token::Text)
                    throw LineError(QStringLiteral("NameValue precisa de dois textos entre aspas"));
                it.m_nameValues.append({t[2].text, t[3].text});
            } else if (prop == QLatin1String("Value")) {
                const Token& v = one();
                if (v.kind == Token::Word && v.text == QLatin1String("null")) {
                    valueNull = true;
                } else if (v.kind == Token::Text) {
                    valueNull = false;
                    valueText = v.text;
                } else {
                    throw LineError(QStringLiteral("Value precisa de um texto entre aspas ou null"));
                }
                valueSeen = true;
            } else if (prop == QLatin1String("Visible")) {
                it.m_visible = parseBoolWord(one());
            } else if (prop == QLatin1String("Requerid")) {
                it.m_requerid = parseBoolWord(one());
            } else if (prop == QLatin1String("Enabled")) {
                it.m_enabled = parseBoolWord(one());
            } else if (prop == QLatin1String("Consult")) {
                it.m_consult = text1();
            } else if (prop == QLatin1String("ConsultFields")) {
                it.m_consultFields = text1();
            } else if (prop == QLatin1String("ConsultMultSelect")) {
                it.m_consultMultSelect = parseBoolWord(one());
            } else if (prop == QLatin1String("Dicionario")) {
                it.m_dicionario = text1();
            } else {
                throw LineError(QStringLiteral("propriedade desconhecida \"%1\"").arg(prop));
            }
        }
        // Text with nothing but blank lines and # lines empties the set, while name and caption
        // stay as they were.
        if (state == Before) {
            // Blank text: an empty set.
            m_items.clear();
            return;
        }
        if (state != After) {
            // The loop has counted trailing blank lines, so the number is set back to the last
            // line with content.
            lineNo = lastLine;
            throw LineError(QStringLiteral("falta \"end\""));
        }
    } catch (const LineError& e) {
        throw EnError(nFormat(nMsgProc::TextoObjetoInvalido, {QString::number(lineNo), e.msg}));
    }
    m_name = parsed.m_name;
    m_caption = parsed.m_caption;
    m_items = std::move(parsed.m_items);
    // The moved items still point to `parsed`, which ends with this function; left so, the next
    // change would call notifyChange on a destroyed set.
    for (auto& p : m_items)
        p->m_owner = this;
}

TnpqPowerParam TnpqPowerParam::FromObjectText(const QString& text)
{
    TnpqPowerParam p;
    p.SetObjectText(text);
    return p;
}

// Puts "|" after each value, the last included, in position order: 5 and null give "5||". No
// aliases are written, so reading back depends on the set having the same items in the same
// positions.
QString TnpqPowerParam::ValuesText() const
{
    QString r;
    for (const TnpqParamItem* item : ByPosition())
        r += item->GetAsString() + QLatin1Char('|');
    return r;
}

void TnpqPowerParam::SetValuesText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    // Object text has line breaks, so a break, or the lack of any "|", selects that form. Just its
    // values are taken over, by alias; the definitions in this set stay.
    if (!text.contains(QLatin1Char('|')) || text.contains(QLatin1Char('\n'))) {
        TnpqPowerParam salvo;
        salvo.SetObjectText(text);
        AssignValues(salvo);
        return;
    }
    const QStringList valores = text.split(QLatin1Char('|'));
    const std::vector<TnpqParamItem*> itens = ByPosition();
    // Stops at the shorter side: "5||" splits into "5", "" and "", and with two items the last
    // part is ignored. Items beyond the parts given keep their value.
    for (size_t i = 0; i < itens.size() && i < size_t(valores.size()); ++i) {
        // A value its item refuses costs that item alone: Clear() is called on it and the rest are
        // still read.
        try {
            itens[i]->SetAsString(valores.at(int(i)));
        } catch (const EnError&) {
            itens[i]->Clear();
        }
    }
}

// ---------------------------------------------------------------- TnpqFormCfgParam

void TnpqFormCfgParam::LoadFromParam(const TnpqPowerParam& set)
{
    // Rows are copies in position order and carry no owner, so editing them neither changes `set`
    // nor triggers its handler.
    m_rows.clear();
    for (const TnpqParamItem* p : set.ByPosition())
        m_rows.push_back(*p);
}

TnpqParamItem& TnpqFormCfgParam::Item(int row)
{
    if (row < 0 || row >= Count())
        throw EnError(nFormat(nMsgProc::IndiceInvalido, {QString::number(row)}));
    return m_rows[row];
}

const TnpqParamItem& TnpqFormCfgParam::Item(int row) const
{
    if (row < 0 || row >= Count())
        throw EnError(nFormat(nMsgProc::IndiceInvalido, {QString::number(row)}));
    return m_rows[row];
}

TnpqParamItem& TnpqFormCfgParam::AddItem(const QString& alias, nParType type)
{
    // No alias check is made here; Validate() does it at saving, so a row may be incomplete while
    // being edited.
    m_rows.emplace_back(alias, type);
    return m_rows.back();
}

void TnpqFormCfgParam::DeleteItem(int row)
{
    Item(row);
    m_rows.erase(m_rows.begin() + row);
}

void TnpqFormCfgParam::MoveItem(int from, int to)
{
    Item(from);
    Item(to);
    // The copy is taken before the erase. `to` is the index in the final order: A, B, C with from
    // 0 and to 2 becomes B, C, A.
    TnpqParamItem moving = m_rows[from];
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, moving);
}

// Throws EnParam at the first row with a blank, malformed or repeated alias. Names are checked
// trimmed and compared without regard to case, in line with how a set finds them.
void TnpqFormCfgParam::Validate() const
{
    QStringList seen;
    for (const TnpqParamItem& it : m_rows) {
        const QString a = it.Alias().trimmed();
        if (a.isEmpty())
            throw EnParam(it.Alias(), nMsgProc::ParametroSemNome);
        if (!isIdentifier(a))
            throw EnParam(it.Alias(), nFormat(nMsgProc::ParametroNomeInvalido, {it.Alias()}));
        if (seen.contains(a, Qt::CaseInsensitive))
            throw EnParam(it.Alias(), nFormat(nMsgProc::ParametroDuplicado, {it.Alias()}));
        seen << a;
    }
}

// Adds the rows to what `set` already holds; it does not replace. All aliases are checked before
// the first row is added, so a clash leaves `set` unchanged.
void TnpqFormCfgParam::SaveToParam(TnpqPowerParam& set) const
{
    Validate();
    for (const TnpqParamItem& it : m_rows)
        if (set.HasParam(it.Alias()))
            throw EnParam(it.Alias(), nFormat(nMsgProc::ParametroDuplicado, {it.Alias()}));
    // Row order decides the positions and the rows' own are not used: with two items in `set` the
    // rows become 3, 4 and so on.
    int pos = set.GetCount();
    for (const TnpqParamItem& it : m_rows) {
        TnpqParamItem copy(it);
        copy.setAlias(it.Alias().trimmed());
        copy.setPosition(++pos);
        set.AddParam(copy);
    }
}
