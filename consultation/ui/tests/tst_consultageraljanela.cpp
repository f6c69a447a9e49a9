// The general consultation in its real window on each engine: the company page embedded as a tab with
// its own pages, moving through them with Ctrl+Right and Ctrl+Left, titles that order the rows, the
// panel that follows the current establishment, the administrative pages that follow the company
// typed on the company page, and each page's data printed from its window (F6) through the preview
// into a PDF.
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
#include "TnFrmReport.h"
#include "nRelatorioUi.h"
#include "vEscDPConsultaGeralEmpresa_U.h"
#include "vEscDPConsultaGeralFaturamento_U.h"
#include "vEscDPConsultaGeralHistCont_U.h"
#include "vEscDPConsultaGeral_U.h"
#include "vEscFPConsultaGeral_U.h"
#include "vEscJanelasConsultaGeral.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// What the preview of a page's print showed: the report's text, page by page, and the PDF saved from it.
struct Impressao {
    // One entry per page, each holding the whole text of that page.
    QStringList linhas;
    int paginas = 0;
    // Counted in the saved file, independently of the report's own count, so that the two can be
    // compared.
    int paginasPdf = 0;
    QString titulo;
};

// Triggers the window's "Imprimir Dados da Consulta" (or, with `tecla`, presses F6 on that control of
// it) and saves the preview as PDF.
Impressao imprimir(TnFrmPowerParam& w, QWidget* tecla = nullptr)
{
    // Stays at zero pages if the action is missing, the preview is never called or the PDF cannot
    // be saved, so callers check paginas before anything else.
    Impressao r;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("pagina.pdf");
    // The hook takes the place of the interactive preview and copies out what the test needs while
    // the report still exists. It captures locals by reference, so it must not outlive this call.
    nSetReportPreview([&](TnFrmReport& rel) {
        nFrmPreviewRelatorio preview(rel);
        if (!preview.salvarPdf(arquivo))
            return;
        const nReportOutput& out = rel.Resultado();
        r.paginas = out.PageCount();
        r.titulo = out.titulo;
        for (int i = 0; i < out.PageCount(); ++i)
            r.linhas << out.TextoPagina(i);
    });
    QAction* acao = w.findChild<QAction*>("actImprimirDadosdaConsulta");
    EXPECT_TRUE(acao);
    if (acao) {
        EXPECT_EQ(acao->shortcut(), QKeySequence(Qt::Key_F6));
        if (tecla) {
            // A key press reaches the shortcuts around the focused control, so focus decides which
            // page's F6 answers.
            tecla->setFocus();
            QTest::keyClick(tecla, Qt::Key_F6);
        } else {
            acao->trigger();
        }
        // Lets work queued by the action finish while the hook is still installed.
        QApplication::processEvents();
    }
    // Removed before returning, since the hook refers to this function's locals.
    nSetReportPreview({});
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        // Latin-1 maps each byte to one character, so the binary parts of the PDF do not disturb
        // the search. The character after "Page" must not be an "s", otherwise the "/Type /Pages"
        // nodes of the page tree would be counted as pages.
        r.paginasPdf = int(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]")));
    }
    return r;
}

// The texts, each found in the printed text after the one before.
::testing::AssertionResult emOrdem(const QStringList& linhas, const QStringList& textos)
{
    const QString todo = linhas.join('\n');
    // Each search starts where the previous match ended, so a text listed twice must be printed
    // twice: "Empresa: 0015 - Padaria Sol" followed by "Empresa" needs a second "Empresa" further
    // on. An empty list succeeds.
    qsizetype pos = 0;
    for (const QString& t : textos) {
        const qsizetype i = todo.indexOf(t, pos);
        if (i < 0)
            return ::testing::AssertionFailure() << "\"" << t.toStdString() << "\" not found in order in:\n"
                                                 << todo.toStdString();
        pos = i + t.size();
    }
    return ::testing::AssertionSuccess();
}

