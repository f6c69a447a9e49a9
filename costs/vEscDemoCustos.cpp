#include "vEscDemoCustos.h"

#include "SuiteDemo.h"
#include "nDMConexao.h"
#include "nDecimal.h"
#include "nSQL.h"

#include <QDate>

namespace {
struct Item {
    int codigo;
    int tipo;
    const char* classif;
    const char* descr;
    int dpto;            // 0: none (split, or shared by every department)
    const char* valor;   // default value of the item
};

// Heading first, then its items; codes follow the plan's order.
const Item kPlano[] = {
    {1, 1, "1", "Despesas com Pessoal", 0, "0"},
    {2, 2, "1.01", "Salários", 0, "0"},
    {3, 2, "1.02", "Encargos Sociais", 0, "0"},
    {4, 2, "1.03", "Benefícios", 0, "0"},
    {5, 1, "2", "Despesas Administrativas", 0, "0"},
    {6, 2, "2.01", "Aluguel", 8, "6500"},
    {7, 2, "2.02", "Energia Elétrica", 8, "0"},
    {8, 2, "2.03", "Telefone e Internet", 8, "650"},
    {9, 2, "2.04", "Sistemas e Licenças", 0, "2400"},
    {10, 1, "3", "Despesas com Clientes", 0, "0"},
    {11, 2, "3.01", "Deslocamentos", 0, "1.2"},
    {12, 2, "3.02", "Cópias e Impressões", 0, "0.15"},
    {13, 2, "3.03", "Correios e Cartórios", 0, "0"},
    {14, 2, "3.04", "Material de Escritório", 8, "0"},
};

nDecimal dec(const char* t) { return nDecimal::parse(QString::fromLatin1(t)); }
} // namespace

void vEscDemoCustos(nDMConexao& con, const SuiteDemoOptions& opt)
{
    SuiteDemoRandom rnd(opt, QStringLiteral("custos"));
    nQuery item(con, QStringLiteral("insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, "
                                    "DESCRCUSTOESCRIT, CODIGODPTOESCRIT, VALORCUSTO) values (:c, :t, :cl, :d, :dp, :v)"));
    for (const Item& i : kPlano) {
        item.bind(QStringLiteral("c"), i.codigo)
            .bind(QStringLiteral("t"), i.tipo)
            .bind(QStringLiteral("cl"), QString::fromLatin1(i.classif))
            .bind(QStringLiteral("d"), QString::fromUtf8(i.descr))
            .bind(QStringLiteral("v"), dec(i.valor));
        if (i.dpto)
            item.bind(QStringLiteral("dp"), i.dpto);
        else
            item.bindNull(QStringLiteral("dp"));
        item.exec();
    }

    // Systems are split between the departments that use them most; salaries follow the departments'
    // own shares (no split: the analyses spread them by the department percentages).
    nQuery rateio(con, QStringLiteral("insert into CUSTOESCRITDEPART (CODIGOCUSTOESCRIT, CODIGODPTOESCRIT, PERCENTUALRATEIO) "
                                      "values (:c, :d, :p)"));
    const struct { int custo, dpto; const char* perc; } divisao[] = {
        {9, 1, "40"}, {9, 2, "25"}, {9, 3, "35"}, {13, 7, "70"}, {13, 8, "30"},
    };
    for (const auto& r : divisao)
        rateio.bind(QStringLiteral("c"), r.custo).bind(QStringLiteral("d"), r.dpto).bind(QStringLiteral("p"), dec(r.perc)).exec();

    // Fixed costs of every month: salaries and their charges vary a little; energy follows the season.
    nQuery fixo(con, QStringLiteral("insert into CUSTOESCRITFIXO (COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, CODIGODPTOESCRIT, "
                                    "VALORCUSTO) values (:m, :c, 1, :d, :v)"));
    const int escala = qMax(1, opt.scale);
    for (QDate m = opt.firstDay(); m <= opt.lastDay(); m = m.addMonths(1)) {
        const nDecimal salarios = nDecimal(46000 * escala + rnd.between(0, 40) * 50 * escala);
        const nDecimal energia = nDecimal(700 + (m.month() <= 3 || m.month() == 12 ? 450 : rnd.between(0, 200)));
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
        }
    }

    // Variable costs of each client company: a few entries a month.
    QList<int> empresas;
    {
        nQuery q(con, QStringLiteral("select CODIGOEMPRESA from EMPRESA order by CODIGOEMPRESA"));
        q.exec();
        while (q.next())
            empresas << q.asInt(QStringLiteral("CODIGOEMPRESA"));
    }
    nQuery apont(con, QStringLiteral("insert into CUSTOESCRITAPONT (DATACUSTO, CODIGOEMPRESA, CODIGOCUSTOESCRIT, SEQAPONT, "
                                     "CODIGODPTOESCRIT, VALORUNITCUSTO, QTDECUSTO, TOTALCUSTO, OBSERVCUSTO) values "
                                     "(:dt, :e, :c, :s, :dp, :u, :q, :t, :o)"));
    const struct { int custo; int dpto; const char* unit; int qMin, qMax; const char* observ; } tipos[] = {
        {11, 2, "1.20", 20, 140, "Quilômetros rodados"},
        {12, 3, "0.15", 50, 600, "Cópias"},
        {13, 7, "23.50", 1, 6, "Autenticações e postagens"},
        {14, 8, "8.90", 1, 8, "Material usado no cliente"},
    };
    for (QDate m = opt.firstDay(); m <= opt.lastDay(); m = m.addMonths(1)) {
        for (int e : empresas) {
            for (const auto& t : tipos) {
                if (!rnd.chance(70))
                    continue;
                const QDate dia(m.year(), m.month(), rnd.between(1, m.daysInMonth()));
                const nDecimal unit = dec(t.unit);
                const nDecimal qtde(rnd.between(t.qMin, t.qMax));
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
}
