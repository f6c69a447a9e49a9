/*
 * Runs the task catalogue, branch link, movement and query modules against a test database,
 * checking what they store and how they refuse bad input. SetUp prepares the schema, mask, users
 * and one branch; catalogo then adds a heading and an analytic task through the module itself, and
 * the tests build on those rows. Stored values are read back with separate queries, so a value
 * still pending in a dataset does not count. The current selection and the extra field editor are
 * set through calls that outlast a test, so both have to be reset.
 */
#include "DbTest.h"
#include "FakeForm.h"
#include "SuiteClasses.h"
#include "TarefaFixture.h"
#include "TnpqPowerParam.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nPlanoClassificado.h"
#include "nSQL.h"
#include "nSelecaoParams.h"
#include "vEscDCTarefa_U.h"
#include "vEscDCTarefaRelatorio_U.h"
#include "vEscDMTarefa_U.h"
#include "vEscDMTarefaEstab_U.h"
#include "vEscDMTarefaMovim_U.h"

using namespace tarefaFixture;

namespace {
// Creates a module without a window and opens its dataset, with the connection set before anything
// can query. Unlike processo in the fixture it skips the configuring calls, so a test that depends
// on AntesConfigurar or DepoisConfigurar makes them itself.
template <typename T>
nDMPtr<T> abrir(nDMConexao& con)
{
    nDMPtr<T> dm(new T());
    dm->setConexao(&con);
    dm->DataModuleCreate();
    dm->Open();
    return dm;
}

// Answers selection parameters from a map. The name is upper-cased before the lookup, so the keys
// must be in upper case: DataTarefa_MAIORIGUAL finds DATATAREFA_MAIORIGUAL. An absent name gives
// an invalid QVariant.
class FakeSelecao : public nSelecaoParams {
public:
    QVariant valorParametro(const QString& name) const override { return values.value(name.toUpper()); }
    QVariantMap values;
};

class CadastrosTarefa : public DbTest {
protected:
    void SetUp() override
    {
        suiteRegisterClasses();
        DbTest::SetUp();
        // A skip raised in the base setup returns only from that function, so this one must leave
        // as well before it touches the database.
        if (IsSkipped())
            return;
        createSchema();
        // Differs from the user 9 that movimento writes, so the movement test can tell who saved
        // last.
        con().setCodigoUsuario(4);
        mascara(con(), "9.99.999");
        usuario(con(), 4, "Ana");
        usuario(con(), 5, "Bruno");
        empresa(con(), 1, "Alfa");
        estab(con(), 1, 1, "Alfa Matriz");
    }
    void TearDown() override
    {
        // The selection set by a test is a local object of that test; clearing it here also covers
        // a test that ended early on a failed ASSERT.
        nSetSelecaoAtual(nullptr);
        DbTest::TearDown();
    }

    // A heading "1" and an analytic monthly task "1.01" (code 2).
    nDMPtr<TvEscDMTarefa> catalogo()
    {
        auto dm = abrir<TvEscDMTarefa>(con());
        // The heading goes first, because a second-level task is refused while its first-level
        // heading is missing.
        dm->post({{"CODIGOTAREFA", "1"}, {"TIPOTAREFA", "1"}, {"CLASSIFTAREFA", "1"}, {"DESCRTAREFA", "Fiscal"},
                  {"DESCRTAREFARESUM", "Fiscal"}});
        dm->post({{"CODIGOTAREFA", "2"}, {"TIPOTAREFA", "2"}, {"CLASSIFTAREFA", "1.1"}, {"DESCRTAREFA", "Apuração ICMS"},
                  {"DESCRTAREFARESUM", "ICMS"}, {"PERIODOTAREFA", "4"}, {"PERIODOTAREFAMES", "1;2;3"},
                  {"PERIODOTAREFADIA", "10"}, {"VCTOSABDOMFER", "1"}});
        // The module comes back open for further posts. A test that needs only the rows can drop
        // it, as they are already stored.
        return dm;
    }
    QVariant valor(const QString& campo, int codigo)
    {
        return PegarValorCampo(con(), "TAREFA", campo, "CODIGOTAREFA = " + QString::number(codigo));
    }
};

// Runs f and expects an EnField for the given field. Reaching the line after f means the input was
// accepted, which is recorded as a failure. The message is compared only when one is given, and an
// exception that is no EnField passes through to the test.
void esperarRecusa(const std::function<void()>& f, const QString& campo, const QString& mensagem = {})
{
    try {
        f();
        ADD_FAILURE() << "accepted";
    } catch (const EnField& e) {
        EXPECT_EQ(e.fieldName(), campo);
        if (!mensagem.isEmpty()) {
            EXPECT_EQ(e.message(), mensagem);
        }
    }
}
} // namespace

