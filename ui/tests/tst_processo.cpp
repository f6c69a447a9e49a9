// Process window: parameter panel from the items, execute action with messages and progress,
// change hook, refused parameters focusing their control, grid and tab variants.
#include "TnDMPowerParam.h"
#include "TnFraMensagensUi.h"
#include "TnFraProgresso.h"
#include "TnFrmPowerParam.h"
#include "UiTestSupport.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "nPainelParametros.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// What a run of the process leaves behind for the test to check once the run is over; the hooks of
// TcProcesso write it and SetUp clears it.
struct Observado {
    // Position of the total bar read after the latest step: each step overwrites it, so at the end
    // it holds the last reading.
    int maxTotal = 0;
    // Has to be sampled during the run, since the frame is hidden again by the time the test can
    // look.
    bool frameVisivel = false;
    QStringList mudancas;
};
// Global because the modules are created by class name through CriarDM, which leaves no place to
// hand them a target.
Observado g_obs;

// Process with one parameter per kind of control, whose run length, messages and refusals all
// depend on the values typed, so each test steers it from the panel alone.
class TcProcesso : public TnDMPowerParam {
public:
    QString ClassName() const override { return QStringLiteral("TcProcesso"); }
    void DataModuleCreate() override
    {
        setCaption(QStringLiteral("Processo de Teste"));
        auto& p = npqPowerParam();
        p.AddParam("pDataIni", nParType::Date, "Data Inicial").setRequerid(true).setHint("Informe a data inicial");
        // The default of 3 makes a run take three steps unless a test types another quantity.
        p.AddParam("pQtde", nParType::Integer, "Quantidade").SetAsInteger(3);
        // Each pair is shown text=stored value: the combo shows "Normal" while the parameter holds
        // "1".
        p.AddParam("pTipo", nParType::String, "Tipo").setCtrlType(nCtrlType::Combo).setCtrlNameValues("Normal=1;Especial=2").SetAsString("1");
        // Several choices are kept as their values joined by semicolons, such as "2;3" for Anual
        // and Semanal.
        p.AddParam("pLista", nParType::String, "Períodos").setCtrlType(nCtrlType::CheckList).setCtrlNameValues("Mensal=1;Anual=2;Semanal=3");
        p.AddParam("pFlag", nParType::Boolean, "Detalhar").setCtrlType(nCtrlType::CheckBox);
        // Without a control type the parameter exists in the module but gets no place in the
        // panel, so looking up its control gives null.
        p.AddParam("pOculto", nParType::String).setCtrlType(nCtrlType::None);
        SetMsgExibir(true);
    }
    // Records each change, then lets pTipo govern pQtde: the value "1" enables the quantity and
    // "2" disables it.
    void npqPowerParamParamChange(TnpqParamItem& item) override
    {
        g_obs.mudancas << item.Alias();
        if (item.Alias() == "pTipo")
            npqPowerParam().EdEnabledField("pQtde", item.GetAsString() == "1");
    }
    void ValidarDado() override
    {
        // The limit itself is accepted: 100 passes, 101 is refused. The exception carries the
        // parameter's alias, which is how the window knows the control to focus.
        if (ParamItem("pQtde").GetAsInteger() > 100)
            throw EnParam("pQtde", "Quantidade acima do limite");
    }
    // One message and one progress step per unit of pQtde, then an error message if Anual was
    // chosen. With 3 and "2;3" that is three informations and one error.
    void Executar() override
    {
        TnDMPowerParam::Executar();
        const int n = int(ParamItem("pQtde").GetAsInteger());
        nProgresso prog = CriarProgresso();
        prog.ConfigurarProgressoTotal(n, "Gerando");
        for (int i = 0; i < n; ++i) {
            AddMensagem(nTipoMsg::Informacao, QStringLiteral("Item %1 de %2").arg(i + 1).arg(Param("pDataIni")));
            prog.IncProgressoTotal();
            // The sink is reached through a general type; only when it is the window's progress
            // frame is there a bar to read.
            if (auto* f = dynamic_cast<TnFraProgresso*>(prog.sink())) {
                g_obs.maxTotal = f->barraTotal()->value();
                g_obs.frameVisivel = f->isVisible();
            }
        }
        // A plain text search in the joined list, which is enough only while the values are single
        // digits: a value 12 would match as well.
        if (Param("pLista").contains("2"))
            AddMensagem(nTipoMsg::Erro, "Anual escolhido");
    }
};

// Process that answers with a table: the columns are set once at creation, the rows added by the
// run.
class TcGrade : public TnDMPowerParamGrid {
public:
    QString ClassName() const override { return QStringLiteral("TcGrade"); }
    void DataModuleCreate() override
    {
        Resultado().AddColumn("CODIGO", nTipoColuna::Inteiro, "Código");
        Resultado().AddColumn("VALOR", nTipoColuna::Decimal, "Valor");
        Resultado().AddColumn("DATA", nTipoColuna::Data, "Data");
    }
    void Executar() override
    {
        // Values go by position, in the order the columns were added. The decimal text uses a
        // comma, so this is one thousand two hundred thirty-four and a half.
        Resultado().Append({1, QVariant::fromValue(nDecimal::parse("1234,5")), QDate(2025, 3, 31)});
        // A null date stands for an empty cell.
        Resultado().Append({2, QVariant::fromValue(nDecimal::parse("0,1")), QDate()});
    }
};

