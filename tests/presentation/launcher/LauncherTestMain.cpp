#include <QGuiApplication>

#include <gtest/gtest.h>

// The launcher draws through the Qt backend into offscreen windows: no display server is needed.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
