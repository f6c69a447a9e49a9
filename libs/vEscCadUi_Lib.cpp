#include "libs/vEscLibrary.h"

#include <QString>

void register_tasks_ui(const QString& package, bool load);
void register_costs_ui(const QString& package, bool load);

VESC_LIBRARY_ENTRY(vEscCadUi)

// Installs the windows of the library's subsystems (each ui/ folder keeps its own list).
void vEscCadUi_initialize()
{
    register_tasks_ui(QStringLiteral("vEscCadUi"), true);
    register_costs_ui(QStringLiteral("vEscCadUi"), true);
}

void vEscCadUi_finalize()
{
    register_costs_ui(QStringLiteral("vEscCadUi"), false);
    register_tasks_ui(QStringLiteral("vEscCadUi"), false);
}