// Every shown column of the grid is as wide as its title and its texts need (up to the widest a column
// may be).
::testing::AssertionResult colunasCabem(QTableView& g)
{
    QHeaderView* h = g.horizontalHeader();
    for (int c = 0; c < g.model()->columnCount(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        // Starts from what the title needs and grows to the widest cell, going through all the
        // rows and not just those in view.
        int precisa = h->sectionSizeHint(c);
        for (int r = 0; r < g.model()->rowCount(); ++r)
            precisa = std::max(precisa, g.sizeHintForIndex(g.model()->index(r, c)).width());
        // A text wider than the largest allowed column may be cut, so no more than that maximum is
        // demanded.
        precisa = std::min(precisa, h->maximumSectionSize());
        if (h->sectionSize(c) < precisa)
            return ::testing::AssertionFailure()
                   << g.objectName().toStdString() << ", column \"" << g.model()->headerData(c, Qt::Horizontal).toString().toStdString()
                   << "\": " << h->sectionSize(c) << " px for " << precisa;
    }
    return ::testing::AssertionSuccess();
}

// Opens the consultation window on a small set of data. SetUp registers the data modules before
// the database is prepared and the window classes after it, then calls dados(), which a derived
// fixture overrides to bring other data. Tests open the window themselves into janela, and
// TearDown destroys it before its classes are unregistered and the database is released.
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
    // The codes run against the names on purpose for the tests: partner 1 is Zeca and 2 is Ana,
    // and establishment 2, "Filial", sorts before 1, "Ltda". An order by name therefore cannot be
    // mistaken for an order by code.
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
        // The statements are UTF-8 in the source, and accented names such as "Recepção" must reach
        // the database intact.
        for (const char* s : sql)
            con().exec(QString::fromUtf8(s));
    }
    void TearDown() override
    {
        // The window goes while its classes are registered and the connection is open.
        janela.reset();
        register_consultageral_ui(QStringLiteral("vEscApurUi"), false);
        UiDbTest::TearDown();
    }
    // The window opened, the company typed on the company page and run; the company page.
    TnFrmPowerParam* empresaExecutada(const QString& codigo)
    {
        // Returns null when the window does not open, has no company page or the query fails, so
        // each test asserts the result before using it.
        janela = nAbrirJanelaTeste<TvEscFPConsultaGeral>("TvEscDPConsultaGeral");
        TnFrmPowerParam* emp = janela ? paginaEmpresa() : nullptr;
        if (!emp)
            return nullptr;
        static_cast<nIControl*>(emp->EdFindFieldControl("pCodigoEmpresa"))->setText(codigo);
        if (!emp->Executar())
            return nullptr;
        QApplication::processEvents();
        return emp;
    }
    // Goes from the page's data module to its form. Null when the company page is not loaded, as
    // after "&Adm / Fin" is pressed. janela itself must already be set.
    TnFrmPowerParam* paginaEmpresa()
    {
        TnDMPowerParam* g = janela->consulta()->FGeral();
        return g ? dynamic_cast<TnFrmPowerParam*>(g->form()) : nullptr;
    }
    // Owns the window and, through it, the pages. A page pointer taken from it is good only while
    // that page's tab is open.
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
    // Other tests reach these pages by position: 1 for the establishments, 2 for the partners.
    EXPECT_EQ(abas, QStringList({"Empresa", "Matriz/Filiais", "Sócios", "Contatos", "Situação"}));

    // Ctrl+Right and Ctrl+Left move through the pages, wrapping around.
    nIAction* prox = emp->FindAction("actNextPage");
    nIAction* ant = emp->FindAction("actPrevPage");
    ASSERT_TRUE(prox && ant);
    EXPECT_EQ(emp->paginas()->currentIndex(), 0);
    prox->trigger();
    EXPECT_EQ(emp->paginas()->currentIndex(), 1);
    // Two steps back from page 1: first to 0, then around to 4, the last of the five.
    ant->trigger();
    ant->trigger();
    EXPECT_EQ(emp->paginas()->currentIndex(), 4) << "before the first comes the last";
    prox->trigger();
    EXPECT_EQ(emp->paginas()->currentIndex(), 0);
    // The same action again, this time as a QAction, because the shortcut is read from there.
    QAction* qprox = emp->findChild<QAction*>("actNextPage");
    ASSERT_TRUE(qprox);
    EXPECT_EQ(qprox->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Right));
}

