/*
 * Checks the CSV reader, the field quoting, the generic import and the import into a registration
 * class. The reader tests feed bytes to nLerCsv and compare separator, header, values and source
 * line numbers, or the text of the error. The import tests write a file into a temporary folder,
 * hand its rows to a poster callback that accepts or throws, then read the rejects file back with
 * the same reader and import it again. The last tests need a database: a small table and its class
 * are registered first, then the schema is created and files are imported by class name.
 */
#include "DbTest.h"
#include "TnDMClientDataSet.h"
#include "nCsvImport.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "nSchema.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes the bytes unchanged, since the file is not opened in text mode, so CRLF, a byte-order
// mark and invalid UTF-8 reach the importer as given. The QFile destructor closes and flushes the
// file before the caller gets to use the returned path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// Returns the raw bytes with no line-break translation, which the newline count on the rejects
// file depends on.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Gives the message of the EnError, or an empty string when the data parses. Because each expected
// text is non-empty, input that is wrongly accepted also fails the caller's contains check.
QString errorOf(const QByteArray& data)
{
    try {
        nLerCsv(data);
    } catch (const EnError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// Each case fixes the separator found, the header and the rows with the line where each one
// starts. Rows are numbered by physical line in the file, not by record, so that a message can
// point the user to the right place.
TEST(CsvRead, SeparatorQuotesAndLineNumbers)
{
    struct Case {
        const char* name;
        QByteArray data;
        QChar sep;
        QStringList header;
        std::vector<std::pair<int, QStringList>> rows;
    };
    const std::vector<Case> cases{
        {"semicolon", "A;B\n1;2,5\n", ';', {"A", "B"}, {{2, {"1", "2,5"}}}},
        {"comma", "A,B\n1,\"2,5\"\n", ',', {"A", "B"}, {{2, {"1", "2,5"}}}},
        {"single column", "A\nx\n", ';', {"A"}, {{2, {"x"}}}},
        {"bom crlf and blank lines", "\xEF\xBB\xBF" "A;B\r\n\r\n1;2\r\n;\r\n3;4", ';', {"A", "B"}, {{3, {"1", "2"}}, {5, {"3", "4"}}}},
        {"quoted separator, quote and line break", "A;B\n\"x;y\";\"a \"\"b\"\"\nc\"\n9;z\n", ';', {"A", "B"},
         {{2, {"x;y", "a \"b\"\nc"}}, {4, {"9", "z"}}}},
        {"trimmed unquoted, kept quoted, empty last", " A ; B \n 1 ;\" 2 \"\n3;\n", ';', {"A", "B"}, {{2, {"1", " 2 "}}, {3, {"3", ""}}}},
        {"accents", "NOME;VALOR\nSão João;1.234,56\n", ';', {"NOME", "VALOR"}, {{2, {"São João", "1.234,56"}}}},
        {"more values than the header", "A;B\n1;2;3\n", ';', {"A", "B"}, {{2, {"1", "2", "3"}}}},
        // The separator is that of the header, not of the blank lines before it.
        {"blank lines before the header", "\n  \n\"\"\nA,B\n1,\"x;y\"\n", ',', {"A", "B"}, {{5, {"1", "x;y"}}}},
        // A quote inside a field is text, for the separator too: the header line ends at its line break.
        {"quote inside a header field", "\n  \nCO\"\n&DIy\",N\"O", ';', {"CO\""}, {{4, {"&DIy\",N\"O"}}}},
        {"byte-order mark after blank lines", "\n  \n\xEF\xBB\xBF" "NOME;E\n1.;\n", ';', {"NOME", "E"}, {{4, {"1.", ""}}}},
        {"the other separator quoted after the first field", "\"A\"\"\",\"B;C;D\"\n1,2\n", ',', {"A\"", "B;C;D"}, {{2, {"1", "2"}}}},
        {"quote inside a field before the other separator", "A\"x;B\n1;\"2,3\"\n", ';', {"A\"x", "B"}, {{2, {"1", "2,3"}}}},
    };
    for (const Case& c : cases) {
        // The checks below are shared by all cases, so the trace is what names the failing one.
        SCOPED_TRACE(c.name);
        const nCsvTabela t = nLerCsv(c.data);
        EXPECT_EQ(t.separador, c.sep);
        EXPECT_EQ(t.cabecalho, c.header);
        // Fatal, because the loop indexes the parsed rows by the expected count.
        ASSERT_EQ(t.linhas.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(t.linhas[i].linha, c.rows[i].first);
            EXPECT_EQ(t.linhas[i].valores, c.rows[i].second);
        }
    }
}

TEST(CsvRead, BadFilesAreClearErrors)
{
    struct Case { QByteArray data; const char* expected; };
    const std::vector<Case> cases{
        {"", "vazio"},
        {"\n\n", "vazio"},
        {"A;B\n1;2\n\xC3(;x\n", "UTF-8 (linha 3)"},
        {"A;B\n1;\"aberto\n2;3\n", "linha 2"},
        {"A;;B\n", "sem nome"},
        {"A;a\n", "repetida"},
        {QByteArray("A;B\n1;x\0y\n", 11), "linha 2 tem um caractere nulo"},
        {"A;B\n" + QByteArray(nCsvTamanhoMaximoLinha + 1, 'x') + "\n", "linha 2 passa de 1 MiB"},
    };
    for (const Case& c : cases) {
        const QString msg = errorOf(c.data);
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.expected))) << c.data.toStdString() << " -> " << msg.toStdString();
    }
}

