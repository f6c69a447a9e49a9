/*
 * Tests the process that generates task movements and the one that lists them and saves them as
 * completed or open again. Both are driven as a command line would do it, by setting parameters as
 * text and running; the second is also driven step by step, where Montar builds the lines, Marcar
 * changes their ticks and a save writes them and builds the list again. Each line is addressed by
 * a value that holds its key and its stored state, so that value changes after a save. Dialogs are
 * answered by hooks shared by the whole program, which must be removed before the objects behind
 * them die.
 */
#include "DbTest.h"
#include "FakeForm.h"
#include "SuiteClasses.h"
#include "TarefaFixture.h"
#include "TnpqPowerParam.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "vEscDPBaixarTarefas_U.h"
#include "vEscDPGerarTarefaMovim_U.h"

using namespace tarefaFixture;

namespace {
// Definition of two extra fields, the first with a default and the second without. Stored values
// end with a bar each, so a movement generated from it holds "P-1||".
QString campoExtra()
{
    TnpqPowerParam campos;
    campos.AddParam("pProtocolo", nParType::String, "Protocolo").SetValue(QStringLiteral("P-1"));
    campos.AddParam("pPaginas", nParType::Integer, "Páginas");
    return campos.ObjectText();
}

// Three branches in two companies share task 10, which is monthly on day 5 and has the extra
// fields. Tasks 20 (days 15 and 31 in March) and 30 (no period) belong to branch 1/1 alone, so a
// test can tell filters by task, branch and period apart.
class GerarBaixar : public DbTest {
protected:
    void SetUp() override
    {
        suiteRegisterClasses();
        DbTest::SetUp();
        // A skip raised in the base set-up does not leave this function, so the return is what
        // keeps the rest from running for a skipped test.
        if (IsSkipped())
            return;
        createSchema();
        con().setCodigoUsuario(4);
        empresa(con(), 1, "Alfa");
        empresa(con(), 2, "Beta");
        estab(con(), 1, 1, "Alfa Matriz");
        estab(con(), 1, 2, "Alfa Filial");
        estab(con(), 2, 1, "Beta Matriz");
        tarefa(con(), {10, 2, "1.01", "Folha", 4, "3", 5, 0, 0, campoExtra()});
        tarefa(con(), {20, 2, "1.02", "Guias", 3, "", 0, 0});
        tarefa(con(), {30, 2, "1.03", "Balanço", 0, "", 0, 0});
        for (int e : {1, 2})
            tarefaEstab(con(), e, 1, 10);
        // The last argument is the user responsible at this branch; movements generated for 1/2
        // carry 7, while the other branches have nobody.
        tarefaEstab(con(), 1, 2, 10, 7);
        tarefaEstab(con(), 1, 1, 20);
        tarefaEstab(con(), 1, 1, 30);
    }
    // Runs also when an ASSERT leaves a test early. Without it the next test could call a dialog
    // object or a lambda whose captured locals no longer exist.
    void TearDown() override
    {
        nSetDialogs(nullptr);
        TvEscDPBaixarTarefas::setDialogoMovimento({});
        DbTest::TearDown();
    }
    // Reads one column of the movement with this key as text. A null column and an empty text both
    // come back as "", so a check against "" does not tell them apart.
    QString movim(const QString& campo, int e, int s, int t, const QDate& d)
    {
        return PegarValorCampo(con(), "TAREFAMOVIM", campo,
                               QString("CODIGOEMPRESA = %1 and CODIGOESTAB = %2 and CODIGOTAREFA = %3 and DATATAREFA = %4")
                                   .arg(e).arg(s).arg(t).arg(ValorParaSQL(con(), d, nTipoCampo::Data)))
            .toString();
    }
    // Prepares a listing of one task across the branches for March 2025, but does not build it:
    // the caller still has to call Montar or run the process. The open-only filter keeps its
    // default, so completed movements stay out until pAberta is set to "0".
    nDMPtr<TvEscDPBaixarTarefas> baixarPorTarefa(const QString& tarefa = "10")
    {
        auto dp = processo<TvEscDPBaixarTarefas>(con());
        dp->SetParam("pListar", "0");
        dp->SetParam("pCodigoTarefa", tarefa);
        dp->SetParam("pData", "01/03/2025");
        dp->SetParam("pDataFim", "31/03/2025");
        return dp;
    }
};
} // namespace

