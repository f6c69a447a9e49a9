#include "QtPrinters.h"
#include "vEscDatasTarefa_U.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
QDate dt(const char* ddmmyyyy)
{
    return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy"));
}

QList<QDate> datas(const char* lista)
{
    QList<QDate> r;
    for (const QString& s : QString::fromLatin1(lista).split(' ', Qt::SkipEmptyParts))
        r << QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    return r;
}

QString texto(const QList<QDate>& l)
{
    QStringList s;
    for (const QDate& d : l)
        s << d.toString(QStringLiteral("dd/MM/yyyy"));
    return s.join(' ');
}

// One generation case: the task's period, day, months and shift rule, the branch's holidays, the range,
// and the due dates the generator must emit, in order.
struct Caso {
    const char* nome;
    int periodo;
    int dia;
    const char* meses;
    int vcto;
    const char* feriados;
    const char* inicial;
    const char* final;
    const char* esperado;
};

// 2025: 01/03 Saturday, 02/04 Wednesday, 31/05 Saturday, 01/06 Sunday, 30/11 Sunday.
const Caso casos[] = {
    // Default days of each period.
    {"decendial padrao fevereiro", 2, 0, "", 0, "", "01/02/2025", "28/02/2025", "10/02/2025 20/02/2025 28/02/2025"},
    {"decendial padrao marco (31)", 2, 0, "", 0, "", "01/03/2025", "31/03/2025", "10/03/2025 20/03/2025 31/03/2025"},
    {"decendial padrao abril (30)", 2, 0, "", 0, "", "01/04/2025", "30/04/2025", "10/04/2025 20/04/2025 30/04/2025"},
    {"quinzenal padrao marco", 3, 0, "", 0, "", "01/03/2025", "31/03/2025", "15/03/2025 31/03/2025"},
    {"quinzenal dia 5 marco", 3, 5, "", 0, "", "01/03/2025", "31/03/2025", "05/03/2025 20/03/2025"},
    {"quinzenal dia 15 fevereiro corta em 28", 3, 15, "", 0, "", "01/02/2025", "28/02/2025", "15/02/2025 28/02/2025"},
    {"decendial dia 10 fevereiro corta em 28", 2, 10, "", 0, "", "01/02/2025", "28/02/2025", "10/02/2025 20/02/2025 28/02/2025"},
    {"semanal padrao e sabado", 1, 0, "", 0, "", "01/03/2025", "31/03/2025",
     "01/03/2025 08/03/2025 15/03/2025 22/03/2025 29/03/2025"},
    {"mensal padrao fevereiro bissexto", 4, 0, "2", 0, "", "01/02/2024", "29/02/2024", "29/02/2024"},
    {"mensal padrao recalculado por mes", 4, 0, "1;2;4", 0, "", "01/01/2025", "30/04/2025",
     "31/01/2025 28/02/2025 30/04/2025"},
    // Months of occurrence and short months.
    {"mensal dia 31 em abril", 4, 31, "4", 0, "", "01/04/2025", "30/04/2025", "30/04/2025"},
    {"mensal trimestral no ano", 4, 10, "1;4;7;10", 0, "", "01/01/2025", "31/12/2025",
     "10/01/2025 10/04/2025 10/07/2025 10/10/2025"},
    {"mensal meses com espacos", 4, 10, " 3 ; 5 ", 0, "", "01/03/2025", "31/05/2025", "10/03/2025 10/05/2025"},
    {"mensal fora dos meses", 4, 10, "6", 0, "", "01/03/2025", "31/05/2025", ""},
    // Weekends with each shift rule and the month boundary.
    {"mensal 31/05 sabado antecipa", 4, 31, "5", 1, "", "01/05/2025", "31/05/2025", "30/05/2025"},
    {"mensal 31/05 sabado posterga sairia do mes", 4, 31, "5", 2, "", "01/05/2025", "31/05/2025", "31/05/2025"},
    {"mensal 31/05 sabado mantem", 4, 31, "5", 0, "", "01/05/2025", "31/05/2025", "31/05/2025"},
    {"mensal padrao novembro antecipa domingo e sabado", 4, 0, "11", 1, "", "01/11/2025", "30/11/2025", "28/11/2025"},
    {"semanal domingo posterga", 1, 1, "", 2, "", "01/03/2025", "31/03/2025",
     "03/03/2025 10/03/2025 17/03/2025 24/03/2025 31/03/2025"},
    {"semanal domingo antecipa, 01/06 nao volta a maio", 1, 1, "", 1, "", "01/06/2025", "30/06/2025",
     "01/06/2025 06/06/2025 13/06/2025 20/06/2025 27/06/2025"},
    {"regra desconhecida nao move", 4, 31, "5", 3, "", "01/05/2025", "31/05/2025", "31/05/2025"},
    // Holidays of the branch, chains with weekends, the month boundary.
    {"feriado quinta e sexta posterga ate segunda", 4, 20, "3", 2, "20/03/2025 21/03/2025", "01/03/2025", "31/03/2025",
     "24/03/2025"},
    {"sem feriados so o fim de semana conta", 4, 20, "3", 2, "", "01/03/2025", "31/03/2025", "20/03/2025"},
    {"feriado com regra manter nao move", 4, 20, "3", 0, "20/03/2025", "01/03/2025", "31/03/2025", "20/03/2025"},
    {"feriado segunda antecipa cairia em fevereiro", 4, 3, "3", 1, "03/03/2025", "01/03/2025", "31/03/2025", "03/03/2025"},
    {"feriado em dia de outro ano nao conta", 4, 20, "3", 2, "20/03/2024", "01/03/2025", "31/03/2025", "20/03/2025"},
    // Range starts and ends: decades not visited, first-occurrence flag, final day.
    {"decendial dia 5 do dia 12", 2, 5, "", 0, "", "12/03/2025", "31/03/2025", "15/03/2025 25/03/2025"},
    {"mensal dia 5 do dia 12 nada", 4, 5, "3", 0, "", "12/03/2025", "31/03/2025", ""},
    {"mensal dia 25 ate dia 20 nada", 4, 25, "3", 0, "", "01/03/2025", "20/03/2025", ""},
    {"mensal dia 5 pulado so no primeiro mes", 4, 5, "3;4", 0, "", "10/03/2025", "30/04/2025", "05/04/2025"},
    {"decendial dia 3 na segunda decada", 2, 3, "", 0, "", "15/03/2025", "31/03/2025", "23/03/2025"},
    {"quinzenal padrao virada de ano", 3, 0, "", 0, "", "20/12/2024", "10/01/2025", "31/12/2024"},
    {"semanal um so dia quarta", 1, 4, "", 0, "", "05/03/2025", "05/03/2025", "05/03/2025"},
    {"semanal dentro do ultimo mes para no dia final", 1, 4, "", 1, "09/04/2025", "01/03/2025", "08/04/2025",
     "05/03/2025 12/03/2025 19/03/2025 26/03/2025 02/04/2025"},
    {"semanal primeiro dia antecipado para antes do inicio e pulado", 1, 5, "", 1, "06/03/2025", "06/03/2025",
     "31/03/2025", "13/03/2025 20/03/2025 27/03/2025"},
    // The walk in the final month continues past the final day when the current day equals it: a later
    // Wednesday moved back onto 01/04 is emitted.
    {"semanal quarta antecipada para o dia final", 1, 4, "", 1, "02/04/2025", "15/03/2025", "01/04/2025",
     "19/03/2025 26/03/2025 01/04/2025"},
    {"semanal quarta sem antecipar fica fora", 1, 4, "", 0, "02/04/2025", "15/03/2025", "01/04/2025",
     "19/03/2025 26/03/2025"},
    // A move to the day after may pass the final date.
    {"posterga alem do dia final", 4, 15, "3", 2, "", "01/03/2025", "15/03/2025", "17/03/2025"},
    // The first-occurrence flag skips one early candidate only: the second one, moved before the start,
    // is emitted.
    {"flag pula so um candidato", 2, 1, "", 1, "10/03/2025 11/03/2025", "10/03/2025", "31/03/2025",
     "07/03/2025 21/03/2025"},
    // Nothing out of the range's months, and no candidate for bad periods or days.
    {"faixa invertida nada", 4, 10, "3", 0, "", "31/03/2025", "01/03/2025", ""},
    {"periodo desconhecido nada", 7, 10, "", 0, "", "01/03/2025", "31/03/2025", ""},
    {"semanal dia fora da semana nada", 1, 9, "", 0, "", "01/03/2025", "31/03/2025", ""},
};
} // namespace

