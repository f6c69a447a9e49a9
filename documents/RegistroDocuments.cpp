#include "nRegistry.h"
#include "vEscDMTipoFormulario_U.h"
#include "vEscDMTipoFormularioObjeto_U.h"
#include "vEscDMImpressaoRelat_U.h"
#include "vEscDCImpressaoRelat_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_documents(const QString& package, bool load)
{
    nRegisterClasses<TvEscDMTipoFormulario,
                     TvEscDMTipoFormularioObjeto,
                     TvEscDMImpressaoRelat,
                     TvEscDCImpressaoRelat>(package, load);
}
