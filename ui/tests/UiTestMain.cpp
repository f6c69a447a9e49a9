#include "nDMConexao.h"

#include <QApplication>
#include <QLocale>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {
// Another process on the same SQLite database (the database file tests): inserts N into T, prints how
// many rows it sees and closes the database.
int outroProcessoSqlite(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        auto con = nDMConexao::open(QStringLiteral("sqlite:") + QString::fromLocal8Bit(argv[2]), nCriarEsquema::Nao);
        con->exec(QStringLiteral("insert into T (N) values (%1)").arg(QString::fromLatin1(argv[3]).toInt()));
        nQuery q(*con, QStringLiteral("select count(*) N from T"));
        q.exec().next();
        QTextStream(stdout) << q.asInt(QStringLiteral("N")) << Qt::endl;
    } catch (const EnError& e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
} // namespace

// Entry of the window tests: a QApplication on the offscreen platform (CTest runs the binary without
// the test's environment, so the platform is chosen here), user settings kept out of the home folder.
int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--outro-processo-sqlite") == 0)
        return outroProcessoSqlite(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VESC_NO_USER_SETTINGS", "1");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