// What is not text stops at its first line instead of being read whole.
TEST(CsvRead, DeviceWithoutLineBreaksIsRefusedAtItsFirstLine)
{
    // This device delivers NUL bytes without end and no line break, so a reader that loaded the
    // whole file first would never return. The expected message is the one about line length, not
    // the one about a NUL character.
    try {
        nLerCsvArquivo(QStringLiteral("/dev/zero"));
        ADD_FAILURE() << "read";
    } catch (const EnError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("linha 1 passa de 1 MiB"))) << e.message().toStdString();
    }
    // A line of exactly the limit is still text.
    EXPECT_EQ(nLerCsv("A\n" + QByteArray(nCsvTamanhoMaximoLinha, 'x') + "\n").linhas.size(), 1u);
}

TEST(CsvRead, FieldQuotingRoundTrips)
{
    // Each value but the first would be hard to read back if written carelessly: a separator,
    // quotes, a line break, outer spaces that are trimmed when unquoted, and an empty last field.
    const QStringList values{"simples", "com;ponto", "com \"aspas\"", "duas\nlinhas", " espaço ", ""};
    QStringList fields;
    for (const QString& v : values)
        fields << nCsvCampo(v, QLatin1Char(';'));
    // Six header names match the six values. The line break inside "duas\nlinhas" must not split
    // the record, hence the single row expected.
    const nCsvTabela t = nLerCsv(("H1;H2;H3;H4;H5;H6\n" + fields.join(';') + "\n").toUtf8());
    ASSERT_EQ(t.linhas.size(), 1u);
    EXPECT_EQ(t.linhas[0].valores, values);
    EXPECT_EQ(nCsvCampo(QStringLiteral("a,b"), QLatin1Char(',')), QStringLiteral("\"a,b\""));
    // The other separator is quoted too: a header "A,B,C";D written back as A,B,C;D would read with ','.
    EXPECT_EQ(nCsvCampo(QStringLiteral("a,b"), QLatin1Char(';')), QStringLiteral("\"a,b\""));
    const nCsvTabela h = nLerCsv("\"A,B,C\";D\n1;2\n");
    const nCsvTabela de = nLerCsv((nCsvCampo(h.cabecalho[0], h.separador) + h.separador + h.cabecalho[1] + "\n").toUtf8());
    EXPECT_EQ(de.cabecalho, h.cabecalho);
}

