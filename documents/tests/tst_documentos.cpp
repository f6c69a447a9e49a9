// Document registrations: the proposals of the issued document (request answered, expiry, renewal
// date), its date invariants, the renewal request saved with the document, and the requests' web page.
#include "DocumentoFixture.h"

#include "FakeForm.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "vEscDMDoctoEmit_U.h"
#include "vEscDMDoctoSolic_U.h"

namespace {
class Documentos : public DocumentoTest {
protected:
    nDMPtr<TvEscDMDoctoEmit> emitidos(FakeForm* form = nullptr)
    {
        auto dm = abrir<TvEscDMDoctoEmit>();
        dm->Configurar(form);
        return dm;
    }
    // Starts a new issued document of branch 1/1 and types the values, without saving.
    static void digitar(TvEscDMDoctoEmit& dm, const nCamposDigitados& valores)
    {
        dm.cds().Append();
        for (const auto& [campo, texto] : valores)
            dm.cds().FieldByName(campo).setText(texto);
    }
    static QString valor(TvEscDMDoctoEmit& dm, const char* campo) { return dm.cds().FieldByName(campo).text(); }
};
} // namespace

TEST_P(Documentos, ExpiryAndRenewalDateFollowTheTypeAndTheEmission)
{
    struct Caso {
        const char* tipo;
        const char* emissao;
        const char* vencimento;
        const char* novaSolic;
    };
    const Caso casos[] = {
        {"1", "10/01/2025", "10/01/2026", "11/12/2025"},   // 365 days, renewal 30 days before
        {"1", "10/01/2024", "09/01/2025", "10/12/2024"},   // 29 February in between
        {"2", "31/01/2025", "02/03/2025", "27/02/2025"},
        {"3", "10/01/2025", "", ""},                       // a type without validity proposes nothing
    };
    FakeForm form;
    auto dm = emitidos(&form);
    for (const Caso& c : casos) {
        digitar(*dm, {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTIPODOCTO", c.tipo}, {"DATAEMISSAODOCTO", c.emissao}});
        EXPECT_EQ(valor(*dm, "DATAVCTODOCTO"), c.vencimento) << c.tipo << " " << c.emissao;
        EXPECT_EQ(valor(*dm, "DATANOVASOLIC"), c.novaSolic) << c.tipo << " " << c.emissao;
        dm->cds().Cancel();
    }
    // A later emission moves the proposal along; an expiry typed over it stays.
    digitar(*dm, {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTIPODOCTO", "2"}, {"DATAEMISSAODOCTO", "01/03/2025"}});
    dm->cds().FieldByName("DATAEMISSAODOCTO").setText("02/03/2025");
    EXPECT_EQ(valor(*dm, "DATAVCTODOCTO"), "01/04/2025");
    dm->cds().FieldByName("DATAVCTODOCTO").setText("15/04/2025");
    EXPECT_EQ(valor(*dm, "DATANOVASOLIC"), "12/04/2025");
    dm->cds().FieldByName("DATAEMISSAODOCTO").setText("03/03/2025");
    EXPECT_EQ(valor(*dm, "DATAVCTODOCTO"), "15/04/2025");
    dm->cds().Cancel();
}

TEST_P(Documentos, TheAnsweredRequestIsTheLatestMadeByTheEmission)
{
    solicitacao(1, 1, 1, "01/12/2024");
    solicitacao(1, 1, 1, "05/01/2025", "0");   // not requested yet
    solicitacao(1, 1, 1, "15/01/2025");        // after the emission
    solicitacao(1, 2, 1, "08/01/2025");        // another branch
    solicitacao(1, 1, 2, "09/01/2025");        // another type
    auto dm = emitidos();
    digitar(*dm, {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTIPODOCTO", "1"}, {"DATAEMISSAODOCTO", "10/01/2025"}});
    EXPECT_EQ(valor(*dm, "DATASOLICDOCTO"), "01/12/2024");
    dm->cds().Cancel();
    // A request typed by the user is kept; none before the emission leaves the field empty.
    digitar(*dm, {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTIPODOCTO", "1"}, {"DATASOLICDOCTO", "15/01/2025"},
                  {"DATAEMISSAODOCTO", "20/01/2025"}});
    EXPECT_EQ(valor(*dm, "DATASOLICDOCTO"), "15/01/2025");
    dm->cds().Cancel();
    digitar(*dm, {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTIPODOCTO", "1"}, {"DATAEMISSAODOCTO", "30/11/2024"}});
    EXPECT_EQ(valor(*dm, "DATASOLICDOCTO"), "");
    dm->cds().Cancel();
}

TEST_P(Documentos, RequestEmissionAndExpiryKeepTheirOrder)
{
    solicitacao(1, 1, 3, "05/01/2025");
    solicitacao(1, 1, 3, "10/01/2025", "0");
    solicitacao(1, 1, 3, "11/01/2025");
    struct Caso {
        const char* solic;
        const char* emissao;
        const char* vencimento;
        QString erro;
    };
    const Caso casos[] = {
        {"", "10/01/2025", "10/01/2025", ""},   // expiry on the emission day (answers the request of 05/01)
        {"05/01/2025", "10/01/2025", "10/01/2025", ""},
        {"11/01/2025", "10/01/2025", "20/01/2025", "DATAEMISSAODOCTO: " + vEscSDataEmissaoInvalida},
        {"10/01/2025", "10/01/2025", "10/01/2025", "DATAVCTODOCTO: " + vEscSDataVencimentoMenorSolic},
        {"05/01/2025", "10/01/2025", "09/01/2025", "DATAVCTODOCTO: " + vEscSDataVencimentoMenorEmissao},
        {"", "10/01/2025", "09/01/2025", "DATAVCTODOCTO: " + vEscSDataVencimentoMenorEmissao},
        {"06/01/2025", "10/01/2025", "20/01/2025", "DATASOLICDOCTO: " + nFormat(vEscSRegistroNaoCadastrado,
                                                                                 {"Data Solicitação", "1/1/3/06/01/2025"})},
    };
    auto dm = emitidos();
    for (const Caso& c : casos) {
        con().exec("delete from DOCTOEMIT");
        dm->Refresh();
        EXPECT_EQ(recusa(*dm, {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTIPODOCTO", "3"}, {"DATASOLICDOCTO", c.solic},
                               {"DATAEMISSAODOCTO", c.emissao}, {"DATAVCTODOCTO", c.vencimento}}),
                  c.erro)
            << c.solic << " " << c.emissao << " " << c.vencimento;
        EXPECT_EQ(linhas("select count(*) from DOCTOEMIT"), QStringList{c.erro.isEmpty() ? "1" : "0"});
    }
    // A type the branch does not hold is refused.
    EXPECT_FALSE(recusa(*dm, {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "2"}, {"CODIGOTIPODOCTO", "2"},
                              {"DATAEMISSAODOCTO", "10/01/2025"}, {"DATAVCTODOCTO", "10/02/2025"}})
                     .isEmpty());
}

TEST_P(Documentos, RenewalRequestIsSavedWithTheNewDocument)
{
    nScriptedDialogs dlg;
    nSetDialogs(&dlg);
    FakeForm form;
    auto dm = emitidos(&form);
    const nCamposDigitados doc = {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTIPODOCTO", "1"},
                                  {"DATAEMISSAODOCTO", "10/01/2025"}, {"NUMERODOCTO", "123"}};
    auto solicitacoes = [&] {
        return linhas("select CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO, DATASOLICDOCTO, SOLICITADO, OBSERVSOLIC from "
                      "DOCTOSOLIC order by DATASOLICDOCTO");
    };

    // The three fields show only while a new document is inserted; "Não" disables the other two.
    TnField& gerar = dm->cds().FieldByName("GERARNOVASOLIC");
    TnField& data = dm->cds().FieldByName("DATANOVASOLIC");
    EXPECT_FALSE(gerar.Visible);
    dm->cds().Append();
    EXPECT_TRUE(gerar.Visible && data.Visible && data.Enabled);
    EXPECT_EQ(gerar.displayText(), "Sim");
    EXPECT_EQ(dm->cds().FieldByName("GERARCOMOSOLIC").displayText(), "Não");
    gerar.setText("Não");
    EXPECT_FALSE(data.Enabled);
    EXPECT_FALSE(dm->cds().FieldByName("GERARCOMOSOLIC").Enabled);
    EXPECT_TRUE(form.definicoesAlteradas.contains("DATANOVASOLIC"));
    dm->cds().Cancel();
    EXPECT_FALSE(gerar.Visible);

    // An emptied renewal date refuses the save before anything is written.
    digitar(*dm, doc);
    data.setText("");
    EXPECT_THROW(dm->cds().Post(), EnField);
    dm->cds().Cancel();
    EXPECT_EQ(linhas("select count(*) from DOCTOEMIT"), QStringList{"0"});

    // "Sim", as requested: the request of the proposed date is written with the document.
    digitar(*dm, doc);
    dm->cds().FieldByName("GERARCOMOSOLIC").setText("Sim");
    dm->cds().Post();
    EXPECT_EQ(solicitacoes(), QStringList{"1 1 1 11/12/2025 1 -"});
    EXPECT_FALSE(data.Visible);

    // "Não": no request.
    con().exec("delete from DOCTOEMIT");
    con().exec("delete from DOCTOSOLIC");
    dm->Refresh();
    digitar(*dm, doc);
    gerar.setText("Não");
    dm->cds().Post();
    EXPECT_TRUE(solicitacoes().isEmpty());
    EXPECT_EQ(linhas("select count(*) from DOCTOEMIT"), QStringList{"1"});

    // A request of that date exists: the document is saved, the request left as it was, the user told.
    con().exec("delete from DOCTOEMIT");
    dm->Refresh();
    solicitacao(1, 1, 1, "11/12/2025", "0");
    digitar(*dm, doc);
    dm->cds().FieldByName("GERARCOMOSOLIC").setText("Sim");
    dm->cds().Post();
    EXPECT_EQ(solicitacoes(), QStringList{"1 1 1 11/12/2025 0 -"});
    EXPECT_EQ(linhas("select count(*) from DOCTOEMIT"), QStringList{"1"});
    EXPECT_EQ(dlg.log, QStringList{nFormat(vEscSNovaSolicitacaoExistente, {"11/12/2025"})});
}

TEST_P(Documentos, AFailedRenewalRequestUndoesTheDocumentsSave)
{
    FakeForm form;
    auto dm = emitidos(&form);
    digitar(*dm, {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTIPODOCTO", "1"}, {"DATAEMISSAODOCTO", "10/01/2025"}});
    // The request cannot be written for another reason than an existing one.
    con().exec("drop table DOCTOSOLIC");
    EXPECT_THROW(dm->cds().Post(), EnError);
    EXPECT_EQ(linhas("select count(*) from DOCTOEMIT"), QStringList{"0"});
}

TEST_P(Documentos, HeadlessSavesMakeARenewalOnlyWhenItsDateIsGiven)
{
    auto dm = emitidos();
    EXPECT_EQ(recusa(*dm, {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTIPODOCTO", "2"},
                           {"DATAEMISSAODOCTO", "10/01/2025"}, {"DATAVCTODOCTO", "09/02/2025"}}),
              "");
    EXPECT_EQ(linhas("select count(*) from DOCTOSOLIC"), QStringList{"0"});
    EXPECT_EQ(recusa(*dm, {{"CODIGOEMPRESA", "1"}, {"CODIGOESTAB", "1"}, {"CODIGOTIPODOCTO", "2"},
                           {"DATAEMISSAODOCTO", "10/02/2025"}, {"DATANOVASOLIC", "01/03/2025"}}),
              "");
    EXPECT_EQ(linhas("select DATASOLICDOCTO, SOLICITADO from DOCTOSOLIC"), QStringList{"01/03/2025 0"});
    EXPECT_EQ(linhas("select DATAEMISSAODOCTO, DATAVCTODOCTO from DOCTOEMIT order by 1"),
              (QStringList{"10/01/2025 09/02/2025", "10/02/2025 12/03/2025"}));
}

TEST_P(Documentos, HomePageOpensTheTypesPage)
{
    nScriptedDialogs dlg;
    nSetDialogs(&dlg);
    FakeForm form;
    auto dm = abrir<TvEscDMDoctoSolic>();
    dm->Configurar(&form);
    const FakeAction* botao = form.button("HomePage");
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->hint, "Abrir site com navegador padrão");
    EXPECT_EQ(botao->shortCut, "F6");
    EXPECT_EQ(botao->imageIndex, 125);

    // No type yet: the user is told to choose one.
    const_cast<FakeAction*>(botao)->trigger();
    EXPECT_EQ(dlg.log, QStringList{vEscSPaginaInternet});
    struct Caso {
        const char* tipo;
        const char* endereco;
    };
    const Caso casos[] = {
        {"1", "http://www.cnd.gov.br"},
        {"2", "https://crf.caixa.gov.br/consulta"},
        {"3", ""},   // no page: nothing opens
    };
    for (const Caso& c : casos) {
        dlg.enderecos.clear();
        dm->cds().Append();
        dm->cds().FieldByName("CODIGOTIPODOCTO").setText(c.tipo);
        const_cast<FakeAction*>(botao)->trigger();
        EXPECT_EQ(dlg.enderecos, *c.endereco ? QStringList{c.endereco} : QStringList{}) << c.tipo;
        dm->cds().Cancel();
    }
    EXPECT_EQ(dlg.log.size(), 1);
}

VESC_DB_TEST_SUITE(Documentos);
