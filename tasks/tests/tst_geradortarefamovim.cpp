#include "DbTest.h"
#include "TarefaFixture.h"
#include "TnpqPowerParam.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "vEscGeradorTarefaMovim_U.h"

using namespace tarefaFixture;

namespace {
class GeradorTarefaMovim : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        con().setCodigoUsuario(7);
        empresa(con(), 1, "Alfa");
        empresa(con(), 2, "Beta");
        estab(con(), 1, 1, "Alfa Matriz", 1);   // holiday table 1
        estab(con(), 1, 2, "Alfa Filial");      // no holiday table
        estab(con(), 2, 1, "Beta Matriz", 2);
        feriado(con(), 1, dt("20/03/2025"));
        feriado(con(), 2, dt("21/03/2025"));
        // 10 monthly in March, day 20, moved to the day after; 20 ten-day with the default day;
        // 30 weekly on Mondays; 40 without a period.
        tarefa(con(), {10, 2, "1.01", "Folha", 4, "3;4", 20, 2, 5});
        tarefa(con(), {20, 2, "1.02", "Guias", 2, "", 0, 0});
        tarefa(con(), {30, 2, "2.01", "Conferência", 1, "", 2, 0});
        tarefa(con(), {40, 2, "3.01", "Balanço", 0, "", 0, 0});
        tarefaEstab(con(), 1, 1, 10, 3);
        tarefaEstab(con(), 1, 2, 10);
        tarefaEstab(con(), 2, 1, 10, 0, 10);   // the branch's own day
        tarefaEstab(con(), 1, 1, 20);
        tarefaEstab(con(), 1, 1, 30);
        tarefaEstab(con(), 1, 1, 40);
    }

    vEscParamGeracaoTarefa marco(const QString& periodo = "0;1;2;3;4")
    {
        vEscParamGeracaoTarefa p;
        p.periodo = periodo;
        p.dataInicial = dt("01/03/2025");
        p.dataFinal = dt("31/03/2025");
        p.dataIndefinido = dt("30/06/2025");
        return p;
    }
};
} // namespace

TEST_P(GeradorTarefaMovim, GeraPorFilialComFeriadosDaPropriaTabela)
{
    TvEscGeradorTarefaMovim g(con());
    const auto r = g.executar(marco());
    const QStringList esperado{
        "1/1/10 21/03/2025",   // 20/03 holiday of table 1 -> Friday 21
        "1/1/20 10/03/2025", "1/1/20 20/03/2025", "1/1/20 31/03/2025",
        "1/1/30 03/03/2025", "1/1/30 10/03/2025", "1/1/30 17/03/2025", "1/1/30 24/03/2025", "1/1/30 31/03/2025",
        "1/1/40 30/06/2025",
        "1/2/10 20/03/2025",   // no holiday table: only weekends move dates
        "2/1/10 10/03/2025",   // branch day 10; 21/03 is table 2's holiday, not relevant here
    };
    EXPECT_EQ(movimentos(con()), esperado);
    EXPECT_EQ(r.gerados, esperado.size());
    EXPECT_EQ(r.atualizados, 0);

    // Fixed values of a generated movement: the branch's responsible user, not the task's.
    auto q = con().query("select SITUACTAREFA, ORIGEMDADO, OBSERVMOVIM, DATAMOVIM, CODIGOUSUARIO, CODIGOUSUARIORESP, "
                         "VALORMOVIM from TAREFAMOVIM where CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and CODIGOTAREFA = 10");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("SITUACTAREFA"), "0");
    EXPECT_EQ(q.asInt("ORIGEMDADO"), 1);
    EXPECT_TRUE(q.isNull("OBSERVMOVIM"));
    EXPECT_EQ(q.asDateTime("DATAMOVIM"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(q.asInt("CODIGOUSUARIO"), 7);
    EXPECT_EQ(q.asInt("CODIGOUSUARIORESP"), 3);
    EXPECT_TRUE(q.isNull("VALORMOVIM"));
    EXPECT_TRUE(PegarValorCampo(con(), "TAREFAMOVIM", "CODIGOUSUARIORESP",
                                "CODIGOEMPRESA = 1 and CODIGOESTAB = 2 and CODIGOTAREFA = 10").isNull());
}

TEST_P(GeradorTarefaMovim, SegundaExecucaoSubstituiGeradosEImportadosENuncaOsDigitados)
{
    // A movement a user completed (origin 2) and one that was imported (origin 3) before the run.
    movimento(con(), 1, 1, 30, dt("10/03/2025"), 2, "1", "feito|");
    movimento(con(), 1, 1, 30, dt("17/03/2025"), 3, "1");
    TvEscGeradorTarefaMovim g(con());
    const auto r1 = g.executar(marco());
    EXPECT_EQ(r1.gerados, 10);
    EXPECT_EQ(r1.atualizados, 1);   // the imported one

    const auto r2 = g.executar(marco());
    EXPECT_EQ(r2.gerados, 0);
    EXPECT_EQ(r2.atualizados, 11);
    EXPECT_EQ(movimentos(con(), "CODIGOTAREFA = 30", true),
              (QStringList{"1/1/30 03/03/2025 o1 s0", "1/1/30 10/03/2025 o2 s1", "1/1/30 17/03/2025 o1 s0",
                           "1/1/30 24/03/2025 o1 s0", "1/1/30 31/03/2025 o1 s0"}));
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "VALORMOVIM", "CODIGOTAREFA = 30 and DATATAREFA = '2025-03-10'").toString(),
              "feito|");
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "CODIGOUSUARIO", "CODIGOTAREFA = 30 and DATATAREFA = '2025-03-10'").toInt(), 9);
}

