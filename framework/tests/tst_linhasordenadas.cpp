#include "nExceptions.h"
#include "nLinhasOrdenadas.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QString escrever(const QTemporaryDir& dir, const QByteArray& dados)
{
    const QString path = dir.filePath(QStringLiteral("linhas.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(dados);
    return path;
}

QStringList todas(nLinhasOrdenadas& o)
{
    QStringList out;
    QString l;
    while (o.proxima(l))
        out << l;
    return out;
}

// The key of the tests: the first character; the rest tells lines of one key apart (their file order).
QString primeiro(const QString& l) { return l.left(1); }

} // namespace

// Sorted in memory or through parts in temporary files, the order is the same: by key, and lines of one
// key in the order of the file.
TEST(LinhasOrdenadas, PartsMergeInTheOrderOfAStableSort)
{
    QStringList linhas;
    quint32 seed = 7;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1103515245u + 12345u;
        linhas << QStringLiteral("%1 linha %2").arg(QChar('a' + int((seed >> 16) % 26))).arg(i);
    }
    QStringList esperado = linhas;
    std::stable_sort(esperado.begin(), esperado.end(), [](const QString& a, const QString& b) { return primeiro(a) < primeiro(b); });
    QTemporaryDir dir;
    const QString path = escrever(dir, linhas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    for (qint64 porParte : {qint64(1) << 30, qint64(10000), qint64(50)}) {
        SCOPED_TRACE(porParte);
        nLinhasOrdenadas o(path, primeiro, porParte);
        EXPECT_EQ(o.total(), linhas.size());
        EXPECT_EQ(o.partes() > 0, porParte < (1 << 20));
        EXPECT_EQ(todas(o), esperado);
    }
}

TEST(LinhasOrdenadas, TextAsOlderToolsWriteItAndWhatIsNoText)
{
    QTemporaryDir dir;
    // Latin-1 lines, a blank line in the middle, no line break at the end.
    nLinhasOrdenadas o(escrever(dir, "b S\xe3o Paulo\n\na \xc3\xa7\xc3\xa3o"), primeiro, 1);
    EXPECT_EQ(todas(o), (QStringList{"", QStringLiteral("a ção"), QStringLiteral("b São Paulo")}));

    struct Caso { QByteArray dados; const char* erro; };
    for (const Caso& c : {Caso{QByteArray("a\nb\0c\n", 6), "não é um arquivo de texto"},
                          Caso{"a\n" + QByteArray(nLinhasOrdenadas::kTamanhoMaximoLinha + 1, 'x'), "linha 2 passa de 1 MiB"}}) {
        try {
            nLinhasOrdenadas r(escrever(dir, c.dados), primeiro);
            ADD_FAILURE() << c.erro;
        } catch (const EnError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.erro))) << e.message().toStdString();
        }
    }
    EXPECT_THROW(nLinhasOrdenadas(dir.filePath(QStringLiteral("nao-existe")), primeiro), EnError);
    EXPECT_THROW(nLinhasOrdenadas(dir.path(), primeiro), EnError);
}
