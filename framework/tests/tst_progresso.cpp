#include "nProgressoLimitado.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Records what reaches the display, with a clock the test moves by hand.
class Tela : public nProgressoLimitado {
public:
    Tela() { setRelogio([this] { return agora; }); }
    qint64 agora = 0;
    QStringList vistos;

protected:
    void ExibirIniciar() override { vistos << "abrir"; }
    void ExibirFinalizar() override { vistos << "fechar"; }
    void ExibirConfigurarTotal(int m, const QString& c) override { vistos << QString("total %1 %2").arg(m).arg(c); }
    void ExibirConfigurarParcial(int m, const QString& c) override { vistos << QString("parcial %1 %2").arg(m).arg(c); }
    void ExibirIncTotal(int p) override { vistos << QString("+total %1").arg(p); }
    void ExibirIncParcial(int p) override { vistos << QString("+parcial %1").arg(p); }
    void ExibirPosicao(int p, int m) override { vistos << QString("pos %1/%2").arg(p).arg(m); }
};

TEST(ProgressoLimitado, StepsAreSummedAndShownOncePerIntervalAndVisibleStep)
{
    Tela t;
    {
        nProgresso prog(t);
        prog.ConfigurarProgressoTotal(100000, "Linhas");   // a visible step is 100
        for (int i = 0; i < 1000; ++i) {                    // 1000 rows of 1 ms
            prog.IncProgressoTotal();
            ++t.agora;
        }
    }
    EXPECT_EQ(t.vistos, QStringList({"abrir", "total 100000 Linhas", "+total 100", "+total 200", "+total 200",
                                     "+total 200", "+total 200", "+total 100", "fechar"}));
}

TEST(ProgressoLimitado, PendingStepsShownBeforeResetOrClose)
{
    Tela t;   // the clock never moves: only the first step goes through on its own
    t.Iniciar();
    t.ConfigurarProgressoTotal(3, "Filiais");
    t.ConfigurarProgressoParcial(10, "Tarefas");
    for (int i = 0; i < 4; ++i)
        t.IncProgressoParcial(1);
    t.IncProgressoTotal(1);
    t.ConfigurarProgressoParcial(5, "Itens");
    t.IncProgressoParcial(2);
    t.IncProgressoTotal(1);
    t.Finalizar();
    EXPECT_EQ(t.vistos, QStringList({"abrir", "total 3 Filiais", "parcial 10 Tarefas", "+parcial 1", "+total 1",
                                     "+parcial 3", "parcial 5 Itens", "+total 1", "+parcial 2", "fechar"}));
}

TEST(ProgressoLimitado, NewBarUnderTheSameCaptionWaitsForTheInterval)
{
    Tela t;
    t.Iniciar();
    t.ConfigurarProgressoTotal(1000, "Filiais");
    for (int filial = 0; filial < 1000; ++filial) {   // 1000 short bars of 3 rows, 1 ms a bar
        t.ConfigurarProgressoParcial(3, "Tarefas");
        for (int i = 0; i < 3; ++i)
            t.IncProgressoParcial(1);
        t.IncProgressoTotal(1);
        ++t.agora;
    }
    t.Finalizar();
    // One display per interval instead of one per bar; the last bar and position are shown at the end.
    EXPECT_LT(t.vistos.filter("parcial 3 Tarefas").size(), 10);
    EXPECT_EQ(t.vistos.first(), "abrir");
    EXPECT_EQ(t.vistos.mid(t.vistos.size() - 3), QStringList({"parcial 3 Tarefas", "+parcial 3", "fechar"}));
    int total = 0;
    for (const QString& v : t.vistos)
        if (v.startsWith("+total "))
            total += v.mid(7).toInt();
    EXPECT_EQ(total, 1000);

    // A frame opened again shows its first bar at once, even under the same caption.
    t.vistos.clear();
    t.Iniciar();
    t.ConfigurarProgressoParcial(3, "Tarefas");
    EXPECT_EQ(t.vistos, QStringList({"abrir", "parcial 3 Tarefas"}));
}

TEST(ProgressoLimitado, PositionReplacesEarlierPartialStepsAndSlowRowsShowAtOnce)
{
    Tela t;
    t.Iniciar();
    t.CSLShowProgress(1, 100);   // shown: first update
    t.IncProgressoParcial(1);
    t.IncProgressoParcial(1);
    t.CSLShowProgress(7, 100);   // replaces the two steps
    t.IncProgressoParcial(1);
    t.agora += nProgressoLimitado::kIntervaloMs;   // a slow row: the next report is shown at once
    t.IncProgressoParcial(1);
    t.CSLShowProgress(9, 100);
    t.Descarregar();
    EXPECT_EQ(t.vistos, QStringList({"abrir", "pos 1/100", "pos 7/100", "+parcial 2", "pos 9/100"}));
}

}   // namespace