TEST_P(GeradorTarefaMovim, DentroDeUmaTransacaoDoChamadorContaIgual)
{
    movimento(con(), 1, 1, 30, dt("10/03/2025"), 2, "1");
    TvEscGeradorTarefaMovim g(con());
    g.executar(marco());
    nTransaction tx(con());
    const auto r = g.executar(marco());
    tx.commit();
    EXPECT_EQ(r.gerados, 0);
    EXPECT_EQ(r.atualizados, 11);
    EXPECT_EQ(contar(con(), "TAREFAMOVIM"), 12);
}

TEST_P(GeradorTarefaMovim, FiltrosDeEmpresaFilialTarefaClassificacaoEPeriodo)
{
    struct Caso {
        const char* campo;
        const char* valor;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"empresa", "2", {"2/1/10 10/03/2025"}},
        {"estab", "2", {"1/2/10 20/03/2025"}},
        {"tarefa", "10;40", {"1/1/10 21/03/2025", "1/1/40 30/06/2025", "1/2/10 20/03/2025", "2/1/10 10/03/2025"}},
        {"classif", "1.02..1.99", {"1/1/20 10/03/2025", "1/1/20 20/03/2025", "1/1/20 31/03/2025"}},
        {"periodo", "4", {"1/1/10 21/03/2025", "1/2/10 20/03/2025", "2/1/10 10/03/2025"}},
    };
    for (const Caso& c : casos) {
        con().exec("delete from TAREFAMOVIM");
        vEscParamGeracaoTarefa p = marco();
        const QString campo = c.campo;
        if (campo == "empresa") p.empresas = c.valor;
        if (campo == "estab") p.estabs = c.valor;
        if (campo == "tarefa") p.tarefas = c.valor;
        if (campo == "classif") p.classifs = c.valor;
        if (campo == "periodo") p.periodo = c.valor;
        TvEscGeradorTarefaMovim g(con());
        g.executar(p);
        EXPECT_EQ(movimentos(con()), c.esperado) << c.campo;
    }
}

TEST_P(GeradorTarefaMovim, SomenteIndefinidasIgnoraAFaixa)
{
    vEscParamGeracaoTarefa p;
    p.periodo = "0";
    p.dataInicial = dt("31/12/2025");   // inverted and unused
    p.dataFinal = dt("01/01/2025");
    p.dataIndefinido = dt("15/04/2025");
    TvEscGeradorTarefaMovim g(con());
    const auto r = g.executar(p);
    EXPECT_EQ(r.gerados, 1);
    EXPECT_EQ(movimentos(con()), QStringList{"1/1/40 15/04/2025"});
}

