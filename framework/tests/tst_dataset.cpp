/*
 * Exercises the client dataset from a single field in memory up to rows read from a database in
 * pages. The in-memory tests build a structure with CreateDataSet and check typed text, states and
 * events, filters, orders, clones, incremental upkeep and master-detail links. The database tests
 * load rows with Open, change them in the dataset, write them through ApplyUpdates or ApplyOnPost,
 * and compare with the table as a separate query reads it. The paged fixture derives from the
 * database one and swaps its three rows for forty. A value can be set while a record is being
 * inserted or edited, so the tests call Append, Insert or Edit first and Post or Cancel after.
 */
#include "DbTest.h"
#include "TnClientDataSet.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "nSchema.h"

#include <QDate>

namespace {

// ---------------------------------------------------------------- typed text (no database)

struct TextCase {
    const char* what;
    nColType type;
    // Size limits the characters of a Varchar ("abcd" is refused at 3); scale is the number of
    // decimals a Numeric keeps.
    int size, scale;
    // Sets the field's options before the dataset is created; an empty function means the field
    // stays as AddField made it.
    std::function<void(TnField&)> setup;
    QString typed;
    QVariant expected;   // invalid: refused
};

// Builds a dataset with one field named F and leaves it on a new, unposted record. The setup has
// to run between AddField and CreateDataSet, and the final Append is what lets the caller use
// setText or setValue, since a browsing dataset refuses changes.
TnClientDataSet& memoryDataSet(TnClientDataSet& ds, nColType type, int size, int scale,
                               const std::function<void(TnField&)>& setup)
{
    TnField& f = ds.AddField(QStringLiteral("F"), type, size, scale);
    if (setup)
        setup(f);
    ds.CreateDataSet();
    ds.Append();
    return ds;
}

TEST(DataSetText, TypedTextBecomesTheFieldsValueOrIsRefusedOnTheField)
{
    // The expected decimal is parsed from text, so no binary floating point value with its
    // rounding gets into the comparison.
    auto dec = [](const char* s) { return QVariant::fromValue(nDecimal::parse(QString::fromLatin1(s))); };
    auto minutos = [](TnField& f) { f.TipoDado = ntdMinutoParaHoras; };
    auto segundos = [](TnField& f) { f.TipoDado = ntdSegundoParaHoras; };
    auto mesAno = [](TnField& f) { f.Definicao.TipoData = nTipoData::MesAno; };
    // Each entry is written caption=value: the part after the equals sign is what the field
    // stores, so "Não Utiliza" gives -1.
    auto modulos = [](TnField& f) { f.Definicao.NomesValores = {"Não Utiliza=-1", "Contabilidade=2"}; };
    // As a check list the field holds several values joined by semicolons, and each piece may be
    // typed as caption or as value: "Janeiro;3" is stored as "1;3".
    auto meses = [](TnField& f) {
        f.Definicao.NomesValores = {"Janeiro=1", "Fevereiro=2", "Março=3"};
        f.Definicao.TipoControle = ntcCheckListBox;
    };
    auto maiusculas = [](TnField& f) { f.UpperCase = true; };
    // A dot groups thousands and a comma starts the decimals, so "1.234,56" is 1234.56 and
    // "1.23,4" is refused for a group of two digits. "0.01" cannot be a grouping, so its dot is
    // taken as the decimal point. Durations are stored in the unit of the field's kind: "1:30" is
    // 60 + 30 = 90 minutes, and "01:30:05" is 3600 + 1800 + 5 = 5405 seconds. In a month field the
    // day is dropped and the first of the month is kept.
    const TextCase cases[] = {
        {"integer", nColType::Integer, 0, 0, {}, "12", 12},
        {"integer with a dot (not typeable)", nColType::Integer, 0, 0, {}, "1.234", {}},
        {"integer with letters", nColType::Integer, 0, 0, {}, "12a", {}},
        {"integer with decimals", nColType::Integer, 0, 0, {}, "1,5", {}},
        {"small integer out of range", nColType::SmallInt, 0, 0, {}, "40000", {}},
        {"decimal comma", nColType::Numeric, 18, 2, {}, "1.234,56", dec("1234.56")},
        {"decimal point that cannot group", nColType::Numeric, 18, 2, {}, "0.01", dec("0.01")},
        {"decimal rounded to the scale", nColType::Numeric, 18, 2, {}, "0,005", dec("0.01")},
        {"two commas", nColType::Numeric, 18, 2, {}, "1,2,3", {}},
        {"bad grouping", nColType::Numeric, 18, 2, {}, "1.23,4", {}},
        {"date", nColType::Date, 0, 0, {}, "05/03/2025", QDate(2025, 3, 5)},
        {"short date", nColType::Date, 0, 0, {}, "5/3/25", QDate(2025, 3, 5)},
        {"impossible date", nColType::Date, 0, 0, {}, "31/02/2025", {}},
        {"month and year", nColType::Date, 0, 0, mesAno, "03/2025", QDate(2025, 3, 1)},
        {"full date in a month field", nColType::Date, 0, 0, mesAno, "17/03/2025", QDate(2025, 3, 1)},
        {"timestamp", nColType::Timestamp, 0, 0, {}, "05/03/2025 14:30", QDateTime(QDate(2025, 3, 5), QTime(14, 30))},
        {"hours and minutes", nColType::Integer, 0, 0, minutos, "1:30", 90},
        {"minutes over 59", nColType::Integer, 0, 0, minutos, "1:75", {}},
        {"hours only", nColType::Integer, 0, 0, minutos, "2", 120},
        {"hours, minutes, seconds", nColType::Integer, 0, 0, segundos, "01:30:05", 5405},
        {"value list by caption", nColType::SmallInt, 0, 0, modulos, "Não Utiliza", -1},
        {"value list by value", nColType::SmallInt, 0, 0, modulos, "-1", -1},
        {"value outside the list", nColType::SmallInt, 0, 0, modulos, "7", {}},
        {"check list", nColType::Varchar, 27, 0, meses, "Janeiro;3", QStringLiteral("1;3")},
        {"upper case", nColType::Varchar, 10, 0, maiusculas, "abc", QStringLiteral("ABC")},
        {"too long", nColType::Varchar, 3, 0, {}, "abcd", {}},
        {"yes/no caption", nColType::YesNo, 1, 0, {}, "Sim", QStringLiteral("1")},
    };
    // A new dataset for each case keeps the options and the pending record of one case away from
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TnClientDataSet ds;
        memoryDataSet(ds, c.type, c.size, c.scale, c.setup);
        TnField& f = ds.FieldByName("F");
        // An invalid QVariant in the table marks text that must be refused, as opposed to a value
        // to compare.
        if (!c.expected.isValid()) {
            try {
                f.setText(QString::fromUtf8(c.typed.toUtf8()));
                // FAIL returns from the whole test, so the cases after a wrongly accepted text do
                // not run.
                FAIL() << "accepted " << c.typed.toStdString();
            } catch (const EnField& e) {
                // The error has to carry the field's name, so that whoever catches it can tell
                // which field refused the text.
                EXPECT_EQ(e.fieldName(), QStringLiteral("F"));
                EXPECT_FALSE(e.message().isEmpty());
            }
            continue;
        }
        f.setText(c.typed);
        // The comparison is told the column type, which lets the table state its expected values
        // as plain ints, dates and strings.
        EXPECT_TRUE(TnClientDataSet::valoresIguais(f.value(), c.expected, c.type))
                << f.value().toString().toStdString() << " != " << c.expected.toString().toStdString();
    }
}

