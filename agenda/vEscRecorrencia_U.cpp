#include "vEscRecorrencia_U.h"
#include "Wqconsts.h"
#include "nExceptions.h"

#include <libical/ical.h>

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

} // namespace

QString TvEscRecorrencia::Validar(const QString& regra)
{
    const QString r = regra.trimmed();
    if (r.size() > TamanhoMaximo)
        return nFormat(vEscSRecorrenciaTamanho, {QString::number(r.size()), QString::number(TamanhoMaximo)});
    icalrecurrencetype rec;
    if (r.isEmpty() || !lerRegra(r, &rec))
        return nFormat(vEscSRecorrenciaInvalida, {r});
    switch (rec.freq) {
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

TvEscRecorrencia::TvEscRecorrencia(const QString& regra, const QDateTime& inicio, const QDateTime& fim)
    : m_regra(regra.trimmed()), m_inicio(inicio), m_duracao(std::max<qint64>(0, inicio.secsTo(fim)))
{
    const QString erro = Validar(m_regra);
    if (!erro.isEmpty())
        throw EnError(erro);
    if (!inicio.isValid())
        throw EnError(nFormat(vEscSRecorrenciaInvalida, {m_regra}));
    icalrecurrencetype rec;
    lerRegra(m_regra, &rec);
    m_temFim = rec.count > 0 || !icaltime_is_null_time(rec.until);
}

template <typename F>
void TvEscRecorrencia::percorrer(F&& visitar) const
{
    icalrecurrencetype rec;
    if (!lerRegra(m_regra, &rec))
        return;
    icalrecur_iterator* it = icalrecur_iterator_new(rec, paraIcal(m_inicio));
    if (!it)
        return;
    int indice = 0;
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
    percorrer([&](const nOcorrencia& o) {
        if (o.inicio >= ate)
            return false;
        if (o.fim > de || (m_duracao == 0 && o.inicio >= de))
            r.push_back(o);
        return true;
    });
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
    percorrer([&](const nOcorrencia& o) {
        if (o.inicio < inicio)
            return true;
        if (o.inicio == inicio)
            r = o;
        return false;
    });
    return r;
}
