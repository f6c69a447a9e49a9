/*
 * Exercises a registration and a read-only consultation over the same small table, from typed
 * values down to the saved rows. The registration's overridden hooks call the base class and then
 * write to one shared log, so a test can compare the exact order in which an append, a field
 * change, a post or a record load runs them. The fixture declares tables and classes once, fills
 * the linked tables for each test and opens the registration through the class registry by name.
 * The last test needs no database: it builds menu actions straight from the definitions set in the
 * constructors.
 */
#include "nAcaoDef.h"
#include "DbTest.h"
#include "FakeForm.h"
#include "SuiteClasses.h"
#include "TnDMClientDataSet.h"
#include "TnDMConsulta.h"
#include "Wqconsts.h"
#include "nDicionario.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "nSchema.h"
#include "nSelecaoParams.h"

namespace {

// Shared by every TTstDMItem, not kept per instance. Opening a module may already write to it, so
// a test clears it right before the step whose hooks it compares.
QStringList g_log;

// A registration over TSTREGITEM that records every hook it goes through.
class TTstDMItem : public TnDMClientDataSet {
public:
    TTstDMItem()
    {
        // The first entry leaves Modulo at its default and the second sets it to 2. The same
        // variable is pushed twice, so the second entry keeps the caption, index, shortcut and
        // image of the first and differs only in module and category.
        cds().CommandText = "Select t_t.CODIGO,t_t.NOME,t_t.VALOR,t_t.GRUPO,t_t.CODIGOEMPRESA,t_t.DATAITEM "
                            "from TSTREGITEM t_t ORDER BY t_t.CODIGO";
        CadCons = "TTstDCItem";
        DefAdic.Ordem = "CODIGO";
        nMenuDef m;
        m.Category = "01 Cadastros\\99 Teste";
        m.Caption = "Itens";
        m.Index = 3;
        m.ShortCutStr = "Shift+Ctrl+I";
        m.ImageIndex = 7;
        DefAdic.Menus.push_back(m);
        m.Modulo = 2;
        m.Category = "01 Cadastros\\Outro";
        DefAdic.Menus.push_back(m);
    }
    QString ClassName() const override { return "TTstDMItem"; }
    QString ChavePrimaria() const override { return "CODIGO"; }
    QString PegarVerificaSelecao() const override { return selecao; }
    // The base call comes first, then the definitions are laid over the fields by name. The
    // limits, labels and links set here are what the refusal messages in the tests are built from.
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        TnField& codigo = campo("CODIGO");
        codigo.Definicao.AutoIncrementar = true;
        codigo.DisplayLabel = "Código";
        campo("NOME").DisplayLabel = "Nome";
        TnField& valor = campo("VALOR");
        valor.DisplayLabel = "Valor";
        // Both bounds are inclusive as far as the tests go: 1000,01 is refused, and the refusal
        // carries ConstraintErrorMessage instead of a general text.
        valor.MinValue = 0;
        valor.MaxValue = 1000;
        valor.ConstraintErrorMessage = "Valor do item inválido!";
        TnField& grupo = campo("GRUPO");
        grupo.DisplayLabel = "Grupo";
        // GRUPO in this table must exist as CODIGOGRUPO in TSTREGGRUPO. The column names differ,
        // so both sides of the link are spelled out.
        grupo.Definicao.LinkKeyFields = "GRUPO";
        grupo.Definicao.LinkLookupKeyFields = "CODIGOGRUPO";
        grupo.Definicao.LinkTabela = "TSTREGGRUPO";
        // Without this handler a change of GRUPO would not rerun the configuration hooks. With it,
        // typing a group runs ConfigurarCampo and ConfigurarAutoRequerido with the field as
        // sender, which is how VALOR follows the group while the record is being edited.
        grupo.OnChange = [this](TnField& f) { ChecarConfigurarCampo(f); };
        // Only the dictionary entry is named. Label, link and consultation are completed from it,
        // as DictionaryCompletesDefinitionsAndLookups checks.
        campo("CODIGOEMPRESA").Definicao.Dicionario = "CODIGOEMPRESA";
    }
    // Runs with the dataset as sender when a record is loaded or started, and with a field as
    // sender when that field changes. isDataSetOr covers both, so VALOR is right on arrival at a
    // record as well as after typing. Group 9 disables VALOR and any other value enables it again.
    void ConfigurarCampo(const nSender& s) override
    {
        TnDMClientDataSet::ConfigurarCampo(s);
        g_log << "ConfigurarCampo " + (s.isDataSet() ? QString("dataset") : s.name());
        if (s.isDataSetOr("GRUPO"))
            EdEnabledField("VALOR", cds()["GRUPO"].asInteger() != 9);
    }
    // Same two kinds of sender as ConfigurarCampo. Group 2 makes VALOR required; another group
    // lifts the requirement, because the flag is assigned in both directions.
    void ConfigurarAutoRequerido(const nSender& s) override
    {
        TnDMClientDataSet::ConfigurarAutoRequerido(s);
        g_log << "ConfigurarAutoRequerido " + (s.isDataSet() ? QString("dataset") : s.name());
        if (s.isDataSetOr("GRUPO"))
            EdRequiredField("VALOR", cds()["GRUPO"].asInteger() == 2);
    }
    void ConfigurarAutoValor(const nSender& s) override
    {
        TnDMClientDataSet::ConfigurarAutoValor(s);
        g_log << "ConfigurarAutoValor";
    }
    // The module's own rule runs after the framework's checks in the base call, so a record that
    // breaks both is refused by the base first. Throwing EnField names the field the message
    // belongs to and stops the post before BeforePost is logged.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        g_log << "ValidarDado";
        if (cds()["NOME"].asString() == "proibido")
            throw EnField("NOME", "Nome proibido");
    }
    void nClientDataSetBeforePost() override
    {
        TnDMClientDataSet::nClientDataSetBeforePost();
        g_log << "BeforePost";
    }
    void nClientDataSetAfterPost() override
    {
        TnDMClientDataSet::nClientDataSetAfterPost();
        g_log << "AfterPost";
    }
    void nClientDataSetAfterInsert() override
    {
        TnDMClientDataSet::nClientDataSetAfterInsert();
        g_log << "AfterInsert";
    }
    // Returned by PegarVerificaSelecao, as parameter names separated by semicolons. It must be set
    // before Open to limit the rows read; empty means no limit.
    QString selecao;
};

