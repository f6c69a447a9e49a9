// The processes that link document types to branches, and the demo office's documents.
#include "DocumentoFixture.h"

#include "SuiteDemo.h"
#include "TnFraListaMensagem.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "vEscDPAtualizarDoctoEstab_U.h"
#include "vEscDPTransportarDoctoEstab_U.h"
#include "vEscDemoDocumentos.h"

namespace {
class ProcessosDocumento : public DocumentoTest {
protected:
    // One line per link, such as "1 2 1" for company 1, branch 2, type 1. The sort lets tests
    // compare the whole list whatever the order of insertion.
    QStringList vinculos()
    {
        return linhas("select CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO from DOCTOESTAB order by 1, 2, 3");
    }
};
} // namespace

// Companies 1 to 2 with branch 2 match only branch 1/2, since company 2 has no branch 2. It
// already holds type 2, so of types 1 and 2 only the link "1 2 1" is new and the count is 1.
TEST_P(ProcessosDocumento, GerarDocumentosPorFilialLinksOnce)
{
    con().exec("delete from DOCTOESTAB");
    con().exec("insert into DOCTOESTAB (CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO) values (1, 2, 2)");
    auto dp = processo<TvEscDPAtualizarDoctoEstab>();
    // The parameters take ranges with ".." and lists with ";", and the test uses both forms.
    dp->SetParam("pCodigoEmpresa", "1..2");
    dp->SetParam("pCodigoEstab1", "2");
    dp->SetParam("pCodigoTipoDocto", "1;2");
    dp->ExecutarProcesso();
    EXPECT_EQ(vinculos(), (QStringList{"1 2 1", "1 2 2"}));
    const TnFraListaMensagem& msgs = dp->FraListaMensagem();
    // A run leaves two messages, the count and then the conclusion. The elapsed time varies, so
    // only the start of the second is compared.
    ASSERT_EQ(msgs.Textos().size(), 2);
    EXPECT_EQ(msgs.Textos()[0], "Foi(ram) gerado(s) 1 relacionamento(s).");
    EXPECT_EQ(msgs.Item(0).tipo, 4);
    EXPECT_TRUE(msgs.Textos()[1].startsWith("Operação concluída! Tempo decorrido: "));
    EXPECT_EQ(msgs.Item(1).tipo, 1);

    // The same choice again adds nothing.
    dp->ExecutarProcesso();
    // Index 0 now holds the second run's count, so the messages of the first run do not stay in
    // front of it.
    EXPECT_EQ(dp->FraListaMensagem().Textos()[0], "Foi(ram) gerado(s) 0 relacionamento(s).");

    // Branch 1 exists in both companies, so two branches times types 2 and 3 make four new links.
    // gerados() gives 4 and not 5, as it counts the last run alone.
    dp->SetParam("pCodigoEstab1", "1");
    dp->SetParam("pCodigoTipoDocto", "2..3");
    dp->ExecutarProcesso();
    EXPECT_EQ(vinculos(), (QStringList{"1 1 2", "1 1 3", "1 2 1", "1 2 2", "2 1 2", "2 1 3"}));
    EXPECT_EQ(dp->gerados(), 4);

    // Every parameter is required.
    dp->SetParam("pCodigoTipoDocto", "");
    EXPECT_THROW(dp->ExecutarProcesso(), EnParam);
}

TEST_P(ProcessosDocumento, DuplicarDocumentosPorFilialCopiesTheOriginsTypes)
{
    // The origin 1/1 holds types 1 to 3. The destinations that exist are 1/1, 1/2 and 2/1: 1/2
    // lacks types 2 and 3, and 2/1 lacks all three, which makes the 5 links of the message.
    auto dp = processo<TvEscDPTransportarDoctoEstab>();
    dp->SetParam("pCodigoEmpresaOrigem", "1");
    dp->SetParam("pCodigoEstabOrigem", "1");
    dp->SetParam("pCodigoEmpresaDestino", "1;2");
    dp->SetParam("pCodigoEstabDestino", "1..2");
    dp->ExecutarProcesso();
    // 1/2 held type 1 already; the origin itself is among the destinations and gets nothing.
    EXPECT_EQ(vinculos(), (QStringList{"1 1 1", "1 1 2", "1 1 3", "1 2 1", "1 2 2", "1 2 3", "2 1 1", "2 1 2", "2 1 3"}));
    EXPECT_EQ(dp->FraListaMensagem().Textos()[0], "Foi(ram) atualizado(s) 5 relacionamento(s).");

    // An origin without document types links nothing.
    dp->SetParam("pCodigoEmpresaOrigem", "2");
    dp->SetParam("pCodigoEstabOrigem", "2");
    dp->SetParam("pCodigoEmpresaDestino", "1");
    dp->ExecutarProcesso();
    EXPECT_EQ(dp->FraListaMensagem().Textos()[0], "Foi(ram) atualizado(s) 0 relacionamento(s).");
    // The four links of the fixture plus the five copied above, unchanged by the empty run.
    EXPECT_EQ(vinculos().size(), 9);
}

