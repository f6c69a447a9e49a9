/*
 * Writes the demo contacts in one pass: the type and form tables first, then the contacts with
 * their telephones, then the conversations. The contacts come from rows already in SOCIO, ESTAB,
 * PESSOA and CLIENTE, and the conversations take their user from USUARIO, so those tables have to
 * be filled before; an empty one only gives fewer rows or a null user. Each contact written is
 * also kept in a list in memory, which numbers the contacts and later drives the conversations.
 * The random choices all come from one generator.
 */
#include "vEscDemoContatos.h"

#include "SuiteDemo.h"
#include "nDMConexao.h"

#include <QDateTime>
#include <QSqlRecord>
#include <vector>

namespace {

// The codes must run from 1 without gaps: the conversations draw a code between 1 and the size of
// this table and use code - 1 as the row of kAssuntos. A new type therefore needs its own row of
// three subjects there, in the same position.
const struct { int codigo; const char* descr; const char* gerar; } kTipos[] = {
    {1, "Consulta Fiscal", "1"},        {2, "Consulta Trabalhista", "1"}, {3, "Consulta Contábil", "1"},
    {4, "Cobrança de Documentos", "0"}, {5, "Cortesia", "0"},              {6, "Reunião de Planejamento", "1"},
};
// The conversations draw the form with the literal range 1 to 5, so a form added here is inserted
// but not used until that range grows too.
const struct { int codigo; const char* descr; } kFormas[] = {
    {1, "Telefone"}, {2, "E-mail"}, {3, "Visita ao Cliente"}, {4, "Reunião no Escritório"}, {5, "Videoconferência"},
};

// What was said, by type of contact (the detail is kept as the rich-text editor writes it).
const char* const kAssuntos[][3] = {
    {"Dúvida sobre o enquadramento no Simples Nacional e o cálculo do DAS do mês.",
     "Orientação sobre a emissão de nota fiscal de serviço para cliente de outro município.",
     "Conferência dos créditos de ICMS da última apuração."},
    {"Admissão de novo funcionário: documentos necessários e prazo do eSocial.",
     "Cálculo de férias coletivas para o fim do ano.",
     "Rescisão de contrato: aviso prévio trabalhado ou indenizado."},
    {"Fechamento do balancete trimestral e ajustes de provisões.",
     "Conciliação bancária com diferenças na conta de aplicações.",
     "Distribuição de lucros aos sócios e a documentação necessária."},
    {"Pedido dos extratos bancários e das notas de entrada do mês.",
     "Cobrança da folha de ponto para o fechamento da folha.",
     "Solicitação do contrato de locação atualizado."},
    {"Agradecimento pela parceria e votos de boas festas.",
     "Confirmação do recebimento dos documentos enviados.",
     "Convite para a palestra sobre a reforma tributária."},
    {"Planejamento tributário para o próximo exercício.",
     "Reunião de apresentação dos resultados do semestre.",
     "Revisão do orçamento e das metas de faturamento."},
};

// Both texts are escaped before they enter the paragraph tags, so a name such as "Silva & Filhos"
// stays text instead of being read as HTML. The two-argument arg() replaces both places in one
// pass, so a "%2" inside the subject would not be taken for the name.
QString detalhe(const char* assunto, const QString& nome)
{
    return QStringLiteral("<p>%1</p><p>Contato: %2.</p>")
        .arg(QString::fromUtf8(assunto).toHtmlEscaped(), nome.toHtmlEscaped());
}

// The rows of a select, read whole before anything else is written.
std::vector<QSqlRecord> ler(nDMConexao& con, const QString& sql)
{
    std::vector<QSqlRecord> out;
    nQuery q(con, sql);
    q.exec();
    // record() carries the values of the current row, so the copies stay usable after the query
    // has moved on and gone out of scope.
    while (q.next())
        out.push_back(q.record());
    return out;
}

// What the conversations need to know of a contact already written. A null empresa marks a contact
// that belongs to no client company.
struct Contato {
    int codigo;
    QString nome;
    QVariant empresa;
};

} // namespace