TEST_P(JanelaConsultaGeral, GradesOrdenamEPainelSegueALinha)
{
    TnFrmPowerParam* emp = empresaExecutada("15");
    ASSERT_TRUE(emp);
    // Every grid of the company page has room for its titles and texts.
    for (int i = 0; i < emp->paginas()->count(); ++i) {
        // The page is brought to the front and its events handled before measuring, since a grid
        // on a tab not yet shown may not have been laid out.
        emp->paginas()->setCurrentIndex(i);
        QApplication::processEvents();
        for (QTableView* g : emp->paginas()->widget(i)->findChildren<QTableView*>())
            EXPECT_TRUE(colunasCabem(*g));
    }
    emp->paginas()->setCurrentIndex(0);
    auto* socios = emp->paginas()->widget(2)->findChild<QTableView*>("grdSocio");
    ASSERT_TRUE(socios);
    ASSERT_EQ(socios->model()->rowCount(), 2);
    auto* modelo = static_cast<nDataSetModel*>(socios->model());
    const int colInscr = modelo->coluna("INSCRFEDERAL");
    const int colNome = modelo->coluna("NOMESOCIO");
    // A negative column would mean the field is not in the grid, and the index calls below would
    // then read nothing.
    ASSERT_GE(colInscr, 0);
    // Ana has code 2 but comes first, so the opening order is by name.
    EXPECT_EQ(socios->model()->index(0, colNome).data().toString(), QString("Ana")) << "by name at first";
    // A title click orders by that column and colours its title.
    emit socios->horizontalHeader()->sectionClicked(colInscr);
    QApplication::processEvents();
    // By this column '111' (Zeca) precedes '222' (Ana), the reverse of the order by name, so the
    // rows must really have been sorted again.
    EXPECT_EQ(socios->model()->index(0, colNome).data().toString(), QString("Zeca"));
    EXPECT_EQ(socios->model()->headerData(colInscr, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::yellow));
    // The colour marks a single column: the one that ordered the rows before must not keep it.
    EXPECT_NE(socios->model()->headerData(colNome, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::yellow));

    // Choosing a row in the establishments' grid refills the panel below it.
    auto* estabs = emp->paginas()->widget(1)->findChild<QTableView*>("grdEstab");
    ASSERT_TRUE(estabs);
    auto* pagina = qobject_cast<TvEscDPConsultaGeralEmpresa*>(emp->processo());
    ASSERT_TRUE(pagina);
    QWidget* painel = emp->paginas()->widget(1)->findChild<QWidget*>("pnlEstab");
    ASSERT_TRUE(painel);
    // Reads the edits again on each call, because their contents change with the current
    // establishment.
    auto textos = [painel] {
        QStringList t;
        for (QLineEdit* e : painel->findChildren<QLineEdit*>())
            t << e->text();
        return t;
    };
    // By name "Filial" precedes "Ltda", so the first row, and with it the panel, is establishment
    // 2.
    EXPECT_TRUE(textos().contains("0002 - Padaria Sol Filial")) << textos().join('|').toStdString();
    estabs->setCurrentIndex(estabs->model()->index(1, 0));
    QApplication::processEvents();
    // Choosing the grid's second row must also move the dataset's current record, from which the
    // module and the panel take the establishment.
    EXPECT_EQ(pagina->cdsEstab()["CODIGOESTAB"].asInteger(), 1);
    EXPECT_TRUE(textos().contains("0001 - Padaria Sol Ltda")) << textos().join('|').toStdString();
}

