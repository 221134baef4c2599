// What reading a hostile feed costs: every row of the table of hostile XML documents
// (sdk/tests/support/hostile_xml.h), at sizes up to the feeds' size bound, read by the two readers
// of the application (the message centre's extraction, and the appcast selection with beta access
// on: the regular pass and the beta pass), or given to the real program.
//
//   feed-bench readers [SIZE...]     each row at each size (default 65536 524288 4194304), each read
//                                    in a process of its own: processor time of the reading and the
//                                    peak of resident memory above what the process held before it
//   feed-bench program [FILTER]      the real program (zeltoimagecompressor of the build tree) with
//                                    its message feed and appcast served by nginx on 127.0.0.1, one
//                                    start per row at the size bound (rows whose family or name
//                                    holds FILTER): processor time and peak resident memory above
//                                    the program's idle, around each of the two fetches until the
//                                    program is idle again; a message delivered is followed until
//                                    the main window has drawn its notification (the probe of the
//                                    installed-application tests reports it) or its refusal is
//                                    logged, and the time from the delivery to that is given
//   feed-bench shown [CHARACTERS...] the real program given one message whose title, text and
//                                    button title are each markup of CHARACTERS characters
//                                    (default: just under the longest rich text the window lays
//                                    out), once of each kind: lists inside lists and a table inside
//                                    a table; tables of two cells nested in one another to the
//                                    deepest nesting of tables laid out; tables of four cells as
//                                    deep, with lists nested in the innermost cell to the deepest
//                                    nesting of elements laid out. The same figures, and the
//                                    time from its delivery to the first frame of the main window
//                                    that shows it
//   feed-bench offer [CHARACTERS...] the same markup as the release notes of an update the
//                                    program's appcast offers: the figures around the update
//                                    check, and the time from the update found to the offer shown
//                                    (the probe's report)
//   feed-bench layout                what laying rich text out costs, outside the program, in
//                                    processor time: Qt's document made (parsed) and laid out at
//                                    the width of the release notes, for tables, cells, lists and
//                                    blocks nested at several depths and lengths, each with what
//                                    the rich-text bounds make of it; and what the bounds' own
//                                    check and plain text cost on 4 MiB texts
//
// The family of encodings is tried in a few encodings Qt reads and the parser does not (and UTF-16,
// UTF-32, which take more bytes per character).
#include "hostile_xml_qt.h"
#include "installed_application.h"
#include "nginx_server.h"

#include "base/RichText.h"
#include "feedback/MessageCenter.h"
#include "softwareupdate/Appcast.h"
#include "velmora/util/document_limits.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTextDocument>
#include <QThread>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> encodings{"IBM037", "IBM500", "UTF-7", "UTF-16", "UTF-32", "windows-1252", "GB18030"};

std::vector<velmora::test::HostileXml> rows() { return velmora::test::hostileXml(encodings, velmora::test::qtEncoded); }

const velmora::test::FeedFrame appcastFrame{
    "rss", "<rss><channel><item><title>Version 99.0</title><link>https://example.test/download</link>"
           "<description>{text}</description><sparkle:version>99.0</sparkle:version>"
           "<enclosure url=\"https://example.test/app.zip\" md5=\"{attribute}\"{attributes}/>{elements}</item>"
           "</channel></rss>"};

// A field of /proc/<pid>/status in KiB ("VmRSS:", "VmHWM:"); 0 when it cannot be read.
long long statusKib(const std::string& pid, const std::string& field) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + field.size());
    return 0;
}

// Starts the peak of resident memory afresh at what the process holds now.
void resetPeak(const std::string& pid) { std::ofstream("/proc/" + pid + "/clear_refs") << "5"; }

// User and system time of a process in seconds, from /proc/<pid>/stat.
double cpuSeconds(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = end + 2; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += text[i];
        }
    }
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the command.
    if (fields.size() < 13) return 0;
    return double(std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str())) / double(sysconf(_SC_CLK_TCK));
}

double ownCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// --- One reading, in a process of its own ---