class TcPaginas : public TnDMPowerParamTab {
public:
    QString ClassName() const override { return QStringLiteral("TcPaginas"); }
    void DataModuleCreate() override
    {
        AddPagina("tsGeral", "&Geral");
        AddPagina("tsCustos", "&Custos");
        // Zero-based, and chosen before any window exists; the window must open on this second
        // page.
        setPaginaAtiva(1);
    }
};

// Kept outside the module because it is read after the module has been destroyed.
int g_destruidos = 0;
class TcDestroi : public TnDMPowerParam {
public:
    QString ClassName() const override { return QStringLiteral("TcDestroi"); }
    void DataModuleCreate() override { setCaption(QStringLiteral("Processo que Destrói")); }
    void DataModuleDestroy() override
    {
        TnDMPowerParam::DataModuleDestroy();
        ++g_destruidos;
    }
};

class ProcessoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_obs = {};
        reg.classe<TcProcesso>("TcProcesso");
        reg.classe<TcGrade>("TcGrade");
        reg.classe<TcPaginas>("TcPaginas");
        reg.classe<TcDestroi>("TcDestroi");
    }
    // Creates the module and its window by class name and hands the window to the caller, who owns
    // it.
    std::unique_ptr<TnFrmPowerParam> abrir(const QString& classe)
    {
        auto* w = qobject_cast<TnFrmPowerParam*>(nCriarJanela(CriarDM(classe)));
        // Otherwise closing would delete the window that the returned unique_ptr also deletes.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::processEvents();
        return std::unique_ptr<TnFrmPowerParam>(w);
    }
    static QWidget* controle(TnFrmPowerParam& w, const QString& alias) { return w.painel()->controle(alias); }
    static void digitar(TnFrmPowerParam& w, const QString& alias, const QString& texto)
    {
        w.EdFindFieldControl(alias)->setText(texto);
    }
    RegistroTemporario reg;
    DialogosTeste dialogos;
};

} // namespace

// The panel follows the order of AddParam and leaves out pOculto. Control lookup ignores case, and
// the module and the window give the same control object.
TEST_F(ProcessoTest, PanelBuiltFromTheItems)
{
    auto w = abrir("TcProcesso");
    EXPECT_EQ(w->windowTitle(), "Processo de Teste");
    EXPECT_EQ(w->painel()->aliases(), (QStringList{"pDataIni", "pQtde", "pTipo", "pLista", "pFlag"}));
    EXPECT_TRUE(qobject_cast<QComboBox*>(controle(*w, "pTipo")));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(controle(*w, "pFlag")));
    EXPECT_EQ(controle(*w, "pDataIni")->toolTip(), "Informe a data inicial");
    EXPECT_TRUE(w->painel()->rotulo("pDataIni")->font().bold());    // required
    EXPECT_FALSE(w->painel()->rotulo("pQtde")->font().bold());
    EXPECT_EQ(w->EdFindFieldControl("pqtde")->text(), "3");
    EXPECT_EQ(w->EdFindFieldControl("pTipo")->text(), "Normal");
    EXPECT_EQ(w->processo()->EdFindFieldControl("pDataIni"), w->EdFindFieldControl("pDataIni"));
    EXPECT_EQ(w->EdFindFieldControl("pOculto"), nullptr);
    EXPECT_TRUE(w->listaMensagens()->isVisible());
}

TEST_F(ProcessoTest, RunShowsMessagesAndProgress)
{
    auto w = abrir("TcProcesso");
    digitar(*w, "pDataIni", "01/03/2025");
    digitar(*w, "pLista", "2;3");
    w->progresso()->setRelogio([] { return qint64(0); });   // time stands still: only the first step is due
    ASSERT_TRUE(w->Executar());
    const QStringList msgs = w->listaMensagens()->textos();
    // Three items, the "Anual escolhido" error and the closing line with the elapsed time.
    ASSERT_EQ(msgs.size(), 5);
    EXPECT_EQ(msgs.at(0), "Item 1 de 01/03/2025");
    EXPECT_EQ(msgs.at(3), "Anual escolhido");
    EXPECT_TRUE(msgs.at(4).startsWith("Operação concluída! Tempo decorrido: "));
    EXPECT_EQ(w->listaMensagens()->topLevelItem(3)->data(0, Qt::UserRole).toInt(), nTipoMsg::Erro);
    EXPECT_EQ(g_obs.maxTotal, 1);   // steps wait for the interval instead of repainting each
    EXPECT_TRUE(g_obs.frameVisivel);
    EXPECT_FALSE(w->progresso()->isVisible());   // closed after the run
    EXPECT_EQ(w->progresso()->barraTotal()->value(), 3);   // the last position is shown at the end
    EXPECT_EQ(w->progresso()->maxPosicaoTotal(), 3);
    EXPECT_EQ(w->processo()->Param("pLista"), "2;3");

    // A second run starts with a clean pane.
    digitar(*w, "pQtde", "1");
    digitar(*w, "pLista", "");
    ASSERT_TRUE(w->Executar());
    // One item and the closing line; with pLista empty there is no error message.
    EXPECT_EQ(w->listaMensagens()->textos().size(), 2);
}

