#include "nRegistry.h"
#include "vEscDPCalculoApontamentoModulo_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_calculation(const QString& package, bool load)
{
    nRegisterClasses<TvEscDPCalculoApontamentoModulo>(package, load);
}
