#include "nRegistry.h"
#include "vEscDMTipoFormulario_U.h"
#include "vEscDMTipoFormularioObjeto_U.h"
#include "vEscDMImpressaoRelat_U.h"
#include "vEscDCImpressaoRelat_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_documents(const QString& package, bool load)
{
    struct Entry { const char* name; nModuleFactory factory; };
    const Entry entries[] = {
        {"TvEscDMTipoFormulario", [] { return new TvEscDMTipoFormulario; }},
        {"TvEscDMTipoFormularioObjeto", [] { return new TvEscDMTipoFormularioObjeto; }},
        {"TvEscDMImpressaoRelat", [] { return new TvEscDMImpressaoRelat; }},
        {"TvEscDCImpressaoRelat", [] { return new TvEscDCImpressaoRelat; }},
    };
    for (const auto& e : entries) {
        if (!e.name)
            continue;
        if (load)
            nRegisterClass(QString::fromLatin1(e.name), e.factory, package);
        else
            nUnRegisterClass(QString::fromLatin1(e.name));
    }
}
