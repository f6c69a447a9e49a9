// The stock balance per material (entries converted into its unit minus requisitions) and the materials
// below their minimum: through the process, on the command line, and over the demo office.
#include "EstoqueFixture.h"

#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "nCli.h"
#include "vEscDPSaldoMatlEscrit_U.h"
#include "vEscDemoEstoque_U.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Fixture for the balance tests: adds one entry note with two items and two requisitions to what
// EstoqueTest prepares, then offers executar() to run the process and flatten its output into
// comparable strings.
class Saldo : public EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, so it has to be tested here
        // before con() is used.
        if (IsSkipped())
            return;
        // Toner: 3 boxes (36 units) in, 24 + 11 out; paper: 2 reams in, none out.
        con().exec("insert into NOTAENTRESCRIT (CODIGOPESSOA, NUMERONE, SERIENE, DATAEMISSAONE, DATAENTRADANE, VALORNE) "
                   "values (10, 1, '1', '2025-03-01', '2025-03-02', 100)");
        // Three of unit 2 are stored beside 36 in QTDEMATLCONV, a factor of 12. The tests expect
        // 36,00 as the entry, so the converted quantity is what counts.
        con().exec("insert into ITEMNEESCRIT (CODIGOPESSOA, NUMERONE, SERIENE, CODIGOMATLESCRIT, CODIGOUNIDMED, VALORUNITMATL, "
                   "QTDEMATL, TOTALMATL, QTDEMATLCONV, DATAHORALCTO) values (10, 1, '1', 2, 2, 100, 3, 300, 36, "
                   "'2025-03-02 10:00:00')");
        con().exec("insert into ITEMNEESCRIT (CODIGOPESSOA, NUMERONE, SERIENE, CODIGOMATLESCRIT, CODIGOUNIDMED, VALORUNITMATL, "
                   "QTDEMATL, TOTALMATL, QTDEMATLCONV, DATAHORALCTO) values (10, 1, '1', 1, 3, 25, 2, 50, 2, "
                   "'2025-03-02 10:00:00')");
        con().exec("insert into REQESTALMOX (NUMEROREQEST, DATAREQ) values (1, '2025-03-05')");
        // This date lies after the 10 March cut-off used below, which separates the two
        // requisitions.
        con().exec("insert into REQESTALMOX (NUMEROREQEST, DATAREQ) values (2, '2025-03-20')");
        con().exec("insert into REQITEMESTALMOX (NUMEROREQEST, CODIGOMATLESCRIT, SEQREQITEM, QTDEMATL) values (1, 2, 1, 24)");
        // Brings the toner issues to 24 + 11.5 = 35.5 and leaves 36 - 35.5 = 0.5; the fraction
        // shows that quantities are not cut to whole numbers.
        con().exec("insert into REQITEMESTALMOX (NUMEROREQEST, CODIGOMATLESCRIT, SEQREQITEM, QTDEMATL) values (2, 2, 1, 11.5)");
    }
    struct Resultado {
        QStringList linhas;
        QStringList mensagens;
    };
    // Runs the process once with the given alias and value pairs. An alias left out is not set at
    // all, so an empty list shows the behaviour without parameters.
    Resultado executar(const QList<QPair<QString, QString>>& params)
    {
        // CriarDM() builds the object by class name; release() hands it over to the nDMPtr of the
        // concrete type, which the calls below need.
        auto p = nDMPtr<TvEscDPSaldoMatlEscrit>(static_cast<TvEscDPSaldoMatlEscrit*>(CriarDM("TvEscDPSaldoMatlEscrit").release()));
        p->setConexao(&con());
        p->AntesConfigurar(nullptr);
        p->DepoisConfigurar(nullptr);
        // Parameters go in after both configuration steps, so nothing done there can overwrite
        // them.
        for (const auto& [alias, valor] : params)
            p->SetParam(alias, valor);
        p->ExecutarProcesso();
        Resultado r;
        const nResultTable& t = p->Resultado();
        // One string per row: material, unit, entries, issues, balance and the minimum flag. A
        // failed comparison then shows the whole row.
        for (int i = 0; i < t.RowCount(); ++i)
            r.linhas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(t.AsInteger(i, "CODIGOMATLESCRIT"))
                            .arg(t.AsString(i, "SIGLAUNIDMED"), t.AsDecimal(i, "QTDEENTRADA").format("#0.00"),
                                 t.AsDecimal(i, "QTDESAIDA").format("#0.00"), t.AsDecimal(i, "SALDO").format("#0.00"),
                                 t.Value(i, "ABAIXOMINIMO").toBool() ? "abaixo" : "ok");
        for (const nMensagem& m : p->FraListaMensagem().Itens())
            r.mensagens << m.texto;
        return r;
    }
};

