/*
 * Checks the department registration and its consultation against a test database, and their menu
 * entries without one. The fixture registers the classes, builds the schema and adds company 1;
 * abrir then opens a registration, with a FakeForm when the window's behaviour matters. Tests post
 * field lists as typed text and compare the window's display, the dataset's fields and the rows
 * that gravados reads back with its own query.
 */
#include "DbTest.h"
#include "FakeForm.h"
#include "SuiteClasses.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nCsvImport.h"
#include "nSQL.h"
#include "vEscDCDepartamentoEscrit_U.h"
#include "vEscDMDepartamentoEscrit_U.h"

#include <QFile>
#include <QTemporaryDir>

void register_departments(const QString& package, bool load);

namespace {

class Departamentos : public DbTest {
protected:
    void SetUp() override
    {
        // Registration comes first because abrir and the import create their data modules by class
        // name.
        register_departments("vEscSet", true);
        suiteRegisterClasses();
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Contábil Modelo')");
    }

    // The registration as the framework opens it; with a window when `form` is given.
    nDMPtr<TvEscDMDepartamentoEscrit> abrir(FakeForm* form = nullptr)
    {
        // CriarDM returns the base type; release hands the ownership to the typed pointer, so
        // there is one owner throughout.
        nDMPtr<TnDataModule> dm = CriarDM("TvEscDMDepartamentoEscrit");
        nDMPtr<TvEscDMDepartamentoEscrit> reg(static_cast<TvEscDMDepartamentoEscrit*>(dm.release()));
        reg->setConexao(&con());
        reg->Open();
        // The window is attached after Open, so that the first total is computed over an active
        // dataset; without a form calcularTotal returns at once.
        if (form)
            reg->Configurar(form);
        return reg;
    }

    static QString exibido(FakeForm& form) { return form.control("edtPercentualCadastrado")->text(); }

    // Posts the values and returns "FIELD: message" when an EnField refuses them, or an empty text
    // when they are accepted. An accepted post really is saved and counts in later totals. Other
    // exceptions pass through and fail the test.
    QString percentualRecusado(TvEscDMDepartamentoEscrit& dm, const nCamposDigitados& valores)
    {
        try {
            dm.post(valores, nModoPost::Automatico, true);
        } catch (const EnField& e) {
            // A refused post must leave the record open for correction; Cancel then discards the
            // changes, so that the next post starts from the browse state.
            EXPECT_EQ(dm.cds().State() == nDataSetState::Browse, false) << "the record must stay in edit";
            dm.cds().Cancel();
            return e.fieldName() + ": " + e.message();
        }
        return {};
    }

    // Reads the table by SQL instead of through the dataset, so that it shows what was stored. One
    // line per row, ordered by code, such as "1 Contábil 40.00 -1": code, description, percentage
    // with a decimal point, module.
    QStringList gravados()
    {
        QStringList out;
        nQuery q(con(), "select CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO from DEPARTAMENTOESCRIT "
                        "order by CODIGODPTOESCRIT");
        q.exec();
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.asInt("CODIGODPTOESCRIT"))
                       .arg(q.asString("DESCRDPTOESCRIT"), q.asDecimal("PERCENTUALRATEIO").toString(2))
                       .arg(q.asInt("CODIGOMODULO"));
        return out;
    }
};

TEST_P(Departamentos, PercentagesAddUpToAtMostAHundred)
{
    FakeForm form;
    auto dm = abrir(&form);
    EXPECT_EQ(exibido(form), "0,00");
    dm->post({{"DESCRDPTOESCRIT", "Contábil"}, {"PERCENTUALRATEIO", "40"}});
    dm->post({{"DESCRDPTOESCRIT", "Pessoal"}, {"PERCENTUALRATEIO", "60"}});
    EXPECT_EQ(exibido(form), "100,00");   // exactly 100 is accepted

    const QString recusa = "PERCENTUALRATEIO: " + vEscSPercentualRateioInvalido;
    // 40 + 60 fills the limit exactly, so a third department is refused at 0,01 (100,01) but
    // accepted at 0.
    EXPECT_EQ(percentualRecusado(*dm, {{"DESCRDPTOESCRIT", "Fiscal"}, {"PERCENTUALRATEIO", "0,01"}}), recusa);
    EXPECT_EQ(percentualRecusado(*dm, {{"DESCRDPTOESCRIT", "Fiscal"}, {"PERCENTUALRATEIO", "0"}}), QString());
    EXPECT_EQ(exibido(form), "100,00");

    // Editing takes the record's own old value out of the total.
    EXPECT_EQ(percentualRecusado(*dm, {{"CODIGODPTOESCRIT", "1"}, {"PERCENTUALRATEIO", "40,01"}}), recusa);
    // Department 2 goes from 60 to 50, and 40 + 50 + 0 gives the 90,00 shown; 40,01 for department
    // 1 would have made 100,01.
    EXPECT_EQ(percentualRecusado(*dm, {{"CODIGODPTOESCRIT", "2"}, {"PERCENTUALRATEIO", "50"}}), QString());
    EXPECT_EQ(exibido(form), "90,00");
    EXPECT_EQ(dm->cds()["CODIGODPTOESCRIT"].asInteger(), 2);   // the walk comes back to the record
    EXPECT_EQ(gravados(), (QStringList{"1 Contábil 40.00 -1", "2 Pessoal 50.00 -1", "3 Fiscal 0.00 -1"}));
}

