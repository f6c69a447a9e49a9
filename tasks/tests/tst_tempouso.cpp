/*
 * Database tests for time-use records: totalling a user's worked time against a daily target,
 * registering rows, and checking activity codes. Tests write TEMPOUSO rows by SQL through tempo,
 * then either run the totals process with verificar and flatten its result with linhas, or post to
 * a module and turn the outcome into text with recusa. The connected user and the selection in
 * force are shared state which tests change and TearDown puts back. Since tempo bypasses the
 * registration, tests can set up origins and owners that the module's own rules would alter or
 * refuse.
 */
#include "DbTest.h"
#include "FakeForm.h"
#include "SuiteClasses.h"
#include "TarefaFixture.h"
#include "TnDMSelecao.h"
#include "Wqconsts.h"
#include "nAplicacao.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "vEscDMAtividade_U.h"
#include "vEscDMTempoUso_U.h"
#include "vEscDPVerificarTotalHoras_U.h"
#include "vEscDireitoUsuario.h"

void register_tasks(const QString& package, bool load);

using namespace tarefaFixture;

namespace {

class TempoUso : public DbTest {
protected:
    // Class registration comes before DbTest::SetUp, and work on the connection after it. The base
    // data is three users, two companies, one department and two activities, which the rows
    // written by tempo refer to.
    void SetUp() override
    {
        suiteRegisterClasses();
        register_tasks(QStringLiteral("vEscCad"), true);
        DbTest::SetUp();
        // A skip in the base SetUp ends only that function, so it has to be tested here; otherwise
        // the schema would be created for a test that is not going to run.
        if (IsSkipped())
            return;
        createSchema();
        nAplicacao::instance().setConexao(&con());
        // User 2 is the one measured in the totals tests, user 3 owns rows that must stay out of
        // them, and user 1 is the connected code that TearDown restores.
        for (int u : {1, 2, 3})
            usuario(con(), u, QStringLiteral("Usuário %1").arg(u));
        empresa(con(), 1, QStringLiteral("Alfa"));
        empresa(con(), 2, QStringLiteral("Beta"));
        con().exec("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
                   "values (1, 'Contábil', 100, 2)");
        con().exec("insert into ATIVIDADE (CODIGOATIVIDADE, DESCRATIVIDADE, CODIGODPTOESCRIT) values (1, 'Lançamentos', 1)");
        con().exec("insert into ATIVIDADE (CODIGOATIVIDADE, DESCRATIVIDADE, CODIGODPTOESCRIT) values (2, 'Conferência', 1)");
    }
    // GoogleTest calls this even when a failed assertion ended the test early, so shared state is
    // put back here and not at the end of each test. The base class comes last because the
    // connection is still used.
    void TearDown() override
    {
        nAplicacao::instance().reset();
        nSetSelecaoAtual(nullptr);
        // The rights test ends with user 2 connected.
        con().setCodigoUsuario(1);
        DbTest::TearDown();
    }

    // Plain SQL, so no rule of the registration runs on the origin, the user or the time. segundos
    // is a count of seconds: 3 * 3600 + 1800 is 3:30.
    void tempo(const char* data, int usuario, int empresa, int atividade, int origem, int segundos)
    {
        con().query("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) "
                    "values (:d, :e, :u, :a, :o, :t)")
            .bind("d", dt(data)).bind("e", empresa).bind("u", usuario).bind("a", atividade).bind("o", origem)
            .bind("t", segundos).exec();
    }

    nDMPtr<TvEscDMTempoUso> cadastro()
    {
        auto dm = nDMPtr<TvEscDMTempoUso>(new TvEscDMTempoUso());
        dm->setConexao(&con());
        dm->DataModuleCreate();
        // The tests that use this helper install no selection, so the flag is cleared before Open.
        dm->AplicarSelecao = false;
        dm->Open();
        return dm;
    }

