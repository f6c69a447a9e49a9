/*
 * Sums up a company's receivable instalments in six numbered groups and keeps the instalments
 * behind each total. Executar reads received and open instalments into two vectors, then works out
 * the groups in memory, writing one summary row per group and a detail row for each instalment in
 * it. TIPOINFO, the group number, is the only link between the two datasets: AbrirDetalhe filters
 * on it and the report matches on it. One instalment can belong to several groups, so the detail
 * dataset as a whole repeats instalments and must not be totalled.
 */
#include "vEscDPConsultaGeralFinanceiro_U.h"
#include "nAcaoDef.h"
#include "nFuncoes.h"
#include "nSQL.h"
#include "TnFrmReport.h"
#include "nListagemRelatorio.h"
#include "vEscConsultaGeralComum.h"

#include <vector>

namespace {

// Received instalments with their days of delay: receipt date minus due date, positive when late.
const char* kSqlRecebidas =
    "SELECT CRC.CODIGOESCRIT, CLI.CODIGOCLIENTE, CLI.RAZAOSOCIALCLIENTE, CRC.NUMERODCTOCR, CRC.DATAVCTOCR, "
    "CRR.DATARCTOCR, CRC.VALORCR, (DATEDIFF(day, CRC.DATAVCTOCR, CRR.DATARCTOCR)) DIASATRASO "
    "FROM CONTARECEBER CRC JOIN CLIENTE CLI ON CLI.CODIGOCLIENTE = CRC.CODIGOCLIENTE "
    "JOIN CONTARECEBIDA CRR ON (CRR.CODIGOESCRIT = CRC.CODIGOESCRIT AND CRR.NUMERODCTOCR = CRC.NUMERODCTOCR) "
    "join PessoaFinanceiro PF on PF.CodigoPessoaFin = CLI.CodigoCliente "
    "WHERE PF.CodigoEmpresa = :pCodigoEmpresa ORDER BY DIASATRASO DESC, CRC.DATAVCTOCR, CRC.CODIGOESCRIT, CRC.NUMERODCTOCR";

// One instalment as either query returns it. For an open one quitacao stays an invalid date, and
// dias counts up to the current date instead of the receipt date. A negative dias means paid
// before, or not yet at, the due date.
struct Parcela {
    int escrit = 0;
    int cliente = 0;
    QString nome;
    QString documento;
    QDate vencimento;
    QDate quitacao;
    nDecimal valor;
    int dias = 0;
};

// Both queries share their column names except DATARCTOCR, which only the received one selects;
// the flag keeps the reader from asking the open query for it. Row order is preserved, and
// Executar depends on that for the largest delay.
std::vector<Parcela> ler(nDMConexao& con, const QString& sql, int empresa, bool recebidas)
{
    std::vector<Parcela> out;
    nQuery q(con, sql);
    q.bind(QStringLiteral("pCodigoEmpresa"), empresa).exec();
    while (q.next()) {
        Parcela p;
        p.escrit = q.asInt(QStringLiteral("CODIGOESCRIT"));
        p.cliente = q.asInt(QStringLiteral("CODIGOCLIENTE"));
        p.nome = q.asString(QStringLiteral("RAZAOSOCIALCLIENTE"));
        p.documento = q.asString(QStringLiteral("NUMERODCTOCR"));
        p.vencimento = q.asDate(QStringLiteral("DATAVCTOCR"));
        if (recebidas)
            p.quitacao = q.asDate(QStringLiteral("DATARCTOCR"));
        p.valor = q.asDecimal(QStringLiteral("VALORCR"));
        p.dias = q.asInt(QStringLiteral("DIASATRASO"));
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace

TvEscDPConsultaGeralFinanceiro::TvEscDPConsultaGeralFinanceiro(QObject* parent) : TnDMPowerParamTab(parent)
{
    setCaption(QStringLiteral("Financeiro"));
}

void TvEscDPConsultaGeralFinanceiro::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParamTab::GerarPrincAction(actions, modulos);
    vEscAcaoPagina(actions, modulos, *this, QStringLiteral("Financeiro"));
}

void TvEscDPConsultaGeralFinanceiro::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    // A page shows its rows; it has no completion message to show.
    setMsgConcluidoAutomatico(false);
    vEscParamsPagina(npqPowerParam(), false);
    const QString moeda = QStringLiteral("#,##0.00");
    m_resumo.Name = QStringLiteral("nClientDataSet");
    m_resumo.ReadOnly = true;
    // The group number is hidden from the user in both datasets, yet it has to stay in them as the
    // link between a summary row and its instalments.
    vEscCampo(m_resumo, "TIPOINFO", nColType::Integer, QString()).Visible = false;
    vEscCampo(m_resumo, "INFO", nColType::Varchar, QStringLiteral("Informações Financeiras"), 100);
    vEscCampo(m_resumo, "QUANTIDADE", nColType::Integer, QStringLiteral("Quantidade"));
    vEscCampo(m_resumo, "VALOR", nColType::Numeric, QStringLiteral("Valor"), 18, 2, moeda);
    m_resumo.CreateDataSet();

    m_detalhe.Name = QStringLiteral("nClientDataSetDet");
    m_detalhe.ReadOnly = true;
    vEscCampo(m_detalhe, "TIPOINFO", nColType::Integer, QString()).Visible = false;
    vEscCampo(m_detalhe, "CODIGOESCRIT", nColType::Integer, QStringLiteral("Escritório"));
    vEscCampo(m_detalhe, "CODIGOCLIENTE", nColType::Integer, QStringLiteral("Cliente"));
    vEscCampo(m_detalhe, "RAZAOSOCIALCLIENTE", nColType::Varchar, QStringLiteral("Nome"), 100);
    vEscCampo(m_detalhe, "DOCUMENTO", nColType::Varchar, QStringLiteral("Documento"), 15);
    vEscCampo(m_detalhe, "VENCIMENTO", nColType::Date, QStringLiteral("Vencimento"), 0, 0, QStringLiteral("dd/mm/yyyy"));
    vEscCampo(m_detalhe, "QUITACAO", nColType::Date, QStringLiteral("Quitação"), 0, 0, QStringLiteral("dd/mm/yyyy"));
    vEscCampo(m_detalhe, "VALOR", nColType::Numeric, QStringLiteral("Valor"), 18, 2, moeda);
    m_detalhe.CreateDataSet();
}

void TvEscDPConsultaGeralFinanceiro::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // Unlike a page that leaves its detail filtered, this one passes a second callback,
    // FecharDetalhe, to lift the group filter.
    vEscCriarPaginaMestreDetalhe(*this, form, QStringLiteral("Financeiro"), m_resumo, m_detalhe, [this] { AbrirDetalhe(); },
                                 [this] { FecharDetalhe(); });
    vEscCriarAcaoImprimir(form, [this] { ImprimirDados(); });
}