// With no window m_total is not computed, so this shows that ValidarDado takes its sum from
// somaPercentuais and not from the display.
TEST_P(Departamentos, WithoutAWindowTheLimitStillHolds)
{
    auto dm = abrir();
    dm->post({{"DESCRDPTOESCRIT", "Contábil"}, {"PERCENTUALRATEIO", "40"}});
    dm->post({{"DESCRDPTOESCRIT", "Pessoal"}, {"PERCENTUALRATEIO", "60"}});
    EXPECT_FALSE(percentualRecusado(*dm, {{"DESCRDPTOESCRIT", "Fiscal"}, {"PERCENTUALRATEIO", "0,01"}}).isEmpty());
    EXPECT_EQ(gravados().size(), 2);
}

TEST_P(Departamentos, NewDepartmentTakesTheNextCodeAndNoModule)
{
    FakeForm form;
    auto dm = abrir(&form);
    dm->cds().Append();
    EXPECT_EQ(dm->cds()["CODIGODPTOESCRIT"].asInteger(), 1);
    EXPECT_EQ(dm->cds()["CODIGOMODULO"].asInteger(), -1);
    EXPECT_EQ(dm->cds()["CODIGOMODULO"].displayText(), "Não Utiliza");
    dm->cds().Cancel();

    dm->post({{"DESCRDPTOESCRIT", "Fiscal"}, {"PERCENTUALRATEIO", "10"}, {"CODIGOMODULO", "Fiscal"}});
    dm->post({{"DESCRDPTOESCRIT", "Diretoria"}, {"PERCENTUALRATEIO", "5"}});
    EXPECT_EQ(gravados(), (QStringList{"1 Fiscal 10.00 5", "2 Diretoria 5.00 -1"}));
    EXPECT_THROW(dm->post({{"DESCRDPTOESCRIT", "X"}, {"PERCENTUALRATEIO", "1"}, {"CODIGOMODULO", "15"}}), EnField);
}

// calcularTotal walks the whole dataset after each delete and has to return to the row the delete
// left current; the totals go 65,50, 35,00, 20,00 and 0,00.
TEST_P(Departamentos, DeletingDropsTheTotalAndKeepsAValidCursor)
{
    FakeForm form;
    auto dm = abrir(&form);
    dm->post({{"DESCRDPTOESCRIT", "A"}, {"PERCENTUALRATEIO", "20"}});
    dm->post({{"DESCRDPTOESCRIT", "B"}, {"PERCENTUALRATEIO", "30,5"}});
    dm->post({{"DESCRDPTOESCRIT", "C"}, {"PERCENTUALRATEIO", "15"}});
    EXPECT_EQ(exibido(form), "65,50");

    TnClientDataSet& c = dm->cds();
    c.Locate("CODIGODPTOESCRIT", 2);
    // Removing B (30,5) leaves 20 + 15, and the cursor must stand on the following row, code 3.
    c.Delete();
    EXPECT_EQ(exibido(form), "35,00");
    EXPECT_EQ(c["CODIGODPTOESCRIT"].asInteger(), 3);
    EXPECT_TRUE(c.BookmarkValid(c.GetBookmark()));
    c.Delete();   // the last row: the cursor falls back to the one before
    EXPECT_EQ(exibido(form), "20,00");
    EXPECT_EQ(c["CODIGODPTOESCRIT"].asInteger(), 1);
    c.Delete();
    EXPECT_EQ(exibido(form), "0,00");
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_TRUE(gravados().isEmpty());
}

