#pragma once
#include <QString>
#include <functional>

class TnFrmSplashSelvane;
class TnFrmMenuSelvane;

using nFabricaSplash = std::function<TnFrmSplashSelvane*()>;
using nFabricaMenu = std::function<TnFrmMenuSelvane*()>;

// The framework's project runner. With the QApplication already created: shows the splash, connects
// to the database (--db URL on the command line, else the default database) and brings its schema up
// to date, logs the user in, creates the main window, loads the module libraries asking the window's
// PodeAbrirPacote, builds the menu and runs until the main window closes; then frees the windows and
// unloads the libraries. `extra` holds further options ("--db=URL"), read after the command line.
// Returns the program's exit code.
int ExecutarProjeto(const QString& titulo, const nFabricaSplash& splash, const nFabricaMenu& menu,
                    const QString& extra = {});

template <typename Splash, typename Menu>
int ExecutarProjeto(const QString& titulo, const QString& extra = {})
{
    return ExecutarProjeto(titulo, [] { return new Splash(); }, [] { return new Menu(); }, extra);
}

// Qt's own texts (dialog buttons, print and file dialogs) in Brazilian Portuguese: installs Qt's
// translation from its translations folder (Debian package qt6-translations-l10n). Returns the
// translator (owned by the application), null when the translation is not installed.
class QTranslator;
QTranslator* nCarregarTraducoesQt();

// The database named on the command line (--db URL or --db=URL) or in `extra`; empty when none.
QString nUrlBancoLinhaComando(const QStringList& args);
