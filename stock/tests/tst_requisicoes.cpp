// Requisitions and their items: the service fields that follow the material, the variable-service entry
// kept in step with the item ("CR" marker), the refusals (client with the service by contract, billed
// item) and what emptying a service field does.
#include "EstoqueFixture.h"

#include "FakeForm.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "vEscDMReqEstAlmox_U.h"
#include "vEscDMReqItemEstAlmox_U.h"

namespace {

// Starts each test with requisition 1 of 10/03/2025 saved and current, so items can be posted
// straight away without typing its number.
class Requisicoes : public EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        if (IsSkipped())
            return;
        req = abrir<TvEscDMReqEstAlmox>("TvEscDMReqEstAlmox");
        req->Configurar(&form);
        req->post({{"DATAREQ", "10/03/2025"}, {"CODIGOUSUARIO", "1"}});
    }
    void TearDown() override
    {
        // The module works on the test's connection, so it must go before the base class tears
        // that down.
        req.reset();
        EstoqueTest::TearDown();
    }
    TvEscDMReqItemEstAlmox& itens() { return req->itens(); }
    // Ordered by the marker, so the entries come in item order. The last column is the billing
    // note's number, printed as "-" while the entry is unbilled.
    QStringList servicos()
    {
        return linhas("select CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, QTDADESERVVAR, "
                      "VALORUNITSERVVAR, VALORTOTALSERVVAR, OBSERVSERVVAR, CODIGOUSUARIO, ORIGEMDADO, NUMERONS from "
                      "SERVICOVARIAVEL order by OBSERVSERVVAR, SEQSERVVAR");
    }
    // One "1" or "0" for each service field, in the order of CamposServico.
    QStringList habilitados()
    {
        QStringList out;
        for (const QString& c : TvEscDMReqItemEstAlmox::CamposServico())
            out << QString::number(itens().cds()[c].Enabled);
        return out;
    }

    FakeForm form;
    nDMPtr<TvEscDMReqEstAlmox> req;
};

TEST_P(Requisicoes, ServiceFieldsFollowTheMaterial)
{
    TnClientDataSet& c = itens().cds();
    c.Append();
    EXPECT_EQ(c["NUMEROREQEST"].asInteger(), 1) << "linked to the requisition";
    EXPECT_EQ(habilitados(), (QStringList{"0", "0", "0", "0"}));
    c["CODIGOMATLESCRIT"].setText("2");   // toner: no service
    EXPECT_EQ(habilitados(), (QStringList{"0", "0", "0", "0"}));
    c["CODIGOMATLESCRIT"].setText("1");   // paper: copies
    EXPECT_EQ(habilitados(), (QStringList{"1", "1", "1", "1"}));
    EXPECT_EQ(c["CODIGOESCRIT"].asInteger(), 1);
    EXPECT_EQ(c["CODIGOSERVICOESCRIT"].asInteger(), 6);
    // The price comes from service 6, which is the service set on the paper itself; choosing the
    // material is enough to fill it.
    EXPECT_EQ(c["VALORUNITSERVVARIAVEL"].displayText(), "0,50");
    // Another service takes its own price; back to the first restores the remembered one.
    c["CODIGOSERVICOESCRIT"].setText("8");
    EXPECT_EQ(c["VALORUNITSERVVARIAVEL"].displayText(), "4,00");
    c["CODIGOSERVICOESCRIT"].setText("6");
    EXPECT_EQ(c["VALORUNITSERVVARIAVEL"].displayText(), "0,50");
    c.Cancel();

    // A material without a service cannot be charged, and writes no entry.
    EXPECT_FALSE(recusa(itens(), {{"CODIGOMATLESCRIT", "2"}, {"QTDEMATL", "1"}, {"CODIGOCLIENTE", "7"}}).isEmpty());
    EXPECT_EQ(recusa(itens(), {{"CODIGOMATLESCRIT", "2"}, {"QTDEMATL", "1"}}), QString());
    // Item sequence 1 shows that the refused attempt used up no number, and the office stays null.
    EXPECT_EQ(linhas("select NUMEROREQEST, CODIGOMATLESCRIT, SEQREQITEM, QTDEMATL, CODIGOESCRIT from REQITEMESTALMOX"),
              QStringList{"1 2 1 1 -"});
    EXPECT_TRUE(servicos().isEmpty());
}