// Text made of spaces counts as blank and gives null instead of an error for a bad number. The
// field is set to 5 first, so the null can only come from the typed text.
TEST(DataSetText, BlankTextClearsTheField)
{
    TnClientDataSet ds;
    memoryDataSet(ds, nColType::Integer, 0, 0, {});
    ds.FieldByName("F").setValue(5);
    ds.FieldByName("F").setText("  ");
    EXPECT_TRUE(ds.FieldByName("F").isNull());
}

// displayText is what a reader sees and text is what an editor starts from. They part in two cases
// here: the money format shows 1234.5 as "1.234,50" but edits it as "1234,50" without grouping,
// and a value list shows the caption but edits the stored value -1.
TEST(DataSetText, DisplayAndEditTextFollowFormatsAndKinds)
{
    struct Case {
        const char* what;
        nColType type;
        int scale;
        std::function<void(TnField&)> setup;
        QVariant value;
        QString display, edit;
    };
    const Case cases[] = {
        {"percentage", nColType::Numeric, 2, [](TnField& f) { f.DisplayFormat = "##0.00"; }, 90, "90,00", "90,00"},
        {"money", nColType::Numeric, 2, [](TnField& f) { f.DisplayFormat = "#,##0.00"; },
         QVariant::fromValue(nDecimal::parse("1234.5")), "1.234,50", "1234,50"},
        {"minutes as hours", nColType::Integer, 0, [](TnField& f) { f.TipoDado = ntdMinutoParaHoras; }, 90, "1:30", "1:30"},
        {"minutes as two-digit hours", nColType::Integer, 0, [](TnField& f) { f.TipoDado = ntdMinutoPara2Horas; }, 90,
         "01:30", "01:30"},
        {"seconds as hours", nColType::Integer, 0, [](TnField& f) { f.TipoDado = ntdSegundoParaHoras; }, 5400,
         "01:30:00", "01:30:00"},
        {"value caption", nColType::SmallInt, 0, [](TnField& f) { f.Definicao.NomesValores = {"Não Utiliza=-1"}; }, -1,
         "Não Utiliza", "-1"},
        {"month and year", nColType::Date, 0, [](TnField& f) { f.Definicao.TipoData = nTipoData::MesAno; },
         QDate(2025, 3, 1), "03/2025", "03/2025"},
        {"date", nColType::Date, 0, {}, QDate(2025, 3, 5), "05/03/2025", "05/03/2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TnClientDataSet ds;
        memoryDataSet(ds, c.type, 18, c.scale, c.setup);
        TnField& f = ds.FieldByName("F");
        f.setValue(c.value);
        EXPECT_EQ(f.displayText(), c.display);
        EXPECT_EQ(f.text(), c.edit);
    }
}

// ValidChars is checked even when OnSetText is set: "1.a" is refused for its letter, while "1,01"
// passes and reaches the handler.
TEST(DataSetText, ValidCharsAndTextHandlersApplyToTypedText)
{
    TnClientDataSet ds;
    TnField& classif = ds.AddField("CLASSIF", nColType::Varchar, 30);
    classif.ValidChars = "0123456789.,";
    // The handler takes over the conversion and must store the result itself; here "1,01" is
    // stored as "1.01".
    classif.OnSetText = [](TnField& f, const QString& t) { f.setValue(QString(t).replace(',', '.')); };
    // The text arrives already filled in and is changed in place. The display flag is true for
    // displayText and false for text, so the brackets stay out of the text being edited.
    classif.OnGetText = [](TnField&, QString& t, bool display) {
        if (display)
            t = "[" + t + "]";
    };
    ds.CreateDataSet();
    ds.Append();
    EXPECT_THROW(classif.setText("1.a"), EnField);
    classif.setText("1,01");
    EXPECT_EQ(classif.asString(), "1.01");
    EXPECT_EQ(classif.displayText(), "[1.01]");
    EXPECT_EQ(classif.text(), "1.01");
}

// ---------------------------------------------------------------- states, events, navigation

TEST(DataSetStates, EditingRunsEventsInOrderAndKeepsStates)
{
    // One dataset goes through the whole life of a record while its handlers write their names to
    // a log. Each step is compared with the exact list of events, so an extra, missing or
    // reordered event fails.
    TnClientDataSet ds;
    ds.AddField("CODIGO", nColType::Integer);
    TnField& nome = ds.AddField("NOME", nColType::Varchar, 20);
    // The default is an expression, hence the inner quotes round the text. Append fills it in
    // without running OnChange, as the first step's event list shows.
    nome.DefaultExpression = "'novo'";
    QStringList log;
    // The name is copied into the inner lambda because it is a parameter that is gone once rec
    // returns; the log is a local of the test and can be held by reference.
    auto rec = [&](const char* name) { return [&log, name](TnClientDataSet&) { log << QString::fromLatin1(name); }; };
    ds.BeforeInsert = rec("BeforeInsert");
    ds.OnNewRecord = rec("OnNewRecord");
    ds.AfterInsert = rec("AfterInsert");
    ds.BeforeEdit = rec("BeforeEdit");
    ds.AfterEdit = rec("AfterEdit");
    ds.BeforePost = rec("BeforePost");
    ds.AfterPost = rec("AfterPost");
    ds.BeforeCancel = rec("BeforeCancel");
    ds.AfterCancel = rec("AfterCancel");
    ds.BeforeDelete = rec("BeforeDelete");
    ds.AfterDelete = rec("AfterDelete");
    // Only NOME reports its changes, so the step that sets both CODIGO and NOME expects a single
    // OnChange.
    nome.OnChange = [&](TnField&) { log << "OnChange"; };
    ds.CreateDataSet();

    struct Step {
        std::function<void()> action;
        nDataSetState state;
        QStringList events;
        // RecordCount leaves out a record still being inserted: it is 0 until the first Post and 1
        // after it.
        int count;
    };
    // The steps build on one another and cannot be reordered: Cancel drops the typed "Outro", and
    // the step after it checks that the posted "Um" is back before the row is deleted.
    const Step steps[] = {
        {[&] { ds.Append(); }, nDataSetState::Insert, {"BeforeInsert", "OnNewRecord", "AfterInsert"}, 0},
        {[&] {
             EXPECT_EQ(nome.asString(), "novo");
             ds["CODIGO"].setValue(1);
             nome.setText("Um");
         },
         nDataSetState::Insert, {"OnChange"}, 0},
        {[&] { ds.Post(); }, nDataSetState::Browse, {"BeforePost", "AfterPost"}, 1},
        {[&] { ds.Edit(); }, nDataSetState::Edit, {"BeforeEdit", "AfterEdit"}, 1},
        {[&] { nome.setText("Outro"); }, nDataSetState::Edit, {"OnChange"}, 1},
        {[&] { ds.Cancel(); }, nDataSetState::Browse, {"BeforeCancel", "AfterCancel"}, 1},
        {[&] { EXPECT_EQ(nome.asString(), "Um"); }, nDataSetState::Browse, {}, 1},
        {[&] { ds.Delete(); }, nDataSetState::Browse, {"BeforeDelete", "AfterDelete"}, 0},
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        // Emptied before the action, so the log holds just this step's events.
        log.clear();
        s.action();
        EXPECT_EQ(ds.State(), s.state);
        EXPECT_EQ(log, s.events);
        EXPECT_EQ(ds.RecordCount(), s.count);
    }
}

// An exception from BeforePost stops Post before anything is stored. The dataset stays in Insert
// with the typed -1 in place, so the value can be corrected to 3 and the same record posted again.
TEST(DataSetStates, RefusalInBeforePostKeepsTheRecordInEdit)
{
    TnClientDataSet ds;
    TnField& v = ds.AddField("V", nColType::Integer);
    ds.BeforePost = [&](TnClientDataSet&) {
        if (v.asInteger() < 0)
            throw EnField("V", "negativo");
    };
    ds.CreateDataSet();
    ds.Append();
    v.setValue(-1);
    EXPECT_THROW(ds.Post(), EnField);
    EXPECT_EQ(ds.State(), nDataSetState::Insert);
    EXPECT_EQ(v.asInteger(), -1);
    v.setValue(3);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_THROW(v.setValue(4), EnError);   // browsing: no silent change
}

TEST(DataSetStates, NavigationFlagsAndPositions)
{
    TnClientDataSet ds;
    TnField& c = ds.AddField("C", nColType::Integer);
    ds.CreateDataSet();
    // An empty dataset is at both ends at once and has record number 0; rows are numbered from 1.
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 0);
    for (int i = 1; i <= 3; ++i) {
        ds.Append();
        c.setValue(i);
        ds.Post();
    }
    QList<int> walked;
    // The last Next raises Eof but leaves the cursor on the last row, which is why RecNo is 3
    // after the loop and Prior then goes to 2.
    for (ds.First(); !ds.Eof(); ds.Next())
        walked << c.asInteger();
    EXPECT_EQ(walked, (QList<int>{1, 2, 3}));
    EXPECT_EQ(ds.RecNo(), 3);
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_FALSE(ds.Eof());
    ds.First();
    // Prior on the first row raises Bof and does not leave the row.
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(c.asInteger(), 1);
    // Deleting the last of three rows has no next row to move to, so the cursor falls back to the
    // one before it, with value 2.
    ds.setRecNo(3);
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(c.asInteger(), 2);   // the cursor stays on a row
    ds.Insert();   // before the current row
    c.setValue(9);
    ds.Post();
    walked.clear();
    for (ds.First(); !ds.Eof(); ds.Next())
        walked << c.asInteger();
    EXPECT_EQ(walked, (QList<int>{1, 9, 2}));
}

