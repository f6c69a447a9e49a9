/*
 * Checks the registration modules for cost items, their split over departments, fixed and variable
 * cost entries and the user responsible for a branch, against a real database. Each test starts
 * from the mask, company and departments inserted by the fixture, adds a small cost plan where it
 * needs one, and opens the module under test with a helper. Typed values go in as text through
 * post, as a user would enter them, and the result is then read back from the tables or from the
 * open dataset. Refusals are checked by field and by exact message, so a rule that fires for
 * another reason does not pass.
 */
#include "DbTest.h"
#include "FakeForm.h"
#include "SuiteClasses.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "nSelecaoParams.h"
#include "vEscDCCustoEscrit_U.h"
#include "vEscDMCfgEstabZiv_U.h"
#include "vEscDMCustoEscritApont_U.h"
#include "vEscDMCustoEscritDepart_U.h"
#include "vEscDMCustoEscritFixo_U.h"
#include "vEscDMCustoEscrit_U.h"

#include <QDate>
#include <functional>

// Declared by hand, so both signatures must stay equal to the definitions they link to.
void register_costs(const QString& package, bool load);
void register_departments(const QString& package, bool load);

namespace {
// Brings a module up in a fixed order: connection first, then creation and opening, and the form
// last, so that Configurar works on an open dataset. The caller owns the module but the form is
// only borrowed, so tests declare the form before the module and it is destroyed after it.
template <typename T>
std::unique_ptr<T> abrir(nDMConexao& con, FakeForm* form = nullptr)
{
    auto dm = std::make_unique<T>();
    dm->setConexao(&con);
    dm->DataModuleCreate();
    dm->Open();
    if (form)
        dm->Configurar(form);
    return dm;
}

// Stands in for the selection screen. Names are upper-cased before the lookup, so keys must be
// stored in upper case; a name without a value gives an invalid QVariant.
class SelecaoFixa : public nSelecaoParams {
public:
    QVariant valorParametro(const QString& name) const override { return values.value(name.toUpper()); }
    QVariantMap values;
};

// Passes only if f throws EnField with exactly this field and message. A normal return is recorded
// as a failure, and an exception of another type is not caught here and fails the test by itself.
void esperarRecusa(const std::function<void()>& f, const QString& campo, const QString& mensagem)
{
    try {
        f();
        ADD_FAILURE() << "accepted";
    } catch (const EnField& e) {
        EXPECT_EQ(e.fieldName(), campo);
        EXPECT_EQ(e.message(), mensagem);
    }
}

class CadastrosCusto : public DbTest {
protected:
    void SetUp() override
    {
        register_costs("vEscCad", true);
        register_departments("vEscSet", true);
        suiteRegisterClasses();
        DbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so this one has to stop by
        // itself before it uses the connection.
        if (IsSkipped())
            return;
        createSchema();
        // The mask gives the plan two levels, one digit and then two, so the digits 101 are stored
        // as 1.01.
        con().exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, MASCCLASSIFCUSTOESCRIT) values (1, '9.99')");
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Alfa')");
        con().exec("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
                   "values (1, 'Contábil', 50, 2)");
        con().exec("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
                   "values (2, 'Pessoal', 30, 3)");
        con().exec("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
                   "values (3, 'Fiscal', 20, 5)");
    }
    void TearDown() override
    {
        // A test's selection is a local of its body and is already destroyed when TearDown runs,
        // so the global pointer is cleared before anything else can read it.
        nSetSelecaoAtual(nullptr);
        DbTest::TearDown();
    }

