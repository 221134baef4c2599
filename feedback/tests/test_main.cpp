// main() of the feedback tests: a widgets application on the offscreen platform whose settings
// live in a temporary folder, then every GoogleTest case on the main thread.
#include "base/tests/support/outside_text_trials.h"
#include "base/tests/support/run_folder.h"

#include <QApplication>
#include <QSettings>

#include "feedback/Message.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    const velmora::test::RunFolder settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("feedback-tests"));
    // Outside text shows whole unless a test asks the gauge otherwise.
    Base::OutsideText::Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>());
    return RUN_ALL_TESTS();
}