// The consultation side of the pair: CadCons in each class names the other. It reads fewer
// columns, refuses Append and takes in what the registration saves.
class TTstDCItem : public TnDMConsulta {
public:
    TTstDCItem()
    {
        cds().CommandText = "Select t_t.CODIGO,t_t.NOME from TSTREGITEM t_t ORDER BY t_t.CODIGO";
        CadCons = "TTstDMItem";
        // The index name is what the test passes to setIndexName before searching by NOME.
        AddIndice("_1", "NOME", "Nome");
        nMenuDef m;
        m.Category = "01 Cadastros\\99 Teste\\00 Consultas";
        m.Caption = "Itens";
        DefAdic.Menus.push_back(m);
    }
    QString ClassName() const override { return "TTstDCItem"; }
    QString ChavePrimaria() const override { return "CODIGO"; }
};

// Stands in for the selection window. Names are upper-cased before the lookup, so keys in values
// must be written in upper case; a name that is absent gives an invalid QVariant, which counts as
// an empty bound.
class FakeSelecao : public nSelecaoParams {
public:
    QVariant valorParametro(const QString& name) const override { return values.value(name.toUpper()); }
    QVariantMap values;
};

// Called by the fixture before each test and by the menu test, which has no fixture. The static
// flag keeps the tables and classes from being registered again in the same process.
void declare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using namespace ncol;
    // The sixth argument of GRUPO gives the column a default of 1, which a new record shows before
    // anything is typed. That is why the group with code 1 must exist for posts that leave GRUPO
    // alone.
    nSchema::instance().addTables({
        {"TSTREGGRUPO", {smallint("CODIGOGRUPO", true), varchar("DESCRGRUPO", 30)}, {"CODIGOGRUPO"}, {}, "vEsc"},
        {"TSTREGITEM",
         {integer("CODIGO", true), varchar("NOME", 30, true), numeric("VALOR", 18, 2), smallint("GRUPO", false, "1"),
          smallint("CODIGOEMPRESA"), date("DATAITEM")},
         {"CODIGO"}, {}, "vEsc"},
    });
    nRegisterClass("TTstDMItem", [] { return new TTstDMItem; });
    nRegisterClass("TTstDCItem", [] { return new TTstDCItem; });
    suiteRegisterClasses();
}

