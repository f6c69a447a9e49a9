/*
 * Drives JSON report definitions through parsing, value formatting, page layout, print events and
 * printing, and compares the captions or error texts that come out. In the usual path ReportFolder
 * writes a definition to disk, ShowReport loads it by name into a form, and Executar lays out the
 * pages and returns an output that can be asked for captions by object name. The plain TEST cases
 * use no database, while the TEST_P cases build on DbTest and read rows inserted into
 * DEPARTAMENTOESCRIT. Search paths, report variables, the installed printer, after-print handlers
 * and registered classes are shared by the whole process, so a test that sets one has to put it
 * back.
 */
#include "DbTest.h"
#include "TnFrmReport.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "nRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A folder of report definitions for one test; the engine searches it only.
class ReportFolder {
public:
    // The member m_dir is built before this body runs, so its path already exists. The destructor
    // body in turn runs before m_dir removes the folder, so the engine is not left searching a
    // deleted path.
    ReportFolder() { nSetReportPaths({m_dir.path()}); }
    ~ReportFolder() { nSetReportPaths({}); }
    // The file name has to match the "name" inside the JSON, or loading refuses it. Opening with
    // WriteOnly truncates, so writing the same name again replaces the definition; the A5 tests
    // depend on that. The file is flushed and closed when f leaves scope, before a later
    // ShowReport reads it.
    void write(const QString& name, const QByteArray& json)
    {
        QFile f(QDir(m_dir.path()).filePath(name + QStringLiteral(".json")));
        f.open(QIODevice::WriteOnly);
        f.write(json);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Turns a thrown EnError into its text so that a test can match part of the message. When nothing
// is thrown the marker text comes back, which makes the match fail and shows the reason in the
// test output. Exceptions of other types pass through and fail the test.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EnError& e) {
        return e.message().toStdString();
    }
    return "(no error)";
}

// A report over the departments, grouped by module, with sums at every level.
const QByteArray kGrupos = R"({
  "format": "vesc-report/1", "name": "vEscRRTesteGrupos", "title": "Grupos",
  "page": { "margins": [10, 10, 10, 10] },
  "params": [ { "name": "PMINIMO", "type": "Decimal", "default": "0" },
              { "name": "PPERIODO", "type": "String", "fromVar": "gPeriodoTeste" } ],
  "datasets": [ { "name": "D", "sql": "select CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO, CODIGOEMPRESA from DEPARTAMENTOESCRIT where PERCENTUALRATEIO >= :PMINIMO order by CODIGOMODULO, CODIGODPTOESCRIT" } ],
  "companyField": "CODIGOEMPRESA", "formType": "3",
  "bands": [
    { "kind": "title", "height": 10, "objects": [
        { "name": "titulo", "type": "text", "template": "Período: [param.PPERIODO] / [var.gPeriodoTeste]", "x": 0, "w": 100, "h": 5 } ] },
    { "kind": "pageHeader", "height": 8, "objects": [
        { "name": "cab", "type": "label", "caption": "Cabeçalho", "x": 0, "w": 50, "h": 5 } ] },
    { "kind": "groupHeader", "field": "CODIGOMODULO", "height": 6, "objects": [
        { "name": "grupo", "type": "field", "field": "CODIGOMODULO", "values": { "-1": "Não Utiliza", "2": "Contabilidade" }, "x": 0, "w": 60, "h": 5 },
        { "name": "somaCab", "type": "sum", "field": "PERCENTUALRATEIO", "format": "##0.00", "x": 60, "w": 30, "h": 5 } ] },
    { "kind": "detail", "height": 5, "objects": [
        { "name": "codigo", "type": "field", "field": "CODIGODPTOESCRIT", "format": "0000", "x": 0, "w": 20, "h": 5 },
        { "name": "pct", "type": "field", "field": "PERCENTUALRATEIO", "format": "##0.00", "x": 20, "w": 20, "h": 5 } ] },
    { "kind": "groupFooter", "field": "CODIGOMODULO", "height": 6, "objects": [
        { "name": "rotGrupo", "type": "text", "template": "Total [count]:", "x": 0, "w": 40, "h": 5 },
        { "name": "somaGrupo", "type": "sum", "field": "PERCENTUALRATEIO", "format": "##0.00", "x": 40, "w": 30, "h": 5 } ] },
    { "kind": "summary", "height": 6, "objects": [
        { "name": "somaGeral", "type": "sum", "field": "PERCENTUALRATEIO", "format": "#,##0.00", "x": 40, "w": 30, "h": 5 } ] },
    { "kind": "pageFooter", "height": 6, "objects": [
        { "name": "pagina", "type": "system", "value": "pageOfPages", "x": 0, "w": 50, "h": 5 },
        { "name": "somaPagina", "type": "sum", "field": "PERCENTUALRATEIO", "format": "##0.00", "x": 50, "w": 30, "h": 5 } ] }
  ]
})";

} // namespace

// ---------------------------------------------------------------- definitions

