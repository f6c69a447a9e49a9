// The general consultation over the demo office in its real window, with the libraries loaded as the
// program loads them: every page shows the demo company's rows, and each page is pictured
// (VESC_SCREENSHOTS_DIR=docs/screenshots refreshes the pictures the README shows).
#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "TnFrmPowerParam.h"
#include "UiDbTest.h"
#include "UiTestSupport.h"
#include "nDemoJobs.h"
#include "nIForm.h"
#include "nJanelas.h"
#include "nLibrary.h"
#include "nRegistry.h"
#include "nSQL.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// Each test gets a demo office generated on its own connection, with the window libraries loaded
// for as long as the test runs.
class ConsultaGeralDemo : public UiDbTest {
protected:
    void SetUp() override
    {
        UiDbTest::SetUp();
        // A skip in the base SetUp only leaves that function, so this one has to return by itself
        // before it touches the connection.
        if (IsSkipped())
            return;
        nInstalarJanelas();
        suiteRegisterClasses();
        // Set before carregar(), which is the call that reads it.
        m_libs.setCarregarJanelas(true);
        const QStringList avisos = m_libs.carregar();
        ASSERT_TRUE(avisos.isEmpty()) << avisos.join('\n').toStdString();
        SuiteDemoOptions opt;
        suiteGerarEscritorioDemo(con(), opt);
        // The jobs run as of the first day of the demo's own month, not today, so the result
        // doesn't depend on the date of the test run. A failed job is reported without stopping
        // the others.
        for (const nDemoJobResult& r : nRunDemoJobs(con(), QDate(opt.year, opt.month, 1)))
            EXPECT_TRUE(r.ok) << r.name.toStdString() << ": " << r.text.toStdString();
    }
    void TearDown() override
    {
        m_libs.descarregar();
        UiDbTest::TearDown();
    }
    void fotografar(QWidget& w, const QString& nome) { nFotografarJanela(w, nome, !isPg()); }
    // A missing grid fails the test here and gives -1, so a caller's "greater than 0" check fails
    // too instead of reading a null pointer.
    static int linhas(QWidget* pagina, const char* grade)
    {
        auto* g = pagina ? pagina->findChild<QTableView*>(QString::fromLatin1(grade)) : nullptr;
        EXPECT_TRUE(g) << grade;
        return g ? g->model()->rowCount() : -1;
    }
    nLibraryLoader m_libs;
};

// Follows one company through the window: its own page first, then the four pages that a button
// opens for it.
TEST_P(ConsultaGeralDemo, CadaPaginaMostraAEmpresaDoEscritorioDemo)
{
    // The demo company with the most invoices.
    nQuery q(con(), "select PF.CODIGOEMPRESA, count(*) N from SERVICONOTA SN join PESSOAFINANCEIRO PF on "
                    "PF.CODIGOPESSOAFIN = SN.CODIGOCLIENTE where PF.CODIGOEMPRESA is not null group by PF.CODIGOEMPRESA "
                    "order by N desc, PF.CODIGOEMPRESA");
    q.exec();
    ASSERT_TRUE(q.next());
    const QString empresa = q.asString("CODIGOEMPRESA");
    // The query is closed before the window starts running its own on the same connection.
    q.finish();
    // Created before the window, so dialogs raised while it is being built are logged too.
    DialogosTeste dialogos;

    std::unique_ptr<TnFrmBase> base(nCriarJanela(CriarDM("TvEscDPConsultaGeral")));
    auto* w = qobject_cast<TnFrmPowerParam*>(base.get());
    ASSERT_TRUE(w);
    // The unique_ptr owns the window; with delete-on-close, close() would free it and the pointer
    // would free it again.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1100, 620);
    w->show();
    QApplication::processEvents();
    // The outer window's first page holds another parameter form with pages of its own, so
    // emp->paginas() and w->paginas() are different tab sets.
    auto* emp = w->paginas()->widget(0)->findChild<TnFrmPowerParam*>();
    ASSERT_TRUE(emp);
    static_cast<nIControl*>(emp->EdFindFieldControl("pCodigoEmpresa"))->setText(empresa);
    ASSERT_TRUE(emp->Executar());
    EXPECT_GT(linhas(emp->paginas()->widget(1), "grdEstab"), 0);
    EXPECT_GT(linhas(emp->paginas()->widget(2), "grdSocio"), 0);
    EXPECT_GT(linhas(emp->paginas()->widget(4), "grdSituacao"), 0);
    emp->paginas()->setCurrentIndex(1);
    fotografar(*w, "consultageral_empresa");

    // The click replaces or extends the outer window's pages, so they are looked up again through
    // w from here on.
    auto* admFin = w->findChild<QToolButton*>("btnExAdmFin");
    ASSERT_TRUE(admFin);
    admFin->click();
    QApplication::processEvents();
    ASSERT_EQ(w->paginas()->count(), 4);
    // Entries are matched to pages by position: the grid in entry i must be on tab i.
    struct Pagina {
        const char* grade;
        const char* foto;
    } paginas[] = {{"grdFaturamento", "consultageral_faturamento"},
                   {"grdFinanceiro", "consultageral_financeiro"},
                   {"grdCustos", "consultageral_custos"},
                   {"grdContatoHistorico", "consultageral_historico"}};
    for (int i = 0; i < 4; ++i) {
        w->paginas()->setCurrentIndex(i);
        // The dated pages are set to the demo's year and run again, as a user does.
        auto* pagina = w->paginas()->widget(i)->findChild<TnFrmPowerParam*>();
        ASSERT_TRUE(pagina);
        // A page without pDataInicial is left as it opened; the others need both dates set before
        // Executar().
        if (nIControl* c = static_cast<nIForm*>(pagina)->EdFindFieldControl("pDataInicial")) {
            c->setText("01/01/2025");
            static_cast<nIForm*>(pagina)->EdFindFieldControl("pDataFinal")->setText("31/12/2025");
            ASSERT_TRUE(pagina->Executar()) << paginas[i].grade << ": " << dialogos.log().join(QLatin1Char(10)).toStdString();
        }
        // Called for the history page too, so its grid must exist even when it has no rows.
        const int n = linhas(w->paginas()->widget(i), paginas[i].grade);
        // The demo office keeps no conversations: the history page may be empty.
        if (i < 3)
            EXPECT_GT(n, 0) << paginas[i].grade;
        fotografar(*w, QString::fromLatin1(paginas[i].foto));
    }
    // A dialog raised at any step of the test fails it here, with its text.
    EXPECT_TRUE(dialogos.log().isEmpty()) << dialogos.log().join('\n').toStdString();
    w->close();
}

VESC_DB_TEST_SUITE(ConsultaGeralDemo);

} // namespace
