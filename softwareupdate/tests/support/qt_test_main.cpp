// main() of the software update tests: a core application object (the manager posts events and
// queued calls to the main thread), then every GoogleTest case on the main thread.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("softwareupdate-tests"));
    return RUN_ALL_TESTS();
}
