#pragma once
#include <QString>

// The print and usage-time control while the program runs with windows: created when the window library
// loads (after the log-in, on a connection of its own) and freed when it unloads (after every window
// closed, so that the last window's time is booked), with the application's input events counted and the
// chronometer of "Mostrar cronômetro do tempo de uso".
void register_consultation_ui(const QString& package, bool load);
