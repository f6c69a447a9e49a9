#include <QCoreApplication>
#include <gtest/gtest.h>

// Test entry for headless tests: a Qt application object for the event loop and the Sql drivers.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
