/*
 * Loads cost or time per company and month and turns it into a grid, a list of companies whose
 * cost exceeds their fees, and tables for a printed report. Executar validates nothing itself: it
 * reuses data already loaded when they match the parameters, or loads them, then builds the grid
 * and, on request, the report tables. The grid comes first because it also fills m_excessos, which
 * the report and the row queries read. Chart series, CSV text and report parameters are derived
 * from the last run's results.
 */
#include "vEscConsultaAcompMensal.h"

#include "TnFrmReport.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nIForm.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace {
const QString kMoeda = QStringLiteral("#,##0.00");
const QString kHoras = QStringLiteral("%hh:%mm");
// Column name of a month. It includes the year, so the same month of two years gives two columns.
QString campoMes(const QDate& d) { return d.toString(QStringLiteral("MMyyyy")); }
QString rotuloMes(const QDate& d) { return d.toString(QStringLiteral("MM/yyyy")); }
// Pads to at least four digits: 12 becomes "0012", while 12345 stays as it is.
QString codigo4(int c) { return QStringLiteral("%1").arg(c, 4, 10, QLatin1Char('0')); }

// A CSV field, quoted when it holds the separator, a quote or a line break.
QString campoCsv(QString t)
{
    if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))) {
        // Inner quotes are doubled before the outer ones are added, so a"b becomes "a""b".
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + t + QLatin1Char('"');
    }
    return t;
}
} // namespace