    // Runs the process to its end before returning it, so callers read totals and rows from a
    // finished object. Parameters go in as text. grupo 1 groups by company and 2 by activity.
    nDMPtr<TvEscDPVerificarTotalHoras> verificar(const QString& ini, const QString& fim, int usuario, int grupo = 1)
    {
        auto p = processo<TvEscDPVerificarTotalHoras>(con());
        p->SetParam("pDataInicial", ini);
        p->SetParam("pDataFim", fim);
        p->SetParam("pCodigoUsuario", QString::number(usuario));
        p->SetParam("pGrupo", QString::number(grupo));
        p->ExecutarProcesso();
        return p;
    }

    // Result rows as "kind date group time" lines.
    static QStringList linhas(const TvEscDPVerificarTotalHoras& p, const QString& grupo = "CODIGOEMPRESA")
    {
        QStringList out;
        const nResultTable& r = p.Resultado();
        for (int i = 0; i < r.RowCount(); ++i) {
            // The kind of a row comes from tipoLinha, not from a column; whatever is neither
            // detail nor subtotal prints as T.
            const char* tipo = p.tipoLinha(i) == TvEscDPVerificarTotalHoras::Detalhe        ? "D"
                               : p.tipoLinha(i) == TvEscDPVerificarTotalHoras::SubtotalGrupo ? "S"
                                                                                              : "T";
            // A date total belongs to no group, so its null group column prints as a dash, as in
            // "T 03/03 - 00007:30:00".
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(QLatin1String(tipo), r.AsDate(i, "DATAUSO").toString("dd/MM"),
                            r.Value(i, grupo).isNull() ? QStringLiteral("-") : r.AsString(i, grupo), r.AsString(i, "TEMPOUSO"));
        }
        return out;
    }

    // Makes a refusal comparable as text. An empty string means that f ran to its end; a refusal
    // tied to a field gives "FIELD: message", another EnError the message alone. Exceptions of
    // other types pass through and fail the test.
    QString recusa(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EnField& e) {
            return e.fieldName() + ": " + e.message();
        } catch (const EnError& e) {
            return e.message();
        }
        return {};
    }
};

TEST_P(TempoUso, TwoDaysOfSevenAndAHalfHoursAgainstEightHoursLeaveOneHourInRed)
{
    // HORADIARIA is in minutes: 480 is the 00008:00:00 expected below.
    con().exec("update USUARIO set HORADIARIA = 480 where CODIGOUSUARIO = 2");
    tempo("03/03/2025", 2, 1, 1, 1, 4 * 3600);
    tempo("03/03/2025", 2, 2, 1, 2, 3 * 3600 + 1800);
    tempo("04/03/2025", 2, 1, 2, 1, 7 * 3600);
    tempo("04/03/2025", 2, 1, 2, 4, 1800);
    tempo("04/03/2025", 3, 1, 1, 1, 9999);   // another user
    tempo("05/03/2025", 2, 1, 1, 1, 9999);   // outside the range

    // The range covers four dates, but only the two with rows count towards the target. That is 2
    // * 28800 = 57600 seconds, less the 54000 worked, which leaves 3600. Counting all four dates
    // would give a far larger balance.
    auto p = verificar("01/03/2025", "04/03/2025", 2);
    EXPECT_EQ(p->totalSegundos(), 54000);
    EXPECT_EQ(p->totalHoras(), "00015:00:00");
    EXPECT_EQ(p->metaDiaria(), "00008:00:00");
    EXPECT_EQ(p->saldoSegundos(), 3600);
    EXPECT_EQ(p->saldoHoras(), "00001:00:00");
    EXPECT_EQ(p->corSaldo(), TvEscDPVerificarTotalHoras::CorSaldo::Vermelho);
    // One subtotal per company and date, one total per date; company 1 on both dates has one subtotal
    // under each date with only that date's time.
    EXPECT_EQ(linhas(*p), QStringList({"D 03/03 1 00004:00:00", "S 03/03 1 00004:00:00",
                                       "D 03/03 2 00003:30:00", "S 03/03 2 00003:30:00",
                                       "T 03/03 - 00007:30:00",
                                       "D 04/03 1 00007:00:00", "D 04/03 1 00000:30:00", "S 04/03 1 00007:30:00",
                                       "T 04/03 - 00007:30:00"}));
    // The balance also leaves the process as a named result, which must agree with saldoHoras.
    EXPECT_EQ(p->Resultados().value("rSaldoHoras"), "00001:00:00");

    // Grouped by activity.
    auto a = verificar("01/03/2025", "04/03/2025", 2, 2);
    // Both rows of 3 March are activity 1, in two companies, so they now share one subtotal of
    // 7:30 where grouping by company gave two.
    EXPECT_EQ(linhas(*a, "CODIGOATIVIDADE"),
              QStringList({"D 03/03 1 00004:00:00", "D 03/03 1 00003:30:00", "S 03/03 1 00007:30:00", "T 03/03 - 00007:30:00",
                           "D 04/03 2 00007:00:00", "D 04/03 2 00000:30:00", "S 04/03 2 00007:30:00",
                           "T 04/03 - 00007:30:00"}));
}