// Runs each test with a fresh schema, three groups and one company. Groups 1, 2 and 9 exist and 3
// does not, so 3 serves as the missing link; company 1 exists and 4 does not.
class RegistrationTest : public DbTest {
protected:
    void SetUp() override
    {
        declare();
        DbTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before the connection is used.
        if (IsSkipped())
            return;
        createSchema();
        con().exec("insert into TSTREGGRUPO (CODIGOGRUPO, DESCRGRUPO) values (1, 'Um')");
        con().exec("insert into TSTREGGRUPO (CODIGOGRUPO, DESCRGRUPO) values (2, 'Dois')");
        con().exec("insert into TSTREGGRUPO (CODIGOGRUPO, DESCRGRUPO) values (9, 'Nove')");
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa Um')");
        g_log.clear();
    }
    void TearDown() override
    {
        // The current selection is global. Clearing it keeps a later test from opening its modules
        // under this test's limits.
        nSetSelecaoAtual(nullptr);
        DbTest::TearDown();
    }
    // Creates the registration by class name and hands its ownership to a pointer of the concrete
    // type. The cast holds because declare() registers that name with a factory that builds a
    // TTstDMItem. The connection is set before Open, which reads the rows.
    std::unique_ptr<TTstDMItem> abrir()
    {
        auto dm = std::unique_ptr<TTstDMItem>(static_cast<TTstDMItem*>(CriarDM("TTstDMItem").release()));
        dm->setConexao(&con());
        dm->Open();
        return dm;
    }
    // Counts on the table itself, not in the dataset, so it proves that a post reached the
    // database. The condition is pasted into the SQL as written; empty counts all rows.
    int linhas(const QString& where = {})
    {
        nQuery q(con(), "select count(*) N from TSTREGITEM" + (where.isEmpty() ? QString() : " where " + where));
        q.exec();
        q.next();
        return q.asInt("N");
    }
};

TEST_P(RegistrationTest, HooksRunInSlotOrderAndPostSavesAtOnce)
{
    auto dm = abrir();
    g_log.clear();
    dm->cds().Append();
    EXPECT_EQ(g_log, (QStringList{"ConfigurarCampo dataset", "ConfigurarAutoRequerido dataset", "AfterInsert"}));
    EXPECT_EQ(dm->cds()["CODIGO"].asInteger(), 1);   // proposed
    EXPECT_EQ(dm->cds()["GRUPO"].asInteger(), 1);    // the column's default
    g_log.clear();
    // setText takes the value as typed and fires OnChange, so both configuration hooks run for
    // GRUPO alone. Group 2 then makes VALOR required.
    dm->cds()["GRUPO"].setText("2");
    EXPECT_EQ(g_log, (QStringList{"ConfigurarCampo GRUPO", "ConfigurarAutoRequerido GRUPO"}));
    EXPECT_TRUE(dm->cds()["VALOR"].Required);
    dm->cds()["NOME"].setText("Primeiro");
    dm->cds()["VALOR"].setText("12,5");
    g_log.clear();
    // One Post goes through value filling, validation, BeforePost and AfterPost, and the row is in
    // the table when it returns, with no separate apply step.
    dm->cds().Post();
    EXPECT_EQ(g_log, (QStringList{"ConfigurarAutoValor", "ValidarDado", "BeforePost", "AfterPost"}));
    EXPECT_EQ(linhas("CODIGO = 1 and NOME = 'Primeiro'"), 1);
    EXPECT_TRUE(dm->cds()["CODIGO"].ReadOnly);   // key locked once saved
    g_log.clear();
    dm->cds().First();   // a record loaded: its configuration runs
    EXPECT_EQ(g_log, (QStringList{"ConfigurarCampo dataset", "ConfigurarAutoRequerido dataset"}));
}

