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
    nRegisterClasses<TvEscDMControleModulo,
                     TvEscDCControleModulo,
                     TvEscDPGerarApontamentosModulos,
                     TvEscDPDuplicarApontamentosModulos,
                     TvEscDPImportarControleModulo>(package, load);
    vEscRegistrarDemoControleModulo(load);
}
