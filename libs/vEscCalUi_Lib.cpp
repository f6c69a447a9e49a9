/*
 * Exports the library's load and unload entry points, which switch the agenda's window
 * registration on and off.
 */
#include "libs/vEscLibrary.h"

#include <QString>

void register_agenda_ui(const QString& package, bool load);

VESC_LIBRARY_ENTRY(vEscCalUi)

// Installs the agenda's windows.
void vEscCalUi_initialize()
{
    register_agenda_ui(QStringLiteral("vEscCalUi"), true);
}

void vEscCalUi_finalize()
{
    register_agenda_ui(QStringLiteral("vEscCalUi"), false);
}