TEST_P(RegistrationTest, FrameworkChecksRefuseOnTheFieldAndKeepTheRecord)
{
    auto dm = abrir();
    // Key 5 is saved through the module and so is in its dataset. Key 6 is then added over a
    // second connection after the module was opened, so only a look at the table can find that
    // duplicate.
    dm->post({{"CODIGO", "5"}, {"NOME", "Existente"}});
    openSecond()->exec("insert into TSTREGITEM (CODIGO, NOME) values (6, 'De outro usuário')");

    struct Case {
        const char* what;
        nCamposDigitados values;
        QString field;
        QString message;
    };
    // Each case breaks one rule and expects the field and text of that refusal. A name of one
    // blank counts as empty, and group 2 without VALOR fails through the requirement set by the
    // hook.
    const Case cases[] = {
        {"required", {{"CODIGO", "7"}, {"NOME", " "}}, "NOME", nFormat(vEscSCampoObrigatorio, {"Nome"})},
        {"bound with its own message", {{"CODIGO", "7"}, {"NOME", "x"}, {"VALOR", "1000,01"}}, "VALOR",
         "Valor do item inválido!"},
        {"required by a hook", {{"CODIGO", "7"}, {"NOME", "x"}, {"GRUPO", "2"}}, "VALOR",
         nFormat(vEscSCampoObrigatorio, {"Valor"})},
        {"duplicate key in the dataset", {{"CODIGO", "5"}, {"NOME", "x"}}, "CODIGO",
         nFormat(vEscSChaveDuplicada, {"Código = 5"})},
        {"duplicate key only in the table", {{"CODIGO", "6"}, {"NOME", "x"}}, "CODIGO",
         nFormat(vEscSChaveDuplicada, {"Código = 6"})},
        {"missing link", {{"CODIGO", "7"}, {"NOME", "x"}, {"GRUPO", "3"}}, "GRUPO",
         nFormat(vEscSRegistroNaoCadastrado, {"Grupo", "3"})},
        {"missing link through the dictionary", {{"CODIGO", "7"}, {"NOME", "x"}, {"CODIGOEMPRESA", "4"}},
         "CODIGOEMPRESA", nFormat(vEscSRegistroNaoCadastrado, {"Empresa", "4"})},
        {"the module's own check", {{"CODIGO", "7"}, {"NOME", "proibido"}}, "NOME", "Nome proibido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            dm->post(c.values, nModoPost::Inserir, true);
            FAIL() << "accepted";
        } catch (const EnField& e) {
            EXPECT_EQ(e.fieldName(), c.field);
            EXPECT_EQ(e.message(), c.message);
        }
        // A refused post leaves the new record open with its values. Cancel drops it so the next
        // case starts clean.
        EXPECT_EQ(dm->cds().State(), nDataSetState::Insert);
        dm->cds().Cancel();
    }
    // Still the two rows saved at the start: none of the refused cases wrote anything. The post
    // that follows uses links that exist and brings the count to three.
    EXPECT_EQ(linhas(), 2);
    dm->post({{"CODIGO", "7"}, {"NOME", "x"}, {"CODIGOEMPRESA", "1"}, {"GRUPO", "9"}});
    EXPECT_EQ(linhas(), 3);
}

