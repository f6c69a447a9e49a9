#pragma once
#include <QStringList>

// Exit codes of the headless commands.
constexpr int vescSaidaOk = 0;
constexpr int vescSaidaErro = 1;
constexpr int vescSaidaUso = 2;

// Runs one headless command (args without the program name): init, run, import, demo, report, help.
// Needs a QCoreApplication.
int vescExecutarComando(const QStringList& args);
