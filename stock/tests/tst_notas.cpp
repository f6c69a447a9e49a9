// Entry notes and their items: the dates check, the converted quantity and the totals, the items' total
// below the grid, the payable opened after a new note, and the financial conversion check.
#include "EstoqueFixture.h"

#include "FakeForm.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "TnDMPowerParam.h"
#include "nExceptions.h"
#include "vEscDMItemNEEscrit_U.h"
#include "vEscDMNotaEntrEscrit_U.h"

namespace {

// Modal windows as a test sees them: each request is recorded, its module prepared, and `fechar` plays
// what the user does in it before it closes.
struct JanelasModais {
    // The factory keeps a pointer to this object, so the object must stay where it is until its
    // destructor installs an empty factory. A test declares it before the note it opens, so that
    // the note is destroyed first.
    JanelasModais()
    {
        nSetModalFormFactory([this](nDMPtr<TnDataModule> dm, const nPrepararModulo& preparar) {
            abertas << dm->ClassName();
            // Preparation runs before the user's part, so fechar finds the module as the caller
            // filled it.
            if (preparar)
                preparar(*dm);
            if (fechar)
                fechar(*dm);
        });
    }
    ~JanelasModais() { nSetModalFormFactory({}); }
    QStringList abertas;
    // May stay empty: the window is then recorded and prepared, and closes with nothing done in
    // it.
    std::function<void(TnDataModule&)> fechar;
};

class Notas : public EstoqueTest {
protected:
    // Without a form the note behaves as in an import, with no window and no payable; with one,
    // the steps tied to the window run too.
    nDMPtr<TvEscDMNotaEntrEscrit> nota(FakeForm* form = nullptr)
    {
        auto n = abrir<TvEscDMNotaEntrEscrit>("TvEscDMNotaEntrEscrit");
        n->Configurar(form);
        return n;
    }
    // Posts a note with valid dates for supplier 10. The series is typed as "u" and stored as "U",
    // so a later edit has to give the capital letter to find the same note.
    void novaNota(TvEscDMNotaEntrEscrit& n, const char* numero, const char* valor = "100")
    {
        n.post({{"CODIGOPESSOA", "10"}, {"NUMERONE", numero}, {"SERIENE", "u"}, {"DATAEMISSAONE", "01/03/2025"},
                {"DATAENTRADANE", "03/03/2025"}, {"VALORNE", valor}});
    }
};

TEST_P(Notas, EntryBeforeEmissionIsRefusedOnTheEntryDate)
{
    auto n = nota();
    EXPECT_EQ(recusa(*n, {{"CODIGOPESSOA", "10"}, {"NUMERONE", "5"}, {"SERIENE", "1"}, {"DATAEMISSAONE", "02/03/2025"},
                          {"DATAENTRADANE", "01/03/2025"}}),
              "DATAENTRADANE: " + vEscSDataEntradaMenorDataEmissao);
    // The same day for both dates is the limit case and is accepted.
    EXPECT_EQ(recusa(*n, {{"CODIGOPESSOA", "10"}, {"NUMERONE", "5"}, {"SERIENE", "1"}, {"DATAEMISSAONE", "02/03/2025"},
                          {"DATAENTRADANE", "02/03/2025"}}),
              QString());
    // The supplier may be typed by its CNPJ.
    EXPECT_EQ(recusa(*n, {{"CODIGOPESSOA", "11.222.333/0001-81"}, {"NUMERONE", "6"}, {"SERIENE", "1"},
                          {"DATAEMISSAONE", "02/03/2025"}, {"DATAENTRADANE", "02/03/2025"}}),
              QString());
    // The message repeats the supplier as it was typed, punctuation included, and not a code.
    EXPECT_EQ(recusa(*n, {{"CODIGOPESSOA", "99.999.999/0001-99"}, {"NUMERONE", "7"}}),
              "CODIGOPESSOA: " + nFormat(vEscSRegistroNaoCadastrado, {"Fornecedor", "99.999.999/0001-99"}));
    // The value was never typed and is stored as 0. Of the four attempts, just the two accepted
    // notes are there.
    EXPECT_EQ(linhas("select CODIGOPESSOA, NUMERONE, SERIENE, VALORNE from NOTAENTRESCRIT order by NUMERONE"),
              (QStringList{"10 5 1 0", "10 6 1 0"}));
}

TEST_P(Notas, ItemsConvertIntoTheMaterialsUnit)
{
    con().exec("insert into UNIDADEMEDIDA (CODIGOUNIDMED, SIGLAUNIDMED, DESCRUNIDMED) values (4, 'KG', 'Quilograma')");
    auto n = nota();
    novaNota(*n, "1");
    TvEscDMItemNEEscrit& itens = n->itens();
    EXPECT_EQ(recusa(itens, {{"CODIGOMATLESCRIT", "2"}, {"CODIGOUNIDMED", "1"}, {"QTDEMATL", "3"}, {"VALORUNITMATL", "389,9"}}),
              QString());
    // CX and RM each convert to UN, but no path is built through that common unit: without a
    // direct row from CX to RM the item is refused.
    EXPECT_EQ(recusa(itens, {{"CODIGOMATLESCRIT", "1"}, {"CODIGOUNIDMED", "2"}, {"QTDEMATL", "2"}, {"VALORUNITMATL", "245,5"}}),
              "CODIGOUNIDMED: " + nFormat(vEscSSemUnidadeMedidaConversao, {"CX", "RM"}));
    // 1.5 x 26.333 = 39.4995, which is stored rounded to cents as 39.50 and printed by linhas as
    // 39.5.
    EXPECT_EQ(recusa(itens, {{"CODIGOMATLESCRIT", "1"}, {"CODIGOUNIDMED", "3"}, {"QTDEMATL", "1,5"}, {"VALORUNITMATL", "26,333"}}),
              QString());
    // Insert mode is forced here, so that the post cannot be taken as an edit of the toner item
    // that is already in the note.
    EXPECT_FALSE(recusa(itens, {{"CODIGOMATLESCRIT", "2"}, {"CODIGOUNIDMED", "2"}, {"QTDEMATL", "2,5"}, {"VALORUNITMATL", "10"}},
                        nModoPost::Inserir)
                     .isEmpty())
        << "a second item of the same material in the same note";
    // Both items use their material's own unit, so the converted quantity equals the typed one.
    // The refused CX item left no row.
    EXPECT_EQ(linhas("select CODIGOMATLESCRIT, CODIGOUNIDMED, QTDEMATL, VALORUNITMATL, TOTALMATL, QTDEMATLCONV from "
                     "ITEMNEESCRIT order by CODIGOMATLESCRIT"),
              (QStringList{"1 3 1.5 26.333 39.5 1.5", "2 1 3 389.9 1169.7 3"}));
    // No item typed its entry time, so it has to be filled in by the save.
    EXPECT_EQ(contar("ITEMNEESCRIT", "DATAHORALCTO is null"), 0);

    // Toner bought in boxes of 12 on another note.
    novaNota(*n, "2");
    // 2.5 boxes x 12 = 30 units for the stock, while the total stays on the typed quantity: 2.5 x
    // 10 = 25. The itens reference taken from the first note now works on the second one.
    EXPECT_EQ(recusa(itens, {{"CODIGOMATLESCRIT", "2"}, {"CODIGOUNIDMED", "2"}, {"QTDEMATL", "2,5"}, {"VALORUNITMATL", "10"}}),
              QString());
    EXPECT_EQ(linhas("select QTDEMATLCONV, TOTALMATL from ITEMNEESCRIT where NUMERONE = 2"), QStringList{"30 25"});
    // A unit without any conversion to the material's.
    EXPECT_EQ(recusa(itens, {{"CODIGOMATLESCRIT", "1"}, {"CODIGOUNIDMED", "4"}, {"QTDEMATL", "1"}, {"VALORUNITMATL", "1"}}),
              "CODIGOUNIDMED: " + nFormat(vEscSSemUnidadeMedidaConversao, {"KG", "RM"}));
}

TEST_P(Notas, TotalFollowsQuantityAndValueWhileTyping)
{
    auto n = nota();
    novaNota(*n, "1");
    TnClientDataSet& c = n->itens().cds();
    c.Append();
    c["CODIGOMATLESCRIT"].setText("2");
    c["CODIGOUNIDMED"].setText("1");
    c["QTDEMATL"].setText("3");
    // An empty factor leaves the total empty instead of zero.
    EXPECT_TRUE(c["TOTALMATL"].isNull()) << "no unit value yet";
    c["VALORUNITMATL"].setText("0,3333");
    // 3 x 0.3333 = 0.9999 rounds to 1.00, and with four units 1.3332 rounds to 1.33. Changing
    // either factor is enough to recompute it, before any post.
    EXPECT_EQ(c["TOTALMATL"].asDecimal().toString(2), "1.00");
    c["QTDEMATL"].setText("4");
    EXPECT_EQ(c["TOTALMATL"].displayText(), "1,33");
    EXPECT_TRUE(c["TOTALMATL"].ReadOnly);
    c.Cancel();
}

TEST_P(Notas, ItemsTotalBelowTheGridFollowsTheNote)
{
    FakeForm form;
    // Saving a new note with a form attached opens the payable, so a factory must be in place even
    // though this test does not look at it.
    JanelasModais modais;
    auto n = nota(&form);
    TvEscDMItemNEEscrit& itens = n->itens();
    ASSERT_NE(form.control("edtTotalItens"), nullptr);
    EXPECT_EQ(form.displayLabel.value("edtTotalItens"), "Total Itens");
    EXPECT_EQ(form.displayLabelWidth.value("edtTotalItens"), 120);
    EXPECT_EQ(form.control("edtTotalItens")->alignment, nAlinhamento::Direita);

    n->cds().Append();
    EXPECT_EQ(form.control("edtTotalItens")->text(), QString()) << "cleared while a note is being typed";
    n->cds().Cancel();
    novaNota(*n, "1");
    novaNota(*n, "2");
    // The second note is the current one after its post, so the first has to be located before
    // items are added to it.
    ASSERT_TRUE(n->cds().Locate("NUMERONE", 1));
    itens.post({{"CODIGOMATLESCRIT", "2"}, {"CODIGOUNIDMED", "2"}, {"QTDEMATL", "100"}, {"VALORUNITMATL", "12345,6"}});
    itens.post({{"CODIGOMATLESCRIT", "1"}, {"CODIGOUNIDMED", "3"}, {"QTDEMATL", "1"}, {"VALORUNITMATL", "0,5"}});
    // 100 x 12345.6 = 1,234,560.00 plus 0.50, shown in the locale's format.
    EXPECT_EQ(form.control("edtTotalItens")->text(), "1.234.560,50");
    EXPECT_EQ(itens.cds()["CODIGOMATLESCRIT"].asInteger(), 1) << "the walk returns to the item it started from";

    ASSERT_TRUE(n->cds().Locate("NUMERONE", 2));
    // A saved note without items shows zero, unlike the empty text while a note is being typed.
    EXPECT_EQ(form.control("edtTotalItens")->text(), "0,00");
    ASSERT_TRUE(n->cds().Locate("NUMERONE", 1));
    EXPECT_EQ(form.control("edtTotalItens")->text(), "1.234.560,50");
    ASSERT_TRUE(itens.cds().Locate("CODIGOMATLESCRIT", 2));
    itens.cds().Delete();
    // Removing the toner item leaves the 0.50 of the paper, so the total also follows deletions.
    EXPECT_EQ(form.control("edtTotalItens")->text(), "0,50");

    // Deleting the note takes its items.
    n->cds().Delete();
    EXPECT_EQ(contar("ITEMNEESCRIT", "NUMERONE = 1"), 0);
    EXPECT_EQ(contar("NOTAENTRESCRIT"), 1);
}

TEST_P(Notas, NewNoteInItsWindowOpensThePayableFilled)
{
    FakeForm form;
    JanelasModais modais;
    QStringList preenchido;
    // Plays the user: notes what the payable shows on arrival and then saves it unchanged.
    // Whatever it holds was therefore filled in from the note.
    modais.fechar = [&](TnDataModule& dm) {
        TnClientDataSet& p = static_cast<TnDMClientDataSet&>(dm).cds();
        for (const char* c : {"CODIGOPESSOAFIN", "NUMERONF", "SERIENF", "DATALANCAMENTOPAGCAB", "DATAENTRADAPAGCAB", "VALORPAGCAB"})
            preenchido << p[QString::fromLatin1(c)].displayText();
        p.Post();
    };
    auto n = nota(&form);
    novaNota(*n, "1520", "1234,5");
    EXPECT_EQ(modais.abertas, QStringList{"TnDMPagCab"});
    // The first value is the code of the financial person, created as 1 for supplier 10, and not
    // the supplier's own code. The dates are the note's emission and entry dates, in that order.
    EXPECT_EQ(preenchido, (QStringList{"1", "1520", "U", "01/03/2025", "03/03/2025", "1.234,50"}));
    EXPECT_EQ(linhas("select CODIGOPESSOAFIN, CODIGOPESSOA, TIPOINSCR, INSCRFEDERAL, NOMEPESSOAFIN, INATIVAPESSOAFIN from "
                     "PESSOAFINANCEIRO"),
              QStringList{"1 10 2 11222333000181 Papelaria Central 0"});
    EXPECT_EQ(linhas("select CODIGOPESSOAFIN, NUMERONF, SERIENF, VALORPAGCAB from PAGCAB"), QStringList{"1 1520 U 1234.5"});

    // Editing the note, or a second note of the same supplier, finds the same financial person.
    n->post({{"CODIGOPESSOA", "10"}, {"NUMERONE", "1520"}, {"SERIENE", "U"}, {"VALORNE", "1234,6"}});
    EXPECT_EQ(modais.abertas.size(), 1) << "only a new note goes on to the payable";
    novaNota(*n, "1521");
    EXPECT_EQ(modais.abertas.size(), 2);
    // The second note reuses the financial person made for the first one, found again through the
    // same supplier.
    EXPECT_EQ(contar("PESSOAFINANCEIRO"), 1);

    // Without a window (import, command line) the note is saved alone.
    auto semJanela = nota();
    novaNota(*semJanela, "1600");
    EXPECT_EQ(modais.abertas.size(), 2);
}

TEST_P(Notas, WindowAsksForTheFinancialConversionWhenTheOldTablesHoldData)
{
    JanelasModais modais;
    nScriptedDialogs dialogos;
    nSetDialogs(&dialogos);
    // Declared after dialogos and so destroyed before it: the dialogs are reset on each way out of
    // the test, a failed assertion included, while the object still exists.
    struct Restaura { ~Restaura() { nSetDialogs(nullptr); } } restaura;
    // Each call opens a new note window and lets it go again. The result is the message of the
    // refusal, or an empty string when the window opened.
    const auto abrirJanela = [&]() -> QString {
        FakeForm form;
        try {
            nota(&form);
        } catch (const EnError& e) {
            return e.message();
        }
        return {};
    };
    // No old tables (a database that never had them): nothing to ask.
    EXPECT_EQ(abrirJanela(), QString());
    EXPECT_TRUE(dialogos.log.isEmpty());

    con().exec("create table Caixa (CODIGOCAIXA smallint, DESCRCAIXA varchar(50))");
    con().exec("create table CONTAPAGAR (NUMERO integer)");
    EXPECT_EQ(abrirJanela(), QString()) << "old payables without rows";
    con().exec("insert into CONTAPAGAR (NUMERO) values (1)");

    // No answer was queued, and the window takes that as a No: it refuses to open and no
    // conversion window appears.
    EXPECT_EQ(abrirJanela(), vEscSConversaoFinanceiroAbortada) << "the question answered No";
    EXPECT_EQ(dialogos.log.size(), 1);
    EXPECT_TRUE(modais.abertas.isEmpty());

    // Yes, but the conversion brings no cash register: the old payables are kept and still hold rows.
    dialogos.addAnswer("Sim");
    // Runs the conversion inside its window, as the user would. It stays set for the second
    // attempt below.
    modais.fechar = [](TnDataModule& dm) { static_cast<TnDMPowerParam&>(dm).ExecutarProcesso(); };
    EXPECT_EQ(abrirJanela(), vEscSConversaoFinanceiroAbortada);
    EXPECT_EQ(modais.abertas, QStringList{"TnDPConversaoFinanceiro"});

    // Yes with a cash register to convert: the window opens, and later openings ask nothing.
    con().exec("drop table ContaPagarAntigo");
    con().exec("create table CONTAPAGAR (NUMERO integer)");
    con().exec("insert into CONTAPAGAR (NUMERO) values (1)");
    con().exec("insert into Caixa (CODIGOCAIXA, DESCRCAIXA) values (1, 'Caixa Geral')");
    dialogos.addAnswer("Sim");
    EXPECT_EQ(abrirJanela(), QString());
    EXPECT_EQ(linhas("select CODIGOCAIXA, DESCRCAIXA from FPRCAIXA"), QStringList{"1 Caixa Geral"});
    const int perguntas = dialogos.log.size();
    // The conversion is done, so reopening must leave the number of recorded questions unchanged.
    EXPECT_EQ(abrirJanela(), QString());
    EXPECT_EQ(dialogos.log.size(), perguntas);
}

} // namespace

VESC_DB_TEST_SUITE(Notas);