// A reading that runs away is ended: at a minute of processor time, or at 6 GiB of address space.
constexpr int cpuLimitSeconds = 60;
constexpr rlim_t addressSpaceLimit = rlim_t(6) << 30;

// Prints "<cpu ms> <peak KiB above the start> <outcome>".
int measure(std::size_t row, std::size_t size, const std::string& reader) {
    const rlimit processor{cpuLimitSeconds, cpuLimitSeconds};
    const rlimit space{addressSpaceLimit, addressSpaceLimit};
    setrlimit(RLIMIT_CPU, &processor);
    setrlimit(RLIMIT_AS, &space);
    const auto table = rows();
    const bool messages = reader == "messages";
    const velmora::test::HostileDocument document =
        table.at(row).make(messages ? velmora::test::kMessageFeedFrame : appcastFrame, size);
    const QByteArray bytes = QByteArray::fromStdString(document.bytes);
    Feedback::MessageCenter centre(std::shared_ptr<Feedback::RequestSender>{}, Feedback::MessageCenterLaunchParams{});
    const long long before = statusKib("self", "VmRSS:");
    resetPeak("self");
    const double start = ownCpuSeconds();
    std::string outcome;
    if (messages) {
        Feedback::MessageCenterLaunchParams launch;
        launch.platform = QStringLiteral("linux-64");
        const auto read = centre.extractMessages({bytes, launch, QDateTime::currentDateTime()});
        outcome = std::to_string(read.size()) + " messages";
    } else {
        SoftwareUpdate::AppcastInputs in;
        in.appVersion = QStringLiteral("2.0");
        in.buildPlatform = in.runPlatform = QStringLiteral("linux-64");
        in.feedUrl = QStringLiteral("https://example.test/appcast.xml");
        for (const bool beta : {false, true}) {
            in.beta = beta;
            SoftwareUpdate::Patch patch;
            QString error;
            const bool taken = SoftwareUpdate::selectPatch(bytes, in, patch, error);
            outcome = taken ? "taken" : error.isEmpty() ? "none" : error.toStdString();
        }
    }
    const double cpu = ownCpuSeconds() - start;
    std::printf("%.0f %lld %s\n", cpu * 1000, statusKib("self", "VmHWM:") - before, outcome.c_str());
    return 0;
}

int readers(std::vector<std::size_t> sizes, const char* self) {
    if (sizes.empty()) sizes = {64 * 1024, 512 * 1024, velmora::feedDocumentMaxBytes};
    const auto table = rows();
    std::printf("%-28s %-58s %8s %-9s %8s %8s  %s\n", "family", "row", "bytes", "reader", "cpu ms", "peak MB",
                "outcome");
    double worstCpu = 0;
    double worstMemory = 0;
    for (std::size_t row = 0; row < table.size(); ++row) {
        for (const std::size_t size : sizes) {
            for (const char* reader : {"messages", "appcast"}) {
                QProcess child;
                child.start(QString::fromLocal8Bit(self), {QStringLiteral("measure"), QString::number(row),
                                                           QString::number(size), QString::fromLatin1(reader)});
                if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                    const QByteArray why = child.exitStatus() == QProcess::CrashExit
                                               ? "ended by a signal (SIGXCPU at " + QByteArray::number(cpuLimitSeconds) +
                                                     " s of processor time, or out of memory at 6 GiB)"
                                               : child.readAllStandardError().right(300);
                    std::printf("%-28s %-58.58s %8zu %-9s failed: %s\n", table[row].family.c_str(),
                                table[row].what.c_str(), size, reader, why.constData());
                    std::fflush(stdout);
                    continue;
                }
                // The last line is the measure's; the readers' log lines may come before it.
                const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
                const double cpu = fields.value(0).toDouble();
                const double memory = fields.value(1).toDouble() / 1024;
                worstCpu = std::max(worstCpu, cpu);
                worstMemory = std::max(worstMemory, memory);
                std::printf("%-28s %-58.58s %8zu %-9s %8.0f %8.1f  %s\n", table[row].family.c_str(),
                            table[row].what.c_str(), size, reader, cpu, memory, fields.mid(2).join(' ').constData());
                std::fflush(stdout);
            }
        }
    }
    std::printf("worst: %.0f ms of processor time, %.1f MB of memory above the start\n", worstCpu, worstMemory);
    return 0;
}

