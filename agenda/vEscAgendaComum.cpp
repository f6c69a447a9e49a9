/*
 * Turns AGENDAUSUARIO rows into appointment values, expands recurring patterns into the
 * occurrences of a period and looks for bookings that clash. Dataset records and query rows pass
 * through one column mapping, so both sources are read by the same rules. The conflict check asks
 * the database about stored rows first, and only when that finds nothing does it load the user's
 * series and expand them with the same function that serves the listings. The remaining functions
 * build the group key and look up the names of users and contacts.
 */
#include "vEscAgendaComum.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "nRegistry.h"
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "vEscRecorrencia_U.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <optional>

namespace {

// Here v is a callable that answers a column's value by name, whatever the source. Null numbers
// become 0, so a row without TIPOTAREFA reads as Simples and one without a parent gets seqPai 0.
// The reminder, colour and link columns stay QVariant, which keeps null apart from 0.
template <typename Ler>
vEscCompromisso lerCom(Ler&& v)
{
    auto inteiro = [&](const char* c) {
        const QVariant x = v(c);
        return x.isNull() ? 0 : x.toInt();
    };
    vEscCompromisso a;
    a.usuarioOrig = inteiro("CODIGOUSUARIOORIG");
    a.seq = inteiro("SEQAGENDA");
    a.usuarioDest = inteiro("CODIGOUSUARIODEST");
    a.seqPai = inteiro("SEQAGENDAPAI");
    a.tipo = nTipoTarefa(inteiro("TIPOTAREFA"));
    a.inicio = nToDateTime(v("DATAHORAINICIO"));
    a.fim = nToDateTime(v("DATAHORAFIM"));
    a.opcao = inteiro("OPCAOTAREFA");
    a.titulo = v("TITULOTAREFA").toString();
    a.indice = inteiro("INDICERECORRENCIATAREFA");
    // Trimming makes a rule of blanks count as no rule, since padrao() and the expansion test it
    // with isEmpty().
    a.regra = v("INFORECORRENCIATAREFA").toString().trimmed();
    a.local = v("LOCALIZACAOTAREFA").toString();
    a.mensagem = v("MENSAGEMTAREFA").toString();
    a.relembrar = v("RELEMBRAR");
    a.estado = inteiro("ESTADOTAREFA");
    a.labelCor = v("LABELCOR");
    a.concluida = v("CONCLUIDA").toString().trimmed() == QLatin1String("1");
    a.contato = v("CODIGOCONTATO");
    a.tipoPessoa = v("TIPOGRUPOPESSOA");
    a.pessoa = v("CODIGOPESSOAFIN");
    a.escrit = v("CODIGOESCRIT");
    a.imovel = v("CODIGOIMOVEL");
    a.multipla = v("MULTIPLA").toString();
    return a;
}

// The period includes de and excludes ate. The second condition is for appointments without
// length: 10:00 to 10:00 does not end after a de of 10:00, yet it begins inside the period.
bool sobrepoe(const vEscCompromisso& a, const QDateTime& de, const QDateTime& ate)
{
    if (a.inicio >= ate)
        return false;
    return a.fim > de || (a.fim <= a.inicio && a.inicio >= de);
}

} // namespace

// Builds a reader for a single record; a loop should keep one reader, or the fields are looked up
// again for each record.
vEscCompromisso vEscLerCompromisso(const TnClientDataSet& ds)
{
    return vEscLeitorCamposCompromisso(ds).ler();
}

vEscCompromisso vEscLeitorCamposCompromisso::ler()
{
    return lerCom([&](const char* c) {
        // The key is the address of the column name, not its text. That works because lerCom
        // passes the same literals on each call. A field that is not found is remembered as null
        // and reads as an empty QVariant.
        auto it = m_campos.constFind(c);
        if (it == m_campos.cend())
            it = m_campos.insert(c, m_ds.FindField(QLatin1String(c)));
        return *it ? (*it)->value() : QVariant();
    });
}

vEscCompromisso vEscLerCompromisso(const nQuery& q)
{
    return vEscLeitorCompromissos(q).ler();
}

