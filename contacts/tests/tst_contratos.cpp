// Corporate records: the minutes' reordering, the formula placeholders and their menus, the contract
// pick of a partner entry, the windows that open browsing, and the demo office's records.
#include "DbTest.h"
#include "FakeForm.h"
#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "Wqconsts.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "vEscDMAtaSocio_U.h"
#include "vEscDMContrSocialSocio_U.h"
#include "vEscDMContratoSocial_U.h"
#include "vEscDMModeloContrato_U.h"
#include "vEscDemoContratos.h"

void register_contacts(const QString& package, bool load);

namespace {
// Fixture that adds companies 1 and 3 to a new schema. Its helpers write minutes by plain SQL and
// read them back the same way, so what the record modules did is checked against the table and not
// against their own data sets.
class Contratos : public DbTest {
protected:
    void SetUp() override
    {
        register_contacts(QStringLiteral("vEscCad"), true);
        suiteRegisterClasses();
        DbTest::SetUp();
        // The base SetUp may skip the test, which does not return from this function; the schema
        // and the inserts below must not run then.
        if (IsSkipped())
            return;
        createSchema();
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Alfa')");
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (3, 'Gama')");
        nAplicacao::instance().setConexao(&con());
    }
    void TearDown() override
    {
        // Cleared first, so the application object does not keep pointing at the fixture's
        // connection once the base class has torn down.
        nAplicacao::instance().setConexao(nullptr);
        DbTest::TearDown();
    }
    // Creates the module through the registry by T's own class name, so T must be registered and
    // carry Q_OBJECT, or the name would be that of its base. The cast is unchecked and relies on
    // that name; release hands the ownership to the returned pointer.
    template <typename T>
    std::unique_ptr<T> abrir()
    {
        nDMPtr<TnDataModule> dm = CriarDM(QString::fromLatin1(T::staticMetaObject.className()));
        std::unique_ptr<T> reg(static_cast<T*>(dm.release()));
        reg->setConexao(&con());
        reg->Open();
        return reg;
    }
    // Inserts straight into the table, past the module's own numbering, so a test can start from
    // gaps such as 2, 5, 9. The date is written day first: 01/03/2025 is 1 March.
    void ata(int empresa, const char* periodo, int seq, const char* descr)
    {
        con().query("insert into ATASOCIO (CODIGOEMPRESA, DATAATASOCIO, SEQATASOCIO, DESCRATASOCIO, DETALHEATASOCIO) values "
                    "(:e, :d, :s, :ds, 'texto')")
            .bind("e", empresa)
            .bind("d", QDate::fromString(QString::fromLatin1(periodo), "dd/MM/yyyy"))
            .bind("s", seq)
            .bind("ds", descr)
            .exec();
    }
    // One line per row, such as "1 03/2025 2 C" for company, month, sequence and description. The
    // sort uses the date column itself, not the month text, and the day is left out of the line.
    QStringList atas()
    {
        QStringList out;
        nQuery q(con(), "select CODIGOEMPRESA, DATAATASOCIO, SEQATASOCIO, DESCRATASOCIO from ATASOCIO order by 1, 2, 3");
        q.exec();
        while (q.next())
            out << QString("%1 %2 %3 %4")
                       .arg(q.asInt("CODIGOEMPRESA"))
                       .arg(q.asDate("DATAATASOCIO").toString("MM/yyyy"))
                       .arg(q.asInt("SEQATASOCIO"))
                       .arg(q.asString("DESCRATASOCIO"));
        return out;
    }
    // Leaves the cursor on the first match, which is the row that Mover then acts on; without a
    // match the cursor ends past the last row.
    static bool localizar(TvEscDMAtaSocio& dm, const char* descr)
    {
        TnClientDataSet& ds = dm.cds();
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("DESCRATASOCIO").asString() == QLatin1String(descr))
                return true;
        return false;
    }
};
} // namespace

