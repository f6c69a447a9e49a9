// Windows with pages, through the real offscreen windows on each engine: a process whose pages its
// window hooks fill (a grid, a display panel, the window of a registration embedded as a page), and a
// registration of the page form kind (fields on their pages, a registration embedded on a page of its own).
#include "PedidoJanelaTest.h"
#include "TnDMPowerParam.h"
#include "TnFraDetalhe.h"
#include "TnFrmCadastro.h"
#include "TnFrmPowerParam.h"
#include "UiDbTest.h"
#include "UiTestSupport.h"
#include "nIPaginas.h"
#include "nJanelas.h"
#include "nPaginasUi.h"
#include "nSQL.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A consultation-like process: its pages are created in DepoisConfigurar and filled when it runs.
class TTstDPPaginas : public TnDMPowerParamTab {
public:
    TTstDPPaginas()
    {
        setCaption("Consulta de Teste");
        npqPowerParam().AddParam("pCliente", nParType::String, "Cliente");
        m_exibir.AddParam("pResumo", nParType::String, "Resumo");
        m_linhas.AddField("DESCR", nColType::Varchar, 30);
        m_linhas.AddField("QTDE", nColType::Integer);
        m_linhas.CreateDataSet();
    }
    QString ClassName() const override { return "TTstDPPaginas"; }
    void DepoisConfigurar(nIForm* form) override
    {
        TnDMPowerParamTab::DepoisConfigurar(form);
        if (nIPagina* p = CriarTab(form, "Itens"))
            p->AddGrade("Itens", m_linhas);
        if (nIPagina* p = CriarTab(form, "Resumo"))
            p->AddPainelParametros("Resumo", m_exibir, true);
        if (nIPagina* p = CriarTab(form, "Pedidos (&2)"))
            pedidos = p->EmbutirJanela("TTstDMPedido", "DPPaginas");
    }
    void Executar() override
    {
        TnDMPowerParamTab::Executar();
        m_linhas.EmptyDataSet();
        for (const char* d : {"papel", "toner"}) {
            m_linhas.Append();
            m_linhas["DESCR"].setValue(QString::fromLatin1(d));
            m_linhas["QTDE"].setValue(2);
            m_linhas.Post();
        }
        m_exibir.SetValues("pResumo", "Cliente " + Param("pCliente"));
    }
    TnpqPowerParam m_exibir;
    TnClientDataSet m_linhas;
    TnDataModule* pedidos = nullptr;
};

// The order registration as a page window: its fields on two pages, the items' registration embedded on a
// third one.
class TTstDMPedidoPaginas : public TTstDMPedido {
public:
    TTstDMPedidoPaginas() { TipoForm = ntfPaginas; }
    QString ClassName() const override { return "TTstDMPedidoPaginas"; }
    void DataModuleCreate() override
    {
        TTstDMPedido::DataModuleCreate();
        campo("NUMERO").Definicao.Pagina = "Pedido";
        campo("CLIENTE").Definicao.Pagina = "Pedido";
        campo("OBS").Definicao.Pagina = "Observações";
    }
    void DepoisConfigurar(nIForm* form) override
    {
        TTstDMPedido::DepoisConfigurar(form);
        if (nIPaginas* p = nPaginasDe(form)) {
            if (nIPagina* t = p->CriarTab("Todos os Itens (&3)"))
                t->EmbutirJanela("TTstDMPedidoItem");
            p->SetPaginaAtiva(0);
        }
    }
};

class PaginasJanela : public PedidoJanelaTest {
protected:
    void SetUp() override
    {
        registro.classe<TTstDPPaginas>("TTstDPPaginas");
        registro.classe<TTstDMPedidoPaginas>("TTstDMPedidoPaginas");
        PedidoJanelaTest::SetUp();
    }
    TnFrmBase& abrir(const QString& cls) { return abrirJanela(cls); }
    static QStringList abas(QTabWidget* t)
    {
        QStringList out;
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
        return out;
    }
    RegistroTemporario registro;
};