// The administrative pages over the billing, receivables and contact-history fixture.
class JanelaAdmFin : public JanelaConsultaGeral {
protected:
    // Replaces the base data entirely instead of adding to it; company 15 now comes from the
    // billing fixture. The contacts' codes again run against their names: Beto is 1 and Ana is 2.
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
    // The window opened, the company typed (not run) on the company page and "&Adm / Fin" pressed.
    bool admFin(const QString& codigo)
    {
        // Returns a flag because a fatal assertion cannot be used in a function that returns a
        // value; callers wrap it in ASSERT_TRUE. The company is typed but not run, so the pages
        // have to take it from the edit.
        janela = nAbrirJanelaTeste<TvEscFPConsultaGeral>("TvEscDPConsultaGeral");
        if (!janela || !paginaEmpresa())
            return false;
        static_cast<nIControl*>(paginaEmpresa()->EdFindFieldControl("pCodigoEmpresa"))->setText(codigo);
        janela->btnExAdmFin()->click();
        QApplication::processEvents();
        return true;
    }
    // Null for a missing module as well as for one whose form is not of this window type, so one
    // assertion in the test covers both.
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
    // From the click on, emp must not be used: the page it pointed to is no longer held by the
    // consultation.
    EXPECT_FALSE(janela->consulta()->FGeral()) << "the company page went away with its tab";
    for (TnDMPowerParam* dm : {janela->consulta()->FFaturamento(), janela->consulta()->FFinanceiro(),
                               janela->consulta()->FCustos(), janela->consulta()->FHistCont()}) {
        ASSERT_TRUE(dm);
        // The parameter is what the page's query uses and the edit is what the user sees; both are
        // checked because one could be set without the other.
        EXPECT_EQ(dm->Param("pCodigoEmpresa"), QString("15")) << dm->ClassName().toStdString();
        ASSERT_TRUE(dm->form());
        EXPECT_EQ(dm->form()->EdFindFieldControl("pCodigoEmpresa")->text(), QString("15")) << "the page's edit shows it";
    }
    // Every page already shows the company.
    TnFrmPowerParam* fin = janelaDe(janela->consulta()->FFinanceiro());
    ASSERT_TRUE(fin);
    auto* resumo = fin->paginas()->widget(0)->findChild<QTableView*>("grdFinanceiro");
    ASSERT_TRUE(resumo);
    EXPECT_EQ(resumo->model()->rowCount(), 6);
    EXPECT_EQ(resumo->model()->index(1, 0).data().toString(), QString("Média de Atraso em Dias: 3,75 dia(s)."));
    // Each page's grid, looked at on its tab, has room for its titles ("Informações Financeiras") and texts.
    QStringList vistas;
    for (int i = 0; i < janela->paginas()->count(); ++i) {
        janela->paginas()->setCurrentIndex(i);
        QApplication::processEvents();
        for (QTableView* g : janela->paginas()->widget(i)->findChildren<QTableView*>())
            if (g->isVisible()) {
                vistas << g->objectName();
                EXPECT_TRUE(colunasCabem(*g));
            }
    }
    // One grid per tab, in tab order. The receivables page also holds grdFinanceiroDet, which is
    // missing here because its panel is still closed.
    EXPECT_EQ(vistas, QStringList({"grdFaturamento", "grdFinanceiro", "grdCustos", "grdContatoHistorico"}));
    janela->paginas()->setCurrentIndex(0);

