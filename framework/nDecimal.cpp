#include "nDecimal.h"
#include "nExceptions.h"

#include <cmath>

namespace {
using Int = nDecimal::Int;
// Significant digits (and decimals) a text may carry: 10^36 stays well inside the 128-bit units.
constexpr int kMaxDigits = 36;

Int pow10(int n)
{
    Int r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Divides rounding half away from zero.
Int divRound(Int num, Int den)
{
    Int q = num / den;
    Int r = num % den;
    Int absR = r < 0 ? -r : r;
    Int absD = den < 0 ? -den : den;
    if (absR * 2 >= absD)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

QString intToString(Int v)
{
    if (v == 0)
        return QStringLiteral("0");
    bool neg = v < 0;
    QString s;
    while (v != 0) {
        int d = int(v % 10);
        s.prepend(QChar('0' + (d < 0 ? -d : d)));
        v /= 10;
    }
    if (neg)
        s.prepend('-');
    return s;
}
} // namespace

nDecimal nDecimal::fromUnits(Int units, int scale)
{
    nDecimal d;
    d.m_units = units;
    d.m_scale = scale;
    return d;
}

bool nDecimal::tryParse(const QString& input, nDecimal* out)
{
    QString t = input.trimmed();
    if (t.isEmpty())
        return false;
    // Brazilian text uses ',' for decimals and '.' for grouping; a text with only '.' is read as
    // storage text when it has at most one dot.
    const bool hasComma = t.contains(',');
    if (hasComma) {
        t.remove('.');
        t.replace(',', '.');
    }
    int exp = 0;
    int ePos = int(t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive));
    if (ePos >= 0) {
        bool ok = false;
        exp = t.mid(ePos + 1).toInt(&ok);
        if (!ok || exp > 30 || exp < -30)
            return false;
        t = t.left(ePos);
    }
    bool neg = false;
    int i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        neg = t[i] == '-';
        ++i;
    }
    Int units = 0;
    int scale = 0;
    bool seenDot = false;
    int digits = 0;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == '.') {
            if (seenDot)
                return false;
            seenDot = true;
            continue;
        }
        if (!c.isDigit())
            return false;
        // Decimals past what the exact type can carry: trailing zeros change nothing, anything else is
        // refused rather than overflowing.
        if (seenDot && (scale >= kMaxDigits || digits >= kMaxDigits)) {
            if (c == '0')
                continue;
            return false;
        }
        if (digits >= kMaxDigits)
            return false;
        if (units != 0 || c != '0')
            ++digits;
        units = units * 10 + (c.unicode() - '0');
        if (seenDot)
            ++scale;
    }
    if (digits == 0 && !t.contains('0'))
        return false;
    scale -= exp;
    // The exponent may not push the number past the exact type either way.
    if (scale > kMaxDigits || (scale < 0 && digits - scale > kMaxDigits))
        return false;
    if (scale < 0) {
        units *= pow10(-scale);
        scale = 0;
    }
    nDecimal d = fromUnits(neg ? -units : units, scale);
    if (scale > kMaxScale)
        d = d.rounded(kMaxScale);
    *out = d;
    return true;
}

nDecimal nDecimal::parse(const QString& text)
{
    nDecimal d;
    if (!tryParse(text, &d))
        throw EnError(QStringLiteral("'%1' não é um número válido").arg(text));
    return d;
}

nDecimal nDecimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw EnError(QStringLiteral("Valor numérico inválido"));
    nDecimal d;
    tryParse(QString::number(v, 'g', 15), &d);
    return d;
}

nDecimal nDecimal::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return nDecimal(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromUnits(Int(v.toULongLong()), 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::Bool:
        return nDecimal(v.toBool() ? 1 : 0);
    default:
        if (v.canConvert<nDecimal>() && v.userType() == qMetaTypeId<nDecimal>())
            return v.value<nDecimal>();
        return parse(v.toString());
    }
}

nDecimal nDecimal::rounded(int scale) const
{
    if (scale >= m_scale)
        return fromUnits(m_units * pow10(scale - m_scale), scale);
    return fromUnits(divRound(m_units, pow10(m_scale - scale)), scale);
}