TEST_P(ProcessosDocumento, AFailureOtherThanAnExistingLinkStopsTheRun)
{
    // Branch 1/2 loses its link so that both processes have rows to insert there. With nothing but
    // existing links to meet, the test could not tell a real failure from a tolerated duplicate.
    con().exec("delete from DOCTOESTAB where CODIGOESTAB = 2");
    auto gerar = processo<TvEscDPAtualizarDoctoEstab>();
    gerar->SetParam("pCodigoEmpresa", "1");
    gerar->SetParam("pCodigoEstab1", "1..2");
    gerar->SetParam("pCodigoTipoDocto", "1..3");
    auto duplicar = processo<TvEscDPTransportarDoctoEstab>();
    duplicar->SetParam("pCodigoEmpresaOrigem", "1");
    duplicar->SetParam("pCodigoEstabOrigem", "1");
    duplicar->SetParam("pCodigoEmpresaDestino", "1");
    duplicar->SetParam("pCodigoEstabDestino", "2");
    // This comes after the delete above, which itself needs to write.
    tirarDireitoEscrita();
    EXPECT_THROW(gerar->ExecutarProcesso(), EnDatabaseError);
    EXPECT_THROW(duplicar->ExecutarProcesso(), EnDatabaseError);
    EXPECT_EQ(gerar->gerados(), 0);
    EXPECT_EQ(duplicar->duplicados(), 0);
}

TEST_P(ProcessosDocumento, DemoOfficeHoldsValidDocumentsAboutToExpire)
{
    // The links go first and the companies last, so no row is deleted while another still names
    // it. The demo office then starts without the fixture's sample rows, which would distort the
    // counts below.
    con().exec("delete from DOCTOESTAB");
    con().exec("delete from TIPODOCTO");
    con().exec("delete from ESTAB");
    con().exec("delete from EMPRESA");
    suiteRegisterDemoStep("documentos", vEscDemoDocumentos);
    SuiteDemoOptions opt;
    suiteGerarEscritorioDemo(con(), opt);
    suiteUnRegisterDemoStep("documentos");

    // An empty result would read as 0, because value(0) then gives an empty string; the queries
    // here are counts, which return one row.
    auto contar = [&](const QString& sql) { return linhas(sql).value(0).toInt(); };
    EXPECT_GT(contar("select count(*) from TIPODOCTO"), 5);
    // Counts the branches without any document type, so 0 means that each branch holds at least
    // one.
    EXPECT_EQ(contar("select count(*) from ESTAB E where not exists (select 1 from DOCTOESTAB D where D.CODIGOEMPRESA = "
                     "E.CODIGOEMPRESA and D.CODIGOESTAB = E.CODIGOESTAB)"),
              0);
    // Every issued document answers a request of its branch and keeps the date order.
    EXPECT_GT(contar("select count(*) from DOCTOEMIT"), 0);
    // Counts the offenders: documents without a matching request, without a link between branch
    // and type, or with dates out of order. A document with a null request date is counted as
    // well, since null equals no request date.
    EXPECT_EQ(contar("select count(*) from DOCTOEMIT M where not exists (select 1 from DOCTOSOLIC S where S.CODIGOEMPRESA = "
                     "M.CODIGOEMPRESA and S.CODIGOESTAB = M.CODIGOESTAB and S.CODIGOTIPODOCTO = M.CODIGOTIPODOCTO and "
                     "S.DATASOLICDOCTO = M.DATASOLICDOCTO) or not exists (select 1 from DOCTOESTAB D where "
                     "D.CODIGOEMPRESA = M.CODIGOEMPRESA and D.CODIGOESTAB = M.CODIGOESTAB and D.CODIGOTIPODOCTO = "
                     "M.CODIGOTIPODOCTO) or M.DATASOLICDOCTO > M.DATAEMISSAODOCTO or M.DATAVCTODOCTO < "
                     "M.DATAEMISSAODOCTO"),
              0);
    // Each branch's types end the year valid; some expire within two months, their renewal requested or not.
    const QString fim = ValorParaSQL(con(), opt.lastDay(), nTipoCampo::Data);
    // ValorParaSQL writes the dates as literals for the connection in use, so the same queries run
    // on each engine. addMonths stops at the month's end: 31/12/2025 gives 28/02/2026.
    const QString depois = ValorParaSQL(con(), opt.lastDay().addMonths(2), nTipoCampo::Data);
    // The comparison is strict, so a document that expires on the last day itself does not count
    // as valid.
    EXPECT_EQ(contar("select count(*) from DOCTOESTAB D where not exists (select 1 from DOCTOEMIT M where M.CODIGOEMPRESA = "
                     "D.CODIGOEMPRESA and M.CODIGOESTAB = D.CODIGOESTAB and M.CODIGOTIPODOCTO = D.CODIGOTIPODOCTO and "
                     "M.DATAVCTODOCTO > " + fim + ")"),
              0);
    EXPECT_GT(contar("select count(*) from DOCTOEMIT where DATAVCTODOCTO > " + fim + " and DATAVCTODOCTO <= " + depois), 0);
    // "0" marks a request that is recorded but not yet made.
    EXPECT_GT(contar("select count(*) from DOCTOSOLIC where SOLICITADO = '0'"), 0);
}

VESC_DB_TEST_SUITE(ProcessosDocumento);