TEST_P(GerarBaixar, GerarPeloProcessoComParametrosEmTexto)
{
    auto dp = processo<TvEscDPGerarTarefaMovim>(con());
    dp->SetParam("pPeriodo", "0;3;4");
    dp->SetParam("pDataInicial", "01/03/2025");
    dp->SetParam("pDataFinal", "31/03/2025");
    dp->SetParam("pDataIndefinido", "15/04/2025");
    dp->SetParam("pCodigoEmpresa", "1");
    EXPECT_EQ(dp->ExecutarProcesso(), nResultadoProcesso::Concluido);
    // Company 2 is left out by the filter although it has task 10 too. Task 30 has no period and
    // lands on the date given for such tasks, outside the range.
    EXPECT_EQ(movimentos(con()), (QStringList{"1/1/10 05/03/2025", "1/1/20 15/03/2025", "1/1/20 31/03/2025",
                                              "1/1/30 15/04/2025", "1/2/10 05/03/2025"}));
    const QStringList textos = dp->FraListaMensagem().Textos();
    ASSERT_EQ(textos.size(), 3);
    EXPECT_EQ(textos[0], "Foi(ram) gerado(s) 5 movimento(s).");
    EXPECT_EQ(textos[1], "Foi(ram) atualizado(s) 0 movimento(s).");
    EXPECT_TRUE(textos[2].startsWith("Operação concluída! Tempo decorrido: "));
    EXPECT_EQ(dp->FraListaMensagem().Item(0).tipo, 4);
    EXPECT_EQ(dp->FraListaMensagem().Item(2).tipo, 1);
    EXPECT_EQ(movim("CODIGOUSUARIORESP", 1, 2, 10, dt("05/03/2025")), "7");
    EXPECT_EQ(movim("VALORMOVIM", 1, 1, 10, dt("05/03/2025")), "P-1||");

    // The same parameters meet the five rows just written, so they count as updated and not as
    // new. The new totals are at positions 0 and 1 again, so the message list starts afresh with
    // each run.
    dp->ExecutarProcesso();
    EXPECT_EQ(dp->FraListaMensagem().Textos()[0], "Foi(ram) gerado(s) 0 movimento(s).");
    EXPECT_EQ(dp->FraListaMensagem().Textos()[1], "Foi(ram) atualizado(s) 5 movimento(s).");
}

// A range over two years (a mistyped year) is generated only when the user confirms it.
TEST_P(GerarBaixar, FaixaDeMaisDeDoisAnosPerguntaAntes)
{
    struct Caso {
        const char* final;
        QStringList respostas;   // scripted answers; none left means the refusing answer
        int perguntas;
        nResultadoProcesso resultado;
    };
    const Caso casos[] = {
        {"01/03/2027", {}, 0, nResultadoProcesso::Concluido},         // exactly two years: no question
        {"02/03/2027", {}, 1, nResultadoProcesso::Interrompido},      // headless without an answer
        {"31/03/9999", {"Não"}, 1, nResultadoProcesso::Interrompido},
        {"02/03/2027", {"Sim"}, 1, nResultadoProcesso::Concluido},
    };
    for (const Caso& c : casos) {
        con().exec("delete from TAREFAMOVIM");
        nScriptedDialogs d(c.respostas);
        // The hook keeps a pointer to a local object, so it is reset at the end of the loop body
        // before that object goes.
        nSetDialogs(&d);
        auto dp = processo<TvEscDPGerarTarefaMovim>(con());
        dp->SetParam("pPeriodo", "4");
        dp->SetParam("pDataInicial", "01/03/2025");
        dp->SetParam("pDataFinal", c.final);
        EXPECT_EQ(dp->ExecutarProcesso(), c.resultado) << c.final;
        EXPECT_EQ(int(d.log.size()), c.perguntas) << c.final;
        if (c.resultado == nResultadoProcesso::Interrompido) {
            EXPECT_EQ(contar(con(), "TAREFAMOVIM"), 0) << c.final;
            // value(0) gives an empty text when there is no message, so a missing one fails the
            // comparison instead of stopping the program.
            EXPECT_EQ(dp->FraListaMensagem().Textos().value(0), vEscSTarefaFaixaLongaCancelada);
        } else {
            EXPECT_GT(contar(con(), "TAREFAMOVIM"), 0) << c.final;
        }
        nSetDialogs(nullptr);
    }
}