TEST_P(CadastrosTarefa, ClassificacaoFormatadaPelaMascaraEArvoreConferida)
{
    auto dm = catalogo();
    EXPECT_EQ(valor("CLASSIFTAREFA", 2).toString(), "1.01");   // typed "1.1" under 9.99.999
    EXPECT_EQ(valor("PERIODOTAREFAMES", 2).toString(), "1;2;3");
    struct Caso {
        const char* nome;
        nCamposDigitados campos;
        const char* mensagem;
    };
    // Each case breaks one rule against the catalogue's "1" (heading) and "1.01" (analytic): "2"
    // is analytic on the first level, "3.01" has no heading "3", "1.01.001" would hang below an
    // analytic task, "1.01" is taken, and "1" already belongs to the heading.
    const Caso casos[] = {
        {"analitica no primeiro nivel", {{"TIPOTAREFA", "2"}, {"CLASSIFTAREFA", "2"}, {"PERIODOTAREFA", "1"}},
         "Contas c/ 1 nível devem ser Título!"},
        {"sem titulo do nivel anterior", {{"TIPOTAREFA", "2"}, {"CLASSIFTAREFA", "3.01"}, {"PERIODOTAREFA", "1"}},
         "Falta conta título nivel anterior!"},
        {"analitica sob analitica", {{"TIPOTAREFA", "2"}, {"CLASSIFTAREFA", "1.01.001"}, {"PERIODOTAREFA", "1"}},
         "Falta conta título!"},
        {"classificacao repetida", {{"TIPOTAREFA", "2"}, {"CLASSIFTAREFA", "1.01"}, {"PERIODOTAREFA", "1"}},
         "Conta existente!"},
        {"analitica igual a titulo", {{"TIPOTAREFA", "2"}, {"CLASSIFTAREFA", "1"}, {"PERIODOTAREFA", "1"}},
         "Classificação já existe para conta título!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The table is const, so a copy is completed. With both descriptions filled in, a missing
        // one cannot be the reason for the refusal.
        nCamposDigitados campos = c.campos;
        campos.push_back({"DESCRTAREFA", "x"});
        campos.push_back({"DESCRTAREFARESUM", "x"});
        esperarRecusa([&] { dm->post(campos, nModoPost::Inserir); }, "CLASSIFTAREFA", QString::fromUtf8(c.mensagem));
    }
    // A heading that still has subordinates cannot be deleted; the analytic task can.
    ASSERT_TRUE(dm->cds().Locate("CODIGOTAREFA", 1));
    esperarRecusa([&] { dm->cds().Delete(); }, "CLASSIFTAREFA", "Conta com subordinadas no plano!");
    ASSERT_TRUE(dm->cds().Locate("CODIGOTAREFA", 2));
    dm->cds().Delete();
    // With "1.01" gone, the heading refused a moment ago can be deleted.
    ASSERT_TRUE(dm->cds().Locate("CODIGOTAREFA", 1));
    dm->cds().Delete();
    EXPECT_EQ(contar(con(), "TAREFA"), 0);
}

TEST_P(CadastrosTarefa, SemMascaraConfiguradaAClassificacaoERecusada)
{
    // Overrides the mask from SetUp before the module is opened.
    mascara(con(), QString());
    auto dm = abrir<TvEscDMTarefa>(con());
    // This refusal is checked as a general EnError by its message alone; esperarRecusa would
    // demand an EnField and a field name.
    try {
        dm->post({{"TIPOTAREFA", "1"}, {"CLASSIFTAREFA", "1"}, {"DESCRTAREFA", "x"}, {"DESCRTAREFARESUM", "x"}});
        ADD_FAILURE() << "accepted";
    } catch (const EnError& e) {
        EXPECT_EQ(e.message(), vEscSTarefaSemMascara);
    }
    EXPECT_EQ(contar(con(), "TAREFA"), 0);
    // The typing help needs the mask too, so it throws instead of returning the text.
    EXPECT_THROW(dm->ClassifTarefaKeyUp('1', "1"), EnError);
}

TEST_P(CadastrosTarefa, DiaDentroDoLimiteDoPeriodoECodigoDe1a9999)
{
    auto dm = catalogo();
    struct Caso {
        const char* periodo;
        const char* dia;
        const char* limite;   // null: accepted
        const char* caption;
    };
    // The limits are 7 for period 1, 10 for 2, 15 for 3 and 31 for 4, while period 0 accepts even
    // 99. The order matters, since all cases alter the same row: period 4 needs the months that
    // saving period 1 clears, so it comes first, and the period 0 case comes last because the
    // checks after the loop read what it leaves.
    const Caso casos[] = {
        {"4", "31", nullptr, ""},       {"4", "32", "31", "Dia Mês"},   {"1", "7", nullptr, ""},
        {"1", "8", "7", "Dia Semana"},  {"2", "11", "10", "Dia Decêndio"}, {"3", "16", "15", "Dia Quinzena"},
        {"3", "15", nullptr, ""},       {"0", "99", nullptr, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.periodo) + " " + c.dia);
        // The day goes first: period 0 disables it.
        const nCamposDigitados campos{{"CODIGOTAREFA", "2"}, {"PERIODOTAREFADIA", c.dia}, {"PERIODOTAREFA", c.periodo}};
        if (c.limite) {
            esperarRecusa([&] { dm->post(campos, nModoPost::Alterar); }, "PERIODOTAREFADIA",
                          nFormat(vEscSValorPeriodoDiaInvalido, {c.limite, QString::fromUtf8(c.caption)}));
        } else {
            dm->post(campos, nModoPost::Alterar);
        }
    }
    // Period 0 stores day 0, no months and no shift rule.
    EXPECT_EQ(valor("PERIODOTAREFA", 2).toInt(), 0);
    // The last case posted day 99, which was accepted but stored as 0.
    EXPECT_EQ(valor("PERIODOTAREFADIA", 2).toInt(), 0);
    EXPECT_EQ(valor("VCTOSABDOMFER", 2).toInt(), 0);
    EXPECT_TRUE(valor("PERIODOTAREFAMES", 2).isNull());
    // 10000 is the first code past the range; a heading "2" on the first level is otherwise valid,
    // so only the code can be refused.
    esperarRecusa([&] {
        dm->post({{"CODIGOTAREFA", "10000"}, {"TIPOTAREFA", "1"}, {"CLASSIFTAREFA", "2"}, {"DESCRTAREFA", "x"},
                  {"DESCRTAREFARESUM", "x"}});
    }, "CODIGOTAREFA", "Código da tarefa inválido!");
}

