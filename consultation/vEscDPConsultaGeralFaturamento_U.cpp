/*
 * Lists a company's service invoices for a date range and, below an opened invoice, its service
 * lines and taxes. Executar runs one query for the invoices and one for their lines, and copies
 * both results into the in-memory datasets that DataModuleCreate builds, so that method has to run
 * first. Opening an invoice runs no query: AbrirDetalhe filters the lines already loaded by
 * office, series and number. The same three-part key pairs the two datasets in the printed report,
 * so both must carry it.
 */
#include "vEscDPConsultaGeralFaturamento_U.h"
#include "nAcaoDef.h"
#include "nSQL.h"
#include "TnFrmReport.h"
#include "nListagemRelatorio.h"
#include "vEscConsultaGeralComum.h"

namespace {

// BETWEEN includes both end dates. PessoaFinanceiro is what ties a client to the company, so an
// invoice whose client has no such link to pCodigoEmpresa is not returned.
const char* kSqlNotas =
    "SELECT SN.CODIGOESCRIT ,SN.CODIGOCLIENTE ,CL.RAZAOSOCIALCLIENTE ,SN.SERIENS ,SN.NUMERONS ,SN.DATAEMISSAONS "
    ",SN.VALORLIQUIDO FROM SERVICONOTA SN JOIN CLIENTE CL ON CL.CODIGOCLIENTE = SN.CODIGOCLIENTE "
    "join PessoaFinanceiro pf on pf.CodigoPessoaFin = cl.CodigoCliente "
    "WHERE pf.CodigoEmpresa = :pCodigoEmpresa AND SN.DATAEMISSAONS BETWEEN :pDataInicial AND :pDataFinal "
    "ORDER BY SN.CODIGOESCRIT, SN.SERIENS, SN.DATAEMISSAONS, SN.NUMERONS";

// Service items, then the taxes of the same invoices.
const char* kSqlItens =
    "SELECT 'SRV' TIPO ,SI.CODIGOSERVICOESCRIT ,SE.DESCRSERVICOESCRIT ,SI.OBSSERVNOTAITEM ,SI.QTDADESERVNOTAITEM "
    ",SI.VALORUNITSERVNOTAITEM ,SI.VALORTOTALSERVNOTAITEM ,SN.CODIGOESCRIT ,SN.SERIENS ,SN.NUMERONS "
    "FROM SERVICONOTAITEM SI JOIN SERVICONOTA SN ON SN.CODIGOESCRIT = SI.CODIGOESCRIT AND SN.SERIENS = SI.SERIENS "
    "AND SN.NUMERONS = SI.NUMERONS JOIN SERVICOESCRIT SE ON SE.CODIGOSERVICOESCRIT = SI.CODIGOSERVICOESCRIT "
    "join PessoaFinanceiro pf on pf.CodigoPessoaFin = SN.CodigoCliente "
    "WHERE pf.CodigoEmpresa = :pCodigoEmpresa AND SN.DATAEMISSAONS BETWEEN :pDataInicial AND :pDataFinal "
    "UNION ALL "
    "SELECT 'IMP' TIPO ,SR.CODIGOIMPOSTO ,IM.DESCRIMPOSTO ,cast('' as varchar(50)) ,NULL ,NULL ,SR.VALORIMPOSTO "
    ",SN.CODIGOESCRIT ,SN.SERIENS ,SN.NUMERONS FROM SERVICONOTAIMPOSTO SR JOIN SERVICONOTA SN ON "
    "SN.CODIGOESCRIT = SR.CODIGOESCRIT AND SN.SERIENS = SR.SERIENS AND SN.NUMERONS = SR.NUMERONS "
    "JOIN IMPOSTO IM ON IM.CODIGOIMPOSTO = SR.CODIGOIMPOSTO AND IM.VARIACAOIMPOSTO = SR.VARIACAOIMPOSTO "
    "join PessoaFinanceiro pf on pf.CodigoPessoaFin = SN.CodigoCliente "
    "WHERE pf.CodigoEmpresa = :pCodigoEmpresa AND SN.DATAEMISSAONS BETWEEN :pDataInicial AND :pDataFinal "
    "ORDER BY 1 DESC, 2 ";

const QString kMoeda = QStringLiteral("#,##0.00");

} // namespace

