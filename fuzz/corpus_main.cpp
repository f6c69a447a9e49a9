// Runs a fuzz target over the files of its corpus folders, as ordinary test cases: every seed and every
// find that became a case must pass.
#include "nFuzz.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    nFuzzIniciar();
    int casos = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir dir(QString::fromLocal8Bit(argv[i]));
        for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name)) {
            QFile f(fi.filePath());
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "não foi possível ler %s\n", qPrintable(fi.filePath()));
                return 1;
            }
            const QByteArray b = f.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(fi.fileName()));
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
            ++casos;
        }
    }
    std::printf("%d caso(s)\n", casos);
    return casos > 0 ? 0 : 1;
}
