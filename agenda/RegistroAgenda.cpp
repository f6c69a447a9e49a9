/*
 * Connects the agenda to the rest of the program on load and disconnects it on unload: two data
 * modules in the class registry, a demo step under the key "agenda" and a command handler in a
 * global hook.
 */
#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscAgendaCalendario_U.h"
#include "vEscDMAgendaUsuario_U.h"
#include "vEscDPUsuario_U.h"
#include "vEscDemoAgenda_U.h"
#include "vEscSFuncoesAgenda.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_agenda(const QString& package, bool load)
{
    nRegisterClasses<TvEscDMAgendaUsuario, TvEscDPUsuario>(package, load);
    if (load) {
        suiteRegisterDemoStep(QStringLiteral("agenda"), vEscDemoAgenda);
        FOnComandoAgenda = [](nDMConexao& con, const QString& comando, int usuario, const QDate& de, const QDate& ate) {
            // Every command other than "listar" runs the export.
            return comando == QLatin1String("listar") ? vEscListarAgenda(con, usuario, de, ate)
                                                      : vEscExportarAgenda(con, usuario, de, ate);
        };
    } else {
        suiteUnRegisterDemoStep(QStringLiteral("agenda"));
        FOnComandoAgenda = nullptr;
    }
}
