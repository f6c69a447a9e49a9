#include "CustoProcessoTest.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "vEscDPAnaliseCustoTempo_U.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Companies 1 to 4; 2 and 4 have an organisation configuration. March 2024: fixed costs 60,00 + 40,01;
// 1000 seconds each for companies 1, 2 and 3, 5000 booked to no company (0), none for 4; company 2 has
// 12,50 of variable costs. April: 50,00 of fixed costs, time only for company 1.
class ApurarCusto : public CustoProcessoTest {
protected:
    void SetUp() override
    {
        CustoProcessoTest::SetUp();
        if (IsSkipped())
            return;
        const char* sql[] = {
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Um')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Dois')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (3, 'Três')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (4, 'Quatro')",
            "insert into CFGEMPRESAORG (CODIGOEMPRESA, MARGEMLUCRO, COMPLEXIDADE) values (2, 10, 1)",
            "insert into CFGEMPRESAORG (CODIGOEMPRESA, MARGEMLUCRO, COMPLEXIDADE) values (4, 15, 1)",
            "insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, VALORCUSTO) "
            "values (2, 2, '1.01', 'Aluguel', 0)",
            "insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, VALORCUSTO) "
            "values (3, 2, '1.02', 'Energia', 0)",
        };
        for (const char* s : sql)
            con().exec(s);
        fixo(QDate(2024, 3, 1), 2, "60");
        fixo(QDate(2024, 3, 1), 3, "40,01");
        fixo(QDate(2024, 4, 1), 2, "50");
        tempo(QDate(2024, 3, 4), 1, 1, 600);
        tempo(QDate(2024, 3, 20), 1, 1, 400);
        tempo(QDate(2024, 3, 5), 2, 1, 1000);
        tempo(QDate(2024, 3, 31), 3, 2, 1000);
        tempo(QDate(2024, 3, 6), 0, 1, 5000);
        tempo(QDate(2024, 4, 2), 1, 1, 7200);
        con().exec("insert into CUSTOESCRITAPONT (DATACUSTO, CODIGOEMPRESA, CODIGOCUSTOESCRIT, SEQAPONT, VALORUNITCUSTO, "
                   "QTDECUSTO, TOTALCUSTO) values ('2024-03-15', 2, 3, 1, 2.5, 5, 12.5)");
    }
    void fixo(const QDate& compet, int custo, const char* valor)
    {
        nQuery q(con(), "insert into CUSTOESCRITFIXO (COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, VALORCUSTO) values (:c, :i, 1, :v)");
        q.bind("c", compet).bind("i", custo).bind("v", nDecimal::parse(valor)).exec();
    }
    void tempo(const QDate& dia, int empresa, int usuario, int segundos)
    {
        nQuery q(con(), "insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) "
                        "values (:d, :e, :u, 1, 2, :t)");
        q.bind("d", dia).bind("e", empresa).bind("u", usuario).bind("t", segundos).exec();
    }
    TnDMPowerParam& apurar(const QString& ini, const QString& fim, const QString& empresas, int modo)
    {
        TnDMPowerParam& p = processo("TvEscDPApurarCusto");
        p.SetParam("pDataInicial", ini);
        p.SetParam("pDataFinal", fim);
        p.SetParam("pCodigoEmpresa", empresas);
        p.SetParam("pRateioHoras", QString::number(modo));
        return p;
    }
    // TOTALCUSTO as "company mm/yyyy seconds fixed total" lines in key order.
    QStringList totais()
    {
        QStringList out;
        nQuery q(con(), "select CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL from TOTALCUSTO order by DATAUSO, CODIGOEMPRESA");
        q.exec();
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toDate().toString("MM/yyyy"))
                       .arg(q.value(2).toLongLong())
                       .arg(nDecimal::fromVariant(q.value(3)).toString(2), nDecimal::fromVariant(q.value(4)).toString(2));
        return out;
    }
    nDecimal somaFixo(const QDate& mes)
    {
        nQuery q(con(), "select sum(CUSTOFIXO) from TOTALCUSTO where DATAUSO = :d");
        q.bind("d", mes).exec();
        return q.next() ? nDecimal::fromVariant(q.value(0)) : nDecimal();
    }
};

