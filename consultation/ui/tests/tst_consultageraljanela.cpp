// The general consultation in its real window on each engine: the company page embedded as a tab with
// its own pages, moving through them with Ctrl+Right and Ctrl+Left, titles that order the rows, the
// panel that follows the current establishment, and the administrative pages that follow the company
// typed on the company page.
#include "ConsultaGeralFixture.h"
#include "UiDbTest.h"
#include "SuiteClasses.h"
#include "TnFrmPowerParam.h"
#include "UiTestSupport.h"
#include "nDataSetModel.h"
#include "nIForm.h"
#include "nJanelas.h"
#include "nRegistry.h"
#include "TnDMPowerParam.h"
#include "vEscDPConsultaGeralEmpresa_U.h"
#include "vEscDPConsultaGeralFaturamento_U.h"
#include "vEscDPConsultaGeralHistCont_U.h"
#include "vEscDPConsultaGeral_U.h"
#include "vEscFPConsultaGeral_U.h"
#include "vEscJanelasConsultaGeral.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class JanelaConsultaGeral : public UiDbTest {
protected:
    void SetUp() override
    {
        suiteRegisterClasses();
        register_consultation(QStringLiteral("vEscApur"), true);
        UiDbTest::SetUp();
        if (IsSkipped())
            return;
        nInstalarJanelas();
        register_consultageral_ui(QStringLiteral("vEscApurUi"), true);
        dados();
    }
    virtual void dados()
    {
        const char* sql[] = {
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (15, 'Padaria Sol')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (16, 'Oficina Lua')",
            "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, ENDERECOESTAB) values (15, 1, 'Padaria Sol Ltda', 'Flores')",
            "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, ENDERECOESTAB) values (15, 2, 'Padaria Sol Filial', 'Direita')",
            "insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, INSCRFEDERAL) values (15, 1, 'Zeca', '111')",
            "insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, INSCRFEDERAL) values (15, 2, 'Ana', '222')",
            "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA) values (1, 'Recepção', 15)",
        };
        for (const char* s : sql)
            con().exec(QString::fromUtf8(s));
    }
    void TearDown() override
    {
        janela.reset();
        register_consultageral_ui(QStringLiteral("vEscApurUi"), false);
        UiDbTest::TearDown();
    }
    TnFrmPowerParam* paginaEmpresa()
    {
        TnDMPowerParam* g = janela->consulta()->FGeral();
        return g ? dynamic_cast<TnFrmPowerParam*>(g->form()) : nullptr;
    }
    std::unique_ptr<TvEscFPConsultaGeral> janela;
};

TEST_P(JanelaConsultaGeral, PaginaDaEmpresaEmbutida)
{
    janela = nAbrirJanelaTeste<TvEscFPConsultaGeral>("TvEscDPConsultaGeral");
    ASSERT_TRUE(janela);
    EXPECT_FALSE(janela->toolBar()->isVisible());
    ASSERT_TRUE(janela->btnExGeral());
    EXPECT_EQ(janela->btnExGeral()->text(), QString("&Geral"));
    EXPECT_EQ(janela->btnExAdmFin()->text(), QString("&Adm / Fin"));
    // Showing the window shows the company page alone, its tab named after the class, without border.
    ASSERT_EQ(janela->paginas()->count(), 1);
    EXPECT_EQ(janela->paginas()->tabText(0), QString("Consulta Geral de Empresas"));
    EXPECT_EQ(janela->paginas()->widget(0)->objectName(), QString("tabvEscDPConsultaGeralEmpresa"));
    TnFrmPowerParam* emp = paginaEmpresa();
    ASSERT_TRUE(emp);
    EXPECT_FALSE(emp->isWindow());
    QAction* fechar = emp->findChild<QAction*>("ActClose");
    ASSERT_TRUE(fechar);
    EXPECT_FALSE(fechar->isEnabled()) << "an embedded page cannot close itself";
    ASSERT_TRUE(emp->paginas());
    QStringList abas;
    for (int i = 0; i < emp->paginas()->count(); ++i)
        abas << emp->paginas()->tabText(i);
    EXPECT_EQ(abas, QStringList({"Empresa", "Matriz/Filiais", "Sócios", "Contatos", "Situação"}));

    // Ctrl+Right and Ctrl+Left move through the pages, wrapping around.
    nIAction* prox = emp->FindAction("actNextPage");
    nIAction* ant = emp->FindAction("actPrevPage");
    ASSERT_TRUE(prox && ant);
    EXPECT_EQ(emp->paginas()->currentIndex(), 0);
    prox->trigger();
    EXPECT_EQ(emp->paginas()->currentIndex(), 1);
    ant->trigger();
    ant->trigger();
    EXPECT_EQ(emp->paginas()->currentIndex(), 4) << "before the first comes the last";
    prox->trigger();
    EXPECT_EQ(emp->paginas()->currentIndex(), 0);
    QAction* qprox = emp->findChild<QAction*>("actNextPage");
    ASSERT_TRUE(qprox);
    EXPECT_EQ(qprox->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Right));
}

