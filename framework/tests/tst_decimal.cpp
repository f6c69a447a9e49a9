/*
 * Checks nDecimal as an exact decimal: text is parsed, calculated with, rounded and written back,
 * either in stored form with a point or in Brazilian form with a comma. Many cases are rows of a
 * local table run by one loop, with the input streamed into the failure message to tell the rows
 * apart. Refusal is part of the contract: parse throws EnError where tryParse returns false.
 */
#include "nDecimal.h"
#include "nExceptions.h"

#include <gtest/gtest.h>
#include "QtPrinters.h"

TEST(Decimal, ParsesStorageAndBrazilianText)
{
    struct Case { const char* text; const char* stored; };
    // With both marks present, points group and the comma starts the decimals, so 1.234,56 gives
    // 1234.56. A trailing zero is dropped: +7,250 gives 7.25.
    const Case cases[] = {
        {"1234.56", "1234.56"}, {"1.234,56", "1234.56"}, {"-0,5", "-0.5"}, {"0", "0"},
        {"10", "10"}, {"1e3", "1000"}, {"+7,250", "7.25"}, {"  12  ", "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nDecimal::parse(c.text).toString(), QString(c.stored)) << c.text;
}

TEST(Decimal, RefusesNonNumbers)
{
    for (const char* t : {"", "abc", "1.2.3", "--1", "1,2,3", "12a"})
        EXPECT_THROW(nDecimal::parse(t), EnError) << t;
}

TEST(Decimal, TextsBeyondTheExactTypeAreRefusedNotWrapped)
{
    const QString zeros(300, QLatin1Char('0'));
    // Trailing zeros past the decimals carried change nothing.
    EXPECT_EQ(nDecimal::parse("0." + zeros).toString(), "0");
    EXPECT_EQ(nDecimal::parse("2," + zeros).toString(), "2");
    // The values are 1e-301, 1e65, 1e36 and 1e-41. Each needs more digits or decimals than the
    // type carries, so tryParse must answer false and not hand over a shortened number.
    for (const QString& t : {"0." + zeros + "1", "1" + QString(35, QLatin1Char('0')) + "e30",
                             "1" + QString(36, QLatin1Char('0')), "0," + QString(20, '0') + "1e-20"}) {
        nDecimal d;
        EXPECT_FALSE(nDecimal::tryParse(t, &d)) << t.left(60).toStdString() << " read as " << d.toString().toStdString();
    }
    EXPECT_EQ(nDecimal::parse("1e30").toString(), "1" + QString(30, QLatin1Char('0')));
}

TEST(Decimal, ExactArithmeticWhereDoublesDrift)
{
    nDecimal sum;
    for (int i = 0; i < 3; ++i)
        sum += nDecimal::parse("0.10");
    EXPECT_EQ(sum, nDecimal::parse("0.3"));
    // The double sum is 0.30000000000000004; fromDouble has to drop that tail to equal 0.3.
    EXPECT_EQ(nDecimal::fromDouble(0.1 + 0.2), nDecimal::parse("0.3"));
    EXPECT_EQ((nDecimal::parse("19.99") * nDecimal(3)).toString(2), "59.97");
}

TEST(Decimal, DivisionAndRoundingHalfAwayFromZero)
{
    EXPECT_EQ(nDecimal(10).divide(nDecimal(3), 2).toString(2), "3.33");
    EXPECT_EQ(nDecimal(20).divide(nDecimal(3), 2).toString(2), "6.67");
    EXPECT_EQ(nDecimal::parse("2.345").rounded(2).toString(2), "2.35");
    EXPECT_EQ(nDecimal::parse("-2.345").rounded(2).toString(2), "-2.35");
    EXPECT_THROW(nDecimal(1).divide(nDecimal(0), 2), EnError);
}

TEST(Decimal, BrazilianDisplay)
{
    // Patterns use a comma for groups and a point for decimals, while the resulting text has the
    // two swapped.
    EXPECT_EQ(nDecimal::parse("1234567.5").format("#,##0.00"), "1.234.567,50");
    EXPECT_EQ(nDecimal::parse("90").format("##0.00"), "90,00");
    EXPECT_EQ(nDecimal::parse("-0.5").format("#,##0.00"), "-0,50");
    // Zero placeholders give the least number of integer digits.
    EXPECT_EQ(nDecimal::parse("42").format("000000"), "000042");
    // The minus sign does not use up a placeholder: -7.5 still gets three integer digits.
    EXPECT_EQ(nDecimal::parse("-7.5").format("000.0"), "-007,5");
    EXPECT_EQ(nDecimal::parse("1234567").format("000000"), "1234567");
    // Rounding comes before the sign and the groups are written: -0.004 becomes 0,00 without a
    // minus, and 999.995 carries into 1.000,00, which gains a group point.
    const struct {
        const char* valor;
        int casas;
        bool agrupar;
        const char* esperado;
    } casos[] = {
        {"0", 2, true, "0,00"}, {"0.004", 2, true, "0,00"}, {"-0.004", 2, true, "0,00"}, {"-0.005", 2, true, "-0,01"},
        {"999.995", 2, true, "1.000,00"}, {"123456", 0, true, "123.456"}, {"1234567", 0, false, "1234567"},
        {"12.5", 0, true, "13"}, {"0.5", 4, false, "0,5000"},
        // Beyond 64 bits of units.
        {"123456789012345678901234.5", 2, true, "123.456.789.012.345.678.901.234,50"},
        {"-98765432109876543210", 1, false, "-98765432109876543210,0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nDecimal::parse(c.valor).toBrazilian(c.casas, c.agrupar), c.esperado) << c.valor;
}

// Doubles read from SQLite are taken at 15 significant digits and bound back as the nearest double.
TEST(Decimal, DoublesAtFifteenDigitsBothWays)
{
    // 123456789.123456789 has nine integer digits, so six decimals are left of the fifteen. Both
    // 1e-31 and 1e31 come back as zero, without an exception.
    const struct {
        double d;
        const char* texto;
    } casos[] = {{0.1 + 0.2, "0.3"},     {1234.56, "1234.56"},   {-0.001, "-0.001"},        {1e-5, "0.00001"},
                 {1e15, "1000000000000000"}, {123456789.123456789, "123456789.123457"}, {2.5e20, "250000000000000000000"},
                 {0.0, "0"},             {-7.0, "-7"},           {1e-31, "0"},              {1e31, "0"}};
    for (const auto& c : casos) {
        EXPECT_EQ(nDecimal::fromDouble(c.d).toString(), c.texto) << c.d;
        EXPECT_EQ(nDecimal::fromDouble(c.d).scale(), nDecimal::parse(c.texto).scale()) << c.d;
    }
    for (const char* t : {"1234.56", "0.1", "-19.99", "123456789012.34", "0.000001", "9007199254740993", "1e25"})
        EXPECT_EQ(nDecimal::parse(t).toDouble(), QString(t).toDouble()) << t;
}
