// The agenda for other tools on each engine: the occurrences of a period as lines, the iCalendar file
// read back by libical, and another user's agenda refused without the right.
#include "AgendaFixture.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "vEscAgendaCalendario_U.h"

#include <QMultiHash>
#include <cstdlib>
#include <gtest/gtest.h>
#include <libical/ical.h>

namespace {

// Each test starts from the same rows. User 1 has a concluded visit and a five-day series with its
// second occurrence removed and its third changed; user 2 has one appointment, which must not turn
// up in what is read for user 1.
class Calendario : public AgendaFixture {
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the rows below would be written with no prepared connection.
        if (IsSkipped())
            return;
        linha(1, 1, "02/03/2026 14:00", "02/03/2026 15:00", "Visita ao cliente", true);
        // COUNT=5 from 02/03 gives 02/03 to 06/03, at positions 0 to 4.
        m_serie = linha(1, 1, "02/03/2026 09:00", "02/03/2026 09:30", "Conferir e-mails", false, "FREQ=DAILY;COUNT=5");
        // The second occurrence removed, the third concluded (a changed occurrence).
        const int removida = linha(1, 1, "03/03/2026 09:00", "03/03/2026 09:30", "Conferir e-mails");
        const int mudada = linha(1, 1, "04/03/2026 10:00", "04/03/2026 10:30", "Conferir e-mails (mais tarde)", true);
        // linha stores plain rows; the update turns them into exceptions of the series. Positions
        // count from 0, so 1 is the occurrence of 03/03.
        con().exec(QStringLiteral("update AGENDAUSUARIO set TIPOTAREFA = 3, SEQAGENDAPAI = %1, INDICERECORRENCIATAREFA = 1 "
                                  "where SEQAGENDA = %2").arg(m_serie).arg(removida));
        // Position 2 is 04/03 at 09:00 in the series, while the row itself starts at 10:00. The
        // difference lets the tests tell the original time from the new one.
        con().exec(QStringLiteral("update AGENDAUSUARIO set TIPOTAREFA = 4, SEQAGENDAPAI = %1, INDICERECORRENCIATAREFA = 2 "
                                  "where SEQAGENDA = %2").arg(m_serie).arg(mudada));
        linha(2, 2, "02/03/2026 09:00", "02/03/2026 10:00", "da Ana");
        con().setCodigoUsuario(1);
    }
    // SEQAGENDA of the daily series, expected as the last column of its lines.
    int m_serie = 0;
};

TEST_P(Calendario, ListaAsOcorrenciasDoPeriodo)
{
    const QStringList linhas = vEscListarAgenda(con(), 1, QDate(2026, 3, 2), QDate(2026, 3, 5)).split('\n', Qt::SkipEmptyParts);
    // The visit plus the daily occurrences of 02/03, 04/03 and 05/03. The one of 03/03 is removed.
    // The last day of the period counts in full, so 05/03 is listed and 06/03 is not.
    ASSERT_EQ(linhas.size(), 4);
    // The fourth column is the concluded flag: 0 here, 1 for the visit and for the changed
    // occurrence.
    EXPECT_EQ(linhas.at(0), QStringLiteral("02/03/2026 09:00\t02/03/2026 09:30\tConferir e-mails\t0\t1\t%1").arg(m_serie));
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("02/03/2026 14:00\t02/03/2026 15:00\tVisita ao cliente\t1\t1\t")));
    // The changed occurrence is listed with the time, title and flag of its own row, not those of
    // the series.
    EXPECT_TRUE(linhas.at(2).startsWith(QStringLiteral("04/03/2026 10:00\t04/03/2026 10:30\tConferir e-mails (mais tarde)\t1\t")));
    EXPECT_TRUE(linhas.at(3).startsWith(QStringLiteral("05/03/2026 09:00\t")));
}

