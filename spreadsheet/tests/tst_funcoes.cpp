// The module's formula functions: registered with the library, their results through the repository,
// inside the framework's spreadsheet module (company datum, page), and in a report's formula cells.
#include "DbTest.h"

#include "SuiteClasses.h"
#include "TnDMPlanilha.h"
#include "TnFrmReport.h"
#include "libs/vEscLibrary.h"
#include "nExceptions.h"
#include "nFormula.h"
#include "nSQL.h"
#include "vEscFuncoesPlanilha_U.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

VESC_LIBRARY_ENTRY(vEscPlan)

namespace {

// The library loaded for the test's duration.
struct Biblioteca {
    // Loading in the constructor and unloading in the destructor keeps the functions from leaking
    // into the next test, even when an ASSERT leaves the body early.
    Biblioteca() { vEscPlan_initialize(); }
    ~Biblioteca() { vEscPlan_finalize(); }
};

// The default context has no owner, so gerEMP and gerPAG echo their call instead of asking a
// spreadsheet module. An error comes back as its text, such as "#VALUE!".
QString avaliar(const QString& formula, const nFormulaContexto& ctx = nFormulaContexto())
{
    return nAvaliarFormula(formula, ctx).texto();
}

TEST(FuncoesPlanilha, RegisteredWhileTheLibraryIsLoaded)
{
    {
        // The inner block ends the library's life before the last two checks, which need it
        // unloaded.
        Biblioteca b;
        // Pins each name to its token, so a changed kToken constant fails here.
        struct F { const char* nome; int token; };
        for (const F& f : {F{"gerEMP", 2054}, F{"gerPAG", 2059}, F{"FORMATARDATAHORA", 2060}, F{"FMTNUM", 2075}, F{"REPT", 2061}}) {
            // ASSERT rather than EXPECT, because the pointer is dereferenced on the next line.
            const nFuncaoFormula* r = nFormulaRepositorio::instance().Procurar(QString::fromLatin1(f.nome));
            ASSERT_NE(r, nullptr) << f.nome;
            EXPECT_EQ(r->token, f.token) << f.nome;
        }
        EXPECT_EQ(avaliar("fmtnum(1; \"0\")"), "1") << "names without regard to case";
    }
    // After unloading, the look-up gives null, and evaluating the same name yields the name error
    // instead of a stale result.
    EXPECT_EQ(nFormulaRepositorio::instance().Procurar("FMTNUM"), nullptr);
    EXPECT_EQ(avaliar("FMTNUM(1234,5; \"9990.00\")"), nFormulaNomeErro);
}

TEST(FuncoesPlanilha, ResultsThroughTheRepository)
{
    Biblioteca b;
    struct Caso { const char* formula; const char* resultado; };
    // In formulas the comma is the decimal mark, the semicolon separates arguments and a doubled
    // quote stands for one quote. FMTNUM rounds halves away from zero (-2,5 gives -3), while REPT
    // rounds its count to even (2,5 gives 2 and 3,5 gives 4). Dates are day numbers with the time
    // as a fraction: 45717 is 01/03/2025 and ,75 of a day is 18:00. REPT("abc"; 20000) fails
    // because 60000 characters exceed the cell limit, and FMTNUM(1; 2; 3) because at most two
    // arguments are registered.
    const Caso casos[] = {
        {"FMTNUM(1234,5; \"9990.00\")", "1234,50"},
        {"=FMTNUM(1234567,891; \"#,##0.00\")", "1.234.567,89"},
        {"FMTNUM(1234567,891; \"9,999,990.00\")", "1.234.567,89"},
        {"FMTNUM(0,5; \"#.00\")", ",50"},
        {"FMTNUM(0,125; \"0.0#\")", "0,13"},
        {"FMTNUM(2; \"0.0#\")", "2,0"},
        {"FMTNUM(-2,5; \"0\")", "-3"},
        {"FMTNUM(-2,5; \"0.00;(0.00)\")", "(2,50)"},
        {"FMTNUM(0; \"0.00;-0.00;\"\"zero\"\"\")", "zero"},
        {"FMTNUM(7; \"\"\"R$ \"\"0.00\")", "R$ 7,00"},
        {"FMTNUM(12,5)", "12,5"},
        {"FMTNUM(\"12,5\"; \"000\")", "013"},
        {"REPT(\"ab\"; 3)", "ababab"},
        {"REPT(\"ab\"; 2,5)", "abab"},
        {"REPT(\"ab\"; 3,5)", "abababab"},
        {"REPT(\"ab\"; 0)", ""},
        {"REPT(\"ab\"; -1)", ""},
        {"REPT(\"ab\")", ""},
        {"REPT(\"ab\";)", ""},
        {"REPT(7; 2)", "77"},
        {"gerEMP(5)", "Emp(5)"},
        {"gerEMP()", "Emp()"},
        {"gerEMP(\"NOMEEMPRESA\"; 5)", "Emp(NOMEEMPRESA)"},
        {"gerPAG()", "Pag()"},
        {"FORMATARDATAHORA(45717; \"dd/mm/yyyy\")", "01/03/2025"},
        {"FORMATARDATAHORA(45717,75; \"dd/mm/yyyy hh:mm\")", "01/03/2025 18:00"},
        {"FORMATARDATAHORA(45717,5)", "01/03/2025 12:00:00"},
        {"FORMATARDATAHORA(45717; \"\")", "01/03/2025"},
        {"FORMATARDATAHORA(45717; \"dddd, d 'de' mmmm 'de' yyyy\")", "sábado, 1 de março de 2025"},
        {"FORMATARDATAHORA(\"15/03/2025\"; \"yy-mm-dd\")", "25-03-15"},
        // Errors of the arguments give the value error.
        {"FMTNUM(\"abc\"; \"0\")", "#VALUE!"},
        {"FMTNUM(1; \"0\"\"x\")", "#VALUE!"},
        {"REPT(\"ab\"; \"x\")", "#VALUE!"},
        {"REPT(\"abc\"; 20000)", "#VALUE!"},
        {"FORMATARDATAHORA(\"ontem\"; \"dd/mm/yyyy\")", "#VALUE!"},
        {"FORMATARDATAHORA()", "#VALUE!"},
        {"FMTNUM(REPT(\"a\"; 2); \"0\")", "#VALUE!"},
        {"FMTNUM(1; 2; 3)", "#VALUE!"},
        {"gerPAG(1)", "#VALUE!"},
        {"FMTNUM([VALOR]; \"0\")", "#VALUE!"},
        {"NAOEXISTE(1)", "#NAME?"},
    };
    // Both sides are read as UTF-8, because results such as "sábado" carry accents.
    for (const Caso& c : casos)
        EXPECT_EQ(avaliar(QString::fromUtf8(c.formula)), QString::fromUtf8(c.resultado)) << c.formula;

    // Malformed formulas throw EnError, unlike bad arguments, which come back as an error value in
    // the result.
    for (const char* ruim : {"FMTNUM(1;", "FMTNUM 1", "\"aberto", "1,2,3", ""})
        EXPECT_THROW(nAvaliarFormula(QString::fromLatin1(ruim)), EnError) << ruim;
}

TEST(FuncoesPlanilha, BankersRoundingOfTheCount)
{
    struct Caso { const char* valor; long long n; };
    // The neighbours 2.4999 and 2.5001 show that only an exact half goes to the even side. -2.5
    // gives -2, so the sign does not change the rule.
    for (const Caso& c : {Caso{"2.5", 2}, Caso{"3.5", 4}, Caso{"2.4999", 2}, Caso{"2.5001", 3}, Caso{"-2.5", -2}, Caso{"0.5", 0}})
        EXPECT_EQ(TvEscFuncoesPlanilha::ArredondarPar(nDecimal::parse(c.valor)), c.n) << c.valor;
}

// A sheet run by an owner: references by name, and the owner object.
class Contexto : public nFormulaContexto {
public:
    // Only the pointer is kept, so the owner must outlive the context.
    explicit Contexto(QObject* dono) : m_dono(dono) {}
    QVariant Referencia(const QString& nome) const override
    {
        // The match is exact, letter case included; other names fall through to the base class.
        if (nome == "DATA")
            return QDate(2025, 3, 15);
        return nFormulaContexto::Referencia(nome);
    }
    QObject* Dono() const override { return m_dono; }

private:
    QObject* m_dono;
};

// Gives each test a database with two companies and the formula library loaded.
class PlanilhaHost : public DbTest {
protected:
    void SetUp() override
    {
        suiteRegisterClasses();
        DbTest::SetUp();
        // A skip raised inside the base SetUp only returns from that function. Without this check
        // the set-up would go on and use the connection.
        if (IsSkipped())
            return;
        createSchema();
        // Two companies are needed: 5 serves as the sheet's own, and 6 shows that an explicit
        // second argument of gerEMP overrides it.
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, RAZAOSOCIALEMPRESA) values (5, 'Modelo', 'Modelo Comércio Ltda')");
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, RAZAOSOCIALEMPRESA) values (6, 'Outra', 'Outra S.A.')");
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so the functions
    // are registered for the whole test.
    Biblioteca biblioteca;
};

