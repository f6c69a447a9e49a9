// The time screens on each engine: the window of "Verificar Total Horas" (totals, colours, the double
// click that opens the time registration on the run's range) and the usage-time counting of the windows.
#include "UiDbTest.h"
#include "SuiteClasses.h"
#include "TarefaFixture.h"
#include "TnDMSelecao.h"
#include "TnFrmCadastro.h"
#include "TnGerenteTempo.h"
#include "nJanelas.h"
#include "nPainelParametros.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "vEscDMTempoUso_U.h"
#include "vEscDPVerificarTotalHoras_U.h"
#include "vEscFPVerificarTotalHoras_U.h"
#include "nFiltroTempoUso.h"
#include "vEscJanelasTempo.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

void register_tasks(const QString& package, bool load);

using namespace tarefaFixture;

namespace {

// Both tests start with user 2, a daily goal of 480 minutes and two March 2025 entries of 27000 s
// (7.5 h) each. The selection is set to January on purpose, so March rows in the registration can
// only come from the period of the run.
class TelasTempo : public UiDbTest {
protected:
    void SetUp() override
    {
        register_tasks("vEscCad", true);
        suiteRegisterClasses();
        UiDbTest::SetUp();
        // A skip raised in the base SetUp only marks the test; without this return the inserts
        // below would still run.
        if (IsSkipped())
            return;
        nInstalarJanelas();
        vescRegistrarJanelasTempo(true);
        usuario(con(), 2, "Ana");
        empresa(con(), 1, "Alfa");
        con().exec("update USUARIO set HORADIARIA = 480 where CODIGOUSUARIO = 2");
        for (const char* d : {"2025-03-03", "2025-03-04"})
            con().exec(QStringLiteral("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, "
                                      "ORIGEMDADO, TEMPOUSO) values ('%1', 1, 2, 0, 1, 27000)").arg(QLatin1String(d)));
        for (const char* n : {"DataUso_MAIORIGUAL", "DataUso_MENORIGUAL"})
            sel.nSelecao().AddParam(QLatin1String(n), nParType::Date);
        sel.nSelecao().Param("DataUso_MAIORIGUAL").SetAsDate(dt("01/01/2025"));
        sel.nSelecao().Param("DataUso_MENORIGUAL").SetAsDate(dt("31/01/2025"));
        nAplicacao::instance().setSelecao(&sel);
    }
    void TearDown() override
    {
        // The application was given the address of sel, a member of this fixture, so it must let
        // go of it before the fixture is destroyed.
        nAplicacao::instance().setSelecao(nullptr);
        vescRegistrarJanelasTempo(false);
        UiDbTest::TearDown();
    }
    TnDMSelecao sel;
};

TEST_P(TelasTempo, TotalsColoursAndTheDoubleClickOnTheRange)
{
    std::unique_ptr<TvEscFPVerificarTotalHoras> w(
        qobject_cast<TvEscFPVerificarTotalHoras*>(nCriarJanela(CriarDM("TvEscDPVerificarTotalHoras"))));
    ASSERT_TRUE(w);
    // The unique_ptr owns the window; if closing deleted it too, it would be freed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    TvEscDPVerificarTotalHoras& p = *w->verificar();
    p.SetParam("pDataInicial", "01/03/2025");
    p.SetParam("pDataFim", "31/03/2025");
    p.SetParam("pCodigoUsuario", "2");
    w->painel()->DisplayParamsLoad();
    ASSERT_TRUE(w->Executar());
    auto texto = [&](const char* nome) { return w->FindControl(QLatin1String(nome))->text(); };
    // Two entries of 27000 s make 54000 s, or 15 h. Two days at the 8 h goal make 16 h, so the
    // balance is one hour short, shown without a sign and in red.
    EXPECT_EQ(texto("edtTotalSegundos"), "54000");
    EXPECT_EQ(texto("edtTotalHoras"), "00015:00:00");
    EXPECT_EQ(texto("edtMetaDiaria"), "00008:00:00");
    EXPECT_EQ(texto("edtSaldoHoras"), "00001:00:00");
    auto* saldo = w->findChild<QLineEdit*>("edtSaldoHoras");
    ASSERT_TRUE(saldo);
    EXPECT_EQ(saldo->palette().color(QPalette::Text), QColor("red"));

    QTableView* g = w->grade();
    ASSERT_TRUE(g);
    QAbstractItemModel* m = g->model();
    ASSERT_EQ(m->rowCount(), 6);   // detail, subtotal, date total per date
    EXPECT_FALSE(m->data(m->index(0, 2), Qt::BackgroundRole).isValid());
    // The subtotal and the date total differ by only 3 in the red component, so the exact colours
    // are compared to tell the two kinds of row apart.
    EXPECT_EQ(m->data(m->index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(218, 218, 218));
    EXPECT_EQ(m->data(m->index(2, 2), Qt::BackgroundRole).value<QColor>(), QColor(221, 218, 218));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));   // DATAUSO
    EXPECT_FALSE(m->headerData(5, Qt::Horizontal, Qt::BackgroundRole).isValid());                      // TEMPOUSO
    EXPECT_TRUE(g->isColumnHidden(0));
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The double click opens the registration modally on March for user 2; the period comes back.
    int linhas = -1;
    QString janela;
    // The modal loop keeps the emit below from returning, so the inspection is queued first and
    // runs inside that loop. The reject() stands outside the inner if because the loop must end
    // even when the dialog holds no TnFrmCadastro.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        if (auto* cad = d->findChild<TnFrmCadastro*>()) {
            janela = cad->metaObject()->className();
            linhas = PegarCDS(cad->dm())->RecordCount();
        }
        d->reject();
    });
    emit g->doubleClicked(m->index(0, 2));
    EXPECT_EQ(janela, "TnFrmCadastro");
    // Both March entries are listed although the selection held January. Afterwards January is
    // back and no CODIGOUSUARIO parameter is left behind.
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(sel.nSelecao().Param("DataUso_MAIORIGUAL").GetAsDate(), dt("01/01/2025"));
    EXPECT_FALSE(sel.nSelecao().HasParam("CODIGOUSUARIO"));
}

TEST_P(TelasTempo, TheActiveWindowCountsUntilTheUserIsIdle)
{
    TnGerenteTempo& g = nAplicacao::instance().criarGerenteTempo();
    // This variable is the manager's clock, in milliseconds: the test moves time by assigning to
    // it instead of waiting.
    qint64 t = 0;
    g.setRelogio([&] { return t; });
    g.setIntervaloGravacao(0);
    g.setTempoOciosidade(60000);
    nFiltroTempoUso filtro;
    qApp->installEventFilter(&filtro);
    nAplicacao::instance().setGlobal("gCodigoEmpresa", "1");
    std::unique_ptr<TnFrmBase> w(nCriarJanela(CriarDM("TvEscDMTempoUso")));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QApplication::setActiveWindow(w.get());
    auto* edit = w->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    edit->setFocus();
    // Pending activation and focus events are delivered while the clock still reads 0, before the
    // jump to 20000.
    QApplication::processEvents();
    t = 20000;
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(edit, &tecla);
    t = 500000;   // idle: only a minute after the key counts
    qint64 total = 0;
    // The window counts 20000 ms up to the key and then the idle limit of 60000 ms, which makes
    // 80000. The other 420000 ms up to t = 500000 are left out.
    for (const nEntradaTempo& e : g.Entradas())
        total += e.ms;
    EXPECT_EQ(total, 80000);
    qApp->removeEventFilter(&filtro);
}

} // namespace

VESC_DB_TEST_SUITE(TelasTempo);
