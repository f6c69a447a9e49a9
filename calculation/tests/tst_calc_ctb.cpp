// Accounting counts: double entry, cash-account consolidation, managerial entries, origins.
#include "CalcFixture.h"

class CalcCTB : public CalcTest {};

namespace {
// Entries of one typed key on 10/01 (company 1, establishment 1, user 1, origin 5); account 10 is the
// company's cash account.
const QString kCaixa = QStringLiteral("DEFPLANOESPEC CONTACTB=10");
// Belongs to company 1 through the defaults. Consolidation takes effect only when this flag, the
// CAIXA switch of the configuration and a cash account of the same company come together; the
// cases below remove them one at a time.
const QString kConsolida = QStringLiteral("CFGEMPRESACTB CONSOLIDACONTACAIXA=1");
// The extra text holds further column pairs and comes last, so it can also replace a default such
// as the date or the origin. "null" as an account leaves that side of the entry without one.
QString lcto(const QString& deb, const QString& cred, const QString& extra = {})
{
    return QStringLiteral("LCTOCTB CONTACTBDEB=%1 CONTACTBCRED=%2 %3").arg(deb, cred, extra);
}
// The rows are equal in text but not in the table: registro gives key columns without a default a
// new number for each row.
QStringList vezes(int n, const QString& linha)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << linha;
    return l;
}
// The worked example: three entries Caixa/Receita on one day.
const QStringList kCaixaReceita{kCaixa, kConsolida, lcto("10", "201"), lcto("10", "202"), lcto("10", "203")};
// Six different accounts, none of them the cash account 10, so consolidation has nothing to merge:
// three entries count 3, or 6 with double entry.
const QStringList kDespesaFornecedor{kCaixa, kConsolida, lcto("300", "400"), lcto("301", "401"), lcto("302", "402")};
} // namespace

// Without double entry each entry counts one. With it, each filled side counts one, but an entry
// never counts less than one: eight full entries and two with a null credit give 8 * 2 + 2 * 1 =
// 18, and an entry without accounts still gives 1.
TEST_P(CalcCTB, CountsOfOneEntry)
{
    // In the origins case the four entries give 1/2/1: origin 2 is typed, 3 and 4 are imported and
    // 1 is automatic. In the typing-time case, "DATA=2:2" switches from the launch date to
    // DATAHORALCTOCTB, and the two dates contradict each other on purpose. The two entries counted
    // have launch dates outside January, and the two left out have launch dates inside it, so
    // reading the wrong column would pick the wrong entries.
    const std::vector<CasoCalc> casos{
        {"ten entries count ten without double entry", vezes(10, lcto("100", "200")), "SUB=1", {"1/1 1 u1 10/0/0 o5"}},
        {"double entry: two with a null credit give 18",
         vezes(8, lcto("100", "200")) + vezes(2, lcto("100", "null")), "SUB=1 PD=1", {"1/1 1 u1 18/0/0 o5"}},
        {"an entry with no account counts one also with double entry", {lcto("null", "null")}, "SUB=1 PD=1",
         {"1/1 1 u1 1/0/0 o5"}},
        {"origins: 1 automatic, 2 typed, anything else imported",
         {lcto("1", "2", "ORIGEMDADO=1"), lcto("1", "2", "ORIGEMDADO=2"), lcto("1", "2", "ORIGEMDADO=3"),
          lcto("1", "2", "ORIGEMDADO=4")},
         "SUB=1",
         {"1/1 1 u1 1/2/1 o5"}},
        {"two origin codes of one company and user give two lines",
         {lcto("1", "2"), lcto("1", "2", "CODIGOORIGLCTOCTB=7"), lcto("1", "2", "CODIGOORIGLCTOCTB=7")},
         "SUB=1",
         {"1/1 1 u1 1/0/0 o5", "1/1 1 u1 2/0/0 o7"}},
        {"establishments merged under 1 unless detailed",
         {lcto("1", "2"), lcto("1", "2", "CODIGOESTAB=2"), lcto("1", "2", "CODIGOESTAB=2")},
         "SUB=1",
         {"1/1 1 u1 3/0/0 o5"}},
        {"detailed establishments", {lcto("1", "2"), lcto("1", "2", "CODIGOESTAB=2"), lcto("1", "2", "CODIGOESTAB=2")},
         "SUB=1 DET=1",
         {"1/1 1 u1 1/0/0 o5", "1/2 1 u1 2/0/0 o5"}},
        {"period bounds of the launch date are included",
         {lcto("1", "2", "DATALCTOCTB=2024-12-31"), lcto("1", "2", "DATALCTOCTB=2025-01-01"),
          lcto("1", "2", "DATALCTOCTB=2025-01-31"), lcto("1", "2", "DATALCTOCTB=2025-02-01")},
         "SUB=1",
         {"1/1 1 u1 2/0/0 o5"}},
        {"typing time: from the first day up to but not including the day after the last",
         {lcto("1", "2", "DATAHORALCTOCTB=2024-12-31T23:59:59 DATALCTOCTB=2025-01-05"),
          lcto("1", "2", "DATAHORALCTOCTB=2025-01-01T00:00:00 DATALCTOCTB=2024-12-20"),
          lcto("1", "2", "DATAHORALCTOCTB=2025-01-31T23:59:59 DATALCTOCTB=2025-02-20"),
          lcto("1", "2", "DATAHORALCTOCTB=2025-02-01T00:00:00 DATALCTOCTB=2025-01-20")},
         "SUB=1 DATA=2:2",
         {"1/1 1 u1 2/0/0 o5"}},
    };
    // A mismatch does not stop the loop, so the remaining cases still run; the case name in the
    // trace tells which one failed.
    VESC_RODAR_CASOS(casos);
}

