#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// Due dates of one task over a date range, from its periodicity: the calendar half of the movement
// generator, free of the database so that it can be checked case by case.

// TAREFA.PERIODOTAREFA
enum class vEscPeriodoTarefa { Indefinido = 0, Semanal = 1, Decendial = 2, Quinzenal = 3, Mensal = 4 };

// TAREFA.VCTOSABDOMFER: what happens to a due date on a Saturday, Sunday or holiday.
enum class vEscVctoSabDomFer { Manter = 0, Antecipar = 1, Postergar = 2 };

// What the generator knows of one task of one branch.
struct vEscRegraTarefa {
    int periodo = 4;        // PERIODOTAREFA
    int dia = 0;            // the branch's day when it has one, else the task's (0: the period's default)
    QString meses;          // PERIODOTAREFAMES: month numbers separated by ";"
    int vcto = 0;           // VCTOSABDOMFER
};

// The range of one run.
struct vEscFaixaTarefa {
    QDate inicial;              // pDataInicial
    QDate final;                // pDataFinal
    QDate indefinido;           // pDataIndefinido: due date of the tasks without a period
    bool somenteIndefinido = false;   // only the tasks without a period are generated (no range)
};

// Tells whether a date is a holiday of the branch.
using vEscFeriado = std::function<bool(const QDate&)>;

class TvEscDatasTarefa {
public:
    // Calls `emitir` with every due date of the task in the order the generator inserts them.
    // A date may repeat when two candidates are moved onto the same day.
    static void gerar(const vEscRegraTarefa& regra, const vEscFaixaTarefa& faixa, const vEscFeriado& feriado,
                      const std::function<void(const QDate&)>& emitir);
    static QList<QDate> gerar(const vEscRegraTarefa& regra, const vEscFaixaTarefa& faixa,
                              const vEscFeriado& feriado = {});

    // The date moved off weekends and holidays by the rule; a move that would leave the month keeps
    // the date as it was.
    static QDate ajustarVencimento(const QDate& data, int vcto, const vEscFeriado& feriado);

    // Week day numbering of the task day: 1 Sunday ... 7 Saturday.
    static int diaSemana(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

    // Month numbers of PERIODOTAREFAMES ("1;3;12"); unreadable items are ignored.
    static QList<int> mesesOcorrencia(const QString& texto);

    // The default day of a period in a month: 7, 10, 15 or the month's length; 0 for no period.
    static int diaPadrao(int periodo, const QDate& mes);
};
