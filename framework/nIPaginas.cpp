#include "nIPaginas.h"

QString nNomeTab(const QString& caption)
{
    QString n = QStringLiteral("tab");
    for (const QChar c : caption)
        if (c.isLetterOrNumber())
            n += c;
    return n;
}