// The target is looked up in steps: the user's own HORADIARIA, then the one in OPCAOSISTEMA, then
// zero. The blocks go through these from the last to the first, on the same stored rows.
TEST_P(TempoUso, TheTargetComesFromTheUserThenTheOfficeAndTheBalanceIsBlueWhenAboveOneDay)
{
    tempo("03/03/2025", 2, 1, 1, 1, 3600);
    {
        auto p = verificar("03/03/2025", "03/03/2025", 2);   // no target anywhere
        EXPECT_EQ(p->totalHoras(), "00001:00:00");
        EXPECT_EQ(p->metaDiaria(), "00000:00:00");
        // Without a target the balance stays at zero and has no colour; the hour worked does not
        // turn it negative.
        EXPECT_EQ(p->saldoHoras(), "00000:00:00");
        EXPECT_EQ(p->corSaldo(), TvEscDPVerificarTotalHoras::CorSaldo::Nenhuma);
    }
    con().exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, HORADIARIA) values (1, 120)");
    {
        auto p = verificar("03/03/2025", "03/03/2025", 2);
        EXPECT_EQ(p->metaDiaria(), "00002:00:00");
        EXPECT_EQ(p->saldoSegundos(), 3600);   // 7200 > 3600: red
        EXPECT_EQ(p->corSaldo(), TvEscDPVerificarTotalHoras::CorSaldo::Vermelho);
    }
    // The user's 600 minutes now win over the office's 120, which are still in the table.
    con().exec("update USUARIO set HORADIARIA = 600 where CODIGOUSUARIO = 2");
    tempo("04/03/2025", 2, 1, 1, 1, 1800);
    {
        // Two dates of ten hours against 1:30 worked: the balance is more than a day's target.
        auto p = verificar("03/03/2025", "04/03/2025", 2);
        // 72000 - 5400 = 66600 seconds, above the 36000 of one day's target, hence blue and not
        // red.
        EXPECT_EQ(p->saldoSegundos(), 2 * 36000 - 5400);
        EXPECT_EQ(p->corSaldo(), TvEscDPVerificarTotalHoras::CorSaldo::Azul);
    }
    {
        auto p = verificar("01/01/2025", "02/01/2025", 2);   // nothing in the range
        // An empty range has no rows at all, not even a total line, and no balance colour,
        // although the user has a target by now.
        EXPECT_EQ(p->Resultado().RowCount(), 0);
        EXPECT_EQ(p->totalSegundos(), 0);
        EXPECT_EQ(p->totalHoras(), "00000:00:00");
        EXPECT_EQ(p->corSaldo(), TvEscDPVerificarTotalHoras::CorSaldo::Nenhuma);
    }
}