TEST_P(Requisicoes, ItemKeepsOneUnbilledEntryInStep)
{
    EXPECT_EQ(recusa(itens(), {{"CODIGOMATLESCRIT", "1"}, {"QTDEMATL", "10"}, {"CODIGOCLIENTE", "7"}}), QString());
    // 10 x 0.5 = 5, on the requisition's date. The marker is "CR" with the requisition, the
    // material and the item's sequence in four digits each, which ties the entry to its item.
    EXPECT_EQ(servicos(), QStringList{"1 7 6 10/03/2025 1 10 0.5 5 CR000100010001 1 1 -"});

    // Editing the quantity replaces the entry.
    EXPECT_EQ(recusa(itens(), {{"NUMEROREQEST", "1"}, {"CODIGOMATLESCRIT", "1"}, {"SEQREQITEM", "1"}, {"QTDEMATL", "12"}}),
              QString());
    // Only the quantity was typed, yet the total follows: 12 x 0.5 = 6. There is still one entry,
    // with the same sequence and marker.
    EXPECT_EQ(servicos(), QStringList{"1 7 6 10/03/2025 1 12 0.5 6 CR000100010001 1 1 -"});

    // A second item of the same client, service and day takes the next sequence.
    EXPECT_EQ(recusa(itens(), {{"CODIGOMATLESCRIT", "1"}, {"QTDEMATL", "3"}, {"CODIGOCLIENTE", "7"},
                               {"VALORUNITSERVVARIAVEL", "0,4"}}),
              QString());
    // The typed price wins over the service's 0.50, so 3 x 0.4 = 1.2. The sequence 2 appears both
    // as the entry's own number and at the end of the marker.
    EXPECT_EQ(servicos(), (QStringList{"1 7 6 10/03/2025 1 12 0.5 6 CR000100010001 1 1 -",
                                       "1 7 6 10/03/2025 2 3 0.4 1.2 CR000100010002 1 1 -"}));

    // Deleting the item deletes its entry; deleting the requisition deletes the rest.
    ASSERT_TRUE(itens().cds().Locate("SEQREQITEM", 1));
    itens().cds().Delete();
    // The remaining entry keeps sequence 2; nothing is renumbered.
    EXPECT_EQ(servicos(), QStringList{"1 7 6 10/03/2025 2 3 0.4 1.2 CR000100010002 1 1 -"});
    req->cds().Delete();
    EXPECT_TRUE(servicos().isEmpty());
    EXPECT_EQ(contar("REQITEMESTALMOX"), 0);
}

TEST_P(Requisicoes, ClientWithTheServiceByContractIsRefused)
{
    // Client 8 has service 6 by contract, the same service the paper carries. The refusal must
    // come before the item is written, so neither table may hold a row.
    EXPECT_EQ(recusa(itens(), {{"CODIGOMATLESCRIT", "1"}, {"QTDEMATL", "10"}, {"CODIGOCLIENTE", "8"}}),
              "CODIGOCLIENTE: " + nFormat(vEscSClientePossuiServico, {"8", "6"}));
    EXPECT_EQ(contar("REQITEMESTALMOX"), 0);
    EXPECT_TRUE(servicos().isEmpty());
}

