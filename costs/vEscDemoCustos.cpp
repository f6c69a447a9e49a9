/*
 * Fills the demo database with an office's cost data, in the order in which the rows depend on one
 * another. The chart of accounts comes first, when company 1 exists, then the cost items, their
 * splits between departments, the monthly fixed costs with matching postings, the variable entries
 * per company and last the monthly totals. The item codes of kPlano tie the steps together, since
 * the later tables name items by number. Rows are inserted with fixed codes and no look at what is
 * there, and no transaction is opened here, so the function expects a database without these rows.
 */
#include "vEscDemoCustos.h"

#include "SuiteDemo.h"
#include "TGravador.h"
#include "vEscDPAnaliseCustoTempo_U.h"
#include "nDMConexao.h"
#include "nDecimal.h"
#include "nSQL.h"

#include <QDate>

namespace {
// Plain row of kPlano. Decimals stay as text until dec parses them, and 0 in dpto or conta becomes
// a null column when the item is inserted.
struct Item {
    int codigo;
    int tipo;
    const char* classif;
    const char* descr;
    int dpto;            // 0: none (split, or shared by every department)
    const char* valor;   // default value of the item
    long long conta;     // account of the office's own books that feeds it (0: none)
};

// The office keeps its own books as company 1 of the accounting module.
constexpr int kEmpresaEscritorio = 1;
// Keys of the office's postings, apart from those the suite's own records use.
constexpr long long kChaveInicial = 900000000;

// Heading first, then its items; codes follow the plan's order.
const Item kPlano[] = {
    {1, 1, "1", "Despesas com Pessoal", 0, "0", 0},
    {2, 2, "1.01", "Salários", 0, "0", 4101},
    {3, 2, "1.02", "Encargos Sociais", 0, "0", 4102},
    {4, 2, "1.03", "Benefícios", 0, "0", 4103},
    {5, 1, "2", "Despesas Administrativas", 0, "0", 0},
    {6, 2, "2.01", "Aluguel", 8, "6500", 4201},
    {7, 2, "2.02", "Energia Elétrica", 8, "0", 4202},
    {8, 2, "2.03", "Telefone e Internet", 8, "650", 4203},
    {9, 2, "2.04", "Sistemas e Licenças", 0, "2400", 4204},
    {10, 1, "3", "Despesas com Clientes", 0, "0", 0},
    {11, 2, "3.01", "Deslocamentos", 0, "1.2", 4301},
    {12, 2, "3.02", "Cópias e Impressões", 0, "0.15", 4302},
    {13, 2, "3.03", "Correios e Cartórios", 0, "0", 4303},
    {14, 2, "3.04", "Material de Escritório", 8, "0", 4304},
};

// The office's specific chart of accounts (every group with the mask 9.9.99): assets, liabilities,
// revenue and the expenses that feed the cost plan.
const struct { long long conta; int tipo; const char* classif; const char* descr; int natureza; } kPlanoEspec[] = {
    {1, 1, "1", "Ativo", 1},                  {11, 1, "1.1", "Ativo Circulante", 1},
    {1001, 2, "1.1.01", "Caixa", 1},          {1002, 2, "1.1.02", "Bancos Conta Movimento", 1},
    {2, 1, "2", "Passivo", 2},                {21, 1, "2.1", "Passivo Circulante", 2},
    {2001, 2, "2.1.01", "Fornecedores", 2},   {2002, 2, "2.1.02", "Salários a Pagar", 2},
    {3, 1, "3", "Receitas", 2},               {31, 1, "3.1", "Receitas de Serviços", 2},
    {3001, 2, "3.1.01", "Honorários Contábeis", 2},
    {4, 1, "4", "Despesas", 1},               {41, 1, "4.1", "Despesas com Pessoal", 1},
    {4101, 2, "4.1.01", "Salários", 1},       {4102, 2, "4.1.02", "Encargos Sociais", 1},
    {4103, 2, "4.1.03", "Benefícios", 1},     {42, 1, "4.2", "Despesas Administrativas", 1},
    {4201, 2, "4.2.01", "Aluguel", 1},        {4202, 2, "4.2.02", "Energia Elétrica", 1},
    {4203, 2, "4.2.03", "Telefone e Internet", 1}, {4204, 2, "4.2.04", "Sistemas e Licenças", 1},
    {43, 1, "4.3", "Despesas com Clientes", 1}, {4301, 2, "4.3.01", "Deslocamentos", 1},
    {4302, 2, "4.3.02", "Cópias e Impressões", 1}, {4303, 2, "4.3.03", "Correios e Cartórios", 1},
    {4304, 2, "4.3.04", "Material de Escritório", 1},
};

// Parsing from text keeps values such as 0.358 out of binary floating point, where they have no
// exact form.
nDecimal dec(const char* t) { return nDecimal::parse(QString::fromLatin1(t)); }
} // namespace