TEST(ReportDefinition, RefusesBadDefinitionsNamingTheElement)
{
    // An opening fragment, valid on its own terms but with the outer object still open: each case
    // that uses it adds its bands and the closing brace. Name and dataset are correct here, so the
    // appended part is the only fault. Cases about the name, the parameters or the dataset need a
    // complete definition instead.
    const QByteArray head = R"({"format": "vesc-report/1", "name": "vEscRRX", "datasets": [{"name": "D", "sql": "select 1 A"}], )";
    // Each message includes the path of the faulty element where there is one, so an author can
    // find it. The limits are simple sums: an object at y 2 with height 4 ends at 6 in a band of
    // height 5, and one at x 150 with width 60 ends at 210. Objects "a" and "A" clash because
    // names are compared without regard to case.
    struct Case {
        const char* what;
        QByteArray json;
        const char* message;
    } cases[] = {
        {"broken JSON", "{\n  \"format\": \"vesc-report/1\",\n  \"name\" \"x\"\n}", "linha 3"},
        {"unknown format", R"({"format": "x"})", "formato \"x\" desconhecido"},
        {"unknown key", head + R"("bands": [{"kind": "detail", "height": 5, "colour": 1}]})", "bands[0]: chave desconhecida \"colour\""},
        {"missing height", head + R"("bands": [{"kind": "detail"}]})", "bands[0].height: obrigatório"},
        {"unknown band kind", head + R"("bands": [{"kind": "header", "height": 5}]})", "bands[0].kind: \"header\" não é uma opção"},
        {"group without field", head + R"("bands": [{"kind": "groupHeader", "height": 5}]})", "bands[0].field: obrigatório"},
        {"object outside band", head + R"("bands": [{"kind": "detail", "height": 5, "objects": [{"name": "a", "type": "label", "x": 0, "y": 2, "w": 10, "h": 4}]}]})",
         "bands[0].objects[0]: o objeto passa da altura da banda"},
        {"object too wide", head + R"("bands": [{"kind": "detail", "height": 5, "objects": [{"name": "a", "type": "label", "x": 150, "w": 60, "h": 4}]}]})",
         "passa da largura útil"},
        {"duplicate object", head + R"("bands": [{"kind": "detail", "height": 5, "objects": [{"name": "a", "type": "label", "x": 0, "w": 10, "h": 4}, {"name": "A", "type": "count", "x": 20, "w": 10, "h": 4}]}]})",
         "objeto \"A\" repetido"},
        {"unknown object type", head + R"("bands": [{"kind": "detail", "height": 5, "objects": [{"name": "a", "type": "image", "x": 0, "w": 10, "h": 4}]}]})",
         "objects[0].type: \"image\" não é uma opção"},
        {"undeclared parameter object", head + R"("bands": [{"kind": "detail", "height": 5, "objects": [{"name": "a", "type": "param", "param": "PX", "x": 0, "w": 10, "h": 4}]}]})",
         "parâmetro \"PX\", que não foi declarado"},
        {"bad template token", head + R"("bands": [{"kind": "detail", "height": 5, "objects": [{"name": "a", "type": "text", "template": "[foo.BAR]", "x": 0, "w": 10, "h": 4}]}]})",
         "marcador desconhecido \"[foo.BAR]\""},
        {"filter on undeclared parameter", R"({"format": "vesc-report/1", "name": "vEscRRX", "datasets": [{"name": "D", "sql": "select 1 A where %FILTER(A, PZ)%"}], "bands": [{"kind": "detail", "height": 5}]})",
         "datasets[0].sql: parâmetro \"PZ\" de %FILTER não foi declarado"},
        {"filter on an expression", R"({"format": "vesc-report/1", "name": "vEscRRX", "params": [{"name": "PZ"}], "datasets": [{"name": "D", "sql": "select 1 A where %FILTER(A or 1=1, PZ)%"}], "bands": [{"kind": "detail", "height": 5}]})",
         "coluna inválida"},
        {"dataset without sql or table", R"({"format": "vesc-report/1", "name": "vEscRRX", "datasets": [{"name": "D"}], "bands": [{"kind": "detail", "height": 5}]})",
         "datasets[0]: informe \"sql\" ou \"table\""},
        {"name not vEscRR", R"({"format": "vesc-report/1", "name": "Outro", "datasets": [{"name": "D", "sql": "x"}], "bands": [{"kind": "detail", "height": 5}]})",
         "name: o nome de um relatório começa por vEscRR"},
    };
    // Parsing works on the bytes alone; the second argument only names a source, and no such file
    // is written. The case label is printed on failure, since the line number is the same for the
    // whole table.
    for (const Case& c : cases)
        EXPECT_THAT(errorOf([&] { nParseReportDef(c.json, QStringLiteral("teste.json")); }), HasSubstr(c.message)) << c.what;
}

TEST(ReportDefinition, ReadsBandsGroupLevelsAndEventNumbers)
{
    const nReportDef d = nParseReportDef(kGrupos, QStringLiteral("g.json"));
    // The definition names no master, so its single dataset takes that role.
    EXPECT_EQ(d.master, QStringLiteral("D"));
    // The group header and the group footer both name CODIGOMODULO, yet they form one level, not
    // two.
    EXPECT_EQ(d.groupFields, QStringList{QStringLiteral("CODIGOMODULO")});
    EXPECT_EQ(d.bandsOf(nBandKind::GroupFooter, 1).size(), 1);
    EXPECT_EQ(d.params[0].type, nParType::Decimal);
    // Group levels count from 1 and get consecutive numbers: headers start at 8 and footers at 16,
    // so the footer of level 2 is 16 + 2 - 1 = 17. Bands outside groups use level 0. Listeners
    // compare against these numbers, so changing them breaks code that reacts to events.
    EXPECT_EQ(nReportEventNumber(nBandKind::GroupHeader, 1), 8);
    EXPECT_EQ(nReportEventNumber(nBandKind::GroupFooter, 1), 16);
    EXPECT_EQ(nReportEventNumber(nBandKind::GroupFooter, 2), 17);
    EXPECT_EQ(nReportEventNumber(nBandKind::Detail, 0), 4);
}

