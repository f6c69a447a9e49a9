#pragma once

// File dialogs that never open the files they list. SQLite's locks on the database are POSIX locks,
// which belong to the process: when any code of the process opens and closes the database file (or
// its -shm), every lock SQLite holds on it is gone, another process takes itself for the last user,
// deletes the journal and the program's later commits are seen by nobody else. Qt's file dialogs and
// file completers read a file's first bytes to find its type and icon; from here on they tell types by
// the name alone, and the dialogs are Qt's own (a desktop's native dialog reads files as well).
// Installed by nInstalarJanelas; every file system model of a window shown afterwards is covered.
void nInstalarDialogosArquivoSemLeitura();