TEST_P(JanelaConsultaGeral, GradesOrdenamEPainelSegueALinha)
{
    janela = nAbrirJanelaTeste<TvEscFPConsultaGeral>("TvEscDPConsultaGeral");
    ASSERT_TRUE(janela);
    TnFrmPowerParam* emp = paginaEmpresa();
    ASSERT_TRUE(emp);
    static_cast<nIControl*>(emp->EdFindFieldControl("pCodigoEmpresa"))->setText("15");
    ASSERT_TRUE(emp->Executar());
    QApplication::processEvents();
    auto* socios = emp->paginas()->widget(2)->findChild<QTableView*>("grdSocio");
    ASSERT_TRUE(socios);
    ASSERT_EQ(socios->model()->rowCount(), 2);
    auto* modelo = static_cast<nDataSetModel*>(socios->model());
    const int colInscr = modelo->coluna("INSCRFEDERAL");
    const int colNome = modelo->coluna("NOMESOCIO");
    ASSERT_GE(colInscr, 0);
    EXPECT_EQ(socios->model()->index(0, colNome).data().toString(), QString("Ana")) << "by name at first";
    // A title click orders by that column and colours its title.
    emit socios->horizontalHeader()->sectionClicked(colInscr);
    QApplication::processEvents();
    EXPECT_EQ(socios->model()->index(0, colNome).data().toString(), QString("Zeca"));
    EXPECT_EQ(socios->model()->headerData(colInscr, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::yellow));
    EXPECT_NE(socios->model()->headerData(colNome, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::yellow));

    // Choosing a row in the establishments' grid refills the panel below it.
    auto* estabs = emp->paginas()->widget(1)->findChild<QTableView*>("grdEstab");
    ASSERT_TRUE(estabs);
    auto* pagina = qobject_cast<TvEscDPConsultaGeralEmpresa*>(emp->processo());
    ASSERT_TRUE(pagina);
    QWidget* painel = emp->paginas()->widget(1)->findChild<QWidget*>("pnlEstab");
    ASSERT_TRUE(painel);
    auto textos = [painel] {
        QStringList t;
        for (QLineEdit* e : painel->findChildren<QLineEdit*>())
            t << e->text();
        return t;
    };
    EXPECT_TRUE(textos().contains("0002 - Padaria Sol Filial")) << textos().join('|').toStdString();
    estabs->setCurrentIndex(estabs->model()->index(1, 0));
    QApplication::processEvents();
    EXPECT_EQ(pagina->cdsEstab()["CODIGOESTAB"].asInteger(), 1);
    EXPECT_TRUE(textos().contains("0001 - Padaria Sol Ltda")) << textos().join('|').toStdString();
}

// The administrative pages over the billing, receivables and contact-history fixture.
class JanelaAdmFin : public JanelaConsultaGeral {
protected:
    void dados() override
    {
        vEscFixtureFaturamento(con());
        const char* sql[] = {
            "insert into CONTATOTIPO (CODIGOTIPOCONTATO, DESCRTIPOCONTATO) values (1, 'Cobrança')",
            "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA) values (1, 'Beto', 15)",
            "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA) values (2, 'Ana', 15)",
            "insert into CONTATOHISTORICO (CODIGOCONTATO, DATAHORACONTATO, CODIGOTIPOCONTATO, DETALHCONTATO) "
            "values (1, '2025-03-03 14:00:00', 1, 'Pediu o boleto')",
            "insert into CONTATOHISTORICO (CODIGOCONTATO, DATAHORACONTATO, CODIGOTIPOCONTATO, DETALHCONTATO) "
            "values (2, '2025-03-05 09:30:00', 1, 'E-mail enviado')",
        };
        for (const char* s : sql)
            con().exec(QString::fromUtf8(s));
    }
    static TnFrmPowerParam* janelaDe(TnDMPowerParam* dm) { return dm ? dynamic_cast<TnFrmPowerParam*>(dm->form()) : nullptr; }
};

