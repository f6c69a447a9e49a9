/*
 * Builds the window of the monthly cost follow-ups around the grid that the base form creates.
 * Montar moves that grid into a tab, puts a narrow grid with the first two columns on its left and
 * a chart on its right, and wraps the model in a proxy that adds fonts and colours. Both grids
 * share the proxy and one selection model, so a change of the current row reaches MostrarGrafico,
 * which draws a fresh chart from the consultation's data. A new run resets the model; the columns
 * are then fixed again and the chart returns to its summary.
 */
#include "vEscFPConsultaAcompMensal_U.h"
#include "vEscConsultaAcompMensal.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QFileDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLineSeries>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// The total row in bold; companies whose cost passed their fee on a light red; month values right-aligned
// also when they are hours (text).
class ModeloAcomp : public QIdentityProxyModel {
public:
    ModeloAcomp(vEscConsultaAcompMensal* c, QObject* parent) : QIdentityProxyModel(parent), m_c(c) {}

    QVariant data(const QModelIndex& idx, int role) const override
    {
        // An identity proxy keeps row numbers, so a grid row is used directly as a row of the
        // consultation's result table. A sorting or filtering model underneath would break that
        // match.
        const int row = idx.row();
        if (role == Qt::FontRole && m_c->LinhaTotal(row)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::BackgroundRole && m_c->AcimaHonorario(row))
            return QColor(255, 205, 205);
        // Columns 0 and 1 hold the code and the name; from column 2 on there are only months,
        // average and fee.
        if (role == Qt::TextAlignmentRole && idx.column() >= 2)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QIdentityProxyModel::data(idx, role);
    }

private:
    vEscConsultaAcompMensal* m_c;
};

// Company and name.
constexpr int kColunasFixas = 2;

QString rotuloMes(const QDate& d) { return d.toString(QStringLiteral("MM/yyyy")); }

} // namespace

// The base is initialised first, so it receives the module through dm.get() before dm.release()
// ends this pointer's hold. m_consulta is a plain pointer to the module handed to the base.
TvEscFPConsultaAcompMensal::TvEscFPConsultaAcompMensal(nDMPtr<vEscConsultaAcompMensal> dm, QWidget* parent)
    : TnFrmPowerParam(nDMPtr<TnDMPowerParam>(dm.get()), parent), m_consulta(dm.release())
{
    // A cancelled dialog returns an empty name, which ExportarCsv takes as no export.
    escolherArquivo = [](QWidget* pai) {
        return QFileDialog::getSaveFileName(pai, QStringLiteral("Exportar para CSV"), QStringLiteral("acompanhamento.csv"),
                                            QStringLiteral("Arquivos CSV (*.csv)"), nullptr, QFileDialog::DontUseNativeDialog);
    };
    resize(1000, 640);
}

QChart* TvEscFPConsultaAcompMensal::grafico() const
{
    // Null until Montar has created the view, and also when Montar stopped early.
    return m_view ? m_view->chart() : nullptr;
}