TEST(CsvImport, RejectsAreReportedAndWrittenAndCanBeImportedAgain)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("dados.csv"),
                                   "CODIGO;NOME;VALOR\n"
                                   "1;Um;10,50\n"
                                   "2;;3\n"           // NOME refused by the poster
                                   "3;Três\n"         // too few values
                                   "4;Quatro;x\n"     // a refusal of the whole row
                                   "5;\"Cinco; ok\";1\n"
                                   "6;Seis;1;extra\n");
    std::vector<std::vector<std::pair<QString, QString>>> posted;
    // Receives column and value pairs in header order, so v[1] is NOME and v[2] is VALOR. It
    // indexes without checking the size, so a row with too few values has to be rejected before it
    // gets here. EnField names a column in the rejection, while a plain EnError refuses the row as
    // a whole.
    auto poster = [&](const std::vector<std::pair<QString, QString>>& v) {
        if (v[1].second.isEmpty())
            throw EnField(QStringLiteral("NOME"), QStringLiteral("Campo Nome deve ser informado"));
        if (v[2].second == QLatin1String("x"))
            throw EnError(QStringLiteral("Valor inválido"));
        // Reached only after both refusals, so posted holds just the accepted rows.
        posted.push_back(v);
    };
    const nResultadoImportacao r = nImportarCsv(path, poster);
    EXPECT_EQ(r.lidas, 6);
    EXPECT_EQ(r.aceitas, 2);
    ASSERT_EQ(r.rejeitadas(), 4);
    EXPECT_EQ(r.rejeicoes[0].linha, 3);
    EXPECT_EQ(r.rejeicoes[0].campo, QStringLiteral("NOME"));
    EXPECT_EQ(r.rejeicoes[0].mensagem, QStringLiteral("Campo Nome deve ser informado"));
    EXPECT_EQ(r.rejeicoes[1].linha, 4);
    // A wrong number of values belongs to no single column, so the field stays empty and the
    // message carries the count.
    EXPECT_TRUE(r.rejeicoes[1].campo.isEmpty());
    EXPECT_TRUE(r.rejeicoes[1].mensagem.contains(QLatin1String("2 valores"))) << r.rejeicoes[1].mensagem.toStdString();
    EXPECT_EQ(r.rejeicoes[2].linha, 5);
    EXPECT_EQ(r.rejeicoes[2].mensagem, QStringLiteral("Valor inválido"));
    EXPECT_EQ(r.rejeicoes[3].linha, 7);
    EXPECT_TRUE(r.rejeicoes[3].mensagem.contains(QLatin1String("extra"))) << r.rejeicoes[3].mensagem.toStdString();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], (std::vector<std::pair<QString, QString>>{{"CODIGO", "1"}, {"NOME", "Um"}, {"VALOR", "10,50"}}));
    EXPECT_EQ(posted[1][1].second, QStringLiteral("Cinco; ok"));

    EXPECT_EQ(r.arquivoRejeitados, dir.filePath(QStringLiteral("dados.rejeitados.csv")));
    EXPECT_TRUE(r.resumo().contains(QLatin1String("6 linhas lidas, 2 aceitas, 4 rejeitadas"))) << r.resumo().toStdString();
    const nCsvTabela rej = nLerCsv(readFile(r.arquivoRejeitados));
    EXPECT_EQ(rej.cabecalho, (QStringList{"CODIGO", "NOME", "VALOR", "IMPORTACAO_LINHA", "IMPORTACAO_CAMPO", "IMPORTACAO_ERRO"}));
    ASSERT_EQ(rej.linhas.size(), 4u);
    // The first three values are the row as it was read; the second "3" is its line in the source
    // file, followed by the refused field and the reason.
    EXPECT_EQ(rej.linhas[0].valores, (QStringList{"2", "", "3", "3", "NOME", "Campo Nome deve ser informado"}));
    // The short row is padded with an empty VALOR so that the import columns stay aligned: the "4"
    // is the source line, not a value.
    EXPECT_EQ(rej.linhas[1].valores.mid(0, 4), (QStringList{"3", "Três", "", "4"}));

    // The corrected rejects file imports as it stands: the error columns are not handed over.
    QByteArray fixed = readFile(r.arquivoRejeitados);
    // Turns "2;;3;3;NOME;..." into "2;Dois;3;3;NOME;...", filling in only the missing name.
    fixed.replace("2;;3;", "2;Dois;3;");
    QFile::remove(r.arquivoRejeitados);
    const QString again = writeFile(dir, QStringLiteral("corrigido.csv"), fixed);
    posted.clear();
    // Of the four rows written, only the one whose VALOR is "x" is still refused. The row that had
    // a surplus value now passes, so that value was not written as another column.
    const nResultadoImportacao r2 = nImportarCsv(again, poster);
    EXPECT_EQ(r2.aceitas, 3);   // line of "2", line of "3" padded, line of "6"
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted[0].size(), 3u);
    EXPECT_EQ(posted[0][1], (std::pair<QString, QString>{"NOME", "Dois"}));
}