TEST_P(CadastrosTarefa, MesesEPeriodoSeguemOTipoEOPeriodo)
{
    auto dm = catalogo();
    // A monthly task needs its months.
    esperarRecusa([&] { dm->post({{"CODIGOTAREFA", "2"}, {"PERIODOTAREFAMES", ""}}, nModoPost::Alterar); }, "PERIODOTAREFAMES");
    // Monthly to weekly clears the months on save.
    dm->post({{"CODIGOTAREFA", "2"}, {"PERIODOTAREFA", "1"}, {"PERIODOTAREFADIA", "3"}}, nModoPost::Alterar);
    EXPECT_TRUE(valor("PERIODOTAREFAMES", 2).isNull());
    EXPECT_EQ(valor("PERIODOTAREFADIA", 2).toInt(), 3);
    // Caption and enabled state follow the new period in the module that is already open. A weekly
    // task keeps its shift rule but has no months to enter.
    EXPECT_EQ(dm->cds()["PERIODOTAREFADIA"].caption(), "Dia Semana");
    EXPECT_TRUE(dm->cds()["VCTOSABDOMFER"].Enabled);
    EXPECT_FALSE(dm->cds()["PERIODOTAREFAMES"].Enabled);

    // Analytic to synthetic clears period, day and shift rule; refused once a branch holds the task.
    tarefa(con(), {3, 2, "1.02", "Guia", 4, "5", 20, 2});
    // The row was inserted behind the open dataset, which must be reloaded before the row can be
    // altered.
    dm->cds().Refresh();
    dm->post({{"CODIGOTAREFA", "3"}, {"TIPOTAREFA", "1"}}, nModoPost::Alterar);
    EXPECT_EQ(valor("PERIODOTAREFA", 3).toInt(), 0);
    EXPECT_EQ(valor("PERIODOTAREFADIA", 3).toInt(), 0);
    EXPECT_EQ(valor("VCTOSABDOMFER", 3).toInt(), 0);
    EXPECT_TRUE(valor("PERIODOTAREFAMES", 3).isNull());
    // A heading has neither a period nor a responsible user to enter.
    EXPECT_FALSE(dm->cds()["PERIODOTAREFA"].Enabled);
    EXPECT_FALSE(dm->cds()["CODIGOUSUARIORESP"].Enabled);

    tarefaEstab(con(), 1, 1, 2);
    esperarRecusa([&] { dm->post({{"CODIGOTAREFA", "2"}, {"TIPOTAREFA", "1"}}, nModoPost::Alterar); }, "TIPOTAREFA",
                  vEscSAlteracaoTipoFiliais);
    // The refused change must not have reached the table.
    EXPECT_EQ(valor("TIPOTAREFA", 2).toInt(), 2);
}

