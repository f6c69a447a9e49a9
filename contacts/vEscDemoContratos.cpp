/*
 * Writes the contract types and two text templates, then walks the companies and gives each its
 * founding contract, the quotas of its partners, perhaps an amendment, and four dates of minutes.
 * EMPRESA and SOCIO are only read and must be filled before, since each company's capital is
 * worked out from its partners' quotas. The texts are stored as HTML with their @var(...)
 * placeholders unresolved.
 */
#include "vEscDemoContratos.h"

#include "SuiteDemo.h"
#include "nDMConexao.h"
#include "nDecimal.h"

#include <QDate>
#include <QList>

namespace {
// Builds a complete HTML page with one paragraph per line. Escaping touches only the characters
// special to HTML, and the placeholders used here contain none, so they are stored exactly as
// written. An empty list gives a page with an empty body.
QString paragrafos(const QStringList& linhas)
{
    QString html = QStringLiteral("<html><body>");
    for (const QString& l : linhas)
        html += QStringLiteral("<p>") + l.toHtmlEscaped() + QStringLiteral("</p>");
    return html + QStringLiteral("</body></html>");
}

// A partner's share as read from SOCIO: both figures are copied to the founding contract, and the
// quotas also add up to the capital.
struct Socio {
    int codigo;
    nDecimal percentual;
    nDecimal quotas;
};
} // namespace

