/*
 * Loads a small, fixed set of billing data for tests: companies, clients, services, invoices with
 * items and tax, and receivables. Most dates are constant so that totals can be worked out by
 * hand, while two open receivables are placed relative to today. The codes are fixed too, so a
 * second run on the same database would insert the same rows again.
 */
#include "ConsultaGeralFixture.h"
#include "nSQL.h"

#include <QDate>

void vEscFixtureFaturamento(nDMConexao& con)
{
    // Rows are listed with the referenced ones first. Invoice 10 adds up: items of 1000 and 2 x
    // 250 = 500 make 1500, and the tax of 50 leaves the net 1450. Invoice 9 falls in the previous
    // year and has no items, and company 17 has neither client nor invoice, which gives queries
    // some empty cases.
    const char* sql[] = {
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (15, 'Padaria Sol')",
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (16, 'Oficina Lua')",
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (17, 'Mercado Novo')",
        "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA) values (100, 'Padaria Sol Ltda', 15)",
        "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA) values (200, 'Oficina Lua ME', 16)",
        "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, NOMEPESSOAFIN) values (100, 15, 'Padaria Sol Ltda')",
        "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, NOMEPESSOAFIN) values (200, 16, 'Oficina Lua ME')",
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT) values (3, 'Folha de pagamento')",
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT) values (7, 'Honorários contábeis')",
        "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (1, 1, 'ISS')",
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VALORLIQUIDO) "
        "values (1, 'A', 10, 100, '2025-03-05', 1450)",
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VALORLIQUIDO) "
        "values (1, 'A', 11, 100, '2025-04-05', 1000)",
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VALORLIQUIDO) "
        "values (1, 'A', 9, 100, '2024-12-05', 900)",
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VALORLIQUIDO) "
        "values (1, 'A', 12, 200, '2025-03-05', 500)",
        "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
        "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', 10, 1, 7, 1, 1000, 1000)",
        "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
        "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, OBSSERVNOTAITEM) "
        "values (1, 'A', 10, 2, 3, 2, 250, 500, '12 funcionários')",
        "insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORIMPOSTO) "
        "values (1, 'A', 10, 1, 1, 50)",
        "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
        "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', 11, 1, 7, 1, 1000, 1000)",
        "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
        "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', 12, 1, 7, 1, 500, 500)",
    };
    for (const char* s : sql)
        con.exec(QString::fromUtf8(s));
    struct Receber {
        const char* doc;
        int cliente;
        QDate vencimento;
        // Negative means received early. Zero cannot mark an open receivable by itself, since it
        // would also fit one received on its due date; recebida decides.
        int atraso;   // days after the due date it was received; none: still open
        bool recebida;
        const char* valor;
    };
    // Read once, so that both relative due dates count from the same day even if midnight passes.
    const QDate hoje = QDate::currentDate();
    // Client 100 has received 100 + 200 + 50 + 300 + 400.5 = 1050.5 and has 70 overdue and 30 not
    // yet due. D3 and D4 share a due date with delays of -2 and 4 days, an average of 1. Client
    // 200 has 30, all received.
    const Receber rs[] = {
        {"D1", 100, QDate(2025, 1, 10), 3, true, "100"},   {"D2", 100, QDate(2025, 2, 10), 4, true, "200"},
        {"D3", 100, QDate(2025, 3, 10), -2, true, "50"},   {"D4", 100, QDate(2025, 3, 10), 4, true, "300"},
        {"D5", 100, QDate(2025, 4, 10), 4, true, "400.5"}, {"D6", 100, hoje.addDays(-10), 0, false, "70"},
        {"D7", 100, hoje.addDays(5), 0, false, "30"},      {"E1", 200, QDate(2025, 1, 10), 3, true, "10"},
        {"E2", 200, QDate(2025, 2, 10), 4, true, "20"},
    };
    for (const Receber& r : rs) {
        con.query("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAVCTOCR, VALORCR) "
                  "values (1, :d, :c, :v, :valor)")
            .bind("d", r.doc).bind("c", r.cliente).bind("v", r.vencimento).bind("valor", nDecimal::parse(r.valor)).exec();
        // Open receivables get no row here. The others are received in full, on the due date plus
        // the delay: D1 is due on 10 January and received on the 13th, D3 is due on 10 March and
        // received on the 8th.
        if (r.recebida)
            con.query("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, DATARCTOCR, VALORRECEBIDO) "
                      "values (1, :d, :r, :valor)")
                .bind("d", r.doc).bind("r", r.vencimento.addDays(r.atraso)).bind("valor", nDecimal::parse(r.valor)).exec();
    }
}