TEST_P(PlanilhaHost, CompanyAndPageComeFromTheSpreadsheetModule)
{
    TnDMPlanilha planilha;
    planilha.setConexao(&con());
    planilha.CodigoEmpresa = 5;
    planilha.Pagina = 3;
    // Making the module the owner is what switches gerEMP and gerPAG from their echo to
    // EmpresaFuncao and PaginaFuncao.
    const Contexto ctx(&planilha);
    // Without arguments gerEMP gives the name of the sheet's company; the next check shows that
    // datum names are accepted in lower case.
    EXPECT_EQ(avaliar("gerEMP()", ctx), "Modelo");
    EXPECT_EQ(avaliar("gerEMP(\"razaosocialempresa\")", ctx), "Modelo Comércio Ltda");
    EXPECT_EQ(avaliar("gerEMP(\"NOMEEMPRESA\"; 6)", ctx), "Outra");
    EXPECT_EQ(avaliar("gerEMP(\"NOMEEMPRESA\"; 99)", ctx), "") << "a company not registered";
    EXPECT_EQ(avaliar("gerEMP(\"SENHA\")", ctx), "#VALUE!") << "a datum the companies do not have";
    // The datum name has to match as a whole: extra text after a valid name gives the value error.
    EXPECT_EQ(avaliar("gerEMP(\"NOMEEMPRESA;DROP\")", ctx), "#VALUE!");
    EXPECT_EQ(avaliar("gerPAG()", ctx), "3");
    // The reference resolves to a QDate in Contexto, so this also covers a date that arrives as a
    // date and not as a number or text.
    EXPECT_EQ(avaliar("FORMATARDATAHORA([DATA]; \"dd/mm/yyyy\")", ctx), "15/03/2025");

    // Without a company of its own the sheet takes the run's.
    planilha.CodigoEmpresa = 0;
    // This test sets no company for the run either, so the look-up ends in the value error.
    EXPECT_EQ(avaliar("gerEMP()", ctx), "#VALUE!");

    // A sheet owned by another kind of object: the value error, naming the look-up.
    QObject outro;
    // The failed cast raises an error inside the function, and nAvaliarFormula returns it as a
    // result with erro set and the message in detalhe instead of letting it escape.
    const nResultadoFormula r = nAvaliarFormula("gerPAG()", Contexto(&outro));
    EXPECT_TRUE(r.erro);
    EXPECT_EQ(r.texto(), "#VALUE!");
    EXPECT_TRUE(r.detalhe.mensagem.contains("PegarDM")) << r.detalhe.mensagem.toStdString();
}

