#include "libs/vEscLibrary.h"
#include "nRegistry.h"

void register_departments(const QString& package, bool load);

VESC_LIBRARY_ENTRY(vEscSet)

// Registers every class of the library (each folder keeps its explicit list).
void vEscSet_initialize()
{
    register_departments(QStringLiteral("vEscSet"), true);
}

void vEscSet_finalize()
{
    register_departments(QStringLiteral("vEscSet"), false);
}
