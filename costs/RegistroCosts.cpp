#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDemoCustos.h"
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
#include "vEscDPGerarCustosFixos_U.h"
#include "vEscDPImportarCustoEscritFixo_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_costs(const QString& package, bool load)
{
    struct Entry { const char* name; nModuleFactory factory; };
    const Entry entries[] = {
        {"TvEscDMCustoEscrit", [] { return new TvEscDMCustoEscrit; }},
        {"TvEscDCCustoEscrit", [] { return new TvEscDCCustoEscrit; }},
        {"TvEscDMCustoEscritDepart", [] { return new TvEscDMCustoEscritDepart; }},
        {"TvEscDCCustoEscritDepart", [] { return new TvEscDCCustoEscritDepart; }},
        {"TvEscDMCustoEscritFixo", [] { return new TvEscDMCustoEscritFixo; }},
        {"TvEscDCCustoEscritFixo", [] { return new TvEscDCCustoEscritFixo; }},
        {"TvEscDMCustoEscritApont", [] { return new TvEscDMCustoEscritApont; }},
        {"TvEscDCCustoEscritApont", [] { return new TvEscDCCustoEscritApont; }},
        {"TvEscDMCfgEstabZiv", [] { return new TvEscDMCfgEstabZiv; }},
        {"TvEscDCCfgEstabZiv", [] { return new TvEscDCCfgEstabZiv; }},
        {"TvEscDPAlterarClassifCustoEscrit", [] { return new TvEscDPAlterarClassifCustoEscrit; }},
        {"TvEscDPGerarCustosFixos", [] { return new TvEscDPGerarCustosFixos; }},
        {"TvEscDPImportarCustoEscritFixo", [] { return new TvEscDPImportarCustoEscritFixo; }},
    };
    for (const auto& e : entries) {
        if (load)
            nRegisterClass(QString::fromLatin1(e.name), e.factory, package);
        else
            nUnRegisterClass(QString::fromLatin1(e.name));
    }
    // The demo office's cost plan and a year of fixed and variable costs.
    if (load)
        suiteRegisterDemoStep(QStringLiteral("custos"), vEscDemoCustos);
    else
        suiteUnRegisterDemoStep(QStringLiteral("custos"));
}
