/*
 * Reads one user's appointments and writes them as tab-separated text or as iCalendar text built
 * with libical. Both outputs check the right to see that agenda before they load its rows. The
 * rows are read without a date filter, since a series that began long ago can still have
 * occurrences in the period. The listing expands each series into occurrences, while the calendar
 * keeps a series as a rule and ties its exception rows to it by the pattern's sequence and the
 * occurrence's position.
 */
#include "vEscAgendaCalendario_U.h"
#include "nDMConexao.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "vEscAgendaComum.h"
#include "vEscRecorrencia_U.h"

#include <QHash>
#include <cstdlib>
#include <libical/ical.h>

namespace {

std::vector<vEscCompromisso> linhasDoUsuario(nDMConexao& con, int usuario)
{
    nQuery q = con.query(QStringLiteral("select * from AGENDAUSUARIO where CODIGOUSUARIODEST = :u order by CODIGOUSUARIOORIG, SEQAGENDA"));
    q.bind(QStringLiteral("u"), usuario).exec();
    std::vector<vEscCompromisso> r;
    vEscLeitorCompromissos leitor(q);
    while (q.next())
        r.push_back(leitor.ler());
    return r;
}

// No time zone is set, so libical writes a floating time: 14:00 stays 14:00 on the clock of
// whoever imports it.
icaltimetype hora(const QDateTime& t)
{
    icaltimetype r = icaltime_null_time();
    r.year = t.date().year();
    r.month = t.date().month();
    r.day = t.date().day();
    r.hour = t.time().hour();
    r.minute = t.time().minute();
    r.second = t.time().second();
    return r;
}

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// The caller owns the new component until it adds it to a calendar. The uid comes from outside
// because a changed occurrence must carry its series' uid and not one of its own.
icalcomponent* evento(const vEscCompromisso& a, const QString& uid)
{
    icalcomponent* e = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(e, icalproperty_new_uid(utf8(uid).constData()));
    icalcomponent_add_property(e, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(e, icalproperty_new_dtstart(hora(a.inicio)));
    // An end before the start is written as the start: 10:00 to 09:00 gives DTEND 10:00.
    icalcomponent_add_property(e, icalproperty_new_dtend(hora(a.fim > a.inicio ? a.fim : a.inicio)));
    icalcomponent_add_property(e, icalproperty_new_summary(utf8(a.titulo).constData()));
    if (!a.local.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_location(utf8(a.local).constData()));
    if (!a.mensagem.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_description(utf8(a.mensagem).constData()));
    if (a.concluida)
        icalcomponent_add_property(e, icalproperty_new_categories("Concluído"));
    return e;
}

} // namespace

void vEscVerificarAgendaOutroUsuario(nDMConexao& con, int usuario)
{
    if (usuario == con.CodigoUsuario())
        return;
    if (PegarDireito(con, QStringLiteral("actTvEscDPUsuario")) != nDireitoConcedido)
        throw EnError(QStringLiteral("Não tem direito de ver a agenda de outro usuário"));
}

QString vEscListarAgenda(nDMConexao& con, int usuario, const QDate& de, const QDate& ate)
{
    vEscVerificarAgendaOutroUsuario(con, usuario);
    QString r;
    // The caller's last day is included but the expansion's limit is not, hence the added day: ate
    // 31/03 gives the limit 01/04 00:00. Tabs and line feeds in the title become spaces, as they
    // would break the line into extra columns or lines.
    for (const vEscCompromisso& a :
         vEscExpandirCompromissos(linhasDoUsuario(con, usuario), QDateTime(de, QTime(0, 0)), QDateTime(ate.addDays(1), QTime(0, 0))))
        r += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                 .arg(a.inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm")), a.fim.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                      QString(a.titulo).replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                      a.concluida ? QStringLiteral("1") : QStringLiteral("0"))
                 .arg(a.usuarioOrig)
                 .arg(a.seq);
    return r;
}

QString vEscExportarAgenda(nDMConexao& con, int usuario, const QDate& de, const QDate& ate)
{
    vEscVerificarAgendaOutroUsuario(con, usuario);
    const std::vector<vEscCompromisso> linhas = linhasDoUsuario(con, usuario);
    // A pattern whose rule is refused is shown by its first occurrence only: written as a plain event.
    auto serie = [](const vEscCompromisso& a) { return a.padrao() && TvEscRecorrencia::Validar(a.regra).isEmpty(); };
    // The map points into linhas, which is const and lives to the end of the function, so the
    // pointers stay valid.
    QHash<int, const vEscCompromisso*> padroes;
    for (const vEscCompromisso& a : linhas)
        if (serie(a))
            padroes.insert(a.seq, &a);
    auto uid = [](const vEscCompromisso& a) { return QStringLiteral("vesc-agenda-%1-%2").arg(a.usuarioOrig).arg(a.seq); };
    // Without ate, fim stays invalid and the test further down sets no upper limit.
    const QDateTime ini(de, QTime(0, 0)), fim(ate.isValid() ? QDateTime(ate.addDays(1), QTime(0, 0)) : QDateTime());

    icalcomponent* cal = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_prodid("-//vEsc//Agenda de Compromissos//PT-BR"));
    // Series first: their removed and changed occurrences refer to them.
    for (const vEscCompromisso& a : linhas) {
        if (!serie(a))
            continue;
        icalcomponent* e = evento(a, uid(a));
        const QByteArray regra = utf8(a.regra);
        icalcomponent_add_property(e, icalproperty_new_rrule(icalrecurrencetype_from_string(regra.constData())));
        // An exception row stores only the position of its occurrence, so the rule computes the
        // start that EXDATE must name. A position the rule does not reach adds nothing.
        for (const vEscCompromisso& x : linhas)
            if (x.tipo == nTipoTarefa::Excecao && x.seqPai == a.seq)
                if (const auto o = TvEscRecorrencia(a.regra, a.inicio, a.fim).Ocorrencia(x.indice))
                    icalcomponent_add_property(e, icalproperty_new_exdate(hora(o->inicio)));
        // From here the calendar owns the event and frees it with itself.
        icalcomponent_add_component(cal, e);
    }
    for (const vEscCompromisso& a : linhas) {
        if (serie(a) || a.tipo == nTipoTarefa::Excecao)
            continue;
        if (a.tipo == nTipoTarefa::OcorrenciaPersonalizada) {
            const vEscCompromisso* p = padroes.value(a.seqPai);
            // The changed occurrence needs the start it had in the series. When its pattern is not
            // among the usable series, or the rule has no such position, there is nothing to refer
            // to and the row is left out.
            const auto o = p ? TvEscRecorrencia(p->regra, p->inicio, p->fim).Ocorrencia(a.indice) : std::nullopt;
            if (!o)
                continue;
            // The series' uid plus RECURRENCE-ID tells the importing program which occurrence to
            // replace; DTSTART holds the new time.
            icalcomponent* e = evento(a, uid(*p));
            icalcomponent_add_property(e, icalproperty_new_recurrenceid(hora(o->inicio)));
            icalcomponent_add_component(cal, e);
            continue;
        }
        // Only plain events reach the period tests. With de 10/03, an event from 09/03 22:00 to
        // 23:00 is skipped, and one that runs until 10/03 01:00 stays.
        if (de.isValid() && a.fim < ini && a.inicio < ini)
            continue;
        if (fim.isValid() && a.inicio >= fim)
            continue;
        icalcomponent_add_component(cal, evento(a, uid(a)));
    }
    // The _r variant returns memory that the caller must free, so the text is copied into the
    // QString first.
    char* texto = icalcomponent_as_ical_string_r(cal);
    const QString r = QString::fromUtf8(texto);
    free(texto);
    icalcomponent_free(cal);
    return r;
}
