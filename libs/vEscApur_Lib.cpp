#include "libs/vEscLibrary.h"
#include "nRegistry.h"

void register_calculation(const QString& package, bool load);
void register_consultation(const QString& package, bool load);

VESC_LIBRARY_ENTRY(vEscApur)

// Registers every class of the library (each folder keeps its explicit list).
void vEscApur_initialize()
{
    register_calculation(QStringLiteral("vEscApur"), true);
    register_consultation(QStringLiteral("vEscApur"), true);
}

void vEscApur_finalize()
{
    register_calculation(QStringLiteral("vEscApur"), false);
    register_consultation(QStringLiteral("vEscApur"), false);
}
