#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Entry of the window tests: a QApplication on the offscreen platform (CTest runs the binary without
// the test's environment, so the platform is chosen here), user settings kept out of the home folder.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VESC_NO_USER_SETTINGS", "1");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
