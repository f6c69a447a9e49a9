// The monthly cost follow-ups in their real window on each engine: the grid on the page "Demonstrativo"
// (total row in bold, companies above their fee in red), the chart of the chosen company and of the
// companies above their fee, the F6 report of the window's data and the CSV export.
#include "UiDbTest.h"
#include "SuiteClasses.h"
#include "TnFrmReport.h"
#include "UiTestSupport.h"
#include "nJanelas.h"
#include "nPainelParametros.h"
#include "nRegistry.h"
#include "vEscConsultaAcompMensal.h"
#include "vEscFPConsultaAcompMensal_U.h"
#include "vEscJanelasCustos.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QLineSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

void register_costs(const QString& package, bool load);

namespace {

// Companies 1 "Beta" (fee 80,00) and 2 "Alfa" (fee 500,00); 11/2023 to 01/2024 by time: company 1 costs
// 100,00, 150,00 and 200,00 (above its fee over the period), company 2 10,00 in 12/2023.
class TelaAcompMensal : public UiDbTest {
protected:
    void SetUp() override
    {
        register_costs("vEscCad", true);
        suiteRegisterClasses();
        UiDbTest::SetUp();
        if (IsSkipped())
            return;
        nInstalarJanelas();
        register_costs_ui(QStringLiteral("vEscCadUi"), true);
        nSetReportPaths({QStringLiteral(VESC_SOURCE_DIR "/reports")});
        const char* sql[] = {
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Beta')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Alfa')",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL) values (1, '2023-11-01', 0, 100, 100)",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL) values (1, '2023-12-01', 0, 150, 150)",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL) values (1, '2024-01-01', 0, 200, 200)",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL) values (2, '2023-12-01', 0, 10, 10)",
            "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA, CODIGOESTAB) values (10, 'Beta', 1, 1)",
            "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA, CODIGOESTAB) values (20, 'Alfa', 2, 1)",
            "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT) values (1, 'Honorários', 0)",
            "insert into CLIENTESERVICOESCRIT (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, QTDADESERVICO, VALORSERVICO) "
            "values (1, 10, 1, 1, 80)",
            "insert into CLIENTESERVICOESCRIT (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, QTDADESERVICO, VALORSERVICO) "
            "values (1, 20, 1, 1, 500)",
        };
        for (const char* s : sql)
            con().exec(s);
    }
    void TearDown() override
    {
        nSetReportPreview({});
        nSetReportPaths({});
        register_costs_ui(QStringLiteral("vEscCadUi"), false);
        UiDbTest::TearDown();
    }
    std::unique_ptr<TvEscFPConsultaAcompMensal> abrir(const QString& classe, const QString& listar)
    {
        auto w = nAbrirJanelaTeste<TvEscFPConsultaAcompMensal>(classe);
        if (!w)
            return w;
        vEscConsultaAcompMensal& c = *w->consulta();
        c.SetParam("pDataInicial", "11/2023");
        c.SetParam("pDataFinal", "01/2024");
        c.SetParam("pListar", listar);
        w->painel()->DisplayParamsLoad();
        return w;
    }
    static QList<qreal> valores(QChart* chart, int serie = 0)
    {
        QList<qreal> out;
        auto* b = qobject_cast<QBarSeries*>(chart->series().value(serie));
        if (b && !b->barSets().isEmpty())
            for (int i = 0; i < b->barSets()[0]->count(); ++i)
                out << b->barSets()[0]->at(i);
        return out;
    }
};

