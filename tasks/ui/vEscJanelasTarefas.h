#pragma once
#include <QString>

// The task screens' own windows and dialogs: the plan tree of the task consultation, the report task
// list with its index search, the extra-field editor of the task registration, the "Movimento" dialog and
// the window of "Baixar Múltiplas Tarefas". Installed when the window library loads, removed when it
// unloads.
void register_tasks_ui(const QString& package, bool load);
