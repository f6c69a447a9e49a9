// Metering configuration: exclusive pairs, the window set-up, detail pages, menus, cascading delete.
#include "DbTest.h"
#include "FakeForm.h"
#include "SuiteClasses.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "vEscDMCfgApontModulo_U.h"

// Declared by hand so the fixture can call it. The signature must match the definition in
// RegistroConfiguration.cpp, or the link fails.
void register_configuration(const QString& package, bool load);

namespace {

// Fixture that registers the folder's classes around each test, opens modules by class name and
// reads results back from the tables with separate queries.
class CfgApont : public DbTest {
protected:
    void SetUp() override
    {
        // The tests create their modules by name through CriarDM, so the classes have to be
        // registered before a test body runs.
        register_configuration(QStringLiteral("vEscPar"), true);
        suiteRegisterClasses();
        DbTest::SetUp();
        // A skip in the base SetUp returns only from that method, so it has to be tested here
        // before the schema is created.
        if (IsSkipped())
            return;
        createSchema();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown after a skipped SetUp too, so the registration is undone in
        // that case as well.
        DbTest::TearDown();
        register_configuration(QStringLiteral("vEscPar"), false);
    }
    // Creates the module by its registered name, casts it to T, then sets the connection before
    // Open. Configurar runs only when a form is given; without one the module has no check list,
    // which some tests rely on.
    template <typename T = TnDMClientDataSet>
    nDMPtr<T> abrir(const QString& classe, FakeForm* form = nullptr)
    {
        nDMPtr<TnDataModule> dm = CriarDM(classe);
        // release() passes ownership to the new pointer, so the module is not destroyed when dm
        // goes out of scope.
        nDMPtr<T> reg(dynamic_cast<T*>(dm.release()));
        EXPECT_TRUE(reg) << classe.toStdString();
        reg->setConexao(&con());
        reg->Open();
        if (form)
            reg->Configurar(form);
        return reg;
    }
    nDMPtr<TvEscDMCfgApontModulo> cabecalho(FakeForm* form = nullptr)
    {
        return abrir<TvEscDMCfgApontModulo>(QStringLiteral("TvEscDMCfgApontModulo"), form);
    }
    // Reads the table and not the dataset, so it shows only what was really posted. The marker
    // <nenhum> tells a missing row from an empty list.
    QString gravado(int codigo)
    {
        nQuery q(con(), QStringLiteral("select MODULOSUBDIVISAO from CFGAPONTMODULO where CODIGOCFGAPONT = :c"));
        q.bind(QStringLiteral("c"), codigo).exec();
        return q.next() ? q.asString(QStringLiteral("MODULOSUBDIVISAO")) : QStringLiteral("<nenhum>");
    }
    int contar(const char* tabela)
    {
        nQuery q(con(), QStringLiteral("select count(*) N from %1").arg(QLatin1String(tabela)));
        q.exec();
        return q.next() ? q.asInt("N") : -1;
    }
    // Posts the values and turns a field error into "FIELD: message"; an empty string means the
    // post was accepted. Other exception types pass through and fail the test.
    QString recusa(TnDMClientDataSet& dm, const nCamposDigitados& valores, nModoPost modo = nModoPost::Automatico)
    {
        try {
            dm.post(valores, modo);
        } catch (const EnField& e) {
            return e.fieldName() + ": " + e.message();
        }
        return {};
    }
};

// The expected texts start with the field name because recusa puts it there. This one belongs to
// codes 45 and 46, kAtivos to 60 and 61, kProtocolo to 120 and 121.
const QString kProdutos =
    QStringLiteral("MODULOSUBDIVISAO: Detalhamento de Produtos (por NF) e (por item) são exclusivos, selecione uma das opções.");
const QString kAtivos = QStringLiteral("MODULOSUBDIVISAO: Ativos e Processados são exclusivos, selecione uma das opções.");
const QString kProtocolo =
    QStringLiteral("MODULOSUBDIVISAO: Protocolo e Protocolo Itens são exclusivos, selecione uma das opções.");

} // namespace

