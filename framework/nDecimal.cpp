/*
 * Holds decimal numbers as 128-bit units and a scale, with value = units / 10^scale, and does its
 * reading, arithmetic and writing on those integers. Text and doubles are taken apart into digits
 * and a scale. Sums and comparisons first bring both sides to the larger scale through rounded,
 * and every rounding ends in divRound. The arithmetic relies on the units, once multiplied by the
 * power of ten applied, still fitting 128 bits.
 */
#include "nDecimal.h"
#include "nExceptions.h"

#include <charconv>
#include <cmath>

namespace {
using Int = nDecimal::Int;
// Significant digits (and decimals) a text may carry: 10^36 stays well inside the 128-bit units.
constexpr int kMaxDigits = 36;

// 10^38 is the largest result a signed 128-bit integer can hold; a zero or negative n gives 1.
Int pow10(int n)
{
    Int r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// INT64_MIN is left out so that divRound can negate a 64-bit value without overflow.
bool cabeEm64(Int v) { return v > Int(INT64_MIN) && v <= Int(INT64_MAX); }

// Divides rounding half away from zero (in 64 bits when both fit: 128-bit division is slow).
Int divRound(Int num, Int den)
{
    if (cabeEm64(num) && cabeEm64(den)) {
        const long long n = (long long)num, d = (long long)den;
        long long q = n / d;
        const long long r = n % d;
        const long long absR = r < 0 ? -r : r;
        const long long absD = d < 0 ? -d : d;
        // Same test as 2 * absR >= absD, written so that it cannot overflow 64 bits. 25 / 10 gives
        // q 2 and r 5, and 5 >= 5 makes it 3. The sign of the step comes from the operands because
        // q may be 0: -5 / 10 becomes -1.
        if (absR >= absD - absR)
            q += ((n < 0) != (d < 0)) ? -1 : 1;
        return q;
    }
    Int q = num / den;
    Int r = num % den;
    Int absR = r < 0 ? -r : r;
    Int absD = den < 0 ? -den : den;
    if (absR * 2 >= absD)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

// Values past 64 bits are peeled off digit by digit. Remainders of a negative v are negative;
// turning each digit positive, rather than v itself, also covers the lowest 128-bit value, which
// cannot be negated.
QString intToString(Int v)
{
    if (cabeEm64(v))
        return QString::number((long long)v);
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

// Collects the digits as one integer, counts the decimals in scale, then lets the exponent shift
// the scale. *out is written only on success.
bool nDecimal::tryParse(const QString& input, nDecimal* out)
{
    QString t = input.trimmed();
    if (t.isEmpty())
        return false;
    // Brazilian text uses ',' for decimals and '.' for grouping; a text with only '.' is read as
    // storage text when it has at most one dot.
    const bool hasComma = t.contains(',');
    // With a comma, "1.234,56" becomes "1234.56". Without one, "1.234" stays one and 234
    // thousandths, and a second dot is refused in the loop below.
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
        // Leading zeros do not count towards the limit: "0.001" has one digit and scale 3.
        if (units != 0 || c != '0')
            ++digits;
        units = units * 10 + (c.unicode() - '0');
        if (seenDot)
            ++scale;
    }
    // Refuses a sign or a dot alone; a plain "0" also leaves digits at 0 but passes through its
    // zero character.
    if (digits == 0 && !t.contains('0'))
        return false;
    // "1.5e-2" has units 15 and scale 1, which becomes 3, hence 0.015. "1e3" gets scale -3, which
    // the block below turns into units 1000 and scale 0.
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
    // The value's 15 significant digits (as "%.15g" writes them), read as tryParse reads that text.
    char buf[40];
    // Fifteen digits hide the binary noise: 0.1 + 0.2 is written as 0.3. They also fit the long
    // long that collects them below.
    const auto fim = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    const char* c = buf;
    const bool neg = *c == '-';
    if (neg)
        ++c;
    long long units = 0;
    int scale = 0, digits = 0, exp = 0;
    bool dot = false;
    for (; c < fim && *c != 'e'; ++c) {
        if (*c == '.') {
            dot = true;
            continue;
        }
        if (units != 0 || *c != '0')
            ++digits;
        units = units * 10 + (*c - '0');
        if (dot)
            ++scale;
    }
    if (c < fim) {
        // from_chars does not accept a plus sign, so the one in "1e+20" is stepped over.
        std::from_chars(c + 1 + (c[1] == '+'), fim, exp);
        if (exp > 30 || exp < -30)
            return {};
    }
    scale -= exp;
    if (scale > kMaxDigits || (scale < 0 && digits - scale > kMaxDigits))
        return {};
    Int u = units;
    if (scale < 0) {
        u *= pow10(-scale);
        scale = 0;
    }
    nDecimal d = fromUnits(neg ? -u : u, scale);
    return scale > kMaxScale ? d.rounded(kMaxScale) : d;
}

// Null becomes zero. Integers and doubles are taken by value, and text goes through parse, which
// throws EnError when it is not a number.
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
        // No constructor takes an unsigned value, and one above the signed range would not survive
        // toLongLong.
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

// Raising the scale only multiplies the units, so the value stays exact as long as the product
// fits 128 bits. Lowering it rounds: 1.005 to two decimals is 1005 / 10, which gives 101, or 1.01.
nDecimal nDecimal::rounded(int scale) const
{
    if (scale >= m_scale)
        return fromUnits(m_units * pow10(scale - m_scale), scale);
    return fromUnits(divRound(m_units, pow10(m_scale - scale)), scale);
}

// Integer division drops the extra decimals toward zero: -1.29 to one decimal is -129 / 10 = -12,
// or -1.2.
nDecimal nDecimal::truncated(int scale) const
{
    if (scale >= m_scale)
        return fromUnits(m_units * pow10(scale - m_scale), scale);
    return fromUnits(m_units / pow10(m_scale - scale), scale);
}

// At the larger scale neither side loses digits: 1.5 + 0.25 is 150 + 25 = 175 at scale 2.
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

// Units multiply and scales add: 1.25 * 0.3 is 375 at scale 3. Rounding to kMaxScale comes after
// the full product, which must itself fit 128 bits.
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
    // A negative shift goes into the divisor so that the quotient is rounded just once: 10.00 / 4
    // at scale 1 has shift -1 and gives 1000 / 40 = 25, or 2.5.
    if (shift >= 0)
        num *= pow10(shift);
    else
        den *= pow10(-shift);
    return fromUnits(divRound(num, den), scale);
}

// Compares by value and not by representation: 1.5 and 1.50 are equal.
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
    // The sign is taken after rounding, so -0.004 at two decimals is written as 0.00 without a
    // minus.
    bool neg = u < 0;
    QString digits = intToString(neg ? -u : u);
    if (scale > 0) {
        // Pads so that one digit stands before the dot: 0.05 has units 5, padded to "005" and
        // split into "0.05".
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
    // Without this test the zeros of a whole number such as 100 would be chopped too.
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s;
}

namespace {
// The digits of `u` (not negative) right to left before `p`: `decimals` of them after a comma, the
// integer part grouped by thousands with dots when asked.
template <typename U>
char16_t* escreverBrasileiro(U u, int decimals, bool grouping, char16_t* p)
{
    auto digito = [&] {
        *--p = char16_t(u'0' + int(u % 10));
        u /= 10;
    };
    for (int i = 0; i < decimals; ++i)
        digito();
    if (decimals > 0)
        *--p = u',';
    int n = 0;
    // Runs at least once so that a zero integer part is still written as 0.
    do {
        if (grouping && n > 0 && n % 3 == 0)
            *--p = u'.';
        digito();
        ++n;
    } while (u != 0);
    return p;
}
// The same through the text, for scales the buffer is not made for.
QString brasileiroPeloTexto(const nDecimal& d, int decimals, bool grouping)
{
    QString s = d.toString(decimals);
    bool neg = s.startsWith('-');
    if (neg)
        s.remove(0, 1);
    QString intPart = s.section('.', 0, 0);
    QString frac = s.contains('.') ? s.section('.', 1) : QString();
    if (grouping) {
        // Goes right to left so that a new dot does not move the places still to come: 1234567
        // takes one at 4, then one at 1.
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, '.');
    }
    QString out = frac.isEmpty() ? intPart : intPart + ',' + frac;
    return neg ? '-' + out : out;
}
} // namespace

QString nDecimal::toBrazilian(int decimals, bool grouping) const
{
    if (decimals < 0 || decimals > kMaxScale)
        return brasileiroPeloTexto(*this, decimals, grouping);
    Int u = rounded(decimals).m_units;
    const bool neg = u < 0;
    if (neg)
        u = -u;
    // 39 digits, 12 dots, a comma, the decimals and the sign.
    char16_t buf[72];
    char16_t* fim = buf + sizeof buf / sizeof buf[0];
    // Both calls write the same text; the 64-bit one avoids the slow 128-bit divisions when the
    // units fit.
    char16_t* p = u <= Int(UINT64_MAX) ? escreverBrasileiro((unsigned long long)u, decimals, grouping, fim)
                                       : escreverBrasileiro(u, decimals, grouping, fim);
    // The buffer is filled from its end, so the sign goes in last.
    if (neg)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), qsizetype(fim - p));
}