// The rejects file: one line per row with its reason once (the statement is left out), and values that a
// spreadsheet would run as formulas written as text; imported again they are the values typed.
TEST(CsvImport, RejectsAreOneLinePerRowAndSafeInASpreadsheet)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("f.csv"),
                                   "CODIGO;NOME\n"
                                   "1;=HYPERLINK(\"http://x\")\n"
                                   "2;+1\n"
                                   "3;-2\n"
                                   "4;@SOMA(A1)\n"
                                   "5;normal\n");
    // Refuses every row with a two-line message that includes the SQL, and passes the bare
    // database text separately. The Duplicado kind concerns the row itself, so it counts as a
    // rejection, unlike the DiscoCheio error thrown at the end of this test.
    auto recusar = [](const std::vector<std::pair<QString, QString>>&) {
        throw EnDatabaseError(QStringLiteral("Erro ao executar comando SQL: UNIQUE constraint failed: T.CODIGO\n"
                                             "insert into T (CODIGO, NOME) values (?, ?)"),
                              nErroBanco::Duplicado, QStringLiteral("1555"), QStringLiteral("UNIQUE constraint failed: T.CODIGO"),
                              QStringLiteral("insert into T (CODIGO, NOME) values (?, ?)"));
    };
    const nResultadoImportacao r = nImportarCsv(path, recusar);
    ASSERT_EQ(r.rejeitadas(), 5);
    const QByteArray rej = readFile(r.arquivoRejeitados);
    // One header line plus five rows. A line break kept from the two-line message would raise the
    // count.
    EXPECT_EQ(rej.count('\n'), 6) << rej.toStdString();
    EXPECT_FALSE(rej.contains("insert into")) << rej.toStdString();
    EXPECT_TRUE(rej.contains(";UNIQUE constraint failed: T.CODIGO\n")) << rej.toStdString();
    // Values starting with =, +, - or @ get a leading apostrophe and are quoted, with inner quotes
    // doubled, so +1 becomes "'+1". A value such as normal is written bare.
    for (const char* protegido : {"\"'=HYPERLINK(\"\"http://x\"\")\"", "\"'+1\"", "\"'-2\"", "\"'@SOMA(A1)\""})
        EXPECT_TRUE(rej.contains(protegido)) << protegido << "\n" << rej.toStdString();
    EXPECT_TRUE(rej.contains("\n5;normal;")) << rej.toStdString();

    const QString again = writeFile(dir, QStringLiteral("de-novo.csv"), rej);
    QStringList nomes;
    // The poster accepts everything, so the list shows exactly what is handed over: the added
    // apostrophe has to be gone again.
    nImportarCsv(again, [&](const std::vector<std::pair<QString, QString>>& v) { nomes << v[1].second; });
    EXPECT_EQ(nomes, (QStringList{"=HYPERLINK(\"http://x\")", "+1", "-2", "@SOMA(A1)", "normal"}));

    // A failure of the database itself is no rejected row: the import stops with it.
    EXPECT_THROW(nImportarCsv(path, [](const auto&) {
                     throw EnDatabaseError(QStringLiteral("sem espaço"), nErroBanco::DiscoCheio);
                 }),
                 EnDatabaseError);
}

