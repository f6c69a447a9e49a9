/*
 * Runs the task maintenance processes against a small database and compares the rows, messages and
 * errors they leave with exact expected text. Each test builds a process on the fixture's
 * connection with processo, fills its parameters through SetParam, calls ExecutarProcesso and then
 * reads the tables back through vinculos, movimentos, contar or PegarValorCampo. Questions and
 * progress go through the global hooks nSetDialogs and nSetProgressSink, so the scripted answers
 * must be in place before the run that asks for them, and TearDown takes both hooks out again. The
 * failure tests look both at the error and at the data left behind.
 */
#include "DbTest.h"
#include "SuiteClasses.h"
#include "TarefaFixture.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nIProgress.h"
#include "nSQL.h"
#include "vEscDPAlterarClassifTarefa_U.h"
#include "vEscDPAtualizarTarefaEstab_U.h"
#include "vEscDPAtualizarUsuarioResp_U.h"
#include "vEscDPLimparTarefaMovim_U.h"
#include "vEscDPTransportarTarefaEstab_U.h"

using namespace tarefaFixture;

namespace {
// Calls a function at a given step of the total progress.
class ProgressoComAcao : public nIProgress {
public:
    std::function<void(int)> aoAvancar;
    int passos = 0;
    void ConfigurarProgressoTotal(int, const QString&) override {}
    void ConfigurarProgressoParcial(int, const QString&) override {}
    void IncProgressoTotal(int) override
    {
        // Counts calls and ignores the amount passed in, so step 2 means the second call, however
        // far the bar moved.
        ++passos;
        if (aoAvancar)
            aoAvancar(passos);
    }
    void IncProgressoParcial(int) override {}
};

// Fixture shared by the tests below: SetUp fills the same base rows before each one, and the
// expected texts are worked out from them, so changing a row here changes expectations in several
// tests. The base has branches 1/1, 1/2 and 2/1 and no branch 2/2, which matters wherever a test
// asks for companies 1 and 2 with branches 1 to 2.
class ManutencaoTarefa : public DbTest {
protected:
    void SetUp() override
    {
        suiteRegisterClasses();
        DbTest::SetUp();
        // The base SetUp can mark the test as skipped, and a skip there does not leave this
        // function by itself. Without the return, the inserts below would still run.
        if (IsSkipped())
            return;
        createSchema();
        empresa(con(), 1, "Alfa");
        empresa(con(), 2, "Beta");
        estab(con(), 1, 1, "Alfa Matriz");
        estab(con(), 1, 2, "Alfa Filial");
        estab(con(), 2, 1, "Beta Matriz");
        for (int u = 1; u <= 9; ++u)
            usuario(con(), u, QStringLiteral("Usuário %1").arg(u));
        // Only branch 1/2 has a configured user, 8. Branches 1/1 and 2/1 have none, which is how
        // the tests tell "taken from the configuration" apart from "left empty".
        con().exec("insert into CFGESTABORG (CODIGOEMPRESA, CODIGOESTAB, CODIGOUSUARIO) values (1, 2, 8)");
        // Task 1 is the heading "1" above 1.01 and 1.02, and its second value is 1 where the other
        // two have 2. The runs that create links pass over it, so each branch gets two links and
        // not three.
        tarefa(con(), {1, 1, "1", "Fiscal", 0, "", 0, 0});
        tarefa(con(), {10, 2, "1.01", "Folha", 4, "3", 5, 0});
        tarefa(con(), {20, 2, "1.02", "Guias", 3, "", 0, 0, 6});   // its own responsible user
    }
    void TearDown() override
    {
        // The scripted dialogs are locals of the test bodies and are already destroyed here, so
        // the hook must not keep pointing at them when the next test starts.
        nSetDialogs(nullptr);
        nSetProgressSink(nullptr);
        DbTest::TearDown();
    }
    QStringList vinculos()
    {
        QStringList r;
        // The order by makes the list comparable as a whole and lets last() mean the highest
        // company, branch and task. A null column comes out as nothing after its letter: "1/1/10 u
        // p d" is a link with no user, no forecast and no period.
        auto q = con().query("select CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, CODIGOUSUARIORESP, PREVISAOHORA, "
                             "PERIODOTAREFADIA from TAREFAESTAB order by CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA");
        q.exec();
        while (q.next())
            r << QString("%1/%2/%3 u%4 p%5 d%6")
                     .arg(q.asInt("CODIGOEMPRESA")).arg(q.asInt("CODIGOESTAB")).arg(q.asInt("CODIGOTAREFA"))
                     .arg(q.asString("CODIGOUSUARIORESP"), q.asString("PREVISAOHORA"), q.asString("PERIODOTAREFADIA"));
        return r;
    }
};
} // namespace