    // The row-detail panel of the receivables opens on a group and lists its instalments only.
    auto* det = fin->paginas()->widget(0)->findChild<QTableView*>("grdFinanceiroDet");
    ASSERT_TRUE(det);
    // The receivables are on tab 1 while tab 0 is in front, so isVisible() would be false either
    // way. isVisibleTo(fin) asks whether the panel would show if its page did.
    EXPECT_FALSE(det->isVisibleTo(fin));
    // The row is made current first and then activated, as when a user double-clicks it: the panel
    // filters by the current group, and activating opens it.
    resumo->setCurrentIndex(resumo->model()->index(4, 0));
    emit resumo->activated(resumo->model()->index(4, 0));
    QApplication::processEvents();
    EXPECT_TRUE(det->isVisibleTo(fin));
    EXPECT_EQ(det->model()->rowCount(), 1);
    // Only the current row changes here, without activating, so the panel stays open and goes from
    // 1 instalment to the 2 of the next group.
    resumo->setCurrentIndex(resumo->model()->index(5, 0));
    QApplication::processEvents();
    EXPECT_EQ(det->model()->rowCount(), 2) << "the open panel follows the current group";
    // Activating again while the panel is open closes it, so the same signal works both ways.
    emit resumo->activated(resumo->model()->index(5, 0));
    QApplication::processEvents();
    EXPECT_FALSE(det->isVisibleTo(fin));
    // All 15 instalments are back. A filter left on would restrict whatever reads that dataset
    // next.
    EXPECT_EQ(det->model()->rowCount(), 15) << "closed, the filter is off";

    // Back on "&Geral", the company page comes again.
    janela->btnExGeral()->click();
    QApplication::processEvents();
    ASSERT_EQ(janela->paginas()->count(), 1);
    EXPECT_TRUE(janela->consulta()->FGeral());
    // The two groups of pages replace each other: bringing back the company page releases the
    // administrative ones.
    EXPECT_FALSE(janela->consulta()->FFinanceiro());
}

