#include "libs/vEscLibrary.h"

#include <QString>

void register_consultation_ui(const QString& package, bool load);
void register_consultageral_ui(const QString& package, bool load);

VESC_LIBRARY_ENTRY(vEscApurUi)

// Installs the windows of the library's subsystems (each ui/ folder keeps its own list).
void vEscApurUi_initialize()
{
    register_consultation_ui(QStringLiteral("vEscApurUi"), true);
    register_consultageral_ui(QStringLiteral("vEscApurUi"), true);
}

void vEscApurUi_finalize()
{
    register_consultageral_ui(QStringLiteral("vEscApurUi"), false);
    register_consultation_ui(QStringLiteral("vEscApurUi"), false);
}
