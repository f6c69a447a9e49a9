#include "nRegistry.h"
#include "vEscFuncoesPlanilha_U.h"

// This folder registers no classes: it adds the module's formula functions to the global repository
// when the library loads and removes them when it unloads.
void register_spreadsheet(const QString& package, bool load)
{
    Q_UNUSED(package);
    if (load)
        TvEscFuncoesPlanilha::Registrar();
    else
        TvEscFuncoesPlanilha::Remover();
}
