// The real program given a message feed and an appcast whose entities expand, both served by nginx
// on 127.0.0.1 and named with the "messages" and "appcast" options: it refuses both while it reads
// them, keeps running, and its peak memory stays far below what building them would take (about
// 900 MB for each).
#include "installed_application.h"

#include "child_process.h"
#include "expanding_xml.h"
#include "nginx_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const velmora::test::ExpandingXml& row(std::string_view what) {
    for (const auto& r : velmora::test::expandingXml())
        if (what == r.what) return r;
    throw std::logic_error("no such row");
}

void writeFile(const QString& path, const std::string& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content.data(), qint64(content.size()));
}

// The process's peak resident memory in KiB (VmHWM), 0 when it cannot be read.
qint64 peakKilobytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

TEST(ExpandingFeeds, TheProgramRefusesBothAndStaysSmall) {
    app_test::ApplicationHome home;
    ASSERT_TRUE(home.isValid());
    velmora::test::NginxServer nginx;
    const QString root = QString::fromStdString(nginx.root().string());
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(nginx.port());
    // The message feed with 3 million elements, the appcast with an attribute of 120 million characters.
    ASSERT_NO_FATAL_FAILURE(writeFile(
        root + QStringLiteral("/messages.xml"),
        velmora::test::expandingDocument(row("an element entity"), "feed",
                                         "<feed><message><id>m</id><title>T</title><content>{text}</content>"
                                         "</message></feed>")));
    ASSERT_NO_FATAL_FAILURE(writeFile(
        root + QStringLiteral("/appcast.xml"),
        velmora::test::expandingDocument(row("a text entity in an attribute"), "rss",
                                         "<rss><channel><item><title>Version 99.0</title><description>notes"
                                         "</description><sparkle:version>99.0</sparkle:version><enclosure "
                                         "url=\"https://example.test/app.zip\" md5=\"{attribute}\"/></item>"
                                         "</channel></rss>")));
    home.setSetting(QStringLiteral("Agreement/eula_v1"), true);

    base_test::ChildProcess app(app_test::buildProgram(),
                                {QStringLiteral("--messages"), base + QStringLiteral("/messages.xml"),
                                 QStringLiteral("--appcast"), base + QStringLiteral("/appcast.xml")},
                                home.environment());
    // The update check comes 10 seconds after the start, the first fetch of messages 30 seconds.
    const QString messagesRefused = QStringLiteral("message feed refused: document expands to more than 4194304 bytes");
    const QString appcastRefused = QStringLiteral("appcast refused: document expands to more than 4194304 bytes");
    QDeadlineTimer deadline(120000);
    QString logs;
    while (!deadline.hasExpired() && app.process().state() == QProcess::Running) {
        logs = home.logs();
        if (logs.contains(messagesRefused) && logs.contains(appcastRefused)) break;
        QThread::msleep(200);
    }
    ASSERT_EQ(app.process().state(), QProcess::Running) << logs.right(4000).toStdString();
    const qint64 peak = peakKilobytes(app.process().processId());
    EXPECT_TRUE(logs.contains(messagesRefused)) << logs.right(4000).toStdString();
    EXPECT_TRUE(logs.contains(appcastRefused)) << logs.right(4000).toStdString();
    // The program alone peaks near 120 MiB; building either feed took about 900 MiB more. Sanitizer
    // builds take memory of their own.
    EXPECT_GT(peak, 0);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_LT(peak, 300 * 1024) << "peak resident memory " << peak << " KiB";
#endif
    home.endReportedProcesses();
}

}  // namespace
