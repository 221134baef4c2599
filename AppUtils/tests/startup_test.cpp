// The start-up chain of a small product, run as child processes in a temporary home under the
// offscreen platform: the order of the start lines in the log, the single instance with a second
// start handing its command line over, the agreement (accepted from its stored key, or cancelled,
// which ends the run) and the order of the teardown.
#include "support/shell_home.h"

#include "tiny_http_server.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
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

    // However the loop ended, the window is gone before the view model starts its teardown.
    expectInOrder(probes(first), {QStringLiteral("window shown"), QStringLiteral("alert"),
                                  QStringLiteral("view model goes, main window hidden"),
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

    // The update layer reports through the statistics sender (the manager's first event, logged
    // by the sender; a default build has no collector to send it to) and knows the segment.
    EXPECT_FALSE(logLines(first).filter(QStringLiteral("&ec=Update&ea=AutoUpdateEnabled")).isEmpty());
    const QStringList segment = probes(first).filter(QRegularExpression(QStringLiteral("^update segment ")));
    ASSERT_EQ(segment.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^update segment (\\d) of \\1$")).match(segment.at(0)).hasMatch())
        << segment.at(0).toStdString();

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
                                  QStringLiteral("view model goes, main window hidden"),
                                  QStringLiteral("destroyed view model"), QStringLiteral("destroyed dialog service"),
                                  QStringLiteral("destroyed application"), QStringLiteral("exit 0")});
    QSettings settings(settingsFile(), QSettings::IniFormat);
    EXPECT_FALSE(settings.value(QStringLiteral("Agreement/eula_v1"), false).toBool());
}

// Waits for the child's end while this process's event loop runs (the local report server lives
// in it).
bool finishWithEvents(base_test::ChildProcess& child, int timeoutMs = 30000) {
    QSignalSpy finished(&child.process(), &QProcess::finished);
    return child.process().state() == QProcess::NotRunning || finished.wait(timeoutMs);
}

TEST_F(StartUpFixture, OnlyTheFirstInstanceSendsTheReportsOfEarlierCrashes) {
    acceptAgreementBefore();
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Crash/SendCrashAttachments"), true);
    }
    base_test::TinyHttpServer server;
    environment.insert(QStringLiteral("TEST_CRASH_SERVER"), QStringLiteral("http://127.0.0.1:%1/report").arg(server.port()));
    environment.remove(QStringLiteral("DISABLE_CRASH_LIMITS"));
    base_test::ChildProcess first(QStringLiteral(TEST_PRODUCT), {}, environment);
    ASSERT_FALSE(first.waitForLine(QStringLiteral("probe: window shown"), 30000).isEmpty());

    // A report of an earlier crash is waiting when a second start hands over.
    // The report folder the first instance made beside its data folder.
    QDirIterator folders(home.path(), {QStringLiteral("crashdb")}, QDir::Dirs, QDirIterator::Subdirectories);
    ASSERT_TRUE(folders.hasNext());
    const QString crashdb = folders.next();
    const QString report = crashdb + QStringLiteral("/pending/100-1.crash");
    {
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("signal=11 SIGSEGV\npid=1\nstack:\n#0 0x1\n");
    }
    base_test::ChildProcess second(QStringLiteral(TEST_PRODUCT), {QStringLiteral("hello")}, environment);
    ASSERT_TRUE(finishWithEvents(second));
    EXPECT_EQ(second.process().exitCode(), 0);
    QTest::qWait(500);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(crashdb + QStringLiteral("/last_upload")));  // the hourly allowance is untouched
    EXPECT_TRUE(QFile::exists(report));

    base_test::ChildProcess quit(QStringLiteral(TEST_PRODUCT), {QStringLiteral("--probe-quit")}, environment);
    ASSERT_TRUE(finishWithEvents(quit));
    ASSERT_TRUE(finishWithEvents(first));

    // The next first instance sends it.
    QSignalSpy received(&server, &base_test::TinyHttpServer::requestReceived);
    base_test::ChildProcess next(QStringLiteral(TEST_PRODUCT), {}, environment);
    ASSERT_TRUE(received.wait(30000));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().first().contains("signal=11 SIGSEGV"));
    base_test::ChildProcess quitNext(QStringLiteral(TEST_PRODUCT), {QStringLiteral("--probe-quit")}, environment);
    ASSERT_TRUE(finishWithEvents(quitNext));
    EXPECT_TRUE(finishWithEvents(next));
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
