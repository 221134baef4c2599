// The update manager over the real HTTP client against a local nginx serving the appcast and the
// package: check, download with progress, digest verified, unpacked to ReadyState; a wrong digest
// fails before anything is unpacked, and a package above the download ceiling stops the transfer.
#include "archive_fixtures.h"
#include "nginx_server.h"

#include "softwareupdate/Manager.h"

#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpRequestsPool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace {

using SoftwareUpdate::Manager;

// Runs the io_context on a thread of its own, apart from the test's Qt event loop. Member order
// matters: the work guard exists before the thread starts, so run() does not return at once for
// lack of work. The destructor stops and joins the thread while the io_context still exists; a
// std::thread destroyed unjoined would end the process.
struct IoThread {
    boost::asio::io_context io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{io.get_executor()};
    std::thread thread{[this] { io.run(); }};
    velmora::http::HttpApplicationContext context{io.get_executor()};
    ~IoThread() {
        work.reset();
        io.stop();
        thread.join();
    }
};

TEST(ManagerOverHttp, CheckDownloadVerifyUnpack) {
    // The package is made before nginx starts: the tools run as child processes of their own.
    QTemporaryDir scratch;
    const QString made = scratch.filePath(QStringLiteral("App-2.1.zip"));
    // The ceiling case needs the finished zip to exceed 100000 bytes, so shrinking this entry
    // could let that download succeed.
    SoftwareUpdate::test::makeZip(made, {{"App/", {}, 0755}, {"App/bin/run", QByteArray(300000, 'r'), 0755}});
    velmora::test::NginxServer nginx;
    const QString root = QString::fromStdString(nginx.root().string());
    const QString package = root + QStringLiteral("/App-2.1.zip");
    ASSERT_TRUE(QFile::copy(made, package));
    QFile packageFile(package);
    ASSERT_TRUE(packageFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = packageFile.readAll();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(nginx.port());

    const struct Case {
        const char* label;
        bool wrongDigest;
        quint64 ceiling;
        QString failure;  // empty: ready to install
    } cases[] = {
        {"right digest", false, Manager::defaultPackageCeiling, {}},
        {"wrong digest", true, Manager::defaultPackageCeiling, "hash mismatch"},
        {"above the ceiling", false, 100000, "package too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const bool wrongDigest = c.wrongDigest;
        QFile appcast(root + QStringLiteral("/appcast.xml"));
        ASSERT_TRUE(appcast.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The feed offers 2.1 to a manager that runs 2.0, which makes it an update. The wrong
        // digest has the 32 hex digits of a real MD5, so it fails by comparison and not by its
        // form.
        appcast.write(QStringLiteral(R"(<rss><channel><item><title>App 2.1</title><sparkle:version>2.1</sparkle:version>)"
                                     R"(<enclosure url="%1/App-2.1.zip" md5="%2"/></item></channel></rss>)")
                          .arg(base, wrongDigest ? QString(32, u'f') : digest)
                          .toUtf8());
        // Closing flushes the buffered feed to disk before check() makes nginx serve it.
        appcast.close();

        IoThread io;
        // Declared after the IoThread, the pool is released first, while the thread that serves it
        // still runs.
        auto pool = velmora::http::HttpRequestsPool::create(io.context, 20);
        {
            Manager manager(QStringLiteral("com.example.app"), QStringLiteral("App"), QStringLiteral("2.0"),
                            base + QStringLiteral("/appcast.xml"), io.context, pool);
            QSignalSpy available(&manager, &Manager::updateAvailable);
            QSignalSpy progress(&manager, &Manager::downloadProgress);
            QSignalSpy failed(&manager, &Manager::updateFailed);
            QSignalSpy extracting(&manager, &Manager::extractProgress);
            manager.setPackageCeiling(c.ceiling);
            manager.check();
            // wait() spins the event loop and counts only signals that arrive during the call.
            ASSERT_TRUE(available.wait(15000)) << nginx.errorLog();
            manager.download();
            // Either outcome ends the wait, so a failure shows at once instead of after 20
            // seconds.
            ASSERT_TRUE(QTest::qWaitFor([&] { return manager.state() == Manager::ReadyState || !failed.isEmpty(); }, 20000));
            if (!c.failure.isEmpty()) {
                ASSERT_EQ(failed.count(), 1);
                // Both failures carry the same error code; only the text tells them apart.
                EXPECT_EQ(failed.at(0).at(0).value<Manager::Error>(), Manager::AutoUrlNetworkError);
                EXPECT_EQ(failed.at(0).at(1).toString(), c.failure);
                EXPECT_TRUE(extracting.isEmpty());
                EXPECT_FALSE(QDir(Manager::tempDirectory()).exists());
                // A digest can only be judged over the whole package, so progress must have
                // reached its full size. The ceiling case stops early and promises no such final
                // value.
                if (wrongDigest) {
                    ASSERT_FALSE(progress.isEmpty());
                    EXPECT_EQ(progress.last().at(0).toLongLong(), bytes.size());
                }
            } else {
                ASSERT_FALSE(progress.isEmpty());
                EXPECT_EQ(progress.last().at(0).toLongLong(), bytes.size());
                ASSERT_EQ(manager.state(), Manager::ReadyState);
                // The archive's own top folder, App, is kept below the extraction directory.
                QFile run(manager.extractedDirectory() + QStringLiteral("/App/bin/run"));
                ASSERT_TRUE(run.open(QIODevice::ReadOnly));
                EXPECT_EQ(run.readAll(), QByteArray(300000, 'r'));
            }
        }
        // The manager and its spies are gone by now, and the I/O thread still runs until the end
        // of this iteration.
        pool->stop();
    }
}

}  // namespace