TEST_P(GeradorTarefaMovim, ParametrosRuinsSaoRecusadosAntesDeGravar)
{
    struct Caso {
        const char* alias;
        std::function<void(vEscParamGeracaoTarefa&)> mudar;
    };
    const Caso casos[] = {
        {"pDataInicial", [](auto& p) { p.dataInicial = dt("01/04/2025"); }},
        {"pDataInicial", [](auto& p) { p.dataInicial = QDate(); }},
        {"pDataFinal", [](auto& p) { p.dataFinal = QDate(); }},
        {"pDataIndefinido", [](auto& p) { p.dataIndefinido = QDate(); }},
        {"pPeriodo", [](auto& p) { p.periodo = ""; }},
        {"pPeriodo", [](auto& p) { p.periodo = "1;5"; }},
        {"pPeriodo", [](auto& p) { p.periodo = "x"; }},
        {"pCodigoEmpresa", [](auto& p) { p.empresas = "1 or 1=1"; }},
        {"pCodigoEstab1", [](auto& p) { p.estabs = "9..2"; }},
        {"pCodigoTarefa", [](auto& p) { p.tarefas = "a"; }},
        {"pClassifTarefa", [](auto& p) { p.classifs = "1' or '1'='1"; }},
    };
    TvEscGeradorTarefaMovim g(con());
    for (const Caso& c : casos) {
        vEscParamGeracaoTarefa p = marco();
        c.mudar(p);
        try {
            g.executar(p);
            ADD_FAILURE() << "accepted for " << c.alias;
        } catch (const EnParam& e) {
            EXPECT_EQ(e.alias(), QString(c.alias));
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_EQ(contar(con(), "TAREFAMOVIM"), 0) << c.alias;
    }
}

// A database that refuses the writes stops the generation with its error instead of counting nothing.
TEST_P(GeradorTarefaMovim, SemDireitoDeEscritaParaComErro)
{
    movimento(con(), 1, 1, 20, dt("10/03/2025"), 1);   // a replacement is tried too
    tirarDireitoEscrita();
    TvEscGeradorTarefaMovim g(con());
    try {
        g.executar(marco());
        ADD_FAILURE() << "reported as done";
    } catch (const EnDatabaseError& e) {
        EXPECT_EQ(e.tipo(), isPg() ? nErroBanco::SemPermissao : nErroBanco::SomenteLeitura) << e.message().toStdString();
    }
    EXPECT_EQ(movimentos(con()), QStringList{"1/1/20 10/03/2025"});
}

// A write that fails stops the run with its error; the movements written before it stay (in its own
// branch and in the branches before it), nothing after it is written.
TEST_P(GeradorTarefaMovim, FalhaNoMeioDaGeracaoGuardaOQueVeioAntes)
{
    struct Caso {
        QString condicao;
        QStringList ficam;
    };
    const QStringList primeira{"1/1/10 21/03/2025", "1/1/20 10/03/2025", "1/1/20 20/03/2025", "1/1/20 31/03/2025",
                               "1/1/30 03/03/2025", "1/1/30 10/03/2025"};
    const std::vector<Caso> casos{
        // in the middle of the first branch
        {"NEW.CODIGOEMPRESA = 1 and NEW.CODIGOESTAB = 1 and NEW.CODIGOTAREFA = 30 and NEW.DATATAREFA = '2025-03-17'",
         primeira},
        // the last branch: the two before it are whole
        {"NEW.CODIGOEMPRESA = 2", primeira + QStringList{"1/1/30 17/03/2025", "1/1/30 24/03/2025", "1/1/30 31/03/2025",
                                                         "1/1/40 30/06/2025", "1/2/10 20/03/2025"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.condicao.toStdString());
        con().exec("delete from TAREFAMOVIM");
        if (isPg()) {
            con().exec("create or replace function TG_FALHA_MOVIM() returns trigger language plpgsql as $$ begin if " +
                       c.condicao + " then raise exception 'falha de teste'; end if; return NEW; end $$");
            con().exec("drop trigger if exists TG_FALHA on TAREFAMOVIM");
            con().exec("create trigger TG_FALHA before insert on TAREFAMOVIM for each row execute function TG_FALHA_MOVIM()");
        } else {
            con().exec("drop trigger if exists TG_FALHA");
            con().exec("create trigger TG_FALHA before insert on TAREFAMOVIM when " + c.condicao +
                       " begin select raise(abort, 'falha de teste'); end");
        }
        movimento(con(), 1, 1, 20, dt("10/03/2025"), 1);   // replaced before the failure
        TvEscGeradorTarefaMovim g(con());
        EXPECT_THROW(g.executar(marco()), EnDatabaseError);
        EXPECT_EQ(movimentos(con()), c.ficam);
        EXPECT_EQ(contar(con(), "TAREFAMOVIM", "ORIGEMDADO <> 1"), 0);
    }
}

// A movement that someone else writes while the run goes on (here a trigger writes it, typed, just before
// the generator's own insert of the same key) is what decides: a typed one stays and is not counted.
TEST_P(GeradorTarefaMovim, MovimentoGravadoPorOutroNoMeioDaGeracaoDecide)
{
    const QString outro = "insert into TAREFAMOVIM (CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, DATATAREFA, DATAMOVIM, "
                          "CODIGOUSUARIO, ORIGEMDADO, SITUACTAREFA) values (NEW.CODIGOEMPRESA, NEW.CODIGOESTAB, "
                          "NEW.CODIGOTAREFA, NEW.DATATAREFA, NEW.DATAMOVIM, 9, 2, '1') on conflict do nothing";
    const QString quando = "NEW.ORIGEMDADO = 1 and NEW.CODIGOTAREFA = 20 and NEW.DATATAREFA = '2025-03-20'";
    if (isPg()) {
        con().exec("create function TG_OUTRO_MOVIM() returns trigger language plpgsql as $$ begin if " + quando +
                   " then " + outro + "; end if; return NEW; end $$");
        con().exec("create trigger TG_OUTRO before insert on TAREFAMOVIM for each row execute function TG_OUTRO_MOVIM()");
    } else {
        con().exec("create trigger TG_OUTRO before insert on TAREFAMOVIM when " + quando + " begin " + outro + "; end");
    }
    TvEscGeradorTarefaMovim g(con());
    const auto r = g.executar(marco());
    EXPECT_EQ(r.gerados, 11);
    EXPECT_EQ(r.atualizados, 0);
    EXPECT_EQ(contar(con(), "TAREFAMOVIM"), 12);
    EXPECT_EQ(movimentos(con(), "CODIGOTAREFA = 20", true),
              (QStringList{"1/1/20 10/03/2025 o1 s0", "1/1/20 20/03/2025 o2 s1", "1/1/20 31/03/2025 o1 s0"}));
}

// Many branches and movements: the counts and rows are those of one movement at a time (batches of
// several statements per branch, repeated keys in one batch, replacements next to new rows).
TEST_P(GeradorTarefaMovim, MuitasFiliaisContamComoUmMovimentoPorVez)
{
    for (int s = 3; s <= 40; ++s) {
        estab(con(), 1, s, QStringLiteral("Filial %1").arg(s), 1);
        tarefaEstab(con(), 1, s, 30);
        tarefaEstab(con(), 1, s, 20);
    }
    // Weekly on Mondays and a ten-day task over a year: more rows per branch than one statement takes.
    vEscParamGeracaoTarefa ano = marco("1;2");
    ano.dataInicial = dt("01/01/2025");
    ano.dataFinal = dt("31/12/2025");
    movimento(con(), 1, 7, 30, dt("06/01/2025"), 2, "1");   // typed: kept
    movimento(con(), 1, 8, 30, dt("13/01/2025"), 3);        // imported: replaced
    TvEscGeradorTarefaMovim g(con());
    const auto r1 = g.executar(ano);
    const int total = contar(con(), "TAREFAMOVIM");
    EXPECT_EQ(total, 39 * (52 + 36));   // branch 1/1 and the 38 new ones: 52 Mondays and 36 ten-day dates
    EXPECT_EQ(r1.gerados, total - 2);
    EXPECT_EQ(r1.atualizados, 1);
    EXPECT_EQ(contar(con(), "TAREFAMOVIM", "ORIGEMDADO = 2"), 1);
    const auto r2 = g.executar(ano);
    EXPECT_EQ(r2.gerados, 0);
    EXPECT_EQ(r2.atualizados, total - 1);
    EXPECT_EQ(contar(con(), "TAREFAMOVIM"), total);
}

TEST_P(GeradorTarefaMovim, ValoresPadraoDosCamposExtras)
{
    TnpqPowerParam campos;
    campos.AddParam("pProtocolo", nParType::String, "Protocolo").SetValue(QStringLiteral("N/D"));
    campos.AddParam("pValor", nParType::Integer, "Valor");
    campos.AddParam("pEnviado", nParType::Boolean, "Enviado").SetValue(true);
    con().exec("update TAREFA set CAMPOTAREFA = " + ValorParaSQL(con(), campos.ObjectText(), nTipoCampo::Texto) +
               " where CODIGOTAREFA = 10");
    TvEscGeradorTarefaMovim g(con());
    g.executar(marco("4"));
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "VALORMOVIM", "CODIGOEMPRESA = 1 and CODIGOESTAB = 1").toString(),
              "N/D||1|");
    EXPECT_EQ(TvEscGeradorTarefaMovim::valoresPadrao(""), "");
}

VESC_DB_TEST_SUITE(GeradorTarefaMovim);