TEST_P(Contratos, MinutesMoveWithinTheirPeriodKeepingTheSequenceGapFree)
{
    // March starts with 2, 5, 9. Moving C up gives A, C, B, and the whole period is renumbered 1,
    // 2, 3; the April row and company 3 keep their numbers.
    ata(1, "01/03/2025", 2, "A");
    ata(1, "01/03/2025", 5, "B");
    ata(1, "01/03/2025", 9, "C");
    ata(1, "01/04/2025", 1, "Abril");
    ata(3, "01/03/2025", 1, "Gama");
    auto dm = abrir<TvEscDMAtaSocio>();
    ASSERT_TRUE(localizar(*dm, "C"));
    EXPECT_TRUE(dm->Mover("acima"));
    EXPECT_EQ(dm->cds().FieldByName("DESCRATASOCIO").asString(), "C");   // the moved one stays current
    EXPECT_EQ(atas(), (QStringList{"1 03/2025 1 A", "1 03/2025 2 C", "1 03/2025 3 B", "1 04/2025 1 Abril", "3 03/2025 1 Gama"}));
    EXPECT_TRUE(dm->Mover("acima"));
    EXPECT_FALSE(dm->Mover("acima"));   // first already
    ASSERT_TRUE(localizar(*dm, "B"));
    // The order is now C, A, B. April follows B in the table, but a move does not cross into
    // another period.
    EXPECT_FALSE(dm->Mover("abaixo"));   // last of its period
    ASSERT_TRUE(localizar(*dm, "A"));
    EXPECT_TRUE(dm->Mover("abaixo"));
    EXPECT_EQ(atas(), (QStringList{"1 03/2025 1 C", "1 03/2025 2 B", "1 03/2025 3 A", "1 04/2025 1 Abril", "3 03/2025 1 Gama"}));

    // Unsaved changes: refused, nothing moves.
    dm->cds().Edit();
    dm->cds().FieldByName("DESCRATASOCIO").setText("A alterada");
    try {
        dm->Mover("acima");
        ADD_FAILURE() << "moved while editing";
    } catch (const EnError& e) {
        EXPECT_EQ(e.message(), vEscSGravarRegistroAntes);
    }
    dm->cds().Cancel();
    EXPECT_EQ(atas().at(2), "1 03/2025 3 A");
}

TEST_P(Contratos, NewMinutesTakeTheNextSequenceOfTheirPeriod)
{
    ata(1, "01/03/2025", 1, "A");
    ata(1, "01/03/2025", 2, "B");
    auto dm = abrir<TvEscDMAtaSocio>();
    // The sequence is left out, so the module supplies it: March already has 1 and 2 and C gets 3,
    // while May has none and D starts at 1.
    dm->post({{"CODIGOEMPRESA", "1"}, {"DATAATASOCIO", "03/2025"}, {"DESCRATASOCIO", "C"}, {"DETALHEATASOCIO", "texto"}},
             nModoPost::Inserir);
    dm->post({{"CODIGOEMPRESA", "1"}, {"DATAATASOCIO", "05/2025"}, {"DESCRATASOCIO", "D"}, {"DETALHEATASOCIO", "texto"}},
             nModoPost::Inserir);
    EXPECT_EQ(atas(), (QStringList{"1 03/2025 1 A", "1 03/2025 2 B", "1 03/2025 3 C", "1 05/2025 1 D"}));
}

// Needs no database, hence a plain TEST. The third case loses its leading ampersand and is cut at
// the first dash although another follows; a lone dash gives an empty text, and a caption without
// a dash comes back whole, trimmed.
TEST(FormulasAta, PlaceholderIsTheCaptionBeforeItsFirstDash)
{
    const std::pair<const char*, const char*> casos[] = {
        {"@var(ctbEMP;3) - Nome Empresa", "@var(ctbEMP;3)"},
        {"@var(ctbSan;nConta;nMesRef;nFilial) - Valor Saldo Anterior", "@var(ctbSan;nConta;nMesRef;nFilial)"},
        {"&@var(ctbSocios) - Sócios - e mais", "@var(ctbSocios)"},
        {"-", ""},
        {"", ""},
        {"  sem traço  ", "sem traço"},
    };
    for (const auto& [caption, esperado] : casos)
        EXPECT_EQ(TvEscDMAtaSocio::Placeholder(QString::fromUtf8(caption)), QString::fromUtf8(esperado)) << caption;
}

