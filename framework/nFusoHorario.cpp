/*
 * Points an unset TZ at /etc/localtime, if that file exists, and applies it.
 */
#include "nFusoHorario.h"

#include <QFile>
#include <QtGlobal>
#include <ctime>

void nFixarFusoHorario()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}