vEscCompromisso vEscLeitorCompromissos::ler()
{
    // The column positions are taken once, on the first row, so a reader must stay with the query
    // it was made for. Names are put in upper case because PostgreSQL reports unquoted ones in
    // lower case.
    if (m_colunas.isEmpty()) {
        const QSqlRecord rec = m_q.record();
        for (int i = 0; i < rec.count(); ++i)
            m_colunas.insert(rec.fieldName(i).toUpper(), i);
    }
    return lerCom([&](const char* c) {
        const int i = m_colunas.value(QLatin1String(c), -1);
        return i < 0 ? QVariant() : m_q.value(i);
    });
}

std::vector<vEscCompromisso> vEscExpandirCompromissos(const std::vector<vEscCompromisso>& linhas, const QDateTime& de,
                                                      const QDateTime& ate)
{
    // Exceptions of each pattern by the occurrence they replace or remove.
    QHash<int, QHash<int, nTipoTarefa>> excecoes;
    // Collected in a pass of its own because an exception row may come before or after its pattern
    // in linhas.
    for (const vEscCompromisso& a : linhas)
        if ((a.tipo == nTipoTarefa::Excecao || a.tipo == nTipoTarefa::OcorrenciaPersonalizada) && a.seqPai > 0)
            excecoes[a.seqPai].insert(a.indice, a.tipo);

    std::vector<vEscCompromisso> r;
    for (const vEscCompromisso& a : linhas) {
        switch (a.tipo) {
        case nTipoTarefa::Excecao:
            break;   // a removed occurrence shows nothing
        case nTipoTarefa::Padrao: {
            std::optional<TvEscRecorrencia> rec;
            if (!a.regra.isEmpty()) {
                try {
                    rec.emplace(a.regra, a.inicio, a.fim);
                } catch (const EnError&) {
                    // a refused rule: shown by its first occurrence
                }
            }
            // This row goes out unchanged, still a stored Padrao, unlike the computed occurrences
            // below.
            if (!rec) {
                if (sobrepoe(a, de, ate))
                    r.push_back(a);
                break;
            }
            const QHash<int, nTipoTarefa> exc = excecoes.value(a.seq);
            for (const nOcorrencia& o : rec->Ocorrencias(de, ate)) {
                // A removed occurrence must not appear, and a changed one comes from its own row
                // in the default branch; computing it here would show it twice.
                if (exc.contains(o.indice))
                    continue;
                // The copy keeps the pattern's key, texts and concluded state. All occurrences of
                // a series therefore share usuarioOrig and seq, and with armazenado false mesmo()
                // tells them apart by indice.
                vEscCompromisso oc = a;
                oc.tipo = nTipoTarefa::Ocorrencia;
                oc.inicio = o.inicio;
                oc.fim = o.fim;
                oc.indice = o.indice;
                oc.armazenado = false;
                r.push_back(oc);
            }
            break;
        }
        default:
            if (sobrepoe(a, de, ate))
                r.push_back(a);
        }
    }
    // Each series adds its occurrences as a block, so the whole list needs sorting after the
    // expansion, even if the rows came in order.
    std::stable_sort(r.begin(), r.end(), [](const vEscCompromisso& x, const vEscCompromisso& y) {
        if (x.inicio != y.inicio)
            return x.inicio < y.inicio;
        if (x.usuarioOrig != y.usuarioOrig)
            return x.usuarioOrig < y.usuarioOrig;
        return x.seq < y.seq;
    });
    return r;
}