// Two branches times two tasks give the 4 links of the first run. The second run finds them all
// present and creates none, so the process can be repeated without duplicates. Its count is again
// at Textos()[0], which shows that the message list starts afresh with each run.
TEST_P(ManutencaoTarefa, GerarTarefasPorFilialSoAnaliticasEUmaVez)
{
    auto dp = processo<TvEscDPAtualizarTarefaEstab>(con());
    dp->SetParam("pCodigoEmpresa", "1");
    dp->SetParam("pCodigoEstab1", "1..2");
    dp->ExecutarProcesso();
    // Configured user: the task's own, else the branch's configuration (none for 1/1).
    EXPECT_EQ(vinculos(), (QStringList{"1/1/10 u p d", "1/1/20 u6 p d", "1/2/10 u8 p d", "1/2/20 u6 p d"}));
    EXPECT_EQ(dp->FraListaMensagem().Textos()[0], "Foi(ram) gerado(s) 4 relacionamento(s).");
    dp->ExecutarProcesso();
    EXPECT_EQ(dp->FraListaMensagem().Textos()[0], "Foi(ram) gerado(s) 0 relacionamento(s).");
    EXPECT_TRUE(dp->FraListaMensagem().Textos()[1].startsWith("Operação concluída! Tempo decorrido: "));

    // A chosen user instead, for the tasks of a classification.
    EXPECT_FALSE(dp->npqPowerParam().Param("pCodigoUsuario").Enabled());
    // Switching the default user off turns pCodigoUsuario from disabled to required, so the run a
    // few lines below has to throw while it is still unset.
    dp->SetParam("pUsuarioPadrao", "0");
    EXPECT_TRUE(dp->npqPowerParam().Param("pCodigoUsuario").Requerid());
    dp->SetParam("pCodigoEmpresa", "2");
    dp->SetParam("pCodigoEstab1", "1");
    // The classification narrows the run to task 20, and company 2 has one branch, so a single
    // link is added: 4 + 1 = 5. It carries user 3 although the task has its own user 6, because
    // here the chosen user wins.
    dp->SetParam("pClassifTarefa", "1.02");
    EXPECT_THROW(dp->ExecutarProcesso(), EnParam);   // the user is now required
    dp->SetParam("pCodigoUsuario", "3");
    dp->ExecutarProcesso();
    EXPECT_EQ(vinculos().last(), "2/1/20 u3 p d");
    EXPECT_EQ(vinculos().size(), 5);
}