TEST_F(ProcessoTest, RefusedParametersKeepTheWindowOnTheirControl)
{
    auto w = abrir("TcProcesso");
    QApplication::setActiveWindow(w.get());
    // Required and empty.
    EXPECT_FALSE(w->Executar());
    ASSERT_EQ(dialogos.log().size(), 1);
    EXPECT_TRUE(dialogos.log().first().contains("Data Inicial"));
    // A date control may be made of several widgets, so the focus may be on it or on a child.
    EXPECT_TRUE(controle(*w, "pDataIni")->isAncestorOf(w->focusWidget()) || controle(*w, "pDataIni") == w->focusWidget());
    // The refusal comes before the process's Executar, so not even the closing message is added.
    EXPECT_TRUE(w->listaMensagens()->textos().isEmpty());

    // Refused by the process's own check.
    digitar(*w, "pDataIni", "01/03/2025");
    digitar(*w, "pQtde", "500");
    EXPECT_FALSE(w->Executar());
    ASSERT_EQ(dialogos.log().size(), 2);
    EXPECT_EQ(dialogos.log().last(), "Quantidade acima do limite");
    EXPECT_EQ(w->focusWidget(), controle(*w, "pQtde"));

    // Bad text typed into a date.
    digitar(*w, "pQtde", "2");
    // Well formed, but February has no day 31.
    digitar(*w, "pDataIni", "31/02/2025");
    EXPECT_FALSE(w->Executar());
    EXPECT_EQ(dialogos.log().size(), 3);
}

TEST_F(ProcessoTest, ChangeHookRunsAndStatesFollow)
{
    auto w = abrir("TcProcesso");
    auto* tipo = qobject_cast<QComboBox*>(controle(*w, "pTipo"));
    ASSERT_TRUE(tipo);
    EXPECT_TRUE(controle(*w, "pQtde")->isEnabled());
    // Setting the index in code emits the same change signal as a user's choice, so the hook runs.
    tipo->setCurrentIndex(1);   // the user picks "Especial"
    EXPECT_EQ(w->processo()->Param("pTipo"), "2");
    EXPECT_TRUE(g_obs.mudancas.contains("pTipo"));
    EXPECT_FALSE(controle(*w, "pQtde")->isEnabled());
    tipo->setCurrentIndex(0);
    EXPECT_TRUE(controle(*w, "pQtde")->isEnabled());
}

TEST_F(ProcessoTest, GridVariantShowsTheResultTable)
{
    auto w = abrir("TcGrade");
    ASSERT_TRUE(w->grade());
    ASSERT_TRUE(w->Executar());
    auto* m = w->grade()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Valor");
    // Shown with a thousands point and two decimals, from the 1234,5 given by the process.
    EXPECT_EQ(m->index(0, 1).data().toString(), "1.234,50");
    EXPECT_EQ(m->index(0, 2).data().toString(), "31/03/2025");
    EXPECT_EQ(m->index(1, 2).data().toString(), "");
}

TEST_F(ProcessoTest, TabVariantShowsThePages)
{
    auto w = abrir("TcPaginas");
    ASSERT_TRUE(w->paginas());
    ASSERT_EQ(w->paginas()->count(), 2);
    EXPECT_EQ(w->paginas()->tabText(0), "&Geral");
    EXPECT_EQ(w->paginas()->currentIndex(), 1);
    w->paginas()->setCurrentIndex(0);
    // Changing the tab in the window must also be written back to the module.
    EXPECT_EQ(static_cast<TnDMPowerParamTab*>(w->processo())->PaginaAtiva(), 0);
}

// Closing the window frees its module: the destroy hook runs once.
TEST_F(ProcessoTest, ClosingTheWindowRunsTheDestroyHookOnce)
{
    // SetUp resets only g_obs, so this counter is cleared here.
    g_destruidos = 0;
    // Not opened through abrir, which turns off deletion on close; the QPointer turns null when
    // the window is destroyed.
    QPointer<TnFrmBase> w = nCriarJanela(CriarDM("TcDestroi"));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(g_destruidos, 0);
    w->close();
    // processEvents alone does not handle deferred deletions here, outside a running event loop,
    // so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull()) << "the window frees itself when closed";
    EXPECT_EQ(g_destruidos, 1);
}
