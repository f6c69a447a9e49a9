/*
 * Works out one month's fixed and variable costs by department and, when asked, by client company,
 * and leaves them in result tables and hidden total parameters. Executar sets the month and the
 * breakdown (m_compet, m_fim, m_quebra), loads the reference maps and runs the steps in a set
 * order, because later steps read members that earlier ones filled. Costs are spread over
 * departments by ratear and summed by totalizar; usoModulos passes the fixed ones on to companies
 * by usage, and tabelaCustos composes the lines per company. With m_quebra at 0 the company tables
 * stay empty.
 */
#include "vEscDPCustoFixoCustoVariavel_U.h"

#include "Wqconsts.h"
#include "nAcaoDef.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nSQL.h"
#include "vEscDPAnaliseCustoTempo_U.h"

#include <algorithm>
#include <tuple>

namespace {
// Stands in for the name of any department code that m_dptos does not hold, and labels the costs
// that could be spread over no department.
const QString kSemDepartamentoDescr = QStringLiteral("Sem Departamento");

// Replaces the whole layout of a table, so a repeated call does not add columns twice. The order
// given matters: rows are appended by position, and a change here needs the same change in the
// Append calls of that table.
void colunas(nResultTable& t, std::initializer_list<std::pair<const char*, nTipoColuna>> cols)
{
    t.ClearColumns();
    for (const auto& [nome, tipo] : cols)
        t.AddColumn(QString::fromLatin1(nome), tipo);
}

constexpr nTipoColuna I = nTipoColuna::Inteiro;
constexpr nTipoColuna T = nTipoColuna::Texto;
constexpr nTipoColuna D = nTipoColuna::Decimal;

QVariant dec(const nDecimal& d) { return QVariant::fromValue(d); }

// Shares of `valor` by weights, in cents half away from zero; the last member takes what the rounding left
// over, so that the shares add up to the value. A total weight of 0 gives nothing.
std::vector<nDecimal> partilhar(const nDecimal& valor, const std::vector<nDecimal>& pesos, const nDecimal& total)
{
    // `total` must be the sum of the weights, since the last share is whatever is left of the
    // value and would absorb a difference. For 100.00 with weights 1, 1, 1 and a total of 3 the
    // shares are 33.33, 33.33 and 33.34.
    std::vector<nDecimal> partes(pesos.size());
    // The zeros returned here are still one per weight, so callers can index the result by
    // company; the test also keeps a zero total out of the division below.
    if (pesos.empty() || total == nDecimal())
        return partes;
    nDecimal dado;
    for (size_t i = 0; i < pesos.size(); ++i) {
        // The product comes before the division, so that a ratio such as 1/3 is not cut short
        // before it meets the value.
        partes[i] = i + 1 < pesos.size() ? RoundValor((valor * pesos[i]).divide(total, 10)) : valor - dado;
        dado += partes[i];
    }
    return partes;
}
} // namespace

TvEscDPCustoFixoCustoVariavel::TvEscDPCustoFixoCustoVariavel(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Custos Fixos Custos Variáveis"));
}

void TvEscDPCustoFixoCustoVariavel::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParam::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this,
             {.Category = "Processos", .Caption = "Custos Fixos Custos Variáveis", .Index = 10, .Separador = true,
              .CriarMenu = false, .ControlaDireito = false});
}

