/*
 * Checks report painting, PDF printing and the command line against a test database. Each test
 * fills the department table as needed, runs a real report definition from the source directory
 * and inspects the result: page objects counted in the PDF bytes, dark pixels counted in the page
 * image, or exit codes and output text. The report paths and the printer are global to the engine,
 * so the fixture resets them after each test.
 */
#include "DbTest.h"
#include "TnFrmReport.h"
#include "nCliReport.h"
#include "nExceptions.h"
#include "nReportPdf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// `pages` stays -1 when the file could not be opened, which keeps a missing file distinct from a
// PDF in which no page was found.
struct Pdf {
    QByteArray bytes;
    int pages = -1;
};

Pdf readPdf(const QString& file)
{
    Pdf p;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return p;
    p.bytes = f.readAll();
    // Page objects ("/Type /Page", not the "/Pages" tree).
    static const QRegularExpression re(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    // Latin-1 maps each byte to one character, so the compressed binary parts of the PDF cannot
    // upset the conversion. The pattern's lookahead rejects a following "s", which leaves "/Pages"
    // out of the count.
    p.pages = int(QString::fromLatin1(p.bytes).count(re));
    return p;
}

// Share of the image's pixels that are not white.
double inkShare(const QImage& img, QRect area = {})
{
    // A default QRect is null and stands for the whole image.
    if (area.isNull())
        area = img.rect();
    // Each pixel with a grey value under 200 adds 1; lighter edge pixels from antialiasing are not
    // counted.
    long long ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(img.pixel(x, y)) < 200;
    return double(ink) / double(area.width() * area.height());
}

} // namespace

class ReportPdfTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself before it uses the database.
        if (IsSkipped())
            return;
        createSchema();
        nSetReportPaths({QStringLiteral(VESC_REPORTS_SOURCE_DIR)});
    }
    void TearDown() override
    {
        nSetReportPaths({});
        nSetReportPrinter({});
        DbTest::TearDown();
    }
    // Inserts departments 1 to n; each third one gets module -1 and the others module 2, so codes
    // 3, 6 and 9 differ from their neighbours.
    void departamentos(int n)
    {
        for (int i = 1; i <= n; ++i)
            con().exec(QStringLiteral("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
                                      "values (%1, 'Departamento %1', 0.5, %2)")
                           .arg(i)
                           .arg(i % 3 == 0 ? -1 : 2));
    }
    int cli(const QStringList& args, QString* outText = nullptr, QString* errText = nullptr)
    {
        QString o, e;
        QTextStream out(&o), err(&e);
        const int code = nCliReport(args, out, err);
        // QTextStream buffers its output, so the strings are complete only after the flush.
        out.flush();
        err.flush();
        if (outText)
            *outText = o;
        if (errText)
            *errText = e;
        return code;
    }
    // A fresh directory for each test, deleted with its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_P(ReportPdfTest, DepartmentListAsPdfAndPageImages)
{
    departamentos(70);   // more than one A4 page of 5.5 mm rows
    nReportOptions o;
    o.conexao = &con();
    auto frm = ShowReport(QStringLiteral("vEscRRDepartamentoEscrit"), o);
    const nReportOutput& out = frm->Executar();
    ASSERT_EQ(out.PageCount(), 2);
    const QString file = m_dir.filePath(QStringLiteral("dptos.pdf"));
    nReportToPdf(out, file);
    const Pdf pdf = readPdf(file);
    ASSERT_TRUE(pdf.bytes.startsWith("%PDF-"));
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_TRUE(pdf.bytes.trimmed().endsWith("%%EOF"));

    // Page 1 as the preview shows it: ink in the title area, white in the margin.
    const QImage img = nReportPageImage(out, 1, 96);
    ASSERT_FALSE(img.isNull());
    // Setting VESC_TEST_SHOTS to a directory saves the page there for viewing; the checks do not
    // depend on it.
    if (const QString shots = qEnvironmentVariable("VESC_TEST_SHOTS"); !shots.isEmpty())
        img.save(QDir(shots).filePath(QStringLiteral("vEscRRDepartamentoEscrit-p1.png")));
    // A4 is 210 mm wide: 210 / 25.4 * 96 = 793.7, rounded to 794.
    EXPECT_NEAR(img.width(), 794, 2);
    const double mm = 96 / 25.4;
    // The rectangle is in pixels: 15 mm from the left and 12 mm from the top, 100 mm by 7 mm, at
    // about 3.78 pixels per millimetre.
    EXPECT_GT(inkShare(img, QRect(int(15 * mm), int(12 * mm), int(100 * mm), int(7 * mm))), 0.02);
    EXPECT_GT(inkShare(img), 0.005);
    // Exactly zero is expected: one dark pixel in the 52 leftmost columns fails the test.
    EXPECT_EQ(inkShare(img, QRect(0, 0, int(14 * mm), img.height())), 0.0);
    EXPECT_THROW(nReportPageImage(out, 3), EnError);

    // A page range writes only those pages.
    nReportToPdf(out, file, 2, 2);
    // The same file is written again, so a count of 1 also shows that the earlier two-page content
    // was replaced.
    EXPECT_EQ(readPdf(file).pages, 1);
    EXPECT_THROW(nReportToPdf(out, m_dir.filePath(QStringLiteral("nao/existe/x.pdf"))), EnError);
}

