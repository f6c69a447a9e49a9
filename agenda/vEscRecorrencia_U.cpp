#include "vEscRecorrencia_U.h"
#include "Wqconsts.h"
#include "nExceptions.h"

#include <libical/ical.h>

#include <QList>
#include <algorithm>

namespace {

icaltimetype paraIcal(const QDateTime& t)
{
    icaltimetype r = icaltime_null_time();
    r.year = t.date().year();
    r.month = t.date().month();
    r.day = t.date().day();
    r.hour = t.time().hour();
    r.minute = t.time().minute();
    r.second = t.time().second();
    r.is_date = 0;
    r.zone = nullptr;
    return r;
}

QDateTime deIcal(const icaltimetype& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

// The rule as libical reads it; false when it is not a rule.
bool lerRegra(const QString& regra, icalrecurrencetype* out)
{
    const QByteArray texto = regra.trimmed().toUtf8();
    icalerror_clear_errno();
    // libical reports a bad rule through its error state; keep it from aborting the program.
    const icalerrorstate antes = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    *out = icalrecurrencetype_from_string(texto.constData());
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, antes);
    const bool erro = icalerrno != ICAL_NO_ERROR;
    icalerror_clear_errno();
    return !erro && out->freq != ICAL_NO_RECURRENCE;
}

// Empty when the rule can be stored and expanded (read into `rec`); otherwise the reason, for the user.
QString analisar(const QString& r, icalrecurrencetype* rec)
{
    if (r.size() > TvEscRecorrencia::TamanhoMaximo)
        return nFormat(vEscSRecorrenciaTamanho, {QString::number(r.size()), QString::number(TvEscRecorrencia::TamanhoMaximo)});
    if (r.isEmpty() || !lerRegra(r, rec))
        return nFormat(vEscSRecorrenciaInvalida, {r});
    switch (rec->freq) {
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE:
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE:
        break;
    default:
        // Rules that repeat within a day would give an unbounded number of occurrences to walk.
        return nFormat(vEscSRecorrenciaFrequencia, {r});
    }
    return {};
}

} // namespace

QString TvEscRecorrencia::Validar(const QString& regra)
{
    icalrecurrencetype rec;
    return analisar(regra.trimmed(), &rec);
}

TvEscRecorrencia::TvEscRecorrencia(const QString& regra, const QDateTime& inicio, const QDateTime& fim)
    : m_regra(regra.trimmed()), m_inicio(inicio), m_duracao(std::max<qint64>(0, inicio.secsTo(fim)))
{
    auto rec = std::make_shared<icalrecurrencetype>();
    const QString erro = analisar(m_regra, rec.get());
    if (!erro.isEmpty())
        throw EnError(erro);
    if (!inicio.isValid())
        throw EnError(nFormat(vEscSRecorrenciaInvalida, {m_regra}));
    m_temFim = rec->count > 0 || !icaltime_is_null_time(rec->until);
    m_rec = std::move(rec);
}

namespace {

bool vazia(const short* lista)
{
    return lista[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// Monday of the week of a date (weeks begin on Monday, the rule's default).
QDate segunda(const QDate& d)
{
    return d.addDays(1 - d.dayOfWeek());
}

} // namespace

bool TvEscRecorrencia::salto(const QDateTime& desde, int* indice, QDateTime* inicio) const
{
    const icalrecurrencetype& r = *m_rec;
    if (!desde.isValid() || desde.date() <= m_inicio.date().addDays(7))
        return false;
    // Only the rules whose occurrences follow from the start by plain counting.
    if (!vazia(r.by_second) || !vazia(r.by_minute) || !vazia(r.by_hour) || !vazia(r.by_month_day) || !vazia(r.by_year_day) ||
        !vazia(r.by_week_no) || !vazia(r.by_month) || !vazia(r.by_set_pos) || (r.rscale && *r.rscale))
        return false;
    if (r.week_start != ICAL_NO_WEEKDAY && r.week_start != ICAL_MONDAY_WEEKDAY)
        return false;
    const int intervalo = std::max<int>(1, r.interval);
    // A day before `desde` at the least, so that no occurrence that reaches it is skipped.
    const QDate limite = desde.date().addDays(-1);
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE: {
        if (!vazia(r.by_day))
            return false;
        const qint64 k = m_inicio.date().daysTo(limite) / intervalo;
        if (k <= 0)
            return false;
        *indice = int(k);
        *inicio = QDateTime(m_inicio.date().addDays(k * intervalo), m_inicio.time());
        return true;
    }
    case ICAL_WEEKLY_RECURRENCE: {
        // Days of the week of the series (ISO 1 Monday .. 7 Sunday); the start must be one of them,
        // or libical would not count it.
        QList<int> dias;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
                return false;
            const int dia = (int(icalrecurrencetype_day_day_of_week(r.by_day[i])) + 5) % 7 + 1;
            if (!dias.contains(dia))
                dias << dia;
        }
        const int diaInicio = m_inicio.date().dayOfWeek();
        if (dias.isEmpty())
            dias << diaInicio;
        if (!dias.contains(diaInicio))
            return false;
        std::sort(dias.begin(), dias.end());
        const qint64 semanas = segunda(m_inicio.date()).daysTo(segunda(limite)) / 7;
        const qint64 j = semanas / intervalo;   // series weeks wholly before the limit's week
        if (j <= 0)
            return false;
        int primeiraSemana = 0;
        for (int d : dias)
            if (d >= diaInicio)
                ++primeiraSemana;
        *indice = int(primeiraSemana + (j - 1) * dias.size());
        *inicio = QDateTime(segunda(m_inicio.date()).addDays(j * intervalo * 7 + dias.first() - 1), m_inicio.time());
        return true;
    }
    case ICAL_MONTHLY_RECURRENCE: {
        // Days that every month has: no month is skipped.
        if (!vazia(r.by_day) || m_inicio.date().day() > 28)
            return false;
        const int meses = (limite.year() - m_inicio.date().year()) * 12 + limite.month() - m_inicio.date().month() - 1;
        const int k = meses / intervalo;
        if (k <= 0)
            return false;
        *indice = k;
        *inicio = QDateTime(m_inicio.date().addMonths(k * intervalo), m_inicio.time());
        return true;
    }
    default:
        return false;
    }
}