TEST_P(CfgApont, NewConfigurationTakesTheNextCodeAndNoDefaults)
{
    auto dm = cabecalho();
    // No code is given, so the module numbers the records 1 and 2. The second post gives a caption
    // instead of a code, and it is stored as 40.
    dm->post({{"DESCRCFGAPONT", "Padrão"}, {"MODULOSUBDIVISAO", "1;80"}});
    dm->post({{"DESCRCFGAPONT", "Fiscal"}, {"MODULOSUBDIVISAO", "Fiscal - Entradas e Saídas"}});
    nQuery q(con(), QStringLiteral("select CODIGOCFGAPONT, MODULOSUBDIVISAO, CONTARPARTDOBRADA, CONTARLCTOGER, "
                                   "CONSOLIDCONTACAIXA, DETALHARESTAB from CFGAPONTMODULO order by 1"));
    q.exec();
    QStringList l;
    while (q.next())
        l << QStringLiteral("%1 %2 %3%4%5%6")
                 .arg(q.asInt("CODIGOCFGAPONT"))
                 .arg(q.asString("MODULOSUBDIVISAO"), q.asString("CONTARPARTDOBRADA"), q.asString("CONTARLCTOGER"),
                      q.asString("CONSOLIDCONTACAIXA"), q.asString("DETALHARESTAB"));
    // Each entry is the code, the list and the four flags: "2 40 0000" is record 2 with list 40
    // and every flag at 0, though none was posted.
    EXPECT_EQ(l, QStringList({"1 1;80 0000", "2 40 0000"}));
    EXPECT_FALSE(recusa(*dm, {{"DESCRCFGAPONT", "Sem subdivisões"}}).isEmpty()) << "kinds of record are required";
    EXPECT_FALSE(recusa(*dm, {{"DESCRCFGAPONT", "X"}, {"MODULOSUBDIVISAO", "999"}}).isEmpty());
}

