// The monthly cost follow-ups on each engine: the grid of each listing kind (columns, values, margin,
// hours, averages, total row, fee), the company selection and order, the companies whose cost passed
// their fee, the CSV, the report printing the window's data, and the period check.
#include "CustoProcessoTest.h"
#include "nExceptions.h"
#include "nReportOutput.h"
#include "nSQL.h"
#include "vEscConsultaAcompMensal.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Companies 1 "Beta" (margin 10 %), 2 "Alfa" and 10234 "Gama" (five digits). Period 11/2023 to 02/2024.
// By time: company 1 costs 100,00 (11/2023), 50,50 (12/2023) and 200,00 (02/2024); company 2 10,00
// (12/2023). Time records: company 1 7530 seconds in 11/2023 (125 whole minutes), company 2 60 seconds
// in 02/2024, 3600 seconds booked to no company. By module usage: company 1 40,00 / 45,10 (11/2023) and
// 20,00 / 20,00 (01/2024); company 10234 5,00 / 7,77 (02/2024). Fees: company 1 50,00 + 2 x 15,00 (the
// service's price) + a contract that starts after the period (left out) = 80,00; company 2 2,00.
class AcompMensal : public CustoProcessoTest {
protected:
    void SetUp() override
    {
        CustoProcessoTest::SetUp();
        if (IsSkipped())
            return;
        const char* sql[] = {
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Beta')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Alfa')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (10234, 'Gama')",
            "insert into CFGEMPRESAORG (CODIGOEMPRESA, MARGEMLUCRO, COMPLEXIDADE) values (1, 10, 1)",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL) values (1, '2023-11-01', 0, 100, 100)",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL) values (1, '2023-12-01', 0, 50.5, 50.5)",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL) values (1, '2024-02-01', 0, 200, 200)",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL) values (2, '2023-12-01', 0, 10, 10)",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL) values (2, '2024-03-01', 0, 999, 999)",
            "insert into TOTALCUSTOAPONT (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOFIXOVARIAVEL, QTDEIMPRESSAO) "
            "values (1, '2023-11-01', 0, 40, 45.1, 0)",
            "insert into TOTALCUSTOAPONT (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOFIXOVARIAVEL, QTDEIMPRESSAO) "
            "values (1, '2024-01-01', 0, 20, 20, 0)",
            "insert into TOTALCUSTOAPONT (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOFIXOVARIAVEL, QTDEIMPRESSAO) "
            "values (10234, '2024-02-01', 0, 5, 7.77, 0)",
            "insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) "
            "values ('2023-11-05', 1, 1, 1, 1, 7500)",
            "insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) "
            "values ('2023-11-20', 1, 2, 1, 2, 30)",
            "insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) "
            "values ('2024-02-10', 2, 1, 1, 1, 60)",
            "insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) "
            "values ('2023-12-01', 0, 1, 1, 1, 3600)",
            "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT) values (1, 'Honorários', 15)",
            "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT) values (2, 'Folha', 40)",
            "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA, CODIGOESTAB) values (10, 'Beta Matriz', 1, 1)",
            "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA, CODIGOESTAB) values (11, 'Beta Filial', 1, 2)",
            "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA, CODIGOESTAB) values (20, 'Alfa', 2, 1)",
            "insert into CLIENTESERVICOESCRIT (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, QTDADESERVICO, VALORSERVICO, "
            "DATAINICIOCONTRATO) values (1, 10, 1, 1, 50, '2020-01-01')",
            "insert into CLIENTESERVICOESCRIT (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, QTDADESERVICO, VALORSERVICO, "
            "DATAINICIOCONTRATO) values (1, 11, 1, 2, null, null)",
            "insert into CLIENTESERVICOESCRIT (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, QTDADESERVICO, VALORSERVICO, "
            "DATAINICIOCONTRATO) values (1, 10, 2, 1, 30, '2024-03-01')",
            "insert into CLIENTESERVICOESCRIT (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, QTDADESERVICO, VALORSERVICO, "
            "DATAINICIOCONTRATO) values (1, 20, 1, 1, 2, '2023-01-01')",
        };
        for (const char* s : sql)
            con().exec(s);
    }

    vEscConsultaAcompMensal& consulta(const char* classe, int listar, const QString& empresas = {}, int ordenar = 0,
                                      const QString& ini = "11/2023", const QString& fim = "02/2024")
    {
        auto& p = dynamic_cast<vEscConsultaAcompMensal&>(processo(QString::fromLatin1(classe)));
        p.SetParam("pDataInicial", ini);
        p.SetParam("pDataFinal", fim);
        p.SetParam("pListar", QString::number(listar));
        p.SetParam("pCodigoEmpresa", empresas);
        p.SetParam("pOrdenar", QString::number(ordenar));
        return p;
    }
    // The grid as lines of its values as text ("1 Beta 100,00 ...").
    static QStringList linhas(const vEscConsultaAcompMensal& p)
    {
        QStringList out;
        const nResultTable& r = p.Resultado();
        for (int i = 0; i < r.RowCount(); ++i) {
            QStringList c;
            for (int k = 0; k < r.ColumnCount(); ++k) {
                const QVariant v = r.Value(i, k);
                c << (v.userType() == qMetaTypeId<nDecimal>() ? v.value<nDecimal>().toBrazilian(2, false) : v.toString());
            }
            out << c.join(' ');
        }
        return out;
    }
};