TEST_P(JanelaAdmFin, PaginasSeguemAEmpresaDigitada)
{
    janela = nAbrirJanelaTeste<TvEscFPConsultaGeral>("TvEscDPConsultaGeral");
    ASSERT_TRUE(janela);
    TnFrmPowerParam* emp = paginaEmpresa();
    ASSERT_TRUE(emp);
    static_cast<nIControl*>(emp->EdFindFieldControl("pCodigoEmpresa"))->setText("15");
    janela->btnExAdmFin()->click();
    QApplication::processEvents();
    QStringList abas;
    for (int i = 0; i < janela->paginas()->count(); ++i)
        abas << janela->paginas()->tabText(i);
    EXPECT_EQ(abas, QStringList({"Faturamento", "Financeiro", "Custos", "Histórico Contatos"}));
    EXPECT_EQ(janela->paginas()->currentIndex(), 0);
    EXPECT_FALSE(janela->consulta()->FGeral()) << "the company page went away with its tab";
    for (TnDMPowerParam* dm : {janela->consulta()->FFaturamento(), janela->consulta()->FFinanceiro(),
                               janela->consulta()->FCustos(), janela->consulta()->FHistCont()}) {
        ASSERT_TRUE(dm);
        EXPECT_EQ(dm->Param("pCodigoEmpresa"), QString("15")) << dm->ClassName().toStdString();
    }
    // Every page already shows the company.
    TnFrmPowerParam* fin = janelaDe(janela->consulta()->FFinanceiro());
    ASSERT_TRUE(fin);
    auto* resumo = fin->paginas()->widget(0)->findChild<QTableView*>("grdFinanceiro");
    ASSERT_TRUE(resumo);
    EXPECT_EQ(resumo->model()->rowCount(), 6);
    EXPECT_EQ(resumo->model()->index(1, 0).data().toString(), QString("Média de Atraso em Dias: 3,75 dia(s)."));

    // The row-detail panel of the receivables opens on a group and lists its instalments only.
    auto* det = fin->paginas()->widget(0)->findChild<QTableView*>("grdFinanceiroDet");
    ASSERT_TRUE(det);
    EXPECT_FALSE(det->isVisibleTo(fin));
    resumo->setCurrentIndex(resumo->model()->index(4, 0));
    emit resumo->activated(resumo->model()->index(4, 0));
    QApplication::processEvents();
    EXPECT_TRUE(det->isVisibleTo(fin));
    EXPECT_EQ(det->model()->rowCount(), 1);
    resumo->setCurrentIndex(resumo->model()->index(5, 0));
    QApplication::processEvents();
    EXPECT_EQ(det->model()->rowCount(), 2) << "the open panel follows the current group";
    emit resumo->activated(resumo->model()->index(5, 0));
    QApplication::processEvents();
    EXPECT_FALSE(det->isVisibleTo(fin));
    EXPECT_EQ(det->model()->rowCount(), 15) << "closed, the filter is off";

    // Back on "&Geral", the company page comes again.
    janela->btnExGeral()->click();
    QApplication::processEvents();
    ASSERT_EQ(janela->paginas()->count(), 1);
    EXPECT_TRUE(janela->consulta()->FGeral());
    EXPECT_FALSE(janela->consulta()->FFinanceiro());
}

TEST_P(JanelaAdmFin, HistoricoComSelecaoMultipla)
{
    janela = nAbrirJanelaTeste<TvEscFPConsultaGeral>("TvEscDPConsultaGeral");
    ASSERT_TRUE(janela);
    static_cast<nIControl*>(paginaEmpresa()->EdFindFieldControl("pCodigoEmpresa"))->setText("15");
    janela->btnExAdmFin()->click();
    QApplication::processEvents();
    auto* dm = qobject_cast<TvEscDPConsultaGeralHistCont*>(janela->consulta()->FHistCont());
    ASSERT_TRUE(dm);
    TnFrmPowerParam* w = janelaDe(dm);
    ASSERT_TRUE(w);
    auto* grade = w->findChild<QTableView*>("grdContatoHistorico");
    ASSERT_TRUE(grade);
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->selectionMode(), QAbstractItemView::ExtendedSelection);
    auto* memo = w->findChild<QWidget*>("pnlContatoHistorico");
    ASSERT_TRUE(memo);
    grade->selectionModel()->select(grade->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grade->selectionModel()->select(grade->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QApplication::processEvents();
    const QString texto = dm->npqPowerParamContatoHistorico().GetValues("pDetalhe");
    EXPECT_TRUE(texto.contains("Contato: 2 - Ana")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Contato: 1 - Beto"));
    // The panel shows the text built.
    bool mostrado = false;
    for (QWidget* c : memo->findChildren<QWidget*>())
        if (c->property("plainText").toString().contains("Pediu o boleto"))
            mostrado = true;
    EXPECT_TRUE(mostrado);
}

VESC_DB_TEST_SUITE(JanelaConsultaGeral);
VESC_DB_TEST_SUITE(JanelaAdmFin);

} // namespace
