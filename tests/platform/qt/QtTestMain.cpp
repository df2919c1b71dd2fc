#include <QApplication>

#include <gtest/gtest.h>

// Qt-backed tests draw into offscreen windows: no display server is needed.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
