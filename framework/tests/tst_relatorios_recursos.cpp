// Reports: sub-detail bands over a second dataset, memos printed in full over as many lines and pages as
// they need, object names with accents, and the listing generated for a registration's report that has
// no definition file.
#include "DbTest.h"
#include "PedidoFixture.h"
#include "TnFrmReport.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "nListagemRelatorio.h"
#include "nMsgReport.h"
#include "nRegistry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Orders with their items as a sub-detail; a listener reads the title object by its accented name.
const QByteArray kPedidos = R"({
  "format": "vesc-report/1", "name": "vEscRRTestePedidos", "title": "Pedidos",
  "datasets": [ { "name": "Pedidos", "sql": "select NUMERO, CLIENTE, OBS from TSTMDPEDIDO order by NUMERO" },
                { "name": "Itens", "sql": "select NUMERO, SEQ, DESCR, QTDE from TSTMDITEM order by NUMERO, SEQ" } ],
  "master": "Pedidos",
  "bands": [
    { "kind": "title", "height": 8, "objects": [
        { "name": "título", "type": "label", "caption": "Relação de Pedidos", "x": 0, "w": 100, "h": 6 } ] },
    { "kind": "detail", "height": 5, "objects": [
        { "name": "número", "type": "field", "field": "NUMERO", "format": "0000", "x": 0, "w": 20, "h": 5 },
        { "name": "cliente", "type": "field", "field": "CLIENTE", "x": 20, "w": 60, "h": 5 } ] },
    { "kind": "subDetail", "dataset": "Itens", "masterFields": "NUMERO", "detailFields": "NUMERO", "height": 5, "objects": [
        { "name": "item", "type": "text", "template": "[SEQ] - [DESCR]", "x": 10, "w": 60, "h": 5 },
        { "name": "quantidade", "type": "field", "field": "QTDE", "format": "##0.00", "x": 70, "w": 20, "h": 5 } ] },
    { "kind": "detail", "height": 5, "objects": [
        { "name": "observação", "type": "field", "field": "OBS", "stretch": true, "x": 10, "w": 80, "h": 5 },
        { "name": "abaixo", "type": "label", "caption": "fim do pedido", "x": 10, "y": 0, "w": 1, "h": 0 } ] }
  ]
})";

// Gives each test two orders with their items, an application object that uses the test
// connection, and a report path that points to an empty temporary directory, so no definition file
// can be found by accident.
class ReportResources : public DbTest {
protected:
    void SetUp() override
    {
        declararPedidos();
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        inserirPedidos(con());
        // The application is a shared instance; reset drops what an earlier test left before the
        // new connection is set.
        nAplicacao::instance().reset();
        nAplicacao::instance().setConexao(&con());
        nSetReportPaths({m_dir.path()});
    }
    // Undoes SetUp in reverse. The application holds a pointer to the test connection, so it is
    // reset before the base class tears the database down.
    void TearDown() override
    {
        nSetReportPaths({});
        nAplicacao::instance().reset();
        DbTest::TearDown();
    }
    // Parses a definition and runs it. The report itself is returned, not its output, because
    // Resultado gives a reference that the caller reads while the report is alive.
    std::unique_ptr<TnFrmReport> executar(const QByteArray& json)
    {
        nReportOptions o;
        o.conexao = &con();
        auto r = std::make_unique<TnFrmReport>(nParseReportDef(json, "teste"), o);
        r->Executar();
        return r;
    }
    QTemporaryDir m_dir;
};

// The definition has two detail bands around the sub-detail. Each order prints its client, then
// only the items whose NUMERO matches, then its memo band.
TEST_P(ReportResources, SubDetailBandsPrintTheRowsOfTheMasterRow)
{
    QStringList eventos;
    nReportOptions o;
    o.conexao = &con();
    TnFrmReport r(nParseReportDef(kPedidos, "teste"), o);
    // The listener has to be attached before Executar. It acts on event 24 only, which comes once
    // per printed item here, and reads the title through its accented name although that object is
    // in another band.
    r.GetDMPower().npqPowerQuery().SetOnPrint([&](TnrwReport& rw, int evento) {
        if (evento == 24)
            eventos << rw.Caption("título") + ": " + rw.Caption("item");
    });
    const nReportOutput& out = r.Executar();
    QStringList ordem;
    // Bands come in print order. Those with a client give the master lines and those with an item
    // the indented ones; title and memo bands have neither and are passed over.
    for (const nReportPlacedBand* b : out.Bandas())
        if (const nReportPlacedObject* c = b->object("cliente"))
            ordem << c->caption;
        else if (const nReportPlacedObject* i = b->object("item"))
            ordem << "  " + i->caption + " " + b->object("quantidade")->caption;
    EXPECT_EQ(ordem, QStringList({"Alfa", "  1 - papel 2,00", "  2 - toner 1,00", "Beta", "  1 - caneta 10,00"}));
    EXPECT_EQ(eventos, QStringList({"Relação de Pedidos: 1 - papel", "Relação de Pedidos: 2 - toner",
                                    "Relação de Pedidos: 1 - caneta"}));
}

