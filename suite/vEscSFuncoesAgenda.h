#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class nDMConexao;

// Shared agenda functions of the suite used by the main window's warning timer.

// Interval in milliseconds of the timer that shows the agenda warnings (setting "TempoAtualizaAgenda",
// 60000 when unset; values below one second are taken as one second).
int PegarTempoAtualizaAgenda();

// Person group types of the real-estate edition's appointments, as "Caption=Value" pairs.
QStringList GetNomesValoresTipoPessoa();

// Asked by ExibirAvisosAgenda whether the logged-in user has anything to be warned about. The agenda
// registration installs it while it exists and clears it when destroyed.
extern std::function<bool()> FOnPodeAvisarAgenda;

// Presents the warnings found; installed by the agenda's windows. Without it nothing is shown.
extern std::function<void(int quantidade)> FOnMostrarAvisosAgenda;

// Shows the logged-in user's agenda warnings; returns how many were found (0 without an agenda).
int ExibirAvisosAgenda();

// The command line's "vesc agenda listar|exportar": the agenda library installs it while loaded; it
// answers the text to print or write (tab-separated occurrences, or an iCalendar file).
extern std::function<QString(nDMConexao& con, const QString& comando, int usuario, const QDate& de, const QDate& ate)>
    FOnComandoAgenda;