TEST(ReportDefinition, UnknownNameIsAClearError)
{
    ReportFolder folder;
    EXPECT_THAT(errorOf([] { ShowReport(QStringLiteral("vEscRRNaoExiste")); }),
                HasSubstr("Relatório \"vEscRRNaoExiste\" não encontrado"));
    // A name with path parts is refused as a name, with a different message from the one for a
    // report that is not found.
    EXPECT_THAT(errorOf([] { ShowReport(QStringLiteral("../etc/passwd")); }), HasSubstr("Nome de relatório inválido"));
    // A file whose name differs from the report's name is refused, not run under another name.
    folder.write(QStringLiteral("vEscRROutro"), kGrupos);
    EXPECT_THAT(errorOf([] { ShowReport(QStringLiteral("vEscRROutro")); }), HasSubstr("difere do nome do arquivo"));
}

TEST(ReportDefinition, ProjectReportsAllLoad)
{
    nSetReportPaths({QStringLiteral(VESC_REPORTS_SOURCE_DIR)});
    const QStringList names = nListReports();
    // Without this check an empty list would let the loop below pass with nothing loaded.
    EXPECT_TRUE(names.contains(QStringLiteral("vEscRRDepartamentoEscrit")));
    for (const QString& n : names)
        EXPECT_NO_THROW(nLoadReportByName(n)) << n.toStdString();
    // No ReportFolder exists in this test to restore the search path, so it is cleared by hand.
    nSetReportPaths({});
}

TEST(ReportFormat, ValuesAsTheReportShowsThem)
{
    // The mask picks the treatment as much as the value does: an ISO date held as text is
    // formatted as a date when the mask is a date mask, while plain text with an empty mask passes
    // unchanged. In "dd/mm/yyyy hh:mm" the first mm is the month and the one after hh is the
    // minutes, giving 03 and 05. A null value prints as nothing, not as 0,00.
    struct Case {
        QVariant v;
        const char* fmt;
        const char* text;
    } cases[] = {
        {40.5, "##0.00", "40,50"},
        {1234.5, "#,##0.00", "1.234,50"},
        {QVariant::fromValue(nDecimal::parse("7")), "", "7"},
        {12, "0000", "0012"},
        {QDate(2025, 3, 1), "", "01/03/2025"},
        {QStringLiteral("2025-03-01"), "mm/yyyy", "03/2025"},
        {QStringLiteral("2025-03-01 14:05:00"), "dd/mm/yyyy hh:mm", "01/03/2025 14:05"},
        {QStringLiteral("texto"), "", "texto"},
        {QVariant(), "##0.00", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nReportFormatValue(c.v, QString::fromUtf8(c.fmt)), QString::fromUtf8(c.text)) << c.text;
}

// ---------------------------------------------------------------- runs on both engines

class ReportRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base set-up ends only that function, so this one must return by
        // itself. TearDown still runs for a skipped test, and m_folder is then empty, which reset
        // accepts.
        if (IsSkipped())
            return;
        createSchema();
        m_folder = std::make_unique<ReportFolder>();
        m_folder->write(QStringLiteral("vEscRRTesteGrupos"), kGrupos);
        // A gPeriodoTeste left by an earlier test would otherwise become the starting value of
        // PPERIODO here.
        nReportVars::instance().Clear();
    }
    void TearDown() override
    {
        m_folder.reset();
        // Printers installed by a test capture its local variables by reference. Clearing here
        // covers a test that ends early at a failed ASSERT, before its own clean-up.
        nSetReportPrinter({});
        nReportVars::instance().Clear();
        DbTest::TearDown();
    }
    // The percentage is text placed unquoted in the statement, so it must be a numeric literal
    // with a point, as in "30.25", although the report prints it with a comma as 30,25.
    void dpto(int code, const char* descr, const char* pct, int modulo, int empresa)
    {
        con().exec(QStringLiteral("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO, CODIGOEMPRESA) "
                                  "values (%1, '%2', %3, %4, %5)")
                       .arg(code)
                       .arg(QString::fromUtf8(descr), QString::fromUtf8(pct))
                       .arg(modulo)
                       .arg(empresa));
    }
    // Four rows whose order by module differs from their order by code: module -1 holds row 3,
    // module 2 holds rows 1 and 2, module 5 holds row 4. The sums are 20, 30.25 + 9.75 = 40, and
    // 40, which make 100. Company 20 appears in two groups that are not next to each other, which
    // matters for the pages counted per company.
    void fixture()
    {
        dpto(1, "Contábil", "30.25", 2, 10);
        dpto(2, "Contábil II", "9.75", 2, 10);
        dpto(3, "Geral", "20", -1, 20);
        dpto(4, "Fiscal", "40", 5, 20);
    }
    nReportOptions options()
    {
        nReportOptions o;
        o.conexao = &con();
        return o;
    }
    // Held by pointer so that the folder is created in SetUp and removed in TearDown, rather than
    // living as long as the fixture object.
    std::unique_ptr<ReportFolder> m_folder;
};

