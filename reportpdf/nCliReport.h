#pragma once
#include <QStringList>
#include <QTextStream>
#include <memory>

class QCoreApplication;

// Headless report to PDF:
//   report NAME [--db URL] [--user CODE] [-p ALIAS=VALUE]... --pdf FILE
// `args` are the program's arguments without the program name; the leading word "report" is optional.
// Options also take the forms --db=URL, --user=CODE, --pdf=FILE, -pALIAS=VALUE and --param ALIAS=VALUE.
// The database and the login are those of `vesc run` (nCliRun). Parameters are set in the order given,
// from text as typed in a window. The report is printed to FILE through the PDF writer (printer "PDF",
// port "FILE:"), which raises the after-print event as any print does.
//
// Output on `out`: each message of the report as "KIND<TAB>TEXT", then one line
// "NAME: N página(s) em FILE". Needs a QGuiApplication (nCriarAplicacaoRelatorio).
//
// Exit code: 0 when the PDF was written; 1 when the run failed (the message on `err`, a refused parameter
// value counts here too); 2 for bad usage (unknown option, missing name or --pdf, a report name without
// a definition, bad -p syntax, a parameter the report does not have, bad --user).
int nCliReport(const QStringList& args, QTextStream& out, QTextStream& err);

QString nCliReportUsage();

// The application object for the report command: a QGuiApplication, on the offscreen platform when no
// display is available and QT_QPA_PLATFORM is not set.
std::unique_ptr<QCoreApplication> nCriarAplicacaoRelatorio(int& argc, char** argv);
