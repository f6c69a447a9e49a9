#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDCItemNEEscrit_U.h"
#include "vEscDCMatlEscrit_U.h"
#include "vEscDCNotaEntrEscrit_U.h"
#include "vEscDCReqEstAlmox_U.h"
#include "vEscDCReqItemEstAlmox_U.h"
#include "vEscDCUnidMedConversao_U.h"
#include "vEscDCUnidadeMedida_U.h"
#include "vEscDMItemNEEscrit_U.h"
#include "vEscDMMatlEscrit_U.h"
#include "vEscDMNotaEntrEscrit_U.h"
#include "vEscDMReqEstAlmox_U.h"
#include "vEscDMReqItemEstAlmox_U.h"
#include "vEscDMUnidMedConversao_U.h"
#include "vEscDMUnidadeMedida_U.h"
#include "vEscDPSaldoMatlEscrit_U.h"
#include "vEscDemoEstoque_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_stock(const QString& package, bool load)
{
    struct Entry { const char* name; nModuleFactory factory; };
    const Entry entries[] = {
        {"TvEscDMMatlEscrit", [] { return new TvEscDMMatlEscrit; }},
        {"TvEscDCMatlEscrit", [] { return new TvEscDCMatlEscrit; }},
        {"TvEscDMUnidadeMedida", [] { return new TvEscDMUnidadeMedida; }},
        {"TvEscDCUnidadeMedida", [] { return new TvEscDCUnidadeMedida; }},
        {"TvEscDMUnidMedConversao", [] { return new TvEscDMUnidMedConversao; }},
        {"TvEscDCUnidMedConversao", [] { return new TvEscDCUnidMedConversao; }},
        {"TvEscDMNotaEntrEscrit", [] { return new TvEscDMNotaEntrEscrit; }},
        {"TvEscDCNotaEntrEscrit", [] { return new TvEscDCNotaEntrEscrit; }},
        {"TvEscDMItemNEEscrit", [] { return new TvEscDMItemNEEscrit; }},
        {"TvEscDCItemNEEscrit", [] { return new TvEscDCItemNEEscrit; }},
        {"TvEscDMReqEstAlmox", [] { return new TvEscDMReqEstAlmox; }},
        {"TvEscDCReqEstAlmox", [] { return new TvEscDCReqEstAlmox; }},
        {"TvEscDMReqItemEstAlmox", [] { return new TvEscDMReqItemEstAlmox; }},
        {"TvEscDCReqItemEstAlmox", [] { return new TvEscDCReqItemEstAlmox; }},
        {"TvEscDPSaldoMatlEscrit", [] { return new TvEscDPSaldoMatlEscrit; }},
    };
    for (const auto& e : entries) {
        if (load)
            nRegisterClass(QString::fromLatin1(e.name), e.factory, package);
        else
            nUnRegisterClass(QString::fromLatin1(e.name));
    }
    if (load)
        suiteRegisterDemoStep(QStringLiteral("estoque"), vEscDemoEstoque);
    else
        suiteUnRegisterDemoStep(QStringLiteral("estoque"));
}