TEST_P(CfgApont, TickingOneMemberOfAPairUnticksTheOther)
{
    FakeForm form;
    auto dm = cabecalho(&form);
    dm->post({{"DESCRCFGAPONT", "Pares"}, {"MODULOSUBDIVISAO", "1;45;60;120"}});
    struct Caso {
        int codigo;
        const char* esperado;
    };
    // The cases build on each other, as each starts from the list the one before posted. Ticking
    // 46 in 1;45;60;120 drops 45; the next case puts 45 back, which is why the case for 61 expects
    // it. Code 80 drops nothing and takes its place in numeric order.
    const Caso casos[] = {
        {46, "1;46;60;120"}, {45, "1;45;60;120"}, {61, "1;45;61;120"}, {60, "1;45;60;120"},
        {121, "1;45;60;121"}, {120, "1;45;60;120"}, {80, "1;45;60;80;120"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        dm->cds().Edit();
        dm->MarcarSubdivisao(c.codigo, true);
        // Checked twice: in the dataset before Post, then in the table after it.
        EXPECT_EQ(dm->cds()["MODULOSUBDIVISAO"].asString(), QString::fromLatin1(c.esperado));
        dm->cds().Post();
        EXPECT_EQ(gravado(1), QString::fromLatin1(c.esperado));
    }
    // Unticking never ticks the partner.
    dm->cds().Edit();
    dm->MarcarSubdivisao(45, false);
    EXPECT_EQ(dm->cds()["MODULOSUBDIVISAO"].asString(), QStringLiteral("1;60;80;120"));
    dm->cds().Cancel();
}

TEST_P(CfgApont, BothMembersOfAPairAreRefusedInTheWindow)
{
    // Inserted by SQL to get past the module's checks, so the rows can hold both members of a
    // pair. Row 1 breaks two pairs at once, which shows which is reported first.
    con().exec("insert into CFGAPONTMODULO (CODIGOCFGAPONT, DESCRCFGAPONT, MODULOSUBDIVISAO, CONTARPARTDOBRADA, "
               "CONTARLCTOGER, CONSOLIDCONTACAIXA, DETALHARESTAB) values (1, 'Fora da janela', '45;46;60;61', '0', '0', '0', '0')");
    con().exec("insert into CFGAPONTMODULO (CODIGOCFGAPONT, DESCRCFGAPONT, MODULOSUBDIVISAO, CONTARPARTDOBRADA, "
               "CONTARLCTOGER, CONSOLIDCONTACAIXA, DETALHARESTAB) values (2, 'Protocolos', '120;121', '0', '0', '0', '0')");
    {
        FakeForm form;
        auto dm = cabecalho(&form);
        // The products pair is checked first.
        EXPECT_EQ(recusa(*dm, {{"CODIGOCFGAPONT", "1"}, {"DESCRCFGAPONT", "Alterada"}}), kProdutos);
        // Drops the refused values, so the next post starts again from the stored record.
        dm->cds().Cancel();
        EXPECT_EQ(recusa(*dm, {{"CODIGOCFGAPONT", "1"}, {"MODULOSUBDIVISAO", "1;45;46"}}), kProdutos);
        dm->cds().Cancel();
        EXPECT_EQ(recusa(*dm, {{"CODIGOCFGAPONT", "1"}, {"MODULOSUBDIVISAO", "60;61"}}), kAtivos);
        dm->cds().Cancel();
        // Only the description changes, yet the stored 120;121 causes a refusal: the check looks
        // at the record's list, not just at posted fields.
        EXPECT_EQ(recusa(*dm, {{"CODIGOCFGAPONT", "2"}, {"DESCRCFGAPONT", "Alterada"}}), kProtocolo);
        dm->cds().Cancel();
        EXPECT_EQ(gravado(1), QStringLiteral("45;46;60;61")) << "nothing posted";
        // One member of each pair is accepted. The code already exists, so the post updates that
        // row instead of adding one.
        EXPECT_EQ(recusa(*dm, {{"CODIGOCFGAPONT", "1"}, {"MODULOSUBDIVISAO", "1;45;60"}}), QString());
        EXPECT_EQ(gravado(1), QStringLiteral("1;45;60"));
    }
    // Without the window (no check list) the pairs are not checked.
    auto dm = cabecalho();
    // The same post was refused above, when the module had a form.
    EXPECT_EQ(recusa(*dm, {{"CODIGOCFGAPONT", "2"}, {"DESCRCFGAPONT", "Alterada"}}), QString());
}

TEST_P(CfgApont, PayrollFiltersInTheIntervalSyntax)
{
    auto dm = cabecalho();
    // Items are separated by semicolons and a range is written with two dots, so 1;3..5 is
    // accepted.
    EXPECT_EQ(recusa(*dm, {{"DESCRCFGAPONT", "Folha"}, {"MODULOSUBDIVISAO", "60"}, {"CODIGOTIPOCALC", "1;3..5"},
                           {"CODIGOTIPOCONTR", "2"}}),
              QString());
    const QString r = recusa(*dm, {{"DESCRCFGAPONT", "Folha"}, {"MODULOSUBDIVISAO", "60"}, {"CODIGOTIPOCALC", "1;x"}});
    // Only the field prefix is compared, so the wording of the message may change without breaking
    // the test.
    EXPECT_TRUE(r.startsWith(QStringLiteral("CODIGOTIPOCALC: "))) << r.toStdString();
    dm->cds().Cancel();
    // Both ends are numbers here; the refusal comes from the range running backwards, from 9 to 2.
    EXPECT_TRUE(recusa(*dm, {{"DESCRCFGAPONT", "Folha"}, {"MODULOSUBDIVISAO", "60"}, {"CODIGOTIPOCONTR", "9..2"}})
                    .startsWith(QStringLiteral("CODIGOTIPOCONTR: ")));
}

TEST_P(CfgApont, WindowSetUpAndDetailPages)
{
    FakeForm form;
    auto dm = cabecalho(&form);
    FakeControl* lista = form.control(QStringLiteral("MODULOSUBDIVISAO"));
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->listHeight, 25);
    // ASSERT and not EXPECT, because the next lines index both entries.
    ASSERT_EQ(dm->detalhes().size(), 2u);
    EXPECT_EQ(dm->detalhes()[0]->ClassName(), QStringLiteral("TvEscDMCfgApontModuloData"));
    EXPECT_EQ(dm->detalhes()[1]->ClassName(), QStringLiteral("TvEscDMCfgApontModuloDet"));

    // The service that the detail record below refers to by code 7.
    con().exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT) values (7, 'Escrituração')");
    dm->post({{"DESCRCFGAPONT", "Com detalhes"}, {"MODULOSUBDIVISAO", "1;40"}});
    dm->post({{"DESCRCFGAPONT", "Outra"}, {"MODULOSUBDIVISAO", "80"}});
    // The second post leaves the master on configuration 2. The details take their code from the
    // current master record, so it has to move back to 1 before they are posted.
    dm->cds().Locate(QStringLiteral("CODIGOCFGAPONT"), 1);
    TnDMClientDataSet& datas = *dm->detalhes()[0];
    TnDMClientDataSet& servicos = *dm->detalhes()[1];
    // Captions are turned into codes: this row is stored as module 5 with date rule 2. The next
    // one gives no date rule and gets 1.
    datas.post({{"CODIGOMODULO", "Fiscal"}, {"AVALIARDATA", "Data/Hora Digitação"}}, nModoPost::Inserir);
    datas.post({{"CODIGOMODULO", "2"}}, nModoPost::Inserir);
    servicos.post({{"MODULOSUBDIVISAO", "Protocolo - Movimento"}, {"CODIGOSERVICOESCRIT", "7"}}, nModoPost::Inserir);
    // Inserir forces a new record. In the automatic mode an existing key would lead to an update,
    // and the duplicate would not show.
    EXPECT_FALSE(recusa(datas, {{"CODIGOMODULO", "5"}, {"AVALIARDATA", "1"}}, nModoPost::Inserir).isEmpty()) << "duplicate key";
    datas.cds().Cancel();

    nQuery q(con(), QStringLiteral("select CODIGOCFGAPONT, CODIGOMODULO, AVALIARDATA from CFGAPONTMODULODATA order by 2"));
    q.exec();
    QStringList l;
    while (q.next())
        l << QStringLiteral("%1:%2=%3").arg(q.asInt("CODIGOCFGAPONT")).arg(q.asInt("CODIGOMODULO")).arg(q.asInt("AVALIARDATA"));
    // Read as configuration:module=date rule and sorted by module, so the row posted second comes
    // first.
    EXPECT_EQ(l, QStringList({"1:2=1", "1:5=2"}));
    EXPECT_EQ(PegarValorCampo(con(), "CFGAPONTMODULODET", "MODULOSUBDIVISAO", "CODIGOCFGAPONT = 1").toInt(), 122);

    // Deleting the configuration takes its details with it; the other configuration keeps its own.
    dm->cds().Delete();
    // Only the master record is deleted here, so the empty detail tables show that the delete
    // cascades.
    EXPECT_EQ(contar("CFGAPONTMODULODATA"), 0);
    EXPECT_EQ(contar("CFGAPONTMODULODET"), 0);
    EXPECT_EQ(gravado(2), QStringLiteral("80"));
}

