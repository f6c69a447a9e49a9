/*
 * Loads cost or hours per company and month and makes the result available by number. CarregaDados
 * checks the parameters, builds the list of months, has lerValores create the companies with their
 * monthly values, lets lerHonorarios add fees to those companies, and then derives averages and
 * totals. Period, listing and selection must be set before it is called, and each successful call
 * replaces the earlier result. Loaded objects can be registered for a handle, from which
 * vEscDadosAcomp gets them back while some owner still holds them.
 */
#include "vEscEntidadeCustoAcompMensal.h"

#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nSQL.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace {
// Month number of a date counted from year 0, to index the period's months.
int numeroMes(int ano, int mes) { return ano * 12 + mes - 1; }
} // namespace

nDecimal TnDadosCustoTempo::Empresa::soma() const
{
    nDecimal s;
    for (const nDecimal& v : valores)
        s += v;
    return s;
}

TnDadosCustoTempo::TnDadosCustoTempo(nDMConexao& con, vEscFonteAcomp fonte) : m_con(con), m_fonte(fonte) {}

QString TnDadosCustoTempo::NomesListar(vEscFonteAcomp fonte)
{
    return fonte == vEscFonteAcomp::Tempo
               ? QStringLiteral("Horas=0;Custo Fixo=1;Custo Fixo com Margem Lucro=2")
               : QStringLiteral("Custo Fixo=1;Custo Fixo com Margem Lucro=2;Fixo+Variável=3;Fixo+Variável com Margem Lucro=4");
}

bool TnDadosCustoTempo::ListarValido(vEscFonteAcomp fonte, int listar)
{
    return fonte == vEscFonteAcomp::Tempo ? listar >= vlaHoras && listar <= vlaCustoFixoMargem
                                          : listar >= vlaCustoFixo && listar <= vlaFixoVariavelMargem;
}

void TnDadosCustoTempo::setPeriodo(const QDate& inicio, const QDate& fim)
{
    m_inicio = inicio;
    m_fim = fim;
}

// Divides by all months of the period, those without a value included, and rounds hours to whole
// units and money to two places: 100 over 3 months gives 33.33. An empty month list gives zero
// instead of a division by zero.
nDecimal TnDadosCustoTempo::media(const nDecimal& soma) const
{
    return m_meses.isEmpty() ? nDecimal() : RoundValor(Dividir(soma, nDecimal(int(m_meses.size())), 10), horas() ? 0 : 2);
}

// Averages the sum of the totals, not the rounded averages of the companies, so their rounding
// differences do not add up.
nDecimal TnDadosCustoTempo::mediaTotal() const
{
    nDecimal s;
    for (const nDecimal& v : m_totais)
        s += v;
    return media(s);
}

void TnDadosCustoTempo::CarregaDados()
{
    if (!ListarValido(m_fonte, m_listar))
        throw EnParam(QStringLiteral("pListar"),
                      nFormat(vEscSAcompListarInvalido,
                              {QString::number(m_listar), m_fonte == vEscFonteAcomp::Tempo ? QStringLiteral("0, 1 ou 2")
                                                                                          : QStringLiteral("1, 2, 3 ou 4")}));
    if (!m_inicio.isValid() || !m_fim.isValid() || m_fim < m_inicio)
        throw EnParam(QStringLiteral("pDataFinal"), vEscSAcompDataInicialMaiorFinal);
    m_meses.clear();
    const QDate primeiro(m_inicio.year(), m_inicio.month(), 1);
    const int n = MonthsBetween(m_inicio, m_fim);
    for (int i = 0; i < n; ++i)
        m_meses << primeiro.addMonths(i);
    m_empresas.clear();
    m_totais.assign(size_t(n), nDecimal());
    m_totalHonorarios = nDecimal();
    lerValores();
    lerHonorarios();
    for (Empresa& e : m_empresas) {
        e.media = media(e.soma());
        for (size_t i = 0; i < e.valores.size(); ++i)
            m_totais[i] += e.valores[i];
        m_totalHonorarios += e.honorarios;
    }
    // With another value of m_ordenar the companies stay in the code order of the select. Equal
    // names fall back to the code.
    if (m_ordenar == 1)
        std::stable_sort(m_empresas.begin(), m_empresas.end(), [](const Empresa& a, const Empresa& b) {
            const int c = QString::localeAwareCompare(a.nome, b.nome);
            return c != 0 ? c < 0 : a.codigo < b.codigo;
        });
}

