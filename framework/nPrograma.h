#pragma once
#include <QString>

// Where the program keeps its data: the folder "vesc" in the user's data folder (~/.local/share/vesc).
QString nPastaDados();

// Database used when the command line names none: the environment variable VESC_DB, else the setting
// "db", else the SQLite file vesc.db in the data folder.
QString nUrlBancoPadrao();