nDecimal nDecimal::truncated(int scale) const
{
    if (scale >= m_scale)
        return fromUnits(m_units * pow10(scale - m_scale), scale);
    return fromUnits(m_units / pow10(m_scale - scale), scale);
}

nDecimal nDecimal::operator+(const nDecimal& o) const
{
    int s = std::max(m_scale, o.m_scale);
    return fromUnits(rounded(s).m_units + o.rounded(s).m_units, s);
}

nDecimal nDecimal::operator-(const nDecimal& o) const
{
    int s = std::max(m_scale, o.m_scale);
    return fromUnits(rounded(s).m_units - o.rounded(s).m_units, s);
}

nDecimal nDecimal::operator*(const nDecimal& o) const
{
    nDecimal r = fromUnits(m_units * o.m_units, m_scale + o.m_scale);
    return r.m_scale > kMaxScale ? r.rounded(kMaxScale) : r;
}

nDecimal nDecimal::divide(const nDecimal& o, int scale) const
{
    if (o.m_units == 0)
        throw EnError(QStringLiteral("Divisão por zero"));
    // this/o = (u1/10^s1)/(u2/10^s2); result units at `scale`: u1*10^(scale+s2-s1)/u2
    int shift = scale + o.m_scale - m_scale;
    Int num = m_units;
    Int den = o.m_units;
    if (shift >= 0)
        num *= pow10(shift);
    else
        den *= pow10(-shift);
    return fromUnits(divRound(num, den), scale);
}

std::strong_ordering nDecimal::operator<=>(const nDecimal& o) const
{
    int s = std::max(m_scale, o.m_scale);
    Int a = rounded(s).m_units, b = o.rounded(s).m_units;
    if (a < b)
        return std::strong_ordering::less;
    if (a > b)
        return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

QString nDecimal::toString(int scale) const
{
    nDecimal r = rounded(scale);
    Int u = r.m_units;
    bool neg = u < 0;
    QString digits = intToString(neg ? -u : u);
    if (scale > 0) {
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, '0') + digits;
        digits.insert(digits.size() - scale, '.');
    }
    return neg ? QStringLiteral("-") + digits : digits;
}

QString nDecimal::toString() const
{
    // Drop trailing zeros of the fraction: "1.50" -> "1.5", "2.00" -> "2".
    QString s = toString(m_scale);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s;
}

QString nDecimal::toBrazilian(int decimals, bool grouping) const
{
    QString s = toString(decimals);
    bool neg = s.startsWith('-');
    if (neg)
        s.remove(0, 1);
    QString intPart = s.section('.', 0, 0);
    QString frac = s.contains('.') ? s.section('.', 1) : QString();
    if (grouping) {
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, '.');
    }
    QString out = frac.isEmpty() ? intPart : intPart + ',' + frac;
    return neg ? '-' + out : out;
}

QString nDecimal::format(const QString& pattern) const
{
    int dot = pattern.indexOf('.');
    int decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);
    bool grouping = pattern.contains(',');
    QString r = toBrazilian(decimals, grouping);
    // "0" placeholders of the integer part are the least number of integer digits ("000000": 000042).
    const int minimo = int(pattern.left(dot < 0 ? pattern.size() : dot).count(QLatin1Char('0')));
    if (!grouping && minimo > 1) {
        const bool negativo = r.startsWith(QLatin1Char('-'));
        QString inteiro = r.mid(negativo ? 1 : 0);
        const int virgula = int(inteiro.indexOf(QLatin1Char(',')));
        const int digitos = virgula < 0 ? int(inteiro.size()) : virgula;
        if (digitos < minimo)
            inteiro.prepend(QString(minimo - digitos, QLatin1Char('0')));
        r = (negativo ? QStringLiteral("-") : QString()) + inteiro;
    }
    return r;
}

double nDecimal::toDouble() const
{
    return toString().toDouble();
}

long long nDecimal::toLongLong() const
{
    return (long long)(m_units / pow10(m_scale));
}
