// The program vesc: the windows with "vesc gui", and the headless commands (init, run, import, demo,
// report) over the same database and the same plug-in libraries.
#include "vEscComandos.h"
#include "vEscGui.h"
#include "nFusoHorario.h"

#include <QCoreApplication>
#include <cstring>
#include <sys/stat.h>
#include <memory>
#ifdef VESC_REPORTPDF
#include "nCliReport.h"
#endif

int main(int argc, char** argv)
{
    // Files the program creates (the SQLite database with its password hashes, PDFs, rejects files,
    // logs) are for the owner only, whatever the session's umask.
    umask(umask(0) | 077);
    nFixarFusoHorario();
    if (argc > 1 && std::strcmp(argv[1], "gui") == 0)
        return vescMainGui(argc, argv);
#ifdef VESC_REPORTPDF
    // Reports are painted with Qt Gui (offscreen when there is no display).
    std::unique_ptr<QCoreApplication> app = argc > 1 && std::strcmp(argv[1], "report") == 0
                                                ? nCriarAplicacaoRelatorio(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("vesc"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return vescExecutarComando(args);
}
