// "Apurar Custos por Apontamentos Módulos" when the printed rows carry no company code: the company is
// read from the heading "Empresa: " + code in characters 10 to 13, on each engine. A heading that holds no
// number there cancels the whole run.
#include "CustoProcessoTest.h"
#include "nSQL.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

class CabecalhoApurarModulo : public CustoProcessoTest {
protected:
    void SetUp() override
    {
        CustoProcessoTest::SetUp();
        if (IsSkipped())
            return;
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (12, 'Doze')");
        con().exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA) values (1)");
    }
    void TearDown() override
    {
        nSetReportPaths({});
        CustoProcessoTest::TearDown();
    }
    // The cost table's layout over rows of the given heading and no company column: the company block's
    // time, total and pages lines as the report prints them.
    void relatorioSemCodigo(const QString& cabecalho)
    {
        QFile f(QStringLiteral(VESC_SOURCE_DIR "/reports/vEscRRTabelaCustos.json"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject def = QJsonDocument::fromJson(f.readAll()).object();
        def.remove("process");
        def.remove("companyField");
        const QString c = "'" + cabecalho + "' EMPRESA";
        auto linha = [&](int n, const char* titulo, const char* texto, const char* dpto, const char* custo) {
            return QStringLiteral("select %1, %2 LINHA, %2 L3, %2 L4, %2 L5, %2 L6, %2 L7, '%3' TITULO, '%4' VALORTEXTO, "
                                  "'%5' DEPARTAMENTO, '%6' CUSTO from OPCAOSISTEMA")
                .arg(c).arg(n).arg(QString::fromUtf8(titulo), QString::fromUtf8(texto), QString::fromUtf8(dpto), QString::fromUtf8(custo));
        };
        const QString sql = linha(1, "Tempo de Uso", "1:02:05", "", "") + " union all " +
                            linha(2, "", "", "Total Custos Fixos da Empresa", "12,34") + " union all " +
                            linha(3, "", "", "Total Custos Fixos/Variáveis", "1.020,50") + " union all " +
                            linha(4, "Impressão Relatório - Quantidade Páginas", "7", "", "") + " order by 2";
        def["datasets"] = QJsonArray{QJsonObject{{"name", "Tabela"}, {"sql", sql}}};
        QJsonArray bandas = def["bands"].toArray();
        for (int i = 0; i < bandas.size(); ++i) {
            QJsonObject b = bandas[i].toObject();
            if (b["kind"] == "groupHeader")
                b["field"] = "EMPRESA";
            bandas[i] = b;
        }
        def["bands"] = bandas;
        QFile out(m_dir.filePath("vEscRRTabelaCustos.json"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(def).toJson());
        out.close();
        nSetReportPaths({m_dir.path(), QStringLiteral(VESC_SOURCE_DIR "/reports")});
    }
    TnDMPowerParam& apurar()
    {
        TnDMPowerParam& p = processo("TvEscDPApurarCustoModulo");
        p.SetParam("pDataInicial", "03/2024");
        p.SetParam("pDataFinal", "03/2024");
        return p;
    }
    QTemporaryDir m_dir;
};

TEST_P(CabecalhoApurarModulo, TheCompanyComesFromTheHeadingWhenTheRowHasNone)
{
    relatorioSemCodigo("Empresa: 0012 - Doze");
    TnDMPowerParam& p = apurar();
    ASSERT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido) << p.FraListaMensagem().Textos().join("|").toStdString();
    // The month from the title, the time as seconds, both totals and the pages.
    EXPECT_EQ(totaisApont(), QStringList{"12 03/2024 3725 12.34 1020.50 7"});
}

TEST_P(CabecalhoApurarModulo, AHeadingWithoutACodeCancelsEverything)
{
    con().exec("insert into TOTALCUSTOAPONT (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOFIXOVARIAVEL, QTDEIMPRESSAO) "
               "values (12, '2024-03-01', 1, 1, 1, 1)");
    relatorioSemCodigo("Empresa: Doze Ltda");
    TnDMPowerParam& p = apurar();
    EXPECT_ANY_THROW(p.ExecutarProcesso());
    EXPECT_TRUE(p.FraListaMensagem().Textos().contains("Tudo cancelado"));
    // The month's earlier row is still there: the delete was rolled back.
    EXPECT_EQ(totaisApont(), QStringList{"12 03/2024 1 1.00 1.00 1"});
}

VESC_DB_TEST_SUITE(CabecalhoApurarModulo);

} // namespace
