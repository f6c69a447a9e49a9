/*
 * Exercises parameter sets through their public calls: writing and reading the object text,
 * converting typed text per type, checking required items, reporting changes and editing rows with
 * TnpqFormCfgParam. trickySet builds a set full of awkward values that the round trip, refusal and
 * editor tests start from, and errorOf turns a thrown exception into text and alias that can be
 * compared. Each test builds its own sets, so the tests can run in any order. Two rules return
 * throughout: aliases match without regard to case, and refused input must leave the old content
 * as it was.
 */
#include "QtPrinters.h"
#include "TnpqPowerParam.h"
#include "nExceptions.h"

#include <gtest/gtest.h>

namespace {

// Every attribute set to something unusual, with a value that needs care in the text.
TnpqPowerParam trickySet()
{
    TnpqPowerParam s(QStringLiteral("npqTeste"));
    s.setCaption(QStringLiteral("Caption com \"aspas\" e \\barra\\"));
    struct V { const char* alias; nParType type; QVariant value; };
    // The index in this array becomes the number in the alias, and the round trip test picks items
    // by it: pTexto5 is the lone surrogate and pTexto6 the empty text. Add new texts at the end,
    // or those lookups would check something else. "end" and the text starting with "#" look like
    // syntax of the object text, so they must come back as plain data.
    const QString texts[] = {
        QStringLiteral("linha 1\nlinha 2\r\nlinha 3"),
        QStringLiteral("aspas \" e 'simples' e \\ barra"),
        QStringLiteral("tab\there e ; ponto-e-vírgula = igual"),
        QStringLiteral("unicode: ação, ñ, 日本語, emoji 😀"),
        QString(QChar(0x01)) + QStringLiteral("controle") + QChar(0x7f) + QChar(0x2028),
        QString(QChar(0xD800)) + QStringLiteral("surrogate solto"),
        QStringLiteral(""),
        QStringLiteral("  espaços nas pontas  "),
        QStringLiteral("end"),
        QStringLiteral("# não é comentário"),
    };
    int n = 0;
    for (const QString& t : texts) {
        auto& it = s.AddParam(QStringLiteral("pTexto%1").arg(n++));
        it.SetValue(t);
        // The same text also goes into the other text attributes and, on the next line, into both
        // halves of a name/value pair, so escaping that covers only the value would be noticed.
        it.setCaption(t).setHint(t).setConsult(t).setConsultFields(t).setDicionario(t);
        it.addNameValue(t, t);
    }
    s.AddParam(QStringLiteral("pNulo"));   // null value, distinct from ""
    s.AddParam(QStringLiteral("pData"), nParType::Date).SetAsDate(QDate(2025, 2, 28));
    // A MonthYear item keeps no day: 17 December 1999 has to read back as 1 December 1999.
    s.AddParam(QStringLiteral("pMes"), nParType::MonthYear).SetAsDate(QDate(1999, 12, 17));
    // The 123 milliseconds must survive in the object text, although the text form of a DateTime
    // shown to the user ends at the seconds.
    s.AddParam(QStringLiteral("pDataHora"), nParType::DateTime)
        .SetAsDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
    // Twenty significant digits are more than a double can hold, so the value comes back intact
    // only if no step passes it through floating point.
    s.AddParam(QStringLiteral("pDecimal"), nParType::Decimal).SetAsDecimal(nDecimal::parse(QStringLiteral("-12345678901234.123456")));
    // This is -(2^53 + 1), the first negative whole number that a double cannot hold exactly; a
    // detour through double would change its last digit.
    s.AddParam(QStringLiteral("pInteiro"), nParType::Integer).SetAsInteger(-9007199254740993LL);
    s.AddParam(QStringLiteral("pSim"), nParType::Boolean).SetAsBoolean(true);
    s.AddParam(QStringLiteral("pNao"), nParType::Boolean).SetAsBoolean(false);
    s.AddParam(QStringLiteral("pLista"), nParType::List).SetAsString(QStringLiteral("1;3;5..9"));
    auto& chk = s.AddParam(QStringLiteral("pPeriodo"), nParType::String, QStringLiteral("Período"));
    // The list text is set first and the pair added afterwards, so the pair ends up last, where
    // the round trip test looks for it. "a=b" and "c;d" contain the separators of the list text
    // itself, so name and value have to be stored apart. Position -7 makes this item the first in
    // position order, ahead of items added before it.
    chk.setCtrlType(nCtrlType::CheckList)
        .setCtrlNameValues(QStringLiteral("Indefinido=0;Semanal=1;Decendial=2;Quinzenal=3;Mensal=4"))
        .addNameValue(QStringLiteral("a=b"), QStringLiteral("c;d"))
        .setRequerid(true)
        .setVisible(false)
        .setEnabled(false)
        .setConsultMultSelect(true)
        .setPosition(-7)
        .SetAsString(QStringLiteral("1;4"));
    // The object text must carry an alias with spaces, but SaveToParam refuses it. The largest
    // 32-bit position sorts the item last, which lets the editor test drop it by deleting the last
    // row.
    s.AddParam(QStringLiteral("p Alias Estranho"), nParType::Integer).setCtrlType(nCtrlType::None).setPosition(2147483647);
    return s;
}

// Runs f and returns the message of the EnParam or EnError it throws, or an empty string when it
// throws nothing. Only an EnParam writes to alias; in the other cases the variable keeps its
// earlier content, which matters to callers that reuse it. Exceptions of other types pass through
// to the test.
QString errorOf(const std::function<void()>& f, QString* alias = nullptr)
{
    try {
        f();
    } catch (const EnParam& e) {
        if (alias)
            *alias = e.alias();
        return e.message();
    } catch (const EnError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// Compares item by item first, so that a failure names the alias, and then the sets as a whole.
// Writing the copy again must give the same text, which would show an attribute lost or reordered
// on reading.
TEST(ObjectText, RoundTripKeepsEveryAttributeAndValue)
{
    const TnpqPowerParam orig = trickySet();
    const QString text = orig.ObjectText();
    const TnpqPowerParam back = TnpqPowerParam::FromObjectText(text);
    // Stops the test when the counts differ, because GetParams throws for an index past the end
    // and the loop below runs to the original's count.
    ASSERT_EQ(back.GetCount(), orig.GetCount());
    for (int i = 0; i < orig.GetCount(); ++i)
        EXPECT_TRUE(back.GetParams(i).sameAs(orig.GetParams(i))) << orig.GetParams(i).Alias().toStdString();
    EXPECT_TRUE(back.sameAs(orig));
    EXPECT_EQ(back.ObjectText(), text);
    // Types come back, not only texts.
    EXPECT_FALSE(back.Param(QStringLiteral("pNulo")).Value().isValid());
    // pTexto6 holds an empty string, which is a valid value, while pNulo above holds none. The
    // text form has to keep the two apart.
    EXPECT_TRUE(back.Param(QStringLiteral("pTexto6")).Value().isValid());
    EXPECT_EQ(back.Param(QStringLiteral("pData")).GetAsDate(), QDate(2025, 2, 28));
    EXPECT_EQ(back.Param(QStringLiteral("pMes")).GetAsDate(), QDate(1999, 12, 1));
    EXPECT_EQ(back.Param(QStringLiteral("pDataHora")).GetAsDateTime().time().msec(), 123);
    EXPECT_EQ(back.Param(QStringLiteral("pDecimal")).GetAsDecimal(), nDecimal::parse(QStringLiteral("-12345678901234.123456")));
    EXPECT_EQ(back.Param(QStringLiteral("pInteiro")).GetAsInteger(), -9007199254740993LL);
    EXPECT_EQ(back.Param(QStringLiteral("pPeriodo")).NameValuePairs().last(),
              qMakePair(QStringLiteral("a=b"), QStringLiteral("c;d")));
    // A lone surrogate has no valid UTF-8 form and an ordinary conversion would replace it, so the
    // check compares with the original item's text.
    EXPECT_EQ(back.Param(QStringLiteral("pTexto5")).GetAsString(), orig.Param(QStringLiteral("pTexto5")).GetAsString());
    // One item per line block, readable: control characters never appear raw.
    for (const QString& line : text.split(QLatin1Char('\n')))
        for (QChar c : line)
            EXPECT_GE(c.unicode(), 0x20) << line.toStdString();
}

// Blank text counts as an empty set and not as an error, so loading it removes the 21 items of
// trickySet.
TEST(ObjectText, EmptyAndBlankTexts)
{
    TnpqPowerParam s = trickySet();
    s.SetObjectText(QStringLiteral("  \n\n"));
    EXPECT_EQ(s.GetCount(), 0);
    TnpqPowerParam e;
    EXPECT_EQ(TnpqPowerParam::FromObjectText(e.ObjectText()).GetCount(), 0);
    // Comments, CRLF line ends and free indentation read.
    const TnpqPowerParam c = TnpqPowerParam::FromObjectText(QStringLiteral(
        "# extra fields\r\nobject npq\r\nitem pA\r\nValue = \"x\"\r\nend\r\n   end\r\n# fim\r\n"));
    // The first "end" closes the item and the indented one closes the object: nesting follows the
    // order of the words, not the indentation.
    ASSERT_EQ(c.GetCount(), 1);
    EXPECT_EQ(c.GetValues(QStringLiteral("pa")), QStringLiteral("x"));
}

// Loads each faulty text into a fresh trickySet and expects a message with the line number and a
// telling word. The set's own text must be the same before and after, so nothing may be replaced
// until the whole text has been accepted.
TEST(ObjectText, BadTextIsRefusedNamingTheLineAndLeavesTheSetAlone)
{
    // Shows first that the layout used by the cases is accepted when it has no fault, so that a
    // refusal below can be put down to the change made in that case.
    const QString ok = QStringLiteral("object npq\n  item pA\n    ParType = Date\n    Value = \"2025-03-01\"\n  end\nend\n");
    ASSERT_EQ(TnpqPowerParam::FromObjectText(ok).GetParams(0).GetAsDate(), QDate(2025, 3, 1));
    struct Case { const char* text; int line; const char* words; };
    const Case cases[] = {
        {"objeto npq\nend\n", 1, "object"},
        {"object npq\n  item pA\n  end\n", 3, "falta \"end\""},
        {"object npq\n  item pA\n    Cor = \"azul\"\n  end\nend\n", 3, "Cor"},
        {"object npq\n  item pA\n    ParType = Texto\n  end\nend\n", 3, "Texto"},
        {"object npq\n  item pA\n    ParType = Date\n    Value = \"31/02/2025\"\n  end\nend\n", 5, "Date"},
        {"object npq\n  item pA\n    ParType = Date\n    Value = \"2025-02-31\"\n  end\nend\n", 5, "Date"},
        {"object npq\n  item pA\n    ParType = Integer\n    Value = \"1,5\"\n  end\nend\n", 5, "Integer"},
        {"object npq\n  item pA\n    Caption = \"sem fim\n  end\nend\n", 3, "aspas"},
        {"object npq\n  item pA\n    Caption = \"\\q\"\n  end\nend\n", 3, "escape"},
        {"object npq\n  item pA\n  end\n  item PA\n  end\nend\n", 5, "repetido"},
        {"object npq\nend\nitem pB\n", 3, "depois"},
        {"object npq\n  item pA\n  item pB\n  end\nend\n", 3, "dentro"},
        {"object npq\n  item pA\n    Visible = talvez\n  end\nend\n", 3, "True"},
        {"object npq\n  item pA\n    Position = x\n  end\nend\n", 3, "Position"},
        {"object npq\n  item pA\n    Caption = sem_aspas\n  end\nend\n", 3, "aspas"},
        {"object npq\n  item pA\n    NameValue = \"a\"\n  end\nend\n", 3, "NameValue"},
        {"object npq\n  item\n  end\nend\n", 2, "nome"},
        {"object npq\n  Hint = \"x\"\nend\n", 2, "Hint"},
    };
    for (const auto& c : cases) {
        TnpqPowerParam s = trickySet();
        const QString before = s.ObjectText();
        // If a faulty text were accepted, the message would be empty and both searches below would
        // fail.
        const QString msg = errorOf([&] { s.SetObjectText(QString::fromUtf8(c.text)); });
        EXPECT_TRUE(msg.contains(QStringLiteral("linha %1").arg(c.line))) << c.text << " -> " << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.words))) << c.text << " -> " << msg.toStdString();
        EXPECT_EQ(s.ObjectText(), before) << c.text;
    }
}

