#include "libs/vEscLibrary.h"
#include "nRegistry.h"

void register_spreadsheet(const QString& package, bool load);

VESC_LIBRARY_ENTRY(vEscPlan)

// Registers every class of the library (each folder keeps its explicit list).
void vEscPlan_initialize()
{
    register_spreadsheet(QStringLiteral("vEscPlan"), true);
}

void vEscPlan_finalize()
{
    register_spreadsheet(QStringLiteral("vEscPlan"), false);
}
