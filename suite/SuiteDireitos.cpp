/*
 * Holds the right's name once, so callers share one spelling.
 */
#include "SuiteDireitos.h"

QString actDireitoAgendaCompromisso()
{
    return QStringLiteral("actDireitoAgendaCompromisso");
}
