/*
 * Converts the values of a data set field between typed text, stored form and shown text. The
 * values live in the TnClientDataSet and are reached by the field's index; TnField holds the rules
 * for them. Typed text goes through setText, which checks the characters, then parseText, then
 * setValue, which normalizes, validates, stores and notifies the data set. Reading goes the other
 * way, from value() through asString to text() for editing or displayText() for showing. The free
 * functions at the top parse and format times, numbers and dates, and report bad input by their
 * result, while the field methods turn it into EnField.
 */
#include "TnClientDataSet.h"
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"

#include <QRegularExpression>
#include <limits>

// ---------------------------------------------------------------- typed text helpers

QString nFormatarTipoDado(nTipoDado tipo, long long value)
{
    // The sign is taken off first because division and remainder of a negative number would both
    // come out negative. With ntdMinutoParaHoras, -90 becomes 90, then "1:30", then "-1:30".
    const bool neg = value < 0;
    long long v = neg ? -value : value;
    QString out;
    switch (tipo) {
    case ntdMinutoParaHoras:
        out = QStringLiteral("%1:%2").arg(v / 60).arg(v % 60, 2, 10, QChar('0'));
        break;
    // Same as the case above but with the hours padded: 65 minutes give "01:05" here and "1:05"
    // there.
    case ntdMinutoPara2Horas:
        out = QStringLiteral("%1:%2").arg(v / 60, 2, 10, QChar('0')).arg(v % 60, 2, 10, QChar('0'));
        break;
    // Hours do not wrap at 24, since these are durations: 90000 seconds give "25:00:00".
    case ntdSegundoParaHoras:
        out = QStringLiteral("%1:%2:%3")
                  .arg(v / 3600, 2, 10, QChar('0'))
                  .arg((v / 60) % 60, 2, 10, QChar('0'))
                  .arg(v % 60, 2, 10, QChar('0'));
        break;
    case ntdNormal:
        out = QString::number(v);
        break;
    }
    return neg ? QStringLiteral("-") + out : out;
}

bool nParseTipoDado(nTipoDado tipo, const QString& text, long long* out)
{
    // On failure the function returns false and leaves *out untouched.
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (tipo == ntdNormal) {
        bool ok = false;
        long long v = t.toLongLong(&ok);
        if (ok)
            *out = v;
        return ok;
    }
    // The sign is kept apart from the hours, otherwise "-0:30" would lose it, as minus zero hours
    // is just zero.
    bool neg = t.startsWith('-');
    if (neg)
        t = t.mid(1);
    // Minutes and seconds are optional, so "8" means eight hours: 480 in the minute types, 28800
    // in seconds. The nine-digit limit on hours keeps the multiplication below well inside long
    // long.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,9})(?::(\\d{1,2}))?(?::(\\d{1,2}))?$"));
    auto m = re.match(t);
    if (!m.hasMatch())
        return false;
    long long h = m.captured(1).toLongLong();
    const bool hasMin = !m.captured(2).isEmpty();
    const bool hasSec = !m.captured(3).isEmpty();
    long long mi = hasMin ? m.captured(2).toLongLong() : 0;
    long long se = hasSec ? m.captured(3).toLongLong() : 0;
    if (mi > 59 || se > 59)
        return false;
    long long v = 0;
    if (tipo == ntdSegundoParaHoras) {
        v = h * 3600 + mi * 60 + se;
    } else {
        // A minute type has nowhere to keep seconds, so "1:30:15" is refused instead of being cut
        // to 90.
        if (hasSec)
            return false;
        v = h * 60 + mi;
    }
    *out = neg ? -v : v;
    return true;
}