// Copies the two links of branch 1/1 under each user option. Task 10 shows the option: 0 keeps the
// origin's user 5, 1 takes the destination's configured user (8 for 1/2, none for 2/1) and 2 takes
// the chosen user 3. Task 20 ends with its own user 6 in all three, even though its origin link
// has user 5. Forecast 90 and period 7 travel with the link.
TEST_P(ManutencaoTarefa, DuplicarTarefasPorFilialPorOpcaoDeUsuario)
{
    tarefaEstab(con(), 1, 1, 10, 5, 7);
    tarefaEstab(con(), 1, 1, 20, 5);
    con().exec("update TAREFAESTAB set PREVISAOHORA = 90 where CODIGOTAREFA = 10");
    struct Caso {
        const char* opcao;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"0", {"1/2/10 u5 p90 d7", "1/2/20 u6 p d", "2/1/10 u5 p90 d7", "2/1/20 u6 p d"}},
        {"1", {"1/2/10 u8 p90 d7", "1/2/20 u6 p d", "2/1/10 u p90 d7", "2/1/20 u6 p d"}},
        {"2", {"1/2/10 u3 p90 d7", "1/2/20 u6 p d", "2/1/10 u3 p90 d7", "2/1/20 u6 p d"}},
    };
    for (const Caso& c : casos) {
        // Puts the table back to the origin's links alone. Links that already exist are skipped,
        // so leftovers of the previous option would hide the result of this one and lower the
        // count of 4.
        con().exec("delete from TAREFAESTAB where not (CODIGOEMPRESA = 1 and CODIGOESTAB = 1)");
        auto dp = processo<TvEscDPTransportarTarefaEstab>(con());
        dp->SetParam("pSelecaoUsuario", c.opcao);
        EXPECT_EQ(dp->npqPowerParam().Param("pCodigoUsuario").Enabled(), QString(c.opcao) == "2");
        // Set for every option, also where the parameter is disabled. The expected users for
        // options 0 and 1 prove that the value 3 is then ignored.
        dp->SetParam("pCodigoUsuario", "3");
        dp->SetParam("pCodigoEmpresaOrigem", "1");
        dp->SetParam("pCodigoEstabOrigem", "1");
        dp->SetParam("pCodigoEmpresaDestino", "1;2");
        dp->SetParam("pCodigoEstabDestino", "1..2");
        dp->ExecutarProcesso();
        QStringList destino = vinculos();
        // Leaves just the copies to compare: two links for 1/2 and two for 2/1.
        destino.removeIf([](const QString& s) { return s.startsWith("1/1/"); });
        EXPECT_EQ(destino, c.esperado) << c.opcao;
        // The origin itself is among the destinations: its links exist and are skipped.
        EXPECT_EQ(dp->FraListaMensagem().Textos()[0], "Foi(ram) atualizado(s) 4 relacionamento(s).");
    }
}

// Company 1 is the only one selected, so link 2/1/10 must keep user 5 in every case although its
// user matches the first two. The last two cases touch only link 1/2/20, the one without a
// responsible user. In the very last one that link is counted as updated even though its value
// stays the same.
TEST_P(ManutencaoTarefa, AtualizarUsuarioResponsavel)
{
    struct Caso {
        const char* origem;
        const char* destino;
        int atualizados;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"5", "6", 2, {"1/1/10 u6 p d", "1/2/10 u6 p d", "1/2/20 u p d", "2/1/10 u5 p d"}},
        {"5", "", 2, {"1/1/10 u p d", "1/2/10 u p d", "1/2/20 u p d", "2/1/10 u5 p d"}},
        {"", "6", 1, {"1/1/10 u5 p d", "1/2/10 u5 p d", "1/2/20 u6 p d", "2/1/10 u5 p d"}},
        {"", "", 1, {"1/1/10 u5 p d", "1/2/10 u5 p d", "1/2/20 u p d", "2/1/10 u5 p d"}},
    };
    for (const Caso& c : casos) {
        // The links are rebuilt for each case, since the previous one has already moved or cleared
        // the users that this one searches for.
        con().exec("delete from TAREFAESTAB");
        tarefaEstab(con(), 1, 1, 10, 5);
        tarefaEstab(con(), 1, 2, 10, 5);
        tarefaEstab(con(), 1, 2, 20);
        tarefaEstab(con(), 2, 1, 10, 5);
        auto dp = processo<TvEscDPAtualizarUsuarioResp>(con());
        dp->SetParam("pCodigoUsuarioOrigem", c.origem);
        dp->SetParam("pCodigoUsuarioDestino", c.destino);
        dp->SetParam("pCodigoEmpresa", "1");
        dp->ExecutarProcesso();
        EXPECT_EQ(vinculos(), c.esperado) << c.origem << ">" << c.destino;
        EXPECT_EQ(dp->FraListaMensagem().Textos()[0], "Registros Atualizados: " + QString::number(c.atualizados));
    }
}