// --- The real program ---

QString waitForLog(const app_test::ApplicationHome& home, QProcess& program, const QStringList& any, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        const QString logs = home.logs();
        for (const QString& line : any)
            if (logs.contains(line)) return line;
        QThread::msleep(50);
    }
    return {};
}

// The number of messages of the last "extracted N messages" line; -1 without one.
int extractedMessages(const QString& logs) {
    const QString marker = QStringLiteral("extracted ");
    const qsizetype at = logs.lastIndexOf(marker);
    if (at < 0) return -1;
    return logs.mid(at + marker.size()).section(u' ', 0, 0).toInt();
}

// Waits, after a delivered message, for the probe's report of its notification drawn, or for the
// line that says it is not shown: what came, with the time from the call in ms.
QString waitForShown(const app_test::ApplicationHome& home, QProcess& program, int timeoutMs) {
    QElapsedTimer since;
    since.start();
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        const QStringList shown = home.reported(QStringLiteral("notification"));
        if (!shown.isEmpty())
            return QStringLiteral("shown after %1 ms (title, text: %2 characters%3)")
                .arg(since.elapsed())
                .arg(QString(shown.first()).replace(u' ', QStringLiteral(", ")))
                .arg(home.logs().contains(QStringLiteral("shown as plain text: ")) ? QStringLiteral(", as plain text")
                                                                                     : QString());
        const QString logs = home.logs();
        const qsizetype refused = logs.indexOf(QStringLiteral("not shown: "));
        if (refused >= 0)
            return QStringLiteral("not shown, after %1 ms: %2").arg(since.elapsed()).arg(logs.mid(refused).section(u'\n', 0, 0));
        QThread::msleep(20);
    }
    return QStringLiteral("neither shown nor refused in %1 s").arg(timeoutMs / 1000);
}

// Waits, after an update was found, for the probe's report of the offer shown: what came, with the
// time from the call in ms.
QString waitForOffer(const app_test::ApplicationHome& home, QProcess& program, int timeoutMs) {
    QElapsedTimer since;
    since.start();
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        if (!home.reported(QStringLiteral("offer")).isEmpty())
            return QStringLiteral("offer shown after %1 ms%2")
                .arg(since.elapsed())
                .arg(home.logs().contains(QStringLiteral("release notes of ")) ? QStringLiteral(", without notes past the bounds")
                                                                               : QString());
        QThread::msleep(20);
    }
    return QStringLiteral("no offer shown in %1 s").arg(timeoutMs / 1000);
}

// Waits until the process spends less than a tenth of its processor time over a quarter second, for
// at most `timeoutMs`.
void waitUntilIdle(const std::string& pid, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const double before = cpuSeconds(pid);
        QThread::msleep(250);
        if (cpuSeconds(pid) - before < 0.025) return;
    }
}

// One fetch of the program: its processor time and peak memory above its idle, and what it logged.
struct Fetch {
    const char* feed;
    int before;  // ms after the start: the program idles until then
    QStringList ends;
};

struct Measured {
    double cpuMs = 0;
    double peakMb = 0;
    QString outcome;
    bool running = true;
};

// The update check comes 10 s after the start, the first fetch of messages 30 s after it.
const Fetch appcastFetch{"appcast", 8000,
                         {QStringLiteral("no update available"), QStringLiteral("update to "),
                          QStringLiteral("description: can't read xml data"),
                          QStringLiteral("description: invalid xml data")}};
const Fetch messagesFetch{"messages", 28000, {QStringLiteral("extracted ")}};

