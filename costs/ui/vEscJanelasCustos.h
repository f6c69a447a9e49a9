#pragma once
#include <QString>

// The cost screens' own windows: the plan tree of the cost item consultation and the window of the
// monthly follow-ups (grid and chart). Installed when the window library loads, removed when it unloads.
void register_costs_ui(const QString& package, bool load);