// A typed parameter is checked before anything is written: an integer beyond its column's range and a
// user code that names no user are refused with the parameter's caption, and nothing changes.
TEST_P(ManutencaoTarefa, ParametroForaDaFaixaOuInexistenteNaoGravaNada)
{
    tarefaEstab(con(), 1, 1, 10, 5);
    // Each value fails at a different point. The first is too large even for 32 bits, 40000 fits
    // an int but not the 16-bit range up to 32767, and 77 is within the range but SetUp creates
    // only users 1 to 9.
    const struct {
        const char* destino;
        const char* mensagem;
    } casos[] = {
        {"999999999999999999", "\"Usuário Destino\": o valor 999999999999999999 está fora da faixa aceita (-32768 a 32767)."},
        {"40000", "\"Usuário Destino\": o valor 40000 está fora da faixa aceita (-32768 a 32767)."},
        {"77", "\"Usuário Destino\": o código 77 não existe (USUARIO)."},
    };
    for (const auto& c : casos) {
        auto dp = processo<TvEscDPAtualizarUsuarioResp>(con());
        dp->SetParam("pCodigoUsuarioOrigem", "5");
        // This stands outside the try on purpose of the check: the value must be accepted here and
        // refused by ExecutarProcesso, with the alias naming the parameter at fault.
        dp->SetParam("pCodigoUsuarioDestino", c.destino);
        try {
            dp->ExecutarProcesso();
            ADD_FAILURE() << c.destino << " accepted";
        } catch (const EnParam& e) {
            EXPECT_EQ(e.message(), c.mensagem);
            EXPECT_EQ(e.alias(), "pCodigoUsuarioDestino");
        }
        EXPECT_EQ(contar(con(), "TAREFAESTAB", "CODIGOUSUARIORESP = 5"), 1) << c.destino;
    }
}

// Of the five movements only 1/1/10 on 05/03 may go. The one of 05/04 is outside the period,
// 2/1/10 belongs to another company, and the other two are spared by cleaning type 2 because one
// was completed by a user and the other was imported.
TEST_P(ManutencaoTarefa, LimparMovimentoConfirmaEPoupaOsTocados)
{
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    movimento(con(), 1, 1, 10, dt("05/04/2025"), 1);
    movimento(con(), 1, 1, 20, dt("15/03/2025"), 2, "1");   // completed by a user
    movimento(con(), 1, 2, 20, dt("31/03/2025"), 3);        // imported
    movimento(con(), 2, 1, 10, dt("05/03/2025"), 1);
    auto dp = processo<TvEscDPLimparTarefaMovim>(con());
    dp->SetParam("pDataInicial", "01/03/2025");
    dp->SetParam("pDataFinal", "31/03/2025");
    dp->SetParam("pTipoLimpeza", "2");
    dp->SetParam("pCodigoEmpresa", "1");

    // A "Não" must end the run after that one question, with the result Interrompido and all five
    // rows still there.
    nScriptedDialogs nao({"Não"});
    nSetDialogs(&nao);
    EXPECT_EQ(dp->ExecutarProcesso(), nResultadoProcesso::Interrompido);
    EXPECT_EQ(nao.log.size(), 1);
    EXPECT_EQ(contar(con(), "TAREFAMOVIM"), 5);

    nScriptedDialogs sim({"Sim", "Sim", "Sim", "Sim"});
    nSetDialogs(&sim);
    dp->ExecutarProcesso();
    EXPECT_EQ(movimentos(con()), (QStringList{"1/1/10 05/04/2025", "1/1/20 15/03/2025", "1/2/20 31/03/2025",
                                              "2/1/10 05/03/2025"}));
    EXPECT_EQ(dp->FraListaMensagem().Textos()[0], "1 Movimento(s) excluído(s) do período 01/03/2025 - 31/03/2025.");

    // Nothing left to delete with these parameters.
    EXPECT_EQ(dp->ExecutarProcesso(), nResultadoProcesso::Interrompido);
    // A run that finds nothing gives the same result as a refused one, Interrompido, so only this
    // message tells the two apart.
    EXPECT_EQ(dp->FraListaMensagem().Textos(),
              QStringList{"Não houve registros para exclusão! Informe os parâmetros de forma menos restritiva."});
    EXPECT_EQ(dp->FraListaMensagem().Item(0).tipo, 0);

    // Dates out of order and bad interval texts are refused before deleting.
    dp->SetParam("pTipoLimpeza", "1");
    dp->SetParam("pDataInicial", "01/04/2025");
    try {
        dp->ExecutarProcesso();
        ADD_FAILURE() << "accepted";
    } catch (const EnParam& e) {
        EXPECT_EQ(e.alias(), "pDataFinal");
    }
    dp->SetParam("pDataInicial", "01/03/2025");
    // Malformed interval text is refused by SetParam itself, without a run, whereas the reversed
    // dates above come out only in ExecutarProcesso, where both ends are known.
    EXPECT_THROW(dp->SetParam("pCodigoTarefa", "1;x"), EnParam);
    EXPECT_EQ(contar(con(), "TAREFAMOVIM"), 4);
}