void TvEscFPConsultaAcompMensal::Montar()
{
    // The base has to run first, because grade() is its grid. When the grid does not sit in a
    // splitter the window stays as the base made it, and m_tabs, m_view and m_fixas stay null.
    TnFrmPowerParam::Montar();
    QTableView* g = grade();
    auto* split = g ? qobject_cast<QSplitter*>(g->parentWidget()) : nullptr;
    if (!split)
        return;
    // The page "Demonstrativo" takes the grid's place, with the chart beside it.
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("nPaginasAcomp"));
    // The index is read while the grid is still in the splitter. Adding the grid to the inner
    // layout further down moves it out, and the tabs are left in its place.
    split->insertWidget(split->indexOf(g), m_tabs);
    split->setStretchFactor(split->indexOf(m_tabs), 1);
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tabDemonstrativo"));
    auto* lay = new QVBoxLayout(pagina);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* lado = new QSplitter(Qt::Horizontal, pagina);
    lado->setObjectName(QStringLiteral("splitGrafico"));
    lado->setChildrenCollapsible(false);
    // Company and name stay in view while the months scroll: a grid of their own beside the months,
    // sharing the rows, the selection and the vertical scroll.
    auto* grades = new QWidget(lado);
    auto* gl = new QHBoxLayout(grades);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(0);
    m_fixas = new QTableView(grades);
    m_fixas->setObjectName(QStringLiteral("gradeFixa"));
    gl->addWidget(m_fixas);
    gl->addWidget(g, 1);
    lado->addWidget(grades);
    m_view = new QChartView(new QChart, lado);
    m_view->setObjectName(QStringLiteral("grafico"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumWidth(280);
    lado->addWidget(m_view);
    lado->setStretchFactor(0, 3);
    lado->setStretchFactor(1, 2);
    lay->addWidget(lado);
    m_tabs->addTab(pagina, QStringLiteral("Demonstrativo"));

    g->setToolTip(QStringLiteral("Consulta Custos"));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Setting a model gives a view a new selection model, so both grids receive the proxy before
    // the selection is shared and connected. A view accepts only a selection model that works on
    // its own model.
    auto* modelo = new ModeloAcomp(m_consulta, g);
    modelo->setSourceModel(g->model());
    g->setModel(modelo);
    m_fixas->setModel(modelo);
    m_fixas->setSelectionModel(g->selectionModel());
    m_fixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_fixas->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fixas->setAlternatingRowColors(true);
    m_fixas->setToolTip(g->toolTip());
    m_fixas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bars are coupled by value, so rows of equal height are needed for the two grids
    // to stay level. The row header is shown once, on the fixed grid.
    m_fixas->verticalHeader()->setDefaultSectionSize(g->verticalHeader()->defaultSectionSize());
    g->verticalHeader()->hide();
    // Each bar drives the other. The echo ends by itself, because setValue emits nothing when the
    // value is already the same.
    connect(g->verticalScrollBar(), &QScrollBar::valueChanged, m_fixas->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_fixas->verticalScrollBar(), &QScrollBar::valueChanged, g->verticalScrollBar(), &QScrollBar::setValue);
    auto ligarSelecao = [this, g] {
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& atual) { MostrarGrafico(atual.isValid() ? atual.row() : -1); });
    };
    ligarSelecao();
    // A run rebuilds the grid: the chart shows the companies above their fee again.
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] {
        // A run can change the number of months, and hiding goes by column index, so it is applied
        // again to the new columns.
        fixarColunas();
        MostrarGrafico(-1);
    });
    fixarColunas();

    auto* csv = new QAction(QStringLiteral("Exportar CSV"), this);
    csv->setObjectName(QStringLiteral("actExportarCSV"));
    csv->setToolTip(QStringLiteral("Exportar a grade para um arquivo CSV"));
    connect(csv, &QAction::triggered, this, [this] { ExportarCsv(); });
    toolBar()->addAction(csv);
    addAction(csv);
    RegistrarAcao(csv);
    MostrarGrafico(-1);
}

// Shows each column in exactly one of the two grids: indexes below kColunasFixas in the fixed one,
// the rest in the scrolling one. It needs m_fixas, so Montar calls it only after creating that
// grid.
void TvEscFPConsultaAcompMensal::fixarColunas()
{
    QTableView* g = grade();
    const int n = g->model()->columnCount();
    for (int c = 0; c < n; ++c) {
        const bool fixa = c < kColunasFixas;
        m_fixas->setColumnHidden(c, !fixa);
        g->setColumnHidden(c, fixa);
    }
    m_fixas->resizeColumnsToContents();
    // Measured after the columns are fitted to their contents. With a row header of 30, a frame of
    // 1 and columns of 60 and 200 the width is 30 + 2 + 260 = 292; short contents still get 120.
    int largura = m_fixas->verticalHeader()->width() + 2 * m_fixas->frameWidth();
    for (int c = 0; c < qMin(n, kColunasFixas); ++c)
        largura += m_fixas->columnWidth(c);
    m_fixas->setFixedWidth(qMax(largura, 120));
}

void TvEscFPConsultaAcompMensal::ExportarCsv()
{
    // An unset function counts as a cancelled choice.
    const QString arquivo = escolherArquivo ? escolherArquivo(this) : QString();
    if (arquivo.isEmpty())
        return;
    // SalvarCsv throws when the file cannot be written, so the call goes through Proteger.
    Proteger([&] { m_consulta->SalvarCsv(arquivo); });
}