TEST(DatasTarefa, TabelaDeCasos)
{
    for (const Caso& c : casos) {
        QSet<QDate> feriados;
        for (const QDate& d : datas(c.feriados))
            feriados.insert(d);
        vEscRegraTarefa regra{c.periodo, c.dia, QString::fromLatin1(c.meses), c.vcto};
        vEscFaixaTarefa faixa{dt(c.inicial), dt(c.final), QDate(), false};
        const QList<QDate> r = TvEscDatasTarefa::gerar(regra, faixa, [&](const QDate& d) { return feriados.contains(d); });
        EXPECT_EQ(texto(r), QString::fromLatin1(c.esperado)) << c.nome;
    }
}

TEST(DatasTarefa, IndefinidaSoNaDataDada)
{
    const QDate dataIndef = dt("15/03/2025");
    // Only-indefinite mode: the range is ignored and tasks with a period give nothing.
    vEscFaixaTarefa soIndef{QDate(), QDate(), dataIndef, true};
    EXPECT_EQ(TvEscDatasTarefa::gerar({0, 0, "", 0}, soIndef), QList<QDate>{dataIndef});
    EXPECT_TRUE(TvEscDatasTarefa::gerar({4, 10, "3", 0}, soIndef).isEmpty());
    // With a range, the indefinite date is emitted once even outside it.
    vEscFaixaTarefa comFaixa{dt("01/01/2025"), dt("31/01/2025"), dataIndef, false};
    EXPECT_EQ(TvEscDatasTarefa::gerar({0, 0, "", 0}, comFaixa), QList<QDate>{dataIndef});
    // Without an indefinite date nothing is made.
    EXPECT_TRUE(TvEscDatasTarefa::gerar({0, 0, "", 0}, {dt("01/01/2025"), dt("31/01/2025"), QDate(), false}).isEmpty());
}