TvEscDPConsultaGeralFaturamento::TvEscDPConsultaGeralFaturamento(QObject* parent) : TnDMPowerParamTab(parent)
{
    setCaption(QStringLiteral("Faturamento"));
}

void TvEscDPConsultaGeralFaturamento::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParamTab::GerarPrincAction(actions, modulos);
    vEscAcaoPagina(actions, modulos, *this, QStringLiteral("Faturamento"));
}

void TvEscDPConsultaGeralFaturamento::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    // A page shows its rows; it has no completion message to show.
    setMsgConcluidoAutomatico(false);
    vEscParamsPagina(npqPowerParam(), true);

    m_mestre.Name = QStringLiteral("nClientDataSet");
    vEscCampo(m_mestre, "CODIGOESCRIT", nColType::Integer, QStringLiteral("Escritório"));
    vEscCampo(m_mestre, "CODIGOCLIENTE", nColType::Integer, QStringLiteral("Cliente"));
    vEscCampo(m_mestre, "RAZAOSOCIALCLIENTE", nColType::Varchar, QStringLiteral("Nome"), 100);
    vEscCampo(m_mestre, "NUMERONS", nColType::Integer, QStringLiteral("Nº NF"));
    vEscCampo(m_mestre, "SERIENS", nColType::Varchar, QStringLiteral("Série"), 4);
    vEscCampo(m_mestre, "DATAEMISSAONS", nColType::Date, QStringLiteral("Data Emissão"), 0, 0, QStringLiteral("dd/mm/yyyy"))
        .Definicao.Alinhamento = QStringLiteral("center");
    vEscCampo(m_mestre, "VALORLIQUIDO", nColType::Numeric, QStringLiteral("Valor Líquido"), 18, 2, kMoeda);
    m_mestre.CreateDataSet();

    m_detalhe.Name = QStringLiteral("nClientDataSetDet");
    vEscCampo(m_detalhe, "TIPO", nColType::Varchar, QStringLiteral("Tipo"), 20);
    vEscCampo(m_detalhe, "CODIGOSERVICOESCRIT", nColType::Integer, QStringLiteral("Serviço"));
    vEscCampo(m_detalhe, "DESCRSERVICOESCRIT", nColType::Varchar, QStringLiteral("Descrição"), 80);
    vEscCampo(m_detalhe, "OBSSERVNOTAITEM", nColType::Varchar, QStringLiteral("Observação"), 50);
    vEscCampo(m_detalhe, "QTDADESERVNOTAITEM", nColType::Numeric, QStringLiteral("Quantidade"), 18, 4, kMoeda);
    vEscCampo(m_detalhe, "VALORUNITSERVNOTAITEM", nColType::Numeric, QStringLiteral("Valor Unitário"), 18, 4, kMoeda);
    vEscCampo(m_detalhe, "VALORTOTALSERVNOTAITEM", nColType::Numeric, QStringLiteral("Total"), 18, 2, kMoeda);
    // The invoice key is hidden in the detail grid but still needed: AbrirDetalhe filters on these
    // three fields and ImprimirDados matches on them.
    vEscCampo(m_detalhe, "CODIGOESCRIT", nColType::Integer, QStringLiteral("Escritório")).Visible = false;
    vEscCampo(m_detalhe, "NUMERONS", nColType::Integer, QStringLiteral("Nº NF")).Visible = false;
    vEscCampo(m_detalhe, "SERIENS", nColType::Varchar, QStringLiteral("Série"), 4).Visible = false;
    m_detalhe.CreateDataSet();
}

void TvEscDPConsultaGeralFaturamento::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // The last callback is empty, so nothing here resets the detail when its panel closes: the
    // filter of the last opened invoice stays until AbrirDetalhe sets another or Executar clears
    // it.
    vEscCriarPaginaMestreDetalhe(*this, form, QStringLiteral("Faturamento"), m_mestre, m_detalhe, [this] { AbrirDetalhe(); },
                                 {});
    vEscCriarAcaoImprimir(form, [this] { ImprimirDados(); });
}