TEST_P(ReportResources, MemosPrintInFullOverLinesAndPages)
{
    // A memo of plain text with its own line breaks, one of Qt rich text, and one long enough for pages.
    QString longo;
    // Numbered words make a lost, repeated or misplaced piece visible after the text is split over
    // pages.
    for (int i = 1; i <= 600; ++i)
        longo += QStringLiteral("palavra%1 ").arg(i);
    // Values are bound, not written into the SQL, so line breaks and markup reach the column
    // unchanged.
    nQuery q1(con(), "update TSTMDPEDIDO set OBS = :pObs where NUMERO = 1");
    q1.bind("pObs", QStringLiteral("primeira linha\nsegunda linha")).exec();
    nQuery q(con(), "update TSTMDPEDIDO set OBS = :pObs where NUMERO = 2");
    q.bind("pObs", QStringLiteral("<html><head><style>p { white-space: pre-wrap; }</style></head><body><p>Reunião &amp; "
                                  "pauta</p><p>") + longo.trimmed() + QStringLiteral("</p></body></html>"));
    q.exec();
    auto r = executar(kPedidos);
    const nReportOutput& out = r->Resultado();
    // One caption per printed piece of the memo: the first belongs to order 1 and the rest to
    // order 2, so at least three means the long memo was split.
    const QStringList obs = out.Captions("observação");
    ASSERT_GE(obs.size(), 3) << "the long memo goes on over more than one page";
    EXPECT_EQ(obs[0], QString("primeira linha\nsegunda linha"));
    // The rich text is printed as plain text: the style block is dropped, the entity becomes an
    // ampersand, and each paragraph starts a new line.
    EXPECT_TRUE(obs[1].startsWith("Reunião & pauta\npalavra1 palavra2"));
    // Every word, once, in order, on every line no wider than the object.
    const QString todo = QStringList(obs.mid(1)).join('\n');
    QStringList palavras = QString(todo).replace('\n', ' ').split(' ', Qt::SkipEmptyParts);
    // Three words of the first paragraph, counting the ampersand, plus the 600 numbered ones. Line
    // breaks are turned into spaces first, so where the text wrapped does not matter.
    ASSERT_EQ(palavras.size(), 603);
    EXPECT_EQ(palavras.last(), QString("palavra600"));
    // 80 is the width the definition gives the memo object; the small tolerance absorbs rounding.
    for (const QString& l : todo.split('\n'))
        EXPECT_LE(nReportLarguraTexto(l, out.page.fontFamily, out.page.fontSize), 80 + 1e-6) << l.toStdString();
    EXPECT_GE(out.PageCount(), 2);
    // The band grows with its lines and stays inside the page.
    for (const nReportPlacedBand* b : out.Bandas(nBandKind::Detail))
        EXPECT_LE(b->y + b->height, out.page.height - out.page.bottom + 1e-6);
}

// Letters with accents, digits and underscores pass; a blank inside or a digit at the start does
// not. The parser applies the same rule, so a definition with one bad object name is refused as a
// whole.
TEST_P(ReportResources, ObjectNamesMayCarryAccents)
{
    EXPECT_TRUE(nReportObjectNameValid("título"));
    EXPECT_TRUE(nReportObjectNameValid("observação_2"));
    EXPECT_FALSE(nReportObjectNameValid("tí tulo"));
    EXPECT_FALSE(nReportObjectNameValid("1título"));
    QByteArray ruim = kPedidos;
    ruim.replace("\"número\"", "\"nú mero\"");
    EXPECT_THROW(nParseReportDef(ruim, "teste"), EnError);
}

// With no file for the name, the report is generated from the registration that offers it, with a
// title, the filter, column headings, one line per row and a total.
TEST_P(ReportResources, ARegistrationReportWithoutFileIsAListingOfItsRows)
{
    auto dm = nDMPtr<TnDMClientDataSet>(static_cast<TnDMClientDataSet*>(CriarDM("TTstDMPedido").release()));
    dm->setConexao(&con());
    dm->Open();
    // The update goes past the module, so Refresh is needed for the listing to print the new memo.
    con().exec("update TSTMDPEDIDO set OBS = '<p>Entregar <b>cedo</b></p><p>Ligar antes</p>' where NUMERO = 2");
    dm->Refresh();
    // Leaves only order 2. The listing follows the module's filter and states it in a line of its
    // own, so the total is 1.
    dm->cds().setFilter("NUMERO >= 2");
    nReportOptions o;
    o.modo = nReportMode::Executar;
    o.dataModule = dm.get();
    o.conexao = &con();
    auto r = ShowReport("vEscRRTstPedidos", o);
    const nReportOutput& out = r->Resultado();
    EXPECT_EQ(out.titulo, QString("Pedidos"));
    EXPECT_EQ(out.Captions("título"), QStringList({"Pedidos"}));
    EXPECT_EQ(out.Captions("filtro"), QStringList({"Filtro: NUMERO >= 2"}));
    EXPECT_EQ(out.Captions("cabeçalho_CLIENTE"), QStringList({"CLIENTE"}));
    EXPECT_EQ(out.Captions("campo_CLIENTE"), QStringList({"Beta"}));
    EXPECT_EQ(out.Captions("campo_OBS"), QStringList({"Entregar cedo\nLigar antes"}));
    EXPECT_EQ(out.Captions("total"), QStringList({"Total de registros: 1"}));

    // Printed without its window: the registration that offers it, all its rows.
    auto semJanela = ShowReport("vEscRRTstPedidos", nReportOptions{nReportMode::Executar, {}, nullptr, nullptr, &con()});
    // No module is passed, so the filter set on the open one does not apply and both orders are
    // printed.
    EXPECT_EQ(semJanela->Resultado().Captions("campo_CLIENTE"), QStringList({"Alfa", "Beta"}));

    // A name nobody offers and no file: not found, as before.
    try {
        // The options still carry the open registration, but it does not offer this name, so its
        // listing is not used in place of the missing report.
        ShowReport("vEscRRNinguemOferece", o);
        FAIL();
    } catch (const EnError& e) {
        EXPECT_TRUE(e.message().startsWith("Relatório \"vEscRRNinguemOferece\" não encontrado")) << e.message().toStdString();
    }
}

VESC_DB_TEST_SUITE(ReportResources);

} // namespace
