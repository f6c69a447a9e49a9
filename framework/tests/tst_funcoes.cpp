/*
 * Tests the shared helper functions in two groups. The first needs no database: reading Brazilian
 * numbers, dates and durations, rounding, counting months and keeping settings per user in an ini
 * file. The second runs on a connection and covers MoverRegistro, which reorders rows within a
 * group, and TGravador, which writes a batch of records by key in one transaction. Both database
 * tests read the table again with a separate query, so they check what was stored and not what the
 * objects hold in memory.
 */
#include "DbTest.h"
#include "TGravador.h"
#include "TnClientDataSet.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nSQL.h"

#include <QTemporaryDir>

TEST(Funcoes, TemDadosSpeaksOnlyWithSomethingToSay)
{
    EXPECT_EQ(TemDados("Mes: 03/2025 - ", {}), "");
    EXPECT_EQ(TemDados("Mes: 03/2025 - ", {"", "  "}), "");
    // Blank messages are dropped without leaving an empty line, and the prefix appears once,
    // before the first one.
    EXPECT_EQ(TemDados("Mes: 03/2025 - ", {"Sem dados", "", "Fim"}), "Mes: 03/2025 - Sem dados\nFim");
}

TEST(Funcoes, StrToFloatReadsTheBrazilianWay)
{
    // A lone point followed by fewer than three digits is a decimal point, so 1.5 stays 1.5, while
    // the points in 1.234.567 are groups. Empty text is zero here, although nDecimal::parse
    // refuses it.
    const struct {
        const char* texto;
        const char* valor;
    } casos[] = {{"1.234,56", "1234.56"}, {"-0,5", "-0.5"}, {"12", "12"}, {"", "0"}, {"1.234.567", "1234567"},
                 {"1.5", "1.5"}, {" 10,00 ", "10"}, {"-12.345.678,", "-12345678"}, {"+1.000,5", "1000.5"}};
    for (const auto& c : casos)
        EXPECT_EQ(nStrToFloat(c.texto), nDecimal::parse(c.valor)) << c.texto;
    // Groups must be well formed: 1234.567,8 has four digits before the first point and 1.23.456,7
    // has a group of two.
    for (const char* ruim : {"abc", "1,2,3", "1.23,4.5", "12a", "1234.567,8", "1.23.456,7"})
        EXPECT_THROW(nStrToFloat(ruim), EnError) << ruim;
}