TEST_P(Requisicoes, BilledItemRefusesChangesAndIsNotBilledTwice)
{
    EXPECT_EQ(recusa(itens(), {{"CODIGOMATLESCRIT", "1"}, {"QTDEMATL", "10"}, {"CODIGOCLIENTE", "7"}}), QString());
    // Billing is imitated by giving the entry a note number and series directly in the table.
    con().exec("update SERVICOVARIAVEL set NUMERONS = 55, SERIENS = 'A'");
    // Taken after the update, so the final comparison also covers the note number 55.
    const QStringList faturado = servicos();
    const QString motivo = nFormat(vEscSReqItemFaturado, {"55", "A"});
    const nCamposDigitados chave{{"NUMEROREQEST", "1"}, {"CODIGOMATLESCRIT", "1"}, {"SEQREQITEM", "1"}};
    struct Caso { const char* campo; const char* valor; };
    // One field changes at a time, because the refusal is expected on the very field that was
    // typed.
    for (const Caso& k : {Caso{"QTDEMATL", "12"}, Caso{"VALORUNITSERVVARIAVEL", "1"}, Caso{"CODIGOSERVICOESCRIT", "8"}}) {
        nCamposDigitados v = chave;
        v.push_back({k.campo, k.valor});
        EXPECT_EQ(recusa(itens(), v), QString::fromLatin1(k.campo) + ": " + motivo) << k.campo;
    }
    try {
        ASSERT_TRUE(itens().cds().Locate("SEQREQITEM", 1));
        itens().cds().Delete();
        ADD_FAILURE() << "a billed item was deleted";
    } catch (const EnError& e) {
        EXPECT_EQ(e.message(), motivo);
    }
    // Deleting the requisition would take its items along, so one billed item has to hold back the
    // whole deletion.
    EXPECT_THROW(req->cds().Delete(), EnError);
    EXPECT_EQ(servicos(), faturado);
    EXPECT_EQ(linhas("select QTDEMATL from REQITEMESTALMOX"), QStringList{"10"});
}

TEST_P(Requisicoes, EmptyingAServiceFieldDeletesTheEntry)
{
    // The entry exists only while office, client, service and value are all filled: emptying any of them
    // takes the unbilled entry away and writes no new one.
    struct Caso { const char* campo; QString restante; };
    // The expected text lists office, client, service and unit value as left in the item. An
    // emptied client keeps the service and its price; the other three cases clear all four.
    const Caso casos[] = {
        {"CODIGOCLIENTE", "- - 6 0.5"},            // no client: the office goes too
        {"VALORUNITSERVVARIAVEL", "- - - -"},      // no value: the four are emptied together
        {"CODIGOSERVICOESCRIT", "- - - -"},
        {"CODIGOESCRIT", "- - - -"},
    };
    int seq = 0;
    for (const Caso& k : casos) {
        // Items of earlier rounds stay in the requisition, so each new one takes the next sequence
        // and gets a marker of its own.
        ++seq;
        EXPECT_EQ(recusa(itens(), {{"CODIGOMATLESCRIT", "1"}, {"QTDEMATL", "2"}, {"CODIGOCLIENTE", "7"}}), QString());
        const QString marcador = TvEscDMReqItemEstAlmox::Marcador(1, 1, seq);
        // Stops here if the entry was never written; otherwise the count of zero further down
        // would prove nothing.
        ASSERT_EQ(contar("SERVICOVARIAVEL", "OBSERVSERVVAR = '" + marcador + "'"), 1) << k.campo;
        EXPECT_EQ(recusa(itens(), {{"NUMEROREQEST", "1"}, {"CODIGOMATLESCRIT", "1"}, {"SEQREQITEM", QString::number(seq)},
                                   {k.campo, ""}}),
                  QString())
            << k.campo;
        EXPECT_EQ(contar("SERVICOVARIAVEL", "OBSERVSERVVAR = '" + marcador + "'"), 0) << k.campo;
        EXPECT_EQ(linhas("select CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORUNITSERVVARIAVEL from "
                         "REQITEMESTALMOX where SEQREQITEM = " + QString::number(seq)),
                  QStringList{k.restante})
            << k.campo;
    }
}

TEST_P(Requisicoes, RequisitionTakesTheNextNumberAndChecksItsLinks)
{
    EXPECT_EQ(recusa(*req, {{"DATAREQ", "11/03/2025"}, {"CODIGODPTOESCRIT", "3"}}),
              "CODIGODPTOESCRIT: " + nFormat(vEscSRegistroNaoCadastrado, {"Departamento", "3"}));
    EXPECT_EQ(recusa(*req, {{"DATAREQ", "11/03/2025"}}), QString());
    // The refused requisition used up no number, so the accepted one is 2.
    EXPECT_EQ(linhas("select NUMEROREQEST, DATAREQ from REQESTALMOX order by 1"), (QStringList{"1 10/03/2025", "2 11/03/2025"}));
    EXPECT_EQ(itens().cds().RecordCount(), 0) << "the new requisition has no items";
}

} // namespace

VESC_DB_TEST_SUITE(Requisicoes);
