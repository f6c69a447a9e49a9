/*
 * Tests the period selection without a window: a scripted callback plays the user, types two dates
 * and presses OK or Cancel. Confirming must spread the two dates over ten start and end pairs and
 * publish them as report variables, while a cancel or a failing dialog must leave the stored
 * values as they were. The fixture installs the handlers and records what they receive, and
 * selecionar runs one dialog from a list of steps. Some tests build a form directly to reach a
 * single check, and the last one loads and unloads the library without the fixture.
 */
#include "QtPrinters.h"
#include "TnDMSelecao.h"
#include "Wqconsts.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "nRegistry.h"
#include "nReportVars.h"
#include "vEscDMSelecao_U.h"
#include "vEscDireitoUsuario.h"

#include <gtest/gtest.h>

// Defined in the library's registration source and declared here by hand, so the signature must
// follow any change there or the tests no longer link.
void register_common(const QString& package, bool load);

namespace {

// The user's part of the dialog: what is typed, and whether OK or Cancel is pressed. Each step is
// one press; a press refused by the checks keeps the dialog open and the next step runs.
struct Passo {
    QString inicio;
    QString fim;
    bool ok = true;
};

class SelecaoTest : public ::testing::Test {
protected:
    // The report variables and the handlers are shared by the whole process; clearing the
    // variables first lets a test count exactly the ones it published.
    void SetUp() override
    {
        nReportVars::instance().Clear();
        sel = nDMPtr<TvEscDMSelecao>(new TvEscDMSelecao());
        sel->DataModuleCreate();
        // Plays the steps in order. A refused close arrives as an exception, which is recorded
        // together with the focused field, and the loop goes on to the next step; an accepted
        // close ends the dialog.
        nSetSelecaoDialogo([this](TnSelecaoForm& form) {
            mostrados = form.Params().GetCount();
            // Read before the first step types anything, so these are the texts the dialog opened
            // with.
            textosIniciais = {form.Texto(0), form.Texto(1)};
            for (const Passo& p : passos) {
                form.SetTexto(0, p.inicio);
                form.SetTexto(1, p.fim);
                try {
                    if (form.Fechar(p.ok))
                        return;
                } catch (const EnError& e) {
                    recusas << e.message();
                    focoNaRecusa = form.Foco();
                    if (emDialogo)
                        emDialogo(form);
                }
            }
            // Reached when the steps run out with the dialog still open; the test fails and the
            // cancel ends the dialog.
            ADD_FAILURE() << "the dialog never closed";
            form.Fechar(false);
        });
        nSetMainWindowRefresh([this] { ++refreshes; });
        nSetAtualizarSelecaoHandler([this](const QStringList& nomes) { atualizados = nomes; });
    }
    // The handlers capture this fixture, so they are removed before it goes away; a later call
    // would otherwise reach a destroyed object.
    void TearDown() override
    {
        nSetSelecaoDialogo({});
        nSetMainWindowRefresh({});
        nSetAtualizarSelecaoHandler({});
        sel.reset();
        nReportVars::instance().Clear();
    }
    // Steps and refusals start afresh on each call, but the refresh count carries over, so a
    // second confirmation in one test expects 2.
    bool selecionar(const QList<Passo>& p)
    {
        passos = p;
        recusas.clear();
        return sel->ShowSelecionar(TvEscDMSelecao::NomesParametros());
    }
    // Parameters alternate start and end: pair k sits at 2k and 2k+1, so 18 and 19 are the last
    // pair. A blank date reads as an empty string.
    QString valor(int i) const { return sel->nSelecao().GetParams(i).GetAsString(); }

    nDMPtr<TvEscDMSelecao> sel;
    QList<Passo> passos;
    QStringList recusas;
    int focoNaRecusa = -1;
    std::function<void(TnSelecaoForm&)> emDialogo;
    int mostrados = 0;
    QStringList textosIniciais;
    int refreshes = 0;
    QStringList atualizados;
};

} // namespace