TEST_P(AcompMensal, ColumnsOfThePeriodAndTheFeeOfTheLastMonth)
{
    auto& p = consulta("TvEscDPConsultaCustoAcompMensal", 1);
    ASSERT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    const nResultTable& r = p.Resultado();
    QStringList nomes, captions;
    for (int c = 0; c < r.ColumnCount(); ++c) {
        nomes << r.ColumnName(c);
        captions << r.Column(c).caption;
    }
    EXPECT_EQ(nomes, QStringList({"CODIGOEMPRESA", "NOMEEMPRESA", "112023", "122023", "012024", "022024", "MEDIA", "HONORARIOS"}));
    EXPECT_EQ(captions, QStringList({"Empresa", "Nome", "11/2023", "12/2023", "01/2024", "02/2024", "Média", "Hon. 02/2024"}));
    // No completion entry: a consultation only shows its rows.
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_P(AcompMensal, EachListingKindOfBothSources)
{
    const struct {
        const char* classe;
        int listar;
        QStringList esperado;
    } casos[] = {
        // Fixed cost by time: averages are plain means of the four months, the total row's of the month totals.
        {"TvEscDPConsultaCustoAcompMensal", 1,
         {"1 Beta 100,00 50,50 0,00 200,00 87,63 80,00", "2 Alfa 0,00 10,00 0,00 0,00 2,50 2,00",
          " TOTAL 100,00 60,50 0,00 200,00 90,13 82,00"}},
        // With margin: each month x 1,10 for company 1; company 2 has no configuration.
        {"TvEscDPConsultaCustoAcompMensal", 2,
         {"1 Beta 110,00 55,55 0,00 220,00 96,39 80,00", "2 Alfa 0,00 10,00 0,00 0,00 2,50 2,00",
          " TOTAL 110,00 65,55 0,00 220,00 98,89 82,00"}},
        // Hours: whole minutes of the time records, time booked to no company left out.
        {"TvEscDPConsultaCustoAcompMensal", 0,
         {"1 Beta 02:05 00:00 00:00 00:00 00:31 80,00", "2 Alfa 00:00 00:00 00:00 00:01 00:00 2,00",
          " TOTAL 02:05 00:00 00:00 00:01 00:32 82,00"}},
        // The cost statement: fixed, fixed with margin, fixed plus variable, and with margin. Company 10234
        // has no contract: fee 0.
        {"TvEscDPConsultaTabelaCustosAcompMensal", 1,
         {"1 Beta 40,00 0,00 20,00 0,00 15,00 80,00", "10234 Gama 0,00 0,00 0,00 5,00 1,25 0,00",
          " TOTAL 40,00 0,00 20,00 5,00 16,25 80,00"}},
        {"TvEscDPConsultaTabelaCustosAcompMensal", 2,
         {"1 Beta 44,00 0,00 22,00 0,00 16,50 80,00", "10234 Gama 0,00 0,00 0,00 5,00 1,25 0,00",
          " TOTAL 44,00 0,00 22,00 5,00 17,75 80,00"}},
        {"TvEscDPConsultaTabelaCustosAcompMensal", 3,
         {"1 Beta 45,10 0,00 20,00 0,00 16,28 80,00", "10234 Gama 0,00 0,00 0,00 7,77 1,94 0,00",
          " TOTAL 45,10 0,00 20,00 7,77 18,22 80,00"}},
        {"TvEscDPConsultaTabelaCustosAcompMensal", 4,
         {"1 Beta 49,61 0,00 22,00 0,00 17,90 80,00", "10234 Gama 0,00 0,00 0,00 7,77 1,94 0,00",
          " TOTAL 49,61 0,00 22,00 7,77 19,85 80,00"}},
    };
    for (const auto& c : casos) {
        auto& p = consulta(c.classe, c.listar);
        ASSERT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido) << c.classe << " " << c.listar;
        EXPECT_EQ(linhas(p), c.esperado) << c.classe << " " << c.listar;
        EXPECT_TRUE(p.LinhaTotal(p.Resultado().RowCount() - 1));
        EXPECT_FALSE(p.LinhaTotal(0));
    }
}

