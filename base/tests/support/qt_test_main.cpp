// main() of the Base tests: a GUI application object (pixmaps, key sequences and the desktop need
// one; the platform is offscreen), then every GoogleTest case on the main thread.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("base-tests"));
    return RUN_ALL_TESTS();
}