bool nParseNumeroDigitado(const QString& text, nDecimal* out)
{
    QString t = text.trimmed();
    // Inner spaces are dropped too, so "1 234,5" is read as "1234,5".
    t.remove(' ');
    if (t.isEmpty())
        return false;
    if (!t.contains(',')) {
        // Without a decimal comma the dots are thousands separators when they group by three
        // ("1.234.567"); a single dot that does not group ("0.01", "12.5") is a decimal point.
        const int dots = int(t.count('.'));
        if (dots > 0) {
            static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+$"));
            // Several dots that do not group by three, as in "1.23.4", have no single reading and
            // are refused.
            if (grouped.match(t).hasMatch())
                t.remove('.');
            else if (dots > 1)
                return false;
        }
        return nDecimal::tryParse(t, out);
    }
    if (t.count(',') > 1)
        return false;
    const QString intPart = t.section(',', 0, 0);
    if (intPart.contains('.')) {
        // With a decimal comma, dots before it must group by three: "1.234,56" passes, "12.34,5"
        // does not.
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+$"));
        if (!grouped.match(intPart).hasMatch())
            return false;
    }
    // A dot after the comma, as in "1,234.56", is refused rather than guessed at.
    if (t.section(',', 1).contains('.'))
        return false;
    return nDecimal::tryParse(t, out);   // nDecimal reads "1.234,56" as pt-BR
}