TEST_F(SelecaoTest, TwentyDateParametersInOrder)
{
    const QStringList nomes = TvEscDMSelecao::NomesParametros();
    ASSERT_EQ(sel->nSelecao().GetCount(), 20);
    EXPECT_EQ(nomes.first(), QStringLiteral("DATATAREFA_MAIORIGUAL"));
    EXPECT_EQ(nomes[7], QStringLiteral("COMPETCONTROLE_MENORIGUAL"));
    EXPECT_EQ(nomes.last(), QStringLiteral("DATAUSO_MENORIGUAL"));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(sel->nSelecao().GetParams(i).Alias(), nomes[i]);
        EXPECT_EQ(sel->nSelecao().GetParams(i).ParType(), nParType::Date);
    }
    sel->DataModuleCreate();   // a second call does not double them
    EXPECT_EQ(sel->nSelecao().GetCount(), 20);
    EXPECT_EQ(sel->QuantidadeDeParametrosMostrar(), 2);
    EXPECT_EQ(nSelecaoAtual(), sel.get()) << "the selection in force for the registrations";
}

TEST_F(SelecaoTest, ConfirmingCopiesThePeriodIntoEveryPairAndPublishesIt)
{
    ASSERT_TRUE(selecionar({{"01/03/2025", "31/03/2025"}}));
    EXPECT_EQ(mostrados, 2) << "the dialog shows the task pair only";
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(valor(2 * k), QStringLiteral("01/03/2025")) << k;
        EXPECT_EQ(valor(2 * k + 1), QStringLiteral("31/03/2025")) << k;
    }
    ASSERT_EQ(sel->nSelecao().GetCount(), 20);
    EXPECT_EQ(ExternalVar(QStringLiteral("gDATAUSO_MENORIGUAL")), QStringLiteral("31/03/2025"));
    EXPECT_EQ(ExternalVar(QStringLiteral("pDATAUSO_MENORIGUAL_Pad")), QStringLiteral("31/03/2025"));
    EXPECT_EQ(ExternalVar(QStringLiteral("pDATACUSTO_MAIORIGUAL")), QStringLiteral("01/03/2025"));
    EXPECT_EQ(ExternalVar(QStringLiteral("gCOMPETCONTROLE_MAIORIGUALAtiva")), QStringLiteral("01/03/2025"));
    // Each of the 20 parameters is published under four names, built like the four read above (g,
    // p with _Pad, p, g with Ativa), which gives 80.
    EXPECT_EQ(nReportVars::instance().Vars().size(), 80);
    EXPECT_EQ(sel->DataPeriodoAtivo(), QDate(2025, 3, 1));
    EXPECT_EQ(refreshes, 1) << "the main window rewrites its period";
    // Registrations read the values by name, without regard to case.
    EXPECT_EQ(sel->valorParametro(QStringLiteral("DataTarefa_MAIORIGUAL")).toDate(), QDate(2025, 3, 1));
    EXPECT_EQ(sel->valorParametro(QStringLiteral("dataReq_menorigual")).toDate(), QDate(2025, 3, 31));
    // A name outside the twenty gives an invalid value rather than an error.
    EXPECT_FALSE(sel->valorParametro(QStringLiteral("CODIGOUSUARIO")).isValid());
    // Every start and every end was named for the refresh of the open windows.
    for (const QString& n : TvEscDMSelecao::NomesParametros())
        EXPECT_TRUE(atualizados.contains(n)) << n.toStdString();

    // The next dialog starts from the values in force.
    ASSERT_TRUE(selecionar({{"01/04/2025", "30/04/2025"}}));
    EXPECT_EQ(textosIniciais, (QStringList{"01/03/2025", "31/03/2025"}));
    EXPECT_EQ(valor(19), QStringLiteral("30/04/2025"));
    EXPECT_EQ(refreshes, 2);
}

