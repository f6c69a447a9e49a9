#include "libs/vEscLibrary.h"
#include "nRegistry.h"

void register_configuration(const QString& package, bool load);

VESC_LIBRARY_ENTRY(vEscPar)

// Registers every class of the library (each folder keeps its explicit list).
void vEscPar_initialize()
{
    register_configuration(QStringLiteral("vEscPar"), true);
}

void vEscPar_finalize()
{
    register_configuration(QStringLiteral("vEscPar"), false);
}