void vEscConsultaAcompMensal::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    // A consultation shows its rows; it has no completion message.
    setMsgConcluidoAutomatico(false);
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pDataInicial"), nParType::MonthYear, QStringLiteral("Data Inicial"))
        .setDicionario(QStringLiteral("DICDATAMESANO"))
        .setCtrlType(nCtrlType::MonthYear)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe o mês inicial"));
    p.AddParam(QStringLiteral("pDataFinal"), nParType::MonthYear, QStringLiteral("Data Final"))
        .setDicionario(QStringLiteral("DICDATAMESANO"))
        .setCtrlType(nCtrlType::MonthYear)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe o mês final"));
    p.AddParam(QStringLiteral("pListar"), nParType::Integer, QStringLiteral("Listar"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(TnDadosCustoTempo::NomesListar(Fonte()))
        .setRequerid(true)
        .SetValue(ListarPadrao());
    // Optional: an empty value selects the companies without a restriction.
    p.AddParam(QStringLiteral("pCodigoEmpresa"), nParType::List, QStringLiteral("Empresa"))
        .setDicionario(QStringLiteral("CODIGOEMPRESA"))
        .setConsultMultSelect(true)
        .setHint(QStringLiteral("Empresas (vazio: todas)"));
    p.AddParam(QStringLiteral("pOrdenar"), nParType::Integer, QStringLiteral("Ordenar"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Empresa=0;Nome=1"))
        .setRequerid(true)
        .SetValue(0);
    // The loaded data handed to the report (0: none, the report loads its own).
    p.AddParam(QStringLiteral("pDados"), nParType::Integer).setVisible(false).SetValue(0);
    // The report that runs the consultation for its data (0: none; the report's tables are built only then).
    p.AddParam(QStringLiteral("pReport"), nParType::Integer).setVisible(false).SetValue(0);
    // These tables are registered by address and get their columns once; later runs only replace
    // their rows. The grid's table differs, as its columns depend on the period and are rebuilt by
    // montarGrade.
    RegistrarTabelaResultado(QStringLiteral("cdsRelatorio"), &m_relatorio);
    RegistrarTabelaResultado(QStringLiteral("cdsCabecalho"), &m_cabecalho);
    RegistrarTabelaResultado(QStringLiteral("cdsAcimaHonorario"), &m_acima);
    m_relatorio.AddColumn(QStringLiteral("ORDEM"), nTipoColuna::Inteiro);
    m_relatorio.AddColumn(QStringLiteral("CODIGOEMPRESA"), nTipoColuna::Inteiro, QStringLiteral("Empresa"));
    m_relatorio.AddColumn(QStringLiteral("EMPRESA"), nTipoColuna::Texto, QStringLiteral("Empresa"));
    m_relatorio.AddColumn(QStringLiteral("MES"), nTipoColuna::Texto, QStringLiteral("Mês"));
    m_relatorio.AddColumn(QStringLiteral("VALOR"), nTipoColuna::Texto, QStringLiteral("Valor"));
    m_relatorio.AddColumn(QStringLiteral("MEDIA"), nTipoColuna::Texto, QStringLiteral("Média"));
    m_relatorio.AddColumn(QStringLiteral("HONORARIOS"), nTipoColuna::Texto, QStringLiteral("Honorários"));
    m_relatorio.AddColumn(QStringLiteral("SITUACAO"), nTipoColuna::Texto, QStringLiteral("Situação"));
    m_cabecalho.AddColumn(QStringLiteral("LISTAR"), nTipoColuna::Texto, QStringLiteral("Listar"));
    m_cabecalho.AddColumn(QStringLiteral("PERIODO"), nTipoColuna::Texto, QStringLiteral("Período"));
    m_acima.AddColumn(QStringLiteral("CODIGOEMPRESA"), nTipoColuna::Inteiro, QStringLiteral("Empresa"));
    m_acima.AddColumn(QStringLiteral("NOMEEMPRESA"), nTipoColuna::Texto, QStringLiteral("Nome"));
    m_acima.AddColumn(QStringLiteral("CUSTO"), nTipoColuna::Decimal, QStringLiteral("Custo no Período"));
    m_acima.AddColumn(QStringLiteral("HONORARIOS"), nTipoColuna::Decimal, QStringLiteral("Honorários no Período"));
    m_acima.AddColumn(QStringLiteral("DIFERENCA"), nTipoColuna::Decimal, QStringLiteral("Diferença"));
}

void vEscConsultaAcompMensal::DataModuleDestroy()
{
    // Gives up this module's share of the data; another holder of the shared pointer can keep them
    // alive.
    m_dados.reset();
    TnDMPowerParamGrid::DataModuleDestroy();
}

void vEscConsultaAcompMensal::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    // Without a form there is no toolbar to put the button on.
    if (!form)
        return;
    form->CriarToolButton({.caption = QStringLiteral("Imprimir Dados da Consulta"),
                           .hint = QStringLiteral("Imprimir os dados da consulta (F6)"),
                           .imageIndex = 14,
                           .shortCut = QStringLiteral("F6"),
                           .onClick = [this] { Imprimir(nReportMode::Visualizar); }});
}

QDate vEscConsultaAcompMensal::PrimeiroDia() const
{
    // Whatever day the parameter holds, the period starts on the first of its month. An invalid
    // date gives a null date.
    const QDate d = npqPowerParam().Param(QStringLiteral("pDataInicial")).GetAsDate();
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

QDate vEscConsultaAcompMensal::UltimoDia() const
{
    const QDate d = npqPowerParam().Param(QStringLiteral("pDataFinal")).GetAsDate();
    // One day before the first of the following month, which gives 28, 29, 30 or 31 without a
    // table of month lengths.
    return d.isValid() ? QDate(d.year(), d.month(), 1).addMonths(1).addDays(-1) : QDate();
}

void vEscConsultaAcompMensal::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    // The first day of one month is compared with the last day of the other, so the same month at
    // both ends is valid.
    if (UltimoDia() < PrimeiroDia())
        throw EnParam(QStringLiteral("pDataFinal"), vEscSAcompDataInicialMaiorFinal);
    const int listar = int(ParamItem(QStringLiteral("pListar")).GetAsInteger());
    // The valid choices depend on the source: time accepts 0 to 2, the other source 1 to 4, as the
    // message tells the user.
    if (!TnDadosCustoTempo::ListarValido(Fonte(), listar))
        throw EnParam(QStringLiteral("pListar"),
                      nFormat(vEscSAcompListarInvalido, {QString::number(listar),
                                                         Fonte() == vEscFonteAcomp::Tempo ? QStringLiteral("0, 1 ou 2")
                                                                                          : QStringLiteral("1, 2, 3 ou 4")}));
    const long long ordenar = ParamItem(QStringLiteral("pOrdenar")).GetAsInteger();
    // Compared at full width, before Executar narrows the value to int.
    if (ordenar != 0 && ordenar != 1)
        throw EnParam(QStringLiteral("pOrdenar"), nFormat(vEscSAcompOrdenarInvalido, {QString::number(ordenar)}));
}

void vEscConsultaAcompMensal::Executar()
{
    TnDMPowerParamGrid::Executar();
    LimparMensagens();
    const int listar = int(ParamItem(QStringLiteral("pListar")).GetAsInteger());
    const int ordenar = int(ParamItem(QStringLiteral("pOrdenar")).GetAsInteger());
    const QString empresas = Param(QStringLiteral("pCodigoEmpresa")).trimmed();
    // The report run from the window prints the window's data (pDados) when they are of this run.
    std::shared_ptr<TnDadosCustoTempo> dados = vEscDadosAcomp(int(ParamItem(QStringLiteral("pDados")).GetAsInteger()));
    // Data are reused only when source, listing, both dates, selection and order all agree. A
    // different order alone is enough to load again.
    if (!dados || dados->fonte() != Fonte() || dados->listar() != listar || dados->inicio() != PrimeiroDia() ||
        dados->fim() != UltimoDia() || dados->selecao() != empresas || dados->ordenar() != ordenar) {
        nProgresso progresso = CriarProgresso();
        progresso.ConfigurarProgressoTotal(1, QStringLiteral("Carregando dados da Consulta..."));
        dados = std::make_shared<TnDadosCustoTempo>(conexao(), Fonte());
        dados->setPeriodo(PrimeiroDia(), UltimoDia());
        dados->setEmpresas(empresas);
        dados->setListar(listar);
        dados->setOrdenar(ordenar);
        dados->CarregaDados();
        progresso.IncProgressoTotal();
    }
    m_dados = dados;
    // The handle is what ParametrosRelatorio passes on as pDados, so it must refer to the data of
    // this run.
    m_handle = vEscRegistrarDadosAcomp(m_dados);
    montarGrade();
    // Emptied even when no report is asked for, so that rows of an earlier run do not remain
    // beside the new grid.
    m_relatorio.Clear();
    m_cabecalho.Clear();
    if (ParamItem(QStringLiteral("pReport")).GetAsInteger() != 0)
        montarRelatorio();
}

// In hours the decimal is a whole number of minutes: 90 stands for an hour and a half. Otherwise
// it is money with two decimals.
QString vEscConsultaAcompMensal::textoValor(const nDecimal& v) const
{
    return m_dados->horas() ? ConverteMinutoEmHoraStr(v.toLongLong(), kHoras) : v.format(kMoeda);
}

void vEscConsultaAcompMensal::montarGrade()
{
    const TnDadosCustoTempo& d = *m_dados;
    nResultTable& r = Resultado();
    // The month columns follow the period, so the old ones are removed before the new are added.
    r.ClearColumns();
    const nTipoColuna tipo = d.horas() ? nTipoColuna::Texto : nTipoColuna::Decimal;
    r.AddColumn(QStringLiteral("CODIGOEMPRESA"), nTipoColuna::Inteiro, QStringLiteral("Empresa"));
    r.AddColumn(QStringLiteral("NOMEEMPRESA"), nTipoColuna::Texto, QStringLiteral("Nome"));
    for (const QDate& m : d.meses())
        r.AddColumn(campoMes(m), tipo, rotuloMes(m));
    r.AddColumn(QStringLiteral("MEDIA"), tipo, QStringLiteral("Média"));
    // The caption names the last month of the period, so the period must hold at least one month.
    r.AddColumn(QStringLiteral("HONORARIOS"), nTipoColuna::Decimal, QStringLiteral("Hon. ") + rotuloMes(d.meses().last()));
    // The type of the cell matters later: TextoCsv formats decimals as numbers and treats hours as
    // plain text.
    auto valor = [&](const nDecimal& v) {
        return d.horas() ? QVariant(ConverteMinutoEmHoraStr(v.toLongLong(), kHoras)) : QVariant::fromValue(v);
    };
    for (const TnDadosCustoTempo::Empresa& e : d.empresas()) {
        // Cells go in column order: code, name, one value per month, average and fee. A period of
        // 3 months makes 7 cells.
        QVariantList linha{e.codigo, e.nome};
        for (const nDecimal& v : e.valores)
            linha << valor(v);
        linha << valor(e.media) << QVariant::fromValue(e.honorarios);
        r.Append(linha);
    }
    // The empty company code is what marks the total row; LinhaTotal looks for nothing else.
    QVariantList total{QVariant(), QStringLiteral("TOTAL")};
    for (const nDecimal& v : d.totaisMes())
        total << valor(v);
    total << valor(d.mediaTotal()) << QVariant::fromValue(d.totalHonorarios());
    r.Append(total);

    // Cleared before the return below, so a run in hours does not keep the companies of an earlier
    // run in money.
    m_excessos.clear();
    m_acima.Clear();
    if (d.horas())
        return;
    const nDecimal meses(int(d.meses().size()));
    for (const TnDadosCustoTempo::Empresa& e : d.empresas()) {
        const nDecimal custo = e.soma();
        // The fee is monthly and the cost is the sum of the period. With a fee of 500 over 3
        // months the limit is 1500: a cost of 1600 is listed with a gap of 100, and a cost of
        // exactly 1500 is not.
        const nDecimal hon = e.honorarios * meses;
        if (custo > hon)
            m_excessos.push_back({e.codigo, e.nome, custo, hon, custo - hon});
    }
    // Largest gap first; the stable sort leaves companies with equal gaps in the order of the
    // data.
    std::stable_sort(m_excessos.begin(), m_excessos.end(),
                     [](const Excesso& a, const Excesso& b) { return a.diferenca > b.diferenca; });
    for (const Excesso& x : m_excessos)
        m_acima.Append({x.codigo, x.nome, QVariant::fromValue(x.custo), QVariant::fromValue(x.honorarios),
                        QVariant::fromValue(x.diferenca)});
}

// Needs m_dados and the m_excessos of the same run, so it is called after montarGrade.
void vEscConsultaAcompMensal::montarRelatorio()
{
    const TnDadosCustoTempo& d = *m_dados;
    QString listar;
    const int valorListar = d.listar();
    // The choices come as "name=value" pairs separated by semicolons; the name whose value equals
    // the chosen number goes into the heading. Without a match the heading stays empty.
    for (const QString& nv : TnDadosCustoTempo::NomesListar(Fonte()).split(QLatin1Char(';')))
        if (nv.section(QLatin1Char('='), 1) == QString::number(valorListar))
            listar = nv.section(QLatin1Char('='), 0, 0);
    m_cabecalho.Append({listar, rotuloMes(d.meses().first()) + QStringLiteral(" a ") + rotuloMes(d.meses().last())});
    int ordem = 0;
    // Adds one row per month for a company, repeating its name, average and fee, and numbers the
    // block in ORDEM. Two companies over 3 months give 9 rows with the total: ORDEM 1, 2 and 3,
    // three rows each. The values must hold one entry for each month.
    auto bloco = [&](const QVariant& codigo, const QString& nome, const std::vector<nDecimal>& valores, const nDecimal& media,
                     const nDecimal& hon, bool acima) {
        ++ordem;
        for (int i = 0; i < d.meses().size(); ++i)
            m_relatorio.Append({ordem, codigo, nome, rotuloMes(d.meses()[i]), textoValor(valores[size_t(i)]), textoValor(media),
                                hon.format(kMoeda), acima ? QStringLiteral("Custo acima dos honorários") : QString()});
    };
    for (const TnDadosCustoTempo::Empresa& e : d.empresas()) {
        const bool acima = std::any_of(m_excessos.begin(), m_excessos.end(), [&](const Excesso& x) { return x.codigo == e.codigo; });
        bloco(e.codigo, codigo4(e.codigo) + QStringLiteral(" - ") + e.nome, e.valores, e.media, e.honorarios, acima);
    }
    // The total closes the report with the highest ORDEM and is not flagged, whatever its sums
    // are.
    bloco(QVariant(), QStringLiteral("TOTAL"), d.totaisMes(), d.mediaTotal(), d.totalHonorarios(), false);
}

bool vEscConsultaAcompMensal::LinhaTotal(int row) const
{
    // The range is tested first, so -1 or a row past the end is simply not the total.
    return row >= 0 && row < Resultado().RowCount() && Resultado().Value(row, QStringLiteral("CODIGOEMPRESA")).isNull();
}

bool vEscConsultaAcompMensal::AcimaHonorario(int row) const
{
    // The total row has no code to look up and is ruled out here. In hours m_excessos is empty, so
    // the answer is false for each row.
    if (LinhaTotal(row) || row < 0 || row >= Resultado().RowCount())
        return false;
    const int codigo = int(Resultado().AsInteger(row, QStringLiteral("CODIGOEMPRESA")));
    // Searched by code, because m_excessos is sorted by gap and its positions do not follow the
    // grid's rows.
    return std::any_of(m_excessos.begin(), m_excessos.end(), [&](const Excesso& x) { return x.codigo == codigo; });
}

// Returns one point per month in the order of the period. The fee is the same in each point, as
// the data hold one monthly fee per company. Before the first run, or for an unknown code, the
// series is empty.
std::vector<vEscConsultaAcompMensal::Ponto> vEscConsultaAcompMensal::SerieEmpresa(int codigo) const
{
    std::vector<Ponto> serie;
    if (!m_dados)
        return serie;
    for (const TnDadosCustoTempo::Empresa& e : m_dados->empresas()) {
        if (e.codigo != codigo)
            continue;
        for (int i = 0; i < m_dados->meses().size(); ++i)
            serie.push_back({m_dados->meses()[i], e.valores[size_t(i)], e.honorarios});
    }
    return serie;
}

// Writes the heading and the rows of the grid, the total included, with semicolons between fields.
// The last line also ends with a line break.
QString vEscConsultaAcompMensal::TextoCsv() const
{
    const nResultTable& r = Resultado();
    QStringList linhas;
    QStringList cab;
    // A column without a caption is headed by its field name.
    for (int c = 0; c < r.ColumnCount(); ++c)
        cab << campoCsv(r.Column(c).caption.isEmpty() ? r.Column(c).nome : r.Column(c).caption);
    linhas << cab.join(QLatin1Char(';'));
    for (int i = 0; i < r.RowCount(); ++i) {
        QStringList campos;
        for (int c = 0; c < r.ColumnCount(); ++c) {
            const QVariant v = r.Value(i, c);
            if (v.isNull())
                campos << QString();
            else if (v.userType() == qMetaTypeId<nDecimal>())
                campos << v.value<nDecimal>().toBrazilian(2, false);
            else
                campos << campoCsv(v.toString());
        }
        linhas << campos.join(QLatin1Char(';'));
    }
    return linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void vEscConsultaAcompMensal::SalvarCsv(const QString& arquivo) const
{
    QSaveFile f(arquivo);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // export leaves an existing file as it was. The tests stop at the first step that fails, and
    // errorString then describes that step.
    if (!f.open(QIODevice::WriteOnly) || f.write(TextoCsv().toUtf8()) < 0 || !f.commit())
        throw EnError(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ") + f.errorString());
}

// Sends the period as full days, from the first of the first month to the last of the last month,
// along with the other choices as they stand now.
QList<QPair<QString, QString>> vEscConsultaAcompMensal::ParametrosRelatorio() const
{
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    return {{QStringLiteral("ReportCst"), QStringLiteral("1")},
            {QStringLiteral("pDataInicial"), PrimeiroDia().toString(fmt)},
            {QStringLiteral("pDataFinal"), UltimoDia().toString(fmt)},
            {QStringLiteral("pListar"), Param(QStringLiteral("pListar"))},
            {QStringLiteral("pCodigoEmpresa"), Param(QStringLiteral("pCodigoEmpresa"))},
            {QStringLiteral("pOrdenar"), Param(QStringLiteral("pOrdenar"))},
            {QStringLiteral("pDados"), QString::number(m_dados ? m_handle : 0)}};
}

// The parameters can have changed since the last run. The handle then leads to data that fail the
// comparison in Executar, and a module of this kind loads them anew.
std::unique_ptr<TnFrmReport> vEscConsultaAcompMensal::Imprimir(nReportMode modo)
{
    nReportOptions o;
    o.modo = modo;
    o.dataModule = this;
    o.conexao = &conexao();
    return ShowReport(NomeRelatorio(), o, ParametrosRelatorio());
}