// Period 0 needs the date for tasks without a period, and the other periods tried here need the
// range. What is enabled is also required, and an empty choice switches both off.
TEST_P(GerarBaixar, PeriodoHabilitaAsDatas)
{
    auto dp = processo<TvEscDPGerarTarefaMovim>(con());
    TnpqPowerParam& p = dp->npqPowerParam();
    struct Caso {
        const char* periodo;
        bool faixa, indefinido;
    };
    const Caso casos[] = {{"0", false, true}, {"1", true, false}, {"0;4", true, true}, {"", false, false}};
    // All cases run on one process, so each must also undo the one before it: going from "0" to
    // "1" has to switch the single date off again.
    for (const Caso& c : casos) {
        dp->SetParam("pPeriodo", c.periodo);
        EXPECT_EQ(p.Param("pDataInicial").Enabled(), c.faixa) << c.periodo;
        EXPECT_EQ(p.Param("pDataFinal").Requerid(), c.faixa) << c.periodo;
        EXPECT_EQ(p.Param("pDataIndefinido").Enabled(), c.indefinido) << c.periodo;
        EXPECT_EQ(p.Param("pDataIndefinido").Requerid(), c.indefinido) << c.periodo;
    }
    // Only the indefinite tasks: no range needed.
    dp->SetParam("pPeriodo", "0");
    dp->SetParam("pDataIndefinido", "20/05/2025");
    dp->ExecutarProcesso();
    EXPECT_EQ(movimentos(con()), QStringList{"1/1/30 20/05/2025"});
    // A range period without its dates, or dates out of order, is refused before writing.
    dp->SetParam("pPeriodo", "4");
    // No range date has been set so far in this test, so the period alone causes the refusal.
    EXPECT_THROW(dp->ExecutarProcesso(), EnParam);
    dp->SetParam("pDataInicial", "02/03/2025");
    dp->SetParam("pDataFinal", "01/03/2025");
    try {
        dp->ExecutarProcesso();
        ADD_FAILURE() << "accepted";
    } catch (const EnParam& e) {
        EXPECT_EQ(e.alias(), "pDataInicial");
    }
    // The one row is from the earlier run for tasks without a period; neither refused run added to
    // it.
    EXPECT_EQ(contar(con(), "TAREFAMOVIM"), 1);
    TnActionList acoes;
    dp->GerarPrincAction(acoes, nModulos());
    ASSERT_EQ(acoes.size(), 1u);
    EXPECT_EQ(acoes[0]->Name, "actTvEscDPGerarTarefaMovim");
    EXPECT_EQ(acoes[0]->Category, "02 Movimentos\\05 Tarefas");
    EXPECT_EQ(acoes[0]->ShortCut, "Shift+Ctrl+F5");
    EXPECT_TRUE(acoes[0]->Separador);
}

TEST_P(GerarBaixar, MontarListaPorTarefaComFiltrosDeUsuarioEAbertas)
{
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    movimento(con(), 2, 1, 10, dt("05/03/2025"), 1, "1");
    // The last argument makes 7 the responsible user, which hides this movement from a listing
    // without a user filter.
    movimento(con(), 1, 2, 10, dt("05/03/2025"), 1, "0", {}, 7);
    movimento(con(), 1, 1, 10, dt("05/04/2025"), 1);   // outside the range
    auto dp = baixarPorTarefa();
    dp->SetParam("pOperacao", "Montar");
    dp->ExecutarProcesso();
    auto linhas = dp->linhas();
    ASSERT_EQ(linhas.size(), 1u);   // open ones without a responsible user
    // When listing by task, the value is company, branch, stored state and date. The third part is
    // the state as read from the database, not the tick on the screen.
    EXPECT_EQ(linhas[0].valor, "1|1|0|05/03/2025");
    EXPECT_EQ(linhas[0].caption, "05/03/2025 - 0001 - Alfa  0001 - Alfa Matriz");
    EXPECT_FALSE(linhas[0].marcada);

    dp->SetParam("pAberta", "0");
    EXPECT_TRUE(dp->linhas().empty());   // a parameter change empties the list
    dp->Montar();
    linhas = dp->linhas();
    // Completed movements now join the open ones and arrive already ticked. The one of user 7 is
    // still missing, as no user was asked for.
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[1].valor, "2|1|1|05/03/2025");
    EXPECT_TRUE(linhas[1].marcada);

    dp->SetParam("pCodigoUsuario", "7");
    dp->Montar();
    linhas = dp->linhas();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].valor, "1|2|0|05/03/2025");
}