TEST_P(AcompMensal, CompanySelectionOrderAndListingKindsOfEachSource)
{
    // Lists and ranges as typed; the order by name puts Alfa first.
    const struct {
        const char* selecao;
        int ordenar;
        QList<int> esperado;
    } casos[] = {{"", 0, {1, 2}}, {"", 1, {2, 1}}, {"2", 0, {2}}, {"1..2", 1, {2, 1}}, {"3;5..9", 0, {}}};
    for (const auto& c : casos) {
        auto& p = consulta("TvEscDPConsultaCustoAcompMensal", 1, QString::fromLatin1(c.selecao), c.ordenar);
        ASSERT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
        QList<int> codigos;
        for (int i = 0; i + 1 < p.Resultado().RowCount(); ++i)
            codigos << int(p.Resultado().AsInteger(i, "CODIGOEMPRESA"));
        EXPECT_EQ(codigos, c.esperado) << c.selecao;
        // Only the selected companies' fees make the total.
        EXPECT_EQ(p.Resultado().AsString(p.Resultado().RowCount() - 1, "NOMEEMPRESA"), "TOTAL");
    }
    {
        auto& p = consulta("TvEscDPConsultaTabelaCustosAcompMensal", 1, "10234");
        ASSERT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
        EXPECT_EQ(linhas(p), QStringList({"10234 Gama 0,00 0,00 0,00 5,00 1,25 0,00", " TOTAL 0,00 0,00 0,00 5,00 1,25 0,00"}));
    }
    // Hours belong to the time analysis only; the statement starts at 1.
    auto& t = processo("TvEscDPConsultaTabelaCustosAcompMensal");
    try {
        t.SetParam("pListar", "0");
        ADD_FAILURE() << "hours accepted by the cost statement";
    } catch (const EnParam& e) {
        EXPECT_EQ(e.alias(), "pListar");
    }
}

TEST_P(AcompMensal, EndBeforeStartLoadsNothing)
{
    auto& p = consulta("TvEscDPConsultaCustoAcompMensal", 1, {}, 0, "03/2024", "02/2024");
    try {
        p.ExecutarProcesso();
        ADD_FAILURE() << "end before start accepted";
    } catch (const EnParam& e) {
        EXPECT_EQ(e.alias(), "pDataFinal");
        EXPECT_EQ(QString::fromUtf8(e.what()), "Data inicial não pode ser maior que a data final. Verifique!");
    }
    EXPECT_EQ(p.Resultado().RowCount(), 0);
    EXPECT_EQ(p.Dados(), nullptr);
    // One month is a period of one column.
    auto& q = consulta("TvEscDPConsultaCustoAcompMensal", 1, {}, 0, "02/2024", "02/2024");
    ASSERT_EQ(q.ExecutarProcesso(), nResultadoProcesso::Concluido);
    // Only the companies listed make the total of the fees.
    EXPECT_EQ(linhas(q), QStringList({"1 Beta 200,00 200,00 80,00", " TOTAL 200,00 200,00 80,00"}));
}

TEST_P(AcompMensal, CompaniesWhoseCostPassedTheirFeeByTheGap)
{
    auto& p = consulta("TvEscDPConsultaCustoAcompMensal", 1);
    ASSERT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    // 350,50 against 4 x 80,00 and 10,00 against 4 x 2,00: the larger gap first.
    const auto& x = p.EmpresasAcimaHonorario();
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0].codigo, 1);
    EXPECT_EQ(x[0].diferenca, nDecimal::parse("30.50"));
    EXPECT_EQ(x[1].codigo, 2);
    EXPECT_EQ(x[1].diferenca, nDecimal::parse("2"));
    EXPECT_TRUE(p.AcimaHonorario(0));
    EXPECT_TRUE(p.AcimaHonorario(1));
    EXPECT_FALSE(p.AcimaHonorario(2));   // the total row
    // The chosen company's series: its value and its fee per month.
    const auto s = p.SerieEmpresa(1);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[1].mes, QDate(2023, 12, 1));
    EXPECT_EQ(s[1].valor, nDecimal::parse("50.5"));
    EXPECT_EQ(s[1].honorarios, nDecimal(80));
    EXPECT_TRUE(p.SerieEmpresa(99).empty());

    // The statement's fixed cost stays under the fees; fixed plus variable of 10234 passes its fee of 0.
    auto& q = consulta("TvEscDPConsultaTabelaCustosAcompMensal", 3);
    ASSERT_EQ(q.ExecutarProcesso(), nResultadoProcesso::Concluido);
    ASSERT_EQ(q.EmpresasAcimaHonorario().size(), 1u);
    EXPECT_EQ(q.EmpresasAcimaHonorario()[0].codigo, 10234);
    EXPECT_FALSE(q.AcimaHonorario(0));
    EXPECT_TRUE(q.AcimaHonorario(1));
    // Hours are not compared with money.
    auto& h = consulta("TvEscDPConsultaCustoAcompMensal", 0);
    ASSERT_EQ(h.ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_TRUE(h.EmpresasAcimaHonorario().empty());
}