TEST(Funcoes, MontarTipoDataBringsScreenTextToStoredText)
{
    // Times become seconds: 123:04:05 is 442800 + 240 + 5 = 443045, and two parts are hours and
    // minutes, so 0:30 is 1800. The sign covers the whole time, seconds included. Text that does
    // not fit the type, such as 12:75:00 or 31/02/2025, comes back unchanged. The very long hours
    // check that the count does not stop at 32 bits.
    const struct {
        const char* texto;
        int tipo;
        const char* esperado;
    } casos[] = {
        {"123:04:05", ntmTempo, "443045"}, {"0:30", ntmTempo, "1800"}, {"-1:00:00", ntmTempo, "-3600"},
        {"12:75:00", ntmTempo, "12:75:00"}, {"", ntmTempo, ""}, {"abc", ntmTempo, "abc"}, {"0:5", ntmTempo, "300"},
        {"1:00:", ntmTempo, "1:00:"}, {"1:2:3:4", ntmTempo, "1:2:3:4"}, {"--1:00", ntmTempo, "--1:00"}, {"7", ntmTempo, "7"},
        {"1:000", ntmTempo, "1:000"}, {"100000000000000:00", ntmTempo, "360000000000000000"},
        {"-1000000000000000:00:01", ntmTempo, "-3600000000000000001"},
        {"31/03/2025", ntmData, "2025-03-31"}, {"31/02/2025", ntmData, "31/02/2025"},
        {"01/03/2025 08:30", ntmDataHora, "2025-03-01 08:30:00"}, {"1.234,50", ntmDecimal, "1234.5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MontarTipoData(c.texto, c.tipo), c.esperado) << c.texto;
    // Starts as true so that the false below can only come from toInt. Unreadable text stays
    // non-numeric, which lets a caller notice it.
    bool ok = true;
    MontarTipoData("sem tempo", ntmTempo).toInt(&ok);
    EXPECT_FALSE(ok);
}

TEST(Funcoes, RoundingDivisionAndMonths)
{
    // Cents, half away from zero.
    const struct {
        const char* v;
        int casas;
        const char* r;
    } arred[] = {{"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.344999", 2, "2.34"}, {"0.005", 2, "0.01"},
                 {"12.5", 0, "13"}, {"-12.5", 0, "-13"}};
    for (const auto& c : arred)
        EXPECT_EQ(RoundValor(nDecimal::parse(c.v), c.casas), nDecimal::parse(c.r)) << c.v;
    EXPECT_EQ(RoundValor(nDecimal::parse("7.125")).toString(2), "7.13");

    // A zero divisor gives zero here, whereas nDecimal::divide throws for it.
    EXPECT_EQ(Dividir(nDecimal(10), nDecimal(0)), nDecimal(0));
    EXPECT_EQ(Dividir(nDecimal(10), nDecimal(4), 2), nDecimal::parse("2.5"));
    EXPECT_EQ(Dividir(nDecimal(2), nDecimal(3), 2), nDecimal::parse("0.67"));

    // Calendar months touched are counted, both ends included and days ignored: 30 November to 1
    // February touches November, December, January and February, so 4.
    const struct {
        QDate de, ate;
        int meses;
    } periodos[] = {{{2025, 1, 15}, {2025, 3, 10}, 3}, {{2025, 3, 1}, {2025, 3, 31}, 1}, {{2024, 11, 30}, {2025, 2, 1}, 4},
                    {{2025, 5, 5}, {2025, 5, 5}, 1}};
    for (const auto& p : periodos)
        EXPECT_EQ(MonthsBetween(p.de, p.ate), p.meses) << p.de.toString().toStdString();
    // An end before the start is refused, as is a null date; neither yields zero or a negative
    // count.
    EXPECT_THROW(MonthsBetween({2025, 3, 1}, {2025, 2, 28}), EnError);
    EXPECT_THROW(MonthsBetween({}, {2025, 2, 28}), EnError);
}

TEST(Funcoes, DurationsAsHours)
{
    EXPECT_EQ(ConverteSegundoEmHoraStr(3725), "01:02:05");
    // The number of h letters is the least width of the hours, padded with zeros. Hours do not
    // wrap at 24 and are never cut, so 400 hours still show in full with %hh.
    EXPECT_EQ(ConverteSegundoEmHoraStr(3725, "%hhhhh:%mm:%ss"), "00001:02:05");
    EXPECT_EQ(ConverteSegundoEmHoraStr(400 * 3600 + 59, "%hh:%mm:%ss"), "400:00:59");
    EXPECT_EQ(ConverteSegundoEmHoraStr(0, "%hh:%mm:%ss"), "00:00:00");
    // The sign is written before the padded hours, so -90 seconds is -00:01:30 even though the
    // hour part is zero.
    EXPECT_EQ(ConverteSegundoEmHoraStr(-90), "-00:01:30");
    EXPECT_EQ(ConverteMinutoEmHoraStr(135, "%hh:%mm"), "02:15");
    EXPECT_EQ(ConverteMinutoEmHoraStr(0, "%hh:%mm"), "00:00");
    // Only the parts behind a percent sign are replaced; the plain h and min stay as text.
    EXPECT_EQ(ConverteMinutoEmHoraStr(61, "%hhh h %mm min"), "001 h 01 min");
    // Round trip with the screen-text reader.
    EXPECT_EQ(MontarTipoData(ConverteSegundoEmHoraStr(443045, "%hhhhh:%mm:%ss"), ntmTempo), "443045");
}

TEST(Funcoes, StoredDatesAreReadInEitherForm)
{
    struct Caso { QVariant valor; QDate esperada; };
    // Text may be in ISO or Brazilian form, and a time after the date is ignored. An impossible
    // day, malformed text or a null value gives an invalid QDate, not an exception.
    const Caso casos[] = {
        {QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {QStringLiteral(" 2025-03-10 12:30:00"), QDate(2025, 3, 10)},   // a timestamp's date
        {QStringLiteral("2023-02-29"), QDate()},                         // no such day
        {QStringLiteral("2025-1a-10"), QDate()},
        {QStringLiteral("10/03/2025"), QDate(2025, 3, 10)},
        {QStringLiteral(""), QDate()},
        {QVariant(QDate(2025, 12, 31)), QDate(2025, 12, 31)},
        {QVariant(), QDate()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(nToDate(c.valor), c.esperada) << c.valor.toString().toStdString();
}

TEST(Funcoes, StoredTimestampsAreReadInEachForm)
{
    struct Caso { QVariant valor; QDateTime esperada; };
    const QDate d(2025, 3, 31);
    // Missing parts of the time count as zero, so a date alone is midnight. An impossible day
    // invalidates the whole value instead of rolling over into March.
    const Caso casos[] = {
        {QStringLiteral("2025-03-31 10:15:30.250"), QDateTime(d, QTime(10, 15, 30, 250))},
        {QStringLiteral("2025-03-31 10:15:30"), QDateTime(d, QTime(10, 15, 30))},
        {QStringLiteral("2025-03-31T10:15:30"), QDateTime(d, QTime(10, 15, 30))},
        {QStringLiteral("2025-03-31 10:15"), QDateTime(d, QTime(10, 15))},
        {QStringLiteral("2025-03-31"), QDateTime(d, QTime(0, 0))},
        {QStringLiteral("2025-02-30 10:15:30"), QDateTime()},                                   // no such day
        {QVariant(QDateTime(d, QTime(8, 0))), QDateTime(d, QTime(8, 0))},
        {QVariant(), QDateTime()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(nToDateTime(c.valor), c.esperada) << c.valor.toString().toStdString();
}

TEST(Funcoes, ModuleSettingsFileKeepsUserSections)
{
    QTemporaryDir dir;
    // Sends the settings file to a temporary folder, so it must be set before the first
    // CriarINIModuloCfg call. It is removed at the end so later tests do not inherit a deleted
    // folder.
    qputenv("VESC_CONFIG_DIR", dir.path().toUtf8());
    {
        auto ini = CriarINIModuloCfg("vEscCal");
        ini->beginGroup(PegarSectionUsuario(3, "frmAgenda"));
        ini->setValue("EscalaTempo", 15);
        ini->endGroup();
        ini->sync();
        EXPECT_EQ(ini->status(), QSettings::NoError);
    }
    // Opened anew so that the value is fetched through a second settings object. User 4 has no
    // entry and gets the default of 30, which shows that sections are separate per user.
    auto ini = CriarINIModuloCfg("vEscCal");
    EXPECT_EQ(ini->value(PegarSectionUsuario(3, "frmAgenda") + "/EscalaTempo", 30).toInt(), 15);
    EXPECT_EQ(ini->value(PegarSectionUsuario(4, "frmAgenda") + "/EscalaTempo", 30).toInt(), 30);
    EXPECT_TRUE(QFile::exists(dir.path() + "/vEscCal.ini"));
    // A module name with path parts is refused, as it would place the file outside the settings
    // folder.
    EXPECT_THROW(CriarINIModuloCfg("../fora"), EnError);
    qunsetenv("VESC_CONFIG_DIR");
}

// ---------------------------------------------------------------- on the database

class FuncoesDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        con().exec("create table TSTATA (CODIGOEMPRESA smallint not null, DATAATA date not null, SEQATA smallint not null, "
                   "DESCR varchar(20), primary key (CODIGOEMPRESA, DATAATA, SEQATA))");
    }
    void ata(int emp, const QDate& d, int seq, const QString& descr)
    {
        con().query("insert into TSTATA values (:e, :d, :s, :x)").bind("e", emp).bind("d", d).bind("s", seq).bind("x", descr).exec();
    }
    // Gives each row as sequence plus description, for example 2A, so one comparison covers both
    // the order and the numbering.
    QStringList ordem(int emp, const QDate& d)
    {
        auto q = con().query("select SEQATA, DESCR from TSTATA where CODIGOEMPRESA = :e and DATAATA = :d order by SEQATA");
        q.bind("e", emp).bind("d", d).exec();
        QStringList out;
        while (q.next())
            out << QString::number(q.asInt("SEQATA")) + q.asString("DESCR");
        return out;
    }
};

TEST_P(FuncoesDb, MoverRegistroSwapsWithTheNeighbourGapFree)
{
    const QDate d(2025, 3, 10), outra(2025, 4, 1);
    // The sequences have gaps (2, 5, 9), and rows X and Y sit in other groups, one differing by
    // date and one by company.
    ata(1, d, 2, "A");
    ata(1, d, 5, "B");
    ata(1, d, 9, "C");
    ata(1, outra, 1, "X");
    ata(2, d, 1, "Y");
    TnClientDataSet cds;
    cds.setConexao(&con());
    cds.CommandText = "select t_t.CODIGOEMPRESA, t_t.DATAATA, t_t.SEQATA, t_t.DESCR from TSTATA t_t "
                      "order by t_t.CODIGOEMPRESA, t_t.DATAATA, t_t.SEQATA";
    // The key ends in the sequence column; the columns before it form the group within which rows
    // move.
    cds.setKeyFields("CODIGOEMPRESA;DATAATA;SEQATA");
    cds.Open();
    ASSERT_TRUE(cds.Locate("DESCR", "C"));
    // C moves above B and the group is renumbered from 1: A 2, B 5, C 9 becomes A 1, C 2, B 3. A
    // move past either end returns false and changes nothing.
    EXPECT_TRUE(MoverRegistro("acima", cds, "DATAATA"));
    EXPECT_EQ(ordem(1, d), (QStringList{"1A", "2C", "3B"}));
    EXPECT_EQ(cds["DESCR"].asString(), "C") << "the moved row stays current";
    EXPECT_TRUE(MoverRegistro("acima", cds, "DATAATA"));
    EXPECT_EQ(ordem(1, d), (QStringList{"1C", "2A", "3B"}));
    EXPECT_FALSE(MoverRegistro("acima", cds, "DATAATA")) << "already first";
    EXPECT_TRUE(MoverRegistro("abaixo", cds, "SEQATA"));   // the sequence column itself names the same
    EXPECT_EQ(ordem(1, d), (QStringList{"1A", "2C", "3B"}));
    ASSERT_TRUE(cds.Locate("DESCR", "B"));
    EXPECT_FALSE(MoverRegistro("abaixo", cds, "DATAATA")) << "already last";
    // Other groups are untouched.
    EXPECT_EQ(ordem(1, outra), (QStringList{"1X"}));
    EXPECT_EQ(ordem(2, d), (QStringList{"1Y"}));
    EXPECT_FALSE(con().InTransaction());

    cds.Edit();
    // Moving is refused while the row is being edited. The Cancel that follows matters, since
    // otherwise the next two checks could throw for this reason and not for their own: an unknown
    // direction and a column outside the key.
    EXPECT_THROW(MoverRegistro("acima", cds, "DATAATA"), EnError);
    cds.Cancel();
    EXPECT_THROW(MoverRegistro("lado", cds, "DATAATA"), EnError);
    EXPECT_THROW(MoverRegistro("acima", cds, "DESCR"), EnError);
}

TEST_P(FuncoesDb, GravadorInsertsOrUpdatesByKeyInOneTransaction)
{
    con().exec("create table TSTTOTAL (CODIGOEMPRESA smallint not null, DATAUSO date not null, CUSTOFIXO numeric(15,2), "
               "TEMPOUSO integer, primary key (CODIGOEMPRESA, DATAUSO))");
    con().exec("insert into TSTTOTAL values (1, '2025-03-01', 10, 60)");
    // Builds one record. Field names are in mixed case while the table uses capitals, and chave
    // names the fields that decide between insert and update.
    auto lanc = [](int emp, const QDate& d, const char* custo, int tempo) {
        nLancamento l;
        l.set("CodigoEmpresa", emp);
        l.set("DataUso", d);
        l.set("CustoFixo", QVariant::fromValue(nDecimal::parse(custo)));
        l.set("TempoUso", tempo);
        l.chave = QStringList{"CodigoEmpresa", "DataUso"};
        return l;
    };
    const QDate mar(2025, 3, 1), abr(2025, 4, 1);
    TGravador g(con(), "TSTTOTAL");
    // Company 1 in March already exists, so it is updated and the other two are inserted. The
    // update replaces the values: 10 and 60 become 12.34 and 90, not a sum.
    auto r = g.GravarLancamento({lanc(1, mar, "12.34", 90), lanc(2, mar, "0.1", 30), lanc(1, abr, "5", 0)});
    EXPECT_EQ(r.inseridos, 2);
    EXPECT_EQ(r.atualizados, 1);
    auto q = con().query("select CODIGOEMPRESA, DATAUSO, CUSTOFIXO, TEMPOUSO from TSTTOTAL order by DATAUSO, CODIGOEMPRESA");
    q.exec();
    QStringList linhas;
    while (q.next())
        linhas << QString("%1 %2 %3 %4").arg(q.asInt("CODIGOEMPRESA")).arg(q.asDate("DATAUSO").toString("MM/yyyy"),
                                                q.asDecimal("CUSTOFIXO").toString(2)).arg(q.asInt("TEMPOUSO"));
    EXPECT_EQ(linhas, (QStringList{"1 03/2025 12.34 90", "2 03/2025 0.10 30", "1 04/2025 5.00 0"}));

    // A failing record rolls every record back: nothing half written; inside a caller's transaction
    // the caller's earlier work survives when it goes on.
    nLancamento ruim = lanc(3, mar, "1", 1);
    ruim.set("TempoUso", QString("não é número"));
    // PostgreSQL refuses the text in an integer column by itself.
    if (!isPg())
        ruim.set("CodigoEmpresa", QVariant());   // SQLite takes any text: a null key fails there
    // The valid record for company 4 comes first, so its absence afterwards proves that work
    // already done was undone, and that the transaction did not stay open.
    EXPECT_THROW(g.GravarLancamento({lanc(4, mar, "1", 1), ruim}), EnDatabaseError);
    EXPECT_TRUE(PegarValorCampo(con(), "TSTTOTAL", "CODIGOEMPRESA", "CODIGOEMPRESA = 4").isNull());
    EXPECT_FALSE(con().InTransaction());

    nLancamento semChave = lanc(5, mar, "1", 1);
    // Without key fields there is nothing to match a row by, so the record is refused with
    // EnError.
    semChave.chave.clear();
    EXPECT_THROW(g.GravarLancamento({semChave}), EnError);
}

VESC_DB_TEST_SUITE(FuncoesDb);
