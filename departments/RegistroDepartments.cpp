#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDemoDepartamentos_U.h"
#include "vEscDCDepartamentoEscrit_U.h"
#include "vEscDMDepartamentoEscrit_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_departments(const QString& package, bool load)
{
    struct Entry { const char* name; nModuleFactory factory; };
    const Entry entries[] = {
        {"TvEscDMDepartamentoEscrit", [] { return new TvEscDMDepartamentoEscrit; }},
        {"TvEscDCDepartamentoEscrit", [] { return new TvEscDCDepartamentoEscrit; }},
    };
    for (const auto& e : entries) {
        if (load)
            nRegisterClass(QString::fromLatin1(e.name), e.factory, package);
        else
            nUnRegisterClass(QString::fromLatin1(e.name));
    }
    if (load)
        suiteRegisterDemoStep(QStringLiteral("departamentos"), vEscDemoDepartamentos);
    else
        suiteUnRegisterDemoStep(QStringLiteral("departamentos"));
}