// Contact codes start at 1 without a look at what CONTATO holds, so the table is expected to have
// none of these codes yet.
void vEscDemoContatos(nDMConexao& con, const SuiteDemoOptions& opt)
{
    SuiteDemoRandom r(opt, QStringLiteral("contatos"));
    for (const auto& t : kTipos) {
        nQuery q(con, QStringLiteral("insert into CONTATOTIPO (CODIGOTIPOCONTATO, DESCRTIPOCONTATO, GERARAPONTCUSTO) "
                                     "values (:c, :d, :g)"));
        q.bind(QStringLiteral("c"), t.codigo).bind(QStringLiteral("d"), t.descr).bind(QStringLiteral("g"), t.gerar).exec();
    }
    for (const auto& f : kFormas) {
        nQuery q(con, QStringLiteral("insert into CONTATOFORMA (CODIGOFORMACONTATO, DESCRFORMACONTATO) values (:c, :d)"));
        q.bind(QStringLiteral("c"), f.codigo).bind(QStringLiteral("d"), f.descr).exec();
    }

    // Prepared once and run by novo for each contact; insFone below is shared in the same way by
    // the calls of fone.
    nQuery insContato(con, QStringLiteral(
        "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA, CODIGOESTAB, CODIGOSOCIO, CODIGOPESSOA, EMAIL, "
        "MSGINSTANTANEA, MSGINSTANTANEAEND, VOZIP, VOZIPEND) values (:pCodigo, :pNome, :pEmpresa, :pEstab, :pSocio, "
        ":pPessoa, :pEmail, :pMsg, :pMsgEnd, :pVoz, :pVozEnd)"));
    nQuery insFone(con, QStringLiteral("insert into CONTATOFONE (CODIGOCONTATO, DDD, FONE, RAMAL, OBSERVFONECONTATO) "
                                       "values (:pCodigo, :pDdd, :pFone, :pRamal, :pObserv)"));
    std::vector<Contato> contatos;
    // Inserts one contact and returns its code, which the caller passes on to fone. The empty
    // QVariants of the callers become nulls, so the columns filled tell a partner, an
    // establishment and a person apart.
    auto novo = [&](const QString& nome, const QVariant& empresa, const QVariant& estab, const QVariant& socio,
                    const QVariant& pessoa, const QVariant& email) {
        // The code is the size of the list plus one: 1 for the first contact, 2 for the next. This
        // holds only while each insert is followed by exactly one push_back.
        const int codigo = int(contatos.size()) + 1;
        // The cut to 50 characters comes before any use of the name, so the register and the text
        // of the conversations show the same one. "Recepção " takes 9 of them, which leaves 41 for
        // the name of the establishment.
        const QString n = nome.left(50);
        // 0 stands for no instant messaging, and the address is then null; otherwise a kind from 1
        // to 3 is stored with an address.
        const int msg = r.chance(20) ? r.between(1, 3) : 0;
        const bool voz = r.chance(25);
        // First word of the name in lower case. The code added to it keeps namesakes apart: "Maria
        // Souza" with code 7 gets the voice name "maria.7". The receptions need this most, since
        // their first word is the same for all.
        const QString apelido = n.section(QLatin1Char(' '), 0, 0).toLower();
        insContato.clearBindings();
        insContato.bind(QStringLiteral("pCodigo"), codigo).bind(QStringLiteral("pNome"), n)
            .bind(QStringLiteral("pEmpresa"), empresa).bind(QStringLiteral("pEstab"), estab)
            .bind(QStringLiteral("pSocio"), socio).bind(QStringLiteral("pPessoa"), pessoa)
            .bind(QStringLiteral("pEmail"), email).bind(QStringLiteral("pMsg"), msg)
            .bind(QStringLiteral("pMsgEnd"), msg ? QVariant(apelido + QStringLiteral("%1@msn.com").arg(codigo)) : QVariant())
            .bind(QStringLiteral("pVoz"), voz ? 1 : 0)
            .bind(QStringLiteral("pVozEnd"), voz ? QVariant(apelido + QStringLiteral(".%1").arg(codigo)) : QVariant())
            .exec();
        // Done after the insert, so a contact whose insert throws does not enter the list.
        contatos.push_back({codigo, n, empresa});
        return codigo;
    };
    // Adds a telephone to a contact already inserted. Callers pass the columns as read, without
    // testing them: a null area code or number simply gives no row, so a reception ends up with
    // none, one or two. A null extension is stored as 0.
    auto fone = [&](int codigo, const QVariant& ddd, const QVariant& numero, const QVariant& ramal, const QVariant& observ) {
        if (ddd.isNull() || numero.isNull())
            return;
        insFone.clearBindings();
        insFone.bind(QStringLiteral("pCodigo"), codigo).bind(QStringLiteral("pDdd"), ddd).bind(QStringLiteral("pFone"), numero)
            .bind(QStringLiteral("pRamal"), ramal.isNull() ? QVariant(0) : ramal).bind(QStringLiteral("pObserv"), observ)
            .exec();
    };

    // The partners of each client company, with their mobile telephones.
    {
        // One contact per row of SOCIO, so a person who is partner in two companies becomes two
        // contacts. The order of the select makes the codes follow company and partner.
        for (const QSqlRecord& q : ler(con, QStringLiteral("select CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, DDDFONE, NUMEROFONE, "
                                                           "RAMAL, EMAIL from SOCIO order by CODIGOEMPRESA, CODIGOSOCIO"))) {
            const int c = novo(q.value(QStringLiteral("NOMESOCIO")).toString(), q.value(QStringLiteral("CODIGOEMPRESA")),
                               QVariant(), q.value(QStringLiteral("CODIGOSOCIO")), QVariant(), q.value(QStringLiteral("EMAIL")));
            fone(c, q.value(QStringLiteral("DDDFONE")), q.value(QStringLiteral("NUMEROFONE")), q.value(QStringLiteral("RAMAL")),
                 QStringLiteral("Celular"));
        }
    }
    // The reception of each establishment, with its telephone and fax.
    {
        for (const QSqlRecord& q : ler(con, QStringLiteral("select CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, DDDFONE, NUMEROFONE, "
                                                           "DDDFAX, NUMEROFAX, EMAIL from ESTAB order by CODIGOEMPRESA, "
                                                           "CODIGOESTAB"))) {
            const int c = novo(QStringLiteral("Recepção ") + q.value(QStringLiteral("NOMEESTAB")).toString(),
                               q.value(QStringLiteral("CODIGOEMPRESA")), q.value(QStringLiteral("CODIGOESTAB")), QVariant(),
                               QVariant(), q.value(QStringLiteral("EMAIL")));
            fone(c, q.value(QStringLiteral("DDDFONE")), q.value(QStringLiteral("NUMEROFONE")), 0, QVariant());
            fone(c, q.value(QStringLiteral("DDDFAX")), q.value(QStringLiteral("NUMEROFAX")), 0, QStringLiteral("Fax"));
        }
    }
    // A few suppliers of the office (persons that are not clients).
    {
        // The left join leaves C.CODIGOPESSOA null only where no CLIENTE row points to the person,
        // and the where clause keeps just those.
        const auto pessoas = ler(con, QStringLiteral("select P.CODIGOPESSOA, P.NOMEPESSOA, P.DDDFONE, P.NUMEROFONE, P.EMAIL "
                                                     "from PESSOA P left join CLIENTE C on (P.CODIGOPESSOA = C.CODIGOPESSOA) "
                                                     "where C.CODIGOPESSOA is null order by P.CODIGOPESSOA"));
        // At most five suppliers per unit of scale, the lowest codes first: a scale of 2 allows
        // ten. With fewer persons the size of the list ends the loop.
        for (size_t n = 0; n < pessoas.size() && n < size_t(5 * opt.scale); ++n) {
            const QSqlRecord& q = pessoas[n];
            // The company stays null here, which is what keeps the suppliers out of the
            // conversations below.
            const int c = novo(q.value(QStringLiteral("NOMEPESSOA")).toString(), QVariant(), QVariant(), QVariant(),
                               q.value(QStringLiteral("CODIGOPESSOA")), q.value(QStringLiteral("EMAIL")));
            fone(c, q.value(QStringLiteral("DDDFONE")), q.value(QStringLiteral("NUMEROFONE")), 0, QStringLiteral("Comercial"));
        }
    }

    // A year of conversations with the client companies' contacts, on working days and hours.
    std::vector<int> usuarios;
    {
        // Read once, before the loop that picks from the list for each conversation.
        nQuery q(con, QStringLiteral("select CODIGOUSUARIO from USUARIO order by CODIGOUSUARIO"));
        q.exec();
        while (q.next())
            usuarios.push_back(q.asInt(QStringLiteral("CODIGOUSUARIO")));
    }
    nQuery insHist(con, QStringLiteral(
        "insert into CONTATOHISTORICO (CODIGOCONTATO, DATAHORACONTATO, DURACAOCONTATO, CODIGOFORMACONTATO, "
        "CODIGOTIPOCONTATO, CODIGOUSUARIO, DETALHCONTATO) values (:pCodigo, :pData, :pDuracao, :pForma, :pTipo, "
        ":pUsuario, :pDetalhe)"));
    // Distance between the two days, not their count: from 1 to 31 January it is 30, and adding 0
    // to 30 days can reach both ends.
    const int dias = int(opt.firstDay().daysTo(opt.lastDay()));
    for (const Contato& c : contatos) {
        if (c.empresa.isNull())
            continue;
        // Number of attempts; one that falls on a minute already taken is dropped and not drawn
        // again, so fewer rows may be written.
        const int n = r.between(1, 5);
        for (int k = 0; k < n; ++k) {
            QDate dia = opt.firstDay().addDays(r.between(0, dias));
            // Qt numbers Saturday 6 and Sunday 7, so either moves on to the following Monday.
            while (dia.dayOfWeek() > 5)
                dia = dia.addDays(1);
            // The pick below is given the length 8 by hand; it must change along with the entries
            // of this table.
            static const int kMinutos[] = {0, 10, 15, 20, 30, 40, 45, 50};
            // The hour goes up to 17 and the minute up to 50, so the latest start is 17:50.
            const QDateTime quando(dia, QTime(r.between(8, 17), r.pick(kMinutos, 8)));
            const int tipo = r.between(1, int(std::size(kTipos)));
            insHist.clearBindings();
            // Durations are tens from 10 to 120. The subject is one of the three in the row of the
            // drawn type, so type 4 reads kAssuntos[3]. Without users the user is null, which also
            // avoids an index into an empty list.
            insHist.bind(QStringLiteral("pCodigo"), c.codigo).bind(QStringLiteral("pData"), quando)
                .bind(QStringLiteral("pDuracao"), r.between(1, 12) * 10).bind(QStringLiteral("pForma"), r.between(1, 5))
                .bind(QStringLiteral("pTipo"), tipo)
                .bind(QStringLiteral("pUsuario"), usuarios.empty() ? QVariant() : QVariant(usuarios[r.between(0, int(usuarios.size()) - 1)]))
                .bind(QStringLiteral("pDetalhe"), detalhe(kAssuntos[tipo - 1][r.between(0, 2)], c.nome));
            // Two conversations of a contact at the same minute are one.
            nQuery existe(con, QStringLiteral("select count(*) N from CONTATOHISTORICO where CODIGOCONTATO = :pCodigo and "
                                              "DATAHORACONTATO = :pData"));
            // Compares with the rows already in the table, so it has to run before the insert of
            // this round. The values bound to insHist are simply cleared in the next round when
            // the insert is skipped.
            existe.bind(QStringLiteral("pCodigo"), c.codigo).bind(QStringLiteral("pData"), quando).exec();
            if (existe.next() && existe.asInt(QStringLiteral("N")) > 0)
                continue;
            insHist.exec();
        }
    }
}