TEST_P(ReportPdfTest, PrintingThroughThePdfPrinterRaisesAfterPrint)
{
    departamentos(3);
    nInstallReportPdfPrinter();
    QList<nAfterPrintInfo> recebidos;
    // The handler keeps a reference to the local list, so it is removed by its id once the report
    // has been printed.
    const int id = TnDMDBXDataModel::instance().AddAfterPrint([&](const nAfterPrintInfo& i) { recebidos << i; });
    nReportOptions o;
    o.conexao = &con();
    // In this mode ShowReport itself prints, so the file and the event are expected without a call
    // to Imprimir.
    o.modo = nReportMode::Imprimir;
    o.impressao.impressora = QStringLiteral("PDF");
    o.impressao.porta = QStringLiteral("FILE:");
    o.impressao.arquivo = m_dir.filePath(QStringLiteral("p.pdf"));
    auto frm = ShowReport(QStringLiteral("vEscRRDepartamentoEscrit"), o);
    TnDMDBXDataModel::instance().RemoveAfterPrint(id);
    EXPECT_EQ(readPdf(o.impressao.arquivo).pages, 1);
    ASSERT_EQ(recebidos.size(), 1);
    EXPECT_EQ(recebidos[0].porta, QStringLiteral("FILE:"));
    // One page is reported under an empty company key, as this report has no split by company.
    EXPECT_EQ(recebidos[0].paginasPorEmpresa, (QList<QPair<QString, int>>{{QString(), 1}}));
    // No file named: refused before anything is written or logged.
    EXPECT_THROW(frm->Imprimir({}), EnError);
}

TEST_P(ReportPdfTest, CommandLineExitCodes)
{
    departamentos(4);
    const QString pdf = m_dir.filePath(QStringLiteral("cli.pdf"));
    QString out, err;
    // The range 1..2 selects two of the four departments, and the output must state a single page.
    EXPECT_EQ(cli({"report", "vEscRRDepartamentoEscrit", "--db", url(), "-p", "PCODIGODPTOESCRIT=1..2", "--pdf", pdf}, &out, &err), 0)
        << err.toStdString();
    EXPECT_THAT(out.toStdString(), HasSubstr("vEscRRDepartamentoEscrit: 1 página(s) em"));
    EXPECT_EQ(readPdf(pdf).pages, 1);

    // Each row pairs arguments with the exit code and a fragment expected on the error stream. An
    // empty fragment matches any text, so the two rows with code 1 check the code alone. Those
    // rows fail while running, on a refused value and on a database path whose directory does not
    // exist; the rows with code 2 are usage errors.
    struct Case {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{"vEscRRNaoExiste", "--db", url(), "--pdf", pdf}, 2, "Relatório \"vEscRRNaoExiste\" não encontrado"},
        {{"vEscRRDepartamentoEscrit", "--db", url()}, 2, "--pdf"},
        {{"--db", url(), "--pdf", pdf}, 2, "informe o nome do relatório"},
        {{"vEscRRDepartamentoEscrit", "--db", url(), "--pdf", pdf, "--cores"}, 2, "opção desconhecida \"--cores\""},
        {{"vEscRRDepartamentoEscrit", "--db", url(), "--pdf", pdf, "-p", "PNAOHA=1"}, 2, "parâmetro PNAOHA não existe"},
        {{"vEscRRDepartamentoEscrit", "--db", url(), "--pdf", pdf, "-p", "semigual"}, 2, "parâmetro mal formado"},
        {{"vEscRRDepartamentoEscrit", "--db", url(), "--pdf", pdf, "-p", "PCODIGODPTOESCRIT=1;x"}, 1, ""},
        {{"vEscRRDepartamentoEscrit", "--db", "sqlite:" + m_dir.filePath("nao/existe/db.sqlite"), "--pdf", pdf}, 1, ""},
    };
    for (const Case& c : cases) {
        QString e;
        EXPECT_EQ(cli(c.args, nullptr, &e), c.code) << c.args.join(' ').toStdString() << "\n" << e.toStdString();
        EXPECT_THAT(e.toStdString(), HasSubstr(c.message)) << c.args.join(' ').toStdString();
    }
}

TEST_P(ReportPdfTest, EmptyReportStillGivesAPageAndTheMessage)
{
    // No department is inserted. The run still succeeds with one page, and the notice arrives on
    // `out` as a message of kind 4, not as an error.
    const QString pdf = m_dir.filePath(QStringLiteral("vazio.pdf"));
    QString out;
    EXPECT_EQ(cli({"vEscRRDepartamentoEscrit", "--db", url(), "--pdf", pdf}, &out), 0);
    EXPECT_THAT(out.toStdString(), HasSubstr("4\tNão há dados para imprimir."));
    EXPECT_EQ(readPdf(pdf).pages, 1);
}

VESC_DB_TEST_SUITE(ReportPdfTest);
