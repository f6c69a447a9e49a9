#include "libs/vEscLibrary.h"
#include "nRegistry.h"

void register_agenda(const QString& package, bool load);

VESC_LIBRARY_ENTRY(vEscCal)

// Registers every class of the library (each folder keeps its explicit list).
void vEscCal_initialize()
{
    register_agenda(QStringLiteral("vEscCal"), true);
}

void vEscCal_finalize()
{
    register_agenda(QStringLiteral("vEscCal"), false);
}
