// main() of the application's view-model tests: a GUI application on the offscreen platform (the
// clipboard and pixmaps need one) whose settings live in a temporary folder, the limits of the
// application's picture readers and the reader program the build made, then every GoogleTest case
// on the main thread.
#include "base/tests/support/outside_text_trials.h"

#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/PictureReaders.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The application's data (its database among them) goes to a temporary home.
    QTemporaryDir home;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toUtf8());
    // As the application does, before any thread.
    ViewModel::PictureLimits::applyAtStart();
    // Beside the application, not beside the tests.
    ViewModel::PictureReaders::setProgram(QStringLiteral(PICTURE_READER));
    QApplication application(argc, argv);
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("app-tests"));
    // Outside text shows whole unless a test asks the gauge otherwise.
    Base::OutsideText::Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>());
    return RUN_ALL_TESTS();
}
