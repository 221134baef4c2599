// main() of the software update tests: a core application object (the manager posts events and
// queued calls to the main thread), or a widgets application for the update windows, with
// settings and data in a temporary folder, then every GoogleTest case on the main thread.
#include "base/tests/support/outside_text_trials.h"
#include "base/tests/support/run_folder.h"

#include <QCoreApplication>
#ifdef SOFTWAREUPDATE_WIDGETS_TEST
#include <QApplication>
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Settings and the application's data folder (with the update folder) live in a folder of
    // this run, never in the user's own.
    const velmora::test::RunFolder home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
#ifdef SOFTWAREUPDATE_WIDGETS_TEST
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("softwareupdate-tests"));
    // Outside text shows whole unless a test asks the gauge otherwise.
    Base::OutsideText::Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>());
    return RUN_ALL_TESTS();
}