QDate nParseDataDigitada(const QString& text, bool mesAno)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The patterns do not overlap, so one text fits at most one of them. "2024-03-05" fails this
    // one because the day takes at most two digits, and is left for the ISO pattern.
    static const QRegularExpression full(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    static const QRegularExpression month(QStringLiteral("^(\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    static const QRegularExpression monthCompact(QStringLiteral("^(\\d{2})(\\d{4})$"));
    // Two-digit years belong to this century: "5/3/24" is 5 March 2024. A four-digit year is taken
    // as it is.
    auto year = [](const QString& y) {
        int v = y.toInt();
        return y.size() == 2 ? 2000 + v : v;
    };
    QDate d;
    QRegularExpressionMatch m;
    if ((m = full.match(t)).hasMatch())
        d = QDate(year(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    else if ((m = compact.match(t)).hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if ((m = iso.match(t)).hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (mesAno && (m = month.match(t)).hasMatch())
        d = QDate(year(m.captured(2)), m.captured(1).toInt(), 1);
    else if (mesAno && (m = monthCompact.match(t)).hasMatch())
        d = QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1);
    // The patterns check only the shape; a date such as "31/02/2024" matches but gives an invalid
    // QDate and ends here.
    if (!d.isValid())
        return {};
    // Month fields keep the first day, so "15/03/2024" and "03/2024" give the same stored date.
    if (mesAno)
        d = QDate(d.year(), d.month(), 1);
    return d;
}

// ---------------------------------------------------------------- TnField

namespace {
// Characters accepted while typing. An empty result means no restriction, not that nothing may be
// typed.
QString defaultValidChars(nColType t)
{
    switch (t) {
    case nColType::SmallInt:
    case nColType::Integer:
    case nColType::BigInt:
        return QStringLiteral("+-0123456789");
    case nColType::Numeric:
        return QStringLiteral("+-0123456789,.");
    default:
        return {};
    }
}

void integerRange(nColType t, long long* lo, long long* hi)
{
    switch (t) {
    case nColType::SmallInt:
        *lo = -32768;
        *hi = 32767;
        break;
    case nColType::Integer:
        *lo = std::numeric_limits<int>::min();
        *hi = std::numeric_limits<int>::max();
        break;
    default:
        *lo = std::numeric_limits<long long>::min();
        *hi = std::numeric_limits<long long>::max();
    }
}

// List entries have the form "caption=value" and are split at the first "=", so the value may
// itself contain one: "A=b=c" has caption "A" and value "b=c".
QString nameOf(const QString& pair) { return pair.section('=', 0, 0); }
QString valueOf(const QString& pair) { return pair.section('=', 1); }
} // namespace

TnField::TnField(TnClientDataSet* ds, const QString& name, nColType type, int size, int scale)
    : m_ds(ds), m_name(name.trimmed().toUpper()), m_type(type), m_size(size), m_scale(scale)
{
    ValidChars = defaultValidChars(type);
    if (type == nColType::Date || type == nColType::Timestamp || type == nColType::Memo || type == nColType::Blob)
        ValidChars.clear();
}

bool TnField::isInteger() const
{
    return m_type == nColType::SmallInt || m_type == nColType::Integer || m_type == nColType::BigInt;
}

bool TnField::isNumeric() const
{
    return isInteger() || m_type == nColType::Numeric;
}

bool TnField::isText() const
{
    // YesNo counts as text because its values are stored as strings, so normalize keeps an empty
    // string for it instead of making it null.
    return m_type == nColType::Varchar || m_type == nColType::Char || m_type == nColType::Memo ||
           m_type == nColType::YesNo;
}

QVariant TnField::value() const
{
    return m_ds->fieldValue(m_index);
}

QVariant TnField::oldValue() const
{
    return m_ds->fieldOldValue(m_index);
}

bool TnField::isNull() const
{
    const QVariant v = value();
    return v.isNull() || !v.isValid();
}

// Raises EnError unless the data set is inserting or editing. Conversion and OnValidate run before
// the value is stored, so an exception from either leaves the field unchanged.
void TnField::setValue(const QVariant& v)
{
    if (m_ds->State() != nDataSetState::Insert && m_ds->State() != nDataSetState::Edit)
        throw EnError(nFormat(vEscSDataSetNaoEditando, {m_ds->Name}));
    const QVariant nv = normalize(v);
    // The handler receives the normalized value, already in the column's type, rounded and
    // range-checked, not the one the caller passed.
    if (OnValidate)
        OnValidate(*this, nv);
    m_ds->setFieldValue(m_index, nv);
    // Called after storing, so whatever reacts to the change reads the new value.
    m_ds->fieldChanged(*this);
}

// Brings a value to the one form its column type is stored in: int for SmallInt and Integer,
// qlonglong for BigInt, nDecimal for Numeric, strings for text and YesNo. Readers such as asString
// and asDecimal rely on this when they unpack the QVariant. Null stays null.
QVariant TnField::normalize(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    // Empty text means null for numbers, dates and blobs; text columns keep it as an empty string.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty() && !isText())
        return {};
    auto bad = [&]() -> EnField {
        return EnField(m_name, nFormat(isInteger() ? vEscSInteiroInvalido : vEscSNumeroInvalido, {v.toString(), caption()}));
    };
    switch (m_type) {
    case nColType::SmallInt:
    case nColType::Integer:
    case nColType::BigInt: {
        long long n = 0;
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Short ||
            v.typeId() == QMetaType::Long || v.typeId() == QMetaType::UInt) {
            n = v.toLongLong();
        } else if (v.typeId() == QMetaType::Bool) {
            n = v.toBool() ? 1 : 0;
        } else {
            nDecimal d;
            try {
                d = nDecimal::fromVariant(v);
            } catch (const EnError&) {
                throw bad();
            }
            // A fraction is refused, not rounded, so 12.5 raises an error in an integer column.
            if (d.rounded(0) != d)
                throw bad();
            n = d.toLongLong();
        }
        long long lo, hi;
        integerRange(m_type, &lo, &hi);
        // 40000 in a SmallInt is above 32767 and raises here. This check must stay ahead of the
        // int conversion below, which would otherwise cut large values silently.
        if (n < lo || n > hi)
            throw EnField(m_name, nFormat(vEscSValorForaLimite, {caption(), QString::number(lo), QString::number(hi)}));
        if (m_type == nColType::BigInt)
            return QVariant(qlonglong(n));
        return QVariant(int(n));
    }
    case nColType::Numeric: {
        nDecimal d;
        try {
            d = nDecimal::fromVariant(v);
        } catch (const EnError&) {
            throw bad();
        }
        // When neither size nor scale is declared, the number keeps all its decimals.
        if (m_scale > 0 || m_size > 0)
            d = d.rounded(m_scale);
        return QVariant::fromValue(d);
    }
    case nColType::YesNo: {
        if (v.typeId() == QMetaType::Bool)
            return QVariant(QString(v.toBool() ? QStringLiteral("1") : QStringLiteral("0")));
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            return QVariant(QString(v.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0")));
        // Other text is stored unchanged, so "S" stays "S" here; asBoolean understands it. Typed
        // text was already reduced to "1" or "0" by parseText.
        return QVariant(v.toString());
    }
    case nColType::Varchar:
    case nColType::Char:
    case nColType::Memo: {
        // nDecimal is not a built-in QVariant type, so its own toString supplies the text.
        if (v.userType() == qMetaTypeId<nDecimal>())
            return QVariant(v.value<nDecimal>().toString());
        return QVariant(v.toString());
    }
    case nColType::Date: {
        QDate d = nToDate(v);
        if (!d.isValid())
            throw EnField(m_name, nFormat(vEscSDataInvalida, {v.toString(), caption()}));
        if (Definicao.TipoData == nTipoData::MesAno)
            d = QDate(d.year(), d.month(), 1);
        return QVariant(d);
    }
    case nColType::Timestamp: {
        QDateTime dt = nToDateTime(v);
        if (!dt.isValid())
            throw EnField(m_name, nFormat(vEscSDataInvalida, {v.toString(), caption()}));
        return QVariant(dt);
    }
    case nColType::Blob:
        return QVariant(v.toByteArray());
    }
    return v;
}

QString TnField::asString() const
{
    const QVariant v = value();
    if (v.isNull() || !v.isValid())
        return {};
    switch (m_type) {
    case nColType::SmallInt:
    case nColType::Integer:
    case nColType::BigInt:
        // The stored integer counts minutes or seconds and is written as time: 90 with
        // ntdMinutoParaHoras gives "1:30".
        if (TipoDado != ntdNormal)
            return nFormatarTipoDado(TipoDado, v.toLongLong());
        return QString::number(v.toLongLong());
    case nColType::Numeric: {
        const nDecimal d = v.value<nDecimal>();
        // A declared scale fixes the number of decimals; without one the value's own scale is
        // used, with zero as the lowest.
        return d.toBrazilian(m_scale > 0 ? m_scale : std::max(0, d.scale()), false);
    }
    case nColType::Date:
        return v.toDate().toString(Definicao.TipoData == nTipoData::MesAno ? QStringLiteral("MM/yyyy")
                                                                          : QStringLiteral("dd/MM/yyyy"));
    case nColType::Timestamp: {
        const QDateTime dt = v.toDateTime();
        // Seconds are left out only when both seconds and milliseconds are zero.
        return dt.toString(dt.time().second() == 0 && dt.time().msec() == 0 ? QStringLiteral("dd/MM/yyyy HH:mm")
                                                                             : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case nColType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

int TnField::asInteger() const
{
    return int(asLargeInt());
}

// Null and text that is not a number both give 0, as in asDecimal; use isNull to tell a missing
// value from a real zero.
long long TnField::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull() || !v.isValid())
        return 0;
    if (m_type == nColType::Numeric)
        return v.value<nDecimal>().toLongLong();
    if (isInteger())
        return v.toLongLong();
    nDecimal d;
    return nDecimal::tryParse(v.toString(), &d) ? d.toLongLong() : 0;
}

nDecimal TnField::asDecimal() const
{
    const QVariant v = value();
    if (v.isNull() || !v.isValid())
        return {};
    if (m_type == nColType::Numeric)
        return v.value<nDecimal>();
    if (isInteger())
        return nDecimal(v.toLongLong());
    nDecimal d;
    return nDecimal::tryParse(v.toString(), &d) ? d : nDecimal();
}

QDate TnField::asDate() const
{
    return nToDate(value());
}

QDateTime TnField::asDateTime() const
{
    return nToDateTime(value());
}

bool TnField::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull() || !v.isValid())
        return false;
    if (isNumeric())
        return !asDecimal().isZero();
    // Text outside this list counts as false, without an error.
    const QString s = v.toString().trimmed();
    return s == QLatin1String("1") || s.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("Sim"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString TnField::nomeDoValor(const QString& valor) const
{
    // The comparison is exact, including case and spaces. An empty result means no match, and
    // displayText then shows the raw value.
    for (const QString& p : Definicao.NomesValores)
        if (valueOf(p) == valor)
            return nameOf(p);
    return {};
}

// Turns typed text into a value, or raises EnField with a message naming the field. Blank text
// gives null for every type, even where outer spaces are otherwise kept.
QVariant TnField::parseText(const QString& input) const
{
    const bool keepSpaces = m_type == nColType::Varchar || m_type == nColType::Memo;
    QString t = keepSpaces ? input : input.trimmed();
    if (t.trimmed().isEmpty())
        return {};

    // Value lists: values or captions; check lists take several joined by ";".
    if (!Definicao.NomesValores.isEmpty()) {
        auto one = [&](const QString& raw) -> QString {
            const QString s = raw.trimmed();
            // Values are tried before captions, so a text that is the value of one entry and the
            // caption of another is taken as the value. With "1=2" and "2=3", typing "2" gives
            // "2", not "3".
            for (const QString& p : Definicao.NomesValores)
                if (valueOf(p) == s)
                    return valueOf(p);
            for (const QString& p : Definicao.NomesValores)
                if (nameOf(p).trimmed().compare(s, Qt::CaseInsensitive) == 0)
                    return valueOf(p);
            throw EnField(m_name, nFormat(vEscSValorNaoPermitido, {s, caption()}));
        };
        if (Definicao.TipoControle == ntcCheckListBox) {
            QStringList out;
            // Each part is translated alone: with "Ativo=1" and "Inativo=2", "ativo; 2" becomes
            // "1;2". One unknown part refuses the whole text.
            for (const QString& part : t.split(';', Qt::SkipEmptyParts))
                if (!part.trimmed().isEmpty())
                    out << one(part);
            // Only separators and spaces, such as "; ;", leave no parts and mean null.
            return out.isEmpty() ? QVariant() : normalize(out.join(';'));
        }
        return normalize(one(t));
    }

    switch (m_type) {
    case nColType::SmallInt:
    case nColType::Integer:
    case nColType::BigInt: {
        if (TipoDado != ntdNormal) {
            long long v = 0;
            if (!nParseTipoDado(TipoDado, t, &v))
                throw EnField(m_name, nFormat(vEscSHoraInvalida, {t, caption(),
                                                                  TipoDado == ntdSegundoParaHoras ? QStringLiteral("HH:MM:SS")
                                                                                                  : QStringLiteral("HH:MM")}));
            // The time parser does not know the column's limits; normalize applies them, so
            // "600:00" in minutes, 36000, is refused by a SmallInt.
            return normalize(QVariant(qlonglong(v)));
        }
        nDecimal d;
        if (!nParseNumeroDigitado(t, &d) || d.rounded(0) != d)
            throw EnField(m_name, nFormat(vEscSInteiroInvalido, {t, caption()}));
        return normalize(QVariant::fromValue(d));
    }
    case nColType::Numeric: {
        nDecimal d;
        if (!nParseNumeroDigitado(t, &d))
            throw EnField(m_name, nFormat(vEscSNumeroInvalido, {t, caption()}));
        return normalize(QVariant::fromValue(d));
    }
    case nColType::Date: {
        const bool mesAno = Definicao.TipoData == nTipoData::MesAno;
        const QDate d = nParseDataDigitada(t, mesAno);
        if (!d.isValid())
            throw EnField(m_name, nFormat(mesAno ? vEscSMesAnoInvalido : vEscSDataInvalida, {t, caption()}));
        return QVariant(d);
    }
    case nColType::Timestamp: {
        // The time is optional and defaults to midnight; when typed it needs hours and minutes,
        // and seconds may follow.
        static const QRegularExpression re(
            QStringLiteral("^(\\S+)(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
        auto m = re.match(t);
        QDate d = m.hasMatch() ? nParseDataDigitada(m.captured(1)) : QDate();
        QTime tm(0, 0);
        if (m.hasMatch() && !m.captured(2).isEmpty())
            tm = QTime(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).isEmpty() ? 0 : m.captured(4).toInt());
        // An hour such as 25 fits the pattern but makes an invalid QTime, so it is refused here.
        if (!d.isValid() || !tm.isValid())
            throw EnField(m_name, nFormat(vEscSDataInvalida, {t, caption()}));
        return QVariant(QDateTime(d, tm));
    }
    case nColType::YesNo: {
        const QString s = t.trimmed();
        if (s == QLatin1String("1") || s.compare(QLatin1String("Sim"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
            return QVariant(QStringLiteral("1"));
        if (s == QLatin1String("0") || s.compare(QStringLiteral("Não"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("Nao"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
            return QVariant(QStringLiteral("0"));
        throw EnField(m_name, nFormat(vEscSValorNaoPermitido, {s, caption()}));
    }
    case nColType::Varchar:
    case nColType::Char:
    case nColType::Memo: {
        if (UpperCase)
            t = t.toUpper();
        // The smaller positive limit wins: Tamanho 10 with size 8 gives 8, Tamanho 10 with size 0
        // gives 10, and Tamanho 0 leaves the column size. Longer text raises an error instead of
        // being cut, and Memo has no limit.
        const int limit = Definicao.Tamanho > 0 && m_type != nColType::Memo ? std::min(Definicao.Tamanho, m_size > 0 ? m_size : Definicao.Tamanho)
                                                                           : m_size;
        if (m_type != nColType::Memo && limit > 0 && t.size() > limit)
            throw EnField(m_name, nFormat(vEscSTamanhoExcedido, {caption(), QString::number(limit)}));
        return QVariant(t);
    }
    case nColType::Blob:
        return QVariant(t.toUtf8());
    }
    return QVariant(t);
}

QString TnField::CaracteresDigitaveis() const
{
    // An empty set must stay empty: adding ":" to it would turn "anything goes" into "only
    // colons".
    if (ValidChars.isEmpty() || TipoDado == ntdNormal || ValidChars.contains(QLatin1Char(':')))
        return ValidChars;
    return ValidChars + QLatin1Char(':');
}

void TnField::setText(const QString& text)
{
    // Captions skip the character check, otherwise "Ativo" could not be typed in an integer field
    // whose list translates it to 1.
    bool isCaption = false;
    for (const QString& p : Definicao.NomesValores)
        if (nameOf(p).trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            isCaption = true;
    const QString aceitos = CaracteresDigitaveis();
    if (!aceitos.isEmpty() && !isCaption) {
        for (const QChar c : text) {
            if (Definicao.TipoControle == ntcCheckListBox && c == ';')
                continue;
            // Spaces outside the accepted set pass only when the whole text is blank, which is how
            // a field is cleared.
            if (!aceitos.contains(c) && !(c == ' ' && text.trimmed().isEmpty()))
                throw EnField(m_name, nFormat(vEscSCaractereInvalido, {QString(c), caption()}));
        }
    }
    // The handler replaces both parsing and storing, so it has to set the value itself. It still
    // gets text that passed the character check, in upper case if the field asks for it.
    if (OnSetText) {
        OnSetText(*this, UpperCase ? text.toUpper() : text);
        return;
    }
    setValue(parseText(text));
}

// Text for editing, so list values are not translated to captions. OnGetText runs last and may
// replace the result; its final argument is false here and true in displayText.
QString TnField::text() const
{
    QString t = asString();
    if (m_type == nColType::Numeric && !EditFormat.isEmpty() && !isNull())
        t = asDecimal().format(EditFormat);
    if (OnGetText)
        OnGetText(const_cast<TnField&>(*this), t, false);
    return t;
}

// A value list takes precedence over DisplayFormat, and plain asString is the fallback.
QString TnField::displayText() const
{
    QString t;
    const QVariant v = value();
    if (!v.isNull() && v.isValid()) {
        if (!Definicao.NomesValores.isEmpty()) {
            if (Definicao.TipoControle == ntcCheckListBox) {
                QStringList names;
                for (const QString& part : asString().split(';', Qt::SkipEmptyParts)) {
                    const QString n = nomeDoValor(part.trimmed());
                    // A part with no caption is shown raw, so "1;9" with only "Ativo=1" listed
                    // reads "Ativo; 9".
                    names << (n.isEmpty() ? part : n);
                }
                t = names.join(QStringLiteral("; "));
            } else {
                const QString n = nomeDoValor(asString());
                t = n.isEmpty() ? asString() : n;
            }
        } else if (isNumeric() && TipoDado == ntdNormal && !DisplayFormat.isEmpty()) {
            t = asDecimal().format(DisplayFormat);
        } else if (m_type == nColType::Date && !DisplayFormat.isEmpty()) {
            QString f = DisplayFormat;
            // In Qt date formats "mm" means minutes and "MM" months, so a format such as
            // "dd/mm/yyyy" needs this change to show the month.
            f.replace(QStringLiteral("mm"), QStringLiteral("MM"));
            t = v.toDate().toString(f);
        } else {
            t = asString();
        }
    }
    // Also runs for a null value, with empty text, so a handler can supply something to show.
    if (OnGetText)
        OnGetText(const_cast<TnField&>(*this), t, true);
    return t;
}

bool TnField::isModified() const
{
    return m_ds->fieldModified(m_index);
}