TEST_P(Calendario, ExportaUmArquivoQueOLibicalLe)
{
    const QByteArray texto = vEscExportarAgenda(con(), 1).toUtf8();
    icalcomponent* cal = icalparser_parse_string(texto.constData());
    ASSERT_TRUE(cal);
    EXPECT_EQ(icalcomponent_isa(cal), ICAL_VCALENDAR_COMPONENT);
    // libical can return a component even when some lines did not parse, keeping the faults inside
    // it, so a non-null pointer is not enough.
    EXPECT_EQ(icalcomponent_count_errors(cal), 0);
    int eventos = 0, comRegra = 0, exdates = 0, comRecorrencia = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        ++eventos;
        if (icalproperty* r = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY)) {
            ++comRegra;
            icalrecurrencetype rr = icalproperty_get_rrule(r);
            // The _r variant returns a string that the caller owns, hence the free below.
            char* regra = icalrecurrencetype_as_string_r(&rr);
            EXPECT_EQ(QString::fromLatin1(regra), QStringLiteral("FREQ=DAILY;COUNT=5"));
            free(regra);
            for (icalproperty* x = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); x;
                 x = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY)) {
                ++exdates;
                // The removed occurrence is expected as an EXDATE of the series, not as an event.
                EXPECT_EQ(icalproperty_get_exdate(x).day, 3);
            }
        }
        if (icalproperty* rid = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY)) {
            ++comRecorrencia;
            EXPECT_EQ(icalproperty_get_recurrenceid(rid).day, 4);
            // RECURRENCE-ID holds the time the series gave the occurrence, 09:00, although the
            // event now starts at 10:00. A calendar program needs that original time to know which
            // occurrence is replaced.
            EXPECT_EQ(icalproperty_get_recurrenceid(rid).hour, 9);
            EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(e)), QStringLiteral("Conferir e-mails (mais tarde)"));
        }
    }
    // The visit, the series and the changed occurrence. The removed row and user 2's appointment
    // give no event.
    EXPECT_EQ(eventos, 3);
    EXPECT_EQ(comRegra, 1);
    EXPECT_EQ(exdates, 1);
    EXPECT_EQ(comRecorrencia, 1);
    icalcomponent_free(cal);
}

// Every occurrence of an iCalendar text as a calendar program reads it, expanded by libical: each
// series by its RRULE from its DTSTART without its EXDATEs and the occurrences that another VEVENT of the
// same UID replaces (RECURRENCE-ID), plus every other VEVENT; as "dd/MM/yyyy HH:mm\tdd/MM/yyyy HH:mm\ttitle",
// ordered.
QStringList ocorrenciasLidas(const QByteArray& texto, const QDateTime& ate)
{
    // The zone of the libical time is dropped, so times are compared as they read on the clock.
    auto qt = [](icaltimetype t) { return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second)); };
    auto linha = [](const QDateTime& i, const QDateTime& f, const char* titulo) {
        return i.toString("dd/MM/yyyy HH:mm") + '\t' + f.toString("dd/MM/yyyy HH:mm") + '\t' + QString::fromUtf8(titulo);
    };
    icalcomponent* cal = icalparser_parse_string(texto.constData());
    // ASSERT_TRUE returns void and cannot be used in a function with a result, so a null is
    // reported here and then handled by the return.
    EXPECT_TRUE(cal);
    if (!cal)
        return {};
    // Filled in a pass of its own, because a replacing VEVENT may come before its series in the
    // text. It is a multi hash since one series can have several replaced occurrences under one
    // UID.
    QMultiHash<QString, QDateTime> substituidas;   // UID -> RECURRENCE-ID
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
        if (icalproperty* rid = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
            substituidas.insert(QString::fromUtf8(icalcomponent_get_uid(e)), qt(icalproperty_get_recurrenceid(rid)));
    QStringList r;
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        const QDateTime ini = qt(icalcomponent_get_dtstart(e)), fim = qt(icalcomponent_get_dtend(e));
        icalproperty* rrule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY);
        // Single events and replacing ones are taken as they stand; ate limits just the expanded
        // series.
        if (!rrule) {
            r << linha(ini, fim, icalcomponent_get_summary(e));
            continue;
        }
        QList<QDateTime> fora = substituidas.values(QString::fromUtf8(icalcomponent_get_uid(e)));
        for (icalproperty* x = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); x;
             x = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY))
            fora << qt(icalproperty_get_exdate(x));
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), icalcomponent_get_dtstart(e));
        // The iterator gives a null time when COUNT or UNTIL is used up. A rule without end does
        // not reach one, so the break at ate, itself excluded, is what stops the loop.
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            const QDateTime o = qt(t);
            if (o >= ate)
                break;
            // The rule gives just the start; the end is that start plus the length of the first
            // occurrence.
            if (!fora.contains(o))
                r << linha(o, o.addSecs(ini.secsTo(fim)), icalcomponent_get_summary(e));
        }
        icalrecur_iterator_free(it);
    }
    icalcomponent_free(cal);
    // The order is that of the text, day first, so 02/04 comes before 03/03. That is enough for
    // comparing with another list sorted the same way.
    r.sort();
    return r;
}