template <typename F>
void TvEscRecorrencia::percorrer(F&& visitar, const QDateTime& desde) const
{
    if (!m_rec || m_rec->freq == ICAL_NO_RECURRENCE)
        return;
    int indice = 0;
    QDateTime inicio = m_inicio;
    icalrecurrencetype rec = *m_rec;
    if (salto(desde, &indice, &inicio)) {
        // The same series from a later occurrence: the days of the week named, what is left of a count.
        if (rec.count > 0) {
            if (indice >= rec.count)
                return;
            rec.count -= indice;
        }
        if (rec.freq == ICAL_WEEKLY_RECURRENCE && vazia(rec.by_day)) {
            rec.by_day[0] = short(icaltime_day_of_week(paraIcal(m_inicio)));
            rec.by_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
        }
    }
    icalrecur_iterator* it = icalrecur_iterator_new(rec, paraIcal(inicio));
    if (!it)
        return;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
        nOcorrencia o;
        o.indice = indice++;
        o.inicio = deIcal(t);
        o.fim = o.inicio.addSecs(m_duracao);
        if (!visitar(o))
            break;
    }
    icalrecur_iterator_free(it);
}

std::vector<nOcorrencia> TvEscRecorrencia::Ocorrencias(const QDateTime& de, const QDateTime& ate) const
{
    std::vector<nOcorrencia> r;
    // A series that begins after the period or ended before it needs no walk.
    if (m_inicio >= ate)
        return r;
    // (a day's margin: an UNTIL that is a date, or in UTC, still takes in that day)
    if (!icaltime_is_null_time(m_rec->until) && deIcal(m_rec->until).addDays(1) < de.addSecs(-m_duracao))
        return r;
    percorrer(
        [&](const nOcorrencia& o) {
            if (o.inicio >= ate)
                return false;
            if (o.fim > de || (m_duracao == 0 && o.inicio >= de))
                r.push_back(o);
            return true;
        },
        de.addSecs(-m_duracao));
    return r;
}

std::vector<nOcorrencia> TvEscRecorrencia::OcorrenciasAte(const QDateTime& ate) const
{
    std::vector<nOcorrencia> r;
    percorrer([&](const nOcorrencia& o) {
        if (o.inicio > ate)
            return false;
        r.push_back(o);
        return true;
    });
    return r;
}

std::optional<nOcorrencia> TvEscRecorrencia::Ocorrencia(int indice) const
{
    std::optional<nOcorrencia> r;
    if (indice < 0)
        return r;
    percorrer([&](const nOcorrencia& o) {
        if (o.indice < indice)
            return true;
        r = o;
        return false;
    });
    return r;
}

std::optional<nOcorrencia> TvEscRecorrencia::OcorrenciaEm(const QDateTime& inicio) const
{
    std::optional<nOcorrencia> r;
    percorrer(
        [&](const nOcorrencia& o) {
            if (o.inicio < inicio)
                return true;
            if (o.inicio == inicio)
                r = o;
            return false;
        },
        inicio);
    return r;
}

std::optional<nOcorrencia> TvEscRecorrencia::PrimeiraOcorrencia(const QDateTime& ate,
                                                                const std::function<bool(const nOcorrencia&)>& aceita) const
{
    std::optional<nOcorrencia> r;
    percorrer([&](const nOcorrencia& o) {
        if (o.inicio > ate)
            return false;
        if (!aceita(o))
            return true;
        r = o;
        return false;
    });
    return r;
}