TEST_P(RegistrationTest, KeysCannotChangeAndDisabledFieldsCannotBeTyped)
{
    auto dm = abrir();
    dm->post({{"NOME", "Um"}});
    dm->post({{"NOME", "Dois"}});
    EXPECT_EQ(linhas("CODIGO = 2"), 1);   // auto-increment
    dm->post({{"CODIGO", "1"}, {"NOME", "Um alterado"}});   // found by key: edited
    EXPECT_EQ(linhas("NOME = 'Um alterado'"), 1);

    dm->cds().Locate("CODIGO", 2);
    dm->cds().Edit();
    // The key of a saved record is changed in code, past the ReadOnly flag that stops typing, so
    // Post itself has to refuse it.
    dm->cds()["CODIGO"].setValue(3);
    try {
        dm->cds().Post();
        FAIL();
    } catch (const EnField& e) {
        EXPECT_EQ(e.fieldName(), "CODIGO");
        EXPECT_EQ(e.message(), nFormat(vEscSChaveNaoAlteravel, {"Código"}));
    }
    dm->cds().Cancel();

    // GRUPO 9 disables VALOR (ConfigurarCampo): typing into it is refused, its current value is accepted.
    EXPECT_THROW(dm->post({{"CODIGO", "2"}, {"GRUPO", "9"}, {"VALOR", "3"}}), EnField);
    // VALOR is still empty in record 2, so an empty text is no change and passes even though the
    // field is disabled.
    dm->post({{"CODIGO", "2"}, {"GRUPO", "9"}, {"VALOR", ""}});
    EXPECT_EQ(linhas("CODIGO = 2 and GRUPO = 9"), 1);
    // With Alterar a key that is not found is an error. Without a mode, an unknown key such as 5
    // or 7 in the test above inserts a record.
    EXPECT_THROW(dm->post({{"CODIGO", "99"}, {"NOME", "x"}}, nModoPost::Alterar), EnError);
}

// The code proposed on Append is not reserved. Another connection saves code 1 first, so Post
// takes the next one and the record is saved as 2 instead of failing on a duplicate key.
TEST_P(RegistrationTest, AutoIncrementTakesTheCodeAgainWhenSomeoneUsedIt)
{
    auto dm = abrir();
    dm->cds().Append();
    EXPECT_EQ(dm->cds()["CODIGO"].asInteger(), 1);
    openSecond()->exec("insert into TSTREGITEM (CODIGO, NOME) values (1, 'Outro usuário')");
    dm->cds()["NOME"].setText("Meu");
    dm->cds().Post();
    EXPECT_EQ(dm->cds()["CODIGO"].asInteger(), 2);
    EXPECT_EQ(linhas("CODIGO = 2 and NOME = 'Meu'"), 1);
}

TEST_P(RegistrationTest, SelectionLimitsTheRowsRead)
{
    // Five rows dated 1 to 5 March 2025, with CODIGO equal to the day. The literal comes from the
    // dialect because the suite runs on more than one kind of database.
    for (int d = 1; d <= 5; ++d)
        con().exec(QString("insert into TSTREGITEM (CODIGO, NOME, DATAITEM) values (%1, 'x', %2)")
                       .arg(d)
                       .arg(con().dialect().dateLiteral(QDate(2025, 3, d))));
    FakeSelecao sel;
    // One bound is a date and the other a text read day first. From 2 to 4 March inclusive leaves
    // three rows; the lower bound alone leaves 2 to 5, four rows.
    sel.values = {{"DATAITEM_MAIORIGUAL", QDate(2025, 3, 2)}, {"DATAITEM_MENORIGUAL", "04/03/2025"}};
    nSetSelecaoAtual(&sel);
    struct Case {
        QString selecao;
        bool aplicar;
        int rows;
    };
    const Case cases[] = {
        {"DataItem_MAIORIGUAL;DataItem_MENORIGUAL", true, 3},
        {"DataItem_MAIORIGUAL", true, 4},
        {"DataItem_MAIORIGUAL;DataItem_MENORIGUAL", false, 5},
        {"", true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selecao.toStdString());
        auto dm = std::unique_ptr<TTstDMItem>(static_cast<TTstDMItem*>(CriarDM("TTstDMItem").release()));
        dm->setConexao(&con());
        dm->selecao = c.selecao;
        // Switched off, the parameters are ignored and all five rows are read even though a
        // selection is current.
        dm->AplicarSelecao = c.aplicar;
        dm->Open();
        EXPECT_EQ(dm->cds().RecordCount(), c.rows);
    }
    // The module reads the same selection object again on Open, so the change counts without
    // setting it anew.
    sel.values.remove("DATAITEM_MENORIGUAL");   // an empty bound limits nothing
    auto dm = std::unique_ptr<TTstDMItem>(static_cast<TTstDMItem*>(CriarDM("TTstDMItem").release()));
    dm->setConexao(&con());
    dm->selecao = "DataItem_MAIORIGUAL;DataItem_MENORIGUAL";
    dm->Open();
    EXPECT_EQ(dm->cds().RecordCount(), 4);
}

