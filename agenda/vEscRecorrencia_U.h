#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct icalrecurrencetype;

// One occurrence of a recurring appointment: its position in the series (0 the first) and its times.
struct nOcorrencia {
    int indice = 0;
    QDateTime inicio;
    QDateTime fim;
};

// A recurring appointment's pattern: an iCalendar recurrence rule (RFC 5545 RRULE text such as
// "FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20260630T235959") over the first occurrence's start and finish.
// Times are local wall-clock times (no time zone), as the agenda stores them. The occurrences are
// computed by libical; this class keeps its types out of the rest of the system.
class TvEscRecorrencia {
public:
    // The rule fits the column that stores it.
    static constexpr int TamanhoMaximo = 60;
    // Empty when the rule can be stored and expanded; otherwise the reason, for the user.
    static QString Validar(const QString& regra);

    // EnError with Validar's message when the rule is refused.
    TvEscRecorrencia(const QString& regra, const QDateTime& inicio, const QDateTime& fim);

    const QString& regra() const { return m_regra; }
    // The series ends (UNTIL or COUNT); an endless series has no last occurrence.
    bool TemFim() const { return m_temFim; }

    // Occurrences that overlap [de, ate) (an occurrence without duration: that starts in it), in order.
    std::vector<nOcorrencia> Ocorrencias(const QDateTime& de, const QDateTime& ate) const;
    // Every occurrence that starts at or before `ate`, from the first.
    std::vector<nOcorrencia> OcorrenciasAte(const QDateTime& ate) const;
    // The occurrence at that position; none past the end of the series.
    std::optional<nOcorrencia> Ocorrencia(int indice) const;
    // The first occurrence that starts at or before `ate` and that `aceita`; none when there is none.
    std::optional<nOcorrencia> PrimeiraOcorrencia(const QDateTime& ate, const std::function<bool(const nOcorrencia&)>& aceita) const;
    // The occurrence that starts exactly at that time; none when the series has no such occurrence.
    std::optional<nOcorrencia> OcorrenciaEm(const QDateTime& inicio) const;

private:
    // Walks the series in order; `visitar` answers false to stop. With `desde`, the walk may begin at a
    // later occurrence that starts at or before it (the positions stay those of the whole series).
    template <typename F>
    void percorrer(F&& visitar, const QDateTime& desde = {}) const;
    // Where the walk may begin for `desde`: a later occurrence's position and start, computed without
    // walking for the plain daily, weekly and monthly rules; false: from the first occurrence.
    bool salto(const QDateTime& desde, int* indice, QDateTime* inicio) const;

    QString m_regra;
    std::shared_ptr<const icalrecurrencetype> m_rec;   // the rule as libical reads it
    QDateTime m_inicio;
    qint64 m_duracao = 0;   // seconds
    bool m_temFim = false;
};
