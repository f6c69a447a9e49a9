#pragma once
#include "nAction.h"

#include <QString>

// The module's extra user rights: actions without menu entries that appear only in the rights
// configuration (time usage of other users, appointments for other users).
void vEscGerarActionsDireito(TnActionList& actions);

// Installs (load) or removes (unload) the rights handler of the library `package`.
void vEscInstalarDireitos(const QString& package, bool load);

// Name of the right to change other users' time usage.
inline const QString vEscDireitoAlterarTempoUsoOutroUsuario = QStringLiteral("AlterarTempoUsoOutroUsuario");