// Builds a whole new chart each time and swaps it in at the end. The cases are tried in order: no
// data loaded, a company row, hours without a company, and money without a company. A row of -1,
// the total row and a row out of range all count as no company.
void TvEscFPConsultaAcompMensal::MostrarGrafico(int row)
{
    if (!m_view)
        return;
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    const TnDadosCustoTempo* dados = m_consulta->Dados();
    const nResultTable& r = m_consulta->Resultado();
    const bool empresa = dados && row >= 0 && row < r.RowCount() && !m_consulta->LinhaTotal(row);
    if (!dados) {
        chart->setTitle(QStringLiteral("Execute a consulta para ver o gráfico"));
    } else if (empresa) {
        // The code is padded to four digits, so 12 is titled "0012 - " and the name.
        const int codigo = int(r.AsInteger(row, QStringLiteral("CODIGOEMPRESA")));
        chart->setTitle(QStringLiteral("%1 - %2").arg(codigo, 4, 10, QLatin1Char('0')).arg(r.AsString(row, QStringLiteral("NOMEEMPRESA"))));
        const auto serie = m_consulta->SerieEmpresa(codigo);
        auto* barras = new QBarSeries;
        auto* valores = new QBarSet(dados->horas() ? QStringLiteral("Horas") : QStringLiteral("Custo"));
        auto* honorarios = new QLineSeries;
        honorarios->setName(QStringLiteral("Honorários"));
        QStringList meses;
        double maximo = 0;
        for (size_t i = 0; i < serie.size(); ++i) {
            // Hours are kept in minutes: 90 is drawn as 1.5.
            const double v = dados->horas() ? serie[i].valor.toDouble() / 60.0 : serie[i].valor.toDouble();
            *valores << v;
            meses << rotuloMes(serie[i].mes);
            maximo = qMax(maximo, v);
            if (!dados->horas()) {
                // A category axis centres category i at x = i, so using the index as x puts each
                // fee point over its month's bar.
                honorarios->append(double(i), serie[i].honorarios.toDouble());
                maximo = qMax(maximo, serie[i].honorarios.toDouble());
            }
        }
        barras->append(valores);
        chart->addSeries(barras);
        auto* eixoX = new QBarCategoryAxis;
        eixoX->append(meses);
        auto* eixoY = new QValueAxis;
        // Leaves a tenth of room above the tallest value: 200 gives an axis up to 220. With
        // nothing above zero the axis runs to 1, as a range from 0 to 0 would have no height.
        eixoY->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
        eixoY->setLabelFormat(dados->horas() ? QStringLiteral("%.0f h") : QStringLiteral("%.2f"));
        chart->addAxis(eixoX, Qt::AlignBottom);
        chart->addAxis(eixoY, Qt::AlignLeft);
        // A series can be attached only to an axis once both belong to the chart, hence the order:
        // add series, add axes, attach.
        barras->attachAxis(eixoX);
        barras->attachAxis(eixoY);
        if (dados->horas()) {
            // The chart owns just the series added to it. In hours the fee line is not added, so
            // it has to be deleted here.
            delete honorarios;
        } else {
            chart->addSeries(honorarios);
            honorarios->attachAxis(eixoX);
            honorarios->attachAxis(eixoY);
        }
    } else if (dados->horas()) {
        // Fees are money and are not compared with hours, so there is no summary to draw.
        chart->setTitle(QStringLiteral("Escolha uma empresa na grade"));
    } else {
        const auto& acima = m_consulta->EmpresasAcimaHonorario();
        if (acima.empty()) {
            chart->setTitle(QStringLiteral("Nenhuma empresa com custo acima dos honorários no período"));
        } else {
            chart->setTitle(QStringLiteral("Empresas com custo acima dos honorários no período"));
            auto* barras = new QBarSeries;
            auto* diferenca = new QBarSet(QStringLiteral("Custo acima dos honorários"));
            QStringList empresas;
            double maximo = 0;
            for (const auto& x : acima) {
                *diferenca << x.diferenca.toDouble();
                empresas << QStringLiteral("%1").arg(x.codigo, 4, 10, QLatin1Char('0'));
                maximo = qMax(maximo, x.diferenca.toDouble());
            }
            barras->append(diferenca);
            chart->addSeries(barras);
            auto* eixoX = new QBarCategoryAxis;
            eixoX->append(empresas);
            auto* eixoY = new QValueAxis;
            // No guard for zero is needed: a company is listed only when its cost is greater than
            // its fee, so the largest gap is positive.
            eixoY->setRange(0, maximo * 1.1);
            eixoY->setLabelFormat(QStringLiteral("%.2f"));
            chart->addAxis(eixoX, Qt::AlignBottom);
            chart->addAxis(eixoY, Qt::AlignLeft);
            barras->attachAxis(eixoX);
            barras->attachAxis(eixoY);
        }
    }
    // setChart hands the previous chart back to the caller, so it is deleted here, and only after
    // the view has stopped using it.
    QChart* antigo = m_view->chart();
    m_view->setChart(chart);
    delete antigo;
}