TEST_P(JanelaAdmFin, HistoricoComSelecaoMultipla)
{
    ASSERT_TRUE(admFin("15"));
    // The concrete class is needed to reach the history query, whose parameter pDetalhe holds the
    // text built from the selection.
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
    // ClearAndSelect drops whatever was selected when the page opened, and the Select that follows
    // adds to it, leaving exactly these two rows selected.
    grade->selectionModel()->select(grade->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grade->selectionModel()->select(grade->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QApplication::processEvents();
    const QString texto = dm->npqPowerParamContatoHistorico().GetValues("pDetalhe");
    // Both contacts must be in the text, each as code and name. Following only the current row
    // would leave one of them out.
    EXPECT_TRUE(texto.contains("Contato: 2 - Ana")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Contato: 1 - Beto"));
    // The panel shows the text built.
    bool mostrado = false;
    // Looks for the text through the "plainText" property, so the test does not depend on the
    // class of the memo. A widget without that property yields an empty string and never matches.
    for (QWidget* c : memo->findChildren<QWidget*>())
        if (c->property("plainText").toString().contains("Pediu o boleto"))
            mostrado = true;
    EXPECT_TRUE(mostrado);
}

TEST_P(JanelaConsultaGeral, PaginaDaEmpresaImpressa)
{
    TnFrmPowerParam* emp = empresaExecutada("15");
    ASSERT_TRUE(emp);
    const Impressao r = imprimir(*emp);
    ASSERT_GE(r.paginas, 1);
    // Also proves that the PDF was written, since an unreadable file leaves this count at 0.
    EXPECT_EQ(r.paginasPdf, r.paginas);
    EXPECT_EQ(r.titulo, QString("Consulta Geral de Empresas"));
    // The pages in their order; each establishment and partner with its panel under it.
    EXPECT_TRUE(emOrdem(r.linhas, {"Empresa: 0015 - Padaria Sol", "Empresa", "Matriz/Filiais", "Padaria Sol Filial",
                                   "0002 - Padaria Sol Filial", "Direita", "Padaria Sol Ltda", "0001 - Padaria Sol Ltda",
                                   "Flores", "Sócios", "Ana", "0002 - Ana", "Zeca", "0001 - Zeca", "Contatos", "Recepção",
                                   "Situação", "Nenhum registro."}));
}

// Runs only the tests declared for this fixture. JanelaAdmFin derives from it but does not repeat
// them, and needs its own registration.
VESC_DB_TEST_SUITE(JanelaConsultaGeral);

TEST_P(JanelaAdmFin, CadaPaginaImpressaComoAMostra)
{
    ASSERT_TRUE(admFin("15"));
    // The invoices of the fixture are of 2025.
    TnFrmPowerParam* fat = janelaDe(janela->consulta()->FFaturamento());
    ASSERT_TRUE(fat);
    static_cast<nIControl*>(fat->EdFindFieldControl("pDataInicial"))->setText("01/01/2025");
    static_cast<nIControl*>(fat->EdFindFieldControl("pDataFinal"))->setText("31/12/2025");
    // Only billing is run again, for the new period; the other three pages are printed with what
    // they loaded when they opened.
    ASSERT_TRUE(fat->Executar());
    // For each page, texts that must be printed in this order. Repeated ones are meant: "D6" is
    // expected once among the overdue instalments and again among all the open ones.
    const struct {
        TnDMPowerParam* dm;
        QStringList textos;
    } casos[] = {
        {janela->consulta()->FFaturamento(),
         {"Empresa: 0015 - Padaria Sol", "Período: 01/01/2025 a 31/12/2025", "Padaria Sol Ltda", "1.450,00", "Tipo",
          "Folha de pagamento", "Honorários contábeis", "ISS", "Padaria Sol Ltda", "1.000,00", "Honorários contábeis"}},
        {janela->consulta()->FFinanceiro(),
         {"Informações Financeiras", "Dias Maior Atraso: 4 dia(s).", "D2", "D4", "D5", "Média de Atraso em Dias: 3,75 dia(s).",
          "Parcelas Recebidas em Dia", "D3", "Parcelas Atualmente em Atraso", "D6", "Total Parcelas em Aberto", "D6", "D7"}},
        {janela->consulta()->FCustos(),
         {"Tipo da Informação", "Análise Custos por Tempo", "Análise Custos por Tempo", "Custos por Tempo",
          "Lançamentos Fiscais", "Movimento", "Duplicatas a Pagar", "Retidos Entradas", "Funcionários Ativos"}},
        {janela->consulta()->FHistCont(), {"Contatos", "Ana", "Beto", "Históricos do Contato", "2 - Ana", "E-mail enviado"}},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(c.dm);
        // The four pages share the same assertions, so the class name in the trace is what tells
        // which of them failed.
        SCOPED_TRACE(c.dm->ClassName().toStdString());
        TnFrmPowerParam* w = janelaDe(c.dm);
        ASSERT_TRUE(w);
        const Impressao r = imprimir(*w);
        ASSERT_GE(r.paginas, 1);
        EXPECT_EQ(r.paginasPdf, r.paginas);
        // The printed title is the page's own caption, not that of the window around it.
        EXPECT_EQ(r.titulo, c.dm->Caption());
        EXPECT_TRUE(emOrdem(r.linhas, c.textos));
    }
    // F6 pressed in a page prints that page, though every page of the window has the key.
    janela->paginas()->setCurrentIndex(1);
    // Shortcuts answer only in the active window, so it is activated, and its events handled,
    // before the key is sent.
    QApplication::setActiveWindow(janela.get());
    QApplication::processEvents();
    TnFrmPowerParam* fin = janelaDe(janela->consulta()->FFinanceiro());
    ASSERT_TRUE(fin);
    const Impressao f6 = imprimir(*fin, fin->findChild<QTableView*>("grdFinanceiro"));
    // The title is the proof that this page answered the key and not one of its three neighbours.
    EXPECT_EQ(f6.titulo, QString("Financeiro"));
    EXPECT_EQ(f6.paginasPdf, f6.paginas);
    // The history printed is the one shown: the conversations of the selected contacts only.
    const Impressao h = imprimir(*janelaDe(janela->consulta()->FHistCont()));
    // Ana's row is the one selected when the page opens, so Beto's "Pediu o boleto" must not
    // follow the heading. That the heading itself is printed was already checked in the loop, so
    // this cannot pass merely because it is absent.
    EXPECT_FALSE(emOrdem(h.linhas, {"Históricos do Contato", "Pediu o boleto"}));
}

VESC_DB_TEST_SUITE(JanelaAdmFin);

} // namespace
