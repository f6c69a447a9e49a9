#include "nDecimal.h"
#include "nExceptions.h"

#include <gtest/gtest.h>
#include "QtPrinters.h"

TEST(Decimal, ParsesStorageAndBrazilianText)
{
    struct Case { const char* text; const char* stored; };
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
    EXPECT_EQ(nDecimal::parse("1234567.5").format("#,##0.00"), "1.234.567,50");
    EXPECT_EQ(nDecimal::parse("90").format("##0.00"), "90,00");
    EXPECT_EQ(nDecimal::parse("-0.5").format("#,##0.00"), "-0,50");
    // Zero placeholders give the least number of integer digits.
    EXPECT_EQ(nDecimal::parse("42").format("000000"), "000042");
    EXPECT_EQ(nDecimal::parse("-7.5").format("000.0"), "-007,5");
    EXPECT_EQ(nDecimal::parse("1234567").format("000000"), "1234567");
}
