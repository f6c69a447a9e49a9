// Every report a registered class offers resolves and prints: from its definition file or, without one,
// as the listing of the registration's rows. Run over the demo office on each engine, written as PDF.
#include "Bibliotecas.h"
#include "DbTest.h"
#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "TnDMClientDataSet.h"
#include "TnFrmReport.h"
#include "nAplicacao.h"
#include "nReportPdf.h"
#include "nRegistry.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class OfferedReports : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        nAplicacao::instance().reset();
        nAplicacao::instance().setConexao(&con());
        suiteRegisterClasses();
        carregarBibliotecas();
        nSetReportPaths({QStringLiteral(VESC_REPORTS_SOURCE_DIR)});
        // The demo office is written through the open connection into the tables made by
        // createSchema, so it has to come after it.
        suiteGerarEscritorioDemo(con());
        nInstallReportTextMeasure();
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, which returned before the libraries were
        // loaded; unloading is left out then. The resets below do not depend on the loading and
        // run either way.
        if (!IsSkipped())
            descarregarBibliotecas();
        nSetReportPaths({});
        nSetReportMedida({});
        nAplicacao::instance().reset();
        DbTest::TearDown();
    }
};

TEST_P(OfferedReports, EveryReportOfEveryClassPrints)
{
    QTemporaryDir dir;
    int impressos = 0;
    for (const QString& cls : nRegisteredClasses()) {
        nDMPtr<TnDataModule> dm = CriarDM(cls);
        auto* reg = dynamic_cast<TnDMClientDataSet*>(dm.get());
        // Passes over classes that are not client data set modules or offer no report.
        if (!reg || reg->Relatorios.isEmpty())
            continue;
        reg->setConexao(&con());
        reg->Open();
        for (const QString& nome : reg->Relatorios) {
            SCOPED_TRACE((cls + " " + nome).toStdString());
            // From the registration's window, and from the command line (no window).
            for (TnDataModule* origem : {static_cast<TnDataModule*>(reg), static_cast<TnDataModule*>(nullptr)}) {
                nReportOptions o;
                o.modo = nReportMode::Executar;
                // The second pass leaves the data module null, so the report has to resolve from
                // its name and the connection alone.
                o.dataModule = origem;
                o.conexao = &con();
                std::unique_ptr<TnFrmReport> r;
                ASSERT_NO_THROW(r = ShowReport(nome, o));
                const nReportOutput& out = r->Resultado();
                ASSERT_GE(out.PageCount(), 1);
                // The suffix keeps the two passes in separate files. The class is not part of the
                // name, so a report offered by two classes overwrites a PDF that was already
                // checked.
                const QString pdf = dir.filePath(nome + (origem ? "_janela" : "_linha") + ".pdf");
                ASSERT_NO_THROW(nReportToPdf(out, pdf));
                EXPECT_GT(QFileInfo(pdf).size(), 500);
            }
            // Counts once per class and report, after both passes: a class with two reports adds
            // 2, not 4.
            ++impressos;
        }
        reg->Destruir();
    }
    // Guards against a run in which hardly a class offers a report and the loop passes with
    // nothing printed.
    EXPECT_GE(impressos, 5) << "the registrations of the six libraries offer reports";
}

VESC_DB_TEST_SUITE(OfferedReports);

} // namespace