// With consolidation, the cash account counts once per side within a day of one key, while other
// accounts count in every entry. The three Caixa/Receita entries give one for account 10 plus one
// each for 201, 202 and 203, so 4 instead of the plain 6.
TEST_P(CalcCTB, CashAccountConsolidation)
{
    // Day 10: five entries with the cash account as debit, one with it as credit, one without it;
    // day 11: the cash account again.
    const QStringList dia{kCaixa,
                          kConsolida,
                          lcto("10", "201"),
                          lcto("10", "202"),
                          lcto("10", "203"),
                          lcto("10", "204"),
                          lcto("10", "205"),
                          lcto("300", "10"),
                          lcto("300", "400"),
                          lcto("10", "206", "DATALCTOCTB=2025-01-11")};
    // For the list above, day 10 gives 1 + 5 + 2 + 2 = 10 and day 11 gives 2, so 12. Without
    // double entry only 300/400, which has no cash account, falls back to one, hence 11. The cash
    // account is counted under the origin of the entry that brings it in: 10/201 automatic gives 2
    // and 10/202 imported gives 1, so 0/1/2. Undetailed, establishment 1 gives 3 and the two
    // entries of establishment 2 give 2 each, so 7; detailed, each establishment gives 3.
    const std::vector<CasoCalc> casos{
        {"worked example with double entry: the cash account once, three revenues", kCaixaReceita, "SUB=1 CAIXA=1 PD=1",
         {"1/1 1 u1 4/0/0 o5"}},
        {"worked example without double entry: the take-back only applies without a cash account", kCaixaReceita,
         "SUB=1 CAIXA=1", {"1/1 1 u1 4/0/0 o5"}},
        {"entries without cash accounts, without double entry", kDespesaFornecedor, "SUB=1 CAIXA=1", {"1/1 1 u1 3/0/0 o5"}},
        {"entries without cash accounts, with double entry", kDespesaFornecedor, "SUB=1 CAIXA=1 PD=1",
         {"1/1 1 u1 6/0/0 o5"}},
        // debit side: 10 once; credits 201-205; 300/10: 300 and 10 on the credit side; 300/400 both; day 11: 10, 206
        {"once per side and day, with double entry", dia, "SUB=1 CAIXA=1 PD=1", {"1/1 1 u1 12/0/0 o5"}},
        {"once per side and day, without double entry", dia, "SUB=1 CAIXA=1", {"1/1 1 u1 11/0/0 o5"}},
        {"the company consolidates but the configuration does not: plain counting", kCaixaReceita, "SUB=1 PD=1",
         {"1/1 1 u1 6/0/0 o5"}},
        {"the configuration consolidates but the company has no accounting configuration",
         {kCaixa, lcto("10", "201"), lcto("10", "202"), lcto("10", "203")},
         "SUB=1 CAIXA=1 PD=1",
         {"1/1 1 u1 6/0/0 o5"}},
        {"the company's flag is 0", {kCaixa, "CFGEMPRESACTB CONSOLIDACONTACAIXA=0", lcto("10", "201"), lcto("10", "202")},
         "SUB=1 CAIXA=1 PD=1",
         {"1/1 1 u1 4/0/0 o5"}},
        {"a cash account of another company is an ordinary account",
         {"DEFPLANOESPEC CODIGOEMPRESA=2 CONTACTB=10", kConsolida, lcto("10", "201"), lcto("10", "202")},
         "SUB=1 CAIXA=1 PD=1",
         {"1/1 1 u1 4/0/0 o5"}},
        {"only one side filled: the cash account on the credit side once",
         {kCaixa, kConsolida, lcto("null", "10"), lcto("null", "10"), lcto("10", "null"), lcto("10", "null")},
         "SUB=1 CAIXA=1",
         {"1/1 1 u1 2/0/0 o5"}},
        {"each origin code is a key of its own, with its own day",
         {kCaixa, kConsolida, lcto("10", "201"), lcto("10", "202", "CODIGOORIGLCTOCTB=7"), lcto("10", "203"),
          lcto("10", "204", "CODIGOORIGLCTOCTB=7")},
         "SUB=1 CAIXA=1 PD=1",
         {"1/1 1 u1 3/0/0 o5", "1/1 1 u1 3/0/0 o7"}},
        {"a day's counters follow each entry's origin",
         {kCaixa, kConsolida, lcto("10", "201", "ORIGEMDADO=1"), lcto("10", "202", "ORIGEMDADO=3")}, "SUB=1 CAIXA=1 PD=1",
         {"1/1 1 u1 0/1/2 o5"}},
        // Without detailing, an entry of establishment 2 never equals the key's establishment 1: each one is
        // counted once, in a day of its own, so the cash account counts for every such entry.
        {"establishment other than 1, not detailed: a day per entry, and the run ends",
         {kCaixa, kConsolida, lcto("10", "201"), lcto("10", "202"), lcto("10", "201", "CODIGOESTAB=2"),
          lcto("10", "202", "CODIGOESTAB=2")},
         "SUB=1 CAIXA=1 PD=1",
         {"1/1 1 u1 7/0/0 o5"}},
        {"establishment other than 1, detailed: one day",
         {kCaixa, kConsolida, lcto("10", "201"), lcto("10", "202"), lcto("10", "201", "CODIGOESTAB=2"),
          lcto("10", "202", "CODIGOESTAB=2")},
         "SUB=1 CAIXA=1 PD=1 DET=1",
         {"1/1 1 u1 3/0/0 o5", "1/2 1 u1 3/0/0 o5"}},
    };
    // The undetailed case with establishment 2 also covers the end of the run: a calculation that
    // did not move past such an entry would hang here rather than report a difference.
    VESC_RODAR_CASOS(casos);
}

