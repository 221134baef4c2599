// The start-up chain of a small product, run as child processes in a temporary home under the
// offscreen platform: the order of the start lines in the log, the single instance with a second
// start handing its command line over, the agreement (accepted from its stored key, or cancelled,
// which ends the run) and the order of the teardown.
#include "support/shell_home.h"

#include <QUrl>

namespace {

using StartUpFixture = shell_test::ShellHome;

TEST_F(StartUpFixture, FirstStartRunsTheChainAndTakesASecondStartsCommandLine) {
    acceptAgreementBefore();
    QFile news(home.path() + QStringLiteral("/news.json"));
    ASSERT_TRUE(news.open(QIODevice::WriteOnly));
    news.write("{\"news\": []}");
    news.close();
    base_test::ChildProcess first(QStringLiteral(TEST_PRODUCT),
                                  {QStringLiteral("--log"), QStringLiteral("all=trace"), QStringLiteral("--opengl"),
                                   QStringLiteral("software"), QStringLiteral("-n"), home.path() + QStringLiteral("/news.json")},
                                  environment);
    ASSERT_FALSE(first.waitForLine(QStringLiteral("probe: window shown"), 30000).isEmpty());

    // A second start hands its command line over and ends with 0 without a window.
    base_test::ChildProcess second(QStringLiteral(TEST_PRODUCT), {QStringLiteral("hello"), QStringLiteral("--probe-quit")},
                                   environment);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_FALSE(probes(second).contains(QStringLiteral("window shown")));

    // The agreement was accepted before, so the first instance is still there to receive it.
    const QString alert = first.waitForLine(QStringLiteral("probe: alert"), 15000);
    EXPECT_TRUE(alert.endsWith(QStringLiteral(" hello --probe-quit"))) << alert.toStdString();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.process().exitCode(), 0);
    first.waitForLine(QStringLiteral("probe: exit"), 1000);

    expectInOrder(probes(first), {QStringLiteral("window shown"), QStringLiteral("alert"),
                                  QStringLiteral("destroyed view model"), QStringLiteral("product teardown"),
                                  QStringLiteral("destroyed dialog service"), QStringLiteral("destroyed quick item"),
                                  QStringLiteral("destroyed singleton"), QStringLiteral("destroyed application"),
                                  QStringLiteral("exit 0")});
    expectInOrder(logLines(first),
                  {QStringLiteral("args: "), QStringLiteral("app settings path: "), QStringLiteral("startup: keys="),
                   QStringLiteral("Attempt to loading app.db has started"),
                   QStringLiteral("Attempt to loading app.db Database has finished"),
                   QStringLiteral("Tracking screen '"), QStringLiteral("Application execution has started"),
                   QStringLiteral("about-to-quit: keys="), QStringLiteral("shutdown: keys=")});

    // The news option's local path became a file address the feed was read from.
    const QString newsAddress = QUrl::fromLocalFile(home.path() + QStringLiteral("/news.json")).toString();
    EXPECT_TRUE(logLines(first).filter(newsAddress).size() >= 1) << newsAddress.toStdString();
    // The launch was recorded for the organisation's other applications.
    QSettings finder(home.path() + QStringLiteral("/config/shell-tests.example/ApplicationDirectories.conf"),
                     QSettings::IniFormat);
    EXPECT_FALSE(finder.value(QStringLiteral("Shell Test Product/1.2.3.4/Directory")).toString().isEmpty());
}

TEST_F(StartUpFixture, CancelledAgreementEndsTheRunWithTheNormalTeardown) {
    environment.insert(QStringLiteral("TEST_REJECT_AGREEMENT"), QStringLiteral("1"));
    base_test::ChildProcess child(QStringLiteral(TEST_PRODUCT), {}, environment);
    ASSERT_FALSE(child.waitForLine(QStringLiteral("probe: agreement shown"), 30000).isEmpty());
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.process().exitCode(), 0);
    child.waitForLine(QStringLiteral("probe: exit"), 1000);
    expectInOrder(probes(child), {QStringLiteral("window shown"), QStringLiteral("agreement shown"),
                                  QStringLiteral("destroyed view model"), QStringLiteral("destroyed dialog service"),
                                  QStringLiteral("destroyed application"), QStringLiteral("exit 0")});
    QSettings settings(settingsFile(), QSettings::IniFormat);
    EXPECT_FALSE(settings.value(QStringLiteral("Agreement/eula_v1"), false).toBool());
}

TEST_F(StartUpFixture, MainWindowThatFailsToLoadIsShownAsAMessageAndEndsTheRunWithAFailure) {
    acceptAgreementBefore();
    QFile broken(home.path() + QStringLiteral("/Broken.qml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("import QtQuick\nItem { noSuchProperty: 1 }\n");
    broken.close();
    environment.insert(QStringLiteral("TEST_MAIN_QML"), QUrl::fromLocalFile(broken.fileName()).toString());
    base_test::ChildProcess child(QStringLiteral(TEST_PRODUCT), {}, environment);
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.process().exitCode(), 1);
    child.waitForLine(QStringLiteral("probe: exit"), 1000);
    const QStringList lines = probes(child);
    EXPECT_TRUE(lines.contains(QStringLiteral("message The main window could not be loaded. The application will close.")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(lines.filter(QStringLiteral("message details ")).filter(QStringLiteral("noSuchProperty")).isEmpty())
        << lines.join(QLatin1Char('\n')).toStdString();
    expectInOrder(lines, {QStringLiteral("message The main window"), QStringLiteral("start-up failed"),
                          QStringLiteral("exit 1")});
    EXPECT_FALSE(logLines(child).filter(QStringLiteral("ShowFailed")).isEmpty());
}

}  // namespace