namespace {

// Whether one of the user's open recurring series has an occurrence in the narrowed period [s, f].
bool serieSobrepoe(nDMConexao& con, int usuario, const QDateTime& s, const QDateTime& f, const vEscProprioCompromisso& proprio)
{
    // The open patterns that began before the period ends, and the exception rows of the user's series
    // (a removed or changed occurrence is not its pattern's any more).
    nQuery q = con.query(QStringLiteral(
        "select * from AGENDAUSUARIO where CODIGOUSUARIODEST = :u and ((TIPOTAREFA = 1 and INFORECORRENCIATAREFA is not null "
        "and CONCLUIDA = '0' and DATAHORAINICIO <= :f) or (SEQAGENDAPAI is not null and TIPOTAREFA in (3, 4)))"));
    q.bind(QStringLiteral("u"), usuario).bind(QStringLiteral("f"), f).exec();
    std::vector<vEscCompromisso> linhas;
    bool temPadrao = false;
    vEscLeitorCompromissos leitor(q);
    while (q.next()) {
        vEscCompromisso a = leitor.ler();
        if (a.tipo == nTipoTarefa::Padrao) {
            if (a.usuarioOrig == proprio.orig && a.seq == proprio.seq)
                continue;   // the series being changed
            temPadrao = true;
        }
        // Exception rows of the skipped series are still added. Without their pattern they come
        // out of the expansion only as stored rows, which the loop below passes over.
        linhas.push_back(std::move(a));
    }
    // Exception rows alone produce no computed occurrence, so the expansion is not needed.
    if (!temPadrao)
        return false;
    // Occurrences that start by f and end after s (the period is already narrowed by a second).
    for (const vEscCompromisso& o : vEscExpandirCompromissos(linhas, s, f.addSecs(1))) {
        if (o.armazenado || o.concluida)
            continue;   // exception rows are counted as rows of their own
        // A computed occurrence carries its pattern's sequence, so seq is compared with seqPai
        // here.
        if (o.seq == proprio.seqPai && o.indice == proprio.indice)
            continue;   // the occurrence being stored as a changed one
        return true;
    }
    return false;
}

} // namespace

QString vEscProcurarConflito(nDMConexao& con, int usuario, const QDateTime& inicio, const QDateTime& fim,
                             const vEscProprioCompromisso& proprio, bool* haConflito)
{
    if (haConflito)
        *haConflito = false;
    // Narrowed by a second at each end: appointments that only touch do not conflict.
    const QDateTime ini1 = inicio.addSecs(1), fim1 = fim.addSecs(-1);
    // A booking from 10:00 to 11:00 is tested as 10:00:01 to 10:59:59: one that ends at 10:00:00
    // does not match, one that starts at 10:59:00 does. The three date tests below find
    // appointments that start inside the period, end inside it or enclose it.
    const QString s = ValorParaSQL(con, ini1, nTipoCampo::DataHora);
    const QString f = ValorParaSQL(con, fim1, nTipoCampo::DataHora);
    // Stored rows: plain appointments and changed occurrences; a series counts by its occurrences below.
    QString sql = QStringLiteral("select us.NOMEUSUARIOCOMPL, count(A.CODIGOUSUARIODEST) from AGENDAUSUARIO A "
                                 "left join USUARIO us on us.CODIGOUSUARIO = A.CODIGOUSUARIODEST "
                                 "where A.CODIGOUSUARIODEST = %1 and ((A.DATAHORAINICIO between %2 and %3) "
                                 "or (A.DATAHORAFIM between %2 and %3) or (A.DATAHORAINICIO < %2 and A.DATAHORAFIM > %3)) "
                                 "and A.CONCLUIDA = '0' and (A.TIPOTAREFA is null or A.TIPOTAREFA not in (1, 3) "
                                 "or (A.TIPOTAREFA = 1 and A.INFORECORRENCIATAREFA is null))")
                      .arg(ValorParaSQL(con, usuario, nTipoCampo::Inteiro), s, f);
    // A stored appointment would otherwise clash with itself when it is saved again. A new one
    // keeps the default -1 and excludes nothing.
    if (proprio.orig >= 0 && proprio.seq >= 0)
        sql += QStringLiteral(" and not (A.CODIGOUSUARIOORIG = %1 and A.SEQAGENDA = %2)")
                   .arg(ValorParaSQL(con, proprio.orig, nTipoCampo::Inteiro), ValorParaSQL(con, proprio.seq, nTipoCampo::Inteiro));
    sql += QStringLiteral(" group by us.NOMEUSUARIOCOMPL");
    nQuery q = con.query(sql);
    q.exec();
    bool conflito = false;
    QString nome;
    while (q.next()) {
        if (q.value(1).toInt() <= 0)
            continue;
        conflito = true;
        nome = q.value(0).toString();
        break;
    }
    // The result is closed before serieSobrepoe runs its own query on the same connection.
    q.finish();
    // The series are loaded only when no stored row clashes. serieSobrepoe answers just yes or no,
    // so the name is fetched separately.
    if (!conflito && serieSobrepoe(con, usuario, ini1, fim1, proprio)) {
        conflito = true;
        nome = PegarValorCampo(con, QStringLiteral("USUARIO"), QStringLiteral("NOMEUSUARIOCOMPL"),
                               QStringLiteral("CODIGOUSUARIO = ") + ValorParaSQL(con, usuario, nTipoCampo::Inteiro))
                   .toString();
    }
    if (!conflito)
        return {};
    if (haConflito)
        *haConflito = true;
    // The user's number stands in for a missing name, so a conflict never gives an empty result.
    return nome.isEmpty() ? QString::number(usuario) : nome;
}