// ---------------------------------------------------------------- filter, order, search, clones

class DataSetViews : public ::testing::Test {
protected:
    // Four rows whose store order (3, 1, 2, 4) differs from the order of their codes, so a test
    // can tell an unsorted view from a sorted one. The names mix upper and lower case to show
    // where comparisons ignore it.
    void SetUp() override
    {
        ds.AddField("COD", nColType::Integer);
        ds.AddField("NOME", nColType::Varchar, 20);
        ds.AddField("VALOR", nColType::Numeric, 18, 2);
        ds.CreateDataSet();
        const struct {
            int cod;
            const char* nome;
            const char* valor;
        } rows[] = {{3, "Carlos", "10"}, {1, "ana", "25.5"}, {2, "Bruno", ""}, {4, "Ana Paula", "7"}};
        for (const auto& r : rows) {
            ds.Append();
            ds["COD"].setValue(r.cod);
            ds["NOME"].setValue(QString::fromLatin1(r.nome));
            // A row without a value text skips setValue, which leaves VALOR null: that is row 2,
            // the one the null filters and the nulls-first order rely on.
            if (*r.valor)
                ds["VALOR"].setValue(QString::fromLatin1(r.valor));
            ds.Post();
        }
    }
    // Lists the codes of the current view in its order. It moves the cursor, which ends on the
    // last row shown.
    QList<int> codes()
    {
        QList<int> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds["COD"].asInteger();
        return out;
    }
    TnClientDataSet ds;
};

