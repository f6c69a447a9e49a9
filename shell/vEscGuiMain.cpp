#include "vEscGui.h"

#include <QApplication>

int vescMainGui(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vesc"));
    return vescRunGui(argc, argv);
}
