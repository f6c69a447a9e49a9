/*
 * Fills the document tables with demo data for the branches already in ESTAB. The document types
 * are inserted first, then for each branch the types it holds, and for each of those a chain of
 * requests and issued documents that runs from the first day of the period until one document
 * expires after the last day. The prepared inserts are reused for all rows, so each round has to
 * bind every parameter again. With no rows in ESTAB only the types are written.
 */
#include "vEscDemoDocumentos.h"

#include "SuiteDemo.h"
#include "nDMConexao.h"

#include <QDate>
#include <QList>
#include <utility>

namespace {
struct Tipo {
    int codigo;
    const char* descr;
    // Longest lead time, in days, between the request and the issue.
    int diasEmissao;
    // Days from issue to expiry. It must stay clearly above the overlap of up to 5 days used
    // below, or the chain of issues would stop advancing.
    int diasValidade;
    // An empty string is stored as NULL in PAGINAINTERNET.
    const char* pagina;
};

const Tipo kTipos[] = {
    {1, "Certidão Negativa de Débitos Federais", 10, 180, "https://solucoes.receita.fazenda.gov.br/servicos/certidaointernet"},
    {2, "Certidão Negativa de Débitos Estaduais", 7, 90, "www.fazenda.sp.gov.br"},
    {3, "Certidão Negativa de Débitos Municipais", 7, 90, ""},
    {4, "Certificado de Regularidade do FGTS", 3, 30, "https://consulta-crf.caixa.gov.br"},
    {5, "Certidão Negativa de Débitos Trabalhistas", 2, 180, "www.tst.jus.br/certidao"},
    {6, "Alvará de Funcionamento", 30, 365, ""},
    {7, "Licença Sanitária", 45, 365, ""},
    {8, "Auto de Vistoria do Corpo de Bombeiros", 60, 730, ""},
};
} // namespace

void vEscDemoDocumentos(nDMConexao& con, const SuiteDemoOptions& opt)
{
    SuiteDemoRandom rnd(opt, QStringLiteral("documentos"));
    nQuery tipo(con, QStringLiteral("insert into TIPODOCTO (CODIGOTIPODOCTO, DESCRTIPODOCTO, DIASEMISSAODOCTO, DIASVALIDADE, "
                                    "PAGINAINTERNET) values (:c, :d, :e, :v, :p)"));
    for (const Tipo& t : kTipos) {
        // The descriptions contain accented letters and are decoded as UTF-8; the page addresses
        // are plain ASCII, for which Latin-1 is enough.
        tipo.bind(QStringLiteral("c"), t.codigo)
            .bind(QStringLiteral("d"), QString::fromUtf8(t.descr))
            .bind(QStringLiteral("e"), t.diasEmissao)
            .bind(QStringLiteral("v"), t.diasValidade);
        if (*t.pagina)
            tipo.bind(QStringLiteral("p"), QString::fromLatin1(t.pagina));
        else
            tipo.bindNull(QStringLiteral("p"));
        tipo.exec();
    }

    // The branches are collected first and the select goes out of scope before the inserts below
    // begin.
    QList<std::pair<int, int>> estabs;
    {
        nQuery q(con, QStringLiteral("select CODIGOEMPRESA, CODIGOESTAB from ESTAB order by CODIGOEMPRESA, CODIGOESTAB"));
        q.exec();
        while (q.next())
            estabs << std::pair{q.asInt(QStringLiteral("CODIGOEMPRESA")), q.asInt(QStringLiteral("CODIGOESTAB"))};
    }
    nQuery link(con, QStringLiteral("insert into DOCTOESTAB (CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO) values (:e, :s, :t)"));
    nQuery solic(con, QStringLiteral("insert into DOCTOSOLIC (CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO, DATASOLICDOCTO, "
                                     "SOLICITADO, OBSERVSOLIC) values (:e, :s, :t, :d, :sol, :o)"));
    nQuery emitido(con, QStringLiteral("insert into DOCTOEMIT (CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO, DATAEMISSAODOCTO, "
                                    "DATASOLICDOCTO, DATAVCTODOCTO, NUMERODOCTO) values (:e, :s, :t, :em, :d, :v, :n)"));
    const QDate inicio = opt.firstDay();
    const QDate fim = opt.lastDay();
    int protocolo = 1000;
    for (const auto& [empresa, estab] : estabs) {
        for (const Tipo& t : kTipos) {
            // The federal, FGTS and labour certificates every branch holds; the others most of them.
            if (t.codigo != 1 && t.codigo != 4 && t.codigo != 5 && !rnd.chance(60))
                continue;
            link.bind(QStringLiteral("e"), empresa).bind(QStringLiteral("s"), estab).bind(QStringLiteral("t"), t.codigo).exec();
            // The request and issue inserts name their key parameters alike (:e, :s, :t), so one
            // helper serves both.
            auto bindChave = [&](nQuery& q) {
                q.bind(QStringLiteral("e"), empresa).bind(QStringLiteral("s"), estab).bind(QStringLiteral("t"), t.codigo);
            };
            // Issued one after the other through the year: each requested some days before it was issued,
            // the next one issued as the previous one expires.
            QDate emissao = inicio.addDays(rnd.between(0, qMin(t.diasValidade, 120)));
            while (emissao <= fim) {
                const QDate pedido = emissao.addDays(-rnd.between(1, t.diasEmissao));
                // The note is set to null each time because a renewal written for an earlier type
                // may have left its text bound.
                solic.bind(QStringLiteral("d"), pedido).bind(QStringLiteral("sol"), QStringLiteral("1")).bindNull(QStringLiteral("o"));
                bindChave(solic);
                solic.exec();
                const QDate vcto = emissao.addDays(t.diasValidade);
                bindChave(emitido);
                // The counter runs on across branches and types, so no number repeats; the first
                // one is 1001 followed by the year of issue.
                emitido.bind(QStringLiteral("em"), emissao)
                    .bind(QStringLiteral("d"), pedido)
                    .bind(QStringLiteral("v"), vcto)
                    .bind(QStringLiteral("n"), QStringLiteral("%1/%2").arg(++protocolo).arg(emissao.year()))
                    .exec();
                if (vcto > fim) {
                    // Still valid after the reference month: when it expires within two months its renewal
                    // is requested already or still to be requested.
                    if (vcto <= fim.addMonths(2)) {
                        // A renewal is dated the full lead time before expiry: a document with 7
                        // days of lead that expires on the 20th gets the 13th.
                        const QDate renovacao = vcto.addDays(-t.diasEmissao);
                        const bool feito = rnd.chance(50);
                        bindChave(solic);
                        solic.bind(QStringLiteral("d"), renovacao)
                            .bind(QStringLiteral("sol"), feito ? QStringLiteral("1") : QStringLiteral("0"))
                            .bind(QStringLiteral("o"), feito ? QStringLiteral("Renovação solicitada")
                                                             : QStringLiteral("Renovação a solicitar"))
                            .exec();
                    }
                    break;
                }
                // The next issue falls on the expiry day or a few days before it, at most 5 and
                // never more than the lead time. For the FGTS certificate, with 3 days of lead, an
                // expiry on the 31st gives an issue between the 28th and the 31st.
                emissao = vcto.addDays(-rnd.between(0, qMin(5, t.diasEmissao)));
            }
        }
    }
}