TEST(DatasTarefa, AjusteDeVencimento)
{
    QSet<QDate> feriados{dt("18/04/2025"), dt("21/04/2025")};   // Good Friday and Tiradentes (Monday)
    auto fer = [&](const QDate& d) { return feriados.contains(d); };
    struct { const char* data; int vcto; const char* esperado; } casosAjuste[] = {
        {"19/04/2025", 1, "17/04/2025"},   // Saturday -> Friday holiday -> Thursday
        {"19/04/2025", 2, "22/04/2025"},   // Saturday -> Sunday -> Monday holiday -> Tuesday
        {"21/04/2025", 0, "21/04/2025"},
        {"16/04/2025", 1, "16/04/2025"},   // working day stays
        {"30/04/2025", 2, "30/04/2025"},
        {"01/11/2025", 1, "01/11/2025"},   // Saturday the 1st cannot go back to October
        {"30/11/2025", 2, "30/11/2025"},   // Sunday the 30th cannot go on to December
    };
    for (const auto& c : casosAjuste)
        EXPECT_EQ(TvEscDatasTarefa::ajustarVencimento(dt(c.data), c.vcto, fer), dt(c.esperado)) << c.data << " " << c.vcto;
    EXPECT_EQ(TvEscDatasTarefa::diaSemana(dt("02/03/2025")), 1);   // Sunday
    EXPECT_EQ(TvEscDatasTarefa::diaSemana(dt("01/03/2025")), 7);   // Saturday
    EXPECT_EQ(TvEscDatasTarefa::mesesOcorrencia("1;2;3;4;5;6;7;8;9;10;11;12"),
              (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(TvEscDatasTarefa::mesesOcorrencia("x;13;0;5;5"), QList<int>{5});
}
