#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDemoCfgApont.h"
#include "vEscDCCfgApontModuloData_U.h"
#include "vEscDCCfgApontModuloDet_U.h"
#include "vEscDCCfgApontModulo_U.h"
#include "vEscDMCfgApontModuloData_U.h"
#include "vEscDMCfgApontModuloDet_U.h"
#include "vEscDMCfgApontModulo_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_configuration(const QString& package, bool load)
{
    nRegisterClasses<TvEscDMCfgApontModulo,
                     TvEscDCCfgApontModulo,
                     TvEscDMCfgApontModuloData,
                     TvEscDCCfgApontModuloData,
                     TvEscDMCfgApontModuloDet,
                     TvEscDCCfgApontModuloDet>(package, load);
    // The demo office's metering configurations and module records.
    if (load)
        suiteRegisterDemoStep(QStringLiteral("apontamentos"), vEscDemoApontamentos);
    else
        suiteUnRegisterDemoStep(QStringLiteral("apontamentos"));
}