TEST_P(ReportRunTest, GroupsAndSumsAtEveryLevel)
{
    fixture();
    auto frm = ShowReport(QStringLiteral("vEscRRTesteGrupos"), options());
    const nReportOutput& out = frm->Executar();
    ASSERT_EQ(out.PageCount(), 1);
    QStringList kinds;
    // Band kind and event number are joined so that one list checks both the print order and the
    // numbering. The page header precedes the title, and a group's footer comes out before the
    // header of the next group.
    for (const nReportPlacedBand* b : out.Bandas())
        kinds << QStringLiteral("%1:%2").arg(nBandKindName(b->kind)).arg(b->evento);
    EXPECT_EQ(kinds, (QStringList{"pageHeader:2", "title:1",
                                  "groupHeader:8", "detail:4",                  // -1
                                  "groupFooter:16", "groupHeader:8", "detail:4", "detail:4",   // 2
                                  "groupFooter:16", "groupHeader:8", "detail:4",  // 5
                                  "groupFooter:16", "summary:5", "pageFooter:6"}));
    // Module 5 has no entry in the object's "values" map, so the raw value is printed.
    EXPECT_EQ(out.Captions(QStringLiteral("grupo")), (QStringList{"Não Utiliza", "Contabilidade", "5"}));
    // The sum in a group header covers rows that are printed after it: module 2 already shows
    // 40,00 before its rows of 30.25 and 9.75 appear. The total must therefore be known before the
    // group's details are laid out.
    EXPECT_EQ(out.Captions(QStringLiteral("somaCab")), (QStringList{"20,00", "40,00", "40,00"}));
    EXPECT_EQ(out.Captions(QStringLiteral("somaGrupo")), (QStringList{"20,00", "40,00", "40,00"}));
    EXPECT_EQ(out.Captions(QStringLiteral("rotGrupo")), (QStringList{"Total 1:", "Total 2:", "Total 1:"}));
    EXPECT_EQ(out.Captions(QStringLiteral("codigo")), (QStringList{"0003", "0001", "0002", "0004"}));
    EXPECT_EQ(out.Captions(QStringLiteral("somaGeral")), QStringList{"100,00"});
    EXPECT_EQ(out.Captions(QStringLiteral("somaPagina")), QStringList{"100,00"});
    EXPECT_EQ(out.Captions(QStringLiteral("pagina")), QStringList{"Página 1 de 1"});
    EXPECT_TRUE(frm->GetDMPower().FraListaMensagem().Itens().isEmpty());

    // Parameters bind by name and typed: a decimal bound is compared as a number on both engines.
    frm->GetDMPower().npqPowerQuery().GetParams().SetValues(QStringLiteral("PMINIMO"), QStringLiteral("20,00"));
    // The row with 9.75 has to drop out. Compared as text, "9.75" sorts after "20" and code 2
    // would stay in the list, so this result shows that the bound is numeric. The same form runs
    // again with the changed parameter.
    EXPECT_EQ(frm->Executar().Captions(QStringLiteral("codigo")), (QStringList{"0003", "0001", "0004"}));
}

TEST_P(ReportRunTest, EmptyDataPrintsTheFrameAndSaysSo)
{
    auto frm = ShowReport(QStringLiteral("vEscRRTesteGrupos"), options());
    const nReportOutput& out = frm->Executar();
    // With no rows the page header, title, summary and page footer still make one page, and the
    // sum prints as 0,00 rather than blank. The message list is what tells the user that the data
    // was empty.
    EXPECT_EQ(out.PageCount(), 1);
    EXPECT_TRUE(out.Bandas(nBandKind::Detail).isEmpty());
    EXPECT_EQ(out.Captions(QStringLiteral("somaGeral")), QStringList{"0,00"});
    EXPECT_EQ(frm->GetDMPower().FraListaMensagem().Textos(), QStringList{"Não há dados para imprimir."});
}

// A listener in the way the cost processes use it: reacts to events by number and reads / changes
// captions by object name.
class Escuta : public nIReportPrintListener {
public:
    void ReportPrint(TnrwReport& r, int evento) override
    {
        eventos << evento;
        // Event 8 is the header of group level 1. The caption can still be changed here because
        // the listener is called before the band's final text is kept, and the new text is what
        // the output returns.
        if (evento == 8) {
            titulos << r.Caption(QStringLiteral("titulo"));   // printed earlier, in the title band
            r.SetCaption(QStringLiteral("grupo"), QStringLiteral("Módulo: ") + r.Caption(QStringLiteral("grupo")));
        }
        // At a group footer Campo still gives the module of the group that is ending, not that of
        // the row which caused the break. The joined text, such as "20,00@-1", ties each total to
        // its group.
        if (evento == 16)
            totais << r.Caption(QStringLiteral("somaGrupo")) + QLatin1Char('@') + r.Campo(QStringLiteral("CODIGOMODULO")).toString();
        // A caption is empty until its band has been printed once, and afterwards it keeps the
        // last printed text. With the fixture only the first detail finds somaGrupo empty; the
        // rows of module 2 already read 20,00 from the group before.
        if (evento == 4 && r.Caption(QStringLiteral("somaGrupo")).isEmpty())
            antesDoPrimeiroTotal++;
    }
    QList<int> eventos;
    QStringList titulos, totais;
    int antesDoPrimeiroTotal = 0;
};