// The consultation is opened empty and never reopened. What the registration posts or deletes
// appears in it at once.
TEST_P(RegistrationTest, ConsultationsTakeInSavedAndDeletedRecords)
{
    auto dm = abrir();
    auto dc = CriarDM("TTstDCItem");
    auto* cons = static_cast<TnDMConsulta*>(dc.get());
    cons->setConexao(&con());
    cons->Open();
    EXPECT_EQ(cons->cds().RecordCount(), 0);
    EXPECT_THROW(cons->cds().Append(), EnError);   // read-only

    dm->post({{"NOME", "Zeta"}});
    dm->post({{"NOME", "alfa"}});
    EXPECT_EQ(cons->cds().RecordCount(), 2);
    dm->post({{"CODIGO", "1"}, {"NOME", "Zeta nova"}});
    ASSERT_TRUE(cons->cds().Locate("CODIGO", 1));
    EXPECT_EQ(cons->cds()["NOME"].asString(), "Zeta nova");
    // Rows taken in from the registration are not pending edits of the consultation.
    EXPECT_EQ(cons->cds().ChangeCount(), 0);

    cons->cds().setIndexName("_1");
    // The search ignores case and matches the start of the indexed column: ALF finds alfa, which
    // was saved second and has code 2.
    EXPECT_TRUE(cons->LocalizarIncremental("ALF"));
    EXPECT_EQ(cons->cds()["CODIGO"].asInteger(), 2);

    dm->cds().Locate("CODIGO", 2);
    dm->cds().Delete();
    EXPECT_EQ(cons->cds().RecordCount(), 1);
    EXPECT_EQ(linhas(), 1);

    // SQL run directly on the connection bypasses the modules, so the consultation learns of the
    // row only through AtualizarDM, which finds it by class name. One row was left after the
    // delete, so there are now two.
    con().exec("insert into TSTREGITEM (CODIGO, NOME) values (50, 'direto')");
    AtualizarDM("TTstDCItem");
    EXPECT_EQ(cons->cds().RecordCount(), 2);
    EXPECT_EQ(PegarCDS(cons), &cons->cds());
}

// Follows a change from the field to the window: GRUPO fires OnChange, the hook alters VALOR's
// definition, and the form is told which field to redraw. The form's list is cleared between steps
// so each notice is proven on its own.
TEST_P(RegistrationTest, WindowHooksReachTheForm)
{
    auto dm = abrir();
    FakeForm form;
    dm->Configurar(&form);
    dm->cds().Append();
    dm->cds()["GRUPO"].setValue(9);
    EXPECT_FALSE(dm->cds()["VALOR"].Enabled);
    EXPECT_TRUE(form.definicoesAlteradas.contains("VALOR"));
    form.definicoesAlteradas.clear();
    dm->cds()["GRUPO"].setValue(2);
    EXPECT_TRUE(dm->cds()["VALOR"].Enabled);
    EXPECT_TRUE(dm->cds()["VALOR"].Required);
    EXPECT_TRUE(form.definicoesAlteradas.contains("VALOR"));
    EXPECT_FALSE(dm->cds()["CODIGO"].ReadOnly);   // a new record's key is typed
    dm->cds()["NOME"].setValue("x");
    dm->cds()["VALOR"].setValue(1);
    dm->cds().Post();
    EXPECT_TRUE(dm->cds()["CODIGO"].ReadOnly);
    EXPECT_TRUE(form.definicoesAlteradas.contains("CODIGO"));
}

