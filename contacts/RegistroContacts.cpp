#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDCAtaSocio_U.h"
#include "vEscDCContrSocialSocio_U.h"
#include "vEscDCContratoSocial_U.h"
#include "vEscDCModeloContrato_U.h"
#include "vEscDCTipoContrSocial_U.h"
#include "vEscDMAtaSocio_U.h"
#include "vEscDMContrSocialSocio_U.h"
#include "vEscDMContratoSocial_U.h"
#include "vEscDMModeloContrato_U.h"
#include "vEscDMTipoContrSocial_U.h"
#include "vEscDemoContratos.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_contacts(const QString& package, bool load)
{
    nRegisterClasses<TvEscDMTipoContrSocial, TvEscDCTipoContrSocial, TvEscDMModeloContrato, TvEscDCModeloContrato,
                     TvEscDMContratoSocial, TvEscDCContratoSocial, TvEscDMContrSocialSocio, TvEscDCContrSocialSocio,
                     TvEscDMAtaSocio, TvEscDCAtaSocio>(package, load);
    // The demo office's corporate records: contracts and their partners, templates and minutes.
    if (load)
        suiteRegisterDemoStep(QStringLiteral("contratos"), vEscDemoContratos);
    else
        suiteUnRegisterDemoStep(QStringLiteral("contratos"));
}