TEST_P(CadastrosTarefa, CamposExtrasSoParaTarefasAnaliticas)
{
    auto dm = catalogo();
    int chamadas = 0;
    // Takes the place of the extra field dialog: it adds two fields and counts its calls, which
    // shows whether DetalheTarefa asked for the editor at all.
    TvEscDMTarefa::setEditorCampos([&](TnpqFormCfgParam& editor) {
        ++chamadas;
        editor.AddItem("pProtocolo").setCaption("Protocolo");
        editor.AddItem("pEnviado", nParType::Boolean).setCaption("Enviado");
        return true;
    });
    ASSERT_TRUE(dm->cds().Locate("CODIGOTAREFA", 1));
    dm->DetalheTarefa();   // heading: nothing
    EXPECT_EQ(chamadas, 0);
    ASSERT_TRUE(dm->cds().Locate("CODIGOTAREFA", 2));
    dm->DetalheTarefa();
    dm->cds().Post();
    // The editor is held by the class and refers to the local counter, so it is removed before the
    // checks below, where a failed ASSERT would leave the test.
    TvEscDMTarefa::setEditorCampos({});
    EXPECT_EQ(chamadas, 1);
    // Parsing the stored text again shows that order, alias and type survive the round trip.
    const TnpqPowerParam campos = TnpqPowerParam::FromObjectText(valor("CAMPOTAREFA", 2).toString());
    ASSERT_EQ(campos.GetCount(), 2);
    EXPECT_EQ(campos.GetParams(0).Alias(), "pProtocolo");
    EXPECT_EQ(campos.GetParams(1).ParType(), nParType::Boolean);
}