TEST_P(Saldo, EntriesMinusRequisitionsInTheMaterialsUnit)
{
    const Resultado todos = executar({});
    // Paper has 2 - 0 = 2 against a minimum of 10; toner has 0.5. Both rows are expected in
    // material order.
    EXPECT_EQ(todos.linhas, (QStringList{"1 RM 2,00 0,00 2,00 abaixo", "2 UN 36,00 35,50 0,50 abaixo"}));
    EXPECT_EQ(todos.mensagens.value(0), "1 - Papel A4: saldo 2,000 RM, mínimo 10,000");
    EXPECT_TRUE(todos.mensagens.contains("2 material(is) abaixo do estoque mínimo."));

    // Up to the 10th only the first requisition counts: the toner is above its minimum.
    const Resultado dia10 = executar({{"pDataFinal", "10/03/2025"}, {"pAbaixoMinimo", "1"}});
    // By then the toner stands at 36 - 24 = 12, so the filter drops it and the paper remains.
    EXPECT_EQ(dia10.linhas, QStringList{"1 RM 2,00 0,00 2,00 abaixo"});
    EXPECT_TRUE(dia10.mensagens.contains("1 material(is) abaixo do estoque mínimo."));

    // The cut-off equals the note's issue date, one day before its entry date, so the 36 units
    // must not count yet. The material still gets a row, with zeros, and is below its minimum.
    const Resultado toner = executar({{"pCodigoMatlEscrit", "2"}, {"pDataFinal", "01/03/2025"}});
    EXPECT_EQ(toner.linhas, QStringList{"2 UN 0,00 0,00 0,00 abaixo"});
}

TEST_P(Saldo, CommandLinePrintsTheBalanceAsJson)
{
    QString saida, erros;
    QTextStream out(&saida), err(&erros);
    // The command line reaches the fixture's rows through url(). Nothing limits the dates here, so
    // both materials pass the filter.
    const int code = nCliRun({"run", "TvEscDPSaldoMatlEscrit", "--db", url(), "-p", "pAbaixoMinimo=1", "--json"}, out, err);
    out.flush();
    err.flush();
    ASSERT_EQ(code, 0) << erros.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(saida.toUtf8()).object();
    EXPECT_EQ(o.value("status").toString(), "concluido");
    const QJsonObject tabela = o.value("tabelas").toObject().value("nClientDataSet").toObject();
    const QJsonArray colunas = tabela.value("colunas").toArray();
    // Rows are arrays without names, so the positions of the columns are checked before a value is
    // read by index.
    ASSERT_EQ(colunas.at(0).toString(), "CODIGOMATLESCRIT");
    EXPECT_EQ(colunas.at(7).toString(), "SALDO");
    const QJsonArray linhas = tabela.value("linhas").toArray();
    ASSERT_EQ(linhas.size(), 2);
    // JSON carries the plain number 0.5 with a point, unlike the formatted 0,50 of the rows above.
    EXPECT_EQ(linhas.at(1).toArray().at(7).toString(), "0.5");
}

// Derives from DbTest and not from EstoqueTest, so the fixture rows above do not mix with the demo
// data.
class DemoEstoque : public DbTest {};

TEST_P(DemoEstoque, DemoOfficeHasNotesRequisitionsAndOneMaterialBelowItsMinimum)
{
    register_stock(QStringLiteral("vEscCad"), true);
    suiteRegisterClasses();
    // The tables have to exist before the demo office is written into them.
    createSchema();
    SuiteDemoOptions opt;
    opt.year = 2025;
    opt.month = 6;
    suiteGerarEscritorioDemo(con(), opt);

    nQuery n(con(), "select count(*) N from NOTAENTRESCRIT");
    n.exec();
    ASSERT_TRUE(n.next());
    // A lower bound, so the demo may gain notes without breaking the test.
    EXPECT_GE(n.asInt("N"), 3);
    auto p = nDMPtr<TvEscDPSaldoMatlEscrit>(static_cast<TvEscDPSaldoMatlEscrit*>(CriarDM("TvEscDPSaldoMatlEscrit").release()));
    p->setConexao(&con());
    p->SetParam("pAbaixoMinimo", "1");
    p->ExecutarProcesso();
    // An assertion that stops the test, because row 0 is read next.
    ASSERT_EQ(p->Resultado().RowCount(), 1);
    EXPECT_EQ(p->Resultado().AsString(0, "DESCRMATLESCRIT"), "Toner da impressora laser");
    EXPECT_EQ(p->abaixoMinimo(), 1);

    // The charged requisition item has its one unbilled entry, marked with its keys.
    nQuery s(con(), "select S.OBSERVSERVVAR, S.QTDADESERVVAR, I.QTDEMATL from SERVICOVARIAVEL S join REQITEMESTALMOX I on "
                    "(I.CODIGOCLIENTE = S.CODIGOCLIENTE and I.CODIGOSERVICOESCRIT = S.CODIGOSERVICOESCRIT) where "
                    "S.OBSERVSERVVAR like 'CR%'");
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.asString("OBSERVSERVVAR"), "CR000200010001");
    // The billed quantity must equal the quantity requisitioned.
    EXPECT_EQ(s.asDecimal("QTDADESERVVAR"), s.asDecimal("QTDEMATL"));
    // No second row may match: a repeated entry for the item would show up here.
    EXPECT_FALSE(s.next());
    register_stock(QStringLiteral("vEscCad"), false);
}

} // namespace

// TEST_P cases run only for instantiated suites, so a new fixture class needs its own line here.
VESC_DB_TEST_SUITE(Saldo);
VESC_DB_TEST_SUITE(DemoEstoque);
