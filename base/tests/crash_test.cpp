// Crash reporting: the settings document's rules, the consent setting, a report written by a
// child that dies of SIGSEGV, and sending it at the next start only with consent, with no file
// from outside the application's log folder, whatever the stored settings say.
#include "base/CrashDump.h"

#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpRequestsPool.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include "base/Log.h"
#include "base/linux/CrashReports.h"

#include "child_process.h"
#include "log_capture.h"
#include "tiny_http_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

class CrashDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        ASSERT_TRUE(data_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config_.path());
        QSettings().clear();
        // The application's data folder, which holds its logs, lies in a folder of the test's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
        logFolder_ = Base::Log::logFolder();
        ASSERT_TRUE(logFolder_.startsWith(data_.path())) << logFolder_.toStdString();
        ASSERT_TRUE(QDir().mkpath(logFolder_));
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    // A log file with one line in the application's log folder, or in `folder` when given.
    QString writeLog(const QString& name, const QByteArray& line, const QString& folder = QString()) const {
        QFile log((folder.isEmpty() ? logFolder_ : folder) + u'/' + name);
        EXPECT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(line);
        return log.fileName();
    }

    // A run of the test child that crashes with the user's consent to send its log, and with the
    // given version annotation name when there is one: its one report, or an empty string.
    QString crashWithConsent(const QString& crashdb, const QString& crashedLog, const QVariant& versionKey = QVariant()) const {
        QSettings childSettings(config_.filePath(QStringLiteral("VelmoraTests/base-test-child.conf")), QSettings::IniFormat);
        childSettings.setValue(QStringLiteral("Crash/SendCrashAttachments"), true);
        if (versionKey.isValid()) childSettings.setValue(QStringLiteral("Crash/AppVersionKey"), versionKey);
        childSettings.sync();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        base_test::ChildProcess child(QStringLiteral(BASE_TEST_CHILD), {QStringLiteral("crash"), crashdb, crashedLog},
                                      environment);
        if (!child.waitForFinished() || child.process().exitStatus() != QProcess::CrashExit) {
            ADD_FAILURE() << "the child did not crash";
            return {};
        }
        const QStringList reports = Base::Linux::CrashReports::pendingReports(crashdb);
        if (reports.size() != 1) {
            ADD_FAILURE() << reports.size() << " reports instead of one";
            return {};
        }
        return reports.first();
    }

    QTemporaryDir config_;
    QTemporaryDir data_;
    QString logFolder_;
};