TEST_P(Contratos, MinutesWindowOffersTheMoveButtonsAndTheFormulaMenus)
{
    FakeForm form;
    auto dm = abrir<TvEscDMAtaSocio>();
    dm->Configurar(&form);
    ASSERT_EQ(form.buttons.size(), 3u);
    struct Botao {
        const char* caption;
        const char* hint;
        const char* atalho;
        int imagem;
    };
    const Botao botoes[] = {{"MoverAcima", "Reordenar sequência, mover ata para cima", "Ctrl+Up", 153},
                            {"MoverAbaixo", "Reordenar sequência, mover ata para baixo", "Ctrl+Down", 154},
                            {"Formulas", "Adicionar fórmulas", "F6", 7}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(form.buttons[i]->caption, botoes[i].caption);
        EXPECT_EQ(form.buttons[i]->hint, QString::fromUtf8(botoes[i].hint));
        EXPECT_EQ(form.buttons[i]->shortCut, botoes[i].atalho);
        EXPECT_EQ(form.buttons[i]->imageIndex, botoes[i].imagem);
    }
    // The company group numbers its 64 variables in order over nine sub-groups.
    const std::vector<nItemMenu>& menu = form.buttons[2]->menu;
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].caption, "Empresa");
    ASSERT_EQ(menu[0].itens.size(), 9u);
    // The counter is not reset between sub-groups, so the numbering has to run on from one to the
    // next. Number 64 is the second item of the ninth sub-group, which therefore closes the list.
    int n = 0;
    for (const nItemMenu& g : menu[0].itens)
        for (const nItemMenu& it : g.itens)
            EXPECT_TRUE(it.caption.startsWith(QString("@var(ctbEMP;%1) - ").arg(++n))) << it.caption.toStdString();
    EXPECT_EQ(n, 64);
    EXPECT_EQ(menu[0].itens[0].itens[2].caption, "@var(ctbEMP;3) - Nome Empresa");
    EXPECT_EQ(menu[0].itens[8].itens[1].caption, "@var(ctbEMP;64) - Valor Nominal das Cotas");
    EXPECT_EQ(menu[1].caption, "Contábeis");
    EXPECT_EQ(menu[1].itens.size(), 10u);
    EXPECT_EQ(menu[1].itens[5].caption, "-");
    EXPECT_EQ(menu[2].caption, "Outras");

    // The editor's pop-up: the same groups, then the edit commands.
    FakeControl* editor = form.control("DETALHEATASOCIO");
    ASSERT_NE(editor, nullptr);
    QStringList captions;
    for (const nItemMenu& it : editor->popupMenu)
        captions << it.caption + (it.atalho.isEmpty() ? QString() : " " + it.atalho);
    EXPECT_EQ(captions, (QStringList{"Empresa", "Contábeis", "Outras", "-", "Desfazer Ctrl+Z", "-", "Recortar Ctrl+X",
                                     "Copiar Ctrl+C", "Colar Ctrl+V", "-", "Selecionar tudo Ctrl+A"}));
    EXPECT_EQ(editor->popupMenu[4].comando, nComandoEdicao::Desfazer);

    // A formula item types its placeholder at the editor's caret; a divider types nothing.
    menu[0].itens[0].itens[2].onClick();
    // Three calls but two insertions: the button's menu and the editor's pop-up both reach the
    // same editor, and the divider between them leaves no entry, not even an empty one.
    dm->InserirFormula(QStringLiteral("-"));
    editor->popupMenu[1].itens[0].onClick();
    EXPECT_EQ(editor->inseridos, (QStringList{"@var(ctbEMP;3)", "@var(ctbSan;nConta;nMesRef;nFilial)"}));
}

TEST_P(Contratos, WithoutAWindowTheFormulaGoesAtTheEndOfTheText)
{
    ata(1, "01/03/2025", 1, "A");
    auto dm = abrir<TvEscDMAtaSocio>();
    // Configurar is not called, so there is no editor and the placeholder is appended to the
    // field: texto becomes texto@var(ctbEMP;3). The record is left in edit state, not posted.
    dm->InserirFormula(QStringLiteral("@var(ctbEMP;3) - Nome Empresa"));
    EXPECT_EQ(dm->cds().State(), nDataSetState::Edit);
    EXPECT_EQ(dm->cds().FieldByName("DETALHEATASOCIO").asString(), "texto@var(ctbEMP;3)");
}

