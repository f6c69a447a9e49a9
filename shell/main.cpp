// The program vesc: the windows with "vesc gui", and the headless commands (init, run, import, demo,
// report) over the same database and the same plug-in libraries.
#include "vEscComandos.h"
#include "vEscGui.h"

#include <QCoreApplication>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "gui") == 0)
        return vescMainGui(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vesc"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return vescExecutarComando(args);
}
