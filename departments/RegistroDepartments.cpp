#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDemoDepartamentos_U.h"
#include "vEscDCDepartamentoEscrit_U.h"
#include "vEscDMDepartamentoEscrit_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_departments(const QString& package, bool load)
{
    nRegisterClasses<TvEscDMDepartamentoEscrit, TvEscDCDepartamentoEscrit>(package, load);
    if (load)
        suiteRegisterDemoStep(QStringLiteral("departamentos"), vEscDemoDepartamentos);
    else
        suiteUnRegisterDemoStep(QStringLiteral("departamentos"));
}