TEST_F(SelecaoTest, DateChecksOnClosing)
{
    // Start equal to end is accepted.
    ASSERT_TRUE(selecionar({{"15/03/2025", "15/03/2025"}}));
    EXPECT_TRUE(recusas.isEmpty());
    EXPECT_EQ(valor(18), QStringLiteral("15/03/2025"));
    EXPECT_EQ(valor(19), QStringLiteral("15/03/2025"));

    // Start after end: refused with the message, focus on the start, the dialog stays open.
    ASSERT_TRUE(selecionar({{"20/03/2025", "10/03/2025"}, {"01/03/2025", "10/03/2025"}}));
    ASSERT_EQ(recusas, QStringList{vEscSPeriodoSelecaoInvalido});
    EXPECT_EQ(focoNaRecusa, 0);
    EXPECT_EQ(valor(0), QStringLiteral("01/03/2025"));

    // Only one date filled: no comparison, the dialog closes.
    ASSERT_TRUE(selecionar({{"01/03/2025", ""}}));
    EXPECT_TRUE(recusas.isEmpty());
    EXPECT_EQ(valor(16), QStringLiteral("01/03/2025"));
    EXPECT_EQ(valor(17), QString());
    ASSERT_TRUE(selecionar({{"  /  /    ", "31/03/2025"}}));
    EXPECT_TRUE(recusas.isEmpty());
    // The blank date mask counts as no date: the start is stored and published empty, and there is
    // no active period even though the end is filled in.
    EXPECT_EQ(valor(0), QString());
    EXPECT_EQ(ExternalVar(QStringLiteral("gDATATAREFA_MAIORIGUAL")), QString());
    EXPECT_FALSE(sel->DataPeriodoAtivo().isValid());
}

TEST_F(SelecaoTest, UnreadableDatesTakeTheirDefaultsInTheCheck)
{
    struct C { const char* inicio; const char* fim; bool aceito; };
    // Unreadable start counts as 31/12/1899, unreadable end as 30/12/1899.
    const C cases[] = {
        {"xx/03/2025", "yy/03/2025", false},
        {"31/02/2025", "32/01/2025", false},
        {"xx/03/2025", "31/03/2025", true},
        {"01/03/2025", "yy/03/2025", false},
        {"31/12/1899", "yy", false},
        {"30/12/1899", "yy", true},
    };
    // With both dates unreadable, 31/12/1899 is compared with 30/12/1899, the start comes out
    // later and the pair is refused. An unreadable start before a real 2025 end passes. A start
    // typed as 30/12/1899 equals the default of the unreadable end and passes, while 31/12/1899 is
    // one day too late.
    for (const auto& c : cases) {
        TnSelecaoForm form(*sel, {QStringLiteral("DATATAREFA_MAIORIGUAL"), QStringLiteral("DATATAREFA_MENORIGUAL")});
        form.SetTexto(0, QString::fromUtf8(c.inicio));
        form.SetTexto(1, QString::fromUtf8(c.fim));
        bool canClose = true;
        QString msg;
        // The dates are checked only when the form closes with OK, so that result is set by hand
        // first.
        form.SetModalResult(true);
        try {
            // Called directly to test the check alone; through Fechar, an unreadable start that
            // passes here would still be refused when it is stored.
            sel->FormCloseQuery(form, canClose);
        } catch (const EnParam& e) {
            msg = e.message();
            EXPECT_EQ(e.alias(), QStringLiteral("DATATAREFA_MAIORIGUAL"));
        }
        EXPECT_EQ(canClose, c.aceito) << c.inicio << " " << c.fim;
        EXPECT_EQ(msg.isEmpty(), c.aceito) << c.inicio << " " << c.fim;
    }
    // Cancelling checks nothing.
    TnSelecaoForm form(*sel, {QStringLiteral("DATATAREFA_MAIORIGUAL"), QStringLiteral("DATATAREFA_MENORIGUAL")});
    form.SetTexto(0, QStringLiteral("xx"));
    form.SetTexto(1, QStringLiteral("yy"));
    EXPECT_TRUE(form.Fechar(false));
    EXPECT_FALSE(form.Confirmado());
}