TEST_P(Departamentos, WindowGetsTheModuleComboAndTheTotalPanel)
{
    FakeForm form;
    auto dm = abrir(&form);
    ASSERT_EQ(form.panels.size(), 1u);
    EXPECT_EQ(form.panels[0].height, 28);
    EXPECT_FALSE(form.panels[0].enabled);
    EXPECT_EQ(form.displayLabel.value("edtPercentualCadastrado"), "Percentual Cadastrado");
    EXPECT_EQ(form.displayLabelWidth.value("edtPercentualCadastrado"), 140);
    FakeControl* display = form.control("edtPercentualCadastrado");
    EXPECT_TRUE(display->readOnly);
    EXPECT_EQ(display->alignment, nAlinhamento::Direita);
    EXPECT_FALSE(display->tabStop);

    FakeControl* modulo = form.control("CODIGOMODULO");
    ASSERT_NE(modulo, nullptr);
    // The list height equals the number of entries, "Não Utiliza" plus the suite's modules.
    EXPECT_EQ(modulo->listHeight, 15);
    EXPECT_EQ(modulo->validChars, QString());
    EXPECT_TRUE(dm->cds()["CODIGOMODULO"].ValidChars.isEmpty());
    EXPECT_EQ(dm->cds()["CODIGOMODULO"].Definicao.NomesValores.first(), "Não Utiliza=-1");
    EXPECT_EQ(dm->cds()["CODIGOMODULO"].Definicao.NomesValores.last(), "Protocolo=14");

    const TnClientDataSet& c = dm->cds();
    EXPECT_EQ(c["PERCENTUALRATEIO"].DisplayLabel, "Percentual Rateio");
    EXPECT_EQ(c["PERCENTUALRATEIO"].Definicao.Hint, "Informe o percentual de rateio");
    EXPECT_EQ(c["PERCENTUALRATEIO"].DisplayFormat, "##0.00");
    EXPECT_EQ(c["DESCRDPTOESCRIT"].DisplayLabel, "Descrição");
    EXPECT_EQ(c["CODIGOEMPRESA"].DisplayLabel, "Empresa");   // from the dictionary
    EXPECT_EQ(c["CODIGOCENTROCUSTO"].DisplayLabel, "Centro de Custo");
    EXPECT_EQ(dm->Relatorios, QStringList{"vEscRRDepartamentoEscrit"});
    EXPECT_EQ(dm->DefAdic.Pacote, "vEscSet");
}

TEST_P(Departamentos, FrameworkRefusesMissingFieldsCompaniesAndKeyChanges)
{
    auto dm = abrir();
    // ValidarDado of this class throws only for the percentage; the refusals in this test come
    // from the base class's checks.
    EXPECT_EQ(percentualRecusado(*dm, {{"PERCENTUALRATEIO", "5"}}),
              "DESCRDPTOESCRIT: " + nFormat(vEscSCampoObrigatorio, {"Descrição"}));
    EXPECT_EQ(percentualRecusado(*dm, {{"DESCRDPTOESCRIT", "A"}, {"PERCENTUALRATEIO", "5"}, {"CODIGOEMPRESA", "2"}}),
              "CODIGOEMPRESA: " + nFormat(vEscSRegistroNaoCadastrado, {"Empresa", "2"}));
    dm->post({{"DESCRDPTOESCRIT", "A"}, {"PERCENTUALRATEIO", "5"}, {"CODIGOEMPRESA", "1"}, {"CODIGOCENTROCUSTO", "123456"}});
    EXPECT_EQ(percentualRecusado(*dm, {{"CODIGODPTOESCRIT", "1"}, {"DESCRDPTOESCRIT", "B"}}), QString());

    // The dataset stands on the only record. Its key may not change once saved, so Post throws;
    // after Cancel the table still holds code 1.
    dm->cds().Edit();
    dm->cds()["CODIGODPTOESCRIT"].setValue(9);
    EXPECT_THROW(dm->cds().Post(), EnField);
    dm->cds().Cancel();
    EXPECT_EQ(gravados(), QStringList{"1 B 5.00 -1"});
}

TEST_P(Departamentos, CodesAndPercentagesOutOfRangeAreRefusedOnTheField)
{
    auto dm = abrir();
    // Each case breaks one field only, so the name at the start of the refusal shows which rule
    // caught it: codes must lie within 0 to 9999, percentages may not be negative.
    const struct {
        const char* campo;
        const char* valor;
    } recusados[] = {{"CODIGODPTOESCRIT", "-3"}, {"CODIGODPTOESCRIT", "12345"}, {"PERCENTUALRATEIO", "-5"},
                     {"PERCENTUALRATEIO", "-0,01"}};
    for (const auto& r : recusados) {
        nCamposDigitados v{{"DESCRDPTOESCRIT", "X"}, {"PERCENTUALRATEIO", "1"}};
        v.emplace_back(r.campo, r.valor);
        // When the percentage itself is under test, the default one at index 1 is removed, so that
        // the field appears just once in the post.
        if (QString(r.campo) == "PERCENTUALRATEIO")
            v.erase(v.begin() + 1);
        const QString recusa = percentualRecusado(*dm, v);
        EXPECT_TRUE(recusa.startsWith(QString(r.campo) + ":")) << r.campo << " " << r.valor << " -> " << recusa.toStdString();
    }
    EXPECT_TRUE(gravados().isEmpty());
    dm->post({{"CODIGODPTOESCRIT", "9999"}, {"DESCRDPTOESCRIT", "Limite"}, {"PERCENTUALRATEIO", "0"}});
    EXPECT_EQ(gravados(), QStringList{"9999 Limite 0.00 -1"});
}

