/*
 * Finds the program's data folder and picks the default database URL from the first source that is
 * not blank.
 */
#include "nPrograma.h"
#include "nAplicacao.h"

#include <QDir>
#include <QStandardPaths>

QString nPastaDados()
{
    // Same folder whichever binary (program or test) asks.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("vesc"));
}

QString nUrlBancoPadrao()
{
    const QString env = qEnvironmentVariable("VESC_DB").trimmed();
    // The value was trimmed, so a variable holding only blanks counts as not set and the setting
    // is tried next.
    if (!env.isEmpty())
        return env;
    const QString cfg = nAplicacao::instance().config(QStringLiteral("db")).toString().trimmed();
    if (!cfg.isEmpty())
        return cfg;
    return QStringLiteral("sqlite:") + QDir(nPastaDados()).filePath(QStringLiteral("vesc.db"));
}