// Takes three things from the pattern: the number of characters after the dot, whether it has a
// comma, and the zeros before the dot. "#,##0.00" means two decimals with grouping.
QString nDecimal::format(const QString& pattern) const
{
    int dot = pattern.indexOf('.');
    int decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);
    bool grouping = pattern.contains(',');
    QString r = toBrazilian(decimals, grouping);
    // "0" placeholders of the integer part are the least number of integer digits ("000000": 000042).
    const int minimo = int(pattern.left(dot < 0 ? pattern.size() : dot).count(QLatin1Char('0')));
    // The minimum applies only without grouping. The sign is set aside first, so -42 with "0000"
    // becomes -0042 and not 0-42.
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
    // Units and power of ten both exact as doubles: their quotient is the correctly rounded value, the
    // same the text would read as.
    static constexpr double kPot10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Doubles hold integers up to 2^53 exactly, and 10^22 is the largest power of ten they do;
    // other values go through the text.
    constexpr Int kExato = Int(1) << 53;
    if (m_units > -kExato && m_units < kExato && m_scale >= 0 && m_scale <= 22)
        return double((long long)m_units) / kPot10[m_scale];
    return toString().toDouble();
}

// The division drops the fraction toward zero: 12.99 gives 12 and -12.99 gives -12.
long long nDecimal::toLongLong() const
{
    return (long long)(m_units / pow10(m_scale));
}
