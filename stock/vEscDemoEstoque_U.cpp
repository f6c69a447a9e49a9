/*
 * Fills the stock tables with a small demonstration set, inserting rows directly with SQL. The
 * order follows the references: units and conversions, materials, suppliers, entry notes with
 * their items, and finally requisitions. Dates count back from the last day given in the options,
 * so the set moves with it. One requisition item is meant to be charged to a client, and it also
 * gets an entry in SERVICOVARIAVEL that repeats its price and carries its marker.
 */
#include "vEscDemoEstoque_U.h"
#include "vEscDMReqItemEstAlmox_U.h"

#include "SuiteDemo.h"
#include "nDMConexao.h"
#include "nFuncoes.h"
#include "nSQL.h"

namespace {

// Quantities and prices are written as text and parsed straight into decimals, so that 0.002 or
// 26.40 never passes through binary floating point.
nDecimal dec(const char* texto)
{
    return nDecimal::parse(QString::fromLatin1(texto));
}

// Inserts one row: columns and values in the same order.
void inserir(nDMConexao& con, const char* tabela, const QStringList& colunas, const QVariantList& valores)
{
    // Placeholders are numbered by position: two columns give "values (:p0, :p1)". Both lists must
    // have the same length, since the placeholders come from the columns and the bindings from the
    // values.
    QStringList params;
    for (int i = 0; i < colunas.size(); ++i)
        params << QStringLiteral(":p%1").arg(i);
    nQuery q(con, QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(QString::fromLatin1(tabela), colunas.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    for (int i = 0; i < valores.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i), valores[i]);
    q.exec();
}

// Wraps a decimal so that it can stand in the value lists beside integers, texts and dates.
QVariant d(const nDecimal& v)
{
    return QVariant::fromValue(v);
}

} // namespace

void vEscDemoEstoque(nDMConexao& con, const SuiteDemoOptions& opt)
{
    enum { UN = 1, CX = 2, RM = 3, FL = 4, PCT = 5 };
    struct Unidade { int codigo; const char* sigla; const char* descr; };
    const Unidade unidades[] = {
        {UN, "UN", "Unidade"}, {CX, "CX", "Caixa"}, {RM, "RM", "Resma"}, {FL, "FL", "Folha"}, {PCT, "PCT", "Pacote"},
    };
    for (const Unidade& u : unidades)
        inserir(con, "UNIDADEMEDIDA", {"CODIGOUNIDMED", "SIGLAUNIDMED", "DESCRUNIDMED"},
                {u.codigo, QString::fromLatin1(u.sigla), QString::fromUtf8(u.descr)});
    struct Conversao { int orig, dest; const char* valor; };
    // A factor multiplies a quantity of the first unit to give the second: 1 RM is 500 FL, and the
    // way back is a row of its own, 1 / 500 = 0.002.
    const Conversao conversoes[] = {{CX, UN, "12"}, {RM, FL, "500"}, {FL, RM, "0.002"}, {PCT, UN, "100"}, {CX, RM, "10"}};
    for (const Conversao& c : conversoes)
        inserir(con, "UNIDMEDCONVERSAO", {"CODIGOUNIDMEDORIG", "CODIGOUNIDMEDDEST", "VALORCONVERSAO"}, {c.orig, c.dest, d(dec(c.valor))});

    // Paper is charged to clients as copies; the toner ends up below its minimum.
    const int kServicoCopias = 6;
    // A servico of 0 means that no service is tied to the material; it is stored as null, not as
    // 0.
    struct Material { int codigo; const char* descr; int unid; const char* minimo; const char* maximo; int servico; };
    const Material materiais[] = {
        {1, "Papel A4 75 g/m²", RM, "10", "60", kServicoCopias},
        {2, "Toner da impressora laser", UN, "2", "6", 0},
        {3, "Caneta esferográfica azul", UN, "24", "120", 0},
        {4, "Envelope ofício pardo", UN, "100", "500", 0},
        {5, "Pasta suspensa", UN, "20", "100", 0},
    };
    for (const Material& m : materiais)
        inserir(con, "MATLESCRIT",
                {"CODIGOMATLESCRIT", "DESCRMATLESCRIT", "CODIGOUNIDMED", "ESTOQUEMINIMO", "ESTOQUEMAXIMO", "CODIGOSERVICOESCRIT"},
                {m.codigo, QString::fromUtf8(m.descr), m.unid, d(dec(m.minimo)), d(dec(m.maximo)),
                 m.servico ? QVariant(m.servico) : QVariant()});

    // Suppliers: persons of the suite's registry.
    struct Fornecedor { const char* nome; const char* cnpj; };
    const Fornecedor fornecedores[] = {
        {"Papelaria Central Ltda", "11222333000181"},
        {"Suprimentos de Informática Andrade ME", "44555666000109"},
    };
    QList<int> codigos;
    for (const Fornecedor& f : fornecedores) {
        // The code is requested inside the loop, after the previous supplier has been inserted, so
        // that the next request can take that row into account.
        const int codigo = int(PegarProximoCodigo(con, QStringLiteral("PESSOA"), QStringLiteral("CODIGOPESSOA")));
        inserir(con, "PESSOA", {"CODIGOPESSOA", "NOMEPESSOA", "TIPOINSCR", "INSCRFEDERAL"},
                {codigo, QString::fromUtf8(f.nome), 2, QString::fromLatin1(f.cnpj)});
        codigos << codigo;
    }

    const QDate fim = opt.lastDay();
    const QDate mes(fim.year(), fim.month(), 1);
    // All note items share this entry time, 9:00 on the first day of the final month, whatever the
    // date of their note.
    const QDateTime lcto(mes, QTime(9, 0));
    // The converted quantity is written by hand and not calculated, so it must agree with the
    // factors above: 3 CX of paper at 10 RM each give 30, and 3 PCT of envelopes at 100 UN give
    // 300.
    struct Item { int matl; int unid; const char* qtde; const char* unit; const char* conv; };
    // The supplier is a position in the codigos list, not a person code.
    struct Nota { int fornecedor; int numero; int diasAntes; QList<Item> itens; };
    // Together with the requisitions below, the toner goes 3, 2, 1, 2 and ends at 1, under its
    // minimum of 2. Paper receives 30 + 12 and loses 8 + 6, ending at 28 against a minimum of 10.
    // A change in quantities or days should keep balances from going negative.
    const QList<Nota> notas = {
        {0, 1520, 40, {{1, CX, "3", "245.00", "30"}, {3, CX, "4", "18.90", "48"}, {4, PCT, "3", "32.50", "300"}}},
        {1, 877, 35, {{2, UN, "3", "389.90", "3"}}},
        {0, 1604, 5, {{1, RM, "12", "26.40", "12"}, {5, UN, "50", "3.15", "50"}}},
        {1, 902, 3, {{2, UN, "1", "399.00", "1"}}},
    };
    for (const Nota& n : notas) {
        const QDate entrada = fim.addDays(-n.diasAntes);
        const QDate emissao = entrada.addDays(-2);
        nDecimal total;
        // Each line is rounded before it is added, exactly as TOTALMATL is below, so the note's
        // value equals the sum of its items. Note 1520: 735.00 + 75.60 + 97.50 = 908.10.
        for (const Item& i : n.itens)
            total += RoundValor(dec(i.qtde) * dec(i.unit));
        inserir(con, "NOTAENTRESCRIT", {"CODIGOPESSOA", "NUMERONE", "SERIENE", "DATAEMISSAONE", "DATAENTRADANE", "VALORNE"},
                {codigos[n.fornecedor], n.numero, QStringLiteral("1"), emissao, entrada, d(total)});
        for (const Item& i : n.itens)
            inserir(con, "ITEMNEESCRIT",
                    {"CODIGOPESSOA", "NUMERONE", "SERIENE", "CODIGOMATLESCRIT", "CODIGOUNIDMED", "VALORUNITMATL", "QTDEMATL",
                     "TOTALMATL", "QTDEMATLCONV", "DATAHORALCTO"},
                    {codigos[n.fornecedor], n.numero, QStringLiteral("1"), i.matl, i.unid, d(dec(i.unit)), d(dec(i.qtde)),
                     d(RoundValor(dec(i.qtde) * dec(i.unit))), d(dec(i.conv)), lcto});
    }

    // A client without copies in its contract is charged for the paper of one requisition.
    nQuery cli(con, QStringLiteral("select min(C.CODIGOCLIENTE) N from CLIENTE C where not exists (select 1 from "
                                   "CLIENTESERVICOESCRIT S where S.CODIGOCLIENTE = C.CODIGOCLIENTE and "
                                   "S.CODIGOSERVICOESCRIT = :pServ)"));
    cli.bind(QStringLiteral("pServ"), kServicoCopias).exec();
    // The min() yields one row even when no client qualifies, and its value is then null; that
    // case is handled where cobrar is decided.
    const QVariant cliente = cli.next() ? cli.value(0) : QVariant();
    const QVariant preco = PegarValorCampo(con, QStringLiteral("SERVICOESCRIT"), QStringLiteral("VALORSERVICOESCRIT"),
                                           QStringLiteral("CODIGOSERVICOESCRIT = ") + QString::number(kServicoCopias));

    struct ItemReq { int matl; const char* qtde; bool cobrar; };
    struct Req { int numero; int diasAntes; int departamento; QList<ItemReq> itens; };
    const QList<Req> reqs = {
        {1, 30, 1, {{1, "8", false}, {3, "10", false}, {2, "1", false}}},
        {2, 20, 2, {{1, "6", true}, {4, "120", false}, {2, "1", false}}},
        {3, 2, 3, {{3, "10", false}, {5, "12", false}, {2, "1", false}}},
    };
    // Falls back to user 1 when the connection has no user code.
    const int usuario = con.CodigoUsuario() > 0 ? con.CodigoUsuario() : 1;
    for (const Req& r : reqs) {
        const QDate data = fim.addDays(-r.diasAntes);
        inserir(con, "REQESTALMOX", {"NUMEROREQEST", "DATAREQ", "CODIGOUSUARIO", "CODIGODPTOESCRIT"}, {r.numero, data, usuario, r.departamento});
        // The sequence restarts at 1 for each requisition and runs across its items, whatever
        // their material.
        int seq = 0;
        for (const ItemReq& i : r.itens) {
            ++seq;
            // The flag only asks for the charge. Without a client or a price, the item is stored
            // as an ordinary one, with all its service fields null and no billing entry.
            const bool cobrar = i.cobrar && !cliente.isNull() && !preco.isNull();
            inserir(con, "REQITEMESTALMOX",
                    {"NUMEROREQEST", "CODIGOMATLESCRIT", "SEQREQITEM", "QTDEMATL", "CODIGOESCRIT", "CODIGOSERVICOESCRIT",
                     "CODIGOCLIENTE", "VALORUNITSERVVARIAVEL"},
                    {r.numero, i.matl, seq, d(dec(i.qtde)), cobrar ? QVariant(1) : QVariant(),
                     cobrar ? QVariant(kServicoCopias) : QVariant(), cobrar ? cliente : QVariant(),
                     cobrar ? d(nDecimal::fromVariant(preco)) : QVariant()});
            if (!cobrar)
                continue;
            const nDecimal unit = nDecimal::fromVariant(preco);
            // The sequence is looked up within the same office, client, service and date, the
            // fields that identify the entry together with it, so entries already there for that
            // day are respected.
            const long long seqServ = PegarProximoCodigo(
                con, QStringLiteral("SERVICOVARIAVEL"), QStringLiteral("SEQSERVVAR"),
                QStringLiteral("CODIGOESCRIT = 1 and CODIGOCLIENTE = ") + ValorParaSQL(con, cliente, nTipoCampo::Inteiro) +
                    QStringLiteral(" and CODIGOSERVICOESCRIT = ") + QString::number(kServicoCopias) +
                    QStringLiteral(" and DATASERVVAR = ") + ValorParaSQL(con, data, nTipoCampo::Data));
            // The marker is built from the same requisition, material and sequence as the item
            // just inserted; that is how the registration finds the entry again. Quantity and unit
            // price also repeat the item's, and the total is their rounded product: 6 times the
            // service's price.
            inserir(con, "SERVICOVARIAVEL",
                    {"CODIGOESCRIT", "CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "DATASERVVAR", "SEQSERVVAR", "QTDADESERVVAR",
                     "VALORUNITSERVVAR", "VALORTOTALSERVVAR", "OBSERVSERVVAR", "CODIGOUSUARIO", "ORIGEMDADO", "DATAHORALCTO"},
                    {1, cliente, kServicoCopias, data, seqServ, d(dec(i.qtde)), d(unit), d(RoundValor(dec(i.qtde) * unit)),
                     TvEscDMReqItemEstAlmox::Marcador(r.numero, i.matl, seq), usuario, 1, QDateTime(data, QTime(10, 0))});
        }
    }
}