    // A heading "1 Despesas" and the analytic item 7 "1.01 Aluguel" of department 2 valued 1.500,00.
    void plano()
    {
        // The heading has to be saved first: an item of the second level is refused while its
        // first-level heading is missing.
        auto dm = abrir<TvEscDMCustoEscrit>(con());
        dm->post({{"CODIGOCUSTOESCRIT", "1"}, {"TIPOCUSTOESCRIT", "1"}, {"CLASSIFCUSTOESCRIT", "1"},
                  {"DESCRCUSTOESCRIT", "Despesas"}});
        dm->post({{"CODIGOCUSTOESCRIT", "7"}, {"TIPOCUSTOESCRIT", "2"}, {"CLASSIFCUSTOESCRIT", "101"},
                  {"DESCRCUSTOESCRIT", "Aluguel"}, {"CODIGODPTOESCRIT", "2"}, {"VALORCUSTO", "1500"}});
    }
    // Reads the table through the connection rather than the module's dataset, so the tests see
    // what was really stored. They take an invalid QVariant to mean that no row was found, which
    // is different from a null column.
    QVariant valor(const QString& tabela, const QString& campo, const QString& cond)
    {
        return PegarValorCampo(con(), tabela, campo, cond);
    }
};

TEST_P(CadastrosCusto, PlanoDeCustosSegueAMascaraEAsRegrasDaClassificacao)
{
    plano();
    EXPECT_EQ(valor("CUSTOESCRIT", "CLASSIFCUSTOESCRIT", "CODIGOCUSTOESCRIT = 7").toString(), "1.01");
    auto dm = abrir<TvEscDMCustoEscrit>(con());
    struct Caso {
        const char* nome;
        nCamposDigitados campos;
        const char* mensagem;
    };
    // Each case breaks one rule. "2" is analytic with a single level, "3.01" has two levels but no
    // heading 3, and "1.01" has its heading but is already taken by item 7.
    const Caso casos[] = {
        {"analitico no primeiro nivel", {{"TIPOCUSTOESCRIT", "2"}, {"CLASSIFCUSTOESCRIT", "2"}},
         "Custo c/ 1 nível devem ser Título!"},
        {"sem titulo do nivel anterior", {{"TIPOCUSTOESCRIT", "2"}, {"CLASSIFCUSTOESCRIT", "3.01"}},
         "Falta Custo título nivel anterior!"},
        {"classificacao repetida", {{"TIPOCUSTOESCRIT", "2"}, {"CLASSIFCUSTOESCRIT", "1.01"}}, "Custo existente!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nCamposDigitados campos = c.campos;
        // The description is filled in so that the classification is the only thing left to
        // refuse.
        campos.push_back({"DESCRCUSTOESCRIT", "x"});
        esperarRecusa([&] { dm->post(campos, nModoPost::Inserir); }, "CLASSIFCUSTOESCRIT", QString::fromUtf8(c.mensagem));
    }
    // Heading 1 still has item 1.01 below it, which is what blocks its deletion.
    ASSERT_TRUE(dm->cds().Locate("CODIGOCUSTOESCRIT", 1));
    esperarRecusa([&] { dm->cds().Delete(); }, "CLASSIFCUSTOESCRIT", "Custo com subordinadas no plano!");
    // Typing help of the editor: "1" then "0" under 9.99 completes the first level.
    EXPECT_EQ(dm->ClassifCustoKeyUp('1', "1"), "1.");
    // Same text as above, but the key is not a digit, so no separator is added.
    EXPECT_EQ(dm->ClassifCustoKeyUp('A', "1"), "1");
}

// Without a mask the classification cannot be formatted, so the whole post is refused. The error
// is caught as EnError and only its message is compared, because esperarRecusa would also demand a
// field name.
TEST_P(CadastrosCusto, SemMascaraNadaEGravado)
{
    con().exec("update OPCAOSISTEMA set MASCCLASSIFCUSTOESCRIT = null");
    auto dm = abrir<TvEscDMCustoEscrit>(con());
    try {
        dm->post({{"TIPOCUSTOESCRIT", "1"}, {"CLASSIFCUSTOESCRIT", "1"}, {"DESCRCUSTOESCRIT", "x"}});
        ADD_FAILURE() << "accepted";
    } catch (const EnError& e) {
        EXPECT_EQ(e.message(), vEscSCustoEscritSemMascara);
    }
    // The empty condition looks at the whole table, and SetUp inserts no cost item, so an invalid
    // value proves that nothing was written.
    EXPECT_FALSE(valor("CUSTOESCRIT", "CODIGOCUSTOESCRIT", {}).isValid());
}

TEST_P(CadastrosCusto, TituloNaoTemValorNemDepartamentoESeusEditoresFicamDesabilitados)
{
    FakeForm form;
    auto dm = abrir<TvEscDMCustoEscrit>(con(), &form);
    dm->cds().Append();
    // The editors follow the type as soon as the field is assigned, before any post. Going from 1
    // to 2 shows that they are enabled again as well as disabled.
    dm->cds().FieldByName("TIPOCUSTOESCRIT").setValue(1);
    EXPECT_FALSE(dm->campo("CODIGODPTOESCRIT").Enabled);
    EXPECT_FALSE(dm->campo("VALORCUSTO").Enabled);
    dm->cds().FieldByName("TIPOCUSTOESCRIT").setValue(2);
    EXPECT_TRUE(dm->campo("CODIGODPTOESCRIT").Enabled);
    EXPECT_TRUE(dm->campo("VALORCUSTO").Enabled);
    // Drops the appended row, so the post below starts without a pending edit.
    dm->cds().Cancel();

    // A heading typed with a value and a department is stored without them.
    dm->post({{"CODIGOCUSTOESCRIT", "1"}, {"TIPOCUSTOESCRIT", "2"}, {"CLASSIFCUSTOESCRIT", "1"}, {"DESCRCUSTOESCRIT", "x"},
              {"VALORCUSTO", "10"}, {"CODIGODPTOESCRIT", "1"}, {"TIPOCUSTOESCRIT", "1"}});
    // The list above gives the type twice: 2 ahead of the value and department, then 1 at the end.
    // The final type decides, so the 10 and department 1 must be gone from the stored row.
    EXPECT_EQ(nDecimal::fromVariant(valor("CUSTOESCRIT", "VALORCUSTO", "CODIGOCUSTOESCRIT = 1")), nDecimal());
    EXPECT_TRUE(valor("CUSTOESCRIT", "CODIGODPTOESCRIT", "CODIGOCUSTOESCRIT = 1").isNull());
}

TEST_P(CadastrosCusto, RateioPorDepartamentosSomaNoMaximoCem)
{
    plano();
    FakeForm form;
    auto dm = abrir<TvEscDMCustoEscritDepart>(con(), &form);
    EXPECT_EQ(dm->rotuloTotal(), QString());   // no cost item chosen: hidden
    EXPECT_FALSE(form.control("edtPercentualCusto")->visible);

    // 50 + 30 + 20 reaches exactly 100, which is still accepted.
    dm->post({{"CODIGOCUSTOESCRIT", "7"}, {"CODIGODPTOESCRIT", "1"}, {"PERCENTUALRATEIO", "50"}});
    dm->post({{"CODIGOCUSTOESCRIT", "7"}, {"CODIGODPTOESCRIT", "2"}, {"PERCENTUALRATEIO", "30"}});
    dm->post({{"CODIGOCUSTOESCRIT", "7"}, {"CODIGODPTOESCRIT", "3"}, {"PERCENTUALRATEIO", "20"}});
    EXPECT_EQ(dm->rotuloTotal(), "Percentual de Rateio: 7 - Aluguel");
    EXPECT_EQ(dm->valorTotal(), "100,00%");
    EXPECT_EQ(form.control("edtPercentualCusto")->text(), "100,00%");
    EXPECT_EQ(form.control("edtPercentualCusto")->label, "Percentual de Rateio: 7 - Aluguel");
    EXPECT_TRUE(form.control("edtPercentualCusto")->visible);

    // Department 3 already has 20, so this edits its row: 50 + 30 + 20,01 = 100,01 is over the
    // limit.
    esperarRecusa([&] { dm->post({{"CODIGOCUSTOESCRIT", "7"}, {"CODIGODPTOESCRIT", "3"}, {"PERCENTUALRATEIO", "20,01"}}); },
                  "PERCENTUALRATEIO", vEscSPercentualRateioInvalido);
    // The edited row's old value leaves the total: 50 -> 40, then 20 -> 30.
    dm->post({{"CODIGOCUSTOESCRIT", "7"}, {"CODIGODPTOESCRIT", "1"}, {"PERCENTUALRATEIO", "40"}});
    // The order of these two edits matters. Lowering department 1 first leaves 90, so 90 - 20 + 30
    // = 100 fits; raising department 3 first would give 110 and be refused.
    dm->post({{"CODIGOCUSTOESCRIT", "7"}, {"CODIGODPTOESCRIT", "3"}, {"PERCENTUALRATEIO", "30"}});
    EXPECT_EQ(dm->percentualCadastrado(7), nDecimal(100));

    // A split saved meanwhile by another workstation counts against a new row: 40 + 30 here, 25 there.
    ASSERT_TRUE(dm->cds().Locate("CODIGODPTOESCRIT", 3));
    dm->cds().Delete();
    con().exec("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
               "values (4, 'Societário', 0, 6)");
    auto outra = openSecond();
    outra->exec("insert into CUSTOESCRITDEPART (CODIGOCUSTOESCRIT, CODIGODPTOESCRIT, PERCENTUALRATEIO) values (7, 4, 25)");
    // The module's own rows would allow this, 40 + 30 + 10 = 80. Only by counting the row the
    // second connection stored does the total become 105, so the check must read the database and
    // not just the open dataset.
    esperarRecusa([&] { dm->post({{"CODIGOCUSTOESCRIT", "7"}, {"CODIGODPTOESCRIT", "3"}, {"PERCENTUALRATEIO", "10"}},
                                 nModoPost::Inserir); },
                  "PERCENTUALRATEIO", vEscSPercentualRateioInvalido);
}

TEST_P(CadastrosCusto, LancamentosTomamOsPadroesDoItemDeCusto)
{
    plano();
    // Fixed cost: the item's value always replaces a typed one; its department comes along.
    auto fixo = abrir<TvEscDMCustoEscritFixo>(con());
    // The value is listed before the item code, so choosing item 7 has a typed 99 to replace with
    // 1500.
    fixo->post({{"COMPETCUSTO", "01/2025"}, {"VALORCUSTO", "99"}, {"CODIGOCUSTOESCRIT", "7"}});
    // No sequence is typed; the module numbers the entry itself, starting at 1.
    const QString chaveFixo = "CODIGOCUSTOESCRIT = 7 and SEQCUSTO = 1";
    EXPECT_EQ(nDecimal::fromVariant(valor("CUSTOESCRITFIXO", "VALORCUSTO", chaveFixo)), nDecimal(1500));
    EXPECT_EQ(valor("CUSTOESCRITFIXO", "CODIGODPTOESCRIT", chaveFixo).toInt(), 2);
    EXPECT_EQ(valor("CUSTOESCRITFIXO", "COMPETCUSTO", chaveFixo).toDate(), QDate(2025, 1, 1));

    // Variable cost: a positive unit value stays, a zero one takes the item's; total = unit x quantity.
    auto apont = abrir<TvEscDMCustoEscritApont>(con());
    struct Caso {
        const char* unitario;
        const char* qtde;
        int seq;
        nDecimal unitEsperado;
        nDecimal totalEsperado;
    };
    // With no quantity the total equals the unit value, 12,5. A zero unit value becomes 1500, and
    // 1500 x 2 = 3000. The last case shows rounding to cents: 0,3333 x 3 = 0,9999, stored as 1,00.
    const Caso casos[] = {
        {"12,5", nullptr, 1, nDecimal::parse("12.5"), nDecimal::parse("12.5")},
        {"0", "2", 2, nDecimal(1500), nDecimal(3000)},
        {"0,3333", "3", 3, nDecimal::parse("0.3333"), nDecimal::parse("1.00")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.seq);
        nCamposDigitados campos{{"CODIGOEMPRESA", "1"}, {"DATACUSTO", "10/01/2025"}, {"VALORUNITCUSTO", c.unitario}};
        if (c.qtde)
            campos.push_back({"QTDECUSTO", c.qtde});
        // The item code goes in last, so the typed unit value is already there when the item's
        // defaults are applied.
        campos.push_back({"CODIGOCUSTOESCRIT", "7"});
        apont->post(campos, nModoPost::Inserir);
        // All three cases share company, date and item, so the sequence runs 1, 2, 3 and is enough
        // to find each row.
        const QString cond = "SEQAPONT = " + QString::number(c.seq);
        EXPECT_EQ(nDecimal::fromVariant(valor("CUSTOESCRITAPONT", "VALORUNITCUSTO", cond)), c.unitEsperado);
        EXPECT_EQ(nDecimal::fromVariant(valor("CUSTOESCRITAPONT", "TOTALCUSTO", cond)), c.totalEsperado);
        EXPECT_EQ(valor("CUSTOESCRITAPONT", "CODIGODPTOESCRIT", cond).toInt(), 2);
    }
}

// Only analytic items can receive entries. Item 1 is a heading, so both the fixed and the variable
// registration refuse it on the item field and leave their tables empty.
TEST_P(CadastrosCusto, LancamentoEmCustoTituloERecusado)
{
    plano();
    auto fixo = abrir<TvEscDMCustoEscritFixo>(con());
    esperarRecusa([&] { fixo->post({{"COMPETCUSTO", "01/2025"}, {"CODIGOCUSTOESCRIT", "1"}, {"VALORCUSTO", "5"}}); },
                  "CODIGOCUSTOESCRIT", vEscSLctoSintetico);
    auto apont = abrir<TvEscDMCustoEscritApont>(con());
    esperarRecusa([&] {
        apont->post({{"CODIGOEMPRESA", "1"}, {"DATACUSTO", "10/01/2025"}, {"CODIGOCUSTOESCRIT", "1"}, {"VALORUNITCUSTO", "5"}});
    }, "CODIGOCUSTOESCRIT", vEscSLctoSintetico);
    EXPECT_FALSE(valor("CUSTOESCRITFIXO", "SEQCUSTO", {}).isValid());
    EXPECT_FALSE(valor("CUSTOESCRITAPONT", "SEQAPONT", {}).isValid());
}

TEST_P(CadastrosCusto, ConsultaDoPlanoMostraClassificacaoEDescricaoNumaColuna)
{
    plano();
    auto dc = abrir<TvEscDCCustoEscrit>(con());
    ASSERT_TRUE(dc->cds().Locate("CODIGOCUSTOESCRIT", 7));
    // The stored text joins both parts with a dot between spaces. The display text blanks that
    // separating dot but keeps the one inside 1.01.
    EXPECT_EQ(dc->cds().FieldByName("DESCRCUSTOESCRIT").asString(), "1.01  .  Aluguel");
    EXPECT_EQ(dc->cds().FieldByName("DESCRCUSTOESCRIT").displayText(), "1.01     Aluguel");
    ASSERT_TRUE(dc->cds().Locate("CODIGOCUSTOESCRIT", 1));
    EXPECT_EQ(dc->cds().FieldByName("DESCRCUSTOESCRIT").displayText(), "1     Despesas");

    // A change saved in the registration reaches the open consultation composed the same way.
    auto dm = abrir<TvEscDMCustoEscrit>(con());
    dm->post({{"CODIGOCUSTOESCRIT", "7"}, {"DESCRCUSTOESCRIT", "Aluguel Sede"}});
    // The consultation is not reopened, so finding the new text here shows that the saved change
    // was passed on to it.
    ASSERT_TRUE(dc->cds().Locate("CODIGOCUSTOESCRIT", 7));
    EXPECT_EQ(dc->cds().FieldByName("DESCRCUSTOESCRIT").asString(), "1.01  .  Aluguel Sede");
}

TEST_P(CadastrosCusto, CustosFixosEVariaveisSeguemOPeriodo)
{
    plano();
    con().exec("insert into CUSTOESCRITFIXO (COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, VALORCUSTO) values ('2025-01-01', 7, 1, 10)");
    con().exec("insert into CUSTOESCRITFIXO (COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, VALORCUSTO) values ('2025-02-01', 7, 1, 20)");
    con().exec("insert into CUSTOESCRITAPONT (DATACUSTO, CODIGOEMPRESA, CODIGOCUSTOESCRIT, SEQAPONT, VALORUNITCUSTO, QTDECUSTO, "
               "TOTALCUSTO) values ('2025-01-31', 1, 7, 1, 1, 1, 1)");
    con().exec("insert into CUSTOESCRITAPONT (DATACUSTO, CODIGOEMPRESA, CODIGOCUSTOESCRIT, SEQAPONT, VALORUNITCUSTO, QTDECUSTO, "
               "TOTALCUSTO) values ('2025-02-01', 1, 7, 1, 1, 1, 1)");
    SelecaoFixa sel;
    // The two modules get different months on purpose: fixed costs February, variable costs
    // January. A module reading the other's bounds would return the wrong row. The expected rows
    // also lie on a limit, 1 February at the start and 31 January at the end, so both limits are
    // inclusive.
    sel.values["COMPETCUSTO_MAIORIGUAL"] = QDate(2025, 2, 1);
    sel.values["COMPETCUSTO_MENORIGUAL"] = QDate(2025, 2, 28);
    sel.values["DATACUSTO_MAIORIGUAL"] = QDate(2025, 1, 1);
    sel.values["DATACUSTO_MENORIGUAL"] = QDate(2025, 1, 31);
    // Set before the modules are opened, since opening is what loads the rows. The selection is
    // declared ahead of both modules and so outlives them.
    nSetSelecaoAtual(&sel);
    auto fixo = abrir<TvEscDMCustoEscritFixo>(con());
    ASSERT_EQ(fixo->cds().RecordCount(), 1);
    EXPECT_EQ(fixo->cds().FieldByName("COMPETCUSTO").asDate(), QDate(2025, 2, 1));
    auto apont = abrir<TvEscDMCustoEscritApont>(con());
    ASSERT_EQ(apont->cds().RecordCount(), 1);
    EXPECT_EQ(apont->cds().FieldByName("DATACUSTO").asDate(), QDate(2025, 1, 31));
}

TEST_P(CadastrosCusto, UsuarioResponsavelPorFilial)
{
    // The branch and the user must exist before the post, which stores codes that point to them.
    con().exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (1, 1, 'Alfa Matriz')");
    con().exec("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (4, 'Ana')");
    auto dm = abrir<TvEscDMCfgEstabZiv>(con());
    dm->post({{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOUSUARIO", "4"}});
    EXPECT_EQ(valor("CFGESTABORG", "CODIGOUSUARIO", "CODIGOEMPRESA = 1 and CODIGOESTAB = 1").toInt(), 4);
    // A branch that does not exist is refused by the link.
    EXPECT_THROW(dm->post({{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "9"}}, nModoPost::Inserir), EnField);
}
} // namespace

// GoogleTest runs TEST_P bodies only through an instantiation, so without this line none of the
// tests above would run.
VESC_DB_TEST_SUITE(CadastrosCusto);