TEST_F(SelecaoTest, FocusMovesOnlyWhenTheStartCanTakeIt)
{
    TnSelecaoForm form(*sel, {QStringLiteral("DATATAREFA_MAIORIGUAL"), QStringLiteral("DATATAREFA_MENORIGUAL")});
    // Focus begins on the end date and the start is barred from taking it, so the refusal must
    // still be raised with the focus left where it was.
    form.Control(1)->setFocus();
    form.SetPodeFocar(0, false);
    form.SetTexto(0, QStringLiteral("02/03/2025"));
    form.SetTexto(1, QStringLiteral("01/03/2025"));
    EXPECT_THROW(form.Fechar(true), EnParam);
    EXPECT_EQ(form.Foco(), 1);
    EXPECT_FALSE(form.Fechado());
}

TEST_F(SelecaoTest, UnreadableTextPassingTheCheckIsRefusedWhenStored)
{
    // The check lets an unreadable start with a readable end through; storing it cannot, so the
    // dialog stays open on the start rather than losing what was typed.
    ASSERT_TRUE(selecionar({{"xx/03/2025", "31/03/2025"}, {"01/03/2025", "31/03/2025"}}));
    // This refusal comes from storing, and its message quotes the typed text, unlike the fixed
    // message for a start after the end.
    ASSERT_EQ(recusas.size(), 1);
    EXPECT_TRUE(recusas.first().contains(QStringLiteral("xx/03/2025")));
    EXPECT_EQ(focoNaRecusa, 0);
    EXPECT_EQ(valor(0), QStringLiteral("01/03/2025"));
}

// Parameter i gets 1 January 2024 plus i days, so 19 holds 20/01/2024 and no two are alike; a
// restore that mixed up or copied pairs would show.
TEST_F(SelecaoTest, CancelRestoresAllTwenty)
{
    // Distinct values in every parameter, as if set one by one by other windows.
    for (int i = 0; i < 20; ++i)
        sel->nSelecao().GetParams(i).SetAsDate(QDate(2024, 1, 1).addDays(i));
    // A blank among the dates checks that an empty parameter comes back empty too.
    sel->nSelecao().GetParams(5).Clear();
    const TnpqPowerParam antes(sel->nSelecao());
    // A known text in a published variable shows whether a cancelled dialog writes to it.
    nReportVars::instance().SetVar(QStringLiteral("gDATAUSO_MENORIGUAL"), QStringLiteral("antes"));

    EXPECT_FALSE(selecionar({{"01/03/2025", "31/03/2025", false}}));
    EXPECT_TRUE(sel->nSelecao().sameAs(antes));
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(ExternalVar(QStringLiteral("gDATAUSO_MENORIGUAL")), QStringLiteral("antes"));

    // Refused first, then cancelled: still nothing changes.
    EXPECT_FALSE(selecionar({{"20/03/2025", "01/03/2025"}, {"20/03/2025", "01/03/2025", false}}));
    EXPECT_EQ(recusas.size(), 1);
    EXPECT_TRUE(sel->nSelecao().sameAs(antes));

    // A dialog that fails in the middle leaves the twenty in place too.
    nSetSelecaoDialogo([](TnSelecaoForm&) { throw EnError(QStringLiteral("janela falhou")); });
    EXPECT_THROW(sel->ShowSelecionar({}), EnError);
    EXPECT_TRUE(sel->nSelecao().sameAs(antes));

    // No dialog at all (headless): not confirmed.
    nSetSelecaoDialogo({});
    EXPECT_FALSE(sel->ShowSelecionar({}));
    EXPECT_TRUE(sel->nSelecao().sameAs(antes));
}