TEST(CsvImport, AllAcceptedLeavesNoRejectsFile)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("ok.csv"), "A,B\n1,2\n");
    // Has the name an import of ok.csv would use for its rejects. If it survived a run without
    // rejections, it would look like the result of that run.
    const QString stale = writeFile(dir, QStringLiteral("ok.rejeitados.csv"), "old\n");
    int n = 0;
    const nResultadoImportacao r = nImportarCsv(path, [&](const auto&) { ++n; });
    EXPECT_EQ(n, 1);
    EXPECT_EQ(r.aceitas, 1);
    EXPECT_TRUE(r.arquivoRejeitados.isEmpty());
    EXPECT_FALSE(QFile::exists(stale));
    // A missing source file is an error, not an import of zero rows.
    EXPECT_THROW(nImportarCsv(dir.filePath(QStringLiteral("nao-existe.csv")), [](const auto&) {}), EnError);
}

// ---------------------------------------------------------------- into a registration

namespace {

// A tiny registration over a table of its own: NOME required, VALOR refused below zero by ValidarDado.
class TTesteImportacao : public TnDMClientDataSet {
public:
    // The query is set in the constructor, so it is already known when DataModuleCreate runs.
    TTesteImportacao() { nClientDataSet().CommandText = QStringLiteral("select * from TESTEIMPORTACAO"); }
    QString ClassName() const override { return QStringLiteral("TTesteImportacao"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGO"); }
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        campo(QStringLiteral("NOME")).Required = true;
        campo(QStringLiteral("NOME")).DisplayLabel = QStringLiteral("Nome");
    }
    // Runs the inherited validation first and then refuses values strictly below zero: 0,10 passes
    // and -5,00 throws with the field name, which ends up in the rejection.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        // Stored before the check that may throw, so a row refused there still records whether the
        // object was in import mode.
        s_importando = importando();
        if (campo(QStringLiteral("VALOR")).asDecimal() < nDecimal())
            throw EnField(QStringLiteral("VALOR"), QStringLiteral("O valor não pode ser negativo"));
    }
    // Static because the test never holds the instance: the import creates it from the class name,
    // and the flag must outlive it. It keeps the value from the last validation.
    static inline bool s_importando = false;
};

// Adds the table to the shared schema and registers the class under its name. SetUp calls this
// before each test, so the flag keeps both from being added twice in one process.
void declareTestTable()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using namespace ncol;
    nSchema::instance().addTables({{"TESTEIMPORTACAO",
                                    {integer("CODIGO", true), varchar("NOME", 40), numeric("VALOR", 18, 2), date("DATA")},
                                    {"CODIGO"}, {}, "vEsc"}});
    nRegisterClass(QStringLiteral("TTesteImportacao"), [] { return new TTesteImportacao; });
}

class CsvRegistrationTest : public DbTest {
protected:
    // The table must be declared before createSchema, or it would not be part of the schema being
    // created. A skip in the base SetUp returns only from that function, so it is checked again
    // here before the database is touched.
    void SetUp() override
    {
        declareTestTable();
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
    }
};

} // namespace