TEST_P(RegistrationTest, DictionaryCompletesDefinitionsAndLookups)
{
    auto dm = abrir();
    TnField& emp = dm->cds()["CODIGOEMPRESA"];
    EXPECT_EQ(emp.DisplayLabel, "Empresa");
    EXPECT_EQ(emp.Definicao.Consulta, "TnDCEmpresa");
    EXPECT_EQ(emp.Definicao.LinkKeyFields, "CODIGOEMPRESA");
    EXPECT_EQ(dm->tabelaLink(emp), "EMPRESA");
    dm->post({{"NOME", "x"}, {"CODIGOEMPRESA", "1"}});
    EXPECT_EQ(dm->EdFindValueDataSetLookup("NOMEEMPRESA", "CODIGOEMPRESA").toString(), "Empresa Um");

    // An establishment field takes both keys, its own name standing for the establishment.
    TnClientDataSet ds;
    // The field has another name than its dictionary entry. The company key is kept as it is, and
    // the second local key becomes the field's own name while the lookup side keeps CODIGOESTAB.
    TnField& f = ds.AddField("CODIGOESTABDEST", nColType::SmallInt);
    f.Definicao.Dicionario = "CODIGOESTAB";
    nDicionario::instance().aplicar(f);
    EXPECT_EQ(f.Definicao.LinkKeyFields, "CODIGOEMPRESA;CODIGOESTABDEST");
    EXPECT_EQ(f.Definicao.LinkLookupKeyFields, "CODIGOEMPRESA;CODIGOESTAB");
    EXPECT_EQ(nDicionario::instance().find("DICSIMNAO")->NomesValores, (QStringList{"Sim=1", "Não=0"}));

    // The suite's consultations the lookups open.
    for (const char* cls : {"TnDCEmpresa", "TnDCEstab", "TnDCUsuario"}) {
        SCOPED_TRACE(cls);
        auto c = CriarDM(cls);
        EXPECT_EQ(c->PegarTipoObjeto(), nTipoObjeto::Consulta);
        c->setConexao(&con());
        auto* reg = static_cast<TnDMClientDataSet*>(c.get());
        reg->Open();
        EXPECT_FALSE(reg->cds().Indexes().empty());
    }
}

// Checks which menu entries become actions for a given set of running modules. The modules are
// built directly, with neither connection nor Open, since the menu definitions are set in the
// constructors.
TEST(RegistrationMenus, ActionsComeFromTheMenuDefinitionsOfTheRunningModules)
{
    declare();
    TTstDMItem dm;
    dm.selecao = "DataItem_MAIORIGUAL";
    TnActionList actions;
    dm.GerarPrincAction(actions, nModulos{});
    ASSERT_EQ(actions.size(), 1u);
    const TnAction& a = *actions[0];
    EXPECT_EQ(a.Name, "actTTstDMItem");
    EXPECT_EQ(a.Category, "01 Cadastros\\99 Teste");
    EXPECT_EQ(a.ShortCut, "Shift+Ctrl+I");
    EXPECT_EQ(a.ImageIndex, 7);
    EXPECT_EQ(a.VerificaSelecao, "DataItem_MAIORIGUAL");
    EXPECT_TRUE(a.CriarMenu);
    actions.clear();
    // Running modules 2 and 6 offers both entries. Module 2 alone would not offer an entry left at
    // the default module, as the consultation shows below.
    dm.GerarPrincAction(actions, nModulos{{2, 6}});
    EXPECT_EQ(actions.size(), 2u);

    TTstDCItem dc;
    actions.clear();
    dc.GerarPrincAction(actions, nModulos{});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_FALSE(actions[0]->CriarMenu);   // consultations are opened from lookups
    actions.clear();
    dc.GerarPrincAction(actions, nModulos{{2}});
    EXPECT_TRUE(actions.empty());

    // An entry of every module ("*") is offered whatever modules run.
    dc.DefAdic.Menus.front().Modulo = nModulos::Todos;
    for (const nModulos& m : {nModulos{{2}}, nModulos{{3, 5}}, nModulos{}}) {
        actions.clear();
        dc.GerarPrincAction(actions, m);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0]->Modulo, nModulos::Todos);
    }
    // The same rule holds for an action added in code through nAddAcao: marked for every module,
    // it is offered when only module 3 runs.
    nAcaoDef todos{"02 Movimentos", "Para Todos"};
    todos.modulo = nModulos::Todos;
    actions.clear();
    nAddAcao(actions, nModulos{{3}}, dc, todos);
    EXPECT_EQ(actions.size(), 1u);
}

VESC_DB_TEST_SUITE(RegistrationTest);

} // namespace