// Runs the process with a form attached, then opens the registration from it. The selection holds
// February while the process works on 1 to 4 March, so a period that was not put back would show
// at the end.
TEST_P(TempoUso, TheWindowShowsTheTotalsAndOpensTheRegistrationOnTheRangeRestoringThePeriod)
{
    con().exec("update USUARIO set HORADIARIA = 480 where CODIGOUSUARIO = 2");
    tempo("03/03/2025", 2, 1, 1, 1, 27000);
    tempo("04/03/2025", 2, 1, 1, 1, 27000);
    // This row has the wrong user and the next one the wrong date; neither may reach the totals or
    // the registration.
    tempo("04/03/2025", 3, 1, 1, 1, 100);
    tempo("10/03/2025", 2, 1, 1, 1, 100);

    TnDMSelecao sel;
    for (const char* n : {"DataUso_MAIORIGUAL", "DataUso_MENORIGUAL"})
        sel.nSelecao().AddParam(QLatin1String(n), nParType::Date);
    sel.nSelecao().Param("DataUso_MAIORIGUAL").SetAsDate(dt("01/02/2025"));
    sel.nSelecao().Param("DataUso_MENORIGUAL").SetAsDate(dt("28/02/2025"));
    nAplicacao::instance().setSelecao(&sel);

    // Declared before the process, so it is destroyed after it; the process writes its totals into
    // these controls when it runs.
    FakeForm form;
    auto p = nDMPtr<TvEscDPVerificarTotalHoras>(new TvEscDPVerificarTotalHoras());
    p->setConexao(&con());
    p->DataModuleCreate();
    p->AntesConfigurar(&form);
    p->DepoisConfigurar(&form);
    p->SetParam("pDataInicial", "01/03/2025");
    p->SetParam("pDataFim", "04/03/2025");
    p->SetParam("pCodigoUsuario", "2");
    p->ExecutarProcesso();
    // Two days of 27000 seconds, 7:30 each, against two targets of 8:00.
    EXPECT_EQ(form.control("edtTotalSegundos")->text(), "54000");
    EXPECT_EQ(form.control("edtTotalHoras")->text(), "00015:00:00");
    EXPECT_EQ(form.control("edtMetaDiaria")->text(), "00008:00:00");
    EXPECT_EQ(form.control("edtSaldoHoras")->text(), "00001:00:00");

    QStringList vistos;
    // Takes the place of the window: it gets the opened registration and notes its rows while the
    // range and user filters are in force.
    TvEscDPVerificarTotalHoras::setMostrarCadastro([&](TvEscDMTempoUso& cad) {
        for (cad.cds().First(); !cad.cds().Eof(); cad.cds().Next())
            vistos << cad.cds().FieldByName("DATAUSO").displayText() + " " + cad.cds().FieldByName("CODIGOUSUARIO").asString();
        // Leaving by an exception tests the restore on the failure path, and the error must still
        // reach the caller.
        throw EnError("janela fechada com erro");
    });
    EXPECT_THROW(p->AbrirCadastroTempoUso(), EnError);
    // The hook is static and holds references to this test's locals, so it must be cleared before
    // they go.
    TvEscDPVerificarTotalHoras::setMostrarCadastro({});
    EXPECT_EQ(vistos, QStringList({"03/03/2025 2", "04/03/2025 2"}));
    // The period is back, whatever happened in the window, and the user filter is gone.
    EXPECT_EQ(sel.nSelecao().Param("DataUso_MAIORIGUAL").GetAsDate(), dt("01/02/2025"));
    EXPECT_EQ(sel.nSelecao().Param("DataUso_MENORIGUAL").GetAsDate(), dt("28/02/2025"));
    EXPECT_FALSE(sel.nSelecao().HasParam("CODIGOUSUARIO"));
    // sel lives on this test's stack, so the application has to let go of it before the test
    // returns.
    nAplicacao::instance().setSelecao(nullptr);
}