TEST_P(CfgApont, MenuEntries)
{
    nModulos modulos;
    // With both modules running, each class is expected to add two actions: its own and one for
    // the other module.
    modulos.codes = {nModulos::vEsc, vEscModuloOutroCfgApont};
    struct Esperado {
        const char* classe;
        const char* caption;
        int indice;
        bool menu;
        bool direito;
    };
    // Only the record module of the configuration itself creates a menu entry, and only the two
    // configuration classes control a right. The rows for the consultations mirror what their
    // constructors pass to vEscMenusCfgApont, such as 0, false, true for TvEscDCCfgApontModulo.
    const Esperado esperados[] = {
        {"TvEscDMCfgApontModulo", "Configuração Apontamentos", 1, true, true},
        {"TvEscDCCfgApontModulo", "Configuração Apontamentos", 0, false, true},
        {"TvEscDMCfgApontModuloData", "Configuração Módulo Data Geração", 0, false, false},
        {"TvEscDCCfgApontModuloData", "Configuração Módulo Data Geração", 0, false, false},
        {"TvEscDMCfgApontModuloDet", "Configuração Serviço Escritório", 0, false, false},
        {"TvEscDCCfgApontModuloDet", "Configuração Serviço Escritório", 0, false, false},
    };
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.classe);
        auto dm = CriarDM(QString::fromLatin1(e.classe));
        // The object type follows the class prefix: 1 for the TvEscDM classes, 2 for the TvEscDC
        // consultations.
        EXPECT_EQ(int(dm->PegarTipoObjeto()), QByteArray(e.classe).startsWith("TvEscDM") ? 1 : 2);
        TnActionList acoes;
        dm->GerarPrincAction(acoes, modulos);
        ASSERT_EQ(acoes.size(), 2u);
        EXPECT_EQ(acoes[0]->Category, QStringLiteral("10 Configurações"));
        EXPECT_EQ(acoes[0]->Caption, QString::fromUtf8(e.caption));
        EXPECT_EQ(acoes[0]->Index, e.indice);
        EXPECT_EQ(acoes[0]->CriarMenu, e.menu);
        EXPECT_EQ(acoes[0]->ControlaDireito, e.direito);
        EXPECT_EQ(acoes[0]->Name, QStringLiteral("act") + QString::fromLatin1(e.classe));
        // The second action is the same for all six classes, so it is checked against fixed values
        // and not the table.
        EXPECT_EQ(acoes[1]->Category, QStringLiteral("10 Configurações\\40 Organizacional"));
        EXPECT_EQ(acoes[1]->Index, 20);
        EXPECT_FALSE(acoes[1]->CriarMenu);
        EXPECT_FALSE(acoes[1]->ControlaDireito);
        EXPECT_EQ(acoes[1]->Modulo, vEscModuloOutroCfgApont);
    }
    // Only this module's entries when the other module is not running.
    auto dm = CriarDM(QStringLiteral("TvEscDMCfgApontModulo"));
    TnActionList acoes;
    dm->GerarPrincAction(acoes, nModulos{});
    EXPECT_EQ(acoes.size(), 1u);
}

