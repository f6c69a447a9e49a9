#pragma once
#include <QString>

// Name of the right "Pode Agendar Compromissos para Outros Usuários", shared by the suite's modules.
QString actDireitoAgendaCompromisso();
