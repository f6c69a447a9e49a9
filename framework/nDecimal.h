#pragma once
#include <QString>
#include <QVariant>
#include <QMetaType>
#include <compare>
#include <cstdint>

// Exact decimal number for money and quantities: a 128-bit integer mantissa and a decimal scale.
// Arithmetic is exact for + - *; division and rescaling round half away from zero.
class nDecimal {
public:
    using Int = __int128;
    static constexpr int kMaxScale = 18;

    constexpr nDecimal() = default;
    constexpr nDecimal(int v) : m_units(v), m_scale(0) {}
    constexpr nDecimal(long v) : m_units(v), m_scale(0) {}
    constexpr nDecimal(long long v) : m_units(v), m_scale(0) {}
    static nDecimal fromUnits(Int units, int scale);

    // Text as typed by a user or stored by an engine: "1234.56", "-0,5", "1.234,56" (pt-BR), "1e3".
    // Throws EnError when the text is not a number.
    static nDecimal parse(const QString& text);
    static bool tryParse(const QString& text, nDecimal* out);
    // A value read from a query: integers, exact texts, and doubles (SQLite's NUMERIC storage),
    // which are taken at 15 significant digits so that 0.1 + 0.2 stored in SQLite reads back as 0.3.
    static nDecimal fromVariant(const QVariant& v);
    static nDecimal fromDouble(double d);

    Int units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    nDecimal rounded(int scale) const;          // half away from zero
    nDecimal truncated(int scale) const;
    nDecimal abs() const { return fromUnits(m_units < 0 ? -m_units : m_units, m_scale); }

    nDecimal operator+(const nDecimal& o) const;
    nDecimal operator-(const nDecimal& o) const;
    nDecimal operator*(const nDecimal& o) const;
    nDecimal operator-() const { return fromUnits(-m_units, m_scale); }
    nDecimal& operator+=(const nDecimal& o) { return *this = *this + o; }
    nDecimal& operator-=(const nDecimal& o) { return *this = *this - o; }
    nDecimal& operator*=(const nDecimal& o) { return *this = *this * o; }
    // Division to the given scale, rounded half away from zero. Throws EnError on division by zero.
    nDecimal divide(const nDecimal& o, int scale) const;

    std::strong_ordering operator<=>(const nDecimal& o) const;
    bool operator==(const nDecimal& o) const { return (*this <=> o) == 0; }

    // "1234.5" with a dot and no grouping: storage and SQL.
    QString toString() const;
    // Same, with exactly `scale` decimals.
    QString toString(int scale) const;
    // pt-BR display: pattern like "#,##0.00" or "##0.00" -> "1.234,50"; grouping when the pattern has ','.
    QString format(const QString& pattern) const;
    // pt-BR with fixed decimals and grouping: 1.234,50
    QString toBrazilian(int decimals, bool grouping = true) const;
    double toDouble() const;   // for display widgets and charts only
    long long toLongLong() const;   // truncates

private:
    Int m_units = 0;
    int m_scale = 0;
};

Q_DECLARE_METATYPE(nDecimal)