TEST_P(CfgApont, ConsultationListsCodeAndDescription)
{
    auto dm = cabecalho();
    dm->post({{"DESCRCFGAPONT", "B"}, {"MODULOSUBDIVISAO", "1"}});
    // Posted with descriptions in reverse order, so that sorting by code and sorting by
    // description give different first rows.
    dm->post({{"DESCRCFGAPONT", "A"}, {"MODULOSUBDIVISAO", "80"}});
    // Opened after the posts, so its query already finds both records.
    auto c = abrir(QStringLiteral("TvEscDCCfgApontModulo"));
    EXPECT_EQ(c->cds().FieldCount(), 2);
    c->cds().First();
    EXPECT_EQ(c->cds()["CODIGOCFGAPONT"].asInteger(), 1);
    EXPECT_EQ(c->cds()["DESCRCFGAPONT"].asString(), QStringLiteral("B"));
    // The size is asserted first because the next line reads entry 0, the index that the
    // consultation's constructor adds.
    ASSERT_EQ(c->cds().Indexes().size(), 1u);
    EXPECT_EQ(c->cds().Indexes()[0].caption, QStringLiteral("Código Cfg"));
}

// GoogleTest runs TEST_P bodies only for an instantiated suite; without this line the tests above
// would not run.
VESC_DB_TEST_SUITE(CfgApont);