// Feeds typed text to SetValues and reads it back with GetAsString. Accepted text must come back
// in its normal form; refused text must raise an EnParam with the alias and the caption, and leave
// the value alone.
TEST(ParamText, TextAsTypedPerType)
{
    struct Case {
        nParType type;
        nCtrlType ctrl;
        const char* entries;
        const char* typed;
        const char* shown;   // nullptr: refused with EnParam
    };
    const char* periodos = "Indefinido=0;Semanal=1;Decendial=2;Quinzenal=3;Mensal=4";
    // Several spellings lead to one stored form: "1/3/25" becomes 01/03/2025, an empty date mask
    // becomes no value, and "1.234,56" loses its thousands dot. A check list takes names or
    // values, trims blanks, ignores case, drops repeats and stores in entry order, so "mensal; 0
    // ;4" is read as 4, 0, 4 and kept as "0;4". A combo refuses a value outside its entries even
    // if it fits the type, as 5 does for the Integer one.
    const Case cases[] = {
        {nParType::Date, nCtrlType::Date, "", "01/03/2025", "01/03/2025"},
        {nParType::Date, nCtrlType::Date, "", "1/3/25", "01/03/2025"},
        {nParType::Date, nCtrlType::Date, "", " 2025-03-01 ", "01/03/2025"},
        {nParType::Date, nCtrlType::Date, "", "29/02/2024", "29/02/2024"},
        {nParType::Date, nCtrlType::Date, "", "29/02/2025", nullptr},
        {nParType::Date, nCtrlType::Date, "", "31/13/2025", nullptr},
        {nParType::Date, nCtrlType::Date, "", "amanhã", nullptr},
        {nParType::Date, nCtrlType::Date, "", "  /  /    ", ""},
        {nParType::Date, nCtrlType::Date, "", "", ""},
        {nParType::MonthYear, nCtrlType::MonthYear, "", "03/2025", "03/2025"},
        {nParType::MonthYear, nCtrlType::MonthYear, "", "3/2025", "03/2025"},
        {nParType::MonthYear, nCtrlType::MonthYear, "", "15/03/2025", "03/2025"},
        {nParType::MonthYear, nCtrlType::MonthYear, "", "13/2025", nullptr},
        {nParType::DateTime, nCtrlType::Edit, "", "01/03/2025 14:05", "01/03/2025 14:05:00"},
        {nParType::DateTime, nCtrlType::Edit, "", "01/03/2025 25:00", nullptr},
        {nParType::Decimal, nCtrlType::Edit, "", "1.234,56", "1234,56"},
        {nParType::Decimal, nCtrlType::Edit, "", "-0,5", "-0,5"},
        {nParType::Decimal, nCtrlType::Edit, "", "12,3x", nullptr},
        {nParType::Integer, nCtrlType::Edit, "", " 42 ", "42"},
        {nParType::Integer, nCtrlType::Edit, "", "-7", "-7"},
        {nParType::Integer, nCtrlType::Edit, "", "1,5", nullptr},
        {nParType::Integer, nCtrlType::Edit, "", "99999999999999999999", nullptr},
        {nParType::Boolean, nCtrlType::CheckBox, "", "Sim", "1"},
        {nParType::Boolean, nCtrlType::CheckBox, "", "n", "0"},
        {nParType::Boolean, nCtrlType::CheckBox, "", "talvez", nullptr},
        {nParType::String, nCtrlType::CheckList, periodos, "4;1", "1;4"},
        {nParType::String, nCtrlType::CheckList, periodos, "mensal; 0 ;4", "0;4"},
        {nParType::String, nCtrlType::CheckList, periodos, "", ""},
        {nParType::String, nCtrlType::CheckList, periodos, "1;9", nullptr},
        {nParType::String, nCtrlType::Combo, "Tarefa=0;Empresa/Filial=1", "Empresa/Filial", "1"},
        {nParType::String, nCtrlType::Combo, "Tarefa=0;Empresa/Filial=1", "0", "0"},
        {nParType::String, nCtrlType::Combo, "Tarefa=0;Empresa/Filial=1", "2", nullptr},
        {nParType::Integer, nCtrlType::Combo, "Empresa+Sistema=1;Sistema=2", "sistema", "2"},
        {nParType::Integer, nCtrlType::Combo, "Empresa+Sistema=1;Sistema=2", "5", nullptr},
        {nParType::String, nCtrlType::Edit, "", "  qualquer texto ", "  qualquer texto "},
        {nParType::List, nCtrlType::Edit, "", "1;3;5..9", "1;3;5..9"},
        {nParType::List, nCtrlType::Edit, "", "1;x", nullptr},
    };
    for (const auto& c : cases) {
        TnpqPowerParam s;
        auto& it = s.AddParam(QStringLiteral("pX"), c.type, QStringLiteral("Campo X")).setCtrlType(c.ctrl);
        it.setCtrlNameValues(QString::fromUtf8(c.entries));
        // A value to start from (programs may store values outside the lists).
        const char* preset = "0";
        // The date types need a starting value in their own format, since "0" is not a date.
        switch (c.type) {
        case nParType::Date: preset = "05/05/2005"; break;
        case nParType::MonthYear: preset = "05/2005"; break;
        case nParType::DateTime: preset = "05/05/2005 05:05"; break;
        case nParType::List: preset = "5"; break;
        default: break;
        }
        // SetValue does not look at the entry list: "0" goes in even where the entries are 1 and
        // 2. SetValues below does check it, so a refused case starts from a real value whose
        // survival can be seen.
        it.SetValue(QString::fromUtf8(preset));
        const QString before = it.GetAsString();
        QString alias;
        // The lookup uses "px", yet the exception must carry the alias as registered, "pX". An
        // EnError would leave alias empty and fail the comparison below.
        const QString msg = errorOf([&] { s.SetValues(QStringLiteral("px"), QString::fromUtf8(c.typed)); }, &alias);
        if (c.shown) {
            EXPECT_TRUE(msg.isEmpty()) << c.typed << ": " << msg.toStdString();
            EXPECT_EQ(it.GetAsString(), QString::fromUtf8(c.shown)) << c.typed;
        } else {
            EXPECT_EQ(alias, QStringLiteral("pX")) << c.typed << ": " << msg.toStdString();
            EXPECT_TRUE(msg.contains(QStringLiteral("Campo X"))) << msg.toStdString();
            EXPECT_EQ(it.GetAsString(), before) << "refused text must not change the value: " << c.typed;
        }
    }
}