void TvEscDPConsultaGeralFaturamento::AbrirDetalhe()
{
    if (m_mestre.IsEmpty())
        return;
    const TnField& escrit = m_mestre["CODIGOESCRIT"];
    const TnField& serie = m_mestre["SERIENS"];
    const TnField& numero = m_mestre["NUMERONS"];
    if (escrit.isNull() || serie.isNull() || numero.isNull())
        return;
    // The series is written as a text literal and the other two as integers. For office 1, series
    // A, number 250, only lines holding exactly those three values stay visible; the number alone
    // would not do, as the lines are joined to invoices on all three columns.
    nDMConexao& con = conexao();
    m_detalhe.setFilter(QString(), false);
    m_detalhe.setFilter(QStringLiteral("CODIGOESCRIT = ") + ValorParaSQL(con, escrit.value(), nTipoCampo::Inteiro)
                        + QStringLiteral(" AND SERIENS = ") + ValorParaSQL(con, serie.value(), nTipoCampo::Texto)
                        + QStringLiteral(" AND NUMERONS = ") + ValorParaSQL(con, numero.value(), nTipoCampo::Inteiro));
}

void TvEscDPConsultaGeralFaturamento::Executar()
{
    TnDMPowerParamTab::Executar();
    const int empresa = int(ParamItem(QStringLiteral("pCodigoEmpresa")).GetAsInteger());
    const QDate inicio = ParamItem(QStringLiteral("pDataInicial")).GetAsDate();
    const QDate fim = ParamItem(QStringLiteral("pDataFinal")).GetAsDate();
    nDMConexao& con = conexao();
    // Controls bound to the datasets stay disabled during the load. Both ways out, normal and by
    // exception, call ligar once to match these two calls.
    m_mestre.DisableControls();
    m_detalhe.DisableControls();
    auto ligar = [this] {
        m_mestre.EnableControls();
        m_detalhe.EnableControls();
    };
    try {
        m_mestre.EmptyDataSet();
        // The filter left by the last opened invoice goes before the reload; otherwise the new
        // lines would be seen through the old invoice's key.
        m_detalhe.setFilter(QString(), false);
        m_detalhe.EmptyDataSet();
        auto copiar = [&](const char* sql, TnClientDataSet& ds) {
            nQuery q(con, QString::fromLatin1(sql));
            q.bind(QStringLiteral("pCodigoEmpresa"), empresa).bind(QStringLiteral("pDataInicial"), inicio)
                .bind(QStringLiteral("pDataFinal"), fim).exec();
            while (q.next()) {
                ds.Append();
                // Values are fetched by field name, not by position, so a field added to either
                // dataset in DataModuleCreate needs a column of the same name in its query.
                for (const auto& f : ds.Fields())
                    f->setValue(q.value(f->FieldName()));
                ds.Post();
            }
        };
        copiar(kSqlNotas, m_mestre);
        // A UNION takes its column names from the first SELECT, so a tax arrives with its code in
        // CODIGOSERVICOESCRIT and its amount in VALORTOTALSERVNOTAITEM, with quantity and unit
        // value null. Sorting TIPO in descending order puts SRV before IMP. Lines of different
        // invoices are mixed at this point.
        copiar(kSqlItens, m_detalhe);
        m_mestre.First();
        m_detalhe.First();
    } catch (...) {
        ligar();
        throw;
    }
    ligar();
}

std::unique_ptr<TnFrmReport> TvEscDPConsultaGeralFaturamento::ImprimirDados()
{
    nListagemDados d = vEscDadosImpressao(*this);
    nListagemTabela t;
    // The table holds pointers to this page's own datasets, not copies, so the page must outlive
    // their use by the report.
    t.ds = &m_mestre;
    t.detalhe = &m_detalhe;
    t.chaveMestre = t.chaveDetalhe =
        QStringList{QStringLiteral("CODIGOESCRIT"), QStringLiteral("SERIENS"), QStringLiteral("NUMERONS")};
    d.tabelas << t;
    return vEscImprimirDados(*this, d);
}