// LCTOGER rows are tied to their accounting entry by CHAVELCTOCTB. The cases write this key on
// both sides because automatic numbers are counted per table and would not express the link.
TEST_P(CalcCTB, ManagerialEntries)
{
    // In the first case two typed entries give 2, and the managerial origins 1, 1 and 3 add two
    // automatic and one imported, so 2/1/2. Managerial counts form no line of their own: they join
    // the first origin code of their company, establishment and user. The row tied to the entry of
    // origin 7 therefore shows up under o5. Their own date must lie in the period, except in the
    // typing-time form: there a row dated 2025-02-03 counts because its accounting entry was typed
    // on 31 January at 22:00.
    const std::vector<CasoCalc> casos{
        {"managerial entries are counted once, by their own origin",
         {lcto("1", "2", "CHAVELCTOCTB=1"), lcto("1", "2", "CHAVELCTOCTB=2"), "LCTOGER CHAVELCTOCTB=1 ORIGEMDADO=1",
          "LCTOGER CHAVELCTOCTB=2 ORIGEMDADO=1", "LCTOGER CHAVELCTOCTB=2 ORIGEMDADO=3"},
         "SUB=1 GER=1",
         {"1/1 1 u1 2/1/2 o5"}},
        {"not counted when the option is off", {lcto("1", "2", "CHAVELCTOCTB=1"), "LCTOGER CHAVELCTOCTB=1 ORIGEMDADO=1"},
         "SUB=1", {"1/1 1 u1 1/0/0 o5"}},
        {"the last entry alone in its company, establishment and user still gets its managerial entries",
         {lcto("1", "2", "CHAVELCTOCTB=1"), lcto("1", "2", "CHAVELCTOCTB=2 CODIGOUSUARIO=2"),
          "LCTOGER CHAVELCTOCTB=2 ORIGEMDADO=1"},
         "SUB=1 GER=1",
         {"1/1 1 u1 1/0/0 o5", "1/1 1 u2 1/0/1 o5"}},
        {"merged under the origin of the first entry of the company, establishment and user",
         {lcto("1", "2", "CHAVELCTOCTB=1 CODIGOORIGLCTOCTB=7"), lcto("1", "2", "CHAVELCTOCTB=2 CODIGOORIGLCTOCTB=5"),
          "LCTOGER CHAVELCTOCTB=1 ORIGEMDADO=1"},
         "SUB=1 GER=1",
         {"1/1 1 u1 1/0/1 o5", "1/1 1 u1 1/0/0 o7"}},
        {"managerial entries of an accounting entry outside the user restriction are left out",
         {lcto("1", "2", "CHAVELCTOCTB=1"), lcto("1", "2", "CHAVELCTOCTB=2 CODIGOUSUARIO=2"),
          "LCTOGER CHAVELCTOCTB=1 ORIGEMDADO=1", "LCTOGER CHAVELCTOCTB=2 ORIGEMDADO=1"},
         "SUB=1 GER=1",
         {"1/1 1 u1 1/0/1 o5"},
         "pInclusionUsuario=1"},
        {"no entries in the period: nothing, managerial entries included",
         {lcto("1", "2", "CHAVELCTOCTB=1 DATALCTOCTB=2024-12-30"), "LCTOGER CHAVELCTOCTB=1 ORIGEMDADO=1"},
         "SUB=1 GER=1",
         {}},
        {"managerial entries outside the period are not counted",
         {lcto("1", "2", "CHAVELCTOCTB=1"), "LCTOGER CHAVELCTOCTB=1 ORIGEMDADO=1 DATALCTOCTB=2025-02-01"},
         "SUB=1 GER=1",
         {"1/1 1 u1 1/0/0 o5"}},
        {"managerial entries of another establishment, not detailed, go under establishment 1",
         {lcto("1", "2", "CHAVELCTOCTB=1 CODIGOESTAB=2"), "LCTOGER CHAVELCTOCTB=1 ORIGEMDADO=1"},
         "SUB=1 GER=1",
         {"1/1 1 u1 1/0/1 o5"}},
        {"typing-time form reads the accounting entry's typing time",
         {lcto("1", "2", "CHAVELCTOCTB=1 DATAHORALCTOCTB=2025-01-31T22:00:00"),
          "LCTOGER CHAVELCTOCTB=1 ORIGEMDADO=1 DATALCTOCTB=2025-02-03"},
         "SUB=1 GER=1 DATA=2:2",
         {"1/1 1 u1 1/0/1 o5"}},
    };
    // The cases without an accounting entry in the period, or with one excluded by user, leave the
    // managerial date at its January default. It is the missing accounting entry, not the date,
    // that keeps those rows out.
    VESC_RODAR_CASOS(casos);
}

VESC_DB_TEST_SUITE(CalcCTB);