TEST_P(PaginasJanela, ProcessPagesShowTheirContent)
{
    auto& w = static_cast<TnFrmPowerParam&>(abrir("TTstDPPaginas"));
    auto* proc = static_cast<TTstDPPaginas*>(w.processo());
    ASSERT_TRUE(w.paginas());
    EXPECT_EQ(abas(w.paginas()), QStringList({"Itens", "Resumo", "Pedidos (&2)"}));
    EXPECT_EQ(proc->Paginas().size(), 3) << "the module knows its pages";
    EXPECT_EQ(proc->Paginas()[2].nome, QString("tabPedidos2"));
    // The embedded registration window lives on its page, without a border, with its own rows.
    ASSERT_TRUE(proc->pedidos);
    QWidget* pagina = w.paginas()->widget(2);
    auto* pedidos = pagina->findChild<TnFrmCadastro*>();
    ASSERT_TRUE(pedidos);
    EXPECT_FALSE(pedidos->isWindow());
    EXPECT_EQ(pedidos->cadastro(), proc->pedidos);
    EXPECT_EQ(pedidos->cds().RecordCount(), 2);
    ASSERT_TRUE(pedidos->detalhe("TTstDMPedidoItem"));

    // Running the process fills the grid and the display panel of the other pages.
    static_cast<nIControl*>(w.EdFindFieldControl("pCliente"))->setText("Alfa");
    ASSERT_TRUE(w.Executar());
    auto* grade = w.paginas()->widget(0)->findChild<QTableView*>("grdItens");
    ASSERT_TRUE(grade);
    QApplication::processEvents();
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->index(1, 0).data().toString(), QString("toner"));
    auto* painel = w.paginas()->widget(1)->findChild<QWidget*>("pnlResumo");
    ASSERT_TRUE(painel);
    QStringList textos;
    for (QLineEdit* e : painel->findChildren<QLineEdit*>())
        textos << e->text();
    EXPECT_TRUE(textos.contains("Cliente Alfa")) << textos.join('|').toStdString();

    // A tab asked for again is the same page; freeing the module's tabs takes their windows away.
    nIPaginas* pg = nPaginasDe(&w);
    ASSERT_TRUE(pg);
    EXPECT_EQ(pg->CriarTab("Itens"), pg->Pagina("tabItens"));
    pg->LiberarTabs();
    EXPECT_EQ(w.paginas()->count(), 0);
}

TEST_P(PaginasJanela, RegistrationPageFormPutsFieldsOnTheirPages)
{
    auto& w = static_cast<TnFrmCadastro&>(abrir("TTstDMPedidoPaginas"));
    QStringList t = abas(w.paginas());
    EXPECT_EQ(t, QStringList({"Pedido", "Observações", "&Grade", "Todos os Itens (&3)"}));
    EXPECT_EQ(w.paginas()->currentIndex(), 0);
    // Each field on its page; the detail grid stays under the first page's fields.
    EXPECT_TRUE(w.paginas()->widget(0)->isAncestorOf(w.controleCampo("CLIENTE")));
    EXPECT_TRUE(w.paginas()->widget(1)->isAncestorOf(w.controleCampo("OBS")));
    EXPECT_TRUE(w.paginas()->widget(0)->isAncestorOf(w.detalhe("TTstDMPedidoItem")));
    // Typing on the second page edits the same record.
    ASSERT_TRUE(w.DigitarCampo("OBS", "urgente"));
    ASSERT_TRUE(w.Gravar());
    EXPECT_EQ(PegarValorCampo(con(), "TSTMDPEDIDO", "OBS", "NUMERO = 1").toString(), QString("urgente"));
    // The embedded registration on the third page lists every item, whatever the order shown.
    auto* itens = w.paginas()->widget(3)->findChild<TnFrmCadastro*>();
    ASSERT_TRUE(itens);
    EXPECT_EQ(itens->cds().RecordCount(), 3);
    ASSERT_TRUE(w.Proximo());
    EXPECT_EQ(itens->cds().RecordCount(), 3);
}

VESC_DB_TEST_SUITE(PaginasJanela);

} // namespace
