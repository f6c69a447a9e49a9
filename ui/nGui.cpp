/*
 * Sets the Brazilian locale and the Fusion style before any window exists, then runs the program
 * with its splash and menu classes.
 */
#include "nExecutarProjeto.h"
#include "vEscGui.h"
#include "vEscSMenu_U.h"
#include "vEscSSplash_U.h"

#include <QApplication>
#include <QLocale>

int vescRunGui(int, char**)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication::setStyle(QStringLiteral("Fusion"));
    return ExecutarProjeto<TvEscSSplash, TvEscSMenu>(QStringLiteral("ZIV - Selvane"));
}