// The program started in `home` with the feeds of `nginx` ("messages.xml", "appcast.xml"), beta
// access on, measured around each fetch; `report` is called with each. `offered`: an update found is
// offered (not downloaded on its own) and followed until the offer is shown.
template <typename Report>
bool runProgram(const app_test::ApplicationHome& home, const velmora::test::NginxServer& nginx, Report report,
                bool offered = false) {
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(nginx.port());
    home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
    home.setSetting(QStringLiteral("Settings/betaAccessEnabled"), true);
    if (offered) home.setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);
    QProcess app;
    app.setProcessEnvironment(home.environment());
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(app_test::buildProgram(), {QStringLiteral("--messages"), base + QStringLiteral("/messages.xml"),
                                         QStringLiteral("--appcast"), base + QStringLiteral("/appcast.xml")});
    if (!app.waitForStarted()) return false;
    const std::string pid = std::to_string(app.processId());
    QElapsedTimer started;
    started.start();
    for (const Fetch* fetch : {&appcastFetch, &messagesFetch}) {
        QThread::msleep(std::max<qint64>(0, fetch->before - started.elapsed()));
        // The program's idle: what it holds and spends over a second before the fetch.
        const double idleStart = cpuSeconds(pid);
        QThread::msleep(1000);
        const double idleRate = cpuSeconds(pid) - idleStart;
        const long long held = statusKib(pid, "VmRSS:");
        resetPeak(pid);
        const double start = cpuSeconds(pid);
        QElapsedTimer since;
        since.start();
        QString end = waitForLog(home, app, fetch->ends, 120000);
        if (end == QStringLiteral("extracted ")) end = QStringLiteral("extracted %1").arg(extractedMessages(home.logs()));
        // A message delivered is shown (or refused) on the window's thread after the reading; so is
        // an update offered.
        if (fetch == &messagesFetch && extractedMessages(home.logs()) > 0)
            end += QStringLiteral("; ") + waitForShown(home, app, 120000);
        if (offered && fetch == &appcastFetch && end == QStringLiteral("update to "))
            end = QStringLiteral("update found; ") + waitForOffer(home, app, 120000);
        QThread::msleep(200);  // the last log line may come a little before the reading's end
        waitUntilIdle(pid, 60000);
        const double seconds = double(since.elapsed()) / 1000;
        Measured measured;
        measured.cpuMs = std::max(0.0, cpuSeconds(pid) - start - idleRate * seconds) * 1000;
        measured.peakMb = double(statusKib(pid, "VmHWM:") - held) / 1024;
        measured.running = app.state() == QProcess::Running;
        measured.outcome = !measured.running ? QStringLiteral("THE PROGRAM ENDED")
                           : end.isEmpty()   ? QStringLiteral("no outcome in time")
                                             : end;
        report(*fetch, measured);
        if (!measured.running) break;
    }
    home.endReportedProcesses();
    app.kill();
    app.waitForFinished();
    return true;
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

int program(const QString& filter) {
    const auto table = rows();
    std::printf("%-28s %-58s %-9s %8s %8s  %s\n", "family", "row", "feed", "cpu ms", "peak MB", "outcome");
    double worstCpu = 0;
    double worstMemory = 0;
    for (const auto& row : table) {
        if (!filter.isEmpty() && !QString::fromStdString(row.family + " " + row.what).contains(filter)) continue;
        app_test::ApplicationHome home;
        velmora::test::NginxServer nginx;
        const QString root = QString::fromStdString(nginx.root().string());
        for (const auto& [name, frame] :
             {std::pair{"/messages.xml", &velmora::test::kMessageFeedFrame}, std::pair{"/appcast.xml", &appcastFrame}}) {
            if (!writeFile(root + QLatin1String(name),
                           QByteArray::fromStdString(row.make(*frame, velmora::feedDocumentMaxBytes).bytes)))
                return 1;
        }
        const bool ran = runProgram(home, nginx, [&](const Fetch& fetch, const Measured& measured) {
            worstCpu = std::max(worstCpu, measured.cpuMs);
            worstMemory = std::max(worstMemory, measured.peakMb);
            std::printf("%-28s %-58.58s %-9s %8.0f %8.1f  %s\n", row.family.c_str(), row.what.c_str(), fetch.feed,
                        measured.cpuMs, measured.peakMb, measured.outcome.toUtf8().constData());
            std::fflush(stdout);
        });
        if (!ran) return 1;
    }
    std::printf("worst: %.0f ms of processor time, %.1f MB of memory above the program's idle\n", worstCpu, worstMemory);
    return 0;
}