TEST(ParamText, TypedGettersAndConversions)
{
    TnpqPowerParam s;
    auto& mes = s.AddParam(QStringLiteral("pCompet"), nParType::MonthYear);
    mes.SetAsString(QStringLiteral("02/2024"));
    EXPECT_EQ(mes.GetAsDate(), QDate(2024, 2, 1));
    mes.SetAsDate(QDate(2024, 2, 29));
    EXPECT_EQ(mes.GetAsDate(), QDate(2024, 2, 1));

    auto& txt = s.AddParam(QStringLiteral("pTexto"));
    txt.SetAsString(QStringLiteral("15/03/2025"));
    EXPECT_EQ(txt.GetAsDate(), QDate(2025, 3, 15));
    txt.SetAsString(QStringLiteral("abc"));
    // Storing "abc" in a String item succeeds; the conversion happens on reading, so it is the
    // getter that throws.
    EXPECT_THROW(txt.GetAsInteger(), EnParam);
    EXPECT_THROW(txt.GetAsDate(), EnParam);
    txt.SetAsString(QStringLiteral(" 12 "));
    EXPECT_EQ(txt.GetAsInteger(), 12);

    auto& dec = s.AddParam(QStringLiteral("pValor"), nParType::Decimal);
    dec.SetValue(QVariant(2.5));
    EXPECT_EQ(dec.GetAsString(), QStringLiteral("2,5"));
    // The getter throws for 2.5 instead of rounding it. A whole number in the same Decimal item,
    // as set next, reads normally.
    EXPECT_THROW(dec.GetAsInteger(), EnParam);
    dec.SetAsInteger(3);
    EXPECT_EQ(dec.GetAsInteger(), 3);

    auto& num = s.AddParam(QStringLiteral("pNum"), nParType::Integer);
    // A null number reads as 0, so IsNull is what tells an unset item from a stored zero.
    EXPECT_EQ(num.GetAsInteger(), 0);   // null
    EXPECT_TRUE(num.IsNull());
    // An Integer item refuses values it would have to distort, such as a fraction or a date, but
    // takes a decimal that is whole, like the 7 below.
    EXPECT_THROW(num.SetValue(QVariant(1.5)), EnParam);
    EXPECT_THROW(num.SetValue(QVariant(QDate(2025, 1, 1))), EnParam);
    num.SetValue(QVariant::fromValue(nDecimal(7)));
    EXPECT_EQ(num.GetAsString(), QStringLiteral("7"));

    // Changing the type keeps values that fit and clears those that do not.
    auto& t = s.AddParam(QStringLiteral("pMuda"));
    t.SetAsString(QStringLiteral("01/03/2025"));
    t.setParType(nParType::Date);
    EXPECT_EQ(t.GetAsDate(), QDate(2025, 3, 1));
    // A date has no integer form, so the value is cleared to null and the type change itself does
    // not throw.
    t.setParType(nParType::Integer);
    EXPECT_TRUE(t.IsNull());
}