// Ticking completes a movement and unticking reopens it. Both count as work by a user: the row
// gets origin 2, which a later generation leaves alone, and the completed one is checked to carry
// the connection's user.
TEST_P(GerarBaixar, GravarRegravaCadaLinhaNumaTransacao)
{
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    movimento(con(), 2, 1, 10, dt("05/03/2025"), 1, "1", "velho|");
    movimento(con(), 1, 1, 20, dt("15/03/2025"), 1, "1", "x|");
    auto dp = baixarPorTarefa();
    dp->SetParam("pAberta", "0");
    dp->Montar();
    // Ticks that came with the list are not changes, so there is nothing to save until one of them
    // is altered.
    EXPECT_FALSE(dp->SalvarHabilitado());
    int dialogos = 0;
    // The answer holds one text per extra field in their order; P-9 and 3 are stored as "P-9|3|".
    // Returning no list at all stands for a cancelled dialog.
    TvEscDPBaixarTarefas::setDialogoMovimento([&](const TnpqPowerParam& campos) -> std::optional<QStringList> {
        ++dialogos;
        EXPECT_EQ(campos.GetCount(), 2);
        return QStringList{"P-9", "3"};
    });
    dp->Marcar("1|1|0|05/03/2025", true);
    dp->Marcar("2|1|1|05/03/2025", false);   // reopened: loses its values
    EXPECT_TRUE(dp->SalvarHabilitado());
    dp->SalvarAlteracoes();
    EXPECT_FALSE(dp->SalvarHabilitado());
    // Two lines changed but only the completed one asks for values; a reopened line has none to
    // enter.
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(movim("SITUACTAREFA", 1, 1, 10, dt("05/03/2025")), "1");
    EXPECT_EQ(movim("VALORMOVIM", 1, 1, 10, dt("05/03/2025")), "P-9|3|");
    EXPECT_EQ(movim("ORIGEMDADO", 1, 1, 10, dt("05/03/2025")), "2");
    EXPECT_EQ(movim("CODIGOUSUARIO", 1, 1, 10, dt("05/03/2025")), "4");
    EXPECT_EQ(movim("SITUACTAREFA", 2, 1, 10, dt("05/03/2025")), "0");
    EXPECT_EQ(movim("VALORMOVIM", 2, 1, 10, dt("05/03/2025")), "");
    EXPECT_EQ(movim("ORIGEMDADO", 2, 1, 10, dt("05/03/2025")), "2");
    EXPECT_EQ(movim("SITUACTAREFA", 1, 1, 20, dt("15/03/2025")), "1");   // another task: untouched
    const auto& arvore = dp->FraArvoreMensagem();
    ASSERT_EQ(arvore.Count(), 1);
    // The total counts the ticked line alone, not the reopened one.
    EXPECT_EQ(arvore.Node(0).texto, "Total de tarefas baixadas 1");
    EXPECT_EQ(arvore.Node(0).tipo, 5);
    // The list was built again from the saved state.
    ASSERT_EQ(dp->linhas().size(), 2u);
    EXPECT_EQ(dp->linhas()[0].valor, "1|1|1|05/03/2025");

    // A ticked line of a task with extra fields asks again, also when it was ticked already; a cancelled
    // dialog stores no values.
    TvEscDPBaixarTarefas::setDialogoMovimento([&](const TnpqPowerParam&) -> std::optional<QStringList> {
        ++dialogos;
        return std::nullopt;
    });
    // The state part is 0 now because the first save reopened this movement; its former value with
    // 1 no longer names a line.
    dp->Marcar("2|1|0|05/03/2025", true);
    dp->SalvarAlteracoes();
    // One dialog came from the first save and two from this one, for the line ticked now and for
    // 1/1, which was ticked already.
    EXPECT_EQ(dialogos, 3);
    // Cancelling wipes the "P-9|3|" stored before, yet it does not stop the save: the newly ticked
    // line below is still completed.
    EXPECT_EQ(movim("VALORMOVIM", 1, 1, 10, dt("05/03/2025")), "");
    EXPECT_EQ(movim("SITUACTAREFA", 2, 1, 10, dt("05/03/2025")), "1");
}