TEST_P(CadastrosTarefa, ConsultaMostraClassificacaoEDescricaoNumaColuna)
{
    auto dm = catalogo();
    auto dc = abrir<TvEscDCTarefa>(con());
    // abrir leaves this step out, so it is called here before the columns are checked.
    dc->AntesConfigurar(nullptr);
    ASSERT_TRUE(dc->cds().Locate("CODIGOTAREFA", 2));
    // The value of an analytic task has a dot between classification and description, and the
    // displayed text has a space in its place, so both keep the same width. A heading has no dot
    // even in its value, as the check on "1" below shows.
    EXPECT_EQ(dc->cds()["DESCRTAREFA"].asString(), "1.01  .  Apuração ICMS");
    EXPECT_EQ(dc->cds()["DESCRTAREFA"].displayText(), "1.01     Apuração ICMS");
    EXPECT_EQ(dc->cds()["DESCRTAREFA"].caption(), "Classificação / Descrição");
    EXPECT_FALSE(dc->cds()["CLASSIFTAREFA"].Visible);
    ASSERT_TRUE(dc->cds().Locate("CODIGOTAREFA", 1));
    EXPECT_EQ(dc->cds()["DESCRTAREFA"].asString(), "1     Fiscal");
    EXPECT_EQ(nPlanoClassificado::descricaoComposta("1.02", 2, "Guia"), "1.02  .  Guia");

    auto rel = abrir<TvEscDCTarefaRelatorio>(con());
    rel->AntesConfigurar(nullptr);
    // Headings and analytic tasks are both listed.
    EXPECT_EQ(rel->cds().RecordCount(), 2);
    EXPECT_EQ(rel->cds()["TIPOTAREFA"].caption(), "T/A");
}