// The expected codes come in store order, because a filter selects rows without sorting them.
// Comparisons ignore case, so 'ANA' finds "ana". A null fails a comparison: of the values 10,
// 25.5, null and 7, "VALOR >= 10" keeps rows 3 and 1, and "not COD = 3" leaves row 1.
TEST_F(DataSetViews, TextFiltersSelectRows)
{
    const struct {
        const char* filter;
        QList<int> codes;
    } cases[] = {
        {"COD > 2", {3, 4}},
        {"NOME = 'ANA'", {1}},
        {"NOME like 'ana%'", {1, 4}},
        {"VALOR is null", {2}},
        {"VALOR >= 10 and not COD = 3", {1}},
        {"(COD = 1 or COD = 2) and VALOR is not null", {1}},
        {"NOME <> 'Bruno'", {3, 1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        ds.setFilter(QString::fromLatin1(c.filter));
        EXPECT_EQ(codes(), c.codes);
    }
    // Switching the filter off brings the hidden rows back.
    ds.setFilter({}, false);
    EXPECT_EQ(ds.RecordCount(), 4);
    // A condition cut short and an unknown column are both refused when the filter is set, not
    // later while rows are read.
    EXPECT_THROW(ds.setFilter("COD >"), EnError);
    EXPECT_THROW(ds.setFilter("XYZ = 1"), EnError);
}

// The conditions FilterInterval writes for a typed list of codes filter the rows in memory as well.
TEST_F(DataSetViews, IntervalConditionsFilterInMemory)
{
    // The connection is there because FilterInterval asks for one to write its condition; no table
    // is created in it, and the rows filtered are those of the fixture.
    auto con = nDMConexao::open("sqlite::memory:");
    const struct {
        const char* intervalo;
        QList<int> codes;
    } cases[] = {
        {"1;3", {3, 1}},
        {"2..4", {3, 2, 4}},
        {"4;1..2", {1, 2, 4}},
        {"..2", {1, 2}},
        {"3..", {3, 4}},
        {"9", {}},
    };
    for (const auto& c : cases) {
        // The column is passed with its table alias, so the dataset's filter has to accept
        // "t_t.COD" as its own field COD. Semicolons separate items and two dots make a range that
        // includes both ends and may be open on one side: "4;1..2" selects 1, 2 and 4.
        const QString cond = FilterInterval(*con, "t_t.COD", QString::fromLatin1(c.intervalo));
        SCOPED_TRACE(cond.toStdString());
        ds.setFilter(cond);
        EXPECT_EQ(codes(), c.codes);
    }
    // Conditions written by hand, for the forms in, not in and not between. The bounds of between
    // belong to the range, so "not between 2 and 3" leaves 1 and 4.
    const struct {
        const char* filter;
        QList<int> codes;
    } escritos[] = {
        {"NOME in ('ana', 'Bruno')", {1, 2}},
        {"COD not in (1,2) and VALOR is not null", {3, 4}},
        {"COD not between 2 and 3", {1, 4}},
        {"COD in (3) or COD = 1", {3, 1}},
    };
    for (const auto& c : escritos) {
        SCOPED_TRACE(c.filter);
        ds.setFilter(QString::fromLatin1(c.filter));
        EXPECT_EQ(codes(), c.codes);
    }
    // An unclosed list, a list without parentheses, a between with one bound and an empty list
    // must be refused instead of matching something by accident.
    for (const char* ruim : {"COD in (1,", "COD in 1", "COD between 1", "COD in ()"})
        EXPECT_THROW(ds.setFilter(QString::fromLatin1(ruim)), EnError) << ruim;
}

TEST_F(DataSetViews, CallbackFilterOrderAndLocate)
{
    // The callback decides row by row whether it is shown. The test calls refreshFilter after
    // setting the callback and Filtered, and again after clearing Filtered, to have the view
    // worked out anew.
    ds.OnFilterRecord = [](TnClientDataSet& d) { return d["COD"].asInteger() % 2 == 0; };
    ds.Filtered = true;
    ds.refreshFilter();
    EXPECT_EQ(codes(), (QList<int>{2, 4}));
    ds.Filtered = false;
    ds.refreshFilter();

    ds.setIndexFieldNames("NOME");
    EXPECT_EQ(codes(), (QList<int>{1, 4, 2, 3}));   // without case
    // The last member asks for descending order. With the values null, 7, 10 and 25.5 the
    // ascending view is rows 2, 4, 3, 1.
    ds.AddIndex({"_1", "VALOR;COD", "Valor", false});
    ds.setIndexName("_1");
    EXPECT_EQ(codes(), (QList<int>{2, 4, 3, 1}));   // nulls first
    ds.setIndexFieldNames("COD");

    // "ana paula" matches "Ana Paula" only because case is set aside; the two searches after it
    // show that a piece of a name is found with loPartialKey and not without it.
    EXPECT_TRUE(ds.Locate("NOME", "ana paula", loCaseInsensitive));
    EXPECT_EQ(ds["COD"].asInteger(), 4);
    EXPECT_FALSE(ds.Locate("NOME", "ana p"));
    EXPECT_TRUE(ds.Locate("NOME", "Car", loPartialKey));
    EXPECT_EQ(ds["COD"].asInteger(), 3);
    // Several key fields are separated by semicolons and take one value each. Text is converted as
    // if typed, so "25,50" finds the stored 25.5.
    EXPECT_TRUE(ds.Locate("COD;VALOR", {1, "25,50"}));
    EXPECT_EQ(ds["NOME"].asString(), "ana");
    // Text that is no number is simply not found in an integer field. The cursor stays on row 1,
    // which the last check of this test depends on.
    EXPECT_FALSE(ds.Locate("COD", "x"));
    EXPECT_EQ(ds.Lookup("COD", {2}, "NOME").toString(), "Bruno");
    EXPECT_EQ(ds["COD"].asInteger(), 1);   // Lookup does not move
}

TEST_F(DataSetViews, BookmarksClonesAndControls)
{
    ds.Locate("COD", 2);
    // A bookmark marks a row, not a position: it leads back to code 2 after the cursor has moved
    // to the first row.
    const nBookmark b = ds.GetBookmark();
    ds.First();
    ds.GotoBookmark(b);
    EXPECT_EQ(ds["COD"].asInteger(), 2);

    // A clone shares the rows but has its own cursor, so an edit made through it shows in ds
    // without moving ds. The dataset cloned is a member of the fixture and outlives this local
    // one.
    TnClientDataSet clone;
    clone.CloneCursor(ds);
    clone.Locate("COD", 4);
    clone.Edit();
    clone["NOME"].setValue("Ana P.");
    clone.Post();
    EXPECT_EQ(ds["COD"].asInteger(), 2);   // own cursor
    EXPECT_EQ(ds.Lookup("COD", {4}, "NOME").toString(), "Ana P.");   // same rows

    ds.Delete();   // the bookmarked row
    // Once its row is deleted a bookmark is invalid, and going to it throws instead of landing on
    // a neighbour.
    EXPECT_FALSE(ds.BookmarkValid(b));
    EXPECT_THROW(ds.GotoBookmark(b), EnError);
    EXPECT_EQ(clone.RecordCount(), 3);

    int changes = 0, scrolls = 0;
    // The listener holds two locals by reference while ds outlives the test body, so it has to be
    // removed through this id before they go out of scope.
    const int id = ds.addListener([&](const nDataEvent& e) {
        if (e.kind == nDataEvent::DataSetChanged)
            ++changes;
        if (e.kind == nDataEvent::Scrolled)
            ++scrolls;
    });
    // The calls nest: two of DisableControls need two of EnableControls. After the first release
    // nothing has been reported yet; the second sends a single DataSetChanged in place of the
    // scrolls of the whole loop.
    ds.DisableControls();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
    }
    ds.EnableControls();
    EXPECT_EQ(changes + scrolls, 0);
    ds.EnableControls();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(scrolls, 0);
    ds.removeListener(id);
    ds.First();
    EXPECT_EQ(scrolls, 0);
}

// Posts, deletes and cancels keep the view, the duplicate look-up, the largest value and Locate as a
// full rebuild would give them: checked against a plain model of the rows after every step of a long
// seeded walk, with ties in the order (equal names keep the store's order), a filter and rows inserted
// between others.
TEST(DataSetIncremental, ViewAndLookupsFollowEveryChangeAsAFullRebuildWould)
{
    // A row of the plain model. The id is drawn from a counter and not reused, so it identifies a
    // row when names, groups and codes repeat.
    struct Linha {
        int id, grp, cod;
        QString nome;
    };
    for (const bool filtrado : {false, true}) {
        for (const char* ordem : {"", "NOME", "NOME;COD", "GRP;COD"}) {
            SCOPED_TRACE(QStringLiteral("ordem \"%1\"%2").arg(QLatin1String(ordem), filtrado ? " filtrada" : "").toStdString());
            TnClientDataSet ds;
            ds.AddField("ID", nColType::Integer);
            ds.AddField("GRP", nColType::Integer);
            ds.AddField("COD", nColType::Integer);
            ds.AddField("NOME", nColType::Varchar, 10);
            ds.CreateDataSet();
            if (filtrado)
                ds.setFilter("GRP <> 3");
            ds.setIndexFieldNames(QString::fromLatin1(ordem));
            std::vector<Linha> modelo;   // store order
            // "ana" and "ANA", like "Bia" and "bia", are equal in an order that ignores case,
            // which produces the ties the walk is meant to meet.
            const QStringList nomes = {"ana", "Bia", "ANA", "caio", "bia"};
            // The fixed seed, set again for each combination of order and filter, makes a failing
            // step come up again on the next run.
            unsigned semente = 12345;
            // A linear congruential generator giving 0 to n-1, with n above zero. It uses the high
            // bits because the low bits of such a generator repeat after few steps; the unsigned
            // arithmetic may wrap without harm.
            auto sorteio = [&](int n) {
                semente = semente * 1103515245u + 12345u;
                return int((semente >> 16) % unsigned(n));
            };
            // Must say the same as the filter text set on the dataset, or model and view would
            // differ for no fault of the dataset.
            auto aceita = [&](const Linha& l) { return !filtrado || l.grp != 3; };
            // Works out the expected view from nothing: filter the rows, then sort them. The sort
            // has to be stable so that equal keys keep the store's order; with no order given the
            // comparison returns false throughout and the store order remains.
            auto vista = [&] {
                std::vector<Linha> v;
                for (const Linha& l : modelo)
                    if (aceita(l))
                        v.push_back(l);
                const QString o = QString::fromLatin1(ordem);
                std::stable_sort(v.begin(), v.end(), [&](const Linha& a, const Linha& b) {
                    if (o == "NOME")
                        return a.nome.compare(b.nome, Qt::CaseInsensitive) < 0;
                    if (o == "NOME;COD") {
                        const int c = a.nome.compare(b.nome, Qt::CaseInsensitive);
                        return c != 0 ? c < 0 : a.cod < b.cod;
                    }
                    if (o == "GRP;COD")
                        return a.grp != b.grp ? a.grp < b.grp : a.cod < b.cod;
                    return false;
                });
                return v;
            };
            // Position of a row in store order, which an insert or delete in the model needs; the
            // position in the view is of no use there.
            auto posModelo = [&](int id) {
                for (size_t i = 0; i < modelo.size(); ++i)
                    if (modelo[i].id == id)
                        return int(i);
                return -1;
            };
            // Compares the whole dataset with the model after a step. An ASSERT inside this lambda
            // leaves only the lambda, so the walk itself checks for a fatal failure afterwards.
            // The closing Locate may leave the cursor on another row, and the next step starts
            // from there.
            auto conferir = [&](int passo) {
                SCOPED_TRACE(passo);
                const std::vector<Linha> v = vista();
                // Row and record number are noted before the walk through the view moves the
                // cursor; going back to that number afterwards must give the same row.
                const int atual = ds.IsEmpty() ? -1 : ds["ID"].asInteger();
                const int recNo = ds.RecNo();
                QList<int> esperado, visto;
                for (const Linha& l : v)
                    esperado << l.id;
                for (int i = 1; i <= ds.RecordCount(); ++i) {
                    ds.setRecNo(i);
                    visto << ds["ID"].asInteger();
                }
                ASSERT_EQ(visto, esperado);
                if (atual >= 0) {
                    ds.setRecNo(recNo);
                    ASSERT_EQ(ds["ID"].asInteger(), atual);
                }
                // The largest value is taken over the model's full rows, not the view: group 3
                // counts even while the filter hides it. For a group without rows toInt gives 0 on
                // both sides, so the null is checked separately.
                for (int g = 1; g <= 3; ++g) {
                    QVariant maior;
                    for (const Linha& l : modelo)
                        if (l.grp == g && (maior.isNull() || l.cod > maior.toInt()))
                            maior = l.cod;
                    EXPECT_EQ(ds.MaiorValor("COD", {"GRP"}, {g}).toInt(), maior.toInt()) << "grupo " << g;
                    EXPECT_EQ(ds.MaiorValor("COD", {"GRP"}, {g}).isNull(), maior.isNull());
                    // Covers the full range of codes drawn, so pairs that exist and pairs that do
                    // not are both asked for. The dataset is browsing here, and the current row
                    // counts as a match like the others.
                    for (int c = 1; c <= 12; ++c) {
                        bool existe = false;
                        for (const Linha& l : modelo)
                            existe = existe || (l.grp == g && l.cod == c);
                        ASSERT_EQ(ds.ExisteOutraLinha({"GRP", "COD"}, {g, c}), existe) << g << "/" << c;
                    }
                }
                int maiorGeral = 0;
                for (const Linha& l : modelo)
                    maiorGeral = std::max(maiorGeral, l.cod);
                EXPECT_EQ(ds.MaiorValor("COD").toInt(), maiorGeral);
                // Locate by exact values finds the first shown row holding them.
                const int c = 1 + sorteio(12);
                // Ids start at 1, so -1 can stand for no shown row with this code.
                int primeira = -1;
                for (const Linha& l : v)
                    if (l.cod == c) {
                        primeira = l.id;
                        break;
                    }
                ASSERT_EQ(ds.Locate("COD", c), primeira >= 0);
                if (primeira >= 0)
                    ASSERT_EQ(ds["ID"].asInteger(), primeira);
            };
            int proximoId = 1;
            for (int passo = 0; passo < 400; ++passo) {
                // Out of 7 draws, 0 appends, 1 inserts, 2 and 3 edit, 4 deletes, 5 starts and
                // cancels, 6 moves the cursor. An empty model forces an append. If the filter
                // hides all the rows there is no current one: draw 1 becomes an append and the
                // higher draws do nothing.
                const int op = modelo.empty() ? 0 : sorteio(7);
                if (op <= 1) {   // append, or insert before the current row
                    const bool antes = op == 1 && !ds.IsEmpty();
                    // The id has to be read before Insert, because afterwards the field belongs to
                    // the new record.
                    const int antesDe = antes ? ds["ID"].asInteger() : -1;
                    // Braces evaluate their items from left to right, which keeps the sequence of
                    // draws the same on each platform.
                    Linha l{proximoId++, 1 + sorteio(3), 1 + sorteio(12), nomes[sorteio(int(nomes.size()))]};
                    if (antes)
                        ds.Insert();
                    else
                        ds.Append();
                    ds["ID"].setValue(l.id);
                    ds["GRP"].setValue(l.grp);
                    ds["COD"].setValue(l.cod);
                    ds["NOME"].setValue(l.nome);
                    ds.Post();
                    // Insert puts the row before the current one in the store, whatever order the
                    // view is sorted in, so the model does the same.
                    modelo.insert(antes ? modelo.begin() + posModelo(antesDe) : modelo.end(), l);
                    // A posted row that passes the filter must be the current one. When the filter
                    // hides it the cursor has to go elsewhere, and where is not checked.
                    if (aceita(l))
                        ASSERT_EQ(ds["ID"].asInteger(), l.id);
                } else if (op <= 3 && !ds.IsEmpty()) {   // edit the order's columns and the group
                    // The model's row is changed first and then copied into the dataset. The
                    // reference stays valid because this branch adds and removes nothing in the
                    // vector.
                    Linha& l = modelo[posModelo(ds["ID"].asInteger())];
                    ds.Edit();
                    if (sorteio(2))
                        l.nome = nomes[sorteio(int(nomes.size()))];
                    if (sorteio(2))
                        l.cod = 1 + sorteio(12);
                    // With the filter on, a change to group 3 takes the row out of the view and so
                    // tests removal by an edit.
                    if (sorteio(3) == 0)
                        l.grp = 1 + sorteio(3);
                    ds["NOME"].setValue(l.nome);
                    ds["COD"].setValue(l.cod);
                    ds["GRP"].setValue(l.grp);
                    ds.Post();
                    if (aceita(l))
                        ASSERT_EQ(ds["ID"].asInteger(), l.id);
                } else if (op == 4 && !ds.IsEmpty()) {
                    // The model's row goes first, since its id is read from the row that Delete is
                    // about to remove.
                    modelo.erase(modelo.begin() + posModelo(ds["ID"].asInteger()));
                    ds.Delete();
                } else if (op == 5 && !ds.IsEmpty()) {   // started and given up
                    const int atual = ds["ID"].asInteger();
                    if (sorteio(2)) {
                        ds.Edit();
                        // 99 lies outside the drawn codes 1 to 12, so a cancelled value that
                        // leaked into the look-ups would show up as the largest code.
                        ds["COD"].setValue(99);
                    } else {
                        ds.Append();
                        ds["ID"].setValue(999);
                    }
                    ds.Cancel();
                    // Cancel must return to the row the cursor was on, also when a new record had
                    // been started.
                    ASSERT_EQ(ds["ID"].asInteger(), atual);
                } else if (!ds.IsEmpty()) {
                    ds.setRecNo(1 + sorteio(ds.RecordCount()));
                }
                conferir(passo);
                // Stops at the first step that differs, because the following ones would repeat
                // the same difference.
                if (HasFatalFailure())
                    return;
            }
            // Additions are drawn more often than deletes, so the rows build up; this makes sure
            // the walk did not spend its steps on a nearly empty dataset.
            EXPECT_GT(modelo.size(), 20u);
        }
    }
}

TEST(DataSetMasterDetail, DetailFollowsTheMastersRecordAndTakesItsKey)
{
    TnClientDataSet master, detail;
    master.AddField("GRUPO", nColType::Integer);
    master.CreateDataSet();
    detail.AddField("GRUPO", nColType::Integer);
    detail.AddField("ITEM", nColType::Integer);
    detail.CreateDataSet();
    // Group g gets g + 1 items: 2 for the first and 3 for the second, so the detail's count tells
    // which group is shown.
    for (int g = 1; g <= 2; ++g) {
        master.Append();
        master["GRUPO"].setValue(g);
        master.Post();
        for (int i = 1; i <= g + 1; ++i) {
            detail.Append();
            detail["GRUPO"].setValue(g);
            detail["ITEM"].setValue(i);
            detail.Post();
        }
    }
    // From here on the detail shows the items of the master's current group. Moving the master
    // changes the detail's rows without a call on the detail.
    master.AddInfoDetalhe(&detail, "GRUPO", "GRUPO");
    master.First();
    EXPECT_EQ(detail.RecordCount(), 2);
    master.Next();
    EXPECT_EQ(detail.RecordCount(), 3);
    detail.Append();
    // A record added to a linked detail takes the master's key by itself; the test sets ITEM
    // alone.
    EXPECT_EQ(detail["GRUPO"].asInteger(), 2);
    detail["ITEM"].setValue(9);
    detail.Post();
    EXPECT_EQ(detail.RecordCount(), 4);
    master.First();
    EXPECT_EQ(detail.RecordCount(), 2);
    // Without the link the detail shows its rows of both groups again: 2 + 4, counting the one
    // just added.
    master.RemoveInfoDetalhe(&detail);
    EXPECT_EQ(detail.RecordCount(), 6);
}

// ---------------------------------------------------------------- database: open, apply, reconcile

void declareTables()
{
    // SetUp calls this before each test, but the schema is one shared instance, so the table is
    // registered once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    using namespace ncol;
    nSchema::instance().addTables({{"TSTDSITEM",
                                    {integer("CODIGO", true), varchar("NOME", 30, true), numeric("VALOR", 18, 2),
                                     date("DATA")},
                                    {"CODIGO"}, {}, "vEsc"}});
}

class DataSetDb : public DbTest {
protected:
    // The table must be declared before createSchema. A skip in the base SetUp ends just that
    // function, so it has to be checked here before the connection is used.
    void SetUp() override
    {
        declareTables();
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        // The first arg replaces %1 in its three places, so row 2 becomes (2, 'Item 2', 2.25). The
        // date is written by the dialect, because engines differ in their date literals.
        for (int i = 1; i <= 3; ++i)
            con().exec(QStringLiteral("insert into TSTDSITEM (CODIGO, NOME, VALOR, DATA) values (%1, 'Item %1', %1.25, %2)")
                           .arg(i)
                           .arg(con().dialect().dateLiteral(QDate(2025, 3, i))));
        ds.setConexao(&con());
        ds.CommandText = "select t_t.CODIGO, t_t.NOME, t_t.VALOR, t_t.DATA from TSTDSITEM t_t order by t_t.CODIGO";
        // The key tells ApplyUpdates which row of the table a changed or deleted record stands
        // for.
        ds.setKeyFields("CODIGO");
    }
    // Reads the table with a query of its own, past the dataset, and so shows what has really been
    // written. A row stored without VALOR prints as 0.00.
    QStringList tableRows()
    {
        QStringList out;
        nQuery q(con(), "select CODIGO, NOME, VALOR from TSTDSITEM order by CODIGO");
        q.exec();
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.asInt("CODIGO")).arg(q.asString("NOME"), q.asDecimal("VALOR").toString(2));
        return out;
    }
    TnClientDataSet ds;
};

