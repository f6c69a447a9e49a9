#pragma once
#include <QString>

// The agenda's windows: the scheduler window of the agenda registration and the reminder that the main
// window's timer opens. Installed when the window library loads, removed when it unloads.
void register_agenda_ui(const QString& package, bool load);
