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

// A period far into a series is expanded from a later occurrence for the plain rules: the same
// occurrences, with the same positions, as walking the whole series from its first occurrence.
TEST(Recorrencia, PeriodoDistanteIgualAoPercursoInteiro)
{
    const char* regras[] = {
        "FREQ=DAILY", "FREQ=DAILY;INTERVAL=3", "FREQ=DAILY;COUNT=500", "FREQ=DAILY;UNTIL=20270115T235959",
        "FREQ=WEEKLY", "FREQ=WEEKLY;INTERVAL=2", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "FREQ=WEEKLY;BYDAY=FR,TU;INTERVAL=3",
        "FREQ=WEEKLY;BYDAY=SU,MO;COUNT=150", "FREQ=WEEKLY;BYDAY=TH", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;WKST=MO",
        "FREQ=WEEKLY;BYDAY=SA,SU;WKST=SU",   // another week start: walked from the first occurrence
        "FREQ=WEEKLY;BYDAY=1MO",             // ordinal days: likewise
        "FREQ=WEEKLY;BYDAY=TU",              // the start's day not among the days: likewise
        "FREQ=MONTHLY", "FREQ=MONTHLY;INTERVAL=5", "FREQ=MONTHLY;COUNT=20", "FREQ=MONTHLY;BYDAY=2WE",
        "FREQ=MONTHLY;BYMONTHDAY=31", "FREQ=YEARLY",
    };
    const char* partidas[] = {"01/03/2026 09:00", "04/03/2026 23:30", "08/03/2026 07:15", "31/01/2026 10:00",
                             "29/02/2024 12:00"};
    const int duracoes[] = {0, 3600, 3 * 86400};
    for (const char* regra : regras)
        for (const char* inicio : partidas)
            for (int duracao : duracoes) {
                const QDateTime ini = dt(inicio);
                const TvEscRecorrencia r(QString::fromLatin1(regra), ini, ini.addSecs(duracao));
                const QDateTime fim = dt("01/03/2029 00:00");   // past every period below
                const std::vector<nOcorrencia> todas = r.OcorrenciasAte(fim);
                for (const char* de : {"02/03/2026 00:00", "20/03/2026 08:00", "01/06/2026 00:00", "17/11/2027 09:00",
                                       "31/12/2028 00:00"})
                    for (int dias : {1, 7, 40}) {
                        const QDateTime d = dt(de), a = d.addDays(dias);
                        std::vector<nOcorrencia> esperado;
                        for (const nOcorrencia& o : todas)
                            if (o.inicio < a && (o.fim > d || (duracao == 0 && o.inicio >= d)))
                                esperado.push_back(o);
                        EXPECT_EQ(inicios(r.Ocorrencias(d, a)), inicios(esperado)) << regra << " " << inicio << " +" << duracao
                                                                                  << "s " << de << " +" << dias;
                    }
                // The occurrence at a time is found far into the series too.
                if (todas.size() > 30) {
                    const nOcorrencia& o = todas[todas.size() - 3];
                    ASSERT_TRUE(r.OcorrenciaEm(o.inicio)) << regra << " " << inicio;
                    EXPECT_EQ(r.OcorrenciaEm(o.inicio)->indice, o.indice) << regra << " " << inicio;
                }
            }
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