TEST_P(DataSetDb, OpenTypesColumnsFromTheSchemaAndAppliesChangesByKey)
{
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 3);
    // The fixture sets neither of these; the table name and its alias come from the command's
    // text.
    EXPECT_EQ(ds.UpdateTableName(), "TSTDSITEM");
    EXPECT_EQ(ds.tableAlias(), "t_t");
    EXPECT_EQ(ds["VALOR"].DataType(), nColType::Numeric);
    EXPECT_EQ(ds["VALOR"].asDecimal(), nDecimal::parse("1.25"));
    EXPECT_EQ(ds["DATA"].asDate(), QDate(2025, 3, 1));

    ds.Locate("CODIGO", 2);
    ds.Edit();
    ds["VALOR"].setText("10,50");
    ds.Post();
    ds.Locate("CODIGO", 3);
    ds.Delete();
    ds.Append();
    ds["CODIGO"].setValue(4);
    ds["NOME"].setValue("Novo");
    ds.Post();
    // One changed, one deleted and one new row, which the apply then writes with one statement
    // each.
    EXPECT_EQ(ds.ChangeCount(), 3);
    EXPECT_EQ(tableRows().size(), 3);   // nothing written yet
    EXPECT_EQ(ds.ApplyUpdates(), 0);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(tableRows(), (QStringList{"1 Item 1 1.25", "2 Item 2 10.50", "4 Novo 0.00"}));
    EXPECT_EQ(ds.lastApplyStatements(), 3);

    // A key change is written against the original key.
    ds.Locate("CODIGO", 4);
    ds.Edit();
    // The table still holds code 4 at this point, so the update has to look for 4 while it writes
    // 5; looking for 5 would find no row.
    ds["CODIGO"].setValue(5);
    ds.Post();
    ds.ApplyUpdates();
    EXPECT_EQ(tableRows().last(), "5 Novo 0.00");
}