TEST_P(TempoUso, TypedRowsAreOriginTwoAndChangedMeasuredOrImportedRowsBecomeFour)
{
    tempo("03/03/2025", 1, 1, 1, 1, 600);
    tempo("03/03/2025", 1, 2, 1, 3, 600);
    auto dm = cadastro();
    // No user is given, and the row is stored under user 1. The typed time is kept in seconds: 7 *
    // 3600 + 30 * 60 + 15 = 27015.
    dm->post({{"DATAUSO", "05/03/2025"}, {"CODIGOEMPRESA", "1"}, {"CODIGOATIVIDADE", "2"}, {"TEMPOUSO", "07:30:15"}},
             nModoPost::Inserir);
    // A change carries the row's stored date, user, company, activity and old origin beside the
    // new value. The origin is given as 1 here and read back as 4.
    dm->post({{"DATAUSO", "03/03/2025"}, {"CODIGOUSUARIO", "1"}, {"CODIGOEMPRESA", "1"}, {"CODIGOATIVIDADE", "1"},
              {"ORIGEMDADO", "1"}, {"TEMPOUSO", "00:20:00"}},
             nModoPost::Alterar);
    // Only the description changes, yet the origin still becomes 4; the 600 seconds stay.
    dm->post({{"DATAUSO", "03/03/2025"}, {"CODIGOUSUARIO", "1"}, {"CODIGOEMPRESA", "2"}, {"CODIGOATIVIDADE", "1"},
              {"ORIGEMDADO", "3"}, {"DESCRICAO", "corrigido"}},
             nModoPost::Alterar);
    QStringList rows;
    nQuery q(con(), "select CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO from TEMPOUSO "
                    "order by DATAUSO, CODIGOEMPRESA");
    q.exec();
    while (q.next())
        rows << QStringLiteral("%1/%2/%3 o%4 %5").arg(q.asInt("CODIGOEMPRESA")).arg(q.asInt("CODIGOUSUARIO"))
                    .arg(q.asInt("CODIGOATIVIDADE")).arg(q.asInt("ORIGEMDADO")).arg(q.asInt("TEMPOUSO"));
    EXPECT_EQ(rows, QStringList({"1/1/1 o4 1200", "2/1/1 o4 600", "1/1/2 o2 27015"}));

    // Only digits and ":" may be typed; a company 0 passes without a look-up.
    EXPECT_FALSE(recusa([&] { dm->post({{"DATAUSO", "06/03/2025"}, {"CODIGOEMPRESA", "0"}, {"CODIGOATIVIDADE", "0"},
                                         {"TEMPOUSO", "1h30"}}, nModoPost::Inserir); }).isEmpty());
    // The same values with a well-formed time pass, so the refusal above was due to "1h30".
    EXPECT_EQ(recusa([&] { dm->post({{"DATAUSO", "06/03/2025"}, {"CODIGOEMPRESA", "0"}, {"CODIGOATIVIDADE", "0"},
                                      {"TEMPOUSO", "01:30:00"}}, nModoPost::Inserir); }), QString());
}