// A database that refuses writes (read-only file, role without write rights) stops every maintenance run
// with the database's error; none reports its rows as skipped and none leaves a change behind.
TEST_P(ManutencaoTarefa, SemDireitoDeEscritaParaComErroENaoGravaNada)
{
    // Gives every process real work to attempt: links still to create or copy, a movement inside
    // March and a classification to widen. With nothing to write, a run could finish normally and
    // the check would prove nothing.
    tarefaEstab(con(), 1, 1, 10, 5);
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    mascara(con(), "9.99");
    // Holds a factory instead of a ready process, so each one is built inside the loop, after the
    // write right is gone and its dialogs are installed. Building a process and setting its
    // parameters must therefore work without writing.
    struct Caso {
        const char* nome;
        std::function<nDMPtr<TnDMPowerParam>()> criar;
    };
    const Caso casos[] = {
        {"gerar vínculos", [&]() -> nDMPtr<TnDMPowerParam> {
             auto dp = processo<TvEscDPAtualizarTarefaEstab>(con());
             dp->SetParam("pCodigoEmpresa", "1;2");
             dp->SetParam("pCodigoEstab1", "1..2");
             return dp;
         }},
        {"duplicar vínculos", [&]() -> nDMPtr<TnDMPowerParam> {
             auto dp = processo<TvEscDPTransportarTarefaEstab>(con());
             dp->SetParam("pSelecaoUsuario", "0");
             dp->SetParam("pCodigoEmpresaOrigem", "1");
             dp->SetParam("pCodigoEstabOrigem", "1");
             dp->SetParam("pCodigoEmpresaDestino", "1;2");
             dp->SetParam("pCodigoEstabDestino", "1..2");
             return dp;
         }},
        {"limpar movimento", [&]() -> nDMPtr<TnDMPowerParam> {
             auto dp = processo<TvEscDPLimparTarefaMovim>(con());
             dp->SetParam("pDataInicial", "01/03/2025");
             dp->SetParam("pDataFinal", "31/03/2025");
             return dp;
         }},
        {"alterar estrutura", [&]() -> nDMPtr<TnDMPowerParam> {
             auto dp = processo<TvEscDPAlterarClassifTarefa>(con());
             dp->SetParam("pNewMasc", "9.999");
             return dp;
         }},
    };
    // Must be taken before the right is withdrawn, as the reference for every case in the loop.
    const QStringList antes = vinculos();
    tirarDireitoEscrita();
    for (const Caso& c : casos) {
        nScriptedDialogs sim({"Sim", "Sim"});
        nSetDialogs(&sim);
        auto dp = c.criar();
        try {
            dp->ExecutarProcesso();
            ADD_FAILURE() << c.nome << ": reported as done";
        } catch (const EnError& e) {
            // The message says why, in Portuguese, without the engine's text.
            EXPECT_TRUE(e.message().contains(isPg() ? QStringLiteral("não tem permissão") : QStringLiteral("somente para leitura")))
                << c.nome << ": " << e.message().toStdString();
        }
        // The message list is read even after the exception, because a success line added before
        // the failure would still mislead the user.
        for (const QString& t : dp->FraListaMensagem().Textos())
            EXPECT_FALSE(t.startsWith("Operação concluída!")) << c.nome;
        EXPECT_EQ(vinculos(), antes) << c.nome;
        EXPECT_EQ(contar(con(), "TAREFAMOVIM"), 1) << c.nome;
        EXPECT_EQ(PegarValorCampo(con(), "TAREFA", "CLASSIFTAREFA", "CODIGOTAREFA = 10").toString(), "1.01") << c.nome;
    }
}

