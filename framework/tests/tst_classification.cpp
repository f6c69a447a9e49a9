#include "DbTest.h"
#include "TnClassification.h"
#include "nExceptions.h"
#include "nSchema.h"

namespace {

TEST(Classification, MasksAreGroupsOfDigitPlacesSeparatedByPoints)
{
    const struct {
        const char* mask;
        bool ok;
    } cases[] = {{"9.99.999", true}, {"9", true}, {"99.99", true}, {" 9.9 ", true}, {"", false},
                 {"9..9", false},    {".9", false}, {"9.", false},   {"9-99", false}, {"a.9", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ValidarMascaraPlanoContas(QString::fromLatin1(c.mask)), c.ok) << c.mask;
}

TEST(Classification, FormattingPutsTypedTextIntoTheMasksShape)
{
    const struct {
        const char* mask;
        const char* typed;
        const char* formatted;
    } cases[] = {
        {"9.99.999", "1", "1"},
        {"9.99.999", "1.1", "1.01"},
        {"9.99.999", "1,1,5", "1.01.005"},
        {"9.99.999", "101005", "1.01.005"},
        {"9.99.999", "10101", "1.01.001"},
        {"9.99.999", "1.01.001.7", "1.01.001"},      // beyond the mask's levels
        {"9.999.999", "1.01.001", "1.001.001"},      // restructured to a wider mask
        {"9.99", "1.010", "1.10"},                   // leading zeros give way
        {"9.99", "1.100", "1.10"},                   // does not fit: cut, and the value changes
        {"", " 1.2 ", "1.2"},
        {"9.99", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatarClassificacao(QString::fromLatin1(c.mask), QString::fromLatin1(c.typed)),
                  QString::fromLatin1(c.formatted))
            << c.mask << " / " << c.typed;
    EXPECT_THROW(FormatarClassificacao("9.99", "1.a"), EnError);
    EXPECT_EQ(NivelClassificacao("1.01.001"), 3);
    EXPECT_EQ(NivelClassificacao(""), 0);
}

TEST(Classification, StoredClassificationsKeepTheirLevels)
{
    const struct {
        const char* mascara;
        const char* gravada;
        const char* esperada;
    } casos[] = {
        {"9.99", "01", "1"}, {"9.99", "01.01", "1.01"}, {"999.99", "1", "001"}, {"99.99", "1.5", "01.05"},
        {"", "01", "01"}, {"9.99", "", ""}, {"9.99", " 02 ", "2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarClassificacaoGravada(c.mascara, c.gravada), c.esperada) << c.mascara << " " << c.gravada;
    // Typed digits still fill the levels in order.
    EXPECT_EQ(FormatarClassificacao("9.99", "101"), "1.01");
}

TEST(Classification, TypingInsertsTheSeparatorsOfTheMask)
{
    // Key codes: '0'-'9' 48-57, keypad 96-105, keypad decimal 110, comma 188, period 190, ABNT keypad 194.
    const struct {
        int key;
        const char* text;   // the editor's text with the key already in it
        const char* result;
    } cases[] = {
        {49, "1", "1."},             // level 1 complete
        {48, "1.0", "1.0"},
        {49, "1.01", "1.01."},
        {97, "1.01.00", "1.01.00"},  // keypad digit
        {49, "1.01.001", "1.01.001"}, // last level: no separator
        {50, "1.01.0012", "1.01.001"}, // nothing past the mask
        {50, "1.012", "1.01.2"},      // a digit beyond the level moves on
        {188, "1.1,", "1.01."},       // a separator completes the level with zeros
        {190, "1.", "1."},
        {194, "1.01.5.", "1.01.005"}, // last level padded, no separator after it
        {110, "1..", "1."},
        {65, "1a", "1a"},             // other keys: untouched
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControlarDigitoClassificacao(c.key, QString::fromLatin1(c.text), "9.99.999"),
                  QString::fromLatin1(c.result))
            << c.key << " " << c.text;
    EXPECT_EQ(ControlarDigitoClassificacao(49, "11", ""), "11");
}

class ClassificationTree : public DbTest {
protected:
    void SetUp() override
    {
        static bool declared = false;
        if (!declared) {
            declared = true;
            using namespace ncol;
            nSchema::instance().addTables({{"TSTPLANO",
                                            {integer("CODIGO", true), smallint("TIPO", true), varchar("CLASSIF", 30, true)},
                                            {"CODIGO"}, {}, "vEsc"}});
        }
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        // 1 heading "1", 2 analytic "1.01", 3 heading "2", 4 heading "2.01", 5 analytic "2.01.001"
        const struct {
            int codigo, tipo;
            const char* classif;
        } rows[] = {{1, 1, "1"}, {2, 2, "1.01"}, {3, 1, "2"}, {4, 1, "2.01"}, {5, 2, "2.01.001"}};
        for (const auto& r : rows)
            con().exec(QString("insert into TSTPLANO (CODIGO, TIPO, CLASSIF) values (%1, %2, '%3')")
                           .arg(r.codigo)
                           .arg(r.tipo)
                           .arg(QString::fromLatin1(r.classif)));
        c.Classificacao = "CLASSIF";
        c.TipoConta = "TIPO";
        c.ChaveLocal = "CODIGO";
        c.NomeTabela = "TSTPLANO";
        c.setConexao(&con());
        c.setActive(true);
    }
    QString erro(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EnError& e) {
            return e.message();
        }
        return {};
    }
    TnClassification c;
};

TEST_P(ClassificationTree, InsertsUpdatesAndDeletesKeepTheTree)
{
    ASSERT_EQ(c.entries().size(), 5u);
    struct Case {
        const char* what;
        std::function<void()> check;
        QString message;   // empty: accepted
    };
    const Case cases[] = {
        {"analytic under a heading", [&] { c.CheckInsert("1.02", 1); }, {}},
        {"heading under a heading", [&] { c.CheckInsert("2.02", 0); }, {}},
        {"existing classification", [&] { c.CheckInsert("1.01", 1); }, "Conta existente!"},
        {"analytic over an existing heading", [&] { c.CheckInsert("2.01", 1); },
         "Classificação já existe para conta título!"},
        {"analytic first level", [&] { c.CheckInsert("3", 1); }, "Contas c/ 1 nível devem ser Título!"},
        {"heading first level", [&] { c.CheckInsert("3", 0); }, {}},
        {"no heading one level up", [&] { c.CheckInsert("3.01", 1); }, "Falta conta título nivel anterior!"},
        {"under an analytic entry", [&] { c.CheckInsert("1.01.001", 1); }, "Falta conta título!"},
        {"unknown key", [&] { c.CheckUpdate("1.03", 1, "99"); }, "Conta não encontrada!"},
        {"own classification kept", [&] { c.CheckUpdate("1.01", 1, "2"); }, {}},
        {"moved to a free place", [&] { c.CheckUpdate("1.05", 1, "2"); }, {}},
        {"moved onto another", [&] { c.CheckUpdate("2.01", 0, "2"); }, "Conta existente!"},
        {"heading with subordinates moved", [&] { c.CheckUpdate("2.02", 0, "4"); }, "Conta com subordinadas no plano!"},
        {"heading with subordinates made analytic", [&] { c.CheckUpdate("2.01", 1, "4"); },
         "Conta com subordinadas no plano!"},
        {"heading with subordinates deleted", [&] { c.CheckDelete("3"); }, "Conta com subordinadas no plano!"},
        {"leaf deleted", [&] { c.CheckDelete("5"); }, {}},
        {"unknown deleted", [&] { c.CheckDelete("77"); }, "Conta não encontrada!"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(erro(k.check), k.message);
    }

    c.SincroDeletar("5");
    EXPECT_EQ(erro([&] { c.CheckDelete("4"); }), QString());
    c.Append("1.02", "6", 1);
    EXPECT_EQ(erro([&] { c.CheckInsert("1.02", 1); }), "Conta existente!");
    c.Append("1.03", "6", 1);   // the same key again: moved, not doubled
    EXPECT_EQ(erro([&] { c.CheckInsert("1.02", 1); }), QString());
    c.Refresh();
    EXPECT_EQ(c.entries().size(), 5u);

    c.PrimeiroNivel1 = true;
    EXPECT_EQ(erro([&] { c.CheckInsert("3", 0); }), c.MsgPrimeiroNivel1);
    c.PrimeiroNivelAnalitico = true;
    c.MsgTituloExistente = "Custo existente!";
    EXPECT_EQ(erro([&] { c.CheckInsert("1.01", 1); }), "Custo existente!");
    c.setActive(false);
    EXPECT_THROW(c.CheckInsert("1.02", 1), EnError);
}

VESC_DB_TEST_SUITE(ClassificationTree);

} // namespace
