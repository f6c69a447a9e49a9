/*
 * Connects the folder's data modules and two demo steps to their registries, or takes them out
 * again, depending on the load flag.
 */
#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDemoCfgApont.h"
#include "vEscDemoCfgEmpresa.h"
#include "vEscDCCfgApontModuloData_U.h"
#include "vEscDCCfgApontModuloDet_U.h"
#include "vEscDCCfgApontModulo_U.h"
#include "vEscDMCfgApontModuloData_U.h"
#include "vEscDMCfgApontModuloDet_U.h"
#include "vEscDMCfgApontModulo_U.h"
#include "vEscDCCfgEmpresaZiv_U.h"
#include "vEscDMCfgEmpresaZiv_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_configuration(const QString& package, bool load)
{
    // One list of types serves both directions, so a class added here is also unregistered on
    // unload.
    nRegisterClasses<TvEscDMCfgApontModulo,
                     TvEscDCCfgApontModulo,
                     TvEscDMCfgApontModuloData,
                     TvEscDCCfgApontModuloData,
                     TvEscDMCfgApontModuloDet,
                     TvEscDCCfgApontModuloDet,
                     TvEscDMCfgEmpresaZiv,
                     TvEscDCCfgEmpresaZiv>(package, load);
    // The demo office's metering configurations and module records.
    if (load) {
        suiteRegisterDemoStep(QStringLiteral("apontamentos"), vEscDemoApontamentos);
        suiteRegisterDemoStep(QStringLiteral("organizacional"), vEscDemoCfgEmpresa);
    } else {
        // Steps are removed by name alone, so these names must equal the ones registered above; a
        // step added there needs its own line here.
        suiteUnRegisterDemoStep(QStringLiteral("apontamentos"));
        suiteUnRegisterDemoStep(QStringLiteral("organizacional"));
    }
}