// An imported line that leaves the module blank means "Não Utiliza".
TEST_P(Departamentos, ImportWithABlankModuleStoresNoModule)
{
    QTemporaryDir dir;
    const QString arq = dir.path() + "/departamentos.csv";
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second line ends in a semicolon, so its module column is blank; ConfigurarAutoValor has
    // to turn that into -1.
    f.write("CODIGODPTOESCRIT;DESCRDPTOESCRIT;PERCENTUALRATEIO;CODIGOMODULO\n"
            "1;Fiscal;10;5\n"
            "2;Diretoria;5;\n");
    f.close();
    const nResultadoImportacao r = nImportarCsvCadastro(con(), "TvEscDMDepartamentoEscrit", arq);
    EXPECT_EQ(r.aceitas, 2) << r.resumo().toStdString();
    EXPECT_EQ(gravados(), (QStringList{"1 Fiscal 10.00 5", "2 Diretoria 5.00 -1"}));
}

TEST_P(Departamentos, ConsultationListsWhatTheRegistrationSaves)
{
    auto dm = abrir();
    dm->post({{"DESCRDPTOESCRIT", "Pessoal"}, {"PERCENTUALRATEIO", "30"}});
    nDMPtr<TnDataModule> m = CriarDM("TvEscDCDepartamentoEscrit");
    auto* dc = static_cast<TvEscDCDepartamentoEscrit*>(m.get());
    dc->setConexao(&con());
    dc->Open();
    EXPECT_EQ(dc->PegarTipoObjeto(), nTipoObjeto::Consulta);
    EXPECT_EQ(dc->cds().FieldCount(), 3);
    EXPECT_EQ(dc->cds().RecordCount(), 1);
    // The consultation is not reopened here, so the count of 2 shows that a post in the
    // registration reaches an already open consultation.
    dm->post({{"DESCRDPTOESCRIT", "Contábil"}, {"PERCENTUALRATEIO", "20"}});
    EXPECT_EQ(dc->cds().RecordCount(), 2);
    // Index _1 orders by description: Contábil, code 2, comes before Pessoal, code 1.
    dc->cds().setIndexName("_1");
    dc->cds().First();
    EXPECT_EQ(dc->cds()["DESCRDPTOESCRIT"].asString(), "Contábil");
    EXPECT_EQ(dc->cds()["PERCENTUALRATEIO"].displayText(), "20,00");
}

TEST(DepartamentosMenu, EntriesForThisModuleAndForTheCompanyManager)
{
    TvEscDMDepartamentoEscrit dm;
    TvEscDCDepartamentoEscrit dc;
    struct Case {
        QList<int> modulos;
        QStringList entries;   // class | category | index | separator | menu item | http
    };
    // Module 6 gets the entries defined without a module, the company manager those marked with
    // its code, and module 3 none.
    const Case cases[] = {
        {{6},
         {"TvEscDMDepartamentoEscrit|01 Cadastros\\25 Custos e Produtividade|6|1|1|0",
          "TvEscDCDepartamentoEscrit|01 Cadastros\\25 Custos e Produtividade\\00 Consultas|120|0|0|0"}},
        {{vEscModuloGerenciadorEmpresas},
         {"TvEscDMDepartamentoEscrit|01 Cadastros\\02 Escritório|1|1|1|1",
          "TvEscDCDepartamentoEscrit|01 Cadastros\\02 Escritório\\00 Consultas\\02 Vuzaziza Zuzadududirura|0|0|0|0"}},
        {{3}, {}},
    };
    for (const auto& c : cases) {
        TnActionList actions;
        nModulos mods;
        mods.codes = c.modulos;
        // Registration first and consultation second into one list: the order of the expected
        // entries depends on it. A new list per case keeps entries from carrying over.
        dm.GerarPrincAction(actions, mods);
        dc.GerarPrincAction(actions, mods);
        QStringList got;
        for (const auto& a : actions) {
            EXPECT_EQ(a->Caption, "Departamentos Escritório");
            EXPECT_EQ(a->Name, "act" + a->ClassName);
            got << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(a->ClassName, a->Category)
                       .arg(a->Index)
                       .arg(int(a->Separador))
                       .arg(int(a->CriarMenu))
                       .arg(int(a->CriarHTTP));
        }
        EXPECT_EQ(got, c.entries);
    }
}

// A TEST_P suite runs only once it is instantiated, so without this line just the menu test would
// run.
VESC_DB_TEST_SUITE(Departamentos);

} // namespace