TEST_P(DataSetDb, FailedChangesAreReportedAndKeptNeverLost)
{
    ds.Open();
    // A second connection changes the table after Open, so the dataset works from rows that are
    // out of date: code 7 is taken and code 3 is gone.
    auto second = openSecond();
    second->exec("insert into TSTDSITEM (CODIGO, NOME) values (7, 'Outro usuário')");
    second->exec("delete from TSTDSITEM where CODIGO = 3");

    ds.Locate("CODIGO", 1);
    ds.Edit();
    ds["NOME"].setValue("Um alterado");
    ds.Post();
    ds.Append();
    ds["CODIGO"].setValue(7);   // taken meanwhile
    ds["NOME"].setValue("Sete");
    ds.Post();
    ds.Locate("CODIGO", 3);   // gone meanwhile
    ds.Edit();
    ds["NOME"].setValue("Três");
    ds.Post();
    std::vector<nReconcileError> seen;
    // The errors are copied as they arrive, to compare what the handler is told with what the call
    // returns.
    ds.OnReconcileError = [&](const nReconcileError& e) { seen.push_back(e); };

    // All or nothing: the first failure rolls everything back and keeps every change pending.
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    EXPECT_EQ(ds.ChangeCount(), 3);
    EXPECT_EQ(tableRows().first(), "1 Item 1 1.25");
    // The refused insert ends this run, so the change to the missing row 3 has not been reported
    // yet.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, nUpdateKind::Insert);
    EXPECT_EQ(seen[0].keyText, "CODIGO=7");

    // As many as possible: the good change is written, both failures stay pending with their reasons.
    seen.clear();
    EXPECT_EQ(ds.ApplyUpdates(-1), 2);
    EXPECT_EQ(tableRows().first(), "1 Um alterado 1.25");
    EXPECT_EQ(ds.ChangeCount(), 2);
    ASSERT_EQ(ds.reconcileErrors().size(), 2u);
    // An update that matches no row raises no error in the database; the dataset has to notice it
    // and count it as a failure.
    EXPECT_EQ(ds.reconcileErrors()[1].kind, nUpdateKind::Modify);
    EXPECT_EQ(ds.reconcileErrors()[1].message, nFormat(vEscSRegistroAlterado, {"CODIGO=3"}));

    // Undoes the pending changes in memory without reading the table: the new row 7 goes, and row
    // 3 gets back the name it was opened with although the table no longer has it.
    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_FALSE(ds.Locate("CODIGO", 7));
    ASSERT_TRUE(ds.Locate("CODIGO", 3));
    EXPECT_EQ(ds["NOME"].asString(), "Item 3");
}

