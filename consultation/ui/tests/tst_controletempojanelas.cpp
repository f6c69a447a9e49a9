// The windows of the print and usage-time control while the program runs with windows: the
// assignment tree of "Custos de Tempo Uso e Impressão" (by module and category, the activity of an object
// chosen from the list and saved by the execute action, read back by the next window; closing it leaves
// the program's own booking running) and the chronometer of "Mostrar cronômetro do tempo de uso" (one
// window showing the time counted in the active window, following it as it grows and standing still once
// the user has been idle past the idle time).
#include "UiDbTest.h"
#include "SuiteClasses.h"
#include "TnGerenteTempo.h"
#include "UiTestSupport.h"
#include "nAplicacao.h"
#include "nJanelas.h"
#include "nSQL.h"
#include "vEscDPControlesTempoImpressao_U.h"
#include "vEscFPControlesTempoImpressao_U.h"
#include "vEscJanelasControleTempo.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

void register_consultation(const QString& package, bool load);

namespace {

class Janela : public TnDataModule {
public:
    QString ClassName() const override { return QStringLiteral("TvEscDMTarefa"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
};

QList<QDialog*> cronometros()
{
    QList<QDialog*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == "Cronômetro do tempo de uso")
            out << d;
    return out;
}

QString texto(QDialog* d)
{
    auto* l = d->findChild<QLabel*>(QStringLiteral("lblCronometro"));
    return l ? l->text() : QString();
}

// Lets the chronometer's one-second timer run until it shows `esperado` (at most three seconds).
bool mostra(QDialog* d, const QString& esperado)
{
    QElapsedTimer t;
    t.start();
    while (texto(d) != esperado && t.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return texto(d) == esperado;
}

class JanelasControleTempo : public UiDbTest {
protected:
    void SetUp() override
    {
        suiteRegisterClasses();
        register_consultation(QStringLiteral("vEscApur"), true);
        UiDbTest::SetUp();
        if (IsSkipped())
            return;
        nInstalarJanelas();
        register_consultation_ui(QStringLiteral("vEscApurUi"), true);
        g = nAplicacao::instance().gerenteTempo();
        ASSERT_TRUE(g) << "the windows start the usage-time control";
        con().exec("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO) values (1, 'Fiscal', 10)");
        con().exec("insert into ATIVIDADE (CODIGOATIVIDADE, DESCRATIVIDADE, CODIGODPTOESCRIT) values (1, 'Escrituração', 1)");
        con().exec("insert into ATIVIDADE (CODIGOATIVIDADE, DESCRATIVIDADE, CODIGODPTOESCRIT) values (2, 'Atendimento', 1)");
    }
    void TearDown() override
    {
        for (QDialog* d : cronometros())
            d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (g && nAplicacao::instance().gerenteTempo() == g)
            g->desativarJanela(&janela);
        register_consultation_ui(QStringLiteral("vEscApurUi"), false);
        UiDbTest::TearDown();
    }
    static QComboBox* atividade(TvEscFPControlesTempoImpressao& w, QTreeWidgetItem* item)
    {
        return qobject_cast<QComboBox*>(w.arvore()->itemWidget(item, 1));
    }
    qint64 agora = 1000;
    TnGerenteTempo* g = nullptr;
    Janela janela;
};

} // namespace

TEST_P(JanelasControleTempo, EscolherAtividadeNaArvoreEGravar)
{
    TnGerenteTempo* gerente = g;
    const long long codigo = TvEscDPControlesTempoImpressao::CodigoObjeto(QStringLiteral("actTvEscDPControlesTempoImpressao"));
    {
        auto w = nAbrirJanelaTeste<TvEscFPControlesTempoImpressao>(QStringLiteral("TvEscDPControlesTempoImpressao"));
        ASSERT_TRUE(w);
        QTreeWidgetItem* item = w->itemObjeto(6, codigo);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(0), "Custos de Tempo Uso e Impressão");
        ASSERT_TRUE(item->parent());
        EXPECT_EQ(item->parent()->text(0), "Configurações");
        ASSERT_TRUE(item->parent()->parent());
        EXPECT_EQ(item->parent()->parent()->parent(), nullptr) << "modules are the top of the tree";
        EXPECT_TRUE(item->parent()->parent()->font(0).bold());
        QComboBox* a = atividade(*w, item);
        ASSERT_TRUE(a);
        QStringList entradas;
        for (int i = 0; i < a->count(); ++i)
            entradas << a->itemText(i);
        EXPECT_EQ(entradas, (QStringList{"", "2 - Atendimento", "1 - Escrituração"}));
        EXPECT_EQ(a->currentIndex(), 0);
        a->setCurrentIndex(a->findText("1 - Escrituração"));
        ASSERT_TRUE(w->Executar());
        EXPECT_EQ(PegarValorCampo(con(), "ATIVIDADEOBJETO", "CODIGOATIVIDADE",
                                  QStringLiteral("CODIGOMODULO = 6 and CODIGOOBJETO = %1").arg(codigo)).toInt(), 1);
    }
    // Closing the tree's window leaves the booking of the program running.
    EXPECT_EQ(nAplicacao::instance().gerenteTempo(), gerente);

    // The next window shows what was saved; none takes the row away.
    auto w = nAbrirJanelaTeste<TvEscFPControlesTempoImpressao>(QStringLiteral("TvEscDPControlesTempoImpressao"));
    ASSERT_TRUE(w);
    QComboBox* a = atividade(*w, w->itemObjeto(6, codigo));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->currentText(), "1 - Escrituração");
    a->setCurrentIndex(0);
    ASSERT_TRUE(w->Executar());
    EXPECT_TRUE(PegarValorCampo(con(), "ATIVIDADEOBJETO", "CODIGOATIVIDADE",
                                 QStringLiteral("CODIGOMODULO = 6 and CODIGOOBJETO = %1").arg(codigo)).isNull());
}


TEST_P(JanelasControleTempo, MostraOTempoDaJanelaAtivaEParaNaOciosidade)
{
    g->setRelogio([this] { return agora; });
    g->setIntervaloGravacao(0);
    g->setTempoOciosidade(10 * 60000);
    g->ativarJanela(&janela, 1);
    g->registrarEntrada();
    agora += 65000;
    g->registrarEntrada();

    vEscExecutarContadorTempo(-1);   // what the action runs
    ASSERT_EQ(cronometros().size(), 1);
    QDialog* d = cronometros().first();
    EXPECT_EQ(texto(d), "00:01:05");

    // The time grows while the user works.
    agora += 30000;
    g->registrarEntrada();
    EXPECT_TRUE(mostra(d, "00:01:35")) << texto(d).toStdString();

    // Asked again: the same window comes to the front.
    vEscExecutarContadorTempo(-1);
    EXPECT_EQ(cronometros(), QList<QDialog*>{d});

    // Without input the count goes on up to the idle time, then stands still.
    agora += 20 * 60000;
    EXPECT_TRUE(mostra(d, "00:11:35")) << texto(d).toStdString();
    agora += 60000;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1200)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(texto(d), "00:11:35");

    // Another window: its own count from zero.
    Janela outra;
    g->ativarJanela(&outra, 1);
    g->registrarEntrada();
    EXPECT_TRUE(mostra(d, "00:00:00")) << texto(d).toStdString();
    g->desativarJanela(&outra);
}


VESC_DB_TEST_SUITE(JanelasControleTempo);