// Widening the second level pads its number with a zero, "1.01" to "1.001", while the heading "1"
// has no second level and stays as it is. The count of 3 covers all tasks of the fixture, the
// unchanged heading included.
TEST_P(ManutencaoTarefa, AlterarEstruturaSoMudaLarguras)
{
    mascara(con(), "9.99");
    nScriptedDialogs sim({"Sim", "Sim"});
    nSetDialogs(&sim);
    auto dp = processo<TvEscDPAlterarClassifTarefa>(con());
    EXPECT_EQ(dp->Param("pMascAtual"), "9.99");
    // The surrounding spaces must not survive: the mask is stored and shown again as "9.999".
    dp->SetParam("pNewMasc", " 9.999 ");
    dp->ExecutarProcesso();
    EXPECT_EQ(PegarValorCampo(con(), "TAREFA", "CLASSIFTAREFA", "CODIGOTAREFA = 10").toString(), "1.001");
    EXPECT_EQ(PegarValorCampo(con(), "TAREFA", "CLASSIFTAREFA", "CODIGOTAREFA = 1").toString(), "1");
    EXPECT_EQ(PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFTAREFA").toString(), "9.999");
    EXPECT_EQ(dp->Param("pMascAtual"), "9.999");
    EXPECT_EQ(dp->FraListaMensagem().Textos()[0], nFormat(vEscSAlterarEstrPTarefaResultado, {"3"}));
    EXPECT_TRUE(dp->FraListaMensagem().Textos()[1].startsWith("Tempo decorrido: "));
    EXPECT_TRUE(sim.log.last().contains("Operação concluída!"));

    struct Caso {
        const char* mascara;
        QString mensagem;
    };
    const Caso recusadas[] = {
        {"", vEscSAlterarEstrPTarefaMascNaoInformada},
        {"9.99999999999999999999999999999", vEscSAlterarEstrPTarefaMascMaior},
        {"9..9", vEscSAlterarEstrPTarefaMascFormatoIvalido},
    };
    // The same process is reused after its successful run. Each refused mask must give its own
    // message, and the mask saved earlier must still be there after all of them.
    for (const Caso& c : recusadas) {
        dp->SetParam("pNewMasc", c.mascara);
        try {
            dp->ExecutarProcesso();
            ADD_FAILURE() << "accepted " << c.mascara;
        } catch (const EnParam& e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
    }
    EXPECT_EQ(PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFTAREFA").toString(), "9.999");
}

// A first level stored without "." is one group: after "99.99" the first level narrows to "9.99" when
// every value fits, and widens back.
TEST_P(ManutencaoTarefa, AlterarEstruturaEstreitaOPrimeiroNivel)
{
    // The fixture's classifications have a one-digit first level, so they are rewritten as "01",
    // "01.01" and "01.02" to agree with this mask before the process reads them.
    mascara(con(), "99.99");
    con().exec("update TAREFA set CLASSIFTAREFA = '01' where CODIGOTAREFA = 1");
    con().exec("update TAREFA set CLASSIFTAREFA = '01.01' where CODIGOTAREFA = 10");
    con().exec("update TAREFA set CLASSIFTAREFA = '01.02' where CODIGOTAREFA = 20");
    tarefa(con(), {11, 1, "02", "Outro título", 0, "", 0, 0});
    tarefa(con(), {12, 2, "02.15", "Sub", 4, "1", 1, 0});
    auto classif = [&](int codigo) {
        return PegarValorCampo(con(), "TAREFA", "CLASSIFTAREFA", QString("CODIGOTAREFA = %1").arg(codigo)).toString();
    };
    // Used only in the failure text below, to show what the values were before the change.
    const QStringList antes{classif(1), classif(10), classif(11), classif(12)};
    nScriptedDialogs sim({"Sim", "Sim", "Sim"});
    nSetDialogs(&sim);
    auto dp = processo<TvEscDPAlterarClassifTarefa>(con());
    dp->SetParam("pNewMasc", "9.99");
    dp->ExecutarProcesso();
    EXPECT_EQ((QStringList{classif(1), classif(10), classif(11), classif(12)}), (QStringList{"1", "1.01", "2", "2.15"}))
        << antes.join(" ").toStdString();
    EXPECT_EQ(PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFTAREFA").toString(), "9.99");
    // The way back pads again from the narrowed values: "2.15" becomes "002.15" and the heading
    // "2" becomes "002".
    dp->SetParam("pNewMasc", "999.99");
    dp->ExecutarProcesso();
    EXPECT_EQ((QStringList{classif(1), classif(10), classif(11), classif(12)}), (QStringList{"001", "001.01", "002", "002.15"}));
}

// Task 10 could be converted alone, from "1.01" to "1.001", but "1.03.001" has no third level to
// go to. One such value must undo the whole run, so both task 10 and the stored mask are checked
// afterwards. The error starts with the general text and names the offending classification after
// it.
TEST_P(ManutencaoTarefa, AlterarEstruturaComOutroNumeroDeNiveisNaoDeixaNada)
{
    mascara(con(), "9.99.999");
    tarefa(con(), {11, 1, "1.03", "Título", 0, "", 0, 0});
    tarefa(con(), {12, 2, "1.03.001", "Sub", 4, "1", 1, 0});
    nScriptedDialogs sim({"Sim"});
    nSetDialogs(&sim);
    auto dp = processo<TvEscDPAlterarClassifTarefa>(con());
    dp->SetParam("pNewMasc", "9.999");   // two levels: "1.03.001" cannot keep its three
    try {
        dp->ExecutarProcesso();
        ADD_FAILURE() << "accepted";
    } catch (const EnError& e) {
        EXPECT_TRUE(e.message().startsWith(vEscSAlterarEstrPTarefaErroFinal + "\n")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("1.03.001"));
    }
    EXPECT_EQ(PegarValorCampo(con(), "TAREFA", "CLASSIFTAREFA", "CODIGOTAREFA = 10").toString(), "1.01");
    EXPECT_EQ(PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFTAREFA").toString(), "9.99.999");
}

TEST_P(ManutencaoTarefa, AlterarEstruturaComQuedaDaConexaoNaoDeixaNada)
{
    if (!isPg())
        GTEST_SKIP() << "the connection drop is a server matter";
    mascara(con(), "9.99");
    // The server process id has to be read on the main connection, since that is the session to be
    // ended from the second one.
    auto q = con().query("select pg_backend_pid()");
    q.exec();
    q.next();
    const int pid = q.value(0).toInt();
    auto segunda = openSecond();
    // Kept for the whole run: a sink destroyed before the program's end upsets the framework's handle
    // registry at exit.
    static auto* prog = new ProgressoComAcao;
    // The object is static and outlives this test, so its count would otherwise go on from an
    // earlier run and miss step 2.
    prog->passos = 0;
    // Cuts the main connection from outside at the second step, while the process is in the middle
    // of its work.
    prog->aoAvancar = [&](int passo) {
        if (passo == 2)
            segunda->exec(QString("select pg_terminate_backend(%1)").arg(pid));
    };
    nSetProgressSink(prog);
    nScriptedDialogs sim({"Sim"});
    nSetDialogs(&sim);
    auto dp = processo<TvEscDPAlterarClassifTarefa>(con());
    dp->SetParam("pNewMasc", "9.999");
    EXPECT_THROW(dp->ExecutarProcesso(), EnError);
    // Read through the second connection, because the main one is dead by now. It sees only
    // committed data, so the old values prove that no partial change was kept.
    EXPECT_EQ(PegarValorCampo(*segunda, "TAREFA", "CLASSIFTAREFA", "CODIGOTAREFA = 10").toString(), "1.01");
    EXPECT_EQ(PegarValorCampo(*segunda, "OPCAOSISTEMA", "MASCCLASSIFTAREFA").toString(), "9.99");
    // The main connection can no longer remove its own schema, so the second one does it here.
    segunda->exec("DROP SCHEMA IF EXISTS " + con().schema() + " CASCADE");
    // The function captures pid and segunda by reference, and both end with this test while the
    // object lives on.
    prog->aoAvancar = {};
}

// A TEST_P body runs only for a fixture that is instantiated with parameters, so this line has to
// name the same fixture as the tests above.
VESC_DB_TEST_SUITE(ManutencaoTarefa);
