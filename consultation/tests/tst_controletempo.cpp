/*
 * Tests the module that books time of use into TEMPOUSO and printed reports into IMPRESSAORELAT,
 * working on a database rather than on mocks. The fixture seeds three form types, builds the
 * module on the test's connection and fixes its reference date, so seeded and booked rows fall on
 * the same day. A test seeds rows, calls the module directly or through the time manager and the
 * print data model, and compares the table read back as one text per row. Messages to the user
 * land in a scripted dialog log that tests can inspect. The module has to be destroyed while the
 * connection still works, because its destruction books the time still pending.
 */
#include "DbTest.h"
#include "SuiteClasses.h"
#include "TnDMDBXDataModel.h"
#include "nAplicacao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "vEscDPControlesTempoImpressao_U.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

void register_consultation(const QString& package, bool load);

namespace {

// Stands in for an application window's data module, since both the time manager and the print log
// need an object to book against. It answers with the class name and object type of a registration
// module, and the tests file its assignments under module code 6.
class Modulo : public TnDataModule {
public:
    QString ClassName() const override { return QStringLiteral("TvEscDMTarefa"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
};

class ControleTempo : public DbTest {
protected:
    void SetUp() override
    {
        suiteRegisterClasses();
        register_consultation(QStringLiteral("vEscApur"), true);
        DbTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one has to
        // check for it before touching the connection.
        if (IsSkipped())
            return;
        createSchema();
        nAplicacao::instance().setConexao(&con());
        nSetDialogs(&dialogos);
        con().exec("insert into TIPOFORMULARIO (CODIGOTIPOFORM, DESCRTIPOFORM, VALORCUSTO) values (1, 'Padrão', 0.05)");
        con().exec("insert into TIPOFORMULARIO (CODIGOTIPOFORM, DESCRTIPOFORM, VALORCUSTO) values (2, 'Formulário contínuo', 0.02)");
        con().exec("insert into TIPOFORMULARIO (CODIGOTIPOFORM, DESCRTIPOFORM, VALORCUSTO) values (3, 'Timbrado', 0.30)");
        ctrl = nDMPtr<TvEscDPControlesTempoImpressao>(new TvEscDPControlesTempoImpressao());
        ctrl->setConexao(&con());
        ctrl->DataModuleCreate();
        // Same day as the default of tempo(). With another date, bookings would not meet the
        // seeded rows and would show up as extra ones.
        ctrl->setDataReferencia(QDate(2025, 3, 10));
    }
    // The module goes first: its destruction still writes pending time, so it needs the
    // application object, the dialogs and the connection that are released after it.
    void TearDown() override
    {
        ctrl.reset();
        nSetDialogs(nullptr);
        nAplicacao::instance().reset();
        DbTest::TearDown();
    }

    // Seeds one row for user 1, in seconds, while the module takes its entries in milliseconds.
    void tempo(int empresa, int atividade, int origem, int segundos, const QDate& dia = QDate(2025, 3, 10))
    {
        con().query("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) "
                    "values (:d, :e, 1, :a, :o, :t)")
            .bind("d", dia).bind("e", empresa).bind("a", atividade).bind("o", origem).bind("t", segundos).exec();
    }
    // One text per row as company/activity, origin and seconds: "1/1 o4 1010" is company 1,
    // activity 1, origin 4, 1010 s. Date and user are left out, so a booking under the wrong day
    // or user shows as an additional row.
    QStringList tempos()
    {
        QStringList out;
        nQuery q(con(), "select CODIGOEMPRESA, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO from TEMPOUSO "
                        "order by CODIGOEMPRESA, CODIGOATIVIDADE, ORIGEMDADO");
        q.exec();
        while (q.next())
            out << QStringLiteral("%1/%2 o%3 %4").arg(q.asInt("CODIGOEMPRESA")).arg(q.asInt("CODIGOATIVIDADE"))
                        .arg(q.asInt("ORIGEMDADO")).arg(q.asInt("TEMPOUSO"));
        return out;
    }
    // One text per row: "1 vEscRRTarefa f1 a9 10p 3x Cadastro de Tarefas" is company 1, form type
    // 1, activity 9, 10 pages, 3 copies. The description comes last, so a row without one ends in
    // a blank that the expected texts must keep.
    QStringList impressoes()
    {
        QStringList out;
        nQuery q(con(), "select CODIGOEMPRESA, NOMERELAT, CODIGOTIPOFORM, CODIGOATIVIDADE, QTDEPAGINA, NUMEROVEZIMPRESSO, "
                        "DESCRRELAT from IMPRESSAORELAT order by CODIGOEMPRESA, NOMERELAT, CODIGOTIPOFORM");
        q.exec();
        while (q.next())
            out << QStringLiteral("%1 %2 f%3 a%4 %5p %6x %7").arg(q.asInt("CODIGOEMPRESA")).arg(q.asString("NOMERELAT"))
                        .arg(q.asInt("CODIGOTIPOFORM")).arg(q.asInt("CODIGOATIVIDADE")).arg(q.asInt("QTDEPAGINA"))
                        .arg(q.asInt("NUMEROVEZIMPRESSO")).arg(q.asString("DESCRRELAT"));
        return out;
    }
    // Gives the braces a type, so that a test can hold the batch in a variable: GravarTempo writes
    // gravadoMs back into the entries, and the tests read it afterwards.
    static std::vector<nEntradaTempo> lote(std::initializer_list<nEntradaTempo> e) { return e; }

    nScriptedDialogs dialogos;
    nDMPtr<TvEscDPControlesTempoImpressao> ctrl;
};

TEST_P(ControleTempo, BookingAddsToExactlyOneMeasuredRowAndInsertsOneWhenThereIsNone)
{
    tempo(1, 1, 1, 100);
    tempo(1, 1, 4, 1000);   // a measured row changed by hand, beside a measured one
    tempo(2, 1, 2, 50);     // typed and imported rows are never added to
    tempo(3, 1, 3, 70);
    auto e = lote({{1, 1, 10000}, {2, 1, 1600}, {3, 1, 400}, {4, 2, 2499}});
    ctrl->GravarTempo(e);
    // Company 1 gets its 10 s on the origin 4 row alone, 1000 + 10, and the origin 1 row stays at
    // 100. Company 2 has only a typed row, so a new origin 1 row takes its 2 s. Company 3 rounds
    // to 0 s and gets no row at all.
    EXPECT_EQ(tempos(), QStringList({"1/1 o1 100", "1/1 o4 1010", "2/1 o1 2", "2/1 o2 50", "3/1 o3 70", "4/2 o1 2"}));
    // What was booked, rounded to seconds; 400 ms is not booked and stays for the next time.
    EXPECT_EQ(e[0].gravadoMs, 10000);
    // 1600 ms is booked as 2 s, more than was measured. Reporting the rounded amount lets the
    // caller carry the difference of -400 ms into the next booking.
    EXPECT_EQ(e[1].gravadoMs, 2000);
    EXPECT_EQ(e[2].gravadoMs, 0);
    EXPECT_EQ(e[3].gravadoMs, 2000);
    EXPECT_TRUE(dialogos.log.isEmpty());
}

// Rows change between the calls, so a booking must not rely on what an earlier one found or
// inserted.
TEST_P(ControleTempo, ARowChangedBetweenTwoBookingsStillReceivesTheTime)
{
    auto e = lote({{1, 1, 10000}});
    ctrl->GravarTempo(e);
    con().exec("update TEMPOUSO set ORIGEMDADO = 4 where CODIGOEMPRESA = 1");   // changed by hand
    e = lote({{1, 1, 5000}});
    ctrl->GravarTempo(e);
    con().exec("delete from TEMPOUSO");   // deleted by hand: the next booking inserts again
    e = lote({{1, 1, 3000}});
    ctrl->GravarTempo(e);
    // Only the 3 s booked after the delete are there; the earlier 10 s and 5 s went with the
    // deleted row.
    EXPECT_EQ(tempos(), QStringList({"1/1 o1 3"}));
    con().exec("update TEMPOUSO set ORIGEMDADO = 4");
    e = lote({{1, 1, 2000}});
    ctrl->GravarTempo(e);
    EXPECT_EQ(tempos(), QStringList({"1/1 o4 5"}));
}

TEST_P(ControleTempo, TheManagerBooksThroughTheModuleAndKeepsWhatFailed)
{
    TnGerenteTempo* g = nAplicacao::instance().gerenteTempo();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->TempoOciosidade(), 600000);
    // The clock reads this local by reference, so assigning t moves time forward. It is read once
    // more when the module is destroyed, which is why the test resets ctrl itself while t still
    // exists.
    qint64 t = 0;
    g->setRelogio([&] { return t; });
    g->setIntervaloGravacao(0);
    Modulo janela;
    g->ativarJanela(&janela, 5);
    t = 61500;
    g->Gravar();
    EXPECT_EQ(tempos(), QStringList({"5/0 o1 62"}));
    // The table is gone: the booking fails, nothing is lost.
    t = 91500;
    con().exec("alter table TEMPOUSO rename to TEMPOUSO_X");
    EXPECT_THROW(g->Gravar(), EnError);
    con().exec("alter table TEMPOUSO_X rename to TEMPOUSO");
    g->Gravar();
    // 91.5 s in all round to 92. The 30 s of the failed attempt are included although the clock
    // has not moved since, so a failed booking must leave the pending time untouched.
    EXPECT_EQ(tempos(), QStringList({"5/0 o1 92"}));
    // Destroying the module books the rest and frees the manager.
    t = 100000;
    ctrl.reset();
    EXPECT_EQ(nAplicacao::instance().gerenteTempo(), nullptr);
    // The total follows the elapsed 100 s. Rounding each stretch by itself would give 62 + 30 + 9
    // = 101, so the rounding difference has to be carried from one booking to the next.
    EXPECT_EQ(tempos(), QStringList({"5/0 o1 100"}));
}

TEST_P(ControleTempo, IdleTimeComesFromTheSystemOptionsInMinutes)
{
    // The option is read while the module is being created, so the one from SetUp is dropped and
    // another built after the row exists. 3 minutes x 60000 = 180000 ms.
    ctrl.reset();
    con().exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, TEMPOOCIOSIDADE) values (1, 3)");
    ctrl = nDMPtr<TvEscDPControlesTempoImpressao>(new TvEscDPControlesTempoImpressao());
    ctrl->setConexao(&con());
    ctrl->DataModuleCreate();
    EXPECT_EQ(nAplicacao::instance().gerenteTempo()->TempoOciosidade(), 180000);
}

TEST_P(ControleTempo, ARowInsertedMeanwhileByAnotherWorkstationReceivesTheTime)
{
    // Another workstation inserts the row after this booking found it missing: the insert adds to that
    // row instead, and the transaction goes on.
    ctrl->setAntesDeInserir([&](const nEntradaTempo& e) {
        // Only company 1 meets the competing row. Company 2 then takes the plain insert, which
        // shows that the collision did not end the batch.
        if (e.codigoEmpresa == 1)
            ctrl->conexaoPropria().exec("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, "
                                        "ORIGEMDADO, TEMPOUSO) values ('2025-03-10', 1, 1, 1, 1, 500)");
    });
    auto e = lote({{1, 1, 30000}, {2, 1, 4000}});
    ctrl->GravarTempo(e);
    EXPECT_EQ(tempos(), QStringList({"1/1 o1 530", "2/1 o1 4"}));
    // Only the time added by this booking counts, not the 500 s that the other row already held.
    EXPECT_EQ(e[0].gravadoMs, 30000);
    EXPECT_EQ(e[1].gravadoMs, 4000);
}

TEST_P(ControleTempo, PrintingTheSameReportTwiceADayAddsToOneRow)
{
    Modulo dm;
    TnAction acao;
    acao.Name = "actTvEscDMTarefa";
    acao.Caption = "Cadastro de Tarefas";
    dm.setAction(&acao);
    con().query("insert into ATIVIDADEOBJETO (CODIGOMODULO, CODIGOOBJETO, CODIGOATIVIDADE) values (6, :o, 9)")
        .bind("o", TvEscDPControlesTempoImpressao::CodigoObjeto(dm)).exec();
    nAfterPrintInfo info;
    info.relatorio = "vEscRRTarefa";
    info.dataModule = &dm;
    info.impressora = "Laser do escritório";
    info.porta = "LPT1:";
    info.copias = 2;
    info.paginasPorEmpresa = {{"1", 3}, {"", 0}, {"12A", 5}};
    // Goes through the print data model instead of calling the module, so it also proves that the
    // module receives the print event from there.
    TnDMDBXDataModel::instance().AfterPrint(info);
    info.copias = 1;
    info.paginasPorEmpresa = {{"1", 4}};
    TnDMDBXDataModel::instance().AfterPrint(info);
    // Pages are multiplied by copies: company 1 has 3 x 2 + 4 x 1 = 10 pages and 2 + 1 = 3 copies.
    // Company 0 collects the blank code, whose 0 pages count as 1, and the invalid "12A": (1 + 5)
    // x 2 = 12 pages and 2 + 2 = 4 copies.
    EXPECT_EQ(impressoes(), QStringList({"0 vEscRRTarefa f1 a9 12p 4x Cadastro de Tarefas",
                                         "1 vEscRRTarefa f1 a9 10p 3x Cadastro de Tarefas"}));
    EXPECT_EQ(dm.CodigoAtividade(), 9);   // stored back into the module
    ASSERT_EQ(dialogos.log.size(), 1);
    EXPECT_TRUE(dialogos.log[0].contains("Código da empresa \"12A\" inválido.")) << dialogos.log[0].toStdString();
}

TEST_P(ControleTempo, FilesPdfAndXpsPrintersLogNothing)
{
    struct Caso { const char* impressora; const char* porta; };
    // Where the printer is "Laser" the port alone has to decide; with the USB ports it is the
    // printer's name.
    for (const Caso c : {Caso{"Laser", "FILE:"}, Caso{"Laser", "xpsport:"}, Caso{"Microsoft Print to PDF", "USB001"},
                         Caso{"Laser", "PDF:"}, Caso{"Microsoft XPS Document Writer", "USB002"}}) {
        nAfterPrintInfo info;
        info.relatorio = "vEscRRTarefa";
        info.impressora = c.impressora;
        info.porta = c.porta;
        info.paginasPorEmpresa = {{"1", 1}};
        ctrl->npqDBXDataModelAfterPrint(info);
    }
    EXPECT_TRUE(impressoes().isEmpty());
}

TEST_P(ControleTempo, TheFormTypeComesFromTheReportTheObjectOrTheCharacterMode)
{
    nAfterPrintInfo info;
    info.relatorio = "vEscRRA";
    info.impressora = "Matricial";
    info.porta = "LPT1:";
    info.paginasPorEmpresa = {{"1", 1}};
    info.modoCaractere = true;   // form type 1 in character mode is the continuous form
    ctrl->npqDBXDataModelAfterPrint(info);
    info.modoCaractere = false;
    info.relatorio = "vEscRRB";
    info.tipoFormulario = "Timbrado";
    ctrl->npqDBXDataModelAfterPrint(info);
    info.relatorio = "vEscRRC";
    info.tipoFormulario = "3";
    Modulo dm;
    con().query("insert into TIPOFORMULARIOOBJETO (CODIGOMODULO, CODIGOOBJETO, CODIGOTIPOFORM) values (6, :o, 2)")
        .bind("o", TvEscDPControlesTempoImpressao::CodigoObjeto(dm)).exec();
    info.dataModule = &dm;   // the object's form type wins
    ctrl->npqDBXDataModelAfterPrint(info);
    // The first report names no type, so it starts from 1 and character mode turns that into 2.
    // "Timbrado" is found by its description as 3. The last asks for "3" but its object is
    // assigned 2.
    EXPECT_EQ(impressoes(), QStringList({"1 vEscRRA f2 a0 1p 1x ", "1 vEscRRB f3 a0 1p 1x ", "1 vEscRRC f2 a0 1p 1x "}));
    // Without an object, the type named by the report decides again, so the unknown name is really
    // looked up.
    info.dataModule = nullptr;
    info.tipoFormulario = "Inexistente";
    try {
        ctrl->npqDBXDataModelAfterPrint(info);
        ADD_FAILURE() << "an unknown form type must be refused";
    } catch (const EnError& e) {
        EXPECT_EQ(e.message(), "Problema na gravação do log de impressão\r\n\r\nTipo de formulário não encontrado: Inexistente");
    }
}

TEST_P(ControleTempo, TheTreeListsEveryObjectAndSavesTheAssignments)
{
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath("rel");
    QFile f(pasta.filePath("rel/vEscRRExterno.nrw"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString ini = pasta.filePath("vesc.ini");
    {
        // The inner block closes the file at its end, so the settings are on disk before
        // CriarActions reads them.
        QFile i(ini);
        ASSERT_TRUE(i.open(QIODevice::WriteOnly));
        i.write(QStringLiteral("[ZurorIdevivod]\nRelatorio=%1\n").arg(pasta.filePath("rel")).toUtf8());
    }
    ctrl->setArquivoConfiguracao(ini);
    ctrl->CriarActions();
    const long long codigo = TvEscDPControlesTempoImpressao::CodigoObjeto(QStringLiteral("actTvEscDPControlesTempoImpressao"));
    auto* proprio = ctrl->FindObjeto(6, codigo);
    ASSERT_NE(proprio, nullptr);
    // A node's name is an 8-character module prefix followed by the object's name, and the code is
    // computed from the part after the prefix.
    EXPECT_EQ(proprio->nome.left(8), TvEscDPControlesTempoImpressao::PrefixoModulo(6));
    EXPECT_EQ(TvEscDPControlesTempoImpressao::CodigoObjeto(proprio->nome.mid(8)), codigo);
    auto* externo = ctrl->FindObjeto(3, TvEscDPControlesTempoImpressao::CodigoObjeto(QStringLiteral("vEscRRExterno")));
    ASSERT_NE(externo, nullptr);
    EXPECT_EQ(externo->editor, TvEscDPControlesTempoImpressao::EditorAtividadeFormulario);

    con().query("insert into ATIVIDADEOBJETO (CODIGOMODULO, CODIGOOBJETO, CODIGOATIVIDADE) values (6, :o, 4)").bind("o", codigo).exec();
    // Loads the saved assignments into the nodes that already exist, so the pointers found before
    // stay good.
    ctrl->AbrirNodes();
    EXPECT_EQ(proprio->atividade, 4);
    proprio->atividade = -1;   // none: the row goes
    externo->atividade = 2;
    externo->tipoForm = 3;
    ctrl->ExecutarProcesso();
    EXPECT_TRUE(PegarValorCampo(con(), "ATIVIDADEOBJETO", "CODIGOATIVIDADE", "CODIGOMODULO = 6").isNull());
    EXPECT_EQ(PegarValorCampo(con(), "ATIVIDADEOBJETO", "CODIGOATIVIDADE", "CODIGOMODULO = 3").toInt(), 2);
    EXPECT_EQ(PegarValorCampo(con(), "TIPOFORMULARIOOBJETO", "CODIGOTIPOFORM", "CODIGOMODULO = 3").toInt(), 3);
    // Ordered by description, not by code.
    EXPECT_EQ(ctrl->ListaTiposFormulario(), QStringList({"2 - Formulário contínuo", "1 - Padrão", "3 - Timbrado"}));
}

} // namespace

VESC_DB_TEST_SUITE(ControleTempo);