// Declares the parameters, lays out the result tables and registers them by name. The layouts are
// set once here, while Executar just empties the rows. m_tempoUso and m_impressaoRelat are
// registered without columns, because tempoEImpressoes takes theirs from the query it runs.
void TvEscDPCustoFixoCustoVariavel::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pCodigoEmpresa"), nParType::List, QStringLiteral("Empresa"))
        .setDicionario(QStringLiteral("CODIGOEMPRESA"))
        .setConsultMultSelect(true);
    p.AddParam(QStringLiteral("pCompet"), nParType::MonthYear, QStringLiteral("Competência"))
        .setDicionario(QStringLiteral("DICDATAMESANO"))
        .setCtrlType(nCtrlType::MonthYear)
        .setRequerid(true);
    // Copied to m_quebra by Executar. Any value but 0 turns on the company calculations; 1 and 2
    // differ just in the detail of the time and page queries in tempoEImpressoes.
    p.AddParam(QStringLiteral("pQuebra"), nParType::Integer, QStringLiteral("Demonstrar Custo p/ Cliente"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Não=0;Total=1;Departamento=2"))
        .setRequerid(true)
        .SetValue(0);
    // Read by demonstrativo, so it has an effect on these tables just when pOrdenar is 3: a value
    // of 2 gives a separate statement per department, anything else a single one.
    p.AddParam(QStringLiteral("pQuebraTotDpto"), nParType::Integer, QStringLiteral("Total/Departamento"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Total=1;Departamento=2"))
        .setRequerid(true)
        .SetValue(1);
    p.AddParam(QStringLiteral("pDemonstrar"), nParType::Integer, QStringLiteral("Demonstrar Impressões/Tempo"))
        .setDicionario(QStringLiteral("DICSIMNAO"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Sim=1;Não=0"))
        .SetValue(0);
    p.AddParam(QStringLiteral("pTipo"), nParType::Integer, QStringLiteral("Tipo Relatório"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Analítico=1;Sintético=2"))
        .SetValue(1);
    // Chooses which usage quantities usoModulos adds up; with nothing ticked all three are
    // counted.
    p.AddParam(QStringLiteral("pDigitImport"), nParType::String, QStringLiteral("Listar"))
        .setCtrlType(nCtrlType::CheckList)
        .setCtrlNameValues(QStringLiteral("Automático=1;Digitados=2;Importados=3"))
        .setHint(QStringLiteral("Seleciona se deseja calcular os lançamentos Digitados/Importados/Todos"));
    p.AddParam(QStringLiteral("pComplexidade"), nParType::Integer, QStringLiteral("Complexidade"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Não=1;Fechar Total Custo=2;Acrescer Total Custo=3"))
        .setHint(QStringLiteral("Informe a forma de totalização da complexidade"))
        .SetValue(1);
    // A value of 3 makes Executar build the statement by classification; with 1 or 2 those four
    // tables stay empty.
    p.AddParam(QStringLiteral("pOrdenar"), nParType::Integer, QStringLiteral("Ordenar"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Custo=1;Descrição=2;Classificação=3"))
        .SetValue(1);
    p.AddParam(QStringLiteral("pReport"), nParType::Integer).setVisible(false).SetValue(0);
    // These hidden parameters carry results out, not choices in: Executar sets them to "0" and the
    // steps write formatted text into them. A total whose step does not apply, such as the
    // complexity ones without a company breakdown, therefore reads "0" and not the value of the
    // run before.
    for (const char* r : {"pTotalLancamento", "pTotalCustoFixo", "pTotalCustoVariavel", "pTotalValorComplexidadeFixo",
                          "pTotalValorComplexidadeVariavel"})
        p.AddParam(QString::fromLatin1(r), nParType::String).setVisible(false);

    colunas(m_custoFixo, {{"CodigoCustoEscrit", I}, {"DescrCustoEscrit", T}, {"CodigoDptoEscrit", I}, {"DescrDptoEscrit", T},
                          {"ValorCusto", D}});
    colunas(m_custoEscritFixo, {{"CodigoCustoEscrit", I}, {"DescrCustoEscrit", T}, {"ValorCusto", D}});
    colunas(m_dptoFixoT, {{"CodigoDptoEscrit", I}, {"DescrDptoEscrit", T}, {"ValorCusto", D}});
    colunas(m_custoVariavelEmp, {{"CodigoEmpresa", I}, {"NomeEmpresa", T}, {"CodigoCustoEscrit", I}, {"DescrCustoEscrit", T},
                                 {"CodigoDptoEscrit", I}, {"DescrDptoEscrit", T}, {"TotalCusto", D}});
    colunas(m_custoVariavel, {{"CodigoCustoEscrit", I}, {"DescrCustoEscrit", T}, {"CodigoDptoEscrit", I}, {"DescrDptoEscrit", T},
                              {"TotalCusto", D}});
    colunas(m_custoEscritVariavel, {{"CodigoCustoEscrit", I}, {"DescrCustoEscrit", T}, {"ValorCusto", D}});
    colunas(m_dptoVariavelT, {{"CodigoDptoEscrit", I}, {"DescrDptoEscrit", T}, {"ValorCusto", D}});
    for (nResultTable* t : {&m_custoFixoClassif, &m_custoVariavelClassif})
        colunas(*t, {{"CodigoCustoEscrit", I}, {"DescrCustoEscrit", T}, {"TipoCustoEscrit", I}, {"ClassifCustoEscrit", T},
                     {"CodigoDptoEscrit", I}, {"ValorCusto", D}});
    for (nResultTable* t : {&m_custoDptoTotalFixo, &m_custoDptoTotalVariavel})
        colunas(*t, {{"CodigoCustoEscrit", I}, {"DescrCustoEscrit", T}, {"TipoCustoEscrit", I}, {"ClassifCustoEscrit", T},
                     {"CodigoDptoEscrit", I}, {"DescrDptoEscrit", T}, {"ValorCusto", D}});
    colunas(m_modulo, {{"CodigoDptoEscrit", I}, {"Qtdade", D}});
    colunas(m_moduloEmp, {{"CodigoEmpresa", I}, {"Qtdade", D}});
    // ValorLancamento is here the department's cost divided by its usage quantity, unlike in the
    // company tables below.
    for (nResultTable* t : {&m_conModFixo, &m_conModVariavel})
        colunas(*t, {{"CodigoDptoEscrit", I}, {"DescrDptoEscrit", T}, {"ValorCustoDpto", D}, {"ValorControleModulo", D},
                     {"ValorLancamento", D}});
    // The same columns mean different things in the two tables. In the fixed one ValorCustoDpto is
    // the department's whole cost and ValorLancamento the company's share of it; in the variable
    // one ValorCustoDpto is the company's own cost and ValorLancamento stays null.
    for (nResultTable* t : {&m_conModFixoEmp, &m_conModVariavelEmp})
        colunas(*t, {{"CodigoEmpresa", I}, {"NomeEmpresa", T}, {"CodigoDptoEscrit", I}, {"DescrDptoEscrit", T},
                     {"ValorCustoDpto", D}, {"ValorControleModulo", D}, {"ValorLancamento", D}});
    // The lines of each company's block in the cost table; the group levels 2 to 7 are one per line.
    colunas(m_tabelaCustos, {{"CODIGOEMPRESA", I}, {"EMPRESA", T}, {"LINHA", I}, {"L3", I}, {"L4", I}, {"L5", I}, {"L6", I},
                             {"L7", I}, {"TITULO", T}, {"VALORTEXTO", T}, {"DEPARTAMENTO", T}, {"CUSTO", D}});
    colunas(m_empresaDptoFixo, {{"CodigoEmpresa", I}, {"CustoFixoDpto", D}, {"CustoFixoDptoComplexidade", D}, {"Complexidade", D}});
    colunas(m_empresaDptoVariavel,
            {{"CodigoEmpresa", I}, {"CustoVariavelDpto", D}, {"CustoVariavelDptoComplexidade", D}, {"Complexidade", D}});

    // The names under which the tables are registered. Members ending in T are tables, while
    // m_dptoFixo and m_dptoVariavel are the maps of totals that usoModulos calculates with.
    // Pointers to members are handed over, so the tables keep their place and are emptied, not
    // replaced.
    const std::pair<const char*, nResultTable*> tabelas[] = {
        {"cdsCustoFixo", &m_custoFixo}, {"cdsCustoEscritFixo", &m_custoEscritFixo}, {"cdsDptoFixo", &m_dptoFixoT},
        {"cdsCustoVariavelEmp", &m_custoVariavelEmp}, {"cdsCustoVariavel", &m_custoVariavel},
        {"cdsCustoEscritVariavel", &m_custoEscritVariavel}, {"cdsDptoVariavel", &m_dptoVariavelT},
        {"cdsCustoFixoClassif", &m_custoFixoClassif}, {"cdsCustoVariavelClassif", &m_custoVariavelClassif},
        {"cdsCustoDptoTotalFixo", &m_custoDptoTotalFixo}, {"cdsCustoDptoTotalVariavel", &m_custoDptoTotalVariavel},
        {"cdsModulo", &m_modulo}, {"cdsModuloEmp", &m_moduloEmp}, {"cdsCustoDptoConModFixo", &m_conModFixo},
        {"cdsCustoDptoConModVariavel", &m_conModVariavel}, {"cdsCustoDptoConModFixoEmp", &m_conModFixoEmp},
        {"cdsCustoDptoConModVariavelEmp", &m_conModVariavelEmp}, {"cdsEmpresaDptoFixo", &m_empresaDptoFixo},
        {"cdsEmpresaDptoVariavel", &m_empresaDptoVariavel}, {"cdsTempoUso", &m_tempoUso},
        {"cdsImpressaoRelat", &m_impressaoRelat}, {"cdsTabelaCustos", &m_tabelaCustos},
    };
    for (const auto& [nome, t] : tabelas)
        RegistrarTabelaResultado(QString::fromLatin1(nome), t);
}

// Looks up with find, so that asking for an unknown code adds nothing to m_dptos and the code gets
// the text for costs without a department.
QString TvEscDPCustoFixoCustoVariavel::descrDpto(int d) const
{
    const auto it = m_dptos.find(d);
    return it == m_dptos.end() ? kSemDepartamentoDescr : it->second.descr;
}

// The total is stored as text with two decimals in Brazilian notation, so a reader that wants to
// calculate with it has to convert it back.
void TvEscDPCustoFixoCustoVariavel::resultado(const QString& alias, const nDecimal& v)
{
    ParamItem(alias).SetValue(v.toBrazilian(2, false));
}

// Reloads departments, percentages, cost items and company names at every run, so that changes
// saved since the last run count and deleted rows do not linger in the maps. It has to run before
// the cost steps: ratear needs the percentages, and the tables take their descriptions from here.
void TvEscDPCustoFixoCustoVariavel::lerReferencias()
{
    nDMConexao& con = conexao();
    m_dptos.clear();
    m_rateioItem.clear();
    m_itens.clear();
    m_empresas.clear();
    {
        nQuery q(con, QStringLiteral(" select CODIGODPTOESCRIT ,DESCRDPTOESCRIT ,PERCENTUALRATEIO from DEPARTAMENTOESCRIT order by "
                                     "CODIGODPTOESCRIT "));
        q.exec();
        while (q.next())
            m_dptos[q.value(0).toInt()] = {q.value(1).toString(), nDecimal::fromVariant(q.value(2))};
    }
    // The general split used for items that have none of their own: the departments with a
    // percentage above 0.
    m_rateioGeral.clear();
    for (const auto& [codigo, d] : m_dptos)
        if (d.percentual > nDecimal())
            m_rateioGeral.push_back({codigo, d.percentual});
    {
        // Splits that belong to a single cost item. The order by department decides who absorbs
        // the rounding, since ratear gives the remainder to the last one in the list.
        nQuery q(con, QStringLiteral(" select C.CODIGOCUSTOESCRIT ,CE.DESCRCUSTOESCRIT ,C.CODIGODPTOESCRIT ,C.PERCENTUALRATEIO from "
                                     "CUSTOESCRITDEPART C join CUSTOESCRIT CE on (C.CODIGOCUSTOESCRIT = CE.CODIGOCUSTOESCRIT) order "
                                     "by C.CODIGOCUSTOESCRIT ,C.CODIGODPTOESCRIT"));
        q.exec();
        while (q.next())
            m_rateioItem[q.value(0).toInt()].push_back({q.value(2).toInt(), nDecimal::fromVariant(q.value(3))});
    }
    {
        // The type kept here steers demonstrativo: 2 marks items that carry costs, 1 marks titles
        // that receive subtotals.
        nQuery q(con, QStringLiteral(" select CODIGOCUSTOESCRIT ,DESCRCUSTOESCRIT ,TIPOCUSTOESCRIT ,CLASSIFCUSTOESCRIT ,"
                                     "CODIGODPTOESCRIT ,VALORCUSTO from CUSTOESCRIT order by CODIGOCUSTOESCRIT "));
        q.exec();
        while (q.next())
            m_itens[q.value(0).toInt()] = {q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()};
    }
    {
        nQuery q(con, QStringLiteral(" select CODIGOEMPRESA ,NOMEEMPRESA from EMPRESA order by CODIGOEMPRESA "));
        q.exec();
        while (q.next())
            m_empresas[q.value(0).toInt()] = q.value(1).toString();
    }
}

// Splits a cost over departments, trying in turn the department recorded on the cost, the item's
// own percentages, the general ones, and finally no department. The result is the member buffer
// m_partes, refilled at each call, so a caller must finish reading it before calling again; the
// loops here do so by walking it at once.
const TvEscDPCustoFixoCustoVariavel::Partes& TvEscDPCustoFixoCustoVariavel::ratear(int item, const QVariant& departamento,
                                                                                   const nDecimal& valor)
{
    m_partes.clear();
    // A department recorded on the cost takes the whole value, whatever percentages exist for the
    // item.
    if (!departamento.isNull()) {
        m_partes.push_back({departamento.toInt(), valor});
        return m_partes;
    }
    const auto proprio = m_rateioItem.find(item);
    const Partes& grupo = proprio != m_rateioItem.end() ? proprio->second : m_rateioGeral;
    // Nobody to spread it over: kept whole, so that no cost is lost.
    if (grupo.empty()) {
        m_partes.push_back({kSemDepartamento, valor});
        return m_partes;
    }
    nDecimal dado;
    for (size_t i = 0; i < grupo.size(); ++i) {
        // 50.05 over two departments at 50% each gives 25.025, rounded to 25.03, and the last one
        // gets the remaining 25.02. The last percentage is never used in the calculation, so the
        // parts add up to the value even when the percentages do not make 100.
        const nDecimal parte = i + 1 < grupo.size() ? RoundValor((valor * grupo[i].second).divide(nDecimal(100), 10)) : valor - dado;
        dado += parte;
        m_partes.push_back({grupo[i].first, parte});
    }
    return m_partes;
}

// Loads the month's fixed costs, already summed by item and department, so that an item's costs
// without a department are split once as a single sum and rounded once. The date is compared for
// equality with the first day of the month, which is why Executar normalizes m_compet.
void TvEscDPCustoFixoCustoVariavel::custosFixos()
{
    m_fixo.clear();
    m_dptoFixo.clear();
    nQuery q(conexao(), QStringLiteral(" select CF.CODIGOCUSTOESCRIT ,CF.CODIGODPTOESCRIT ,Sum(CF.VALORCUSTO) VALORCUSTO from "
                                       "CUSTOESCRITFIXO CF join CUSTOESCRIT CU on CF.CODIGOCUSTOESCRIT = CU.CODIGOCUSTOESCRIT where "
                                       "COMPETCUSTO = :pCompet group by CF.CODIGOCUSTOESCRIT ,CF.CODIGODPTOESCRIT order by "
                                       "CF.CODIGOCUSTOESCRIT ,CF.CODIGODPTOESCRIT "));
    q.bind(QStringLiteral("pCompet"), m_compet).exec();
    while (q.next()) {
        const int item = q.value(0).toInt();
        // Added, not assigned: the same item may reach a department both by a cost recorded there
        // and by its part of a split.
        for (const auto& [d, parte] : ratear(item, q.value(1), nDecimal::fromVariant(q.value(2))))
            m_fixo[{d, item}] += parte;
    }
    totalizar(m_fixo, m_custoFixo, m_custoEscritFixo, m_dptoFixoT, m_dptoFixo, QStringLiteral("pTotalCustoFixo"));
}

// Writes the detail rows in the order of the key, department and then item, while it gathers the
// totals per item, per department and overall. It adds to `porDpto` without clearing it, so the
// caller must empty that map first; usoModulos later reads it as the department costs.
void TvEscDPCustoFixoCustoVariavel::totalizar(const std::map<std::pair<int, int>, nDecimal>& valores, nResultTable& detalhe,
                                              nResultTable& porItemT, nResultTable& porDptoT, std::map<int, nDecimal>& porDpto,
                                              const QString& alias)
{
    std::map<int, nDecimal> porItem;
    nDecimal total;
    for (const auto& [chave, v] : valores) {
        const auto [d, item] = chave;
        detalhe.Append({item, m_itens[item].descr, codigoDpto(d), descrDpto(d), dec(v)});
        porItem[item] += v;
        porDpto[d] += v;
        total += v;
    }
    for (const auto& [item, v] : porItem)
        porItemT.Append({item, m_itens[item].descr, dec(v)});
    for (const auto& [d, v] : porDpto)
        porDptoT.Append({codigoDpto(d), descrDpto(d), dec(v)});
    resultado(alias, total);
}

void TvEscDPCustoFixoCustoVariavel::custosVariaveis()
{
    m_variavel.clear();
    m_variavelEmp.clear();
    m_dptoVariavel.clear();
    nDMConexao& con = conexao();
    // Both ends are included: the first and the last day of the month.
    const QString entre = QStringLiteral(" between ") + ValorParaSQL(con, m_compet, nTipoCampo::Data) + QStringLiteral(" and ") +
                          ValorParaSQL(con, m_fim, nTipoCampo::Data);
    if (m_quebra != 0) {
        nQuery q(con, QStringLiteral(" select C.CODIGOEMPRESA ,E.NOMEEMPRESA ,C.CODIGOCUSTOESCRIT ,C.CODIGODPTOESCRIT ,SUM(TOTALCUSTO) "
                                     "TOTALCUSTO from CUSTOESCRITAPONT C join EMPRESA E on (C.CODIGOEMPRESA = E.CODIGOEMPRESA) where "
                                     "C.DATACUSTO ") +
                          entre +
                          QStringLiteral(" group by C.CODIGOEMPRESA ,C.CODIGOCUSTOESCRIT ,E.NOMEEMPRESA ,C.CODIGODPTOESCRIT"));
        q.exec();
        while (q.next()) {
            const int empresa = q.value(0).toInt();
            const int item = q.value(2).toInt();
            // The same parts go into both maps, so the table by company and the table by
            // department add up to the same amounts.
            for (const auto& [d, parte] : ratear(item, q.value(3), nDecimal::fromVariant(q.value(4)))) {
                m_variavelEmp[{empresa, d, item}] += parte;
                m_variavel[{d, item}] += parte;
            }
        }
        // Written after the loop, from the map, because several rows read may feed one key and
        // because the map gives the order company, department, item.
        for (const auto& [chave, v] : m_variavelEmp) {
            const auto [e, d, item] = chave;
            m_custoVariavelEmp.Append({e, m_empresas[e], item, m_itens[item].descr, codigoDpto(d), descrDpto(d), dec(v)});
        }
    } else {
        nQuery q(con, QStringLiteral(" select C.CODIGOCUSTOESCRIT ,C.CODIGODPTOESCRIT ,SUM(TOTALCUSTO) TOTALCUSTO from "
                                     "CUSTOESCRITAPONT C where C.DATACUSTO ") +
                          entre + QStringLiteral(" group by C.CODIGOCUSTOESCRIT ,C.CODIGODPTOESCRIT"));
        q.exec();
        while (q.next()) {
            const int item = q.value(0).toInt();
            for (const auto& [d, parte] : ratear(item, q.value(1), nDecimal::fromVariant(q.value(2))))
                m_variavel[{d, item}] += parte;
        }
    }
    totalizar(m_variavel, m_custoVariavel, m_custoEscritVariavel, m_dptoVariavelT, m_dptoVariavel,
              QStringLiteral("pTotalCustoVariavel"));
}

// Builds the statement by classification in two stages. `plano` gets the flat list of items with
// costs and of titles; `saida` gets the sorted statement, in which a title shows the sum of the
// items below it. The subtotals come from walking the sorted lines backwards, so that the items
// have been added up by the time their title is reached.
void TvEscDPCustoFixoCustoVariavel::demonstrativo(const std::map<std::pair<int, int>, nDecimal>& valores, nResultTable& plano,
                                                  nResultTable& saida)
{
    // One row per (department, item) the month's costs reached, then every title once.
    struct Linha {
        int item;
        int tipo;
        QString classif;
        int dpto;
        nDecimal valor;
    };
    std::vector<Linha> linhas;
    for (const auto& [chave, v] : valores) {
        const auto [d, item] = chave;
        if (m_itens[item].tipo == 2)
            linhas.push_back({item, 2, m_itens[item].classif, d, v});
    }
    // Titles enter with a value of 0 and no department of their own, since each group below fills
    // in its own subtotals.
    for (const auto& [codigo, it] : m_itens)
        if (it.tipo == 1)
            linhas.push_back({codigo, 1, it.classif, kSemDepartamento, nDecimal()});
    for (const Linha& l : linhas)
        plano.Append({l.item, m_itens[l.item].descr, l.tipo, l.classif, l.tipo == 1 ? QVariant() : codigoDpto(l.dpto), dec(l.valor)});

    // A level is a dot more: a mask with two dots means 3 levels, and "1.02.003" is on level 3.
    // Without a mask 15 levels are assumed.
    const QString mascara = PegarValorCampo(conexao(), QStringLiteral("OPCAOSISTEMA"), QStringLiteral("MASCCLASSIFCUSTOESCRIT")).toString();
    auto nivel = [](const QString& c) { return int(c.count(QLatin1Char('.'))) + 1; };
    int niveis = mascara.trimmed().isEmpty() ? 15 : nivel(mascara);
    // A classification deeper than the mask still gets its own subtotal.
    for (const Linha& l : linhas)
        niveis = std::max(niveis, nivel(l.classif));

    const bool porDpto = Param(QStringLiteral("pQuebraTotDpto")) == QLatin1String("2");
    std::vector<int> grupos;
    if (porDpto) {
        // The set removes repeated departments and puts them in ascending order. With no item
        // lines there are no groups, and nothing is written.
        std::set<int> ds;
        for (const Linha& l : linhas)
            if (l.tipo == 2)
                ds.insert(l.dpto);
        grupos.assign(ds.begin(), ds.end());
    } else {
        // A single pass over everything; the value is a placeholder, as the department columns are
        // left null in this mode.
        grupos.push_back(kSemDepartamento);
    }
    for (int g : grupos) {
        std::vector<Linha> sel;
        std::map<int, size_t> porItem;   // the overall statement shows each item once, over every department
        for (const Linha& l : linhas) {
            if (l.tipo == 1) {
                sel.push_back(l);
            } else if (porDpto) {
                if (l.dpto == g)
                    sel.push_back(l);
            } else {
                const auto it = porItem.find(l.item);
                if (it == porItem.end()) {
                    // A position is kept, not a pointer, because sel may move its elements as it
                    // grows. The positions hold until the sort below, after which porItem is no
                    // longer used.
                    porItem[l.item] = sel.size();
                    sel.push_back(l);
                } else {
                    sel[it->second].valor += l.valor;
                }
            }
        }
        // The backward walk depends on this order: a title has to come before what it sums, which
        // holds because "1" sorts before "1.1", and with equal classifications type 1 comes before
        // type 2. The comparison is by text, so "1.10" comes before "1.2".
        std::stable_sort(sel.begin(), sel.end(), [&](const Linha& a, const Linha& b) {
            return std::make_tuple(a.classif, a.tipo, m_itens[a.item].descr, a.item) <
                   std::make_tuple(b.classif, b.tipo, m_itens[b.item].descr, b.item);
        });
        // Indexed by level from 1, hence the extra element.
        std::vector<nDecimal> sub(size_t(niveis) + 1);
        std::vector<Linha> escritas;
        bool temAnalitico = false;
        for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
            const int n = std::min(nivel(it->classif), niveis);
            if (it->tipo == 2) {
                temAnalitico = true;
                // An item counts at its own level and at those above it. With titles 1, 1.1 and
                // 1.2 and items 1.1.01 = 100 and 1.2.01 = 50, the walk gives 1.2 = 50, then 1.1 =
                // 100, then 1 = 150.
                for (int k = 1; k <= n; ++k)
                    sub[size_t(k)] += it->valor;
                escritas.push_back(*it);
            } else {
                // Just the titles after the last item are dropped. One without items that has an
                // item somewhere after it is still written, even if its value is 0.
                if (!temAnalitico)
                    continue;   // a title with no item after it
                Linha t = *it;
                t.valor = sub[size_t(n)];
                escritas.push_back(t);
                // The title's own level and the deeper ones start again for the title before it,
                // while the levels above keep summing for their own titles.
                for (int k = n; k <= niveis; ++k)
                    sub[size_t(k)] = nDecimal();
            }
        }
        // Collected from last to first, so reading backwards restores the order of the statement.
        for (auto it = escritas.rbegin(); it != escritas.rend(); ++it)
            saida.Append({it->item, m_itens[it->item].descr, it->tipo, it->classif, porDpto ? codigoDpto(g) : QVariant(),
                          porDpto ? QVariant(descrDpto(g)) : QVariant(), dec(it->valor)});
    }
}

// Measures module usage by department and company, derives the cost per unit of usage, and, with a
// company breakdown, spreads the fixed department costs over the companies. It reads m_dptoFixo,
// m_dptoVariavel and m_variavelEmp, so both cost steps must have run, and it fills m_empresaFixo
// and m_empresaVariavel for complexidade.
void TvEscDPCustoFixoCustoVariavel::usoModulos()
{
    nDMConexao& con = conexao();
    QStringList somas;
    const QString listar = Param(QStringLiteral("pDigitImport")).trimmed();
    const std::pair<const char*, const char*> tipos[] = {{"1", "CM.QTDADEAUTOM"}, {"2", "CM.QTDADEDIGIT"}, {"3", "CM.QTDADEIMPORT"}};
    const QStringList escolhidos = listar.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // A choice of "1;3" gives "CM.QTDADEAUTOM + CM.QTDADEIMPORT" inside the SUM.
    for (const auto& [valor, coluna] : tipos)
        if (listar.isEmpty() || escolhidos.contains(QLatin1String(valor)))
            somas << QString::fromLatin1(coluna);
    const QString qtde = somas.join(QStringLiteral(" + "));
    // Usage reaches a department through its module, so a module tied to two departments counts in
    // both.
    const QString de = QStringLiteral(" from CONTROLEMODULO CM join DEPARTAMENTOESCRIT DM on (CM.CODIGOMODULO = DM.CODIGOMODULO) "
                                      "where CM.COMPETCONTROLE = :pCompet ");

    // Usage per (department, company).
    std::map<int, std::map<int, nDecimal>> uso;   // department -> company -> quantity
    std::map<int, nDecimal> porDpto, porEmpresa;
    nDecimal totalUso;
    {
        // Without a breakdown a constant 0 takes the company's place, so that one reading loop
        // serves both queries.
        nQuery q(con, m_quebra == 0 ? QStringLiteral(" select DM.CODIGODPTOESCRIT, 0, SUM(") + qtde + QStringLiteral(") QTDADE") + de +
                                          QStringLiteral(" group by DM.CODIGODPTOESCRIT order by DM.CODIGODPTOESCRIT")
                                    : QStringLiteral(" select DM.CODIGODPTOESCRIT, CM.CODIGOEMPRESA, SUM(") + qtde +
                                          QStringLiteral(") QTDADE") + de +
                                          QStringLiteral(" group by DM.CODIGODPTOESCRIT, CM.CODIGOEMPRESA order by 1, 2"));
        q.bind(QStringLiteral("pCompet"), m_compet).exec();
        while (q.next()) {
            const nDecimal n = nDecimal::fromVariant(q.value(2));
            uso[q.value(0).toInt()][q.value(1).toInt()] += n;
            porDpto[q.value(0).toInt()] += n;
            porEmpresa[q.value(1).toInt()] += n;
            totalUso += n;
        }
    }
    ParamItem(QStringLiteral("pTotalLancamento")).SetValue(totalUso.toBrazilian(0, false));
    for (const auto& [d, n] : porDpto)
        m_modulo.Append({d, dec(n)});

    // The rows follow the costs, not the usage: a department with a cost and no usage is listed
    // with quantity 0, and one with usage but no cost appears just in m_modulo.
    auto custoPorLancamento = [&](const std::map<int, nDecimal>& custos, nResultTable& t) {
        for (const auto& [d, custo] : custos) {
            const auto u = porDpto.find(d);
            const nDecimal q = u == porDpto.end() ? nDecimal() : u->second;
            t.Append({codigoDpto(d), descrDpto(d), dec(custo), dec(q), dec(RoundValor(Dividir(custo, q, 10)))});
        }
    };
    custoPorLancamento(m_dptoFixo, m_conModFixo);
    custoPorLancamento(m_dptoVariavel, m_conModVariavel);
    if (m_quebra == 0)
        return;

    for (const auto& [e, n] : porEmpresa)
        m_moduloEmp.Append({e, dec(n)});

    // Each company's own variable costs per department, with its usage there.
    {
        // Items are added together here, leaving one amount per company and department. A company
        // with a cost but no usage in the department gets a quantity of 0.
        std::map<std::pair<int, int>, nDecimal> porEmpresaDpto;
        for (const auto& [chave, v] : m_variavelEmp)
            porEmpresaDpto[{std::get<0>(chave), std::get<1>(chave)}] += v;
        m_empresaVariavel.clear();
        for (const auto& [chave, v] : porEmpresaDpto) {
            const auto [e, d] = chave;
            nDecimal q;
            if (const auto u = uso.find(d); u != uso.end())
                if (const auto c = u->second.find(e); c != u->second.end())
                    q = c->second;
            m_conModVariavelEmp.Append({e, m_empresas[e], codigoDpto(d), descrDpto(d), dec(v), dec(q), QVariant()});
            m_empresaVariavel[e] += v;
        }
    }

    // Each department's fixed cost over the companies by their usage in it; a department without usage
    // (or whose usage adds up to 0) over every company with usage, by its whole usage. The shares are in
    // cents and add up to the department's cost.
    m_empresaFixo.clear();
    struct ParteFixa {
        int empresa, dpto;
        nDecimal custo, uso, parte;
    };
    std::vector<ParteFixa> fixoEmp;
    std::vector<int> comUso;
    std::vector<nDecimal> pesosUso;
    // The weights for the departments without usage, prepared once because they are the same for
    // each of them.
    for (const auto& [e, n] : porEmpresa)
        if (n > nDecimal()) {
            comUso.push_back(e);
            pesosUso.push_back(n);
        }
    for (const auto& [d, custo] : m_dptoFixo) {
        const auto u = uso.find(d);
        // The count check comes first because operator[] would add the missing department to
        // porDpto.
        const nDecimal total = porDpto.count(d) ? porDpto[d] : nDecimal();
        if (u != uso.end() && total > nDecimal()) {
            std::vector<int> empresas;
            std::vector<nDecimal> pesos;
            for (const auto& [e, q] : u->second)
                if (q > nDecimal()) {
                    empresas.push_back(e);
                    pesos.push_back(q);
                }
            // A cost of 100.00 in a department where one company has 30 units and another 10 is
            // divided by 40: 75.00 and 25.00. The last company in code order takes the rounding.
            const auto partes = partilhar(custo, pesos, total);
            for (size_t i = 0; i < empresas.size(); ++i) {
                fixoEmp.push_back({empresas[i], d, custo, pesos[i], partes[i]});
                m_empresaFixo[empresas[i]] += partes[i];
            }
        } else {
            // Costs kept without a department have no usage of their own and are spread this way.
            // The usage is recorded as 0 in these rows, since it is not usage of the department.
            // When no company has usage there are no weights, and the cost yields no company row.
            const auto partes = partilhar(custo, pesosUso, totalUso);
            for (size_t i = 0; i < comUso.size(); ++i) {
                fixoEmp.push_back({comUso[i], d, custo, nDecimal(), partes[i]});
                m_empresaFixo[comUso[i]] += partes[i];
            }
        }
    }
    // By company, then department (the one without department, -1, first).
    std::stable_sort(fixoEmp.begin(), fixoEmp.end(), [](const ParteFixa& a, const ParteFixa& b) {
        return std::make_pair(a.empresa, a.dpto) < std::make_pair(b.empresa, b.dpto);
    });
    for (const ParteFixa& p : fixoEmp)
        m_conModFixoEmp.Append({p.empresa, m_empresas[p.empresa], codigoDpto(p.dpto), descrDpto(p.dpto), dec(p.custo), dec(p.uso),
                                dec(p.parte)});
}

// Multiplies each company's variable and fixed cost by its complexity factor. Modes 2 and 3 yield
// the same tables and totals here. It works from the maps of usoModulos, which the company filter
// does not touch, so the totals cover all companies whatever pCodigoEmpresa says.
void TvEscDPCustoFixoCustoVariavel::complexidade()
{
    const int modo = int(ParamItem(QStringLiteral("pComplexidade")).GetAsInteger());
    if ((modo != 2 && modo != 3) || m_quebra == 0)
        return;
    std::map<int, nDecimal> cfg;
    {
        nQuery q(conexao(), QStringLiteral(" select CODIGOEMPRESA ,COMPLEXIDADE from CFGEMPRESAORG order by CODIGOEMPRESA"));
        q.exec();
        while (q.next())
            cfg[q.value(0).toInt()] = nDecimal::fromVariant(q.value(1));
    }
    auto ponderar = [&](const std::map<int, nDecimal>& valores, nResultTable& t, const QString& alias) {
        nDecimal total;
        for (const auto& [e, v] : valores) {
            const auto c = cfg.find(e);
            // A company without a row in CFGEMPRESAORG is listed with its cost and empty weighted
            // columns, and adds nothing to the total.
            if (c == cfg.end()) {
                t.Append({e, dec(v), QVariant(), QVariant()});
                continue;
            }
            // A cost of 500.00 with a factor of 1.2 becomes 600.00. Rounding comes before the sum,
            // so the total equals the column as shown.
            const nDecimal p = RoundValor(c->second * v);
            t.Append({e, dec(v), dec(p), dec(c->second)});
            total += p;
        }
        resultado(alias, total);
    };
    ponderar(m_empresaVariavel, m_empresaDptoVariavel, QStringLiteral("pTotalValorComplexidadeVariavel"));
    ponderar(m_empresaFixo, m_empresaDptoFixo, QStringLiteral("pTotalValorComplexidadeFixo"));
}

// Loads hours and printed pages when the user asked for them and there is a company breakdown.
// With m_quebra at 2 the rows are also split by department, and those of time by activity;
// tabelaCustos adds them up per company, so it can read both forms.
void TvEscDPCustoFixoCustoVariavel::tempoEImpressoes()
{
    if (Param(QStringLiteral("pDemonstrar")) != QLatin1String("1") || m_quebra == 0)
        return;
    auto carregar = [&](const QString& sql, nResultTable& t) {
        nQuery q(conexao(), sql);
        q.bind(QStringLiteral("pDataIni"), m_compet).bind(QStringLiteral("pDataFim"), m_fim).exec();
        t.ClearColumns();
        // The columns come from the query's record, so a month without rows still gets a complete
        // layout.
        const QSqlRecord r = q.record();
        for (int c = 0; c < r.count(); ++c) {
            // Upper case makes the lookups by name in tabelaCustos independent of the case the
            // database returns.
            const QString nome = r.fieldName(c).toUpper();
            t.AddColumn(nome, nome.startsWith(QLatin1String("CODIGO")) || nome == QLatin1String("TEMPOUSO") ||
                                      nome == QLatin1String("QTDEPAGINA")
                                  ? nTipoColuna::Inteiro
                                  : nTipoColuna::Texto);
        }
        while (q.next()) {
            QVariantList v;
            for (int c = 0; c < r.count(); ++c)
                v << q.value(c);
            t.Append(v);
        }
    };
    if (m_quebra == 2) {
        carregar(QStringLiteral(" select T.CODIGOEMPRESA ,E.NOMEEMPRESA ,T.CODIGOATIVIDADE ,A.DESCRATIVIDADE ,A.CODIGODPTOESCRIT ,"
                                "D.DESCRDPTOESCRIT ,sum(T.TEMPOUSO)TEMPOUSO from TEMPOUSO T  left join ATIVIDADE A on "
                                "T.CODIGOATIVIDADE = A.CODIGOATIVIDADE  left join EMPRESA E on T.CODIGOEMPRESA = E.CODIGOEMPRESA  "
                                "left join DEPARTAMENTOESCRIT D on A.CODIGODPTOESCRIT = D.CODIGODPTOESCRIT where T.DATAUSO between "
                                ":pDataIni and :pDataFim group by T.CODIGOEMPRESA ,E.NOMEEMPRESA ,T.CODIGOATIVIDADE ,"
                                "A.DESCRATIVIDADE ,A.CODIGODPTOESCRIT ,D.DESCRDPTOESCRIT order by 1,5 "),
                 m_tempoUso);
        carregar(QStringLiteral(" select I.CODIGOEMPRESA ,E.NOMEEMPRESA ,A.CODIGODPTOESCRIT ,D.DESCRDPTOESCRIT ,sum(I.QTDEPAGINA)"
                                "QTDEPAGINA from IMPRESSAORELAT I  left join ATIVIDADE A on I.CODIGOATIVIDADE = A.CODIGOATIVIDADE  "
                                "left join EMPRESA E on I.CODIGOEMPRESA = E.CODIGOEMPRESA  left join DEPARTAMENTOESCRIT D on "
                                "A.CODIGODPTOESCRIT = D.CODIGODPTOESCRIT where I.DATAIMPRESSAO between :pDataIni and :pDataFim "
                                "group by I.CODIGOEMPRESA ,E.NOMEEMPRESA ,A.CODIGODPTOESCRIT ,D.DESCRDPTOESCRIT order by 1,3 "),
                 m_impressaoRelat);
    } else {
        carregar(QStringLiteral(" select T.CODIGOEMPRESA ,E.NOMEEMPRESA ,sum(T.TEMPOUSO)TEMPOUSO from TEMPOUSO T  left join EMPRESA E "
                                "on T.CODIGOEMPRESA = E.CODIGOEMPRESA where T.DATAUSO between :pDataIni and :pDataFim group by "
                                "T.CODIGOEMPRESA ,E.NOMEEMPRESA order by 1 "),
                 m_tempoUso);
        carregar(QStringLiteral(" select I.CODIGOEMPRESA ,E.NOMEEMPRESA ,sum(I.QTDEPAGINA)QTDEPAGINA from IMPRESSAORELAT I left join "
                                "EMPRESA E on I.CODIGOEMPRESA = E.CODIGOEMPRESA where I.DATAIMPRESSAO between :pDataIni and "
                                ":pDataFim  group by I.CODIGOEMPRESA ,E.NOMEEMPRESA  order by 1 "),
                 m_impressaoRelat);
    }
}

// Removes the companies that were not chosen from the two company tables. It must run after
// usoModulos: with fewer companies at the time of the split, the chosen ones would take over the
// shares of the others.
void TvEscDPCustoFixoCustoVariavel::filtrarEmpresas()
{
    const QString filtro = Param(QStringLiteral("pCodigoEmpresa")).trimmed();
    if (filtro.isEmpty())
        return;
    // Membership of each row's company, so that lists, ranges and both together work.
    for (nResultTable* t : {&m_conModFixoEmp, &m_conModVariavelEmp})
        for (int r = t->RowCount(); r-- > 0;)
            if (!InclusionCheck(filtro, t->Value(r, QStringLiteral("CodigoEmpresa")), nTipoCampo::Inteiro,
                                QStringLiteral("pCodigoEmpresa")))
                t->Delete(r);
}

// Runs the whole calculation for one month. The tables are emptied first because the steps append
// to them; a second run would otherwise add its rows to those of the first.
void TvEscDPCustoFixoCustoVariavel::Executar()
{
    TnDMPowerParam::Executar();
    for (nResultTable* t : {&m_custoFixo, &m_custoEscritFixo, &m_dptoFixoT, &m_custoVariavelEmp, &m_custoVariavel,
                            &m_custoEscritVariavel, &m_dptoVariavelT, &m_custoFixoClassif, &m_custoVariavelClassif,
                            &m_custoDptoTotalFixo, &m_custoDptoTotalVariavel, &m_modulo, &m_moduloEmp, &m_conModFixo,
                            &m_conModVariavel, &m_conModFixoEmp, &m_conModVariavelEmp, &m_empresaDptoFixo,
                            &m_empresaDptoVariavel, &m_tempoUso, &m_impressaoRelat, &m_tabelaCustos})
        t->Clear();
    for (const char* r : {"pTotalLancamento", "pTotalCustoFixo", "pTotalCustoVariavel", "pTotalValorComplexidadeFixo",
                          "pTotalValorComplexidadeVariavel"})
        ParamItem(QString::fromLatin1(r)).SetValue(QStringLiteral("0"));
    const QDate c = ParamItem(QStringLiteral("pCompet")).GetAsDate();
    // Whatever day the parameter holds, the month runs from its first to its last day: 17/02/2024
    // gives 01/02/2024 to 29/02/2024.
    m_compet = QDate(c.year(), c.month(), 1);
    m_fim = m_compet.addMonths(1).addDays(-1);
    m_quebra = int(ParamItem(QStringLiteral("pQuebra")).GetAsInteger());
    nProgresso progresso = CriarProgresso();
    // The total of 6 matches the calls to IncProgressoTotal below; a step added with its own call
    // needs a higher number.
    progresso.ConfigurarProgressoTotal(6, Caption());
    lerReferencias();
    progresso.IncProgressoTotal();
    custosFixos();
    progresso.IncProgressoTotal();
    custosVariaveis();
    progresso.IncProgressoTotal();
    if (Param(QStringLiteral("pOrdenar")) == QLatin1String("3")) {
        demonstrativo(m_fixo, m_custoFixoClassif, m_custoDptoTotalFixo);
        demonstrativo(m_variavel, m_custoVariavelClassif, m_custoDptoTotalVariavel);
    }
    progresso.IncProgressoTotal();
    usoModulos();
    complexidade();
    progresso.IncProgressoTotal();
    tempoEImpressoes();
    // Has to come before tabelaCustos, which builds its blocks from the rows left in the two
    // company tables.
    filtrarEmpresas();
    tabelaCustos();
    progresso.IncProgressoTotal();
}

// Merges the filtered fixed and variable company tables with time and pages into one block per
// company, then writes each block as numbered lines. Because it reads the finished tables, it must
// be the last step.
void TvEscDPCustoFixoCustoVariavel::tabelaCustos()
{
    if (m_quebra == 0)
        return;
    // Per company: its share of each department's fixed cost, the fixed total, fixed plus its own
    // variable costs, and (when asked) its time and printed pages of the month.
    struct Bloco {
        std::vector<std::pair<int, nDecimal>> dptos;
        nDecimal fixo, variavel;
        QVariant segundos, paginas;
    };
    std::map<int, Bloco> blocos;
    const nResultTable& fixoEmp = m_conModFixoEmp;
    // Summed in a map by company and department so that the lines of a block come out by
    // department code, with those without a department (-1) first.
    std::map<std::pair<int, int>, nDecimal> partes;
    // Columns by position: the tables hold thousands of rows.
    const int fE = fixoEmp.IndexOfColumn(QStringLiteral("CodigoEmpresa")), fD = fixoEmp.IndexOfColumn(QStringLiteral("CodigoDptoEscrit")),
              fV = fixoEmp.IndexOfColumn(QStringLiteral("ValorLancamento"));
    for (int r = 0; r < fixoEmp.RowCount(); ++r) {
        const int e = fixoEmp.Value(r, fE).toInt();
        const QVariant d = fixoEmp.Value(r, fD);
        const nDecimal v = nDecimal::fromVariant(fixoEmp.Value(r, fV));
        // A null department in the table is turned back into the internal code, so that it can be
        // part of the key.
        partes[{e, d.isNull() ? kSemDepartamento : d.toInt()}] += v;
        blocos[e].fixo += v;
    }
    for (const auto& [chave, v] : partes)
        blocos[chave.first].dptos.push_back({chave.second, v});
    const int vE = m_conModVariavelEmp.IndexOfColumn(QStringLiteral("CodigoEmpresa")),
              vV = m_conModVariavelEmp.IndexOfColumn(QStringLiteral("ValorCustoDpto"));
    // A company with variable costs and no fixed share gets its block here, with a fixed total of
    // 0.
    for (int r = 0; r < m_conModVariavelEmp.RowCount(); ++r)
        blocos[m_conModVariavelEmp.Value(r, vE).toInt()].variavel += nDecimal::fromVariant(m_conModVariavelEmp.Value(r, vV));
    const QString filtro = Param(QStringLiteral("pCodigoEmpresa")).trimmed();
    // The filter is applied again because time and pages were not touched by filtrarEmpresas, and
    // their rows may open a block for a company of their own.
    auto escolhida = [&](const QVariant& e) {
        return !e.isNull() && (filtro.isEmpty() || InclusionCheck(filtro, e, nTipoCampo::Inteiro, QStringLiteral("pCodigoEmpresa")));
    };
    // Seconds or pages of each chosen company of a table of the month.
    auto somar = [&](const nResultTable& t, const QString& coluna, QVariant Bloco::*destino) {
        // No columns means that tempoEImpressoes has not loaded this table, so there is nothing to
        // look up.
        if (t.ColumnCount() == 0)
            return;
        const int cE = t.IndexOfColumn(QStringLiteral("CODIGOEMPRESA")), cQ = t.IndexOfColumn(coluna);
        for (int r = 0; r < t.RowCount(); ++r) {
            const QVariant e = t.Value(r, cE);
            // A company must also be in m_empresas, since the heading needs its name.
            if (!escolhida(e) || !m_empresas.count(e.toInt()))
                continue;
            QVariant& v = blocos[e.toInt()].*destino;
            // An unset QVariant converts to 0, so the first row starts the sum and the following
            // ones, such as further departments, add to it.
            v = v.toLongLong() + t.Value(r, cQ).toLongLong();
        }
    };
    somar(m_tempoUso, QStringLiteral("TEMPOUSO"), &Bloco::segundos);
    somar(m_impressaoRelat, QStringLiteral("QTDEPAGINA"), &Bloco::paginas);
    for (const auto& [e, b] : blocos) {
        if (!escolhida(e))
            continue;
        // The code is padded to four digits, as in "Empresa: 0012 - Nome", the form
        // TvEscDPApurarCustoModulo looks for in a heading. The name is filled in last, so a
        // percent sign in it is not taken for a placeholder.
        const QString cabecalho = QStringLiteral("Empresa: %1 - %2").arg(e, 4, 10, QLatin1Char('0')).arg(m_empresas[e]);
        int linha = 0;
        auto add = [&](const QVariant& titulo, const QVariant& texto, const QVariant& dpto, const QVariant& custo) {
            // The count starts again for each company, and the same number goes into LINHA and L3
            // to L7, which makes each line a group of its own at all those levels.
            ++linha;
            m_tabelaCustos.Append({e, cabecalho, linha, linha, linha, linha, linha, linha, titulo, texto, dpto, custo});
        };
        for (const auto& [d, v] : b.dptos)
            add(QVariant(), QVariant(),
                d == kSemDepartamento ? kSemDepartamentoDescr : QStringLiteral("%1 - %2").arg(d, 4, 10, QLatin1Char('0')).arg(descrDpto(d)),
                dec(v));
        // TvEscDPApurarCustoModulo::ReportPrint compares captions with these same texts, accents
        // included, so their wording has to stay equal on both sides.
        add(QVariant(), QVariant(), QStringLiteral("Total Custos Fixos da Empresa"), dec(b.fixo));
        // The second total contains the first: 300.00 fixed and 50.00 variable show as 300.00 and
        // 350.00.
        add(QVariant(), QVariant(), QStringLiteral("Total Custos Fixos/Variáveis"), dec(b.fixo + b.variavel));
        if (Param(QStringLiteral("pDemonstrar")) == QLatin1String("1")) {
            // A company without recorded time or pages still gets both lines, with zero values,
            // because an unset sum converts to 0.
            add(QStringLiteral("Tempo de Uso"), vEscFormatarSegundos(b.segundos.toLongLong()), QVariant(), QVariant());
            add(QStringLiteral("Impressão Relatório - Quantidade Páginas"), QString::number(b.paginas.toLongLong()), QVariant(),
                QVariant());
        }
    }
}