TEST_P(AcompMensal, CsvOfTheGrid)
{
    con().exec("update EMPRESA set NOMEEMPRESA = 'Beta; \"Filial\"' where CODIGOEMPRESA = 1");
    auto& q = consulta("TvEscDPConsultaCustoAcompMensal", 1);
    ASSERT_EQ(q.ExecutarProcesso(), nResultadoProcesso::Concluido);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("acomp.csv");
    q.SalvarCsv(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_EQ(texto, "Empresa;Nome;11/2023;12/2023;01/2024;02/2024;Média;Hon. 02/2024\r\n"
                     "1;\"Beta; \"\"Filial\"\"\";100,00;50,50;0,00;200,00;87,63;80,00\r\n"
                     "2;Alfa;0,00;10,00;0,00;0,00;2,50;2,00\r\n"
                     ";TOTAL;100,00;60,50;0,00;200,00;90,13;82,00\r\n");
    EXPECT_THROW(q.SalvarCsv(dir.filePath("nao/existe/acomp.csv")), EnError);
}

TEST_P(AcompMensal, TheReportPrintsTheDataOfTheWindow)
{
    auto& p = consulta("TvEscDPConsultaTabelaCustosAcompMensal", 3, {}, 1);
    ASSERT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    const auto params = p.ParametrosRelatorio();
    ASSERT_EQ(params.size(), 7);
    EXPECT_EQ(params[0], qMakePair(QString("ReportCst"), QString("1")));
    EXPECT_EQ(params[1], qMakePair(QString("pDataInicial"), QString("01/11/2023")));
    EXPECT_EQ(params[2], qMakePair(QString("pDataFinal"), QString("29/02/2024")));
    EXPECT_EQ(params[6].first, "pDados");
    // A row written after the run is not in the printed data: the report prints what the grid shows.
    con().exec("insert into TOTALCUSTOAPONT (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOFIXOVARIAVEL, QTDEIMPRESSAO) "
               "values (2, '2023-12-01', 0, 1, 1, 0)");
    auto rel = p.Imprimir(nReportMode::Executar);
    const nReportOutput& out = rel->Resultado();
    EXPECT_EQ(out.Captions("empresa"), QStringList({"0001 - Beta", "10234 - Gama", "TOTAL"}));
    EXPECT_EQ(out.Captions("mes").size(), 12);
    EXPECT_EQ(out.Captions("valor").mid(0, 4), QStringList({"45,10", "0,00", "20,00", "0,00"}));
    EXPECT_EQ(out.Captions("media"), QStringList({"16,28", "1,94", "18,22"}));
    EXPECT_EQ(out.Captions("honorarios"), QStringList({"80,00", "0,00", "80,00"}));
    EXPECT_EQ(out.Captions("situacao"), QStringList({"", "Custo acima dos honorários", ""}));
    EXPECT_EQ(out.Captions("listar").value(0), "Fixo+Variável");
    EXPECT_EQ(out.Captions("periodo").value(0), "11/2023 a 02/2024");

    // Without the window's data (pDados 0) the report loads its own: the new row is there.
    auto sozinho = ShowReport("vEscRRTabelaCustosAcompMensal", {.modo = nReportMode::Executar, .conexao = &con()},
                              {{"pDataInicial", "01/11/2023"}, {"pDataFinal", "29/02/2024"}, {"pListar", "3"}});
    EXPECT_EQ(sozinho->Resultado().Captions("empresa"), QStringList({"0001 - Beta", "0002 - Alfa", "10234 - Gama", "TOTAL"}));

    // The time analysis's report in hours.
    auto& h = consulta("TvEscDPConsultaCustoAcompMensal", 0);
    ASSERT_EQ(h.ExecutarProcesso(), nResultadoProcesso::Concluido);
    auto relH = h.Imprimir(nReportMode::Executar);
    EXPECT_EQ(relH->Resultado().Captions("valor").mid(0, 4), QStringList({"02:05", "00:00", "00:00", "00:00"}));
    EXPECT_EQ(relH->Resultado().Captions("listar").value(0), "Horas");
}

VESC_DB_TEST_SUITE(AcompMensal);

} // namespace
