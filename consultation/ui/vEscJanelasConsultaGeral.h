#pragma once
#include <QString>

// The general consultation's own window, installed when the window library loads and removed when it
// unloads.
void register_consultageral_ui(const QString& package, bool load);