TEST_P(PlanilhaHost, ReportFormulaCellsCallTheRepository)
{
    QTemporaryDir dir;
    // The file's base name is the name later passed to ShowReport.
    QFile f(QDir(dir.path()).filePath("vEscRRTesteFormula.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The raw string needs its JSON delimiter because formulas contain a parenthesis followed by a
    // quote, which would end a plain raw string.
    f.write(R"JSON({
      "format": "vesc-report/1", "name": "vEscRRTesteFormula", "title": "Fórmulas",
      "datasets": [ { "name": "D", "sql": "select CODIGOEMPRESA, NOMEEMPRESA from EMPRESA order by CODIGOEMPRESA" } ],
      "companyField": "CODIGOEMPRESA",
      "bands": [
        { "kind": "detail", "height": 5, "objects": [
            { "name": "codigo", "type": "formula", "formula": "FMTNUM([CODIGOEMPRESA]; \"9990.00\")", "x": 0, "w": 30, "h": 5 },
            { "name": "razao", "type": "formula", "formula": "gerEMP(\"RAZAOSOCIALEMPRESA\")", "x": 30, "w": 60, "h": 5 },
            { "name": "marca", "type": "formula", "formula": "REPT(\"*\"; [CODIGOEMPRESA])", "x": 90, "w": 30, "h": 5 },
            { "name": "erro", "type": "formula", "formula": "FMTNUM([NOMEEMPRESA]; \"0\")", "x": 120, "w": 30, "h": 5 } ] },
        { "kind": "pageFooter", "height": 5, "objects": [
            { "name": "pagina", "type": "formula", "formula": "gerPAG()", "x": 0, "w": 20, "h": 5 } ] }
      ]
    })JSON");
    // Closing flushes the buffered text to disk before the report is read.
    f.close();
    nSetReportPaths({dir.path()});
    // The report paths are global, so a guard resets them on every way out of the test.
    struct Limpa { ~Limpa() { nSetReportPaths({}); } } limpa;
    nReportOptions o;
    o.conexao = &con();
    auto frm = ShowReport("vEscRRTesteFormula", o);
    const nReportOutput& out = frm->Executar();
    // There is one caption per detail row, in company order. The format "9990.00" has a single
    // required integer digit, so 5 becomes "5,00" with no padding.
    EXPECT_EQ(out.Captions("codigo"), (QStringList{"5,00", "6,00"}));
    EXPECT_EQ(out.Captions("razao"), (QStringList{"Modelo Comércio Ltda", "Outra S.A."}));
    EXPECT_EQ(out.Captions("marca"), (QStringList{"*****", "******"}));
    // A company name is not a number, so the cell shows the error text in both rows while the rest
    // of the report is still produced.
    EXPECT_EQ(out.Captions("erro"), (QStringList{"#VALUE!", "#VALUE!"}));
    EXPECT_EQ(out.Captions("pagina"), QStringList{"1"});
}

TEST_P(PlanilhaHost, EntryNotesReportShowsFormattedCells)
{
    // Runs the report definition from the source tree, so a change to its object names or formats
    // shows up in the checks below.
    nSetReportPaths({QStringLiteral(VESC_SOURCE_DIR "/reports")});
    struct Limpa { ~Limpa() { nSetReportPaths({}); } } limpa;
    con().exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (10, 'Papelaria Central')");
    // The value has seven integer digits and one decimal, which exercises both the grouping and
    // the padded second decimal.
    con().exec("insert into NOTAENTRESCRIT (CODIGOPESSOA, NUMERONE, SERIENE, DATAEMISSAONE, DATAENTRADANE, VALORNE) values "
               "(10, 1520, '1', '2025-02-27', '2025-03-01', 1234567.5)");
    nReportOptions o;
    o.conexao = &con();
    auto frm = ShowReport("vEscRRNotaEntrEscrit", o);
    const nReportOutput& out = frm->Executar();
    // The two dates use different formats: a four-digit year for the entry and a two-digit year
    // for the issue.
    EXPECT_EQ(out.Captions("entrada"), QStringList{"01/03/2025"});
    EXPECT_EQ(out.Captions("emissao"), QStringList{"27/02/25"});
    EXPECT_EQ(out.Captions("valor"), QStringList{"1.234.567,50"});
    EXPECT_EQ(out.Captions("fornecedor"), QStringList{"10 - Papelaria Central"});
    EXPECT_EQ(out.Captions("pagina"), QStringList{"1"});
}

} // namespace

// Cases written with TEST_P run only for an instantiated suite, so the fixture has to be named
// here.
VESC_DB_TEST_SUITE(PlanilhaHost);