TEST_P(TelaAcompMensal, GridBesideTheChartOfTheCompaniesAboveTheirFee)
{
    auto w = abrir("TvEscDPConsultaCustoAcompMensal", "1");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->paginasAcomp());
    EXPECT_EQ(w->paginasAcomp()->tabText(0), "Demonstrativo");
    EXPECT_TRUE(w->paginasAcomp()->widget(0)->isAncestorOf(w->grade()));
    EXPECT_EQ(w->grafico()->title(), "Execute a consulta para ver o gráfico");
    ASSERT_TRUE(w->Executar());

    QAbstractItemModel* m = w->grade()->model();
    ASSERT_EQ(m->rowCount(), 3);
    ASSERT_EQ(m->columnCount(), 7);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "11/2023");
    EXPECT_EQ(m->headerData(6, Qt::Horizontal).toString(), "Hon. 01/2024");
    EXPECT_EQ(m->index(0, 1).data().toString(), "Beta");
    EXPECT_EQ(m->index(0, 5).data().toString(), "150,00");   // average of 450,00 over three months
    // The total row in bold; company 1 (450,00 against 3 x 80,00) in red, company 2 not.
    EXPECT_EQ(m->index(2, 1).data().toString(), "TOTAL");
    EXPECT_TRUE(m->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 205, 205));
    EXPECT_FALSE(m->index(1, 0).data(Qt::BackgroundRole).isValid());

    // Company and name stay in view: their own grid shows them, the months' grid the rest.
    QTableView* fixa = w->gradeFixa();
    ASSERT_TRUE(fixa);
    EXPECT_EQ(fixa->model(), m);
    EXPECT_EQ(fixa->selectionModel(), w->grade()->selectionModel());
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(fixa->isColumnHidden(c), c >= 2) << c;
        EXPECT_EQ(w->grade()->isColumnHidden(c), c < 2) << c;
    }

    // After the run: the companies above their fee, by the gap.
    EXPECT_EQ(w->grafico()->title(), "Empresas com custo acima dos honorários no período");
    EXPECT_EQ(valores(w->grafico()), QList<qreal>({210.0}));

    // Choosing a company in the grid: its cost by month and its fee.
    w->grade()->setCurrentIndex(m->index(0, 1));
    QApplication::processEvents();
    EXPECT_EQ(w->grafico()->title(), "0001 - Beta");
    ASSERT_EQ(w->grafico()->series().size(), 2);
    EXPECT_EQ(valores(w->grafico()), QList<qreal>({100.0, 150.0, 200.0}));
    auto* hon = qobject_cast<QLineSeries*>(w->grafico()->series()[1]);
    ASSERT_TRUE(hon);
    EXPECT_EQ(hon->name(), "Honorários");
    ASSERT_EQ(hon->count(), 3);
    EXPECT_EQ(hon->at(2).y(), 80.0);
    // The total row goes back to the companies above their fee.
    w->grade()->setCurrentIndex(m->index(2, 1));
    QApplication::processEvents();
    EXPECT_EQ(w->grafico()->title(), "Empresas com custo acima dos honorários no período");
}

TEST_P(TelaAcompMensal, HoursAndTheCostStatementWithoutData)
{
    con().exec("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) "
               "values ('2023-12-04', 2, 1, 1, 1, 5400)");
    auto w = abrir("TvEscDPConsultaCustoAcompMensal", "0");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Executar());
    QAbstractItemModel* m = w->grade()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 3).data().toString(), "01:30");
    EXPECT_EQ(int(m->index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight), int(Qt::AlignRight));
    // Hours are not compared with fees: no row in red, the chart asks for a company.
    EXPECT_FALSE(m->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(w->grafico()->title(), "Escolha uma empresa na grade");
    w->grade()->setCurrentIndex(m->index(0, 1));
    QApplication::processEvents();
    EXPECT_EQ(valores(w->grafico()), QList<qreal>({0.0, 1.5, 0.0}));
    EXPECT_EQ(w->grafico()->series().size(), 1);

    // The statement's window over a period without usage apportionment: only the total row.
    auto s = abrir("TvEscDPConsultaTabelaCustosAcompMensal", "3");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->Executar());
    EXPECT_EQ(s->grade()->model()->rowCount(), 1);
    EXPECT_EQ(s->grafico()->title(), "Nenhuma empresa com custo acima dos honorários no período");
}

TEST_P(TelaAcompMensal, F6PrintsTheWindowsDataAndTheGridGoesToCsv)
{
    auto w = abrir("TvEscDPConsultaCustoAcompMensal", "1");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Executar());
    QStringList impressos;
    nSetReportPreview([&](TnFrmReport& r) { impressos = r.Resultado().Captions("empresa"); });
    QAction* f6 = w->findChild<QAction*>("actImprimirDadosdaConsulta");
    ASSERT_TRUE(f6);
    EXPECT_EQ(f6->shortcut(), QKeySequence(Qt::Key_F6));
    f6->trigger();
    QApplication::processEvents();
    EXPECT_EQ(impressos, QStringList({"0001 - Beta", "0002 - Alfa", "TOTAL"}));

    QTemporaryDir dir;
    const QString arquivo = dir.filePath("grade.csv");
    w->escolherArquivo = [&](QWidget*) { return arquivo; };
    QAction* csv = w->findChild<QAction*>("actExportarCSV");
    ASSERT_TRUE(csv);
    csv->trigger();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], "Empresa;Nome;11/2023;12/2023;01/2024;Média;Hon. 01/2024");
    EXPECT_EQ(linhas[1], "1;Beta;100,00;150,00;200,00;150,00;80,00");
    // A cancelled choice writes nothing.
    w->escolherArquivo = [](QWidget*) { return QString(); };
    QFile::remove(arquivo);
    csv->trigger();
    EXPECT_FALSE(QFile::exists(arquivo));
}

VESC_DB_TEST_SUITE(TelaAcompMensal);

} // namespace