TEST_P(ReportRunTest, PrintEventsReachTheListenerAndCaptionChangesShowInTheOutput)
{
    fixture();
    nReportVars::instance().SetVar(QStringLiteral("gPeriodoTeste"), QStringLiteral("03/2025"));
    Escuta escuta;
    auto frm = ShowReport(QStringLiteral("vEscRRTesteGrupos"), options());
    frm->GetDMPower().npqPowerQuery().SetPrintListener(&escuta);
    const nReportOutput& out = frm->Executar();
    EXPECT_EQ(escuta.eventos, (QList<int>{2, 1, 8, 4, 16, 8, 4, 4, 16, 8, 4, 16, 5, 6}));
    // The title is printed once but read at each of the three group headers. Both halves match
    // because PPERIODO takes its start value from gPeriodoTeste, which must be set before
    // ShowReport.
    EXPECT_EQ(escuta.titulos, QStringList(3, QStringLiteral("Período: 03/2025 / 03/2025")));
    EXPECT_EQ(escuta.totais, (QStringList{"20,00@-1", "40,00@2", "40,00@5"}));
    EXPECT_EQ(escuta.antesDoPrimeiroTotal, 1);
    EXPECT_EQ(out.Captions(QStringLiteral("grupo")), (QStringList{"Módulo: Não Utiliza", "Módulo: Contabilidade", "Módulo: 5"}));

    // Names the report does not have, or objects outside the band being printed, are errors.
    frm->GetDMPower().npqPowerQuery().SetPrintListener(nullptr);
    frm->GetDMPower().npqPowerQuery().SetOnPrint([](TnrwReport& r, int ev) {
        if (ev == 1)
            r.Caption(QStringLiteral("naoExiste"));
    });
    EXPECT_THAT(errorOf([&] { frm->Executar(); }), HasSubstr("Objeto \"naoExiste\" não existe no relatório vEscRRTesteGrupos"));
    frm->GetDMPower().npqPowerQuery().SetOnPrint([](TnrwReport& r, int ev) {
        if (ev == 1)
            r.SetCaption(QStringLiteral("somaGeral"), QStringLiteral("x"));
    });
    // Reading a caption from another band is allowed, as the listener above does with titulo, but
    // setting one is limited to the band being printed. Event 1 is the title, while somaGeral
    // belongs to the summary.
    EXPECT_THAT(errorOf([&] { frm->Executar(); }), HasSubstr("não está na banda"));
}

// A run only for its print events (a process reading what is printed) lays the pages out as a full run
// does and shows the listener the same captions, those of earlier bands read later included, but keeps
// no band.
TEST_P(ReportRunTest, ARunOnlyForItsEventsReadsWhatAFullRunPrintsAndKeepsNoBands)
{
    // The remainder i % 3 spreads the rows over modules 2, 3 and 4, which gives three groups.
    // Their bands and 40 rows of 5 mm need more height than one A5 page has, so the page count is
    // tested as well.
    for (int i = 1; i <= 40; ++i)
        dpto(i, "D", i % 2 ? "1.5" : "2", 2 + i % 3, 100 + i / 20);
    QByteArray json = kGrupos;
    // The search text must match the page line in kGrupos character for character. If that line is
    // edited, replace finds nothing and the report silently keeps its default page size.
    json.replace(R"("page": { "margins": [10, 10, 10, 10] })", R"("page": { "size": "A5", "margins": [10, 10, 10, 10] })");
    m_folder->write(QStringLiteral("vEscRRTesteGrupos"), json);
    struct Lido {
        QStringList captions;
        int paginas = 0;
        qsizetype bandas = 0;
    };
    // Runs the same report once per mode on a new form. At each group footer and at the summary it
    // records the captions of the objects in all bands, so text from bands printed earlier is
    // compared too, not just that of the current band.
    auto ler = [&](bool somenteEventos) {
        nReportOptions o = options();
        o.somenteEventos = somenteEventos;
        auto frm = ShowReport(QStringLiteral("vEscRRTesteGrupos"), o);
        Lido lido;
        frm->GetDMPower().npqPowerQuery().SetOnPrint([&](TnrwReport& r, int ev) {
            if (ev != 16 && ev != 5)
                return;
            QStringList linha{QString::number(ev)};
            for (const nReportBand& b : r.frmReport().Definicao().bands)
                for (const nReportObject& obj : b.objects)
                    if (obj.type != nObjectType::System)   // the time of day may differ between the runs
                        linha << obj.name + QLatin1Char('=') + r.Caption(obj.name);
            lido.captions << linha.join(QLatin1Char('|'));
        });
        const nReportOutput& out = frm->Executar();
        lido.paginas = out.PageCount();
        lido.bandas = out.Bandas().size();
        return lido;
    };
    const Lido completo = ler(false);
    const Lido eventos = ler(true);
    // Three group footers and one summary give four records. The fixed count also prevents two
    // empty lists from passing as equal.
    ASSERT_EQ(completo.captions.size(), 4);
    EXPECT_EQ(eventos.captions, completo.captions);
    EXPECT_GT(completo.paginas, 1);
    EXPECT_EQ(eventos.paginas, completo.paginas);
    EXPECT_GT(completo.bandas, 0);
    // The page count comes from the layout and not from stored bands, so it stays right while the
    // list of bands is empty.
    EXPECT_EQ(eventos.bandas, 0);
}

