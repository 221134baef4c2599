// The real program given hostile message feeds and appcasts (rows of the table of hostile XML
// documents, as large as a feed may be), served by nginx on 127.0.0.1 and named with the
// "messages" and "appcast" options, beta access on: it refuses or reads each as the table says while
// it reads it (and shows a message too long for rich text as its plain text), keeps running, and its peak memory stays far
// below what building them would take.
// One start per pair of feeds, the starts side by side.
#include "installed_application.h"

#include "child_process.h"
#include "hostile_xml_qt.h"
#include "nginx_server.h"

#include "velmora/util/document_limits.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const velmora::test::FeedFrame appcastFrame{
    "rss", "<rss><channel><item><title>Version 99.0</title><description>notes {text}</description>"
           "<sparkle:version>99.0</sparkle:version><enclosure url=\"https://example.test/app.zip\" "
           "md5=\"{attribute}\"{attributes}/>{elements}</item></channel></rss>"};

const velmora::test::HostileXml& row(std::string_view what) {
    static const auto rows = velmora::test::hostileXml({"IBM037"}, velmora::test::qtEncoded);
    for (const auto& r : rows)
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

// One start: the rows of its two feeds and the lines its log shows for them. The appcast's line
// comes once for each pass (the regular one and, with beta access, the beta one).
struct Start {
    const char* messages;
    QString messagesLine;
    const char* appcast;
    QString appcastLine;
};

struct Started {
    const Start* start;
    std::unique_ptr<app_test::ApplicationHome> home;
    std::unique_ptr<velmora::test::NginxServer> nginx;
    std::unique_ptr<base_test::ChildProcess> app;
};

TEST(ExpandingFeeds, TheProgramReadsOrRefusesEachAndKeepsRunning) {
    const QString expands = QStringLiteral("document expands to more than 4194304 bytes");
    const std::vector<Start> starts{
        // The message feed with 3 million elements, the appcast with an attribute of 120 million characters.
        {"an element entity", QStringLiteral("message feed refused: ") + expands, "a text entity in an attribute",
         QStringLiteral("appcast refused: ") + expands},
        // Bad bytes in names: these once ended the program, through an exception out of the reading;
        // now the names are no XML names and the feed gives nothing.
        {"an entity referred to by a name of other bad bytes", QStringLiteral("extracted 0 messages"),
         "declared IBM037 in ASCII, the rest in it", QStringLiteral("appcast refused: document is not readable XML")},
        {"nested parameter entities declared in pairs", QStringLiteral("extracted 1 messages"),
         "one element with many attributes", QStringLiteral("appcast refused: document takes more than")},
        // Refused by the parser's memory or by what it hands over, whichever it reaches first.
        {"many defaults for one element", QStringLiteral("message feed refused: "),
         "empty entities referred to many times over", QStringLiteral("appcast refused: ") + expands},
        // A message of 4 MiB is read, delivered and shown, its title as an excerpt (the line says
        // so once, with why); attributes declared and never used are refused once the parser has
        // walked them 4 Mi times.
        {"a long text", QStringLiteral("message \"m\": its title shown as its excerpt: "),
         "attributes declared without a default and never used",
         QStringLiteral("appcast refused: document's start tags walk more than 4194304 declared attributes")},
    };
    std::vector<Started> runs;
    for (const Start& start : starts) {
        Started run{&start, std::make_unique<app_test::ApplicationHome>(), std::make_unique<velmora::test::NginxServer>(), {}};
        ASSERT_TRUE(run.home->isValid());
        const QString root = QString::fromStdString(run.nginx->root().string());
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(run.nginx->port());
        ASSERT_NO_FATAL_FAILURE(writeFile(root + QStringLiteral("/messages.xml"),
                                          row(start.messages)
                                              .make(velmora::test::kMessageFeedFrame, velmora::feedDocumentMaxBytes)
                                              .bytes));
        ASSERT_NO_FATAL_FAILURE(writeFile(root + QStringLiteral("/appcast.xml"),
                                          row(start.appcast).make(appcastFrame, velmora::feedDocumentMaxBytes).bytes));
        run.home->setSetting(QStringLiteral("Agreement/eula_v1"), true);
        run.home->setSetting(QStringLiteral("Settings/betaAccessEnabled"), true);
        run.app = std::make_unique<base_test::ChildProcess>(
            app_test::buildProgram(),
            QStringList{QStringLiteral("--messages"), base + QStringLiteral("/messages.xml"), QStringLiteral("--appcast"),
                        base + QStringLiteral("/appcast.xml")},
            run.home->environment());
        runs.push_back(std::move(run));
    }

    // The update check comes 10 seconds after the start, the first fetch of messages 30 seconds.
    for (Started& run : runs) {
        SCOPED_TRACE(std::string(run.start->messages) + " / " + run.start->appcast);
        QDeadlineTimer deadline(120000);
        QString logs;
        // A message not measured within the few seconds it waits (a busy machine) shows meanwhile
        // with a line that says so; the line of the verdict follows once it is measured.
        const auto messagesLines = [&] {
            qsizetype count = 0;
            for (const QStringView line : QStringView(logs).split(u'\n'))
                if (line.contains(run.start->messagesLine) && !line.contains(QLatin1String("not measured within"))) ++count;
            return count;
        };
        const auto done = [&] {
            return logs.count(run.start->appcastLine) >= 2 && logs.contains(QStringLiteral("extracted ")) && messagesLines() > 0;
        };
        while (!deadline.hasExpired() && run.app->process().state() == QProcess::Running) {
            logs = run.home->logs();
            if (done()) break;
            QThread::msleep(200);
        }
        QThread::msleep(500);
        logs = run.home->logs();
        ASSERT_EQ(run.app->process().state(), QProcess::Running) << logs.right(4000).toStdString();
        const qint64 peak = peakKilobytes(run.app->process().processId());
        EXPECT_EQ(messagesLines(), 1) << logs.right(4000).toStdString();
        EXPECT_EQ(logs.count(run.start->appcastLine), 2) << logs.right(4000).toStdString();
        // The program alone peaks near 120 MiB; building any of these feeds took hundreds of MiB
        // more. Sanitizer builds take memory of their own.
        EXPECT_GT(peak, 0);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        EXPECT_LT(peak, 300 * 1024) << "peak resident memory " << peak << " KiB";
#endif
    }
    for (Started& run : runs) run.home->endReportedProcesses();
}

}  // namespace