// --- A message shown ---

QByteArray attributeValue(QByteArray text) {
    return text.replace("&", "&amp;").replace("<", "&lt;").replace("\"", "&quot;");
}

// Markup laid out in the window, at most `characters` long (one unit at least).
struct Markup {
    const char* what;
    int tables;  // how deep its tables nest
    std::string (*make)(std::size_t characters);
};

std::string filled(const std::string& unit, std::size_t characters) {
    std::string text;
    for (std::size_t i = 0; i == 0 || text.size() + unit.size() <= characters; ++i) text += unit;
    return text;
}

std::string repeated(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

// Tables of `cells` cells nested in the last cell of one another, `tables` deep, around `inner`.
std::string nestedTables(int tables, int cells, const std::string& inner) {
    const std::string open = "<table border=\"1\"><tr>" + repeated("<td>cell</td>", cells - 1) + "<td>";
    return repeated(open, tables) + inner + repeated("</td></tr></table>", tables);
}

// The deepest nesting laid out: tables of two cells nested to the bound of tables; tables of four
// cells as deep with lists nested in the innermost cell up to the bound of elements.
const Markup markups[] = {
    {"lists and tables", 2, &velmora::test::messageMarkup},
    {"tables nested to the bound", Base::RichText::maxTableNesting,
     [](std::size_t characters) { return filled(nestedTables(Base::RichText::maxTableNesting, 2, "x"), characters); }},
    {"cells, and lists in them, to the bounds", Base::RichText::maxTableNesting,
     [](std::size_t characters) {
         const int tables = Base::RichText::maxTableNesting;
         const int lists = (Base::RichText::maxNesting - 3 * tables) / 2;
         const std::string list = repeated("<ul><li>PNG<li>", lists) + "JPEG" + repeated("</ul>", lists);
         return filled(nestedTables(tables, 4, list), characters);
     }},
};

// The real program given one message whose title, text and button title are each markup of
// `characters` characters (the same in all three); its appcast names no update.
int shown(std::vector<std::size_t> sizes) {
    if (sizes.empty()) sizes = {std::size_t(Base::RichText::maxLength - 1)};
    std::printf("%-40s %10s %6s %8s %8s  %s\n", "markup", "characters", "tables", "cpu ms", "peak MB", "outcome");
    for (const std::size_t size : sizes) {
        for (const Markup& kind : markups) {
            app_test::ApplicationHome home;
            velmora::test::NginxServer nginx;
            const QString root = QString::fromStdString(nginx.root().string());
            const QByteArray markup = QByteArray::fromStdString(kind.make(size));
            const QByteArray feed = "<feed><message><id>markup-" + QByteArray::number(qulonglong(size)) +
                                    "</id><title><![CDATA[" + markup + "]]></title><content><![CDATA[" + markup +
                                    "]]></content><actions><action title=\"" + attributeValue(markup) +
                                    "\" url=\"https://example.test/notes\"/></actions></message></feed>";
            const QByteArray appcast = "<rss><channel><item><sparkle:version>1.0</sparkle:version></item></channel></rss>";
            if (!writeFile(root + QStringLiteral("/messages.xml"), feed) ||
                !writeFile(root + QStringLiteral("/appcast.xml"), appcast))
                return 1;
            const bool ran = runProgram(home, nginx, [&](const Fetch& fetch, const Measured& measured) {
                if (&fetch != &messagesFetch) return;
                std::printf("%-40s %10zu %6d %8.0f %8.1f  %s\n", kind.what, std::size_t(markup.size()), kind.tables,
                            measured.cpuMs, measured.peakMb, measured.outcome.toUtf8().constData());
                std::fflush(stdout);
            });
            if (!ran) return 1;
        }
    }
    return 0;
}

// The real program offered an update whose release notes are markup of `characters` characters;
// its message feed holds none.
int offer(std::vector<std::size_t> sizes) {
    if (sizes.empty()) sizes = {std::size_t(Base::RichText::maxLength - 1)};
    std::printf("%-40s %10s %6s %8s %8s  %s\n", "release notes", "characters", "tables", "cpu ms", "peak MB", "outcome");
    for (const std::size_t size : sizes) {
        for (const Markup& kind : markups) {
            app_test::ApplicationHome home;
            velmora::test::NginxServer nginx;
            const QString root = QString::fromStdString(nginx.root().string());
            // The notes and their spacing within the bound, as the offer lays them out.
            const QByteArray markup = QByteArray::fromStdString(kind.make(size - 64));
            const QByteArray appcast =
                "<rss><channel><item><title>Version 99.0</title><link>https://example.test/download</link>"
                "<description><![CDATA[" + markup + "]]></description><sparkle:version>99.0</sparkle:version>"
                "<enclosure url=\"https://example.test/app.zip\" md5=\"0123456789abcdef0123456789abcdef\"/></item>"
                "</channel></rss>";
            if (!writeFile(root + QStringLiteral("/messages.xml"), "<feed></feed>") ||
                !writeFile(root + QStringLiteral("/appcast.xml"), appcast))
                return 1;
            const bool ran = runProgram(home, nginx, [&](const Fetch& fetch, const Measured& measured) {
                if (&fetch != &appcastFetch) return;
                std::printf("%-40s %10zu %6d %8.0f %8.1f  %s\n", kind.what, std::size_t(markup.size()), kind.tables,
                            measured.cpuMs, measured.peakMb, measured.outcome.toUtf8().constData());
                std::fflush(stdout);
            }, true);
            if (!ran) return 1;
        }
    }
    return 0;
}

// --- Laying rich text out ---

// Processor time of this thread in ms: what the work costs, whatever else the machine runs.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QString repeatedText(const QString& unit, qsizetype count) { return unit.repeated(std::max<qsizetype>(0, count)); }

// `unit` over and over, at most `characters` long (once at least).
QString filledText(const QString& unit, qsizetype characters) {
    return repeatedText(unit, std::max<qsizetype>(1, characters / unit.size()));
}

// `open` `depth` times around "x", then `close` as often (none: left open).
QString nestedText(const QString& open, int depth, const QString& close) {
    return repeatedText(open, depth) + QStringLiteral("x") + repeatedText(close, depth);
}

QString verdict(const Base::RichText::Check& check) {
    if (check.tooLong()) return QStringLiteral("too long");
    if (check.nesting > Base::RichText::maxNesting) return QStringLiteral("elements too deep");
    if (check.tables > Base::RichText::maxTableNesting) return QStringLiteral("tables too deep");
    return QStringLiteral("passes (%1 elements, %2 tables deep)").arg(check.nesting).arg(check.tables);
}

int layout() {
    const QString table = QStringLiteral("<table><tr><td>");
    const QString twoCells = QStringLiteral("<table border=\"1\"><tr><td>a</td><td>");
    const QString tableEnd = QStringLiteral("</td></tr></table>");
    struct Row {
        QString what;
        QString markup;
    };
    std::vector<Row> rows;
    for (const qsizetype length : {qsizetype(4096), Base::RichText::maxLength - 1, qsizetype(65536)}) {
        for (int depth = 1; depth <= 10; ++depth) {
            if (length == 65536 && depth > 6) break;
            rows.push_back({QStringLiteral("tables, one cell, %1 deep").arg(depth),
                            filledText(nestedText(table, depth, tableEnd), length)});
            rows.push_back({QStringLiteral("tables, two cells, %1 deep").arg(depth),
                            filledText(nestedText(twoCells, depth, tableEnd), length)});
        }
        for (const int depth : {8, 32, 128, 1000}) {
            rows.push_back({QStringLiteral("lists, %1 deep (%2 elements)").arg(depth).arg(2 * depth),
                            filledText(nestedText(QStringLiteral("<ul><li>"), depth, QStringLiteral("</li></ul>")), length)});
            rows.push_back({QStringLiteral("blocks, %1 deep").arg(depth),
                            filledText(nestedText(QStringLiteral("<div>"), depth, QStringLiteral("</div>")), length)});
        }
        rows.push_back({QStringLiteral("lists left open"), filledText(QStringLiteral("<ul><li>x"), length)});
        rows.push_back({QStringLiteral("bold left open"), filledText(QStringLiteral("<b>x"), length)});
        rows.push_back({QStringLiteral("cells of one row"),
                        QStringLiteral("<table><tr>") + filledText(QStringLiteral("<td>x</td>"), length - 32) +
                            QStringLiteral("</tr></table>")});
        rows.push_back({QStringLiteral("rows of one cell"),
                        QStringLiteral("<table>") + filledText(QStringLiteral("<tr><td>x</td></tr>"), length - 32) +
                            QStringLiteral("</table>")});
        rows.push_back({QStringLiteral("tables one after another in a table"),
                        QStringLiteral("<table>") + repeatedText(QStringLiteral("<table><tr><td>x</table>"), 12) +
                            filledText(QStringLiteral(" "), length - 7 - 12 * 24)});
    }
    std::printf("processor time of the thread, in ms\n%-40s %10s %10s %10s  %s\n", "markup", "characters", "parse",
                "layout", "the bounds");
    {
        QTextDocument fonts;  // the fonts are loaded before the first row
        fonts.setHtml(QStringLiteral("<b>x</b>"));
        fonts.documentLayout()->documentSize();
    }
    for (const Row& row : rows) {
        const double start = threadCpuMs();
        QTextDocument document;
        document.setHtml(row.markup);
        const double parsed = threadCpuMs() - start;
        document.setTextWidth(460);  // the release notes' width
        document.documentLayout()->documentSize();
        const double laid = threadCpuMs() - start - parsed;
        std::printf("%-40s %10lld %10.1f %10.1f  %s\n", qPrintable(row.what), static_cast<long long>(row.markup.size()),
                    parsed, laid, qPrintable(verdict(Base::RichText::check(row.markup))));
        std::fflush(stdout);
    }
    // The bounds themselves on the largest texts a feed hands over.
    const qsizetype large = 4 * 1024 * 1024;
    const Row hostile[] = {
        {QStringLiteral("tables left open"), filledText(table, large)},
        {QStringLiteral("tables left open around a word"), filledText(table, large - 4) + QStringLiteral("word")},
        {QStringLiteral("bold left open"), filledText(QStringLiteral("<b>x"), large)},
        {QStringLiteral("text"), QString(large, u'x')},
    };
    std::printf("\n%-40s %10s %10s %12s  %s\n", "4 MiB of", "characters", "check", "plain text", "plain text");
    for (const Row& row : hostile) {
        double start = threadCpuMs();
        const Base::RichText::Check check = Base::RichText::check(row.markup);
        const double checked = threadCpuMs() - start;
        start = threadCpuMs();
        const std::optional<QString> plain = Base::RichText::plainText(row.markup);
        const double plained = threadCpuMs() - start;
        std::printf("%-40s %10lld %10.3f %12.1f  %s\n", qPrintable(row.what), static_cast<long long>(row.markup.size()),
                    checked, plained,
                    plain ? qPrintable(QStringLiteral("%1 characters").arg(plain->size()))
                          : qPrintable(verdict(check) + QStringLiteral(", and as plain text")));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "layout") {
        // Fonts need a GUI application; no window is opened.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        return layout();
    }
    QCoreApplication application(argc, argv);
    if (mode == "measure" && argc == 5) return measure(std::stoul(argv[2]), std::stoul(argv[3]), argv[4]);
    if (mode == "readers") {
        std::vector<std::size_t> sizes;
        for (int i = 2; i < argc; ++i) sizes.push_back(std::stoul(argv[i]));
        return readers(sizes, argv[0]);
    }
    if (mode == "program") return program(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    if (mode == "shown" || mode == "offer") {
        std::vector<std::size_t> sizes;
        for (int i = 2; i < argc; ++i) sizes.push_back(std::stoul(argv[i]));
        return mode == "shown" ? shown(sizes) : offer(sizes);
    }
    std::fprintf(stderr, "usage: feed-bench readers [SIZE...] | feed-bench program [FILTER] | feed-bench shown "
                         "[CHARACTERS...] | feed-bench offer [CHARACTERS...] | feed-bench layout\n");
    return 2;
}