TEST_P(ReportRunTest, PagesBreakWithHeadersFootersAndPageTotals)
{
    // 40 departments of 1 % on a page that holds few rows.
    for (int i = 1; i <= 40; ++i)
        dpto(i, "D", "1", 2, 100 + i / 20);
    QByteArray json = kGrupos;
    json.replace(R"("page": { "margins": [10, 10, 10, 10] })", R"("page": { "size": "A5", "margins": [10, 10, 10, 10] })");
    m_folder->write(QStringLiteral("vEscRRTesteGrupos"), json);
    auto frm = ShowReport(QStringLiteral("vEscRRTesteGrupos"), options());
    // On the first page 190 - 8 - 10 - 6 - 6 = 160 mm remain for details, room for 32 rows. The
    // other 8 rows take 40 mm and fit on the second page with its header, the group footer, the
    // summary and the page footer.
    const nReportOutput& out = frm->Executar();
    // A5: 190 mm of content; header 8, footer 6, title 10, group 6 + 6, summary 6, rows 5 each.
    ASSERT_EQ(out.PageCount(), 2);
    int rows = 0;
    nDecimal total;
    for (const nReportOutputPage& p : out.pages) {
        EXPECT_EQ(p.bandas.first().kind, nBandKind::PageHeader);
        EXPECT_EQ(p.bandas.last().kind, nBandKind::PageFooter);
        // The footer must end above the bottom margin. The small tolerance absorbs rounding from
        // adding floating-point heights.
        EXPECT_LE(p.bandas.last().y + p.bandas.last().height, out.page.height - out.page.bottom + 1e-6);
        int rowsHere = 0;
        for (const nReportPlacedBand& b : p.bandas)
            rowsHere += b.kind == nBandKind::Detail;
        // Each row is worth 1, so the page sum equals the number of rows on that page. This shows
        // that the sum in the page footer starts again on each page, unlike the one in the
        // summary.
        EXPECT_EQ(p.bandas.last().object(QStringLiteral("somaPagina"))->caption, QStringLiteral("%1,00").arg(rowsHere));
        rows += rowsHere;
        total += nDecimal(rowsHere);
    }
    EXPECT_EQ(rows, 40);
    EXPECT_EQ(out.Captions(QStringLiteral("pagina")), (QStringList{"Página 1 de 2", "Página 2 de 2"}));
    // Companies 100 (rows 1-19), 101 (20-39) and 102 (40): pages per company follow the rows printed.
    const auto porEmpresa = out.PaginasPorEmpresa();
    // A page shared by several companies counts for each of them, so the counts add up to 4 for a
    // report of 2 pages. Company 101 has rows 20 to 39 and crosses the break, hence its two pages.
    ASSERT_EQ(porEmpresa.size(), 3);
    EXPECT_EQ(porEmpresa[0], (QPair<QString, int>{"100", 1}));
    int paginas101 = porEmpresa[1].second;
    EXPECT_EQ(porEmpresa[1].first, QStringLiteral("101"));
    EXPECT_EQ(paginas101, 2);
    EXPECT_EQ(porEmpresa[2], (QPair<QString, int>{"102", 1}));
}

TEST_P(ReportRunTest, VariablesAndParametersFeedTheReport)
{
    fixture();
    // The period selection writes the variables; TnDMDBXDataModel reads the same store.
    nReportVars::instance().SetVar(QStringLiteral("gPeriodoTeste"), QStringLiteral("01/03/2025"));
    // The variable was stored as gPeriodoTeste and is found in capitals, so lookup ignores case.
    EXPECT_EQ(TnDMDBXDataModel::instance().ExternalVar(QStringLiteral("GPERIODOTESTE")), QStringLiteral("01/03/2025"));
    EXPECT_EQ(ExternalVar(QStringLiteral("gPeriodoTeste")), QStringLiteral("01/03/2025"));
    // A value passed to ShowReport wins over the variable named by "fromVar". In the title only
    // the parameter half changes to "março"; the other half still reads the variable itself.
    auto frm = ShowReport(QStringLiteral("vEscRRTesteGrupos"), options(),
                          {{QStringLiteral("PPERIODO"), QStringLiteral("março")}, {QStringLiteral("REPORTFOR"), QStringLiteral("1")}});
    // Undeclared names become text parameters of their own.
    EXPECT_EQ(frm->GetDMPower().Param(QStringLiteral("REPORTFOR")), QStringLiteral("1"));
    EXPECT_EQ(frm->Executar().Captions(QStringLiteral("titulo")), QStringList{"Período: março / 01/03/2025"});
    // Without a value given, the parameter starts from its variable.
    auto frm2 = ShowReport(QStringLiteral("vEscRRTesteGrupos"), options());
    EXPECT_EQ(frm2->GetDMPower().Param(QStringLiteral("PPERIODO")), QStringLiteral("01/03/2025"));
    // A bad typed value is a parameter error.
    EXPECT_THROW(ShowReport(QStringLiteral("vEscRRTesteGrupos"), options(), {{QStringLiteral("PMINIMO"), QStringLiteral("abc")}}), EnParam);
}

namespace {
// A minimal data module: the print test only checks that its address arrives unchanged in the
// after-print information.
class TTesteDono : public TnDMPowerParam {
public:
    QString ClassName() const override { return QStringLiteral("TTesteDono"); }
};
} // namespace