void vEscDemoCustos(nDMConexao& con, const SuiteDemoOptions& opt)
{
    // Draws are taken in code order from this one generator, so adding, removing or moving a draw
    // changes the values that follow.
    SuiteDemoRandom rnd(opt, QStringLiteral("custos"));
    bool temEscritorio = false;
    {
        // Without company 1 the chart, the postings and the items' account links are left out; the
        // cost data itself is still created.
        nQuery q(con, QStringLiteral("select CODIGOEMPRESA from EMPRESA where CODIGOEMPRESA = :e"));
        q.bind(QStringLiteral("e"), kEmpresaEscritorio).exec();
        temEscritorio = q.next();
    }
    if (temEscritorio) {
        // Equal masks for all nine groups meet the check in TvEscDPImportarPlanoEspec::Executar,
        // which refuses groups whose masks differ.
        nQuery cfg(con, QStringLiteral("insert into CFGPLANOESPEC (CODIGOEMPRESA, MASCGRUPO1, MASCGRUPO2, MASCGRUPO3, MASCGRUPO4, "
                                       "MASCGRUPO5, MASCGRUPO6, MASCGRUPO7, MASCGRUPO8, MASCGRUPO9) values (:e, '9.9.99', "
                                       "'9.9.99', '9.9.99', '9.9.99', '9.9.99', '9.9.99', '9.9.99', '9.9.99', '9.9.99')"));
        cfg.bind(QStringLiteral("e"), kEmpresaEscritorio).exec();
        nQuery conta(con, QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, "
                                         "NATURSALDO) values (:e, :c, :t, :cl, :d, :n)"));
        for (const auto& c : kPlanoEspec)
            conta.bind(QStringLiteral("e"), kEmpresaEscritorio)
                .bind(QStringLiteral("c"), c.conta)
                .bind(QStringLiteral("t"), c.tipo)
                .bind(QStringLiteral("cl"), QString::fromLatin1(c.classif))
                .bind(QStringLiteral("d"), QString::fromUtf8(c.descr))
                .bind(QStringLiteral("n"), c.natureza)
                .exec();
    }

    nQuery item(con, QStringLiteral("insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, "
                                    "DESCRCUSTOESCRIT, CODIGODPTOESCRIT, VALORCUSTO, CODIGOEMPRESA, CONTACTB) values "
                                    "(:c, :t, :cl, :d, :dp, :v, :e, :ct)"));
    for (const Item& i : kPlano) {
        item.bind(QStringLiteral("c"), i.codigo)
            .bind(QStringLiteral("t"), i.tipo)
            .bind(QStringLiteral("cl"), QString::fromLatin1(i.classif))
            .bind(QStringLiteral("d"), QString::fromUtf8(i.descr))
            .bind(QStringLiteral("v"), dec(i.valor));
        // Both branches bind the column, because one prepared query serves every item and no row
        // should depend on a value from the row before.
        if (i.dpto)
            item.bind(QStringLiteral("dp"), i.dpto);
        else
            item.bindNull(QStringLiteral("dp"));
        if (temEscritorio && i.conta)
            item.bind(QStringLiteral("e"), kEmpresaEscritorio).bind(QStringLiteral("ct"), i.conta);
        else
            item.bindNull(QStringLiteral("e")).bindNull(QStringLiteral("ct"));
        item.exec();
    }

    // Systems are split between the departments that use them most; salaries follow the departments'
    // own shares (no split: the analyses spread them by the department percentages).
    nQuery rateio(con, QStringLiteral("insert into CUSTOESCRITDEPART (CODIGOCUSTOESCRIT, CODIGODPTOESCRIT, PERCENTUALRATEIO) "
                                      "values (:c, :d, :p)"));
    // The shares of one item add up to 100: 40 + 25 + 35 for item 9 and 70 + 30 for item 13. Keep
    // this when changing a line.
    const struct { int custo, dpto; const char* perc; } divisao[] = {
        {9, 1, "40"}, {9, 2, "25"}, {9, 3, "35"}, {13, 7, "70"}, {13, 8, "30"},
    };
    for (const auto& r : divisao)
        rateio.bind(QStringLiteral("c"), r.custo).bind(QStringLiteral("d"), r.dpto).bind(QStringLiteral("p"), dec(r.perc)).exec();

    // Fixed costs of every month: salaries and their charges vary a little; energy follows the season.
    nQuery fixo(con, QStringLiteral("insert into CUSTOESCRITFIXO (COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, CODIGODPTOESCRIT, "
                                    "VALORCUSTO) values (:m, :c, 1, :d, :v)"));
    // The office's books hold each fixed cost as a posting on the item's account against the bank, paid on
    // the fifth; a refund of energy now and then is a credit on its account.
    nQuery lcto(con, QStringLiteral("insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, CONTACTBDEB, "
                                    "CONTACTBCRED, ORIGEMDADO, CODIGOUSUARIO, CODIGOORIGLCTOCTB, VALORLCTOCTB) values "
                                    "(:e, :k, 1, :d, :db, :cr, 2, 1, 1, :v)"));
    long long chave = kChaveInicial;
    // Takes the account from kPlano so that it is stated once: item 2 gives 4101, an unknown code
    // gives 0. The literal is 0LL because the lambda's deduced return type must match that of
    // conta.
    auto contaDoItem = [](int custo) {
        for (const Item& i : kPlano)
            if (i.codigo == custo)
                return i.conta;
        return 0LL;
    };
    // The key is raised before use, so the first posting gets kChaveInicial + 1. The counter is
    // captured by reference, which keeps keys distinct across all calls.
    auto lancar = [&](const QDate& d, long long deb, long long cred, const nDecimal& v) {
        lcto.bind(QStringLiteral("e"), kEmpresaEscritorio).bind(QStringLiteral("k"), ++chave).bind(QStringLiteral("d"), d);
        lcto.bind(QStringLiteral("db"), deb).bind(QStringLiteral("cr"), cred).bind(QStringLiteral("v"), v).exec();
    };
    const int escala = qMax(1, opt.scale);
    for (QDate m = opt.firstDay(); m <= opt.lastDay(); m = m.addMonths(1)) {
        // At scale 1 this gives 46000 plus steps of 50, up to 48000; at scale 2 both the base and
        // the step double.
        const nDecimal salarios = nDecimal(46000 * escala + rnd.between(0, 40) * 50 * escala);
        // December to March cost a flat 1150 with no draw taken; the other months lie between 700
        // and 900.
        const nDecimal energia = nDecimal(700 + (m.month() <= 3 || m.month() == 12 ? 450 : rnd.between(0, 200)));
        // Only fixed items appear here; items 11 to 14 are entered per company further down.
        // Charges are 35.8% of the salaries, so 46000 gives 16468.00. The amounts are set here and
        // not read from the default values in kPlano.
        const struct { int custo; nDecimal valor; int dpto; } linhas[] = {
            {2, salarios, 0},
            {3, (salarios * dec("0.358")).rounded(2), 0},
            {4, nDecimal(5200 * escala), 0},
            {6, nDecimal(6500), 8},
            {7, energia, 8},
            {8, nDecimal(650), 8},
            {9, nDecimal(2400 * escala), 0},
        };
        for (const auto& l : linhas) {
            fixo.bind(QStringLiteral("m"), m).bind(QStringLiteral("c"), l.custo).bind(QStringLiteral("v"), l.valor);
            if (l.dpto)
                fixo.bind(QStringLiteral("d"), l.dpto);
            else
                fixo.bindNull(QStringLiteral("d"));
            fixo.exec();
            if (temEscritorio)
                lancar(QDate(m.year(), m.month(), 5), contaDoItem(l.custo), 1002, l.valor);
        }
        // The sides are swapped for a refund: bank debited, account 4202 credited. The month's row
        // in CUSTOESCRITFIXO keeps the full energy amount. The draw happens only when company 1
        // exists, so its absence changes the later random values.
        if (temEscritorio && rnd.chance(25))
            lancar(QDate(m.year(), m.month(), 20), 1002, contaDoItem(7), nDecimal(rnd.between(10, 60)));
    }

    // Variable costs of each client company: a few entries a month.
    QList<int> empresas;
    {
        // Takes every row of EMPRESA, so company 1 also receives variable costs when it exists.
        nQuery q(con, QStringLiteral("select CODIGOEMPRESA from EMPRESA order by CODIGOEMPRESA"));
        q.exec();
        while (q.next())
            empresas << q.asInt(QStringLiteral("CODIGOEMPRESA"));
    }
    nQuery apont(con, QStringLiteral("insert into CUSTOESCRITAPONT (DATACUSTO, CODIGOEMPRESA, CODIGOCUSTOESCRIT, SEQAPONT, "
                                     "CODIGODPTOESCRIT, VALORUNITCUSTO, QTDECUSTO, TOTALCUSTO, OBSERVCUSTO) values "
                                     "(:dt, :e, :c, :s, :dp, :u, :q, :t, :o)"));
    // Each line gives the item, its department, a unit price and the range of the quantity: 50
    // copies at 0.15 cost 7.50 and 600 cost 90.00.
    const struct { int custo; int dpto; const char* unit; int qMin, qMax; const char* observ; } tipos[] = {
        {11, 2, "1.20", 20, 140, "Quilômetros rodados"},
        {12, 3, "0.15", 50, 600, "Cópias"},
        {13, 7, "23.50", 1, 6, "Autenticações e postagens"},
        {14, 8, "8.90", 1, 8, "Material usado no cliente"},
    };
    for (QDate m = opt.firstDay(); m <= opt.lastDay(); m = m.addMonths(1)) {
        for (int e : empresas) {
            for (const auto& t : tipos) {
                // Each item is drawn separately, so a company has between none and four entries in
                // a month.
                if (!rnd.chance(70))
                    continue;
                const QDate dia(m.year(), m.month(), rnd.between(1, m.daysInMonth()));
                const nDecimal unit = dec(t.unit);
                const nDecimal qtde(rnd.between(t.qMin, t.qMax));
                // The sequence can stay at 1, since an item comes up at most once per company and
                // month.
                apont.bind(QStringLiteral("dt"), dia)
                    .bind(QStringLiteral("e"), e)
                    .bind(QStringLiteral("c"), t.custo)
                    .bind(QStringLiteral("s"), 1)
                    .bind(QStringLiteral("dp"), t.dpto)
                    .bind(QStringLiteral("u"), unit)
                    .bind(QStringLiteral("q"), qtde)
                    .bind(QStringLiteral("t"), (unit * qtde).rounded(2))
                    .bind(QStringLiteral("o"), QString::fromUtf8(t.observ))
                    .exec();
            }
        }
    }

    // Each month's fixed cost apportioned by the hours booked to each company; the months before the
    // booked time (it covers the last three) in equal shares over every company.
    TGravador gravador(con, QStringLiteral("TOTALCUSTO"));
    std::vector<nLancamento> totais;
    // Has to run after the fixed costs are inserted: the apportionment receives only the
    // connection, the month and the method, so it must find its data in the database.
    for (QDate m = opt.firstDay(); m <= opt.lastDay(); m = m.addMonths(1)) {
        totais.clear();
        // An empty result by hours switches to the equal split. This rateio hides the insert query
        // of the same name declared above.
        auto rateio = vEscRatearCustoTempo(con, m, vEscRateioHoras::PelasHoras);
        if (rateio.empty())
            rateio = vEscRatearCustoTempo(con, m, vEscRateioHoras::PeloTotalEmpresas);
        for (const auto& l : rateio) {
            nLancamento t;
            // Company and month identify a total; DATAUSO holds the loop's month date, the same
            // for every company.
            t.chave = QStringList{QStringLiteral("CODIGOEMPRESA"), QStringLiteral("DATAUSO")};
            t.set(QStringLiteral("CODIGOEMPRESA"), l.empresa);
            t.set(QStringLiteral("DATAUSO"), m);
            t.set(QStringLiteral("TEMPOUSO"), l.segundos);
            t.set(QStringLiteral("CUSTOFIXO"), QVariant::fromValue(l.custoFixo));
            t.set(QStringLiteral("CUSTOTOTAL"), QVariant::fromValue(l.custoTotal));
            totais.push_back(std::move(t));
        }
        gravador.GravarLancamento(totais);
    }
}
