#include "nRegistry.h"
#include "vEscDMSelecao_U.h"
#include "vEscDireitoUsuario.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads. The
// period selection is not a menu module: it is installed as the application's selection class, and
// the module's extra rights are installed as a rights handler.
void register_common(const QString& package, bool load)
{
    struct Entry { const char* name; nModuleFactory factory; };
    const Entry entries[] = {
        {nullptr, nullptr},
    };
    for (const auto& e : entries) {
        if (!e.name)
            continue;
        if (load)
            nRegisterClass(QString::fromLatin1(e.name), e.factory, package);
        else
            nUnRegisterClass(QString::fromLatin1(e.name));
    }
    if (load)
        nSetDMSelecaoClass([] { return new TvEscDMSelecao(); });
    else
        nSetDMSelecaoClass({});
    vEscInstalarDireitos(package, load);
}
