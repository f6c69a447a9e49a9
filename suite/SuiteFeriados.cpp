/*
 * Builds the sorted list of a year's Brazilian national holidays. Fixed dates and dates counted
 * from Easter are first gathered in any order, then merged into a list that keeps one entry per
 * day.
 */
#include "SuiteFeriados.h"

#include <algorithm>

QDate suitePascoa(int ano)
{
    // Anonymous Gregorian computus (Meeus/Jones/Butcher).
    const int a = ano % 19;
    const int b = ano / 100;
    const int c = ano % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024, h = 4, l = 5 and m = 0 give 123: 123 / 31 = 3 and 123 % 31 + 1 = 31, so 31 March.
    const int mes = (h + l - 7 * m + 114) / 31;
    const int dia = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(ano, mes, dia);
}

void suiteMesclarFeriados(QVector<SuiteFeriado>& lista, const QVector<SuiteFeriado>& extra)
{
    for (const SuiteFeriado& f : extra) {
        // The search needs lista already sorted by date, and inserting at its result keeps it so.
        // It runs afresh for each holiday because an insert invalidates iterators.
        auto it = std::lower_bound(lista.begin(), lista.end(), f.data,
                                   [](const SuiteFeriado& x, const QDate& d) { return x.data < d; });
        if (it != lista.end() && it->data == f.data) {
            // In 2000 Good Friday fell on 21 April, giving "Tiradentes / Sexta-feira Santa". A
            // description already contained in the text is not added again.
            if (!it->descricao.contains(f.descricao))
                it->descricao += QStringLiteral(" / ") + f.descricao;
        } else {
            lista.insert(it, f);
        }
    }
}

QVector<SuiteFeriado> suiteFeriadosNacionais(int ano)
{
    static const SuiteFeriadoFixo fixos[] = {
        {1, 1, "Confraternização Universal"},
        {21, 4, "Tiradentes"},
        {1, 5, "Dia do Trabalho"},
        {7, 9, "Independência do Brasil"},
        {12, 10, "Nossa Senhora Aparecida"},
        {2, 11, "Finados"},
        {15, 11, "Proclamação da República"},
        {25, 12, "Natal"},
    };
    QVector<SuiteFeriado> extra;
    for (const auto& f : fixos)
        extra.push_back({QDate(ano, f.mes, f.dia), QString::fromUtf8(f.descricao)});
    // National holiday since 2024.
    if (ano >= 2024)
        extra.push_back({QDate(ano, 11, 20), QStringLiteral("Dia Nacional de Zumbi e da Consciência Negra")});
    const QDate pascoa = suitePascoa(ano);
    extra.push_back({pascoa.addDays(-48), QStringLiteral("Carnaval (segunda-feira)")});
    extra.push_back({pascoa.addDays(-47), QStringLiteral("Carnaval")});
    extra.push_back({pascoa.addDays(-2), QStringLiteral("Sexta-feira Santa")});
    extra.push_back({pascoa.addDays(60), QStringLiteral("Corpus Christi")});

    // Starting empty meets the merge's need for a sorted list.
    QVector<SuiteFeriado> lista;
    suiteMesclarFeriados(lista, extra);
    return lista;
}