void TnDadosCustoTempo::lerValores()
{
    QString tabela, valor;
    if (m_listar == vlaHoras) {
        tabela = QStringLiteral("TEMPOUSO");
        valor = QStringLiteral("T.TEMPOUSO");
    } else {
        tabela = m_fonte == vEscFonteAcomp::Tempo ? QStringLiteral("TOTALCUSTO") : QStringLiteral("TOTALCUSTOAPONT");
        valor = m_listar >= vlaFixoVariavel ? QStringLiteral("T.CUSTOFIXOVARIAVEL") : QStringLiteral("T.CUSTOFIXO");
    }
    const bool margem = m_listar == vlaCustoFixoMargem || m_listar == vlaFixoVariavelMargem;
    // The margin enters the select and the group by only when needed, as column 5; the left join
    // keeps companies that have no row in CFGEMPRESAORG.
    QString sql = QStringLiteral("select T.CODIGOEMPRESA, E.NOMEEMPRESA, {EXTRACT(YEAR, T.DATAUSO)} ANO, "
                                 "{EXTRACT(MONTH, T.DATAUSO)} MES, sum(") +
                  valor + QStringLiteral(") VALOR") + (margem ? QStringLiteral(", CFG.MARGEMLUCRO") : QString()) +
                  QStringLiteral(" from ") + tabela + QStringLiteral(" T join EMPRESA E on (E.CODIGOEMPRESA = T.CODIGOEMPRESA)") +
                  (margem ? QStringLiteral(" left join CFGEMPRESAORG CFG on (CFG.CODIGOEMPRESA = T.CODIGOEMPRESA)") : QString()) +
                  QStringLiteral(" where T.DATAUSO between :pInicio and :pFim") +
                  FilterInterval(m_con, QStringLiteral("T.CODIGOEMPRESA"), m_selecao, true, nTipoCampo::Inteiro,
                                 QStringLiteral("pCodigoEmpresa")) +
                  QStringLiteral(" group by T.CODIGOEMPRESA, E.NOMEEMPRESA, {EXTRACT(YEAR, T.DATAUSO)}, {EXTRACT(MONTH, T.DATAUSO)}") +
                  (margem ? QStringLiteral(", CFG.MARGEMLUCRO") : QString()) + QStringLiteral(" order by T.CODIGOEMPRESA");
    nQuery q(m_con, sql);
    // Starts at the first day of the first month, even if m_inicio falls later in it, but ends
    // exactly at m_fim.
    q.bind(QStringLiteral("pInicio"), m_meses.first()).bind(QStringLiteral("pFim"), m_fim).exec();
    // With November 2023 as first month the base is 24286; January 2024 is 24288 and lands at
    // index 2, across the year end.
    const int base = numeroMes(m_meses.first().year(), m_meses.first().month());
    const nDecimal cem(100);
    Empresa* atual = nullptr;
    nDecimal fator;   // 1 + the company's margin / 100
    while (q.next()) {
        const int codigo = q.value(0).toInt();
        // A change of code opens a new company, which relies on the select's order by company.
        // atual is set again after each push_back because growth of the vector can move the
        // elements.
        if (!atual || atual->codigo != codigo) {
            if (margem)
                fator = nDecimal(1) + Dividir(nDecimal::fromVariant(q.value(5)), cem, 10);
            Empresa e;
            e.codigo = codigo;
            e.nome = q.value(1).toString();
            e.valores.assign(size_t(m_meses.size()), nDecimal());
            m_empresas.push_back(std::move(e));
            atual = &m_empresas.back();
        }
        const int i = numeroMes(q.value(2).toInt(), q.value(3).toInt()) - base;
        if (i < 0 || i >= int(m_meses.size()))
            continue;
        nDecimal v = nDecimal::fromVariant(q.value(4));
        // The month's sum is divided by 60 and the remainder dropped: 3599 gives 59. Money is
        // rounded per month, after the factor: a margin of 20 turns 1000 into 1200.
        if (m_listar == vlaHoras)
            v = nDecimal(v.toLongLong() / 60);
        else if (margem)
            v = RoundValor(v * fator);
        else
            v = RoundValor(v);
        atual->valores[size_t(i)] += v;
    }
}