bool vEscVerificaEventos(nDMConexao& con, int usuario, const QDateTime& inicio, const QDateTime& fim,
                         const vEscProprioCompromisso& proprio)
{
    bool conflito = false;
    const QString nome = vEscProcurarConflito(con, usuario, inicio, fim, proprio, &conflito);
    if (!conflito)
        return true;
    // Any answer other than OK counts as a refusal.
    return nMessageDlg(nFormat(vEscSConflitoCompromisso, {nome}), nTipoDlg::Confirmacao, {nBotao::Ok, nBotao::Cancelar}) ==
           nBotao::Ok;
}

// Padding keeps the keys distinct: without it, user 1 with sequence 23 and user 12 with sequence 3
// would both give "123". User 12 with sequence 345 gives "000120000000345". The widths are
// minimums, so a longer number is not cut.
QString vEscChaveMultipla(int usuarioOrig, int seq)
{
    return QStringLiteral("%1%2").arg(usuarioOrig, 5, 10, QLatin1Char('0')).arg(seq, 10, 10, QLatin1Char('0'));
}

QString vEscNomeUsuario(nDMConexao& con, int usuario)
{
    const QString nome = PegarValorCampo(con, QStringLiteral("USUARIO"), QStringLiteral("NOMEUSUARIO"),
                                         QStringLiteral("CODIGOUSUARIO = ") + ValorParaSQL(con, usuario, nTipoCampo::Inteiro))
                             .toString();
    // A registered user whose name is empty gets this text too.
    return nome.isEmpty() ? QStringLiteral("ADMINISTRADOR") : nome;
}

QString vEscNomesContatos::nome(const QVariant& codigo)
{
    bool ok = false;
    // A null or non-numeric code ends here, before the consultation is created.
    const int c = codigo.toString().trimmed().toInt(&ok);
    if (!ok)
        return {};
    if (!m_criada) {
        // Set before the attempt, so a failed one is not repeated for each contact. If the class
        // is registered later, only a new object will find it.
        m_criada = true;
        const QString classe = QStringLiteral("TvEscDCContato");
        if (nIsClassRegistered(classe)) {
            m_consulta = CriarDM(classe);
            if (auto* dc = dynamic_cast<TnDMClientDataSet*>(m_consulta.get())) {
                // The connection has to be set before Open, which reads the contacts through it.
                dc->setConexao(&m_con);
                dc->Open();
            } else {
                m_consulta.reset();
            }
        }
    }
    auto* dc = dynamic_cast<TnDMClientDataSet*>(m_consulta.get());
    // Locate moves the dataset to the contact's record, and the name is then read from that
    // current record.
    if (!dc || !dc->cds().Locate(QStringLiteral("CODIGOCONTATO"), c))
        return {};
    return dc->cds().FieldByName(QStringLiteral("NOMECONTATO")).asString();
}
