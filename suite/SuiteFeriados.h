#pragma once
#include <QDate>
#include <QString>
#include <QVector>

// Brazilian holidays for the suite's holiday tables.
struct SuiteFeriado {
    QDate data;
    QString descricao;
};

// Easter Sunday of a Gregorian year (1583 onwards).
QDate suitePascoa(int ano);

// The national holidays of a year in date order: the fixed ones, Carnaval (Monday and Tuesday, 48 and 47
// days before Easter), Good Friday and Corpus Christi (60 days after Easter). Two holidays on the same
// day (Good Friday on 21 April) give one entry whose description names both.
QVector<SuiteFeriado> suiteFeriadosNacionais(int ano);

// Holidays given as day and month, for one year.
struct SuiteFeriadoFixo {
    int dia;
    int mes;
    const char* descricao;
};

// Adds `extra` to `lista`, keeping date order and one entry per day.
void suiteMesclarFeriados(QVector<SuiteFeriado>& lista, const QVector<SuiteFeriado>& extra);