TEST_P(DataSetDb, ApplyOnPostUndoesAFailedWriteAndKeepsTheTypedRecord)
{
    // With this on, Post and Delete write to the database at once, so no change stays pending when
    // they return.
    ds.ApplyOnPost = true;
    ds.Open();
    openSecond()->exec("insert into TSTDSITEM (CODIGO, NOME) values (8, 'Outro')");
    ds.Append();
    ds["CODIGO"].setValue(8);
    ds["NOME"].setValue("Meu");
    // Code 8 is taken, so the write fails and Post throws. The record stays in Insert with what
    // was typed and nothing is left pending; changing the code to 9 is enough to post it again.
    EXPECT_THROW(ds.Post(), EnError);
    EXPECT_EQ(ds.State(), nDataSetState::Insert);
    EXPECT_EQ(ds["NOME"].asString(), "Meu");
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds["CODIGO"].setValue(9);
    ds.Post();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(tableRows().last(), "9 Meu 0.00");

    // A delete the database refuses comes back.
    con().exec("delete from TSTDSITEM where CODIGO = 2");
    ds.Locate("CODIGO", 2);
    // The row was removed from the table behind the dataset, so the delete finds nothing and
    // throws, and the row returns to the view.
    EXPECT_THROW(ds.Delete(), EnError);
    EXPECT_TRUE(ds.Locate("CODIGO", 2));
    // Rows 1, 2, 3 and 9. Code 8 was inserted by the other connection after Open and has not been
    // read.
    EXPECT_EQ(ds.RecordCount(), 4);
}

// Inside a caller's transaction a refused apply undoes only its own rows, one row or several, and the
// caller's transaction goes on and commits what it wrote before.
TEST_P(DataSetDb, ARefusedApplyInsideATransactionUndoesOnlyItsOwnRows)
{
    ds.Open();
    // Done before the transaction starts, so code 8 is already in the table when the dataset tries
    // it.
    openSecond()->exec("insert into TSTDSITEM (CODIGO, NOME) values (8, 'Outro')");
    nTransaction tx(con());
    con().exec("insert into TSTDSITEM (CODIGO, NOME) values (5, 'Antes')");
    ds.Append();
    ds["CODIGO"].setValue(8);
    ds["NOME"].setValue("Repetido");
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(0), 1) << "one row, refused";
    // The refused row would otherwise stay pending and be tried again with the next apply.
    ds.CancelUpdates();
    ds.Append();
    ds["CODIGO"].setValue(6);
    ds["NOME"].setValue("Bom");
    ds.Post();
    ds.Append();
    ds["CODIGO"].setValue(8);
    ds["NOME"].setValue("Repetido");
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(0), 1) << "two rows, the second refused";
    EXPECT_EQ(ds.ChangeCount(), 2) << "both stay pending";
    ds.CancelUpdates();
    ds.Append();
    ds["CODIGO"].setValue(7);
    ds["NOME"].setValue("Depois");
    ds.Post();
    // An apply that succeeds after two refused ones shows that the transaction is still usable.
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    tx.commit();
    // Rows 5 and 7 were committed. Row 6 was good in itself but was undone together with the
    // refused 8, whose name is still the one the other connection wrote.
    EXPECT_EQ(tableRows(), (QStringList{"1 Item 1 1.25", "2 Item 2 2.25", "3 Item 3 3.25", "5 Antes 0.00", "7 Depois 0.00",
                                        "8 Outro 0.00"}));
}

TEST_P(DataSetDb, RefreshAndExtraConditionsKeepTheCursor)
{
    // The command already ends in an order by, so the extra condition has to be worked in before
    // it; the parameter's value is passed by name.
    ds.Open("t_t.CODIGO >= :pMin", {{"pMin", 2}});
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Locate("CODIGO", 3);
    con().exec("update TSTDSITEM set NOME = 'Mudou' where CODIGO = 3");
    con().exec("insert into TSTDSITEM (CODIGO, NOME) values (1000, 'Mil')");
    // Refresh runs the query again with the same condition: 1000 comes in, 1 stays out, and the
    // cursor returns to code 3 by its key.
    ds.Refresh();
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds["CODIGO"].asInteger(), 3);
    EXPECT_EQ(ds["NOME"].asString(), "Mudou");
}

// A TEST_P test runs only once its suite is instantiated, and the paged fixture further down needs
// a line of its own although it derives from this one.
VESC_DB_TEST_SUITE(DataSetDb);

// ---------------------------------------------------------------- reading in pages

// 40 items in pages of 6: names repeat every 7 rows (ties), every fifth value is null, item 38 is the
// only "Zeta".
class DataSetPaginas : public DataSetDb {
protected:
    void SetUp() override
    {
        DataSetDb::SetUp();
        if (IsSkipped())
            return;
        // Replaces the three rows of the base fixture, so the codes run from 1 to 40 without gaps.
        con().exec("delete from TSTDSITEM");
        for (int i = 1; i <= 40; ++i) {
            // Row 1 is "item b" and row 7 "item a", so the order by name differs from the order by
            // code.
            const QString nome = i == 38 ? QStringLiteral("Zeta") : QStringLiteral("item %1").arg(QChar('a' + i % 7));
            // Null is passed as a bare word, which is why the insert has no quotes round the
            // value. The others repeat as well: rows 2 and 6 both hold 2.25.
            const QString valor = i % 5 == 0 ? QStringLiteral("null") : QStringLiteral("%1.25").arg(i % 4);
            con().exec(QStringLiteral("insert into TSTDSITEM (CODIGO, NOME, VALOR) values (%1, '%2', %3)").arg(i).arg(nome, valor));
        }
        // Set before Open, which reads the first page of this size.
        ds.PacketRecords = 6;
        // Counts the pages read after the one that Open brings. The count runs on across Close and
        // Open, so a test that reopens compares it with a saved value.
        ds.addListener([this](const nDataEvent& e) {
            if (e.kind == nDataEvent::RowsFetched)
                ++paginasLidas;
        });
    }
    // Codes of the view from the cursor's row on (every row: reads every page).
    QList<int> percorrer()
    {
        QList<int> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds["CODIGO"].asInteger();
        return out;
    }
    // The engine sorts here, so its own rules for nulls and letters decide the order the dataset
    // has to match.
    QList<int> doBanco(const QString& ordem)
    {
        QList<int> out;
        nQuery q(con(), "select CODIGO from TSTDSITEM order by " + ordem);
        q.exec();
        while (q.next())
            out << q.asInt("CODIGO");
        return out;
    }
    int paginasLidas = 0;
};

TEST_P(DataSetPaginas, OpenReadsOnePageAndTheCursorReadsOnEachRowOnce)
{
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_TRUE(ds.TemMaisLinhas());
    // Comparing the full lists catches a row read twice as well as one skipped at the edge of a
    // page.
    EXPECT_EQ(percorrer(), doBanco("CODIGO"));
    EXPECT_FALSE(ds.TemMaisLinhas());
    EXPECT_EQ(ds.RecordCount(), 40);
    // Open brought 6 of the 40 rows; the other 34 make five full pages and one of 4.
    EXPECT_EQ(paginasLidas, 6);   // 6 more pages of 6, the last one short
    // Last reads every row left at once.
    ds.Close();
    ds.Open();
    ds.Last();
    EXPECT_EQ(ds["CODIGO"].asInteger(), 40);
    EXPECT_EQ(ds.RecordCount(), 40);

    // Rows that fit in the first page are read whole and ordered in memory as always.
    ds.Close();
    // One more than the rows there are, so the first page comes back short and shows that nothing
    // is left to read.
    ds.PacketRecords = 40 + 1;
    ds.Open();
    EXPECT_FALSE(ds.TemMaisLinhas());
    ds.setIndexFieldNames("NOME");
    EXPECT_EQ(ds.RecordCount(), 40);
    ds.Last();
    EXPECT_EQ(ds["CODIGO"].asInteger(), 38);
}

