#include "nRegistry.h"
#include "vEscDPControlesTempoImpressao_U.h"
#include "vEscDCAtividade_U.h"
#include "vEscDCTipoFormulario_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_consultation(const QString& package, bool load)
{
    struct Entry { const char* name; nModuleFactory factory; };
    const Entry entries[] = {
        {"TvEscDCAtividade", [] { return new TvEscDCAtividade; }},
        {"TvEscDPControlesTempoImpressao", [] { return new TvEscDPControlesTempoImpressao; }},
        {"TvEscDCTipoFormulario", [] { return new TvEscDCTipoFormulario; }},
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