TEST_P(ApurarCusto, CadaModoSomaOCustoFixoDoMesComOsCentavosNaUltimaEmpresa)
{
    const struct {
        int modo;
        QStringList esperado;
    } casos[] = {
        // 100,01 x 1000 / 3000 = 33,3366... -> 33,34 twice; company 3 takes the rest. Company 0's time and
        // company 4 (no time) count for nobody.
        {1, {"1 03/2024 1000 33.34 33.34", "2 03/2024 1000 33.34 45.84", "3 03/2024 1000 33.33 33.33"}},
        // 100,01 / 4 = 25,0025 -> 25,00; company 4 takes 25,01. Company 4 has no time.
        {2, {"1 03/2024 1000 25.00 25.00", "2 03/2024 1000 25.00 37.50", "3 03/2024 1000 25.00 25.00",
             "4 03/2024 0 25.01 25.01"}},
        // Only the configured companies: 100,01 / 2 = 50,005 -> 50,01 (half away from zero), the last 50,00.
        {3, {"2 03/2024 1000 50.01 62.51", "4 03/2024 0 50.00 50.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        TnDMPowerParam& p = apurar("03/2024", "03/2024", "", c.modo);
        EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
        EXPECT_EQ(totais(), c.esperado);
        EXPECT_EQ(somaFixo(QDate(2024, 3, 1)), nDecimal::parse("100.01"));
    }
}

TEST_P(ApurarCusto, UmaEmpresaSubstituiSoAsSuasLinhasComAParteCalculadaSobreTodas)
{
    TnDMPowerParam& todas = apurar("03/2024", "04/2024", "", 1);
    EXPECT_EQ(todas.ExecutarProcesso(), nResultadoProcesso::Concluido);
    const QStringList antes{"1 03/2024 1000 33.34 33.34", "2 03/2024 1000 33.34 45.84", "3 03/2024 1000 33.33 33.33",
                            "1 04/2024 7200 50.00 50.00"};
    EXPECT_EQ(totais(), antes);

    // New time for company 2 in March; only company 2's row is recomputed, its share over all companies.
    tempo(QDate(2024, 3, 7), 2, 2, 1000);
    con().exec("update TOTALCUSTO set CUSTOTOTAL = 999 where CODIGOEMPRESA = 1");
    TnDMPowerParam& uma = apurar("03/2024", "03/2024", "2", 1);
    EXPECT_EQ(uma.ExecutarProcesso(), nResultadoProcesso::Concluido);
    // 100,01 x 2000 / 4000 = 50,005 -> 50,01 (company 3, the last, would take 25,00).
    EXPECT_EQ(totais(), (QStringList{"1 03/2024 1000 33.34 999.00", "2 03/2024 2000 50.01 62.51", "3 03/2024 1000 33.33 33.33",
                                     "1 04/2024 7200 50.00 999.00"}));

    // Blank replaces every row of the period, and only of the period.
    TnDMPowerParam& mar = apurar("03/2024", "03/2024", "", 1);
    EXPECT_EQ(mar.ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_EQ(totais(), (QStringList{"1 03/2024 1000 25.00 25.00", "2 03/2024 2000 50.01 62.51", "3 03/2024 1000 25.00 25.00",
                                     "1 04/2024 7200 50.00 999.00"}));
}

TEST_P(ApurarCusto, FalhaNoMeioCancelaTudoEMantemAsLinhasAntigas)
{
    TnDMPowerParam& p = apurar("03/2024", "04/2024", "", 2);
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    const QStringList antes = totais();
    ASSERT_EQ(antes.size(), 8);
    // The report's data process is gone: the first month's run fails after the period was deleted.
    nUnRegisterClass("TvEscDPAnaliseCustoTempo");
    TnDMPowerParam& f = apurar("03/2024", "04/2024", "", 1);
    EXPECT_ANY_THROW(f.ExecutarProcesso());
    EXPECT_TRUE(f.FraListaMensagem().Textos().contains("Tudo cancelado"));
    EXPECT_EQ(totais(), antes);
    EXPECT_FALSE(con().InTransaction());
}

TEST_P(ApurarCusto, MesSemDadosEPeriodoInvertido)
{
    // May has neither fixed costs nor time: nothing is written and the month says so.
    TnDMPowerParam& p = apurar("05/2024", "05/2024", "", 1);
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_TRUE(totais().isEmpty());
    EXPECT_TRUE(p.FraListaMensagem().Textos().contains("Mes: 05/2024 - Não há dados para imprimir."))
        << p.FraListaMensagem().Textos().join("|").toStdString();
    TnDMPowerParam& inv = apurar("04/2024", "03/2024", "", 1);
    EXPECT_THROW(inv.ExecutarProcesso(), EnParam);
}

// The report's printed values are what is stored: a report of the same name that prints headings and
// totals of every kind. Headings whose code is not four digits open no entry (their total completes no
// other company's), a heading without its total line writes nothing, a time that is not a duration is 0,
// and a company that does not exist is left out.
TEST_P(ApurarCusto, LeOsValoresImpressosSemTrocarEmpresas)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("vEscRRAnaliseCustoTempo.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QString linhas = QStringLiteral(
        "select 1 ORD, '0001 - Um' EMPRESA, 'Total: ' ROTULO, '1:00:00' TEMPO, '1.234,56' FIXO, '1.300,00' TOTAL "
        "union all select 2, '12345 - Grande', 'Total: ', '9:00:00', '99,00', '99,00' "
        "union all select 3, '0002 - Dois', 'Parcial: ', '0:10:00', '7,00', '7,00' "
        "union all select 4, '0003 - Três', 'Total: ', 'abc', '5,00', '7,25' "
        "union all select 5, '0009 - Nove', 'Total: ', '0:01:00', '1,00', '1,00' order by 1");
    const auto obj = [](const char* n, const char* campo) {
        return QStringLiteral("{\"name\": \"%1\", \"type\": \"field\", \"field\": \"%2\", \"x\": 0, \"y\": 0, \"w\": 40, \"h\": 4}")
            .arg(QString::fromLatin1(n), QString::fromLatin1(campo));
    };
    f.write(QStringLiteral(
                "{\"format\": \"vesc-report/1\", \"name\": \"vEscRRAnaliseCustoTempo\", \"title\": \"Teste\", "
                "\"params\": [{\"name\": \"PCOMPET\", \"type\": \"MonthYear\", \"caption\": \"Competência\"}], "
                "\"datasets\": [{\"name\": \"D\", \"sql\": \"%1\"}], \"bands\": ["
                "{\"kind\": \"groupHeader\", \"field\": \"ORD\", \"height\": 5, \"objects\": [%2]}, "
                "{\"kind\": \"groupFooter\", \"field\": \"ORD\", \"height\": 5, \"objects\": [%3, %4, %5, %6]}]}")
                .arg(linhas, obj("RD01", "EMPRESA"), obj("RD83", "ROTULO"), obj("RD84", "TEMPO"), obj("RD81", "FIXO"),
                     obj("RD82", "TOTAL"))
                .toUtf8());
    f.close();
    nSetReportPaths({dir.path()});
    TnDMPowerParam& p = apurar("03/2024", "03/2024", "", 1);
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_EQ(totais(), (QStringList{"1 03/2024 3600 1234.56 1300.00", "3 03/2024 0 5.00 7.25"}));
}

TEST_P(ApurarCusto, RateioDiretoDeUmMesSemCustosFixos)
{
    // June: time but no fixed costs: every company with time gets a share of 0,00.
    tempo(QDate(2024, 6, 3), 3, 1, 60);
    const auto linhas = vEscRatearCustoTempo(con(), QDate(2024, 6, 1), vEscRateioHoras::PelasHoras);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].empresa, 3);
    EXPECT_EQ(linhas[0].custoFixo, nDecimal());
    EXPECT_EQ(vEscFormatarSegundos(3725), "1:02:05");
    EXPECT_EQ(vEscFormatarSegundos(-60), "-0:01:00");
    EXPECT_THROW(vEscRatearCustoTempo(con(), QDate(2024, 6, 1), vEscRateioHoras(4)), EnError);
}
} // namespace

VESC_DB_TEST_SUITE(ApurarCusto);