TEST_P(GerarBaixar, GuardaDeConcorrenciaNaoTocaOQueOutroMudou)
{
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    movimento(con(), 2, 1, 10, dt("05/03/2025"), 1);
    auto dp = baixarPorTarefa();
    dp->Montar();
    dp->MarcarTodos(true);
    // Someone else completes the first movement meanwhile.
    openSecond()->exec("update TAREFAMOVIM set SITUACTAREFA = '1', CODIGOUSUARIO = 5, VALORMOVIM = 'outro|' where "
                       "CODIGOEMPRESA = 1");
    // The list still shows the first movement as open while its row is completed by now. The save
    // passes over that row without an error and goes on with the second.
    dp->SalvarAlteracoes();
    EXPECT_EQ(movim("CODIGOUSUARIO", 1, 1, 10, dt("05/03/2025")), "5");
    EXPECT_EQ(movim("VALORMOVIM", 1, 1, 10, dt("05/03/2025")), "outro|");
    EXPECT_EQ(movim("CODIGOUSUARIO", 2, 1, 10, dt("05/03/2025")), "4");
    EXPECT_EQ(dp->FraArvoreMensagem().Node(0).texto, "Total de tarefas baixadas 2");   // still counted
}

TEST_P(GerarBaixar, UmErroNoMeioDaGravacaoNaoDeixaNada)
{
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    movimento(con(), 2, 1, 10, dt("05/03/2025"), 1);
    auto dp = baixarPorTarefa();
    dp->Montar();
    dp->MarcarTodos(true);
    int n = 0;
    // Opened before the failure, because afterwards the first connection may be gone. It also sees
    // just what was committed, which is what the check on leftovers needs.
    auto segunda = openSecond();
    int pid = 0;
    if (isPg()) {
        auto q = con().query("select pg_backend_pid()");
        q.exec();
        q.next();
        pid = q.value(0).toInt();
    }
    TvEscDPBaixarTarefas::setDialogoMovimento([&](const TnpqPowerParam&) -> std::optional<QStringList> {
        // Each of the two ticked lines asks once, so the second call falls after the first line
        // has been dealt with. On PostgreSQL the dialog itself returns normally and the save fails
        // on the dropped connection; otherwise the exception comes straight from the dialog.
        if (++n == 2) {
            if (isPg())   // the connection drops in the middle of the save
                segunda->exec(QString("select pg_terminate_backend(%1)").arg(pid));
            else
                throw EnError("falha no meio");
        }
        return QStringList{"a", "1"};
    });
    // The two engines fail with different errors, so any exception is accepted.
    EXPECT_ANY_THROW(dp->Gravar());
    EXPECT_EQ(contar(*segunda, "TAREFAMOVIM", "SITUACTAREFA = '1' or ORIGEMDADO = 2"), 0);
    EXPECT_TRUE(dp->SalvarHabilitado());   // the ticks are still there to save again
    if (isPg())   // the test's own connection is gone: drop its schema from the second one
        segunda->exec("DROP SCHEMA IF EXISTS " + con().schema() + " CASCADE");
}