TEST_P(TempoUso, AnotherUsersRowNeedsTheRightToBeTypedChangedReassignedOrDeleted)
{
    tempo("03/03/2025", 3, 1, 1, 1, 600);
    tempo("03/03/2025", 2, 1, 1, 2, 600);
    // The rows were written beforehand; from here on the module judges each action as user 2, who
    // does not have the right yet.
    con().setCodigoUsuario(2);
    auto dm = cadastro();
    const QString negado = "CODIGOUSUARIO: " + vEscSUsuarioAlteracao;
    const nCamposDigitados deOutro = {{"DATAUSO", "03/03/2025"}, {"CODIGOUSUARIO", "3"}, {"CODIGOEMPRESA", "1"},
                                      {"CODIGOATIVIDADE", "1"}, {"ORIGEMDADO", "1"}};
    // Takes the list by value, so deOutro stays unchanged for its second use after the right is
    // granted.
    auto com = [](nCamposDigitados v, std::pair<QString, QString> extra) { v.push_back(extra); return v; };
    // A new row for another user.
    EXPECT_EQ(recusa([&] { dm->post({{"DATAUSO", "04/03/2025"}, {"CODIGOUSUARIO", "3"}, {"CODIGOEMPRESA", "1"},
                                      {"CODIGOATIVIDADE", "1"}, {"TEMPOUSO", "01:00:00"}}, nModoPost::Inserir); }), negado);
    // Changing another user's row without touching the user.
    EXPECT_EQ(recusa([&] { dm->post(com(deOutro, {"TEMPOUSO", "02:00:00"}), nModoPost::Alterar); }), negado);
    // Taking another user's row over, and handing one's own row to another user.
    auto reatribuir = [&](int de, int para) {
        EXPECT_TRUE(dm->cds().Locate("CODIGOUSUARIO", de));
        dm->cds().Edit();
        dm->cds().FieldByName("CODIGOUSUARIO").setValue(para);
        const QString r = recusa([&] { dm->cds().Post(); });
        // Drops the pending change, so the next case starts from the stored row.
        dm->cds().Cancel();
        return r;
    };
    EXPECT_EQ(reatribuir(3, 2), negado);
    EXPECT_EQ(reatribuir(2, 3), negado);
    // Deleting another user's row.
    ASSERT_TRUE(dm->cds().Locate("CODIGOUSUARIO", 3));
    EXPECT_EQ(recusa([&] { dm->cds().Delete(); }), negado);
    // The refused delete must have left the stored row as it was.
    EXPECT_EQ(PegarValorCampo(con(), "TEMPOUSO", "TEMPOUSO", "CODIGOUSUARIO = 3").toInt(), 600);
    // One's own row is free.
    EXPECT_EQ(recusa([&] { dm->post({{"DATAUSO", "03/03/2025"}, {"CODIGOUSUARIO", "2"}, {"CODIGOEMPRESA", "1"},
                                      {"CODIGOATIVIDADE", "1"}, {"ORIGEMDADO", "2"}, {"TEMPOUSO", "00:15:00"}},
                                     nModoPost::Alterar); }), QString());

    // With the right everything passes.
    con().setCodigoUsuario(1);
    // Granted while user 1 is connected. The module was opened before this and is used again
    // below, so the right has to be read at each attempt and not once on opening.
    nConcederDireito(con(), 2, vEscDireitoAlterarTempoUsoOutroUsuario);
    con().setCodigoUsuario(2);
    EXPECT_EQ(recusa([&] { dm->post(com(deOutro, {"TEMPOUSO", "02:00:00"}), nModoPost::Alterar); }), QString());
    ASSERT_TRUE(dm->cds().Locate("CODIGOUSUARIO", 3));
    EXPECT_EQ(recusa([&] { dm->cds().Delete(); }), QString());
    // With the row gone the look-up yields a null value.
    EXPECT_TRUE(PegarValorCampo(con(), "TEMPOUSO", "TEMPOUSO", "CODIGOUSUARIO = 3").isNull());
}

// Tries the values just outside both limits and the upper limit itself. The refusal carries the
// field name, which shows that it comes from the field's check.
TEST_P(TempoUso, ActivityCodesOutsideOneToNineThousandNineHundredNinetyNineAreRefused)
{
    auto dm = nDMPtr<TvEscDMAtividade>(new TvEscDMAtividade());
    dm->setConexao(&con());
    dm->DataModuleCreate();
    dm->Open();
    for (const char* codigo : {"0", "10000"})
        EXPECT_EQ(recusa([&] { dm->post({{"CODIGOATIVIDADE", codigo}, {"DESCRATIVIDADE", "X"}, {"CODIGODPTOESCRIT", "1"}},
                                        nModoPost::Inserir); }),
                  "CODIGOATIVIDADE: Código da Atividade inválido!");
    EXPECT_EQ(recusa([&] { dm->post({{"CODIGOATIVIDADE", "9999"}, {"DESCRATIVIDADE", "X"}, {"CODIGODPTOESCRIT", "1"}},
                                    nModoPost::Inserir); }), QString());
}

} // namespace

VESC_DB_TEST_SUITE(TempoUso);