// Rows 1 and 6 are valid; the other four each fail for a different reason: an empty required name,
// text in a number, a day that does not exist, and a negative value refused by ValidarDado.
TEST_P(CsvRegistrationTest, RowsGoThroughTheHooksAndAcceptedOnesAreSaved)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("itens.csv"),
                                   "CODIGO;NOME;VALOR;DATA\n"
                                   "1;Um;1.234,56;05/03/2025\n"
                                   "2;;10,00;01/01/2025\n"
                                   "3;Três;abc;01/01/2025\n"
                                   "4;Quatro;1,00;31/02/2025\n"
                                   "5;Cinco;-5,00;01/02/2025\n"
                                   "6;Seis;0,10;\n");
    const nResultadoImportacao r = nImportarCsvCadastro(con(), QStringLiteral("TTesteImportacao"), path);
    EXPECT_EQ(r.lidas, 6);
    EXPECT_EQ(r.aceitas, 2);
    EXPECT_TRUE(TTesteImportacao::s_importando);
    ASSERT_EQ(r.rejeitadas(), 4);
    const std::vector<std::pair<int, QString>> expected{{3, "NOME"}, {4, "VALOR"}, {5, "DATA"}, {6, "VALOR"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.rejeicoes[i].linha, expected[i].first);
        // Compared in upper case, so the test does not depend on how the field name is spelled in
        // the rejection.
        EXPECT_EQ(r.rejeicoes[i].campo.toUpper(), expected[i].second) << r.rejeicoes[i].mensagem.toStdString();
        EXPECT_FALSE(r.rejeicoes[i].mensagem.isEmpty());
    }
    EXPECT_EQ(r.rejeicoes[3].mensagem, QStringLiteral("O valor não pode ser negativo"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("itens.rejeitados.csv"))));

    nQuery q(con(), QStringLiteral("select CODIGO, NOME, VALOR, DATA from TESTEIMPORTACAO order by CODIGO"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt("CODIGO"), 1);
    EXPECT_EQ(q.asString("NOME"), QStringLiteral("Um"));
    EXPECT_EQ(q.asDecimal("VALOR"), nDecimal::parse("1234,56"));
    // Dates are read day first: 05/03/2025 is 5 March.
    EXPECT_EQ(q.asDate("DATA"), QDate(2025, 3, 5));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt("CODIGO"), 6);
    EXPECT_EQ(q.asDecimal("VALOR"), nDecimal::parse("0,10"));
    // The empty DATA of the last row has to be stored as null.
    EXPECT_TRUE(q.isNull("DATA"));
    // Exactly two records, so the refused rows left nothing behind in the table.
    EXPECT_FALSE(q.next());
    // Ends this read before the second import writes to the same table.
    q.finish();

    // A second file changes an existing record by its key and adds a new one.
    const QString second = writeFile(dir, QStringLiteral("itens2.csv"), "CODIGO,NOME,VALOR\n1,Um alterado,\"2,5\"\n7,Sete,3\n");
    const nResultadoImportacao r2 = nImportarCsvCadastro(con(), QStringLiteral("TTesteImportacao"), second);
    EXPECT_EQ(r2.aceitas, 2) << (r2.rejeicoes.empty() ? std::string() : r2.rejeicoes[0].mensagem.toStdString());
    EXPECT_EQ(PegarValorCampo(con(), "TESTEIMPORTACAO", "NOME", "CODIGO = 1").toString(), QStringLiteral("Um alterado"));
    // Compared as decimals, so the stored form of 2,5 makes no difference.
    EXPECT_EQ(nDecimal::fromVariant(PegarValorCampo(con(), "TESTEIMPORTACAO", "VALOR", "CODIGO = 1")), nDecimal::parse("2,50"));
    nQuery n(con(), QStringLiteral("select count(*) from TESTEIMPORTACAO"));
    n.exec();
    ASSERT_TRUE(n.next());
    // Records 1, 6 and 7: the row with key 1 changed the existing record instead of adding a
    // fourth.
    EXPECT_EQ(n.value(0).toInt(), 3);
}

// The file itself is valid CSV, so the error expected here comes from the unregistered class name.
TEST_P(CsvRegistrationTest, OnlyRegistrationsTakeAnImport)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("x.csv"), "A\n1\n");
    EXPECT_THROW(nImportarCsvCadastro(con(), QStringLiteral("TClasseQueNaoExiste"), path), EnError);
}

VESC_DB_TEST_SUITE(CsvRegistrationTest);
