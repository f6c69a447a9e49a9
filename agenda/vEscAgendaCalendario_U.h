#pragma once
#include <QDate>
#include <QString>

class nDMConexao;

// The agenda for other tools: a user's occurrences in a period as tab-separated lines, and the user's
// agenda as an iCalendar file (RFC 5545) that common calendar programs import. Another user's agenda
// needs the right to view other users' appointments.

// One line per occurrence in [de, ate] (series expanded, exceptions applied), in order of start:
// start, finish, title, concluded ("1"/"0"), origin user, sequence; start and finish as dd/mm/aaaa hh:mm.
QString vEscListarAgenda(nDMConexao& con, int usuario, const QDate& de, const QDate& ate);

// VCALENDAR with one VEVENT per plain appointment and per recurring series (its RRULE, an EXDATE for
// each removed occurrence) and one per changed occurrence (RECURRENCE-ID of the occurrence it replaces).
// Without dates every appointment; with them those that overlap the period, and every series.
QString vEscExportarAgenda(nDMConexao& con, int usuario, const QDate& de = {}, const QDate& ate = {});

// Refuses another user's agenda without the right (EnError).
void vEscVerificarAgendaOutroUsuario(nDMConexao& con, int usuario);