TEST_P(GerarBaixar, PorFilialELinhaDeComandoComMarcas)
{
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    movimento(con(), 1, 1, 20, dt("15/03/2025"), 1);
    movimento(con(), 1, 1, 20, dt("31/03/2025"), 1);
    // Headless: save directly, with the lines given by value.
    auto dp = processo<TvEscDPBaixarTarefas>(con());
    // The ticks are named before any list exists and are applied once the run has built it; the
    // parameters set after this one do not discard them. When listing by branch, the value is
    // task, state and date.
    dp->SetParam("pTarefa", "20|0|31/03/2025");
    dp->SetParam("pListar", "1");
    EXPECT_FALSE(dp->npqPowerParam().Param("pCodigoTarefa").Enabled());
    EXPECT_TRUE(dp->npqPowerParam().Param("pCodigoEmpresa").Requerid());
    EXPECT_EQ(dp->npqPowerParam().Param("pOrdem").NameOf("2"), "Descrição");
    dp->SetParam("pCodigoEmpresa", "1");
    dp->SetParam("pCodigoEstab", "1");
    dp->SetParam("pData", "01/03/2025");
    dp->SetParam("pDataFim", "31/03/2025");
    dp->SetParam("pOrdem", "3");
    dp->ExecutarProcesso();
    EXPECT_EQ(movim("SITUACTAREFA", 1, 1, 20, dt("31/03/2025")), "1");
    EXPECT_EQ(movim("SITUACTAREFA", 1, 1, 20, dt("15/03/2025")), "0");
    EXPECT_EQ(movim("ORIGEMDADO", 1, 1, 20, dt("15/03/2025")), "1");   // not named: not written
    // Rebuilt after saving (open ones only): by date.
    ASSERT_EQ(dp->linhas().size(), 2u);
    // Task 10 on 05/03 comes before task 20 on 15/03; the movement just completed has left the
    // list of open ones.
    EXPECT_EQ(dp->linhas()[0].caption, "05/03/2025 - 0010 - Folha");

    // An unknown line is refused before writing; "*" ticks every line.
    for (const char* marcas : {"99|0|01/03/2025", "*"}) {
        auto cli = processo<TvEscDPBaixarTarefas>(con());
        cli->SetParam("pTarefa", marcas);
        cli->SetParam("pListar", "1");
        cli->SetParam("pCodigoEmpresa", "1");
        cli->SetParam("pCodigoEstab", "1");
        cli->SetParam("pData", "01/03/2025");
        cli->SetParam("pDataFim", "31/03/2025");
        if (QString(marcas) == "*") {
            cli->ExecutarProcesso();
            // One movement was completed by the first process, and "*" completes the two that were
            // still open.
            EXPECT_EQ(contar(con(), "TAREFAMOVIM", "SITUACTAREFA = '1'"), 3);
        } else {
            EXPECT_THROW(cli->ExecutarProcesso(), EnParam);
            EXPECT_EQ(movim("SITUACTAREFA", 1, 1, 10, dt("05/03/2025")), "0");
        }
    }
}

// Saving completed lines again keeps the extra-field values they hold: the dialog opens on them and a
// save without the window writes them back. A run without the window changes only the lines it
// names: none named, nothing written; an unnamed completed line stays completed and generated.
TEST_P(GerarBaixar, RegravarGuardaOsValoresESoMudaAsLinhasNomeadas)
{
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1, "1", "P-7|2|");
    movimento(con(), 2, 1, 10, dt("05/03/2025"), 1, "1", "P-8|4|");
    movimento(con(), 1, 2, 10, dt("05/03/2025"), 1);
    // Tells an untouched row from one rewritten with equal values: a save would set origin 2, so
    // origin 1 together with the old change time shows that nothing was written.
    const auto naoTocado = [&](int e, int s, const char* situacao) {
        EXPECT_EQ(movim("SITUACTAREFA", e, s, 10, dt("05/03/2025")), situacao) << e << "/" << s;
        EXPECT_EQ(movim("ORIGEMDADO", e, s, 10, dt("05/03/2025")), "1") << e << "/" << s;
        // The fixture's change time, as each engine writes a timestamp as text.
        EXPECT_EQ(movim("DATAMOVIM", e, s, 10, dt("05/03/2025")).replace('T', ' ').left(19), "2020-01-01 08:00:00")
            << e << "/" << s;
    };

    // Without the window, naming no line: nothing is written; then naming the open line.
    const auto semJanela = [&](const char* marcas) {
        auto cli = baixarPorTarefa();
        cli->SetParam("pTarefa", marcas);
        cli->SetParam("pAberta", "0");
        cli->ExecutarProcesso();
    };
    semJanela("");
    naoTocado(1, 1, "1");
    naoTocado(2, 1, "1");
    naoTocado(1, 2, "0");
    semJanela("1|2|0|05/03/2025");
    EXPECT_EQ(movim("SITUACTAREFA", 1, 2, 10, dt("05/03/2025")), "1");
    EXPECT_EQ(movim("ORIGEMDADO", 1, 2, 10, dt("05/03/2025")), "2");
    naoTocado(1, 1, "1");
    naoTocado(2, 1, "1");

    // Without the window, naming a completed line: written with the values it holds.
    semJanela("1|1|1|05/03/2025");
    EXPECT_EQ(movim("VALORMOVIM", 1, 1, 10, dt("05/03/2025")), "P-7|2|");
    EXPECT_EQ(movim("SITUACTAREFA", 1, 1, 10, dt("05/03/2025")), "1");
    naoTocado(2, 1, "1");

    // The window: the dialog of each completed line shows what it holds.
    QStringList vistos;
    // Returns exactly what the dialog was shown, so a save that keeps the values must store the
    // same text again.
    TvEscDPBaixarTarefas::setDialogoMovimento([&](const TnpqPowerParam& campos) -> std::optional<QStringList> {
        QStringList v;
        for (const TnpqParamItem* i : campos.ByPosition())
            v << i->GetAsString();
        vistos << v.join(',');
        return v;
    });
    auto dp = baixarPorTarefa();
    dp->SetParam("pAberta", "0");
    dp->Montar();
    dp->SalvarAlteracoes();
    // No tick was changed, yet all three completed lines ask. Branch 1/2 had no values from the
    // fixture, so its dialog shows the default of the first field and nothing for the second.
    EXPECT_EQ(vistos, (QStringList{"P-7,2", "P-1,", "P-8,4"}));   // in date, company, branch order
    EXPECT_EQ(movim("VALORMOVIM", 1, 1, 10, dt("05/03/2025")), "P-7|2|");
    EXPECT_EQ(movim("VALORMOVIM", 2, 1, 10, dt("05/03/2025")), "P-8|4|");
}

