/*
 * Turns a task's periodicity into due dates within a range, month by month. For each month, gerar
 * collects nominal day numbers, cuts them to the month's length, passes them through
 * ajustarVencimento and hands the accepted dates to a callback. It holds no state, and holidays
 * come in through a function that may be empty. The overload that returns a list only collects
 * what the callback receives.
 */
#include "vEscDatasTarefa_U.h"

namespace {
bool mesmoMes(const QDate& a, const QDate& b)
{
    return a.year() == b.year() && a.month() == b.month();
}

// Qt numbers the week from 1 for Monday, so 6 and 7 are Saturday and Sunday. This differs from
// diaSemana, which starts at Sunday.
bool fimDeSemana(const QDate& d)
{
    return d.dayOfWeek() >= 6;
}

QDate ultimoDia(const QDate& d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}
} // namespace

// For a weekly task the 7 is a weekday in the numbering of diaSemana, thus Saturday; for the other
// periods the result is a day of the month.
int TvEscDatasTarefa::diaPadrao(int periodo, const QDate& mes)
{
    switch (periodo) {
    case 1: return 7;
    case 2: return 10;
    case 3: return 15;
    case 4: return mes.daysInMonth();
    default: return 0;
    }
}

// Keeps the first occurrence of each number from 1 to 12, in the order of the text: "1;x;13;3;3"
// gives 1 and 3.
QList<int> TvEscDatasTarefa::mesesOcorrencia(const QString& texto)
{
    QList<int> meses;
    for (const QString& parte : texto.split(';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int m = parte.trimmed().toInt(&ok);
        if (ok && m >= 1 && m <= 12 && !meses.contains(m))
            meses << m;
    }
    return meses;
}

QDate TvEscDatasTarefa::ajustarVencimento(const QDate& data, int vcto, const vEscFeriado& feriado)
{
    // Manter and any unknown code leave the date untouched, even on a weekend.
    if (!data.isValid() || (vcto != int(vEscVctoSabDomFer::Antecipar) && vcto != int(vEscVctoSabDomFer::Postergar)))
        return data;
    const int passo = vcto == int(vEscVctoSabDomFer::Antecipar) ? -1 : 1;
    QDate d = data;
    // Each move is one day in the same direction, so the walk ends on the first day that is neither a
    // weekend day nor a holiday; once it has left the month it cannot come back, and the date stays.
    while (fimDeSemana(d) || (feriado && feriado(d))) {
        d = d.addDays(passo);
        if (!mesmoMes(d, data))
            return data;
    }
    return d;
}

void TvEscDatasTarefa::gerar(const vEscRegraTarefa& regra, const vEscFaixaTarefa& faixa, const vEscFeriado& feriado,
                             const std::function<void(const QDate&)>& emitir)
{
    const int periodo = regra.periodo;
    if (periodo == int(vEscPeriodoTarefa::Indefinido)) {
        // One movement on the date given for tasks without a period, whatever the range.
        if (faixa.indefinido.isValid())
            emitir(ajustarVencimento(faixa.indefinido, regra.vcto, feriado));
        return;
    }
    if (faixa.somenteIndefinido || !faixa.inicial.isValid() || !faixa.final.isValid()
        || periodo < int(vEscPeriodoTarefa::Semanal) || periodo > int(vEscPeriodoTarefa::Mensal))
        return;

    // Remembers that the task has no day of its own, because dia is then recalculated for each
    // month and no longer shows it.
    const bool padrao = regra.dia == 0;
    int dia = regra.dia;
    bool primeira = true;
    const QList<int> meses = periodo == int(vEscPeriodoTarefa::Mensal) ? mesesOcorrencia(regra.meses) : QList<int>();

    QDate c = faixa.inicial;
    QList<int> candidatos;
    while (c <= faixa.final) {
        if (padrao)
            dia = diaPadrao(periodo, c);
        const bool mesInicial = mesmoMes(c, faixa.inicial);
        const bool mesFinal = mesmoMes(c, faixa.final);

        candidatos.clear();
        switch (periodo) {
        case 1: {
            QDate ate = ultimoDia(c);
            if (mesFinal && c.day() != faixa.final.day())
                ate = faixa.final;
            for (QDate d = c; d <= ate; d = d.addDays(1))
                if (diaSemana(d) == dia)
                    candidatos << d.day();
            break;
        }
        case 2: {
            // The first month may start midway, so decades already past are left out. From the
            // 12th with day 5, the candidates are 15 and 25. Later months start on day 1 and get
            // all three.
            const int decada = c.day() <= 10 ? 1 : (c.day() <= 20 ? 2 : 3);
            if (decada == 1)
                candidatos << dia;
            if (decada <= 2)
                candidatos << dia + 10;
            // The default day 10 gives 10 + 20 + 1 = 31, which is later cut to the last day of the
            // month; an own day 5 gives 25.
            candidatos << dia + 20 + (padrao ? 1 : 0);
            break;
        }
        case 3:
            if (c.day() <= 15)
                candidatos << dia;
            // Same device as above: the default 15 becomes 31 and so the month's end, while an own
            // day 5 gives 20.
            candidatos << dia + 15 + (padrao ? 1 : 0);
            break;
        case 4:
            if (meses.contains(c.month()))
                candidatos << dia;
            break;
        }

        for (const int n : candidatos) {
            if (n < 1)
                continue;   // a day below 1 names no date
            // Day 31 becomes 30 in April and 28 or 29 in February, so the date is valid in any
            // month.
            const QDate base(c.year(), c.month(), qMin(n, c.daysInMonth()));
            const QDate vencimento = ajustarVencimento(base, regra.vcto, feriado);
            const int nLinha = qMin(n, vencimento.day());
            if (mesInicial && nLinha < faixa.inicial.day() && primeira) {
                primeira = false;
                continue;
            }
            if (mesFinal && nLinha > faixa.final.day())
                continue;
            emitir(vencimento);
        }
        // Going through day 1 avoids landing on a day the next month lacks, and makes every later
        // month start whole.
        c = QDate(c.year(), c.month(), 1).addMonths(1);
    }
}

QList<QDate> TvEscDatasTarefa::gerar(const vEscRegraTarefa& regra, const vEscFaixaTarefa& faixa, const vEscFeriado& feriado)
{
    QList<QDate> datas;
    gerar(regra, faixa, feriado, [&datas](const QDate& d) { datas << d; });
    return datas;
}
