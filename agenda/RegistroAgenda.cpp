#include "nRegistry.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_agenda(const QString& package, bool load)
{
    nRegisterClasses<>(package, load);
}
