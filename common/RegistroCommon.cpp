#include "nRegistry.h"
#include "vEscDMSelecao_U.h"
#include "vEscDireitoUsuario.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads. The
// period selection is not a menu module: it is installed as the application's selection class, and
// the module's extra rights are installed as a rights handler.
void register_common(const QString& package, bool load)
{
    nRegisterClasses<>(package, load);
    if (load)
        nSetDMSelecaoClass([] { return new TvEscDMSelecao(); });
    else
        nSetDMSelecaoClass({});
    vEscInstalarDireitos(package, load);
}
