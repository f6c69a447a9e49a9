// The demo office's metering configurations and module records, counted by the calculation.
#include "CalcFixture.h"

#include "SuiteDemo.h"
#include "SuiteDemoModulos.h"
#include "nExceptions.h"

#include <QMap>

void register_configuration(const QString& package, bool load);

class CalcDemo : public CalcTest {
protected:
    // Unregistering here and not at the end of the test also covers a test that stops early, so
    // the package does not stay registered for the tests that follow.
    void TearDown() override
    {
        register_configuration(QStringLiteral("vEscPar"), false);
        CalcTest::TearDown();
    }
    // Gives -1 when the query returns no row, a value no count can have, so a comparison with a
    // real count fails.
    qint64 contar(const QString& sql)
    {
        nQuery q(con(), sql);
        q.exec();
        return q.next() ? q.value(0).toLongLong() : -1;
    }
};

TEST_P(CalcDemo, TheDemoMonthIsCountedFamilyByFamily)
{
    register_configuration(QStringLiteral("vEscPar"), true);
    // The demo data is for March, outside the fixture's default January, so every calculation
    // below has to pass the period.
    SuiteDemoOptions opt;
    opt.year = 2025;
    opt.month = 3;
    suiteGerarEscritorioDemo(con(), opt);

    const QString periodo = QStringLiteral("pDataIni=2025-03-01 pDataFim=2025-03-31");
    const QStringList linhas = calcular(periodo + QStringLiteral(" pCodigoCfgApont=1"));
    EXPECT_EQ(motor().rModulos(), QStringLiteral("2;4;3;7;5;13;14"));
    // Adds up the three counters over all companies, establishments, users and origins, which
    // makes the totals comparable with a plain count of rows.
    QMap<int, qint64> porSub;
    for (const auto& l : motor().linhas())
        porSub[l.codigoModulo] += l.qtdadeDigit + l.qtdadeImport + l.qtdadeAutom;
    // A subdivision without any line reads as 0 and fails here too.
    for (int s : {1, 20, 21, 40, 41, 42, 43, 44, 46, 47, 48, 60, 62, 65, 80, 100, 102, 120, 122})
        EXPECT_GT(porSub.value(s), 0) << "subdivision " << s;
    EXPECT_FALSE(porSub.contains(121)) << "protocol items are counted under 120";

    // Families counted by the database agree with plain counts of the month.
    const QString mes = QStringLiteral(" between '2025-03-01' and '2025-03-31'");
    // Only inventories with reason 1 belong to subdivision 80, so the plain count needs the same
    // filter.
    EXPECT_EQ(porSub.value(80), contar("select count(*) from LCTOINV where MOTIVOINVENTARIO = 1 and DATAINVENT" + mes));
    // Subdivision 40 covers two tables, so its total is the sum of both counts.
    EXPECT_EQ(porSub.value(40), contar("select count(*) from LCTOFISENT where DATALCTOFIS" + mes)
                                    + contar("select count(*) from LCTOFISSAI where DATALCTOFIS" + mes));
    EXPECT_EQ(porSub.value(120), contar("select count(*) from PROTOCOLO where DATALCTOPRO" + mes));
    // These rows are matched by a start date equal to the first day of the month, not by a range.
    EXPECT_EQ(porSub.value(102), contar("select count(*) from PATRIMONIOENCCTB where DATAINICIAL = '2025-03-01'"));

    // Without consolidation, double entry or managerial entries, every entry of the month counts once.
    con().exec("update CFGAPONTMODULO set CONSOLIDCONTACAIXA = '0', CONTARLCTOGER = '0' where CODIGOCFGAPONT = 1");
    // The returned texts are not needed; the sum below reads the engine's lines, which now reflect
    // the changed configuration.
    calcular(periodo + QStringLiteral(" pCodigoCfgApont=1"));
    qint64 ctb = 0;
    for (const auto& l : motor().linhas())
        if (l.codigoModulo == 1)
            ctb += l.qtdadeDigit + l.qtdadeImport + l.qtdadeAutom;
    EXPECT_EQ(ctb, contar("select count(*) from LCTOCTB where DATALCTOCTB" + mes));

    // The second configuration: per establishment and by typing time.
    const QStringList porFilial = calcular(periodo + QStringLiteral(" pCodigoCfgApont=2"));
    // No parameter asks for detail by establishment, so the engine must have taken it from the
    // configuration itself.
    EXPECT_EQ(motor().rModulos(), QStringLiteral("2;3;5"));
    EXPECT_TRUE(motor().detalharEstab());
    EXPECT_FALSE(porFilial.isEmpty());
    // The same run twice gives the same lines.
    EXPECT_EQ(calcular(periodo + QStringLiteral(" pCodigoCfgApont=2")), porFilial);
}

TEST_P(CalcDemo, GeneratorVolumesFollowTheOptions)
{
    registros({"USUARIO CODIGOUSUARIO=1 NOMEUSUARIO=Ana", "USUARIO CODIGOUSUARIO=2 NOMEUSUARIO=Bia",
               "ESTAB CODIGOEMPRESA=1 CODIGOESTAB=1", "ESTAB CODIGOEMPRESA=1 CODIGOESTAB=2",
               "ESTAB CODIGOEMPRESA=2 CODIGOESTAB=1"});
    // The options ask for exact volumes: 3000 accounting entries, and 700 fiscal ones shared
    // between the two fiscal tables. Both the returned summary and the tables must show them.
    SuiteOpcoesModulos opt;
    opt.inicio = QDate(2025, 1, 1);
    opt.fim = QDate(2025, 2, 28);
    opt.lancamentosCtb = 3000;
    opt.lancamentosFis = 700;
    const SuiteResumoModulos r = suiteGerarRegistrosModulos(con(), opt);
    EXPECT_EQ(r.lctoCtb, 3000);
    EXPECT_EQ(r.lctoFis, 700);
    EXPECT_EQ(contar("select count(*) from LCTOCTB"), 3000);
    EXPECT_EQ(contar("select count(*) from LCTOFISENT") + contar("select count(*) from LCTOFISSAI"), 700);
    EXPECT_GT(r.folha, 0);
    EXPECT_GT(r.tributos, 0);
    EXPECT_GT(r.protocolo, 0);
    // Both ends of the range are allowed; a single entry before 1 January or after 28 February
    // fails the test.
    EXPECT_EQ(contar("select count(*) from LCTOCTB where DATALCTOCTB < '2025-01-01' or DATALCTOCTB > '2025-02-28'"), 0);
    // Users and establishments still exist at this point, so the error must come from the default
    // options and not from missing base records.
    EXPECT_THROW(suiteGerarRegistrosModulos(con(), SuiteOpcoesModulos{}), EnError);
}

VESC_DB_TEST_SUITE(CalcDemo);