void vEscDemoContratos(nDMConexao& con, const SuiteDemoOptions& opt)
{
    SuiteDemoRandom rnd(opt, QStringLiteral("contratos"));
    // The code and TIPOCONTR have the same number in each of the three rows. gravarContrato uses 1
    // and 2 as CODIGOTIPOCONTR; 3 is registered here but no contract below has it.
    for (const auto& [codigo, descr, tipo] : {std::tuple{1, "Contrato Social de Constituição", 1},
                                              std::tuple{2, "Alteração Contratual", 2}, std::tuple{3, "Distrato Social", 3}})
        con.query("insert into TIPOCONTRSOCIAL (CODIGOTIPOCONTR, DESCRTIPOCONTR, TIPOCONTR) values (:c, :d, :t)")
            .bind("c", codigo)
            .bind("d", QString::fromUtf8(descr))
            .bind("t", tipo)
            .exec();
    // One prepared insert for both templates; the second run binds all three parameters again, so
    // nothing of the first is left.
    nQuery modelo(con, "insert into MODELOCONTRATO (CODIGOMODCONTR, DESCRMODCONTR, DETALHMODCONTR) values (:c, :d, :t)");
    modelo.bind("c", 1)
        .bind("d", QStringLiteral("Sociedade limitada"))
        .bind("t", paragrafos({QStringLiteral("CONTRATO SOCIAL DE @var(ctbEMP;3)"),
                               QStringLiteral("Os sócios abaixo qualificados constituem uma sociedade limitada, com sede em "
                                              "@var(ctbEMP;7), @var(ctbEMP;8), @var(ctbEMP;15)."),
                               QStringLiteral("O capital social é de @var(ctbEMP;63), dividido em quotas de valor nominal "
                                              "@var(ctbEMP;64)."),
                               QStringLiteral("@var(ctbSocios)")}))
        .exec();
    modelo.bind("c", 2)
        .bind("d", QStringLiteral("Alteração de endereço"))
        .bind("t", paragrafos({QStringLiteral("ALTERAÇÃO CONTRATUAL DE @var(ctbEMP;3) - CNPJ @var(ctbEMP;26)"),
                               QStringLiteral("A sociedade transfere a sua sede para @var(ctbEMP;7), @var(ctbEMP;8).")}))
        .exec();

    // The codes are collected first, so the select is finished before the inserts of the loop
    // below begin.
    QList<int> empresas;
    {
        nQuery q(con, "select CODIGOEMPRESA from EMPRESA order by CODIGOEMPRESA");
        q.exec();
        while (q.next())
            empresas << q.asInt("CODIGOEMPRESA");
    }
    nQuery contrato(con, "insert into CONTRATOSOCIAL (CODIGOEMPRESA, DATACONTRATO, CODIGOTIPOCONTR, VALORNOMINALCOTAS, "
                         "VALORCAPITAL, OBJETIVOSOCIAL, OBSERV, DETALHCONTRATO, TIPOREGIST, NUMEROREGIST, DATAREGIST) values "
                         "(:e, :d, :t, :vn, :vc, :o, :ob, :det, :tr, :nr, :dr)");
    nQuery socioContr(con, "insert into CONTRSOCIALSOCIO (CODIGOEMPRESA, DATACONTRATO, CODIGOSOCIO, TIPOOPERSOCIO, "
                           "PERCENTCOTAS, QUANTCOTAS) values (:e, :d, :s, :op, :p, :q)");
    nQuery ata(con, "insert into ATASOCIO (CODIGOEMPRESA, DATAATASOCIO, SEQATASOCIO, DESCRATASOCIO, DETALHEATASOCIO) values "
                    "(:e, :d, :s, :ds, :t)");
    const QString objetivos[] = {QStringLiteral("Comércio varejista de mercadorias em geral"),
                                 QStringLiteral("Prestação de serviços de consultoria empresarial"),
                                 QStringLiteral("Indústria e comércio de alimentos"),
                                 QStringLiteral("Transporte rodoviário de cargas")};
    for (int e : empresas) {
        QList<Socio> socios;
        {
            nQuery q(con, "select CODIGOSOCIO, PERCENTCOTAS, QUANTCOTAS from SOCIO where CODIGOEMPRESA = :e order by CODIGOSOCIO");
            q.bind("e", e).exec();
            while (q.next())
                socios << Socio{q.asInt("CODIGOSOCIO"), q.asDecimal("PERCENTCOTAS"), q.asDecimal("QUANTCOTAS")};
        }
        // Total of the partners' quotas, needed before the first call of gravarContrato, which
        // captures it by reference.
        nDecimal quotas;
        for (const Socio& s : socios)
            quotas = quotas + s.quotas;
        // With a nominal value of 1 the capital equals the number of quotas: partners with 6000
        // and 4000 give 10000.
        const nDecimal nominal(1);
        // Founded 2 to 15 years before firstYear(), so an amendment, dated within firstYear(), is
        // always later: for 2023 the range is 2008 to 2021. Days stop at 28 because every month
        // has them.
        const QDate constituicao(opt.firstYear() - rnd.between(2, 15), rnd.between(1, 12), rnd.between(1, 28));
        // Writes one contract of the current company, dated data. The registration number joins
        // company and type: company 12 with type 2 gives 35200012002, so the two contracts of a
        // company differ in their last digits. The registration date falls 5 to 30 days after the
        // contract.
        auto gravarContrato = [&](const QDate& data, int tipo, const QString& texto) {
            contrato.bind("e", e)
                .bind("d", data)
                .bind("t", tipo)
                .bind("vn", nominal)
                .bind("vc", quotas * nominal)
                .bind("o", objetivos[rnd.between(0, 3)])
                .bind("ob", QString())
                .bind("det", paragrafos({texto}))
                .bind("tr", 1)
                .bind("nr", QStringLiteral("%1").arg(35200000000LL + e * 1000 + tipo))
                .bind("dr", data.addDays(rnd.between(5, 30)))
                .exec();
        };
        // Written ahead of the partner rows, which refer to it by the same company and date. Only
        // this contract gets such rows; the amendment has none.
        gravarContrato(constituicao, 1, QStringLiteral("Constituição da sociedade @var(ctbEMP;3)."));
        for (const Socio& s : socios)
            socioContr.bind("e", e).bind("d", constituicao).bind("s", s.codigo).bind("op", 1).bind("p", s.percentual)
                .bind("q", s.quotas).exec();
        // Some companies changed their address since; the partners stay.
        if (rnd.chance(40))
            gravarContrato(QDate(opt.firstYear(), rnd.between(1, 6), rnd.between(1, 28)), 2,
                           QStringLiteral("Alteração do endereço da sede para @var(ctbEMP;7), @var(ctbEMP;8)."));

        // The minutes of the last quarters: the approval of the accounts and, for some, a second meeting.
        for (QDate mes = opt.lastDay().addMonths(-11); mes <= opt.lastDay(); mes = mes.addMonths(3)) {
            // The day of mes can drift as months are added: from a last day of 31 December the
            // steps fall on 31 January, 30 April, 30 July and 30 October. Taking the first of the
            // month gives even dates, here 1 January, April, July and October. The steps lie 11,
            // 8, 5 and 2 months before the end, hence four.
            const QDate periodo(mes.year(), mes.month(), 1);
            // A second meeting has the same date as the first, so the sequence number is what
            // tells the two rows apart.
            const int quantas = rnd.chance(30) ? 2 : 1;
            for (int seq = 1; seq <= quantas; ++seq)
                ata.bind("e", e)
                    .bind("d", periodo)
                    .bind("s", seq)
                    .bind("ds", seq == 1 ? QStringLiteral("Aprovação das contas") : QStringLiteral("Eleição de administrador"))
                    .bind("t", paragrafos({QStringLiteral("ATA DE REUNIÃO DOS SÓCIOS DE @var(ctbEMP;3)"),
                                           QStringLiteral("Aos @var(ctbDataExtenso;nDataRef), reuniram-se os sócios "
                                                          "@var(ctbSocios) para deliberar sobre a ordem do dia."),
                                           QStringLiteral("Saldo atual do caixa: @var(ctbSat;1;nMesRef;1).")}))
                    .exec();
        }
    }
}
