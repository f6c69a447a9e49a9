#include "nRegistry.h"
#include "vEscDCControleModulo_U.h"
#include "vEscDMControleModulo_U.h"
#include "vEscDPDuplicarApontamentosModulos_U.h"
#include "vEscDPGerarApontamentosModulos_U.h"
#include "vEscDPImportarControleModulo_U.h"
#include "vEscDemoControleModulo_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_moduleusage(const QString& package, bool load)
{
    struct Entry { const char* name; nModuleFactory factory; };
    const Entry entries[] = {
        {"TvEscDMControleModulo", [] { return new TvEscDMControleModulo(); }},
        {"TvEscDCControleModulo", [] { return new TvEscDCControleModulo(); }},
        {"TvEscDPGerarApontamentosModulos", [] { return new TvEscDPGerarApontamentosModulos(); }},
        {"TvEscDPDuplicarApontamentosModulos", [] { return new TvEscDPDuplicarApontamentosModulos(); }},
        {"TvEscDPImportarControleModulo", [] { return new TvEscDPImportarControleModulo(); }},
    };
    for (const auto& e : entries) {
        if (load)
            nRegisterClass(QString::fromLatin1(e.name), e.factory, package);
        else
            nUnRegisterClass(QString::fromLatin1(e.name));
    }
    vEscRegistrarDemoControleModulo(load);
}