void TnDadosCustoTempo::lerHonorarios()
{
    if (m_empresas.empty())
        return;
    // These pointers hold only while m_empresas is neither resized nor sorted, so the map stays
    // local to this step.
    QHash<int, Empresa*> porCodigo;
    for (Empresa& e : m_empresas)
        porCodigo.insert(e.codigo, &e);
    // Every contract started by m_fim, or without a start date, counts once; the fee is not
    // multiplied by the months.
    nQuery q(m_con, QStringLiteral("select CL.CODIGOEMPRESA, CS.QTDADESERVICO, CS.VALORSERVICO, S.VALORSERVICOESCRIT "
                                   "from CLIENTESERVICOESCRIT CS join CLIENTE CL on (CL.CODIGOCLIENTE = CS.CODIGOCLIENTE) "
                                   "left join SERVICOESCRIT S on (S.CODIGOSERVICOESCRIT = CS.CODIGOSERVICOESCRIT) "
                                   "where CL.CODIGOEMPRESA is not null and (CS.DATAINICIOCONTRATO is null or "
                                   "CS.DATAINICIOCONTRATO <= :pFim)") +
                        FilterInterval(m_con, QStringLiteral("CL.CODIGOEMPRESA"), m_selecao, true, nTipoCampo::Inteiro,
                                       QStringLiteral("pCodigoEmpresa")));
    q.bind(QStringLiteral("pFim"), m_fim).exec();
    while (q.next()) {
        Empresa* e = porCodigo.value(q.value(0).toInt());
        if (!e)
            continue;
        // A missing quantity counts as 1, and a missing contract price falls back to the price of
        // the service itself.
        const nDecimal qtde = q.value(1).isNull() ? nDecimal(1) : nDecimal::fromVariant(q.value(1));
        const nDecimal valor = nDecimal::fromVariant(q.value(2).isNull() ? q.value(3) : q.value(2));
        e->honorarios += RoundValor(qtde * valor);
    }
}

namespace {
// The map holds weak pointers and does not keep data alive, so whoever registers an object must
// hold its shared pointer.
std::map<int, std::weak_ptr<TnDadosCustoTempo>>& registro()
{
    static std::map<int, std::weak_ptr<TnDadosCustoTempo>> r;
    return r;
}
} // namespace

int vEscRegistrarDadosAcomp(const std::shared_ptr<TnDadosCustoTempo>& dados)
{
    static int proximo = 0;
    auto& r = registro();
    // Handles of data already released go first.
    for (auto it = r.begin(); it != r.end();)
        it = it->second.expired() ? r.erase(it) : std::next(it);
    // Handles start at 1 and rise with each registration, so an old handle does not come to mean
    // other data.
    r[++proximo] = dados;
    return proximo;
}

std::shared_ptr<TnDadosCustoTempo> vEscDadosAcomp(int handle)
{
    // Unknown and expired handles both give null, which callers must check.
    const auto it = registro().find(handle);
    return it == registro().end() ? nullptr : it->second.lock();
}