TEST_P(Contratos, PartnerEntryPicksAmongItsCompanysContracts)
{
    auto dm = abrir<TvEscDMContrSocialSocio>();
    const TnField& data = dm->cds().FieldByName("DATACONTRATO");
    // There is no filter while no company is given: first before a row is begun, then on a new row
    // whose company is still empty. Company 3 then narrows the pick to its own contracts, while
    // the partner code field gets no filter.
    EXPECT_EQ(dm->FiltroConsultaLink(data), "");
    dm->cds().Append();
    EXPECT_EQ(dm->FiltroConsultaLink(data), "");
    dm->cds().FieldByName("CODIGOEMPRESA").setText("3");
    EXPECT_EQ(dm->FiltroConsultaLink(data).trimmed(), "CODIGOEMPRESA = 3");
    EXPECT_EQ(dm->FiltroConsultaLink(dm->cds().FieldByName("CODIGOSOCIO")), "");
    EXPECT_EQ(data.Definicao.Consulta, "TvEscDCContratoSocial");

    // The contract must exist for the company.
    con().exec("insert into TIPOCONTRSOCIAL (CODIGOTIPOCONTR, DESCRTIPOCONTR, TIPOCONTR) values (1, 'Contrato', 1)");
    con().exec("insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO) values (3, 1, 'Sócia')");
    con().query("insert into CONTRATOSOCIAL (CODIGOEMPRESA, DATACONTRATO, CODIGOTIPOCONTR, VALORNOMINALCOTAS, VALORCAPITAL, "
                "OBJETIVOSOCIAL, DETALHCONTRATO, TIPOREGIST) values (3, :d, 1, 1, 1000, 'Comércio', 'texto', 1)")
        .bind("d", QDate(2020, 5, 4))
        .exec();
    // Drops the row begun above before post starts its own insert.
    dm->cds().Cancel();
    // Returns the name of the field that refused the post, or an empty text when it was accepted.
    // An exception of an unrelated type passes through and fails the test.
    auto gravar = [&](const char* empresa) {
        try {
            dm->post({{"CODIGOEMPRESA", empresa}, {"DATACONTRATO", "04/05/2020"}, {"CODIGOSOCIO", "1"}, {"TIPOOPERSOCIO", "1"},
                      {"PERCENTCOTAS", "100"}, {"QUANTCOTAS", "1000"}},
                     nModoPost::Inserir);
            return QString();
        } catch (const EnField& e) {
            return e.fieldName();
        }
    };
    // The only contract inserted is company 3's, dated 4 May 2020, so the same date is refused for
    // company 1 and accepted for company 3.
    EXPECT_EQ(gravar("1"), "DATACONTRATO");
    EXPECT_EQ(gravar("3"), "");
}

TEST_P(Contratos, ContractAndTemplateWindowsOpenBrowsing)
{
    auto contrato = abrir<TvEscDMContratoSocial>();
    auto modelo = abrir<TvEscDMModeloContrato>();
    for (TnDMClientDataSet* dm : {static_cast<TnDMClientDataSet*>(contrato.get()), static_cast<TnDMClientDataSet*>(modelo.get())}) {
        FakeForm form;
        // An insert is begun first, so Browse and an empty set afterwards show that Configurar
        // dropped it.
        dm->cds().Append();
        dm->Configurar(&form);
        EXPECT_EQ(dm->cds().State(), nDataSetState::Browse) << dm->ClassName().toStdString();
        EXPECT_TRUE(dm->cds().IsEmpty());
    }
    // Headless the record in progress stays.
    auto outro = abrir<TvEscDMModeloContrato>();
    outro->cds().Append();
    outro->Configurar(nullptr);
    EXPECT_EQ(outro->cds().State(), nDataSetState::Insert);
}

TEST_P(Contratos, DemoOfficeHasContractsPartnersAndMinutes)
{
    // Removes the fixture's two companies, so that the counts below concern the companies the
    // generator creates.
    con().exec("delete from EMPRESA");
    suiteRegisterDemoStep("contratos", vEscDemoContratos);
    suiteGerarEscritorioDemo(con(), SuiteDemoOptions{});
    suiteUnRegisterDemoStep("contratos");
    // -1 marks a query that gave no row, so it cannot pass for a count of 0.
    auto contar = [&](const QString& sql) {
        nQuery q(con(), sql);
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    };
    EXPECT_EQ(contar("select count(*) from TIPOCONTRSOCIAL"), 3);
    EXPECT_EQ(contar("select count(*) from EMPRESA M where not exists (select 1 from CONTRATOSOCIAL C where "
                     "C.CODIGOEMPRESA = M.CODIGOEMPRESA)"),
              0);
    // Every partner of a company is in its first contract, with the partner's own share.
    EXPECT_GT(contar("select count(*) from CONTRSOCIALSOCIO"), 0);
    EXPECT_EQ(contar("select count(*) from SOCIO S where not exists (select 1 from CONTRSOCIALSOCIO P where P.CODIGOEMPRESA = "
                     "S.CODIGOEMPRESA and P.CODIGOSOCIO = S.CODIGOSOCIO and P.PERCENTCOTAS = S.PERCENTCOTAS)"),
              0);
    // Minutes numbered 1..n within each period, their text with placeholders.
    EXPECT_GT(contar("select count(*) from ATASOCIO"), 0);
    // Numbers 1, 2, 4 would give a maximum of 4 over 3 rows and be counted here; a period numbered
    // without gaps has both equal.
    EXPECT_EQ(contar("select count(*) from (select CODIGOEMPRESA, DATAATASOCIO from ATASOCIO group by CODIGOEMPRESA, "
                     "DATAATASOCIO having max(SEQATASOCIO) <> count(*)) G"),
              0);
    EXPECT_EQ(contar("select count(*) from ATASOCIO where DETALHEATASOCIO not like '%@var(%'"), 0);
}

VESC_DB_TEST_SUITE(Contratos);
