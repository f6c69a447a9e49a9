/*
 * Checks how TnGerenteTempo turns elapsed time into totals per company and activity, and that
 * action names hash to fixed codes. The manager reads a hand-set millisecond counter, so a test
 * moves t, calls the manager and reads the totals through entradas(). Elapsed time goes to the
 * window, company and mode in force before the call, so setting t before or after a call decides
 * which entry receives it.
 */
#include "TnGerenteTempo.h"
#include "nDataModule.h"

#include <gtest/gtest.h>

namespace {

class Janela : public TnDataModule {
public:
    explicit Janela(QString nome) : m_nome(std::move(nome)) {}
    QString ClassName() const override { return m_nome; }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }

private:
    QString m_nome;
};

struct Relogio {
    qint64 t = 0;
    // The function keeps a pointer to this object, so the clock must stay in place and outlive the
    // manager using it. The fixture therefore declares relogio before g.
    TnGerenteTempo::Relogio fn() { return [this] { return t; }; }
};

// The result also covers the window still active, up to the clock's present value, so a test need
// not close it first.
QStringList entradas(TnGerenteTempo& g)
{
    QStringList out;
    for (const nEntradaTempo& e : g.Entradas())
        out << QStringLiteral("%1/%2 %3").arg(e.codigoEmpresa).arg(e.codigoAtividade).arg(e.ms);
    return out;
}

class GerenteTempo : public ::testing::Test {
protected:
    GerenteTempo()
    {
        g.setRelogio(relogio.fn());
        g.setIntervaloGravacao(0);
        g.setTempoOciosidade(60000);
        // Activity 0 stands for a window with no activity: its time appears as "company/0", or is
        // left out under ContaSempreConfigurado.
        g.SetOnPegarAtividade([](TnDataModule* dm, int& a) { a = dm->ClassName() == "TvEscDMTempoUso" ? 7 : 0; });
    }
    Relogio relogio;
    TnGerenteTempo g;
    Janela tempo{"TvEscDMTempoUso"};
    Janela tarefa{"TvEscDMTarefa"};
};

TEST(ActionHash, IsAStableThirtyTwoBitCodeOfTheNameWhateverItsCase)
{
    EXPECT_EQ(nActionListGerarHash("actTvEscDMTarefa"), nActionListGerarHash("ACTTVESCDMTAREFA"));
    EXPECT_NE(nActionListGerarHash("actTvEscDMTarefa"), nActionListGerarHash("actTvEscDCTarefa"));
    // Fixed values: stored object codes must not change between versions.
    EXPECT_EQ(nActionListGerarHash(""), 2166136261u);
    EXPECT_EQ(nActionListGerarHash("a"), 0xc40bf6ccu);   // FNV-1a of "A"
}

TEST_F(GerenteTempo, CountsTheActiveWindowPerCompanyAndActivityAndCutsTheIdleTime)
{
    g.ativarJanela(&tempo, 15);
    relogio.t = 30000;
    g.registrarEntrada();
    relogio.t = 50000;
    g.setEmpresaAtual(16);   // the window moved to another company
    relogio.t = 200000;      // idle since 30 s: counted only up to 90 s
    EXPECT_TRUE(g.Ocioso());
    // Company 15 gets 0 to 50000. Company 16 starts at 50000 and stops at the idle limit, 30000 +
    // 60000 = 90000, hence 40000.
    EXPECT_EQ(entradas(g), QStringList({"15/7 50000", "16/7 40000"}));
    relogio.t = 300000;
    g.registrarEntrada();    // back at the keyboard
    relogio.t = 310000;
    g.ativarJanela(&tarefa, 16);   // no activity
    relogio.t = 315000;
    g.desativarJanela(&tarefa);
    relogio.t = 900000;      // no window active: nothing counts
    // The input at 300000 restarts counting, so 16/7 gains 10000 before the switch at 310000. The
    // idle gap from 90000 to 300000 is never added.
    EXPECT_EQ(entradas(g), QStringList({"15/7 50000", "16/7 50000", "16/0 5000"}));
    EXPECT_EQ(g.TotalContado(), 105000);
}

TEST_F(GerenteTempo, CountingModes)
{
    g.ativarJanela(&tarefa, 1);
    g.setModo(nModoContagemTempo::PararContagem);
    relogio.t = 10000;
    EXPECT_TRUE(entradas(g).isEmpty());
    g.setModo(nModoContagemTempo::ContaSempre);
    relogio.t = 200000;   // idle, but counted
    EXPECT_EQ(entradas(g), QStringList({"1/0 190000"}));
    g.setModo(nModoContagemTempo::ContaSempreConfigurado);
    relogio.t = 210000;   // a window without activity does not count
    g.ativarJanela(&tempo, 1);
    relogio.t = 400000;
    // The 10000 ms up to 210000 fall to tarefa, whose activity is 0, so 1/0 stays at 190000.
    EXPECT_EQ(entradas(g), QStringList({"1/0 190000", "1/7 190000"}));
    EXPECT_EQ(g.TempoJanelaAtual(), 190000);
}

TEST_F(GerenteTempo, OnlyWhatWasBookedIsTakenOffAndTheRestWaitsForTheNextFlush)
{
    g.ativarJanela(&tempo, 1);
    relogio.t = 1600;
    g.setEmpresaAtual(2);
    relogio.t = 2000;   // 400 ms for company 2
    g.setEmpresaAtual(3);
    relogio.t = 7000;
    std::vector<nEntradaTempo> recebidas;
    g.SetOnGravarTempo([&](std::vector<nEntradaTempo>& e) {
        // Copied before gravadoMs is filled in, so the size check sees what the manager handed
        // over.
        recebidas = e;
        for (nEntradaTempo& x : e) {
            if (x.codigoEmpresa == 1)
                x.gravadoMs = 2000;   // booked as 2 s
            // company 2: under a second, not booked; company 3: the database refused it
        }
        relogio.t = 8000;   // time counted while booking stays too
    });
    g.Gravar();
    ASSERT_EQ(recebidas.size(), 3u);
    // Only gravadoMs is subtracted: 1600 - 2000 leaves -400, which later time makes up. Company 3
    // keeps its 5000 and gains the 1000 that passed during the event.
    EXPECT_EQ(entradas(g), QStringList({"1/7 -400", "2/7 400", "3/7 6000"}));
    // A failing write event keeps everything.
    g.SetOnGravarTempo([](std::vector<nEntradaTempo>&) { throw std::runtime_error("sem banco"); });
    EXPECT_THROW(g.Gravar(), std::runtime_error);
    EXPECT_EQ(entradas(g), QStringList({"1/7 -400", "2/7 400", "3/7 6000"}));
}

TEST(GerenteTempoFim, DestructionBooksWhatWasCounted)
{
    Relogio relogio;
    Janela j("TvEscDMTarefa");
    qint64 gravado = 0;
    {
        TnGerenteTempo g;
        g.setRelogio(relogio.fn());
        g.SetOnGravarTempo([&](std::vector<nEntradaTempo>& e) {
            for (nEntradaTempo& x : e) {
                // Summing gives 45000 whether the time arrives in one flush or several.
                gravado += x.ms;
                x.gravadoMs = x.ms;
            }
        });
        g.ativarJanela(&j, 4);
        relogio.t = 45000;
    }
    EXPECT_EQ(gravado, 45000);
}

} // namespace