TEST_F(CrashDumpTest, SettingsDocumentChangesOnlyWhatIsSound) {
    const QString oldUrl = QStringLiteral("https://old.example/report");
    const QString oldKey = QStringLiteral("old[release]");
    struct Case {
        const char* name;
        int status;
        const char* body;
        QString url;  // expected afterwards
        QString key;
    };
    const Case cases[] = {
        {"both members", 200, R"({"crashpad":{"url":"https://new.example/r","keys":{"release":"k"}}})",
         "https://new.example/r", "k"},
        {"any 2xx", 204, R"({"crashpad":{"url":"https://new.example/r"}})", "https://new.example/r", oldKey},
        {"failed answer", 500, R"({"crashpad":{"url":"https://new.example/r","keys":{"release":"k"}}})", oldUrl, oldKey},
        {"no answer", 0, "", oldUrl, oldKey},
        {"no url keeps it", 200, R"({"crashpad":{"keys":{"release":"k"}}})", oldUrl, "k"},
        {"empty url", 200, R"({"crashpad":{"url":"","keys":{"release":""}}})", oldUrl, oldKey},
        {"url not text", 200, R"({"crashpad":{"url":5}})", oldUrl, oldKey},
        {"plain http elsewhere", 200, R"({"crashpad":{"url":"http://new.example/r"}})", oldUrl, oldKey},
        {"other scheme", 200, R"({"crashpad":{"url":"ftp://new.example/r"}})", oldUrl, oldKey},
        {"http to this machine", 200, R"({"crashpad":{"url":"http://127.0.0.1:9/r"}})", "http://127.0.0.1:9/r", oldKey},
        {"no crashpad member", 200, R"({"other":1})", oldUrl, oldKey},
        {"empty object", 200, "{}", oldUrl, oldKey},
        {"not JSON", 200, "<html>", oldUrl, oldKey},
    };
    for (const Case& c : cases) {
        QSettings settings;
        settings.setValue("Crash/ServerUrl", oldUrl);
        settings.setValue("Crash/AppVersionKey", oldKey);
        settings.sync();
        Base::CrashDump::applySettings(c.status, QByteArray(c.body));
        QSettings after;
        EXPECT_EQ(after.value("Crash/ServerUrl").toString(), c.url) << c.name;
        EXPECT_EQ(after.value("Crash/AppVersionKey").toString(), c.key) << c.name;
    }
}

TEST_F(CrashDumpTest, FetchedDocumentIsAppliedOnTheMainThread) {
    std::thread fetcherThread;
    Base::CrashDump::updateSettings(
        [&fetcherThread](const QString& address, std::function<void(int, const QByteArray&)> done) {
            EXPECT_EQ(address, QStringLiteral("https://maker.example/crash.json"));
            fetcherThread = std::thread([done] { done(200, R"({"crashpad":{"url":"https://fetched.example/r"}})"); });
        },
        QStringLiteral("https://maker.example/crash.json"));
    fetcherThread.join();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QSettings().value("Crash/ServerUrl").toString().isEmpty(); }, 5000));
    EXPECT_EQ(QSettings().value("Crash/ServerUrl").toString(), QStringLiteral("https://fetched.example/r"));
}

TEST_F(CrashDumpTest, NoSettingsAddressAsksNobody) {
    bool asked = false;
    Base::CrashDump::updateSettings(
        [&asked](const QString&, std::function<void(int, const QByteArray&)>) { asked = true; }, QString());
    EXPECT_FALSE(asked);
}

// The real fetch: the document comes from a local server through the HTTP requests pool.
TEST_F(CrashDumpTest, DocumentFetchedThroughTheRequestsPool) {
    boost::asio::io_context io;
    auto work = boost::asio::make_work_guard(io);
    std::thread ioThread([&io] { io.run(); });
    velmora::http::HttpApplicationContext context(io.get_executor());
    auto pool = velmora::http::HttpRequestsPool::create(context, 20);
    struct Case {
        int status;
        QByteArray body;
        QString expectedUrl;
    };
    const Case cases[] = {
        {200, R"({"crashpad":{"url":"https://pooled.example/r","keys":{"release":"rel"}}})", "https://pooled.example/r"},
        {404, R"({"crashpad":{"url":"https://error-page.example/r"}})", "https://stored.example/r"},
    };
    for (const auto& c : cases) {
        QSettings().setValue("Crash/ServerUrl", QStringLiteral("https://stored.example/r"));
        base_test::TinyHttpServer server(c.status, c.body);
        QSignalSpy asked(&server, &base_test::TinyHttpServer::requestReceived);
        Base::CrashDump::updateSettings(pool, QStringLiteral("http://127.0.0.1:%1/crash.json").arg(server.port()));
        // Until the stored address changes; an error page changes nothing, which a second after the
        // request shows.
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return QSettings().value("Crash/ServerUrl").toString() != QStringLiteral("https://stored.example/r") ||
                       (c.status != 200 && asked.count() > 0 && clock.elapsed() > 1000);
            },
            10000));
        ASSERT_EQ(asked.count(), 1) << c.status;
        EXPECT_TRUE(server.requests().front().startsWith("GET /crash.json HTTP/1.1\r\n"));
        EXPECT_EQ(QSettings().value("Crash/ServerUrl").toString(), c.expectedUrl) << c.status;
    }
    pool->stop();
    work.reset();
    io.stop();
    ioThread.join();
}

TEST_F(CrashDumpTest, ConsentSettingAndServerRule) {
    using Base::CrashDump;
    QSignalSpy changed(CrashDump::instance(), &CrashDump::sendCrashAttachmentsChanged);
    EXPECT_EQ(CrashDump::canSendCrashAttachments(), CrashDump::Uninitialized);
    CrashDump::setSendCrashAttachments(CrashDump::Send);
    CrashDump::setSendCrashAttachments(CrashDump::Send);
    EXPECT_EQ(CrashDump::canSendCrashAttachments(), CrashDump::Send);
    EXPECT_EQ(changed.count(), 1);
    // Uninitialized stores nothing but is still announced.
    CrashDump::setSendCrashAttachments(CrashDump::Uninitialized);
    EXPECT_EQ(CrashDump::canSendCrashAttachments(), CrashDump::Send);
    EXPECT_EQ(changed.count(), 2);
    CrashDump::setSendCrashAttachments(CrashDump::DoNotSend);
    EXPECT_EQ(CrashDump::canSendCrashAttachments(), CrashDump::DoNotSend);

    const std::pair<const char*, bool> urls[] = {
        {"https://r.example/x", true}, {"http://127.0.0.1:8080/x", true}, {"http://localhost/x", true},
        {"http://r.example/x", false}, {"file:///tmp/x", false},           {"", false},
        {"https:///nohost", false},
    };
    for (const auto& [url, allowed] : urls) EXPECT_EQ(CrashDump::isAllowedServerUrl(QString::fromUtf8(url)), allowed) << url;
}

QString readReport(const QString& path) {
    QFile report(path);
    if (!report.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(report.readAll());
}

TEST_F(CrashDumpTest, CrashLeavesOneReportThatIsSentOnlyWithConsentAndWithItsOwnRunsLog) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString crashdb = folder.filePath(QStringLiteral("crashdb"));
    const QString crashedLog = writeLog(QStringLiteral("crashed-run.log"), "the crashed run's line\n");
    // The run that crashes has the user's consent, so its report names its own log.
    const QString report = crashWithConsent(crashdb, crashedLog);
    ASSERT_FALSE(report.isEmpty());
    const QString text = readReport(report);
    EXPECT_TRUE(text.startsWith(QStringLiteral("signal=11 SIGSEGV\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("annotation format=minidump\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("annotation sentry[release]=1.2.3\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("attachment=") + crashedLog + u'\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("\nstack:\n#0 0x")));
    EXPECT_TRUE(text.contains(QStringLiteral("base_test_child+0x"))) << text.toStdString();
    EXPECT_EQ(Base::Linux::CrashReports::attachmentsOf(report), QStringList{crashedLog});

    // The next start, with its own fresh log: without consent nothing leaves the machine.
    const QString freshLog = writeLog(QStringLiteral("fresh-run.log"), "the fresh run's line\n");
    base_test::TinyHttpServer server;
    const QString serverUrl = QStringLiteral("http://127.0.0.1:%1/report").arg(server.port());
    int offered = 0;
    Base::CrashDump::init(crashdb, serverUrl, {freshLog});
    Base::CrashDump::sendPendingReports(
        [&offered](const QUrl&, const QString&, const QStringList&, std::function<void(bool)>) { ++offered; });
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(Base::CrashDump::numberOfCrashes(), 1);
    EXPECT_EQ(Base::Linux::CrashReports::pendingReports(crashdb).size(), 1);

    // With consent the report goes to the server with the crashed run's log, not this run's, and
    // the report is completed. Installing the handler alone sends nothing.
    Base::CrashDump::setSendCrashAttachments(Base::CrashDump::Send);
    QSignalSpy handled(Base::CrashDump::instance(), &Base::CrashDump::pendingReportsHandled);
    Base::CrashDump::init(crashdb, serverUrl, {freshLog});
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(crashdb + QStringLiteral("/last_upload")));
    Base::CrashDump::sendPendingReports();
    ASSERT_TRUE(handled.count() == 1 || handled.wait(10000));
    EXPECT_EQ(handled.at(0).at(0).toInt(), 1);
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray request = server.requests().first();
    EXPECT_TRUE(request.startsWith("POST /report HTTP/1.1"));
    EXPECT_TRUE(request.contains("name=\"upload_file_minidump\""));
    EXPECT_TRUE(request.contains("signal=11 SIGSEGV"));
    EXPECT_TRUE(request.contains("the crashed run's line"));
    EXPECT_FALSE(request.contains("the fresh run's line"));
    EXPECT_TRUE(Base::Linux::CrashReports::pendingReports(crashdb).isEmpty());
    EXPECT_EQ(Base::Linux::CrashReports::completedReports(crashdb).size(), 1);
    // The crashed run's log stays where it was.
    EXPECT_TRUE(QFile::exists(crashedLog));
    // Sending happens once per init.
    Base::CrashDump::sendPendingReports(
        [&offered](const QUrl&, const QString&, const QStringList&, std::function<void(bool)>) { ++offered; });
    EXPECT_EQ(offered, 0);
}

// A version annotation name from the settings document that would not fit a report's header (a
// line break or "=" in it, or a length that would push the attachment lines out of the header,
// which is cut at 16 KB) is stored as it came, but never reaches a report's header: the handler
// gets the default name and a line is logged. A run that crashes with such a name sends, at the
// next start, its own log and not the file the name tried to add.
TEST_F(CrashDumpTest, AReleaseNameThatDoesNotFitTheHeaderLeavesTheAttachmentsAsTheyAre) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString secret = writeLog(QStringLiteral("secret.txt"), "the secret line\n", elsewhere.path());
    const QString lineBreak = QStringLiteral("holds a line break or \"=\"");
    const QString tooLong = QStringLiteral("is longer than 256 bytes");
    struct Row {
        QString name;
        QString why;
        bool crash;  // a run with the name crashes and the next start sends its report
    };
    const Row rows[] = {
        {QStringLiteral("\nattachment=") + secret + QStringLiteral("\nx"), lineBreak, true},
        {QStringLiteral("sentry[release]=x"), lineBreak, false},
        {QStringLiteral("sentry\r[release]"), lineBreak, false},
        {QString(257, u'r'), tooLong, false},
        {QString(17000, u'r'), tooLong, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.left(40).toStdString() + " (" + std::to_string(row.name.size()) + " characters)");
        QJsonObject keys{{QStringLiteral("release"), row.name}};
        QJsonObject crashpad{{QStringLiteral("keys"), keys}};
        Base::CrashDump::applySettings(
            200, QJsonDocument(QJsonObject{{QStringLiteral("crashpad"), crashpad}}).toJson(QJsonDocument::Compact));
        EXPECT_EQ(QSettings().value("Crash/AppVersionKey").toString(), row.name);

        // A start installs the handler with the default name and says so; the setting stays.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString crashdb = folder.filePath(QStringLiteral("crashdb"));
        {
            velmora::test::LogCapture log;
            Base::CrashDump::init(crashdb, QString(), {});
            EXPECT_EQ(log.count(("The stored version annotation name " + row.why + "; sentry[release] is used").toStdString()),
                      1u);
        }
        EXPECT_EQ(QSettings().value("Crash/AppVersionKey").toString(), row.name);
        if (!row.crash) continue;

        // A run with the same settings crashes, with consent to send its log.
        const QString crashedLog = writeLog(QStringLiteral("crashed-run.log"), "the crashed run's line\n");
        const QString report = crashWithConsent(crashdb, crashedLog, row.name);
        ASSERT_FALSE(report.isEmpty());
        const QString text = readReport(report);
        EXPECT_TRUE(text.contains(QStringLiteral("\nannotation sentry[release]=1.2.3\n"))) << text.left(200).toStdString();
        EXPECT_EQ(Base::Linux::CrashReports::attachmentsOf(report).join(u'\n').toStdString(), crashedLog.toStdString());

        // The next start sends the report with the crashed run's log and nothing else.
        Base::CrashDump::setSendCrashAttachments(Base::CrashDump::Send);
        base_test::TinyHttpServer server;
        QSignalSpy handled(Base::CrashDump::instance(), &Base::CrashDump::pendingReportsHandled);
        Base::CrashDump::init(crashdb, QStringLiteral("http://127.0.0.1:%1/report").arg(server.port()), {});
        Base::CrashDump::sendPendingReports();
        ASSERT_TRUE(handled.count() == 1 || handled.wait(10000));
        ASSERT_EQ(server.requests().size(), 1);
        const QByteArray request = server.requests().first();
        EXPECT_TRUE(request.contains("the crashed run's line"));
        EXPECT_FALSE(request.contains("the secret line"));
    }

    // A name within the bound that, next to a long attachment path, would still push it out of the
    // header takes the default as well.
    Base::CrashDump::setSendCrashAttachments(Base::CrashDump::Send);
    QSettings().setValue("Crash/AppVersionKey", QString(200, u'r'));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    velmora::test::LogCapture log;
    Base::CrashDump::init(folder.filePath(QStringLiteral("crashdb")), QString(), {u'/' + QString(16200, u'p')});
    EXPECT_EQ(log.count("The stored version annotation name leaves no room for the attachments in a report; "
                        "sentry[release] is used"),
              1u);
}

// Only files in the application's log folder leave the machine with a report, whatever its lines
// name: not a file elsewhere, not one reached through ".." from the log folder, not one behind a
// link that lies in the log folder.
TEST_F(CrashDumpTest, OnlyFilesInTheLogFolderAreSent) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString crashdb = folder.filePath(QStringLiteral("crashdb"));
    ASSERT_TRUE(Base::Linux::CrashReports::prepareFolder(crashdb));
    const QString runLog = writeLog(QStringLiteral("run.log"), "the run's line\n");
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = writeLog(QStringLiteral("secret.txt"), "secret\n", elsewhere.path());
    const QString besideLogFolder = writeLog(QStringLiteral("beside.txt"), "secret\n", logFolder_ + QStringLiteral("/.."));
    const QString link = logFolder_ + QStringLiteral("/linked.log");
    ASSERT_TRUE(QFile::link(outside, link));
    const QStringList named{runLog, outside, logFolder_ + QStringLiteral("/../") + QFileInfo(besideLogFolder).fileName(),
                            link, logFolder_ + QStringLiteral("/missing.log")};
    QFile report(crashdb + QStringLiteral("/pending/1-1.crash"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("signal=11 SIGSEGV\npid=1\nannotation format=minidump\n");
    for (const QString& path : named) report.write("attachment=" + path.toUtf8() + '\n');
    report.write("stack:\n#0 0x1\n");
    report.close();
    ASSERT_EQ(Base::Linux::CrashReports::attachmentsOf(report.fileName()), named);

    Base::CrashDump::setSendCrashAttachments(Base::CrashDump::Send);
    QStringList sent;
    Base::CrashDump::init(crashdb, QStringLiteral("https://reports.example/x"), {});
    Base::CrashDump::sendPendingReports(
        [&sent](const QUrl&, const QString&, const QStringList& attachments, std::function<void(bool)> done) {
            sent = attachments;
            done(true);
        });
    EXPECT_EQ(sent.join(u'\n').toStdString(), QFileInfo(runLog).canonicalFilePath().toStdString());
}

// A library loaded after the handler was installed (a plug-in) is named in the frames that lie in
// it, with the offset from its load address.
TEST_F(CrashDumpTest, FramesInALibraryLoadedLaterCarryItsFileAndOffset) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString crashdb = folder.filePath(QStringLiteral("crashdb"));
    const QString plugin = QFileInfo(QStringLiteral(BASE_TEST_PLUGIN)).canonicalFilePath();
    ASSERT_FALSE(plugin.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    base_test::ChildProcess child(QStringLiteral(BASE_TEST_CHILD), {QStringLiteral("plugin-crash"), crashdb, plugin},
                                  environment);
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_EQ(child.process().exitStatus(), QProcess::CrashExit) << child.process().exitCode();
    const QStringList reports = Base::Linux::CrashReports::pendingReports(crashdb);
    ASSERT_EQ(reports.size(), 1);
    const QString text = readReport(reports.first());
    const QStringList frames = text.mid(text.indexOf(QStringLiteral("\nstack:\n")) + 8).split(u'\n', Qt::SkipEmptyParts);
    const QStringList inPlugin = frames.filter(QStringLiteral(" ") + plugin + QStringLiteral("+0x"));
    ASSERT_FALSE(inPlugin.isEmpty()) << text.toStdString();
    // The offset is the frame's address less the library's load address: it lies inside the file.
    const QStringList parts = inPlugin.first().split(u' ');
    ASSERT_EQ(parts.size(), 3);
    bool ok = false;
    const qulonglong offset = parts.at(2).mid(plugin.size() + 3).toULongLong(&ok, 16);
    ASSERT_TRUE(ok) << parts.at(2).toStdString();
    EXPECT_GT(offset, 0u);
    EXPECT_LT(offset, qulonglong(QFileInfo(plugin).size()));
    // The caller in the program itself is named too.
    EXPECT_FALSE(frames.filter(QStringLiteral("base_test_child+0x")).isEmpty()) << text.toStdString();
}

TEST_F(CrashDumpTest, OneReportAnHourUnlessLimitsAreOff) {
    QTemporaryDir folder;
    const QString crashdb = folder.filePath(QStringLiteral("crashdb"));
    ASSERT_TRUE(Base::Linux::CrashReports::prepareFolder(crashdb));
    for (const char* name : {"/pending/100-1.crash", "/pending/200-2.crash", "/pending/300-3.crash"}) {
        QFile report(crashdb + QString::fromLatin1(name));
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    }
    Base::CrashDump::setSendCrashAttachments(Base::CrashDump::Send);
    QStringList offered;
    auto sender = [&offered](const QUrl& server, const QString& report, const QStringList&, std::function<void(bool)> done) {
        EXPECT_EQ(server, QUrl(QStringLiteral("https://reports.example/x")));
        offered << QFileInfo(report).fileName();
        done(true);
    };
    const QString server = QStringLiteral("https://reports.example/x");
    auto start = [&] {
        Base::CrashDump::init(crashdb, server, {});
        Base::CrashDump::sendPendingReports(sender);
    };
    qunsetenv("DISABLE_CRASH_LIMITS");
    start();
    EXPECT_EQ(offered, QStringList{QStringLiteral("300-3.crash")});
    start();  // within the hour: nothing more
    EXPECT_EQ(offered.size(), 1);
    qputenv("DISABLE_CRASH_LIMITS", "");  // set, even empty: no limit
    start();
    qunsetenv("DISABLE_CRASH_LIMITS");
    EXPECT_EQ(offered, (QStringList{"300-3.crash", "100-1.crash", "200-2.crash"}));
    EXPECT_TRUE(Base::Linux::CrashReports::pendingReports(crashdb).isEmpty());
}

TEST_F(CrashDumpTest, ReportServerMustBeSound) {
    QTemporaryDir folder;
    const QString crashdb = folder.filePath(QStringLiteral("crashdb"));
    ASSERT_TRUE(Base::Linux::CrashReports::prepareFolder(crashdb));
    QFile pending(crashdb + QStringLiteral("/pending/1-1.crash"));
    ASSERT_TRUE(pending.open(QIODevice::WriteOnly));
    pending.close();
    Base::CrashDump::setSendCrashAttachments(Base::CrashDump::Send);
    QSettings().setValue("Crash/ServerUrl", QStringLiteral("http://reports.example/x"));
    int offered = 0;
    Base::CrashDump::init(crashdb, QStringLiteral("https://default.example/x"), {});
    Base::CrashDump::sendPendingReports(
        [&offered](const QUrl&, const QString&, const QStringList&, std::function<void(bool)>) { ++offered; });
    EXPECT_EQ(offered, 0);
}

}  // namespace
