/*
 * Runs the SQL constructs shared by the business code against a real connection and compares the
 * results with fixed expected texts. Statements go through con(), which gives access to the
 * dialect for the pieces that have to be generated, such as date literals and the clause that
 * turns an insert into an addition. Each test creates the tables it needs before querying them.
 */
#include "DbTest.h"
#include "nDialect.h"
#include "nSQL.h"

#include <tuple>

// Every portable construct used by business SQL, run on each engine.
class DialectTest : public DbTest {};

TEST_P(DialectTest, PortableConstructsGiveTheSameResults)
{
    con().exec("create table TU (CODIGOUSUARIO integer, DATAUSO date, MOMENTO timestamp, TEMPOUSO integer)");
    con().exec("insert into TU values (7, " + con().dialect().dateLiteral(QDate(2025, 3, 9)) + ", "
               + con().dialect().timestampLiteral(QDateTime(QDate(2025, 3, 31), QTime(10, 15, 30))) + ", 30)");
    struct Case { const char* sql; const char* expected; };
    // DATEDIFF counts from its second argument to its third: 9 to 31 March is 22, and a start
    // after the end gives a negative number. The last row proves that braces and a colon inside a
    // quoted text are neither translated nor taken as a parameter.
    const Case cases[] = {
        {"select {EXTRACT(MONTH, TU.DATAUSO)} V from TU", "3"},
        {"select {EXTRACT(YEAR, TU.DATAUSO)} V from TU", "2025"},
        {"select {EXTRACT(DAY, TU.DATAUSO)} V from TU", "9"},
        {"select {EXTRACT(HOUR, TU.MOMENTO)} V from TU", "10"},
        {"select LPAD({EXTRACT(MONTH, TU.DATAUSO)},2,'0')|| LPAD({EXTRACT(YEAR, TU.DATAUSO)},4,'0') V from TU", "032025"},
        {"select cast(TU.CODIGOUSUARIO as varchar(10)) ||' - '|| 'Ana' V from TU", "7 - Ana"},
        {"select cast (61 as smallint) V from TU", "61"},
        {"select (DATEDIFF(day, TU.DATAUSO, TU.MOMENTO)) V from TU", "22"},
        {"select DATEDIFF(day, '2025-03-10', '2025-03-01') V from TU", "-9"},
        {"select Cast('2025-04-01' as Date) V from TU", "2025-04-01"},
        {"select TU.TEMPOUSO T from TU TU", "30"},
        {"select 'it''s {x} :notaparam' V from TU", "it's {x} :notaparam"},
    };
    for (const auto& c : cases) {
        nQuery q(con(), c.sql);
        q.exec();
        ASSERT_TRUE(q.next()) << c.sql;
        // A date may arrive as a QDate or as plain text depending on the engine, so a QDate is
        // brought to ISO form before comparing.
        QString v = q.value(0).typeId() == QMetaType::QDate ? q.value(0).toDate().toString("yyyy-MM-dd") : q.value(0).toString();
        EXPECT_EQ(v, QString(c.expected)) << c.sql;
    }
}

TEST_P(DialectTest, DeleteWithAliasWithoutAs)
{
    con().exec("create table T (A integer)");
    con().exec("insert into T values (1)");
    con().exec("insert into T values (2)");
    // exec returns the number of rows affected, here just the row with A = 1.
    EXPECT_EQ(con().exec("delete from T X where X.A = 1"), 1);
    auto q = ExecutarSQL(con(), "select count(*) N from T");
    q->next();
    EXPECT_EQ(q->asInt("N"), 1);
}

TEST_P(DialectTest, InsertAddingToExistingAddsToTheRowOfTheSameKey)
{
    con().exec("create table TK (A integer not null, B integer not null, T integer, primary key (A, B))");
    // The dialect supplies the end of the insert from the table, its key columns and the column to
    // add up.
    const QString ins = "insert into TK (A, B, T) values (:A, :B, :T)" +
                        con().dialect().insertAddingToExisting("TK", {"A", "B"}, "T");
    nQuery q(con(), ins);
    // Key 1/1 is written three times, 10 + 7 + 1 = 18, while 1/2 is written once and keeps 5. The
    // same prepared query is bound again for each row.
    for (const auto& [a, b, t] : {std::tuple{1, 1, 10}, {1, 2, 5}, {1, 1, 7}, {1, 1, 1}})
        q.bind("A", a).bind("B", b).bind("T", t).exec();
    auto r = ExecutarSQL(con(), "select A, B, T from TK order by A, B");
    QStringList linhas;
    while (r->next())
        linhas << QStringLiteral("%1/%2 %3").arg(r->asInt("A")).arg(r->asInt("B")).arg(r->asInt("T"));
    EXPECT_EQ(linhas, QStringList({"1/1 18", "1/2 5"}));
}

TEST_P(DialectTest, CurrentTimestampIsLocalWallTime)
{
    QDateTime server = con().dataHoraServidor();
    QDateTime local = QDateTime::currentDateTime();
    // The local time is rebuilt without its zone so that wall clocks are compared. The two minutes
    // allow for a slow run, yet an answer in UTC would fail wherever the local offset is larger.
    EXPECT_LT(std::abs(server.secsTo(QDateTime(local.date(), local.time()))), 120);
}

VESC_DB_TEST_SUITE(DialectTest);