TEST_P(CadastrosTarefa, TarefaPorFilialSoAnaliticaEComDiaDoPeriodo)
{
    catalogo();
    // Task 3 is weekly and takes days up to 7; task 4 has period 0 and keeps no day.
    tarefa(con(), {3, 2, "1.02", "Semanal", 1, "", 2, 0});
    tarefa(con(), {4, 2, "1.03", "Indefinida", 0, "", 0, 0});
    auto dm = abrir<TvEscDMTarefaEstab>(con());
    esperarRecusa([&] { dm->post({{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTAREFA", "1"}}); }, "CODIGOTAREFA",
                  vEscSTipoNotSintetico);
    // Day 8 exceeds the weekly limit of 7 taken from the task. The message uses the link's own
    // caption "Dia Tarefa", not the catalogue's "Dia Semana".
    esperarRecusa([&] {
        dm->post({{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTAREFA", "3"}, {"PERIODOTAREFADIA", "8"}});
    }, "PERIODOTAREFADIA", nFormat(vEscSValorPeriodoDiaInvalido, {"7", "Dia Tarefa"}));
    // Discards the refused record before the valid ones are entered.
    dm->cds().Cancel();
    dm->post({{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTAREFA", "3"}, {"PERIODOTAREFADIA", "7"},
              {"PREVISAOHORA", "1:30"}, {"CODIGOUSUARIORESP", "5"}});
    dm->post({{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTAREFA", "4"}, {"PERIODOTAREFADIA", "9"}});
    // The typed "1:30" is stored in minutes, 60 + 30 = 90.
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAESTAB", "PREVISAOHORA", "CODIGOTAREFA = 3").toInt(), 90);
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAESTAB", "PERIODOTAREFADIA", "CODIGOTAREFA = 3").toInt(), 7);
    // Day 9 was accepted for the task of period 0 but stored as null, whereas the catalogue stores
    // 0 in that case.
    EXPECT_TRUE(PegarValorCampo(con(), "TAREFAESTAB", "PERIODOTAREFADIA", "CODIGOTAREFA = 4").isNull());
}

TEST_P(CadastrosTarefa, MovimentoGuardaUsuarioDataEOrigem)
{
    catalogo();
    TnpqPowerParam campos;
    campos.AddParam("pProtocolo", nParType::String, "Protocolo");
    // ValorParaSQL turns the layout text into a quoted literal, so it can be joined into the
    // statement.
    con().exec("update TAREFA set CAMPOTAREFA = " + ValorParaSQL(con(), campos.ObjectText(), nTipoCampo::Texto) +
               " where CODIGOTAREFA = 2");
    tarefa(con(), {3, 2, "1.02", "Semanal", 1, "", 2, 0});
    movimento(con(), 1, 1, 2, dt("10/03/2025"), 1);   // generated, user 9 on 01/01/2020
    movimento(con(), 1, 1, 2, dt("10/04/2025"), 1);
    movimento(con(), 1, 1, 3, dt("05/05/2025"), 1);

    FakeSelecao sel;
    sel.values = {{"DATATAREFA_MAIORIGUAL", QDate(2025, 3, 1)}, {"DATATAREFA_MENORIGUAL", QDate(2025, 4, 30)}};
    // Set before the module opens, because opening already applies the range: 01/03 to 30/04
    // admits both movements of task 2 and leaves out the one of 05/05.
    nSetSelecaoAtual(&sel);
    auto dm = abrir<TvEscDMTarefaMovim>(con());
    EXPECT_EQ(dm->cds().RecordCount(), 2);   // the period selection applies
    EXPECT_EQ(dm->PegarVerificaSelecao(), "DataTarefa_MAIORIGUAL;DataTarefa_MENORIGUAL");

    // Saved without a change: origin 2, last change kept.
    dm->post({{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTAREFA", "2"}, {"DATATAREFA", "10/04/2025"}},
             nModoPost::Alterar);
    const QString abril = "CODIGOTAREFA = 2 and DATATAREFA = " + ValorParaSQL(con(), QDate(2025, 4, 10), nTipoCampo::Data);
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "ORIGEMDADO", abril).toInt(), 2);
    // User 9 and the 2020 date are the values movimento wrote, so finding them again proves that
    // an unchanged save leaves them alone.
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "CODIGOUSUARIO", abril).toInt(), 9);
    EXPECT_EQ(nToDate(PegarValorCampo(con(), "TAREFAMOVIM", "DATAMOVIM", abril)), QDate(2020, 1, 1));

    // Completed by hand: origin 2, the saving user and now.
    dm->post({{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTAREFA", "2"}, {"DATATAREFA", "10/03/2025"},
              {"SITUACTAREFA", "1"}, {"OBSERVMOVIM", "Entregue"}},
             nModoPost::Alterar);
    const QString marco = "CODIGOTAREFA = 2 and DATATAREFA = " + ValorParaSQL(con(), QDate(2025, 3, 10), nTipoCampo::Data);
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "ORIGEMDADO", marco).toInt(), 2);
    // User 4 from SetUp has replaced the 9; the text checked below shows that user's name, Ana.
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "CODIGOUSUARIO", marco).toInt(), 4);
    // Only the day is compared, as the time of the save is not known beforehand.
    EXPECT_EQ(nToDate(PegarValorCampo(con(), "TAREFAMOVIM", "DATAMOVIM", marco)), QDate::currentDate());
    EXPECT_TRUE(dm->textoUltimaAlteracao().startsWith("Última alteração: Ana em "));

    // A new movement of a task with extra fields shows that task's layout; a task without keeps it.
    dm->cds().Append();
    // The layout has to follow the task as soon as its code is entered, before any Post.
    dm->cds()["CODIGOTAREFA"].setText("2");
    EXPECT_EQ(dm->definicoesMovimento(), campos.ObjectText());
    dm->cds()["CODIGOTAREFA"].setText("3");
    EXPECT_EQ(dm->definicoesMovimento(), campos.ObjectText());
    dm->cds().Cancel();

    // Imported rows carry origin 3.
    dm->setImportando(true);
    dm->post({{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTAREFA", "3"}, {"DATATAREFA", "12/03/2025"}},
             nModoPost::Inserir);
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "ORIGEMDADO", "CODIGOTAREFA = 3 and DATATAREFA = " +
                                                                     ValorParaSQL(con(), QDate(2025, 3, 12), nTipoCampo::Data))
                  .toInt(),
              3);
}

TEST_P(CadastrosTarefa, JanelasRecebemBotaoPainelEEstados)
{
    auto dm = catalogo();
    FakeForm form;
    // The form is attached first, and the record is moved to the analytic task before
    // DepoisConfigurar, so the detail action is expected to come out enabled.
    dm->setForm(&form);
    dm->AntesConfigurar(&form);
    ASSERT_TRUE(dm->cds().Locate("CODIGOTAREFA", 2));
    dm->DepoisConfigurar(&form);
    const FakeAction* b = form.button("Detalhe Tarefa");
    ASSERT_NE(b, nullptr);
    FakeAction* detalhe = form.action("actDetalheTarefa");
    // The lookup by caption and the lookup by action name must lead to the same object.
    ASSERT_EQ(detalhe, b);
    EXPECT_EQ(b->hint, "Configuração de campos extras para a tarefa");
    EXPECT_EQ(b->imageIndex, 129);
    EXPECT_EQ(b->shortCut, "F6");
    EXPECT_TRUE(detalhe->enabled);
    EXPECT_EQ(form.control("PERIODOTAREFAMES")->extraHeight, 47);
    EXPECT_EQ(form.control("CLASSIFTAREFA")->validChars, "0123456789.,");
    ASSERT_TRUE(form.control("CLASSIFTAREFA")->keyUp);
    // Comparing with the shared function under SetUp's mask checks that the editor is wired to it,
    // not the digit rule itself.
    EXPECT_EQ(form.control("CLASSIFTAREFA")->keyUp('1', "11"), ControlarDigitoClassificacao('1', "11", "9.99.999"));
    EXPECT_EQ(dm->cds()["PERIODOTAREFADIA"].ValidChars, "0123456789");
    dm->cds().Edit();
    // The caption must change during editing, and the window must be told that this field's
    // definition changed.
    dm->cds()["PERIODOTAREFA"].setText("2");
    EXPECT_EQ(dm->cds()["PERIODOTAREFADIA"].caption(), "Dia Decêndio");
    EXPECT_TRUE(form.definicoesAlteradas.contains("PERIODOTAREFADIA"));
    // Turning the task into a heading disables the action at once; the Cancel below drops both
    // edits.
    dm->cds()["TIPOTAREFA"].setText("1");
    EXPECT_FALSE(detalhe->enabled);
    dm->cds().Cancel();
    // The typing help of the classification editor follows the mask.
    EXPECT_EQ(dm->ClassifTarefaKeyUp('1', "11"), ControlarDigitoClassificacao('1', "11", "9.99.999"));
    EXPECT_EQ(dm->ClassifTarefaKeyUp(65, "1a"), "1a");   // other keys leave the text
    // The form was declared after dm and is destroyed before it, so the module must let go of it
    // first; the same holds for mov and janela below.
    dm->setForm(nullptr);

    // Gives the movement module a last change to show in its status panel.
    movimento(con(), 1, 1, 2, dt("10/03/2025"), 1);
    auto mov = abrir<TvEscDMTarefaMovim>(con());
    FakeForm janela;
    mov->setForm(&janela);
    mov->DepoisConfigurar(&janela);
    EXPECT_EQ(janela.statusPanels.value("pnlUltimaAlteracao"), 300);
    EXPECT_TRUE(janela.statusTexts.value("pnlUltimaAlteracao").startsWith("Última alteração: "));
    mov->setForm(nullptr);
}

// Tests written with TEST_P run only once their suite is instantiated, which is left to this
// macro.
VESC_DB_TEST_SUITE(CadastrosTarefa);
