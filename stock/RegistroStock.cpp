/*
 * Ties the stock classes and the stock demo step to the loading and unloading of their package:
 * one flag, load, picks between adding and removing for both, and the package name goes along with
 * the class list.
 */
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
    nRegisterClasses<TvEscDMMatlEscrit, TvEscDCMatlEscrit, TvEscDMUnidadeMedida, TvEscDCUnidadeMedida,
                     TvEscDMUnidMedConversao, TvEscDCUnidMedConversao, TvEscDMNotaEntrEscrit, TvEscDCNotaEntrEscrit,
                     TvEscDMItemNEEscrit, TvEscDCItemNEEscrit, TvEscDMReqEstAlmox, TvEscDCReqEstAlmox,
                     TvEscDMReqItemEstAlmox, TvEscDCReqItemEstAlmox, TvEscDPSaldoMatlEscrit>(package, load);
    // Removing the demo step is given nothing but its name, so both branches must spell "estoque"
    // alike or the step would stay registered after an unload.
    if (load)
        suiteRegisterDemoStep(QStringLiteral("estoque"), vEscDemoEstoque);
    else
        suiteUnRegisterDemoStep(QStringLiteral("estoque"));
}