TEST_P(Calendario, LibicalLeDeVoltaCadaOcorrencia)
{
    // A weekly series without end with a removed and a moved occurrence beside the daily one.
    const int semanal = linha(1, 1, "03/03/2026 16:00", "03/03/2026 17:00", "Reunião semanal", false, "FREQ=WEEKLY;BYDAY=TU,TH");
    const int removida = linha(1, 1, "12/03/2026 16:00", "12/03/2026 17:00", "Reunião semanal");
    const int movida = linha(1, 1, "18/03/2026 08:00", "18/03/2026 09:00", "Reunião semanal (antecipada)");
    // From Tuesday 03/03 the positions are 0 = 03/03, 1 = 05/03, 2 = 10/03, 3 = 12/03 and 4 =
    // 17/03. Position 3 is therefore the removed 12/03.
    con().exec(QStringLiteral("update AGENDAUSUARIO set TIPOTAREFA = 3, SEQAGENDAPAI = %1, INDICERECORRENCIATAREFA = 3 "
                              "where SEQAGENDA = %2").arg(semanal).arg(removida));
    // Position 4 moves from 17/03 at 16:00 to 18/03 at 08:00, a day the rule itself does not give.
    con().exec(QStringLiteral("update AGENDAUSUARIO set TIPOTAREFA = 4, SEQAGENDAPAI = %1, INDICERECORRENCIATAREFA = 4 "
                              "where SEQAGENDA = %2").arg(semanal).arg(movida));
    const QDate de(2026, 3, 1), ate(2026, 4, 30);
    QStringList listadas;
    // Start, end and title are kept, the three parts that ocorrenciasLidas can rebuild from the
    // file.
    for (const QString& l : vEscListarAgenda(con(), 1, de, ate).split('\n', Qt::SkipEmptyParts))
        listadas << l.section('\t', 0, 2);
    listadas.sort();
    // From 03/03 to 30/04 there are 9 Tuesdays and 9 Thursdays; 18 less the removed one is 17, the
    // moved one included.
    ASSERT_EQ(listadas.size(), 1 + 4 + 17);   // the visit, the daily series less one, Tuesdays and Thursdays less one
    EXPECT_TRUE(listadas.contains("18/03/2026 08:00\t18/03/2026 09:00\tReunião semanal (antecipada)"));
    EXPECT_FALSE(listadas.contains("12/03/2026 16:00\t12/03/2026 17:00\tReunião semanal"));
    // The whole agenda, and the same period asked for: the series come whole either way.
    for (const QString& texto : {vEscExportarAgenda(con(), 1), vEscExportarAgenda(con(), 1, de, ate)})
        EXPECT_EQ(ocorrenciasLidas(texto.toUtf8(), QDateTime(ate.addDays(1), QTime(0, 0))), listadas);
}

TEST_P(Calendario, AgendaDeOutroUsuarioPedeODireito)
{
    // User 3 asks for user 2's agenda. Both refusals have to come before the grant, and the same
    // call then succeeding shows that the right alone made the difference.
    con().setCodigoUsuario(3);
    EXPECT_THROW(vEscListarAgenda(con(), 2, QDate(2026, 3, 1), QDate(2026, 3, 31)), EnError);
    EXPECT_THROW(vEscExportarAgenda(con(), 2), EnError);
    nConcederDireito(con(), 3, QStringLiteral("actTvEscDPUsuario"));
    EXPECT_TRUE(vEscListarAgenda(con(), 2, QDate(2026, 3, 1), QDate(2026, 3, 31)).contains(QStringLiteral("da Ana")));
}

VESC_DB_TEST_SUITE(Calendario);

} // namespace
