/*
 * Registers schema and classes before vescRunGui takes control, inside the lifetime of the
 * QApplication.
 */
#include "vEscGui.h"
#include "SuiteClasses.h"
#include "vEscSchema.h"

#include <QApplication>

int vescMainGui(int argc, char** argv)
{
    // QApplication takes argc by reference and may remove options it recognises.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vesc"));
    vescRegisterSchema();
    suiteRegisterClasses();
    return vescRunGui(argc, argv);
}