TEST_P(GerarBaixar, FecharComMarcasNaoGravadasPergunta)
{
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    struct Caso {
        const char* resposta;
        bool fecha;
        const char* situacao;
    };
    // The order matters because all cases share one movement: the first two answers leave it open,
    // while "Sim" completes it and would leave the open-only list empty for a case after it.
    const Caso casos[] = {{"Cancelar", false, "0"}, {"Não", true, "0"}, {"Sim", true, "1"}};
    for (const Caso& c : casos) {
        nScriptedDialogs dialogos({c.resposta});
        nSetDialogs(&dialogos);
        auto dp = baixarPorTarefa();
        EXPECT_TRUE(dp->PodeFechar());   // nothing to save yet
        dp->Montar();
        dp->MarcarTodos(true);
        EXPECT_EQ(dp->PodeFechar(), c.fecha) << c.resposta;
        // Exactly one question is logged, so the earlier call, made before there was a list, did
        // not ask.
        ASSERT_EQ(dialogos.log.size(), 1);
        EXPECT_TRUE(dialogos.log[0].contains("Atualizações não foram gravadas. Deseja Gravar?"));
        EXPECT_EQ(movim("SITUACTAREFA", 1, 1, 10, dt("05/03/2025")), QString(c.situacao)) << c.resposta;
        nSetDialogs(nullptr);
    }
}

TEST_P(GerarBaixar, JanelaDeBaixaMontaPeloBotaoEHabilitaOSalvar)
{
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    auto dp = baixarPorTarefa();
    FakeForm form;
    // Fetched before the process configures the form, so the checks below see the changes made to
    // this same action.
    auto* executar = static_cast<FakeAction*>(form.FindAction("actExecutar"));
    dp->setForm(&form);
    dp->DepoisConfigurar(&form);
    EXPECT_EQ(executar->hint, "Gravar");
    EXPECT_EQ(executar->shortCut, "F4");
    EXPECT_EQ(executar->imageIndex, 8);
    EXPECT_FALSE(executar->enabled);
    const FakeAction* salvar = form.button("Salvar");
    ASSERT_NE(salvar, nullptr);
    EXPECT_EQ(salvar->shortCut, "F5;F9");
    EXPECT_EQ(salvar->hint, "Atualizar Dados");
    // The button captioned "Salvar" builds the list here, while the saving is left to the execute
    // action, which stays disabled until a tick changes.
    salvar->onClick();   // builds the list and leaves the operation on saving
    ASSERT_EQ(dp->linhas().size(), 1u);
    EXPECT_EQ(dp->Param("pOperacao"), "Gravar");
    EXPECT_FALSE(executar->enabled);
    dp->Marcar(dp->linhas()[0].valor, true);
    EXPECT_TRUE(executar->enabled);
    // The movement of 05/03 also lies within the shorter range, so the list empties because of the
    // change itself and not because nothing matches.
    dp->SetParam("pDataFim", "30/03/2025");   // a relevant change empties the list
    EXPECT_TRUE(dp->linhas().empty());
    EXPECT_FALSE(executar->enabled);
    // The form is declared after the process and is destroyed first, so it is detached here while
    // both still exist.
    dp->setForm(nullptr);
}

VESC_DB_TEST_SUITE(GerarBaixar);
