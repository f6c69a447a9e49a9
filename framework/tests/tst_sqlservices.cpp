/*
 * Checks the SQL helpers at two levels. The FilterInterval tests need no tables: they open an
 * in-memory SQLite connection and compare the condition text produced, the refusals, and the
 * matching in-memory check. The SqlServicesTest cases run real statements through the connection
 * that DbTest supplies, covering literals, value lookups, named parameters and decimal sums. Each
 * of them creates its own table T, so each must start on a database without one.
 */
#include "DbTest.h"
#include "nExceptions.h"
#include "nSQL.h"

TEST(FilterInterval, BuildsConditions)
{
    auto con = nDMConexao::open("sqlite::memory:");
    struct Case { const char* text; nTipoCampo tipo; bool comAnd; const char* expected; };
    // Single values are gathered into one "=" or "in", each range becomes its own term, and
    // parentheses appear only when terms are joined by "or", so that a preceding "and" binds to
    // the whole. Single values come first whatever the typed order: "'1.01'..'1.05';2" yields the
    // test for '2' before the between. Blank text yields no condition at all, even when the
    // leading "and" is asked for.
    const Case cases[] = {
        {"", nTipoCampo::Inteiro, false, ""},
        {"  ", nTipoCampo::Inteiro, true, ""},
        {"5", nTipoCampo::Inteiro, false, "E.CODIGOEMPRESA = 5"},
        {"1;3", nTipoCampo::Inteiro, false, "E.CODIGOEMPRESA in (1,3)"},
        {"1..5", nTipoCampo::Inteiro, false, "E.CODIGOEMPRESA between 1 and 5"},
        {"1;3;5..9", nTipoCampo::Inteiro, true, " and (E.CODIGOEMPRESA in (1,3) or E.CODIGOEMPRESA between 5 and 9)"},
        {"10..", nTipoCampo::Inteiro, false, "E.CODIGOEMPRESA >= 10"},
        {"..3", nTipoCampo::Inteiro, false, "E.CODIGOEMPRESA <= 3"},
        {"1.01", nTipoCampo::Texto, false, "E.CODIGOEMPRESA = '1.01'"},
        {"'1.01'..'1.05';2", nTipoCampo::Texto, false, "(E.CODIGOEMPRESA = '2' or E.CODIGOEMPRESA between '1.01' and '1.05')"},
        {"1.01..1.05", nTipoCampo::Texto, false, "E.CODIGOEMPRESA between '1.01' and '1.05'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterInterval(*con, "E.CODIGOEMPRESA", c.text, c.comAnd, c.tipo), QString(c.expected)) << c.text;
}

TEST(FilterInterval, RefusesAnythingElseNamingTheParameter)
{
    auto con = nDMConexao::open("sqlite::memory:");
    const char* bad[] = {"1 or 1=1", "1);drop table X", "a", "5..2", "1..2..3", "..", "'x", "1;;'2'"};
    for (const char* t : bad) {
        try {
            FilterInterval(*con, "CODIGO", t, false, nTipoCampo::Inteiro, "pCodigoEmpresa");
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining texts are still tried; an exception other than EnParam would
            // end the test as failed.
            ADD_FAILURE() << "accepted " << t;
        } catch (const EnParam& e) {
            EXPECT_EQ(e.alias(), "pCodigoEmpresa");
            EXPECT_TRUE(e.message().contains("pCodigoEmpresa")) << e.message().toStdString();
        }
    }
    // Text values cannot escape their quotes either.
    EXPECT_THROW(FilterInterval(*con, "C", "x' or '1'='1", false, nTipoCampo::Texto, "p"), EnParam);
    // Nor carry a NUL, which PostgreSQL refuses in the middle of a statement.
    for (nTipoCampo tipo : {nTipoCampo::Texto, nTipoCampo::Inteiro})
        EXPECT_THROW(FilterInterval(*con, "C", QStringLiteral("'A") + QChar(0) + QStringLiteral("B'"), false, tipo, "p"),
                     EnParam);
    // The interval is valid here; the column expression is what must be refused, since it is
    // written into the SQL unquoted.
    EXPECT_THROW(FilterInterval(*con, "C; drop", "1", false), EnError);
}

TEST(FilterInterval, InclusionCheck)
{
    // An empty interval includes everything, matching the empty condition FilterInterval gives. In
    // "1;3;5..9" the value 7 falls in the range and 3 is listed, while 4 lies in the gap and 10
    // past the end.
    EXPECT_TRUE(InclusionCheck("", 7));
    EXPECT_TRUE(InclusionCheck("1;3;5..9", 7));
    EXPECT_TRUE(InclusionCheck("1;3;5..9", 3));
    EXPECT_FALSE(InclusionCheck("1;3;5..9", 4));
    EXPECT_FALSE(InclusionCheck("1;3;5..9", 10));
    EXPECT_TRUE(InclusionCheck("10..", 99));
    EXPECT_TRUE(InclusionCheck("1.01..1.05", "1.03", nTipoCampo::Texto));
}

class SqlServicesTest : public DbTest {};

TEST_P(SqlServicesTest, LiteralsRoundTripHostileTexts)
{
    con().exec("create table T (ID integer, TXT varchar(100), D date, DT timestamp, V numeric(18,2))");
    const QString texts[] = {"O'Brien", "a''b", "x'); drop table T; --", "back\\slash", "ção ñ €"};
    int id = 0;
    for (const QString& s : texts) {
        // The literal goes in with the last arg(), so a percent sign inside it could not be taken
        // for a placeholder by a later call.
        con().exec(QString("insert into T (ID, TXT) values (%1, %2)").arg(++id).arg(ValorParaSQL(con(), s, nTipoCampo::Texto)));
        EXPECT_EQ(PegarValorCampo(con(), "T", "TXT", "ID = " + QString::number(id)).toString(), s);
    }
    // A leap day and a time with non-zero seconds show that neither the date nor the seconds are
    // lost on the way through the engine.
    con().exec("update T set D = " + ValorParaSQL(con(), QDate(2024, 2, 29), nTipoCampo::Data) + ", DT = "
               + ValorParaSQL(con(), QDateTime(QDate(2025, 3, 31), QTime(23, 59, 58)), nTipoCampo::DataHora) + ", V = "
               + ValorParaSQL(con(), nDecimal::parse("1234.56")) + " where ID = 1");
    auto q = ExecutarSQL(con(), "select D, DT, V from T where ID = 1");
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->asDate("D"), QDate(2024, 2, 29));
    EXPECT_EQ(q->asDateTime("DT"), QDateTime(QDate(2025, 3, 31), QTime(23, 59, 58)));
    EXPECT_EQ(q->asDecimal("V"), nDecimal::parse("1234.56"));
    // A null value must become the bare keyword; in quotes it would be stored as a four-letter
    // text.
    EXPECT_EQ(ValorParaSQL(con(), QVariant(), nTipoCampo::Texto), "null");
    EXPECT_THROW(ValorParaSQL(con(), "12x", nTipoCampo::Inteiro), EnError);
}

TEST_P(SqlServicesTest, ValueServices)
{
    con().exec("create table T (ID integer, NOME varchar(20), QTD integer)");
    EXPECT_TRUE(PegarValorCampo(con(), "T", "NOME", "ID = 1").isNull());
    // The next code is the highest one plus 1, starting at 1 on an empty table. With codes 4 and 9
    // it is 10, so gaps are not filled; limited to QTD = 1 only code 4 counts, which gives 5.
    EXPECT_EQ(PegarProximoCodigo(con(), "T", "ID"), 1);
    con().exec("insert into T values (4, 'a', 1)");
    con().exec("insert into T values (9, 'b', 2)");
    EXPECT_EQ(PegarProximoCodigo(con(), "T", "ID"), 10);
    EXPECT_EQ(PegarProximoCodigo(con(), "T", "ID", "QTD = 1"), 5);
    // Several column names separated by ";" return a list, in the order asked.
    QVariantList both = PegarValorCampo(con(), "T", "NOME;QTD", "ID = 9").toList();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].toString(), "b");
    EXPECT_EQ(both[1].toInt(), 2);
    // The result is the number of rows changed.
    EXPECT_EQ(UpDateValorCampo(con(), "T", "NOME", "z", "ID = 4"), 1);
    EXPECT_EQ(PegarValorCampo(con(), "T", "NOME", "ID = 4").toString(), "z");
    EXPECT_THROW(PegarValorCampo(con(), "T; drop table T", "NOME"), EnError);
    EXPECT_EQ(StrToStrArray(" a; b ;;c "), QStringList({"a", "b", "c"}));
    // A null reads as empty text on both engines, whatever the column's type.
    con().exec("insert into T (ID) values (11)");
    auto q = ExecutarSQL(con(), "select NOME, QTD from T where ID = 11");
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->asString("QTD"), "");
    EXPECT_EQ(q->asString("NOME"), "");
    EXPECT_EQ(q->asInt("QTD"), 0);
}

