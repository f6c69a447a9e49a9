#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDMAgendaUsuario_U.h"
#include "vEscDPUsuario_U.h"
#include "vEscDemoAgenda_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_agenda(const QString& package, bool load)
{
    nRegisterClasses<TvEscDMAgendaUsuario, TvEscDPUsuario>(package, load);
    if (load)
        suiteRegisterDemoStep(QStringLiteral("agenda"), vEscDemoAgenda);
    else
        suiteUnRegisterDemoStep(QStringLiteral("agenda"));
}