void TvEscDPConsultaGeralFinanceiro::AbrirDetalhe()
{
    if (m_resumo.IsEmpty() || m_resumo["TIPOINFO"].isNull())
        return;
    // With group 4 current, the filter becomes TIPOINFO = 4. An empty summary or a null group
    // returns earlier and leaves the present filter in place.
    m_detalhe.setFilter(QString(), false);
    m_detalhe.setFilter(QStringLiteral("TIPOINFO = ") + QString::number(m_resumo["TIPOINFO"].asInteger()));
}

void TvEscDPConsultaGeralFinanceiro::FecharDetalhe()
{
    m_detalhe.setFilter(QString(), false);
}

void TvEscDPConsultaGeralFinanceiro::Executar()
{
    TnDMPowerParamTab::Executar();
    const int empresa = int(ParamItem(QStringLiteral("pCodigoEmpresa")).GetAsInteger());
    nDMConexao& con = conexao();
    // Open instalments: their days of delay run to today.
    const QString sqlAbertas =
        QStringLiteral("SELECT CRC.CODIGOESCRIT, CLI.CODIGOCLIENTE, CLI.RAZAOSOCIALCLIENTE, CRC.NUMERODCTOCR, "
                       "CRC.DATAVCTOCR, CRC.VALORCR, (DATEDIFF(day, CRC.DATAVCTOCR, ")
        + con.PegarCampoDataHoraSistema()
        + QStringLiteral(")) DIASATRASO FROM CONTARECEBER CRC JOIN CLIENTE CLI ON CLI.CODIGOCLIENTE = CRC.CODIGOCLIENTE "
                         "join PessoaFinanceiro PF on PF.CodigoPessoaFin = CLI.CodigoCliente "
                         "LEFT JOIN CONTARECEBIDA CRR ON (CRR.CODIGOESCRIT = CRC.CODIGOESCRIT AND "
                         "CRR.NUMERODCTOCR = CRC.NUMERODCTOCR) "
                         "WHERE PF.CodigoEmpresa = :pCodigoEmpresa AND CRR.DATARCTOCR IS NULL "
                         "ORDER BY DIASATRASO DESC, CRC.DATAVCTOCR, CRC.CODIGOESCRIT, CRC.NUMERODCTOCR");
    // Both lists are read before either dataset is emptied, so a query that fails here does not
    // wipe the rows on display. The open query's left join keeps an instalment that has no receipt
    // row, or one whose receipt has no date.
    const std::vector<Parcela> recebidas = ler(con, QString::fromLatin1(kSqlRecebidas), empresa, true);
    const std::vector<Parcela> abertas = ler(con, sqlAbertas, empresa, false);

    // Both datasets are marked ReadOnly in DataModuleCreate; these two objects let the code below
    // write to them and must stay in scope until the last row is posted.
    TnClientDataSet::nReadOnlyBypass r1(m_resumo), r2(m_detalhe);
    m_resumo.DisableControls();
    m_detalhe.DisableControls();
    m_resumo.EmptyDataSet();
    m_detalhe.setFilter(QString(), false);
    m_detalhe.EmptyDataSet();
    auto listar = [this](int grupo, const Parcela& p) {
        m_detalhe.Append();
        m_detalhe["TIPOINFO"].setValue(grupo);
        m_detalhe["CODIGOESCRIT"].setValue(p.escrit);
        m_detalhe["CODIGOCLIENTE"].setValue(p.cliente);
        m_detalhe["RAZAOSOCIALCLIENTE"].setValue(p.nome);
        m_detalhe["DOCUMENTO"].setValue(p.documento);
        m_detalhe["VENCIMENTO"].setValue(p.vencimento);
        // An invalid date, as open instalments have, is stored as null so that the settlement
        // column stays blank.
        m_detalhe["QUITACAO"].setValue(p.quitacao.isValid() ? QVariant(p.quitacao) : QVariant());
        m_detalhe["VALOR"].setValue(QVariant::fromValue(p.valor));
        m_detalhe.Post();
    };
    auto resumir = [this](int grupo, const QString& info, int quantidade, const nDecimal& valor) {
        m_resumo.Append();
        m_resumo["TIPOINFO"].setValue(grupo);
        m_resumo["INFO"].setValue(info);
        m_resumo["QUANTIDADE"].setValue(quantidade);
        m_resumo["VALOR"].setValue(QVariant::fromValue(valor));
        m_resumo.Post();
    };
    // One pass over the instalments: those `aceita` takes are listed under the group and summed.
    auto passar = [&](int grupo, const std::vector<Parcela>& ps, const std::function<bool(const Parcela&)>& aceita,
                      long long* dias = nullptr) {
        // The optional dias total is added to, never reset, so the caller has to start it at zero.
        int n = 0;
        nDecimal soma;
        for (const Parcela& p : ps) {
            if (!aceita(p))
                continue;
            listar(grupo, p);
            ++n;
            soma += p.valor;
            if (dias)
                *dias += p.dias;
        }
        return std::make_pair(n, soma);
    };
    // Worked example for the received groups, with delays 10, 10, 4, 2, 0 and -3: group 1 takes
    // the two rows at 10; groups 2 and 4 take the four above zero; group 3 takes 0 and -3.
    try {
        // The largest delay: the leading rows that share the first row's delay.
        const int maior = recebidas.empty() ? 0 : recebidas.front().dias;
        int n1 = 0;
        nDecimal s1;
        // Stopping at the first different delay works only because the query sorts by DIASATRASO
        // descending; with another order, rows sharing the largest delay would be missed.
        for (const Parcela& p : recebidas) {
            if (p.dias != maior)
                break;
            listar(1, p);
            ++n1;
            s1 += p.valor;
        }
        // Each group gets its summary row even when no instalment fell into it, so a company
        // without instalments still shows six rows.
        resumir(1, QStringLiteral("Dias Maior Atraso: %1 dia(s).").arg(maior), n1, s1);
        long long dias = 0;
        const auto g2 = passar(2, recebidas, [](const Parcela& p) { return p.dias > 0; }, &dias);
        // The average covers late instalments only: delays 10, 10, 4 and 2 give 26 / 4 = 6.5 days,
        // and those paid on time do not lower it. The test on the count prevents a division by
        // zero when nothing was late.
        const nDecimal media = g2.first == 0 || dias == 0 ? nDecimal() : Dividir(nDecimal(dias), nDecimal(g2.first), 2);
        resumir(2, QStringLiteral("Média de Atraso em Dias: %1 dia(s).").arg(vEscTextoDecimal(media)), g2.first, g2.second);
        // Paid on the due date counts as on time, since the delay is then 0.
        const auto g3 = passar(3, recebidas, [](const Parcela& p) { return p.dias < 1; });
        resumir(3, QStringLiteral("Parcelas Recebidas em Dia"), g3.first, g3.second);
        // These are the same instalments as in group 2, listed again because a detail row carries
        // a single group number.
        const auto g4 = passar(4, recebidas, [](const Parcela& p) { return p.dias > 0; });
        resumir(4, QStringLiteral("Parcelas Recebidas em Atraso"), g4.first, g4.second);
        const auto g5 = passar(5, abertas, [](const Parcela& p) { return p.dias > 0; });
        resumir(5, QStringLiteral("Parcelas Atualmente em Atraso"), g5.first, g5.second);
        // Takes in the late ones of group 5 as well, so groups 5 and 6 overlap and their totals
        // must not be added together.
        const auto g6 = passar(6, abertas, [](const Parcela&) { return true; });
        resumir(6, QStringLiteral("Total Parcelas em Aberto"), g6.first, g6.second);
        m_resumo.First();
        m_detalhe.First();
    } catch (...) {
        m_resumo.EnableControls();
        m_detalhe.EnableControls();
        throw;
    }
    m_resumo.EnableControls();
    m_detalhe.EnableControls();
}

std::unique_ptr<TnFrmReport> TvEscDPConsultaGeralFinanceiro::ImprimirDados()
{
    nListagemDados d = vEscDadosImpressao(*this);
    nListagemTabela t;
    t.ds = &m_resumo;
    t.detalhe = &m_detalhe;
    // One key column is enough here, as the summary has a single row per group number.
    t.chaveMestre = t.chaveDetalhe = QStringList{QStringLiteral("TIPOINFO")};
    d.tabelas << t;
    return vEscImprimirDados(*this, d);
}
