/*
 * Registers the folder's data-module classes and its demo-office step for a package, or removes
 * both, depending on the load flag. One class list serves both directions, so a class added to it
 * is covered on load and on unload alike. The demo step is found again by its name, which must
 * therefore be the same text in both branches. The document tests call this function too, because
 * their fixture creates modules through CriarDM by class name.
 */
#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDCDoctoEmit_U.h"
#include "vEscDCDoctoEstab_U.h"
#include "vEscDCDoctoSolic_U.h"
#include "vEscDCImpressaoRelat_U.h"
#include "vEscDCTipoDocto_U.h"
#include "vEscDMDoctoEmit_U.h"
#include "vEscDMDoctoEstab_U.h"
#include "vEscDMDoctoSolic_U.h"
#include "vEscDMImpressaoRelat_U.h"
#include "vEscDMTipoDocto_U.h"
#include "vEscDMTipoFormularioObjeto_U.h"
#include "vEscDMTipoFormulario_U.h"
#include "vEscDPAtualizarDoctoEstab_U.h"
#include "vEscDPTransportarDoctoEstab_U.h"
#include "vEscDemoDocumentos.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_documents(const QString& package, bool load)
{
    nRegisterClasses<TvEscDMTipoFormulario,
                     TvEscDMTipoFormularioObjeto,
                     TvEscDMImpressaoRelat,
                     TvEscDCImpressaoRelat,
                     TvEscDMTipoDocto,
                     TvEscDCTipoDocto,
                     TvEscDMDoctoEstab,
                     TvEscDCDoctoEstab,
                     TvEscDMDoctoSolic,
                     TvEscDCDoctoSolic,
                     TvEscDMDoctoEmit,
                     TvEscDCDoctoEmit,
                     TvEscDPAtualizarDoctoEstab,
                     TvEscDPTransportarDoctoEstab>(package, load);
    // The demo office's document types, the documents its branches hold, requests and issued documents.
    if (load)
        suiteRegisterDemoStep(QStringLiteral("documentos"), vEscDemoDocumentos);
    else
        suiteUnRegisterDemoStep(QStringLiteral("documentos"));
}