TEST_P(ReportRunTest, AfterPrintCarriesPrinterCopiesAndPagesPerCompany)
{
    fixture();
    int impressos = 0;
    // The caller sets no page range, yet the printer receives one running from page 1 to the last
    // page. These checks also apply to the second print further down.
    nSetReportPrinter([&](TnFrmReport&, const nReportOutput& out, const nReportPrintOptions& o) {
        ++impressos;
        EXPECT_EQ(o.primeiraPagina, 1);
        EXPECT_EQ(o.ultimaPagina, out.PageCount());
    });
    QList<nAfterPrintInfo> recebidos;
    const int id = TnDMDBXDataModel::instance().AddAfterPrint([&](const nAfterPrintInfo& i) { recebidos << i; });
    // Declared before the form, so it is destroyed after it and the pointer in the options stays
    // valid for the form's whole life.
    TTesteDono dono;
    nReportOptions o = options();
    o.modo = nReportMode::Imprimir;
    o.dataModule = &dono;
    o.impressao.impressora = QStringLiteral("Laser Sala 2");
    o.impressao.porta = QStringLiteral("LPT1:");
    o.impressao.copias = 3;
    // In print mode ShowReport itself lays out and prints, so the handler must be added before
    // this call and can be removed directly after it.
    auto frm = ShowReport(QStringLiteral("vEscRRTesteGrupos"), o);
    TnDMDBXDataModel::instance().RemoveAfterPrint(id);
    EXPECT_EQ(impressos, 1);
    ASSERT_EQ(recebidos.size(), 1);
    // Company 20 appears in modules -1 and 5, but it is listed once, at the place where it first
    // printed. Both companies share the single page, and it is counted for each.
    const nAfterPrintInfo& i = recebidos.first();
    EXPECT_EQ(i.relatorio, QStringLiteral("vEscRRTesteGrupos"));
    EXPECT_EQ(i.impressora, QStringLiteral("Laser Sala 2"));
    EXPECT_EQ(i.porta, QStringLiteral("LPT1:"));
    EXPECT_EQ(i.copias, 3);
    EXPECT_EQ(i.tipoFormulario, QStringLiteral("3"));
    EXPECT_EQ(i.dataModule, &dono);
    EXPECT_EQ(i.primeiraPagina, 1);
    EXPECT_EQ(i.ultimaPagina, 1);
    // Company 20 prints first (module -1), then 10: one page each.
    EXPECT_EQ(i.paginasPorEmpresa, (QList<QPair<QString, int>>{{"20", 1}, {"10", 1}}));
    // Handler removed: a second print reaches nobody; a range past the end is refused.
    frm->Imprimir({});
    EXPECT_EQ(recebidos.size(), 1);
    nReportPrintOptions fora;
    fora.primeiraPagina = 5;
    EXPECT_THAT(errorOf([&] { frm->Imprimir(fora); }), HasSubstr("Página 5 não existe"));
    // Without a printer installed printing is refused.
    nSetReportPrinter({});
    EXPECT_THAT(errorOf([&] { frm->Imprimir({}); }), HasSubstr("Nenhuma saída de impressão"));
}

TEST_P(ReportRunTest, UnknownFieldsAndSqlParametersAreNamed)
{
    m_folder->write(QStringLiteral("vEscRRTesteCampo"), R"({"format": "vesc-report/1", "name": "vEscRRTesteCampo",
      "datasets": [{"name": "D", "sql": "select CODIGODPTOESCRIT from DEPARTAMENTOESCRIT"}],
      "bands": [{"kind": "detail", "height": 5, "objects": [{"name": "x", "type": "field", "field": "NAOHA", "x": 0, "w": 10, "h": 4}]}]})");
    m_folder->write(QStringLiteral("vEscRRTesteSql"), R"({"format": "vesc-report/1", "name": "vEscRRTesteSql",
      "datasets": [{"name": "D", "sql": "select CODIGODPTOESCRIT from DEPARTAMENTOESCRIT where CODIGODPTOESCRIT = :PNAOHA"}],
      "bands": [{"kind": "detail", "height": 5}]})");
    // Showing and running are both inside the lambda, so the test does not fix which of the two
    // steps reports the error. The message names the object, field and dataset, or the SQL
    // parameter, so that the definition can be corrected.
    EXPECT_THAT(errorOf([&] { ShowReport(QStringLiteral("vEscRRTesteCampo"), options())->Executar(); }),
                HasSubstr("objeto \"x\": o campo \"NAOHA\" não existe em \"D\""));
    EXPECT_THAT(errorOf([&] { ShowReport(QStringLiteral("vEscRRTesteSql"), options())->Executar(); }),
                HasSubstr("o parâmetro :PNAOHA não foi declarado"));
}

// The project's department list, as the office prints it.
TEST_P(ReportRunTest, DepartmentListReport)
{
    // Replaces the temporary folder that SetUp put on the search path. The path is cleared again
    // in TearDown, when the ReportFolder is destroyed.
    nSetReportPaths({QStringLiteral(VESC_REPORTS_SOURCE_DIR)});
    dpto(1, "Contábil", "40", 2, 0);
    dpto(2, "Pessoal", "35.5", 3, 0);
    dpto(3, "Administração", "24.5", -1, 0);
    auto frm = ShowReport(QStringLiteral("vEscRRDepartamentoEscrit"), options());
    const nReportOutput& out = frm->Executar();
    EXPECT_EQ(out.Captions(QStringLiteral("DESCRDPTOESCRIT")), (QStringList{"Contábil", "Pessoal", "Administração"}));
    EXPECT_EQ(out.Captions(QStringLiteral("PERCENTUALRATEIO")), (QStringList{"40,00", "35,50", "24,50"}));
    EXPECT_EQ(out.Captions(QStringLiteral("CODIGOMODULO")), (QStringList{"Contabilidade", "Folha de Pagamento", "Não Utiliza"}));
    EXPECT_EQ(out.Captions(QStringLiteral("totalPercentual")), QStringList{"100,00"});
    EXPECT_EQ(out.Captions(QStringLiteral("rotuloTotal")), QStringList{"Total de 3 departamento(s):"});
    EXPECT_EQ(out.Captions(QStringLiteral("titulo")), QStringList{"Departamentos Escritório"});
    // The list parameter filters through the interval syntax.
    frm->GetDMPower().SetParam(QStringLiteral("PCODIGODPTOESCRIT"), QStringLiteral("1;3"));
    // "1;3" is a list of single codes and not a range, so code 2 is left out and the total becomes
    // 40 + 24.5 = 64,50.
    const nReportOutput& filtrado = frm->Executar();
    EXPECT_EQ(filtrado.Captions(QStringLiteral("CODIGODPTOESCRIT")), (QStringList{"1", "3"}));
    EXPECT_EQ(filtrado.Captions(QStringLiteral("totalPercentual")), QStringList{"64,50"});
    // Text that is not an interval is a parameter error, never SQL.
    EXPECT_THROW(frm->GetDMPower().SetParam(QStringLiteral("PCODIGODPTOESCRIT"), QStringLiteral("1) or (1=1")), EnParam);
}

