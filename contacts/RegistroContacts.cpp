#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDCAtaSocio_U.h"
#include "vEscDCContatoHistorico_U.h"
#include "vEscDCContatoComFone_U.h"
#include "vEscDCContatoFone_U.h"
#include "vEscDCContatoForma_U.h"
#include "vEscDCContatoTipo_U.h"
#include "vEscDCContrSocialSocio_U.h"
#include "vEscDCContratoSocial_U.h"
#include "vEscDCModeloContrato_U.h"
#include "vEscDCTipoContrSocial_U.h"
#include "vEscDMAtaSocio_U.h"
#include "vEscDMContatoFone_U.h"
#include "vEscDMContatoForma_U.h"
#include "vEscDMContatoTipo_U.h"
#include "vEscDMContatoHistorico_U.h"
#include "vEscDMContato_U.h"
#include "vEscDMContrSocialSocio_U.h"
#include "vEscDMContratoSocial_U.h"
#include "vEscDMModeloContrato_U.h"
#include "vEscDMTipoContrSocial_U.h"
#include "vEscDPGerarContato_U.h"
#include "vEscDemoContatos.h"
#include "vEscDemoContratos.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_contacts(const QString& package, bool load)
{
    nRegisterClasses<TvEscDMContato, TvEscDCContatoComFone, TvEscDMContatoFone, TvEscDCContatoFone, TvEscDMContatoTipo,
                     TvEscDCContatoTipo, TvEscDMContatoForma, TvEscDCContatoForma>(package, load);
    nRegisterClasses<TvEscDMContatoHistorico, TvEscDCContatoHistorico, TvEscDPGerarContato>(package, load);
    nRegisterClasses<TvEscDMTipoContrSocial, TvEscDCTipoContrSocial, TvEscDMModeloContrato, TvEscDCModeloContrato,
                     TvEscDMContratoSocial, TvEscDCContratoSocial, TvEscDMContrSocialSocio, TvEscDCContrSocialSocio,
                     TvEscDMAtaSocio, TvEscDCAtaSocio>(package, load);
    // The demo office's contacts and history, and its corporate records: contracts and their partners,
    // templates and minutes.
    if (load) {
        suiteRegisterDemoStep(QStringLiteral("contatos"), vEscDemoContatos);
        suiteRegisterDemoStep(QStringLiteral("contratos"), vEscDemoContratos);
    } else {
        suiteUnRegisterDemoStep(QStringLiteral("contatos"));
        suiteUnRegisterDemoStep(QStringLiteral("contratos"));
    }
}