TEST_F(SelecaoTest, AtualizarWithoutNamesDoesNothing)
{
    TnSelecaoForm form(*sel, {QStringLiteral("DATATAREFA_MAIORIGUAL"), QStringLiteral("DATATAREFA_MENORIGUAL")});
    EXPECT_FALSE(sel->Atualizar(form, QString()));
    EXPECT_TRUE(atualizados.isEmpty());
    // Named from the middle of the table, the extension stops at the last parameter.
    form.SetTexto(0, QStringLiteral("01/05/2025"));
    form.SetTexto(1, QStringLiteral("31/05/2025"));
    ASSERT_TRUE(form.Fechar(true));
    // From the one name given, the update goes on to the next start, DATAUSO_MAIORIGUAL, and stops
    // there. Only starts are named, yet parameter 19, the last end, holds the typed end date.
    EXPECT_TRUE(sel->Atualizar(form, QStringLiteral("DATAREQ_MAIORIGUAL")));
    EXPECT_EQ(atualizados, (QStringList{"DATAREQ_MAIORIGUAL", "DATAUSO_MAIORIGUAL"}));
    EXPECT_EQ(valor(19), QStringLiteral("31/05/2025"));
}

TEST(CommonLibrary, LoadInstallsSelectionClassAndRights)
{
    register_common(QStringLiteral("vEscCad"), true);
    {
        // While this object lives it is the application's current selection; leaving the block
        // destroys it, which has to clear that pointer as well.
        nDMPtr<TnDMSelecao> s = nCriarDMSelecao();
        EXPECT_EQ(s->ClassName(), QStringLiteral("TvEscDMSelecao"));
        EXPECT_EQ(s->nSelecao().GetCount(), 20);
        EXPECT_EQ(nAplicacao::instance().selecao(), s.get());
    }
    EXPECT_EQ(nAplicacao::instance().selecao(), nullptr);
    EXPECT_FALSE(nIsClassRegistered(QStringLiteral("TvEscDMSelecao"))) << "not a menu module";

    const TnActionList actions = nGerarActions(nModulos());
    std::shared_ptr<TnAction> tempo, agenda;
    for (const auto& a : actions) {
        if (a->Name == QLatin1String("AlterarTempoUsoOutroUsuario"))
            tempo = a;
        if (a->Name == QLatin1String("actDireitoAgendaCompromisso"))
            agenda = a;
    }
    ASSERT_TRUE(tempo && agenda);
    EXPECT_EQ(tempo->Category, QStringLiteral("02 Movimentos\\25 Custos e Produtividade\\Tempo Uso"));
    EXPECT_EQ(tempo->Caption, QStringLiteral("Permitir Alterar o Tempo de Uso de Outros Usuários"));
    EXPECT_EQ(tempo->Index, 10);
    EXPECT_EQ(tempo->Tag, 3);
    EXPECT_EQ(agenda->Category, QStringLiteral("50 Permissão Agenda Compromissos"));
    EXPECT_EQ(agenda->Caption, QStringLiteral("Pode Agendar Compromissos para Outros Usuários"));
    for (const auto& a : {tempo, agenda}) {
        EXPECT_FALSE(a->CriarMenu);
        EXPECT_TRUE(a->ControlaDireito);
    }

    // Unloading has to undo both installations, which also keeps them out of other tests in the
    // same process.
    register_common(QStringLiteral("vEscCad"), false);
    EXPECT_FALSE(nTemDMSelecaoClass());
    for (const auto& a : nGerarActions(nModulos()))
        EXPECT_NE(a->Name, QStringLiteral("AlterarTempoUsoOutroUsuario"));
    nDMPtr<TnDMSelecao> base = nCriarDMSelecao();
    EXPECT_EQ(base->ClassName(), QStringLiteral("TnDMSelecao"));
}
