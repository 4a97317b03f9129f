// The real port and clock live on a Qt event loop, so this suite runs inside an application
// object. No window is made: nothing here needs a display.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
