#include "nRegistry.h"
#include "vEscDPCalculoApontamentoModulo_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_calculation(const QString& package, bool load)
{
    struct Entry { const char* name; nModuleFactory factory; };
    const Entry entries[] = {
        {"TvEscDPCalculoApontamentoModulo", [] { return new TvEscDPCalculoApontamentoModulo; }},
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
