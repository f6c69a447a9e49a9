/*
 * Connects the cost classes and the two demo steps of this folder to the suite through a single
 * function, called with load true to add them and false to take them out. Once registered, the
 * classes can be created by name, as the tests do.
 */
#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDemoCustos.h"
#include "vEscDemoCustosApont.h"
#include "vEscDCCfgEstabZiv_U.h"
#include "vEscDCCustoEscritApont_U.h"
#include "vEscDCCustoEscritDepart_U.h"
#include "vEscDCCustoEscritFixo_U.h"
#include "vEscDCCustoEscrit_U.h"
#include "vEscDMCfgEstabZiv_U.h"
#include "vEscDMCustoEscritApont_U.h"
#include "vEscDMCustoEscritDepart_U.h"
#include "vEscDMCustoEscritFixo_U.h"
#include "vEscDMCustoEscrit_U.h"
#include "vEscDPAlterarClassifCustoEscrit_U.h"
#include "vEscDPAnaliseCustoTempo_U.h"
#include "vEscDPApurarCustoModulo_U.h"
#include "vEscDPApurarCusto_U.h"
#include "vEscDPConsultaCustoAcompMensal_U.h"
#include "vEscDPConsultaTabelaCustosAcompMensal_U.h"
#include "vEscDPCustoFixoCustoVariavel_U.h"
#include "vEscDPGerarCustosFixos_U.h"
#include "vEscDPImportarCustoEscritFixo_U.h"
#include "vEscDPImportarPlanoEspec_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_costs(const QString& package, bool load)
{
    // The same list serves both directions, with load choosing between them, so a class added here
    // is also unregistered.
    nRegisterClasses<TvEscDMCustoEscrit, TvEscDCCustoEscrit, TvEscDMCustoEscritDepart, TvEscDCCustoEscritDepart,
                     TvEscDMCustoEscritFixo, TvEscDCCustoEscritFixo, TvEscDMCustoEscritApont, TvEscDCCustoEscritApont,
                     TvEscDMCfgEstabZiv, TvEscDCCfgEstabZiv, TvEscDPAlterarClassifCustoEscrit, TvEscDPGerarCustosFixos,
                     TvEscDPImportarCustoEscritFixo, TvEscDPImportarPlanoEspec, TvEscDPAnaliseCustoTempo,
                     TvEscDPApurarCusto, TvEscDPCustoFixoCustoVariavel, TvEscDPApurarCustoModulo,
                     TvEscDPConsultaCustoAcompMensal, TvEscDPConsultaTabelaCustosAcompMensal>(package, load);
    // The demo office's cost plan, a year of fixed and variable costs, and the year apportioned by module
    // usage.
    if (load) {
        // The step that writes the costs is registered ahead of the one that apportions them.
        suiteRegisterDemoStep(QStringLiteral("custos"), vEscDemoCustos);
        suiteRegisterDemoStep(QStringLiteral("custosapontamentos"), vEscDemoCustosApont);
    } else {
        // Undone in reverse order. The names must match those given at registration, as they are
        // all that identifies the steps here.
        suiteUnRegisterDemoStep(QStringLiteral("custosapontamentos"));
        suiteUnRegisterDemoStep(QStringLiteral("custos"));
    }
}