TEST(ParamSet, CheckListHelpers)
{
    TnpqParamItem it(QStringLiteral("pPeriodo"));
    it.setCtrlType(nCtrlType::CheckList).setCtrlNameValues(QStringLiteral("Indefinido=0;Semanal=1;Decendial=2;Quinzenal=3;Mensal=4"));
    it.SetAsString(QStringLiteral("0;4"));
    EXPECT_EQ(it.GetUnchecked(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(it.GetUncheckedAsString(), QStringLiteral("1;2;3"));
    // Starting from "0;4", checking 2 gives "0;2;4" and unchecking 0 leaves "2;4", still in the
    // order of the entries.
    it.SetChecked(QStringLiteral("2"), true).SetChecked(QStringLiteral("0"), false);
    EXPECT_EQ(it.GetAsString(), QStringLiteral("2;4"));
    it.CheckAll(true);
    EXPECT_TRUE(it.GetUnchecked().isEmpty());
    it.CheckAll(false);
    // With nothing checked the item becomes null; it does not keep an empty string.
    EXPECT_TRUE(it.IsNull());
    EXPECT_EQ(it.NameOf(QStringLiteral("3")), QStringLiteral("Quinzenal"));
    EXPECT_EQ(it.ValueOf(QStringLiteral("MENSAL")), QStringLiteral("4"));
    // An entry splits at its last "=": captions may hold "=".
    it.setCtrlNameValues(QStringList{QStringLiteral("01/03/2025 - a=b=1|2|0"), QStringLiteral("sem igual")});
    // The first entry splits into the name "01/03/2025 - a=b" and the value "1|2|0". An entry
    // without "=" serves whole as its own value.
    EXPECT_EQ(it.Values(), (QStringList{"1|2|0", "sem igual"}));
    EXPECT_EQ(it.Names().first(), QStringLiteral("01/03/2025 - a=b"));
}

TEST(ParamSet, ChangeCallbackFiresOnRealChangesOnly)
{
    TnpqPowerParam s;
    QStringList seen;
    s.AddParam(QStringLiteral("pA"), nParType::Integer);
    s.AddParam(QStringLiteral("pB"), nParType::Integer);
    s.setOnChange([&](TnpqParamItem& item) {
        seen << item.Alias() + QLatin1Char('=') + item.GetAsString();
        // A hook that changes its own item again and another item.
        if (item.IsAlias(QStringLiteral("pa"))) {
            // This change happens inside the callback for the same item and must not call it
            // again, or pA would grow by 100 without end. pB is a different item, so its change is
            // reported: pA goes from 1 to 101, pB receives 101, and seen holds "pA=1" and
            // "pB=101".
            item.SetAsInteger(item.GetAsInteger() + 100);
            s.Param(QStringLiteral("pB")).SetAsInteger(item.GetAsInteger());
        }
    });
    s.SetValues(QStringLiteral("pA"), QStringLiteral("1"));
    EXPECT_EQ(seen, (QStringList{"pA=1", "pB=101"}));
    seen.clear();
    s.SetValues(QStringLiteral("pB"), QStringLiteral("101"));   // same value
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_THROW(s.SetValues(QStringLiteral("pB"), QStringLiteral("x")), EnParam);
    EXPECT_TRUE(seen.isEmpty());
    // Loading and assigning do not fire.
    TnpqPowerParam other(s);
    // A copied set must not bring the callback along: if it did, this line would put "pA=5" into
    // seen.
    other.Param(QStringLiteral("pA")).SetAsInteger(5);
    s.Assign(other);
    s.SetObjectText(other.ObjectText());
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(s.GetValues(QStringLiteral("pA")), QStringLiteral("5"));
    // The callback still serves the items that came in.
    s.SetValues(QStringLiteral("pB"), QStringLiteral("3"));
    EXPECT_EQ(seen, (QStringList{"pB=3"}));
}

// Fills the gaps one at a time, and each check must name the next one by Position, not by order of
// adding: pDataFinal was added first but stands at 3, after pDataInicial at 2.
TEST(ParamSet, RequiredCheckNamesFirstMissingByPositionAndCaption)
{
    TnpqPowerParam s;
    s.AddParam(QStringLiteral("pDataFinal"), nParType::Date, QStringLiteral("Data Final")).setRequerid(true).setPosition(3);
    s.AddParam(QStringLiteral("pDataInicial"), nParType::Date, QStringLiteral("Data Inicial")).setRequerid(true).setPosition(2);
    s.AddParam(QStringLiteral("pDataIndefinido"), nParType::Date, QStringLiteral("Data Indefinida")).setRequerid(true).setEnabled(false).setPosition(1);
    s.AddParam(QStringLiteral("pCodigoCfgApont"), nParType::Integer).setRequerid(true).setPosition(4);
    s.AddParam(QStringLiteral("pTexto")).setRequerid(true).setPosition(5).SetValue(QStringLiteral("   "));

    QString alias;
    QString msg = errorOf([&] { s.CheckRequired(); }, &alias);
    EXPECT_EQ(alias, QStringLiteral("pDataInicial"));   // the disabled one is not asked for
    EXPECT_TRUE(msg.contains(QStringLiteral("\"Data Inicial\""))) << msg.toStdString();
    s.SetValues(QStringLiteral("pDataInicial"), QStringLiteral("01/03/2025"));
    // alias still holds the previous name at this point. Since each step expects a different one,
    // a check that wrongly passed would be noticed.
    msg = errorOf([&] { s.CheckRequired(); }, &alias);
    EXPECT_EQ(alias, QStringLiteral("pDataFinal"));
    s.SetValues(QStringLiteral("pDataFinal"), QStringLiteral("31/03/2025"));
    msg = errorOf([&] { s.CheckRequired(); }, &alias);
    // An unset Integer counts as missing, even though GetAsInteger would return 0 for it.
    EXPECT_EQ(alias, QStringLiteral("pCodigoCfgApont"));
    EXPECT_TRUE(msg.contains(QStringLiteral("\"pCodigoCfgApont\""))) << "no caption: the alias names it";
    s.SetValues(QStringLiteral("pCodigoCfgApont"), QStringLiteral("1"));
    msg = errorOf([&] { s.CheckRequired(); }, &alias);
    EXPECT_EQ(alias, QStringLiteral("pTexto")) << "blank text is no value";
    s.SetValues(QStringLiteral("pTexto"), QStringLiteral("x"));
    EXPECT_NO_THROW(s.CheckRequired());
    // Once enabled, the empty item at position 1 is asked for again. Lifting the requirement is
    // enough to pass; it needs no value.
    s.EdEnabledField(QStringLiteral("pDataIndefinido"), true);
    EXPECT_THROW(s.CheckRequired(), EnParam);
    s.EdRequiredField(QStringLiteral("PDATAINDEFINIDO"), false);
    EXPECT_NO_THROW(s.CheckRequired());
}

TEST(ParamSet, ItemsByAliasIndexAndPosition)
{
    TnpqPowerParam s;
    auto& a = s.AddParam(QStringLiteral("pA"));
    // With position -1, pB comes before pA, which received 1 on being added, while its index stays
    // 1. Index and position are independent orders.
    s.AddParam(QStringLiteral("pB")).setPosition(-1);
    EXPECT_EQ(a.Position(), 1);
    EXPECT_EQ(&s.Param(QStringLiteral("PA")), &a);
    EXPECT_EQ(s.FindParam(QStringLiteral("pZ")), nullptr);
    EXPECT_THROW(s.Param(QStringLiteral("pZ")), EnError);
    EXPECT_THROW(s.GetParams(2), EnError);
    EXPECT_THROW(s.AddParam(QStringLiteral("pa")), EnError);
    EXPECT_THROW(s.AddParam(QStringLiteral(" ")), EnError);
    EXPECT_EQ(s.ByPosition().front()->Alias(), QStringLiteral("pB"));
    s.AddParam(QStringLiteral("pC"));
    s.DeleteParam(QStringLiteral("pb"));
    EXPECT_EQ(&s.Param(QStringLiteral("pA")), &a) << "items keep their address";
    // DeleteParam takes an index as well as an alias. After pB is gone the last index is 1, which
    // is pC, so only pA remains.
    s.DeleteParam(s.GetCount() - 1);
    EXPECT_EQ(s.GetCount(), 1);
    s.DeleteParams();
    EXPECT_EQ(s.GetCount(), 0);
}

TEST(FormCfgParam, EditsAndSavesItemsBack)
{
    TnpqPowerParam campos = trickySet();
    TnpqFormCfgParam cfg;
    cfg.LoadFromParam(campos);
    ASSERT_EQ(cfg.Count(), campos.GetCount());
    EXPECT_EQ(cfg.Item(0).Alias(), QStringLiteral("pPeriodo")) << "rows in position order";

    // The extra-field editor flow: empty the set, save the rows into it.
    TnpqPowerParam novo;
    cfg.DeleteItem(cfg.Count() - 1);   // the odd alias cannot be saved
    cfg.AddItem(QStringLiteral("pObs")).setCaption(QStringLiteral("Observação")).setCtrlType(nCtrlType::Memo);
    // AddItem appends, so the new row has to be moved to the top. Saving numbers the positions
    // from the row order, starting at 1, which is what pObs gets.
    cfg.MoveItem(cfg.Count() - 1, 0);
    cfg.SaveToParam(novo);
    ASSERT_EQ(novo.GetCount(), cfg.Count());
    EXPECT_EQ(novo.GetParams(0).Alias(), QStringLiteral("pObs"));
    EXPECT_EQ(novo.GetParams(0).Position(), 1);
    EXPECT_EQ(novo.Param(QStringLiteral("pPeriodo")).GetAsString(), QStringLiteral("1;4"));
    EXPECT_TRUE(TnpqPowerParam::FromObjectText(novo.ObjectText()).sameAs(novo));

    // Bad rows are refused and the target stays as it was.
    for (const QString& bad : {QString(), QStringLiteral("POBS"), QStringLiteral("1abc"), QStringLiteral("p Espaço")}) {
        TnpqFormCfgParam c2;
        c2.LoadFromParam(novo);
        // AddItem accepts any of these aliases; the refusal comes from SaveToParam, which must
        // check the rows before touching the target. "POBS" repeats pObs in another case, "1abc"
        // starts with a digit and "p Espaço" contains a space.
        c2.AddItem(bad);
        TnpqPowerParam alvo;
        alvo.AddParam(QStringLiteral("pExistente"));
        EXPECT_THROW(c2.SaveToParam(alvo), EnParam) << bad.toStdString();
        EXPECT_EQ(alvo.GetCount(), 1);
    }
}