TEST_P(SqlServicesTest, NamedParametersRepeatAndStatementsRerun)
{
    con().exec("create table T (A integer, B integer, D date)");
    // One bind of p fills both of its places, and the statement is run again with new values,
    // leaving the rows (1,2), (2,4) and (3,6).
    nQuery ins(con(), "insert into T (A, B, D) values (:p, :p * 2, :d)");
    for (int i = 1; i <= 3; ++i)
        ins.bind("p", i).bind("d", QDate(2025, 1, i)).exec();
    nQuery sel(con(), "select count(*) N from T where A >= :lo and B >= :lo and D between :d1 and :d2");
    sel.bind("lo", 2).bind("d1", QDate(2025, 1, 1)).bind("d2", QDate(2025, 1, 31)).exec();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.asInt("N"), 2);
    // The open result is closed before the statement is run again. Only lo is bound anew; d1 and
    // d2 keep their values, so the second count covers just the row with A = 3.
    sel.finish();
    sel.bind("lo", 3).exec();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.asInt("N"), 1);
    EXPECT_THROW(sel.bind("nope", 1), EnDatabaseError);
}

TEST_P(SqlServicesTest, DecimalSumsAreExact)
{
    con().exec("create table T (V numeric(18,2))");
    nQuery ins(con(), "insert into T (V) values (:v)");
    for (int i = 0; i < 1000; ++i)
        ins.bind("v", nDecimal::parse("0.10")).exec();
    // The thousand values of 0.10 add up to 100.00, so the total is 1000000000099.99. Since 0.10
    // has no exact binary form, adding it up in floating point could drift; the result is compared
    // at the column's two decimals.
    ins.bind("v", nDecimal::parse("999999999999.99")).exec();
    auto q = ExecutarSQL(con(), "select sum(V) S from T");
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->asDecimal("S").rounded(2), nDecimal::parse("1000000000099.99"));
}

// The TEST_P bodies above run only through this instantiation, so a new parameterised fixture
// needs its own.
VESC_DB_TEST_SUITE(SqlServicesTest);