// ---------------------------------------------------------------- data from a process

namespace {

// Fills a result table from its parameter and reports progress to the report through pReport.
class TTesteProcessoRelatorio : public TnDMPowerParamGrid {
public:
    // The name cdsLinhas is the link to the definition, whose dataset asks for that "table"
    // instead of giving SQL. The report hands its parameters over by name, so pLinhas must be
    // spelled the same on both sides.
    TTesteProcessoRelatorio()
    {
        npqPowerParam().AddParam(QStringLiteral("pLinhas"), nParType::Integer);
        npqPowerParam().AddParam(QStringLiteral("pReport"), nParType::String);
        RegistrarTabelaResultado(QStringLiteral("cdsLinhas"), &Resultado());
    }
    QString ClassName() const override { return QStringLiteral("TTesteProcessoRelatorio"); }
    void Executar() override
    {
        // The base run comes first, then the columns, then the rows. Append takes its values in
        // column order, N before V.
        TnDMPowerParamGrid::Executar();
        Resultado().AddColumn(QStringLiteral("N"), nTipoColuna::Inteiro);
        Resultado().AddColumn(QStringLiteral("V"), nTipoColuna::Decimal);
        // The progress target travels as a text parameter and is turned back into a pointer here.
        // It can be null when no report is listening, hence the test in the loop.
        nIProgress* rel = nProgressFromHandle(Param(QStringLiteral("pReport")));
        const int n = int(npqPowerParam().Param(QStringLiteral("pLinhas")).GetAsInteger());
        for (int i = 1; i <= n; ++i) {
            Resultado().Append({i, QVariant::fromValue(nDecimal::parse(QStringLiteral("1,5")))});
            if (rel)
                rel->CSLShowProgress(i, n);
        }
        AddMensagem(4, QStringLiteral("processo rodou"));
    }
};

// Records each step as "position/maximum", so that the test can check order and counts together.
class Progresso : public nNullProgress {
public:
    void CSLShowProgress(int p, int m) override { passos << QStringLiteral("%1/%2").arg(p).arg(m); }
    QStringList passos;
};

} // namespace

// No connection is set in the options, because the rows come from the process's result table. The
// passed pLinhas of 3 replaces the default of 2, which gives three rows and a sum of 3 x 1,5 =
// 4,50.
TEST(ReportProcess, DatasetsFromAProcessWithProgressThroughTheReport)
{
    // The definition refers to the process by class name, so the factory has to be registered
    // before the report runs. It is removed at the end because the registry outlives the test.
    nRegisterClass(QStringLiteral("TTesteProcessoRelatorio"), [] { return new TTesteProcessoRelatorio; }, QStringLiteral("teste"));
    ReportFolder folder;
    folder.write(QStringLiteral("vEscRRTesteProcesso"), R"({"format": "vesc-report/1", "name": "vEscRRTesteProcesso",
      "params": [{"name": "pLinhas", "type": "Integer", "default": "2"}],
      "process": "TTesteProcessoRelatorio",
      "datasets": [{"name": "L", "table": "cdsLinhas"}],
      "bands": [{"kind": "detail", "height": 5, "objects": [{"name": "n", "type": "field", "field": "N", "x": 0, "w": 10, "h": 4}]},
                {"kind": "summary", "height": 5, "objects": [{"name": "t", "type": "sum", "field": "V", "format": "##0.00", "x": 0, "w": 10, "h": 4}]}]})");
    Progresso progresso;
    nReportOptions o;
    o.progresso = &progresso;
    auto frm = ShowReport(QStringLiteral("vEscRRTesteProcesso"), o, {{QStringLiteral("pLinhas"), QStringLiteral("3")}});
    const nReportOutput& out = frm->Executar();
    EXPECT_EQ(out.Captions(QStringLiteral("n")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(out.Captions(QStringLiteral("t")), QStringList{"4,50"});
    // The process's steps and then the report's rows.
    EXPECT_EQ(progresso.passos, (QStringList{"1/3", "2/3", "3/3", "1/3", "2/3", "3/3"}));
    // A message added by the process shows up in the report's own list, and since there are rows,
    // no notice about missing data joins it.
    EXPECT_EQ(frm->GetDMPower().FraListaMensagem().Textos(), QStringList{"processo rodou"});
    nUnRegisterClass(QStringLiteral("TTesteProcessoRelatorio"));
}

// Googletest runs TEST_P bodies only for a suite that has been instantiated with parameter values,
// so the database cases above depend on this line.
VESC_DB_TEST_SUITE(ReportRunTest);