TEST_P(DataSetPaginas, ANewOrderReadsTheFirstPageAgainInTheDatabasesOrder)
{
    struct Caso {
        const char* campos;
        bool desc;
        const char* ordemSql;
    };
    // CODIGO closes each order, in the same direction as the other columns. Names and values
    // repeat, so without a unique last column a page that ends inside a tie could repeat or skip
    // rows.
    const Caso casos[] = {
        // Nulls where the engine orders them (so that its indexes serve the order).
        {"VALOR", false, "VALOR, CODIGO"},
        {"VALOR", true, "VALOR desc, CODIGO desc"},
        {"NOME;VALOR", false, "NOME, VALOR, CODIGO"},
        {"NOME;VALOR", true, "NOME desc, VALOR desc, CODIGO desc"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.campos, c.desc ? "desc" : "asc").toStdString());
        ds.Open();
        ds.AddIndex({"_t", c.campos, {}, c.desc});
        ds.setIndexName("_t");
        // Changing the order on an open dataset drops the rows read and starts again with one
        // page; sorting just the 6 rows at hand would show the wrong first rows.
        EXPECT_EQ(ds.RecordCount(), 6);
        EXPECT_EQ(percorrer(), doBanco(c.ordemSql));
        ds.Close();
        // Clears the index so that the next case opens in the command's own order.
        ds.setIndexName({});
    }
    // An order over a field of memory only reads every row and orders them in memory.
    ds.AddField("RESTO", nColType::Integer).Calculado = true;
    // RESTO is calculated and the table has no such column, so the database cannot sort by it.
    ds.Open();
    ds.setIndexFieldNames("RESTO");
    EXPECT_FALSE(ds.TemMaisLinhas());
    EXPECT_EQ(ds.RecordCount(), 40);
}

TEST_P(DataSetPaginas, LocateReadsOnToANearRowAndFromAFarOneOnBackwardsAfter)
{
    ds.Open();
    ASSERT_TRUE(ds.Locate("CODIGO", 10));   // near: read on
    EXPECT_EQ(ds["CODIGO"].asInteger(), 10);
    // Six rows were read, and one more page reaches 12, which covers code 10.
    EXPECT_EQ(paginasLidas, 1);
    EXPECT_FALSE(ds.TemLinhasAnteriores());

    ASSERT_TRUE(ds.Locate("CODIGO", 33));   // far: the rows from it on, in place of those read
    EXPECT_EQ(ds["CODIGO"].asInteger(), 33);
    // RecordCount counts the rows held, here 33 to 38, not those of the table.
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_TRUE(ds.TemLinhasAnteriores());
    QList<int> paraTras;
    // Going back past the first row held reads the earlier pages, until Bof is raised on row 1.
    // Prepending puts the codes in ascending order, to compare with the first 33 of the table.
    for (; !ds.Bof(); ds.Prior())
        paraTras.prepend(ds["CODIGO"].asInteger());
    EXPECT_EQ(paraTras, doBanco("CODIGO").mid(0, 33));
    EXPECT_FALSE(ds.TemLinhasAnteriores());

    // Before the rows read, and back to the first page.
    ds.Close();
    ds.Open();
    // "zE" begins "Zeta" with case aside, so the row is found far beyond the first page.
    ASSERT_TRUE(ds.Locate("NOME", QVariant("zE"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(ds["CODIGO"].asInteger(), 38);
    EXPECT_TRUE(ds.TemLinhasAnteriores());
    ASSERT_TRUE(ds.Locate("CODIGO", 3));
    EXPECT_EQ(ds["CODIGO"].asInteger(), 3);
    // The rows held now start at code 3, so 1 and 2 are still to be read backwards; First drops
    // them all and reads the first page again.
    EXPECT_TRUE(ds.TemLinhasAnteriores());
    ds.First();
    EXPECT_EQ(ds["CODIGO"].asInteger(), 1);
    EXPECT_FALSE(ds.TemLinhasAnteriores());
    EXPECT_EQ(ds.RecordCount(), 6);
    ds.Close();

    ds.Open();
    // A search that fails costs no pages: neither the rows held nor the count of pages read may
    // change.
    const int lidas = paginasLidas;
    EXPECT_FALSE(ds.Locate("NOME", QVariant("zz"), loCaseInsensitive | loPartialKey));
    EXPECT_FALSE(ds.Locate("CODIGO", 99));
    EXPECT_FALSE(ds.Locate("NOME", QVariant("Item A")));   // case counts without loCaseInsensitive
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_EQ(paginasLidas, lidas);
    // A text the database cannot compare as the dataset does (non-ASCII, case aside) is looked for by reading on.
    EXPECT_FALSE(ds.Locate("NOME", QVariant("ção"), loCaseInsensitive | loPartialKey));
    // To be sure there is no match the dataset had to read to the end, unlike the searches before.
    EXPECT_FALSE(ds.TemMaisLinhas());
}

TEST_P(DataSetPaginas, RowsPostedHereAreNotReadAgainByALaterPage)
{
    ds.ApplyOnPost = true;
    ds.Open();
    // Only the first page is held, so codes 41 and later 45 lie ahead in the table, and reading on
    // would meet them again.
    ds.Append();
    ds["CODIGO"].setValue(41);
    ds["NOME"].setValue("novo");
    ds.Post();
    ds.Locate("CODIGO", 2);
    ds.Edit();
    ds["CODIGO"].setValue(45);   // its key moves beyond the rows read
    ds.Post();
    // A second edit of the same row has to look for it under its new key 45.
    ds.Edit();
    ds["NOME"].setValue("mudou");
    ds.Post();
    QList<int> vistos = percorrer();
    // Posted rows stand out of key order in the view, so both lists are compared sorted; a row
    // read twice would still show as an extra code.
    std::sort(vistos.begin(), vistos.end());
    EXPECT_EQ(vistos, doBanco("CODIGO"));
    EXPECT_EQ(ds.RecordCount(), 41);
}

TEST_P(DataSetPaginas, RefreshReadsAsManyRowsAndAFilterReadsOnUntilARowShows)
{
    ds.Open();
    ASSERT_TRUE(ds.Locate("CODIGO", 15));
    // However many rows Locate left in memory, Refresh has to bring back that number, or the
    // cursor could lose its row.
    const int lidas = ds.RecordCount();
    con().exec("update TSTDSITEM set NOME = 'mudou' where CODIGO = 15");
    ds.Refresh();
    EXPECT_EQ(ds.RecordCount(), lidas);
    EXPECT_EQ(ds["CODIGO"].asInteger(), 15);
    EXPECT_EQ(ds["NOME"].asString(), "mudou");
    ds.Close();

    // The first three pages hold codes 1 to 18, all hidden by the filter. Open must go on to the
    // fourth, 19 to 24, where 21 is the first row to show; stopping earlier would make the dataset
    // look empty.
    ds.setFilter("CODIGO > 20");
    ds.Open();
    ASSERT_FALSE(ds.IsEmpty());
    EXPECT_EQ(ds["CODIGO"].asInteger(), 21);
    QList<int> esperado;
    for (int i = 21; i <= 40; ++i)
        esperado << i;
    EXPECT_EQ(percorrer(), esperado);
}

VESC_DB_TEST_SUITE(DataSetPaginas);

} // namespace
