// Recurrence rules expanded by the agenda's own layer over libical: which occurrences a rule gives over
// a period, which rules are refused, and whether a series ends.
#include "nExceptions.h"
#include "vEscRecorrencia_U.h"

#include <gtest/gtest.h>

namespace {

QDateTime dt(const char* t)
{
    return QDateTime::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy hh:mm"));
}

QStringList inicios(const std::vector<nOcorrencia>& v)
{
    QStringList r;
    for (const nOcorrencia& o : v)
        r << QStringLiteral("%1:%2").arg(o.indice).arg(o.inicio.toString(QStringLiteral("dd/MM hh:mm")));
    return r;
}

TEST(Recorrencia, OcorrenciasDoPeriodo)
{
    struct Caso {
        const char* regra;
        const char* inicio;   // first occurrence, one hour long
        const char* de;
        const char* ate;
        QStringList esperado;
    };
    const Caso casos[] = {
        // daily, period in the middle of the series: positions count from the first occurrence
        {"FREQ=DAILY", "01/03/2026 09:00", "05/03/2026 00:00", "08/03/2026 00:00", {"4:05/03 09:00", "5:06/03 09:00", "6:07/03 09:00"}},
        // weekly on two days until a date: the until day's occurrence is the last
        {"FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20260311T235959", "02/03/2026 08:00", "01/03/2026 00:00", "01/04/2026 00:00",
         {"0:02/03 08:00", "1:04/03 08:00", "2:09/03 08:00", "3:11/03 08:00"}},
        // a count ends the series
        {"FREQ=MONTHLY;BYMONTHDAY=20;COUNT=3", "20/01/2026 14:00", "01/01/2026 00:00", "31/12/2026 00:00",
         {"0:20/01 14:00", "1:20/02 14:00", "2:20/03 14:00"}},
        // an occurrence that started before the period and still runs into it is in it
        {"FREQ=DAILY", "01/03/2026 23:30", "03/03/2026 00:00", "03/03/2026 12:00", {"1:02/03 23:30"}},
        // every other week
        {"FREQ=WEEKLY;INTERVAL=2", "02/03/2026 10:00", "01/03/2026 00:00", "31/03/2026 00:00",
         {"0:02/03 10:00", "1:16/03 10:00", "2:30/03 10:00"}},
        // the period ends before the series begins
        {"FREQ=DAILY", "10/03/2026 10:00", "01/03/2026 00:00", "10/03/2026 10:00", {}},
    };
    for (const Caso& c : casos) {
        const QDateTime ini = dt(c.inicio);
        const QDateTime fim = ini.addSecs(3600);
        TvEscRecorrencia r(QString::fromLatin1(c.regra), ini, fim);
        EXPECT_EQ(inicios(r.Ocorrencias(dt(c.de), dt(c.ate))), c.esperado) << c.regra;
    }
}

TEST(Recorrencia, PosicaoFimEOcorrenciaEmUmHorario)
{
    TvEscRecorrencia diaria(QStringLiteral("FREQ=DAILY"), dt("01/03/2026 09:00"), dt("01/03/2026 10:00"));
    EXPECT_FALSE(diaria.TemFim());
    ASSERT_TRUE(diaria.Ocorrencia(400));
    EXPECT_EQ(diaria.Ocorrencia(400)->inicio, dt("01/03/2026 09:00").addDays(400));
    EXPECT_EQ(diaria.Ocorrencia(400)->fim, dt("01/03/2026 10:00").addDays(400));
    EXPECT_EQ(diaria.OcorrenciaEm(dt("05/03/2026 09:00"))->indice, 4);
    EXPECT_FALSE(diaria.OcorrenciaEm(dt("05/03/2026 09:30")));
    EXPECT_EQ(diaria.OcorrenciasAte(dt("03/03/2026 09:00")).size(), 3u);

    TvEscRecorrencia tres(QStringLiteral("FREQ=DAILY;COUNT=3"), dt("01/03/2026 09:00"), dt("01/03/2026 10:00"));
    EXPECT_TRUE(tres.TemFim());
    EXPECT_TRUE(tres.Ocorrencia(2));
    EXPECT_FALSE(tres.Ocorrencia(3));
    EXPECT_EQ(tres.OcorrenciasAte(dt("01/01/2030 00:00")).size(), 3u);
}

TEST(Recorrencia, RegrasRecusadas)
{
    struct Caso {
        QString regra;
        const char* trecho;   // part of the message
    };
    const Caso casos[] = {
        {"", "não é válida"},
        {"FREQ=SOMETIMES", "não é válida"},
        {"BYDAY=MO", "não é válida"},
        {"FREQ=HOURLY", "dia, semana, mês ou ano"},
        {"FREQ=MINUTELY;INTERVAL=5", "dia, semana, mês ou ano"},
        {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20260630T235959;INTERVAL=2", "65 caracteres: o máximo é 60"},
    };
    for (const Caso& c : casos) {
        const QString msg = TvEscRecorrencia::Validar(c.regra);
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.trecho))) << c.regra.toStdString() << " -> " << msg.toStdString();
        EXPECT_THROW(TvEscRecorrencia(c.regra, dt("01/03/2026 09:00"), dt("01/03/2026 10:00")), EnError);
    }
    EXPECT_EQ(TvEscRecorrencia::Validar(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20260630T235959")), QString());
    EXPECT_EQ(TvEscRecorrencia::Validar(QStringLiteral("FREQ=YEARLY")), QString());
}

} // namespace
