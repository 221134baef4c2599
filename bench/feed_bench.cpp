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
//   feed-bench shown [FILTER]        the real program on a display of its own (Xvfb), given one
//                                    message whose text is a row of the table of outside rich text
//                                    (the hostile shapes, "Hello", the costliest rich text the
//                                    bounds let through, the largest real texts, texts laid out
//                                    wider than a notification; rows whose name
//                                    holds FILTER): the longest hold of its window's thread
//                                    (window-ping --thread, built beside this program) while the
//                                    message is delivered and shown and while the control panel
//                                    opens to show it after a restart, the processor time the
//                                    program and its children (the measuring process) spent over
//                                    each, the time of that restart to the main window's first frame
//                                    (the stored notification is read before it), and the form each
//                                    field was shown in as the program logged it; with
//                                    FEED_BENCH_GRAPHICS=opengl the program draws with OpenGL and the
//                                    basic render loop
//   feed-bench offer [FILTER]        the same with the rows as the release notes of an update the
//                                    program's appcast offers (one version for each description):
//                                    the longest hold until the offer has shown, and the processor
//                                    time of the program and its children over it
//   feed-bench panel [FILTER]        the real program on a display of its own with many kept
//                                    notifications (200 of "Hello", 200 of a 20 KB changelog, one of
//                                    3,000 distinct ideographs and seven of 1,000; "Hello" alone
//                                    first, and the rows whose name holds FILTER), measured by the
//                                    program, with each renderer (its own choice, OpenGL with the
//                                    basic render loop): the longest hold of its window's thread
//                                    while the control panel opens and shows them, against Hello
//                                    alone, and while the wheel turns the list to its end
//   feed-bench worker [ROUNDS]       the real measuring process: the first trial of a worker just
//                                    forked, and the two after it, of the 200 KB changelog as a
//                                    message (default 5 rounds, each with a new worker)
//   feed-bench layout [bounds|table|FILTER]
//                                    in this process, through the real views (the notification card
//                                    of the application's views in an offscreen window, the update
//                                    offer): the processor time of the window's thread and the
//                                    number of layouts of the card's title and text for markup
//                                    around the bounds of outside rich text laid out as it stands
//                                    ("bounds"), and for each row of the table rebuilt and shown as
//                                    a message's text, as its title and as release notes ("table")
//
// The family of encodings is tried in a few encodings Qt reads and the parser does not (and UTF-16,
// UTF-32, which take more bytes per character).
#include "hostile_xml_qt.h"
#include "installed_application.h"
#include "nginx_server.h"

#include "hostile_markup.h"

#include "base/OutsideText.h"
#include "base/RichText.h"
#include "feedback/MessageCenter.h"
#include "mvvm/MetaTypeInit.h"
#include "notification/Notification.h"
#include "softwareupdate/Appcast.h"
#include "softwareupdate/UpdateView.h"
#include "velmora/util/document_limits.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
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

// The fields of /proc/<pid>/stat after the command (the state is the first); none for a process that
// has gone.
std::vector<std::string> statFields(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto end = text.rfind(')');
    if (end == std::string::npos || end + 2 > text.size()) return {};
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
    return fields;
}

// The sum of the fields of /proc/<pid>/stat numbered from `first` to `last` (1 for the pid), clock
// ticks in seconds; 0 for a process that has gone.
double statSeconds(const std::string& pid, std::size_t first, std::size_t last) {
    const std::vector<std::string> fields = statFields(pid);
    if (fields.size() < last - 2) return 0;
    long long ticks = 0;
    for (std::size_t i = first; i <= last; ++i) ticks += std::atoll(fields[i - 3].c_str());
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// User and system time of a process in seconds (utime and stime, fields 14 and 15).
double cpuSeconds(const std::string& pid) { return statSeconds(pid, 14, 15); }

// User and system time in seconds of a process, of each of its live descendants (found through
// /proc/<pid>/task/*/children), and of the children each has reaped (cutime and cstime, fields 16
// and 17): a child that ends between two samples is counted in its parent's. A process that ends
// while it is read is left out.
double treeCpuSeconds(const std::string& pid) {
    double seconds = statSeconds(pid, 14, 17);
    const QDir tasks(QString::fromStdString("/proc/" + pid + "/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream children(tasks.filePath(task).toStdString() + "/children");
        for (std::string child; children >> child;) seconds += treeCpuSeconds(child);
    }
    return seconds;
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

// Waits, after a delivered message, for the probe's report of its notification drawn: what came,
// with the time from the call in ms.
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
        QThread::msleep(20);
    }
    return QStringLiteral("NOT SHOWN in %1 s").arg(timeoutMs / 1000);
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
// access on, measured around each fetch; `report` is called with each.
template <typename Report>
bool runProgram(const app_test::ApplicationHome& home, const velmora::test::NginxServer& nginx, Report report) {
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(nginx.port());
    home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
    home.setSetting(QStringLiteral("Settings/betaAccessEnabled"), true);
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
        // A message delivered is shown on the window's thread after the reading.
        if (fetch == &messagesFetch && extractedMessages(home.logs()) > 0)
            end += QStringLiteral("; ") + waitForShown(home, app, 120000);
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

// --- Outside rich text: the table of shapes ---

// A message's text or an update's release notes, as the table gives it.
struct RichRow {
    QString what;
    QStringList descriptions;  // a message's text: the one
    bool everywhere = false;   // a message's title and button title as well
    QString systemVersion;     // release notes: the minimum system version of the newest
};

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// The costliest rich texts the bounds let through, each at a bound: the most cells in tables two
// deep, the longest markup of lists nested 30 deep; and 16 Ki runs of one script and direction.
std::vector<RichRow> costliestRows() {
    namespace RichText = Base::RichText;
    return {
        {QStringLiteral("the costliest rich text: tables two deep of the most cells"),
         {fromStd(velmora::test::tablesOfCells(RichText::maxCells, RichText::maxTableNesting))}},
        {QStringLiteral("the costliest rich text: the longest lists 30 deep of the most blocks"),
         {fromStd(velmora::test::nestedListsMarkup(std::size_t(RichText::maxLength), 15, std::size_t(RichText::maxBlocks)))}},
        {QStringLiteral("the costliest rich text: the most runs of one script"),
         {fromStd(velmora::test::alternatingScripts(std::size_t(16 * 1024)))}},
    };
}

// `count` ideographs, each once, from the `from`th of the block of unified ideographs on.
QString distinctIdeographs(int from, int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(char16_t(0x4E00 + from + i));
    return text;
}

// The hostile shapes, "Hello", and the largest real texts, as a message's text.
std::vector<RichRow> messageRows() {
    std::vector<RichRow> rows{{QStringLiteral("Hello"), {fromStd(velmora::test::helloMarkup())}},
                              {QStringLiteral("Hello as title, text and button title"), {fromStd(velmora::test::helloMarkup())}, true}};
    for (const auto& shape : velmora::test::hostileMarkup()) {
        rows.push_back({fromStd(shape.what), {fromStd(shape.markup)}});
        rows.push_back({fromStd(shape.what) + QStringLiteral(" as title, text and button title"), {fromStd(shape.markup)}, true});
    }
    for (const RichRow& costliest : costliestRows()) {
        rows.push_back(costliest);
        rows.push_back({costliest.what + QStringLiteral(" as title, text and button title"), costliest.descriptions, true});
    }
    rows.push_back({QStringLiteral("a 41.5 K changelog"), {fromStd(velmora::test::changelogMarkup(41500))}});
    rows.push_back({QStringLiteral("a 200 KB changelog"), {fromStd(velmora::test::changelogMarkup(200 * 1024))}});
    rows.push_back({QStringLiteral("a Japanese changelog of 40 versions, 480 items"),
                    {fromStd(velmora::test::changelogOfVersions(velmora::test::Language::Japanese, 40, 12))}});
    // Text of many distinct characters: each glyph is made once, as the window first draws it.
    for (const int count : {3000, 8407}) {
        const QString text = distinctIdeographs(0, count);
        rows.push_back({QStringLiteral("%1 distinct ideographs").arg(count), {text}});
        rows.push_back({QStringLiteral("%1 distinct ideographs as title, text and button title").arg(count), {text}, true});
    }
    rows.push_back({QStringLiteral("100 list items"), {fromStd(velmora::test::listMarkup(100))}});
    rows.push_back({QStringLiteral("20 paragraphs"), {fromStd(velmora::test::paragraphsMarkup(20))}});
    for (const auto& shape : velmora::test::wideMarkup()) rows.push_back({fromStd(shape.what), {fromStd(shape.markup)}});
    rows.push_back({QStringLiteral("3.9 MB of changelog"), {fromStd(velmora::test::changelogMarkup(3900000))}});
    return rows;
}

// Release notes: the hostile shapes as a description, and real notes.
std::vector<RichRow> notesRows() {
    std::vector<RichRow> rows{{QStringLiteral("Hello"), {fromStd(velmora::test::helloMarkup())}}};
    for (const auto& shape : velmora::test::hostileMarkup()) rows.push_back({fromStd(shape.what), {fromStd(shape.markup)}});
    rows.push_back({QStringLiteral("a 9.6 K note of 100 list items"), {fromStd(velmora::test::listMarkup(100))}});
    for (const int count : {30, 60}) {
        RichRow versions{QStringLiteral("%1 versions of 1-3 KB").arg(count), {}};
        for (const std::string& note : velmora::test::versionNotes(count)) versions.descriptions << fromStd(note);
        rows.push_back(versions);
    }
    rows.push_back({QStringLiteral("one 41.5 K changelog"), {fromStd(velmora::test::changelogMarkup(41500))}});
    rows.push_back({QStringLiteral("a 200 KB changelog"), {fromStd(velmora::test::changelogMarkup(200 * 1024))}});
    for (const RichRow& costliest : costliestRows()) rows.push_back(costliest);
    // Rich notes at their bounds, then plain text at its own.
    rows.push_back({QStringLiteral("the costliest notes: the longest lists, then the most runs as plain text"),
                    {fromStd(velmora::test::nestedListsMarkup(std::size_t(Base::RichText::maxLength) - 1024, 15,
                                                                  std::size_t(Base::RichText::maxBlocks) - 30)),
                     QStringLiteral("<b>").repeated(40) +
                         fromStd(velmora::test::alternatingScripts(std::size_t(32 * 1024)))}});
    RichRow longer{QStringLiteral("1.6 MB of notes: 120 versions of 13 KB"), {}};
    for (int i = 0; i < 120; ++i) longer.descriptions << fromStd(velmora::test::changelogMarkup(13000));
    rows.push_back(longer);
    RichRow whole{QStringLiteral("3.9 MB of notes: 300 versions of 13 KB"), {}};
    for (int i = 0; i < 300; ++i) whole.descriptions << fromStd(velmora::test::changelogMarkup(13000));
    rows.push_back(whole);
    // A minimum system version of 256 Ki Hangul syllables without a blank, beside real notes.
    RichRow banner{QStringLiteral("30 versions of 1-3 KB, 256 Ki Hangul as minimum system version"), {}};
    for (const std::string& note : velmora::test::versionNotes(30)) banner.descriptions << fromStd(note);
    for (int i = 0; i < 256 * 1024; ++i) banner.systemVersion += QChar(char16_t(0xAC00 + (i * 7919) % 11172));
    rows.push_back(banner);
    return rows;
}

bool matches(const RichRow& row, const QString& filter) { return filter.isEmpty() || row.what.contains(filter); }

// --- The real program on a display of its own ---

using Display = app_test::XvfbDisplay;
using app_test::messageFeed;
using app_test::onDisplay;

// The threads that pass a ping to the program's window and back (window-ping --thread): its
// window's thread, the thread that reads its display connection, its scene's render thread, and
// the display server.
QStringList pingThreads(qint64 program, const Display& display) {
    QStringList arguments{QStringLiteral("--thread"), QString::number(program), QStringLiteral("--thread"),
                          QString::number(display.pid())};
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(program));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly)) continue;
        const QByteArray name = comm.readAll().trimmed();
        if (name == "QXcbEventQueue" || name == "QSGRenderThread") arguments << QStringLiteral("--thread") << task;
    }
    return arguments;
}

// window-ping on the program's main window while it runs: the longest hold of the window's thread,
// the threads' time queued for a processor taken out.
class Ping {
public:
    Ping(const Display& display, const QString& window, const QStringList& threads) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        ping_.setProcessEnvironment(environment);
        ping_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/window-ping"),
                    QStringList{window, QStringLiteral("600"), QStringLiteral("20")} + threads);
        ping_.waitForStarted();
    }
    // Stops it: the longest hold in ms, -1 when it gave none.
    qint64 stop() {
        // A probe that never started has no process id: 0 would signal this program's own group.
        const qint64 pid = ping_.processId();
        if (pid <= 0) return -1;
        ::kill(pid_t(pid), SIGTERM);
        ping_.waitForFinished(60000);
        const QString out = QString::fromUtf8(ping_.readAllStandardOutput());
        const qsizetype held = out.lastIndexOf(QStringLiteral("held "));
        return held < 0 ? -1 : out.mid(held + 5).section(u' ', 0, 0).toLongLong();
    }

private:
    QProcess ping_;
};

// The program of `home` started on the display with the feeds of `nginx`, its main window shown.
struct OnScreen {
    std::unique_ptr<QProcess> app;
    QString window;
    qint64 startMs = -1;  // from the start to the main window's first frame
};

// The program of `home` started on the display with `arguments` and the environment's variables
// and those of `extra`, its main window shown.
OnScreen startOnDisplay(const app_test::ApplicationHome& home, const QStringList& arguments, const Display& display,
                        const QProcessEnvironment& extra = {}) {
    OnScreen started{std::make_unique<QProcess>(), {}};
    QProcessEnvironment environment = home.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(extra);
    started.app->setProcessEnvironment(environment);
    started.app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    started.app->setStandardOutputFile(QProcess::nullDevice());
    const qsizetype windowsBefore = home.reported(QStringLiteral("window")).size();
    started.app->start(app_test::buildProgram(), arguments);
    QElapsedTimer clock;
    clock.start();
    if (!started.app->waitForStarted()) return started;
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired() && started.app->state() == QProcess::Running &&
           home.reported(QStringLiteral("window")).size() == windowsBefore)
        QThread::msleep(10);
    if (home.reported(QStringLiteral("window")).size() > windowsBefore) started.startMs = clock.elapsed();
    while (!deadline.hasExpired() && started.app->state() == QProcess::Running && started.window.isEmpty()) {
        started.window = onDisplay(display, QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("^Zelto Image Compressor$")})
                             .section(u'\n', 0, 0);
        if (started.window.isEmpty()) QThread::msleep(100);
    }
    return started;
}

// The program of `home` started on the display with the feeds of `nginx`; with FEED_BENCH_GRAPHICS
// naming a graphics API ("opengl"), drawn with it by the basic render loop.
OnScreen startOnDisplay(const app_test::ApplicationHome& home, const velmora::test::NginxServer& nginx,
                        const Display& display) {
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(nginx.port());
    QProcessEnvironment extra;
    if (const QString api = qEnvironmentVariable("FEED_BENCH_GRAPHICS"); !api.isEmpty()) {
        extra.insert(QStringLiteral("QSG_RHI_BACKEND"), api);
        extra.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
    }
    return startOnDisplay(home,
                          {QStringLiteral("--messages"), base + QStringLiteral("/messages.xml"), QStringLiteral("--appcast"),
                           base + QStringLiteral("/appcast.xml")},
                          display, extra);
}

void endProgram(OnScreen& started) {
    if (!started.app) return;
    started.app->terminate();
    if (!started.app->waitForFinished(30000)) {
        started.app->kill();
        started.app->waitForFinished();
    }
}

// Opens the control panel: a click on its button at the top right of the main window, as the
// window is laid out at its first size.
void openPanel(const Display& display, const QString& window) {
    const QString geometry = onDisplay(display, QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
    const qsizetype at = geometry.indexOf(QStringLiteral("Geometry: "));
    const int width = at < 0 ? 900 : geometry.mid(at + 10).section(u'x', 0, 0).toInt();
    onDisplay(display, QStringLiteral("xdotool"),
              {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(width - 55),
               QStringLiteral("77"), QStringLiteral("click"), QStringLiteral("1")});
}

// With FEED_BENCH_SHOTS naming a folder, the screen as a picture there, named after the row.
void screenshot(const Display& display, const QString& row, const QString& moment) {
    const QString folder = qEnvironmentVariable("FEED_BENCH_SHOTS");
    if (folder.isEmpty()) return;
    QString name = row + QStringLiteral(" - ") + moment;
    name.replace(u'/', u'_');
    onDisplay(display, QStringLiteral("import"),
              {QStringLiteral("-window"), QStringLiteral("root"), folder + u'/' + name + QStringLiteral(".png")});
}

QByteArray appcastOf(const QStringList& descriptions, const QString& systemVersion = QString()) {
    QByteArray items;
    for (qsizetype i = 0; i < descriptions.size(); ++i) {
        const QByteArray version = "99." + QByteArray::number(descriptions.size() - i);
        const QByteArray system = i == 0 && !systemVersion.isEmpty()
                                      ? " sparkle:minimumSystemVersion=\"" + systemVersion.toHtmlEscaped().toUtf8() + "\""
                                      : QByteArray();
        items += "<item><title>Version " + version + "</title><link>https://example.test/download</link><description><![CDATA[" +
                 descriptions[i].toUtf8() + "]]></description><sparkle:version>" + version +
                 "</sparkle:version><enclosure url=\"https://example.test/app.zip\"" + system +
                 " md5=\"0123456789abcdef0123456789abcdef\"/></item>";
    }
    return "<rss xmlns:sparkle=\"x\"><channel>" + items + "</channel></rss>";
}

const QByteArray noUpdate = "<rss><channel><item><sparkle:version>1.0</sparkle:version></item></channel></rss>";

// The forms the program logged it showed outside text in, for the fields not shown in their fullest
// form ("text plain form, button title excerpt"); "fullest" when every field was.
QString shownForms(const QString& logs) {
    const QString field = QStringLiteral(": its ");
    QStringList forms;
    for (const QString& line : logs.split(u'\n')) {
        // What showed while a text was measured past the time its view waits is not its verdict.
        if (line.contains(QStringLiteral("not measured within"))) continue;
        // "its text shown as its plain form", or, for fields one after another, "its description 31
        // to description 120 shown as their excerpts".
        for (const QString form : {QStringLiteral(" shown as its "), QStringLiteral(" shown as their ")}) {
            const qsizetype at = line.indexOf(form);
            const qsizetype name = line.lastIndexOf(field, at);
            if (at < 0 || name < 0) continue;
            const QString shown = line.mid(name + field.size(), at - name - field.size()) + u' ' +
                                  line.mid(at + form.size()).section(u':', 0, 0);
            if (!forms.contains(shown)) forms.append(shown);
        }
    }
    return forms.isEmpty() ? QStringLiteral("fullest") : forms.join(QStringLiteral(", "));
}

// Each row as a message's text (its title "Notes", its button "Open", or the row's too), through
// the real program on a display of its own: the longest hold of the window's thread while the
// message is delivered and shown; after a restart, the time from the start to the main window's
// first frame (the stored notification is read before the window is made); and the longest hold
// while the control panel opens and shows it in the full list.
int shown(const QString& filter) {
    Display display;
    if (display.name().isEmpty()) {
        std::fprintf(stderr, "feed-bench: Xvfb did not start\n");
        return 1;
    }
    std::printf("the window's longest hold in ms, the threads' time queued for a processor taken out (delivery, panel);\n"
                "the processor time of the program and its children over each in ms (cpu);\n"
                "the time from a start to the main window's first frame in ms (reload)\n");
    std::printf("%-58s %9s %9s %7s %9s %9s %7s  %s\n", "message text", "chars", "delivery", "cpu", "reload", "panel", "cpu",
                "shown");
    for (const RichRow& row : messageRows()) {
        if (!matches(row, filter)) continue;
        app_test::ApplicationHome home;
        velmora::test::NginxServer nginx;
        const QString root = QString::fromStdString(nginx.root().string());
        const QString& text = row.descriptions.first();
        if (!writeFile(root + QStringLiteral("/messages.xml"),
                       messageFeed(row.everywhere ? text : QStringLiteral("Notes"), text,
                                   row.everywhere ? text : QStringLiteral("Open"))) ||
            !writeFile(root + QStringLiteral("/appcast.xml"), noUpdate))
            return 1;
        home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
        qint64 delivery = -1;
        qint64 reload = -1;
        qint64 panel = -1;
        qint64 deliveryCpu = -1;
        qint64 panelCpu = -1;
        QString outcome;
        {
            OnScreen started = startOnDisplay(home, nginx, display);
            if (started.window.isEmpty()) {
                outcome = QStringLiteral("no main window");
            } else {
                // The first fetch of messages comes 30 s after the start; the ping starts once the
                // start's own work is done.
                QThread::msleep(8000);
                const std::string pid = std::to_string(started.app->processId());
                const double cpuStart = treeCpuSeconds(pid);
                Ping ping(display, started.window, pingThreads(started.app->processId(), display));
                QDeadlineTimer shownIn(120000);
                while (!shownIn.hasExpired() && home.reportedBy(started.app->processId(), QStringLiteral("notification")).isEmpty())
                    QThread::msleep(50);
                const bool seen = !home.reportedBy(started.app->processId(), QStringLiteral("notification")).isEmpty();
                QThread::msleep(3000);
                delivery = ping.stop();
                deliveryCpu = qint64((treeCpuSeconds(pid) - cpuStart) * 1000);
                screenshot(display, row.what, QStringLiteral("delivered"));
                outcome = seen ? shownForms(home.logs()) : QStringLiteral("NOT SHOWN");
            }
            endProgram(started);
        }
        const qsizetype logsBefore = home.logs().size();
        {
            // Started again: the stored notification is read before the main window is made (the
            // time to its first frame is given), then shown when the panel opens.
            OnScreen started = startOnDisplay(home, nginx, display);
            reload = started.startMs;
            if (!started.window.isEmpty()) {
                QThread::msleep(3000);
                const std::string pid = std::to_string(started.app->processId());
                const double cpuStart = treeCpuSeconds(pid);
                Ping ping(display, started.window, pingThreads(started.app->processId(), display));
                QThread::msleep(1000);
                openPanel(display, started.window);
                QDeadlineTimer shownIn(60000);
                while (!shownIn.hasExpired() && home.reportedBy(started.app->processId(), QStringLiteral("notification")).isEmpty())
                    QThread::msleep(50);
                QThread::msleep(3000);
                panel = ping.stop();
                panelCpu = qint64((treeCpuSeconds(pid) - cpuStart) * 1000);
                screenshot(display, row.what, QStringLiteral("panel"));
                const QStringList inPanel = home.reportedBy(started.app->processId(), QStringLiteral("notification"));
                if (inPanel.isEmpty())
                    outcome += QStringLiteral("; NOT SHOWN IN THE PANEL");
                else
                    outcome += QStringLiteral("; after a restart %1 (title, text: %2 characters)")
                                   .arg(shownForms(home.logs().mid(logsBefore)), QString(inPanel.last()).replace(u' ', QStringLiteral(", ")));
            }
            endProgram(started);
        }
        home.endReportedProcesses();
        std::printf("%-58s %9lld %9lld %7lld %9lld %9lld %7lld  %s\n", qPrintable(row.what.left(58)),
                    static_cast<long long>(row.descriptions.first().size()), static_cast<long long>(delivery),
                    static_cast<long long>(deliveryCpu), static_cast<long long>(reload), static_cast<long long>(panel),
                    static_cast<long long>(panelCpu), qPrintable(outcome));
        std::fflush(stdout);
    }
    return 0;
}

// Each row as the release notes of an update the program's appcast offers (one version for each
// description), through the real program on a display of its own: the longest hold of the window's
// thread from before the update check until the offer has shown.
int offer(const QString& filter) {
    // The offer stays on the screen (the probe does not install from it); the homes take it from
    // this process's environment.
    qputenv("UPDATE_PROBE_KEEP_OFFER", "1");
    Display display;
    if (display.name().isEmpty()) {
        std::fprintf(stderr, "feed-bench: Xvfb did not start\n");
        return 1;
    }
    std::printf("the window's longest hold in ms, the threads' time queued for a processor taken out (offer);\n"
                "the processor time of the program and its children over it in ms (cpu)\n");
    std::printf("%-58s %9s %6s %9s %7s  %s\n", "release notes", "chars", "notes", "offer", "cpu", "shown");
    for (const RichRow& row : notesRows()) {
        if (!matches(row, filter)) continue;
        app_test::ApplicationHome home;
        velmora::test::NginxServer nginx;
        const QString root = QString::fromStdString(nginx.root().string());
        const QByteArray appcast = appcastOf(row.descriptions, row.systemVersion);
        if (!writeFile(root + QStringLiteral("/messages.xml"), "<feed></feed>") ||
            !writeFile(root + QStringLiteral("/appcast.xml"), appcast))
            return 1;
        home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
        home.setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);
        qint64 held = -1;
        qint64 cpu = -1;
        QString outcome = QStringLiteral("no main window");
        OnScreen started = startOnDisplay(home, nginx, display);
        if (!started.window.isEmpty()) {
            // The update check comes 10 s after the start.
            QThread::msleep(3000);
            const std::string pid = std::to_string(started.app->processId());
            const double cpuStart = treeCpuSeconds(pid);
            Ping ping(display, started.window, pingThreads(started.app->processId(), display));
            const bool seen = home.waitForReport(QStringLiteral("offer A new version of Zelto Image Compressor is available!"), 120000) != 0;
            QThread::msleep(2000);
            held = ping.stop();
            cpu = qint64((treeCpuSeconds(pid) - cpuStart) * 1000);
            screenshot(display, row.what, QStringLiteral("offer"));
            outcome = seen ? shownForms(home.logs()) : QStringLiteral("NO OFFER");
        }
        endProgram(started);
        home.endReportedProcesses();
        std::printf("%-58s %9lld %6lld %9lld %7lld  %s\n", qPrintable(row.what.left(58)), static_cast<long long>(appcast.size()),
                    static_cast<long long>(row.descriptions.size()), static_cast<long long>(held), static_cast<long long>(cpu),
                    qPrintable(outcome));
        std::fflush(stdout);
    }
    return 0;
}

// --- The control panel over many kept notifications ---

// Notifications kept by the program: each text once (the title "Notes"), a minute apart, newest
// first, each stored `copies` times.
struct PanelRow {
    QString what;
    QStringList texts;
    int copies = 1;
};

std::vector<PanelRow> panelRows() {
    PanelRow ideographs{QStringLiteral("one row of 3,000 distinct ideographs, then 7 of 1,000"), {distinctIdeographs(0, 3000)}};
    for (int row = 0; row < 7; ++row) ideographs.texts << distinctIdeographs(3000 + row * 1000, 1000);
    return {
        {QStringLiteral("Hello"), {fromStd(velmora::test::helloMarkup())}},
        {QStringLiteral("200 rows of Hello"), {fromStd(velmora::test::helloMarkup())}, 200},
        {QStringLiteral("200 rows of a 20 KB changelog"), {fromStd(velmora::test::changelogMarkup(20 * 1024))}, 200},
        ideographs,
    };
}

// The program's own choice (the software renderer where OpenGL is drawn by the processor), and
// OpenGL with the basic render loop.
struct PanelRenderer {
    const char* name;
    const char* graphicsApi;
};
const PanelRenderer panelRenderers[] = {{"its choice", nullptr}, {"opengl", "opengl"}};

// The probe's last line about the control panel's list from `pid`, or nothing.
QString lastPanel(const app_test::ApplicationHome& home, qint64 pid) {
    const QStringList lines = home.reportedBy(pid, QStringLiteral("panel"));
    return lines.isEmpty() ? QString() : lines.last();
}
// Its number of rows, whether it is at its end, and the cards it has made.
int panelField(const QString& line, const QString& name) {
    const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    const qsizetype at = fields.indexOf(name);
    return at < 0 || at + 1 >= fields.size() ? -1 : fields[at + 1].toInt();
}
int panelCards(const QString& line) {
    const qsizetype at = line.indexOf(QStringLiteral(" cards"));
    return at < 0 ? -1 : int(line.mid(at + 6).split(u' ', Qt::SkipEmptyParts).size());
}

// Waits up to `ms` for the probe's "panel" lines of `pid` to stop changing for a second.
void panelAtRest(const app_test::ApplicationHome& home, qint64 pid, int ms) {
    QDeadlineTimer deadline(ms);
    for (QString before = QStringLiteral("-"); !deadline.hasExpired() && before != lastPanel(home, pid);) {
        before = lastPanel(home, pid);
        QThread::msleep(1000);
    }
}

// The rows stored in a home of their own and measured by the program (its first start makes the
// database; the next, the control panel opened, measures the rows and keeps their forms), then
// copied.
bool keepPanelRow(const app_test::ApplicationHome& home, const Display& display, const PanelRow& row) {
    home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
    if (!app_test::runUntil(
            home, "<feed></feed>",
            [&home](qint64 pid) {
                return !home.reportedBy(pid, QStringLiteral("window")).isEmpty() &&
                       !app_test::StoredNotifications::file(home).isEmpty();
            },
            120000))
        return false;
    const qint64 newest = QDateTime::currentSecsSinceEpoch() - 60;
    {
        app_test::StoredNotifications stored(home);
        for (qsizetype i = 0; i < row.texts.size(); ++i)
            if (!stored.add(QStringLiteral("Notes"), row.texts[i], newest - 60 * i)) return false;
    }
    const QString none = home.path() + QStringLiteral("/none.xml");
    if (!writeFile(none, "<feed></feed>")) return false;
    OnScreen started = startOnDisplay(home, {QStringLiteral("--messages"), none, QStringLiteral("--appcast"), none}, display);
    bool measured = false;
    if (!started.window.isEmpty()) {
        QThread::msleep(2000);
        openPanel(display, started.window);
        QDeadlineTimer deadline(600000);
        while (!deadline.hasExpired() && !(measured = panelField(lastPanel(home, started.app->processId()), QStringLiteral("count")) ==
                                                      int(row.texts.size())))
            QThread::msleep(200);
    }
    endProgram(started);
    home.endReportedProcesses();
    app_test::StoredNotifications stored(home);
    return measured && stored.measured() == int(row.texts.size()) && (row.copies <= 1 || stored.copy(row.copies - 1, 60));
}

// Each row kept, then with each renderer: the longest hold of the window's thread while the control
// panel opens and shows its list, and the processor time of the program and its children over it;
// then the longest hold while the wheel turns the list down to its end.
int panel(const QString& filter) {
    Display display;
    if (display.name().isEmpty()) {
        std::fprintf(stderr, "feed-bench: Xvfb did not start\n");
        return 1;
    }
    std::printf("the window's longest hold in ms, the threads' time queued for a processor taken out, while the panel\n"
                "opens (panel; +/-: against Hello's with the same renderer) and while it is scrolled to its end\n"
                "(scroll; *: 30 turns of the wheel did not reach it); the processor time of the program and its\n"
                "children while it opens in ms (cpu); the cards the list made as it opened\n");
    std::printf("%-56s %-10s %5s %6s %6s %7s %6s %7s  %s\n", "kept notifications", "renderer", "rows", "cards", "panel",
                "+/-", "cpu", "scroll", "shown");
    std::map<QString, qint64> hello;
    for (const PanelRow& row : panelRows()) {
        if (!filter.isEmpty() && !row.what.contains(filter) && row.what != QLatin1String("Hello")) continue;
        app_test::ApplicationHome home;
        if (!keepPanelRow(home, display, row)) {
            std::printf("%-56s the rows could not be kept and measured\n", qPrintable(row.what.left(56)));
            continue;
        }
        const int rows = app_test::StoredNotifications(home).count();
        const QString none = home.path() + QStringLiteral("/none.xml");
        for (const PanelRenderer& renderer : panelRenderers) {
            QProcessEnvironment extra;
            if (renderer.graphicsApi) {
                extra.insert(QStringLiteral("QSG_RHI_BACKEND"), QString::fromLatin1(renderer.graphicsApi));
                extra.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
            }
            qint64 held = -1;
            qint64 cpu = -1;
            qint64 scrolled = -1;
            int cards = -1;
            bool atEnd = false;
            OnScreen started = startOnDisplay(home, {QStringLiteral("--messages"), none, QStringLiteral("--appcast"), none},
                                              display, extra);
            if (!started.window.isEmpty()) {
                const qint64 pid = started.app->processId();
                QThread::msleep(3000);
                const double cpuStart = treeCpuSeconds(std::to_string(pid));
                {
                    Ping ping(display, started.window, pingThreads(pid, display));
                    QThread::msleep(1000);
                    openPanel(display, started.window);
                    QDeadlineTimer shownIn(120000);
                    while (!shownIn.hasExpired() && panelCards(lastPanel(home, pid)) <= 0) QThread::msleep(50);
                    panelAtRest(home, pid, 60000);
                    QThread::msleep(2000);
                    held = ping.stop();
                    cpu = qint64((treeCpuSeconds(std::to_string(pid)) - cpuStart) * 1000);
                }
                cards = panelCards(lastPanel(home, pid));
                screenshot(display, row.what + u' ' + QLatin1String(renderer.name), QStringLiteral("panel"));
                // The wheel turned down over the list, a few notches at a time, until it is at its end
                // (or for 30 turns, some 60,000 pixels).
                const QStringList place = lastPanel(home, pid).split(u' ', Qt::SkipEmptyParts);
                if (place.size() > 4) {
                    const QString x = QString::number(place[0].toInt() + place[2].toInt() / 2);
                    const QString y = QString::number(place[1].toInt() + place[3].toInt() / 2);
                    Ping ping(display, started.window, pingThreads(pid, display));
                    for (int turn = 0; turn < 30 && panelField(lastPanel(home, pid), QStringLiteral("end")) != 1; ++turn) {
                        onDisplay(display, QStringLiteral("xdotool"),
                                  {QStringLiteral("mousemove"), QStringLiteral("--window"), started.window, x, y,
                                   QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("8"),
                                   QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("5")});
                        panelAtRest(home, pid, 30000);
                    }
                    scrolled = ping.stop();
                    atEnd = panelField(lastPanel(home, pid), QStringLiteral("end")) == 1;
                    screenshot(display, row.what + u' ' + QLatin1String(renderer.name), QStringLiteral("scrolled"));
                }
            }
            endProgram(started);
            home.endReportedProcesses();
            if (row.what == QLatin1String("Hello")) hello[QLatin1String(renderer.name)] = held;
            const auto base = hello.find(QLatin1String(renderer.name));
            const QString against = base == hello.end() || held < 0 ? QStringLiteral("") : QStringLiteral("%1%2").arg(
                                                                                                 held >= base->second ? "+" : "")
                                                                                                 .arg(held - base->second);
            std::printf("%-56s %-10s %5d %6d %6lld %7s %6lld %6lld%s  %s\n", qPrintable(row.what.left(56)), renderer.name, rows,
                        cards, static_cast<long long>(held), qPrintable(against), static_cast<long long>(cpu),
                        static_cast<long long>(scrolled), atEnd ? " " : "*", qPrintable(shownForms(home.logs())));
            std::fflush(stdout);
        }
    }
    return 0;
}

// --- Laying rich text out in the real views, in this process ---

// Processor time of this thread in ms: what the work costs, whatever else the machine runs.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Counts the layouts of the rich-text document of a view.
class LayoutCount : public QObject {
public:
    explicit LayoutCount(QObject* view) {
        auto* document = view ? view->findChild<QTextDocument*>() : nullptr;
        if (document)
            connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this, [this] { ++count; });
    }
    int count = 0;
};

// The QML types of the layers the views use, registered when the application object is made.
const Mvvm::Qml::MetaTypeInit qmlTypes;

// The notification card of the application's views ("velmora.view.nesko" Notification) in a window
// of the offscreen platform, with the application's theme.
class Card {
public:
    Card() {
        for (const char* path : {"qrc:/base/qml", "qrc:/gui/qml", "qrc:/Nesko/Qml", "qrc:/AppUtils/Qml"})
            engine_.addImportPath(QString::fromLatin1(path));
        QQmlComponent theme(&engine_, QUrl(QStringLiteral("qrc:/Nesko/Qml/velmora/gui/nesko/Theme.qml")));
        QObject* themeObject = theme.create();
        if (!themeObject) qFatal("theme: %s", qPrintable(theme.errorString()));
        themeObject->setParent(&engine_);
        engine_.rootContext()->setContextProperty(QStringLiteral("themeContext"), themeObject);
        component_.setData("import velmora.view.nesko 1.0 as NeskoView\nNeskoView.Notification { width: 345 }", QUrl());
        if (!component_.isReady()) qFatal("card: %s", qPrintable(component_.errorString()));
        window_.resize(400, 800);
        window_.show();
    }

    struct Cost {
        double ms = 0;  // processor time of the window's thread until the frame that shows it
        int titleLayouts = 0;
        int textLayouts = 0;
    };

    // The card made, then given a notification of `title` and `text` (as the lists give it one), until
    // its frame is drawn.
    Cost show(const QString& title, const QString& text) {
        Notification::Params params;
        params.type = Notification::NotificationType::Web;
        params.title = title;
        params.description = text;
        params.preserved = true;
        const auto notification = QSharedPointer<Notification::Notification>::create(std::move(params));
        std::unique_ptr<QQuickItem> card(qobject_cast<QQuickItem*>(component_.create()));
        card->setParentItem(window_.contentItem());
        LayoutCount titleLayouts(card->findChild<QObject*>(QStringLiteral("notificationTitle")));
        LayoutCount textLayouts(card->findChild<QObject*>(QStringLiteral("notificationDescription")));
        QEventLoop frame;
        QObject::connect(&window_, &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
        const double start = threadCpuMs();
        card->setProperty("viewModel", QVariant::fromValue<QObject*>(notification.data()));
        window_.requestUpdate();
        QTimer::singleShot(600000, &frame, &QEventLoop::quit);
        frame.exec();
        Cost cost{threadCpuMs() - start, titleLayouts.count, textLayouts.count};
        card.reset();
        QCoreApplication::processEvents();
        return cost;
    }

private:
    QQmlEngine engine_;
    QQmlComponent component_{&engine_};
    QQuickWindow window_;
};

// The update offer made with release notes of `descriptions`, until its notes are painted: the
// processor time of this thread.
double offerCost(const QStringList& descriptions) {
    SoftwareUpdate::Patch patch;
    patch.version = QStringLiteral("99.0");
    patch.descriptions = descriptions;
    const double start = threadCpuMs();
    SoftwareUpdate::UpdateView::ShownNotes shown;
    for (const QString& description : descriptions) shown.descriptions.append(Base::RichText::rebuild(description).markup);
    SoftwareUpdate::UpdateView view(QStringLiteral("App"), QStringLiteral("1.0"), patch, shown);
    auto* notes = view.findChild<QTextBrowser*>(QStringLiteral("releaseNotes"));
    bool painted = false;
    struct PaintWatch : QObject {
        bool* painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) *painted = true;
            return false;
        }
    } watch;
    watch.painted = &painted;
    if (notes) notes->viewport()->installEventFilter(&watch);
    view.show();
    QDeadlineTimer deadline(600000);
    while (!painted && !deadline.hasExpired() && notes && notes->isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return threadCpuMs() - start;
}

QString formOf(const Base::RichText::Rebuilt& rebuilt) {
    if (rebuilt.rich())
        return QStringLiteral("rich: %1 characters, %2 cells, %3 deep, tables %4 deep")
            .arg(rebuilt.measure.length)
            .arg(rebuilt.measure.cells)
            .arg(rebuilt.measure.nesting)
            .arg(rebuilt.measure.tables);
    return QStringLiteral("%1: %2").arg(rebuilt.plainLength > Base::RichText::maxPlainLength ? QStringLiteral("cut")
                                                                                              : QStringLiteral("plain"),
                                        Base::RichText::describe(rebuilt.past, rebuilt.measure));
}

// Markup of `unit` over and over, `characters` long at most (once at least).
QString filledText(const QString& unit, qsizetype characters) {
    return unit.repeated(std::max<qsizetype>(1, characters / unit.size()));
}

int layout(const QString& filter) {
    namespace RichText = Base::RichText;
    Card card;
    {
        // Fonts, the theme and the card's own parts are loaded before the first row.
        card.show(QStringLiteral("Hello"), QStringLiteral("Hello"));
        offerCost({QStringLiteral("Hello")});
    }
    std::printf("processor time of the window's thread, in ms\n\n");
    // Well-formed markup as the rebuild writes it, around the bounds and past them, laid out in the
    // notification's text as it stands: what each bound holds back.
    if (filter.isEmpty() || filter == QLatin1String("bounds")) {
        std::printf("%-58s %9s %9s %7s %9s %7s\n", "markup laid out as it stands, past the bounds too", "chars", "text ms",
                    "layouts", "title ms", "layouts");
        struct Sweep {
            QString what;
            QString markup;
        };
        std::vector<Sweep> sweeps;
        for (const int cells : {256, 512, 1024, 2048, 4096})
            for (const int depth : {1, 2, 3})
                sweeps.push_back({QStringLiteral("%1 cells in tables %2 deep").arg(cells).arg(depth),
                                  fromStd(velmora::test::tablesOfCells(cells, depth))});
        const QString listUnit = QStringLiteral("<ul><li>PNG files are now smaller<ul><li>JPEG keeps its colours</li></ul></li></ul>");
        const QString deepList = QStringLiteral("<ul><li>x").repeated(15) + QStringLiteral("</li></ul>").repeated(15);
        for (const qsizetype length : {16 * 1024, 32 * 1024, 64 * 1024, 128 * 1024, 256 * 1024}) {
            sweeps.push_back({QStringLiteral("%1 K of lists").arg(length / 1024), filledText(listUnit, length)});
            sweeps.push_back({QStringLiteral("%1 K of lists 30 deep").arg(length / 1024), filledText(deepList, length)});
            sweeps.push_back({QStringLiteral("%1 K of the changelog").arg(length / 1024),
                              fromStd(velmora::test::changelogMarkup(std::size_t(length)))});
        }
        const QString plainLine = QStringLiteral("Exporting a PNG of 12 megapixels no longer holds the list; see issue 1234.\n");
        for (const qsizetype length : {32 * 1024, 64 * 1024, 128 * 1024, 256 * 1024})
            sweeps.push_back({QStringLiteral("%1 K of plain text").arg(length / 1024),
                              RichText::fromPlainText(filledText(plainLine, length))});
        // Text whose every character costs the most.
        const QString hebrewWords = QString::fromUtf8("\u05e9\u05d9\u05e4\u05e8\u05e0\u05d5 \u05d0\u05ea ");
        const QString hebrewLatin = QString::fromUtf8("\u05d0a");
        const QString marked = QStringLiteral("a") + QString(30, QChar(0x0301));
        const QString scripts = QString::fromUtf8("a\u0628\u4e2d\u0915\u0e01\ud55c");
        const QString japanese = QString::fromUtf8("\u3053\u306e\u30d0\u30fc\u30b8\u30e7\u30f3\u3067\u306f\u753b\u50cf\u306e"
                                                   "\u5727\u7e2e\u304c\u901f\u304f\u306a\u308a\u307e\u3057\u305f\u3002");
        for (const qsizetype length : {16 * 1024, 32 * 1024, 64 * 1024, 128 * 1024, 256 * 1024}) {
            const QString k = QString::number(length / 1024);
            sweeps.push_back({k + QStringLiteral(" K of Japanese"), RichText::fromPlainText(filledText(japanese, length))});
            sweeps.push_back({k + QStringLiteral(" K of Hebrew words"), RichText::fromPlainText(filledText(hebrewWords, length))});
            sweeps.push_back({k + QStringLiteral(" K of Hebrew and Latin letters in turn"),
                              RichText::fromPlainText(filledText(hebrewLatin, length))});
            sweeps.push_back({k + QStringLiteral(" K of letters of 30 marks"), RichText::fromPlainText(filledText(marked, length))});
            sweeps.push_back({k + QStringLiteral(" K of six scripts in turn"), RichText::fromPlainText(filledText(scripts, length))});
        }
        for (const Sweep& sweep : sweeps) {
            const Card::Cost asText = card.show(QStringLiteral("Notes"), sweep.markup);
            const Card::Cost asTitle = card.show(sweep.markup, QString());
            std::printf("%-58s %9lld %9.0f %7d %9.0f %7d\n", qPrintable(sweep.what), static_cast<long long>(sweep.markup.size()),
                        asText.ms, asText.textLayouts, asTitle.ms, asTitle.titleLayouts);
            std::fflush(stdout);
        }
        return 0;
    }
    // The table: each rebuilt and shown as a message's text (its title "Notes") and as a title,
    // and as release notes.
    std::printf("%-58s %9s %8s %9s %7s %9s %7s %9s  %s\n", "message text, rebuilt", "chars", "rebuild", "text ms",
                "layouts", "title ms", "layouts", "offer ms", "shown");
    for (const RichRow& row : messageRows()) {
        if (row.everywhere) continue;  // its text is laid out here as a title too
        if (!filter.isEmpty() && filter != QLatin1String("table") && !matches(row, filter)) continue;
        const QString& text = row.descriptions.first();
        const double start = threadCpuMs();
        const RichText::Rebuilt rebuilt = RichText::rebuild(text);
        const double rebuild = threadCpuMs() - start;
        const QString shown = RichText::shown(text).markup;
        const Card::Cost asText = card.show(QStringLiteral("Notes"), shown);
        const Card::Cost asTitle = card.show(RichText::shownInLabel(text).markup, QString());
        const double offer = offerCost({text});
        std::printf("%-58s %9lld %8.1f %9.0f %7d %9.0f %7d %9.0f  %s\n", qPrintable(row.what.left(58)),
                    static_cast<long long>(text.size()), rebuild, asText.ms, asText.textLayouts, asTitle.ms,
                    asTitle.titleLayouts, offer, qPrintable(formOf(rebuilt)));
        std::fflush(stdout);
    }
    std::printf("\n%-58s %9s %6s %9s\n", "release notes", "chars", "notes", "offer ms");
    for (const RichRow& row : notesRows()) {
        if (!filter.isEmpty() && filter != QLatin1String("table") && !matches(row, filter)) continue;
        const double offer = offerCost(row.descriptions);
        std::printf("%-58s %9lld %6lld %9.0f\n", qPrintable(row.what.left(58)),
                    static_cast<long long>(row.descriptions.join(QString()).size()),
                    static_cast<long long>(row.descriptions.size()), offer);
        std::fflush(stdout);
    }
    return 0;
}

// What a trial costs in a measuring worker just forked against one that has laid text out before:
// the real measuring process of the build's program, given the 200 KB changelog as a message's text
// over and over. Each round takes a new worker (the last trial of a round passes its cap, which ends
// the worker) and gives its first trial and the two after it, in ms of the worker's processor time.
int worker(int rounds) {
    namespace OutsideText = Base::OutsideText;
    OutsideText::ProcessTrials trials(app_test::buildProgram(), {QStringLiteral("--lay-out-outside-text")});
    const QStringList changelog{QStringLiteral("Notes"), fromStd(velmora::test::changelogMarkup(200 * 1024)),
                                QStringLiteral("Open")};
    const auto runOnce = [&](const OutsideText::Trial& trial) {
        OutsideText::TrialRun result;
        QEventLoop loop;
        trials.run({trial}, 20 * 1000 * 1000, [&](OutsideText::TrialRun run) {
            result = std::move(run);
            loop.quit();
        });
        if (result.costsUs.isEmpty() && !result.overran && !result.failed) loop.exec();
        return result;
    };
    std::printf("%-6s %9s %9s %9s\n", "round", "first", "second", "third");
    for (int round = 1; round <= rounds; ++round) {
        std::printf("%-6d", round);
        for (int i = 0; i < 3; ++i) {
            const OutsideText::TrialRun run = runOnce({OutsideText::View::Message, changelog, 5 * 1000 * 1000, false});
            if (run.costsUs.size() != 1) {
                std::printf(" failed: %s\n", qPrintable(run.what));
                return 1;
            }
            std::printf(" %9.0f", double(run.costsUs.first()) / 1000);
        }
        std::printf("\n");
        std::fflush(stdout);
        // A trial past its cap ends the worker: the next round has a new one.
        runOnce({OutsideText::View::Message, changelog, 1, false});
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == "layout") {
        // The views need a widgets application; their windows are offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return layout(filter);
    }
    QCoreApplication application(argc, argv);
    if (mode == "measure" && argc == 5) return measure(std::stoul(argv[2]), std::stoul(argv[3]), argv[4]);
    if (mode == "readers") {
        std::vector<std::size_t> sizes;
        for (int i = 2; i < argc; ++i) sizes.push_back(std::stoul(argv[i]));
        return readers(sizes, argv[0]);
    }
    if (mode == "program") return program(filter);
    if (mode == "shown") return shown(filter);
    if (mode == "offer") return offer(filter);
    if (mode == "panel") return panel(filter);
    if (mode == "worker") return worker(filter.isEmpty() ? 5 : filter.toInt());
    std::fprintf(stderr, "usage: feed-bench readers [SIZE...] | feed-bench program [FILTER] | feed-bench shown [FILTER] | "
                         "feed-bench offer [FILTER] | feed-bench panel [FILTER] | feed-bench layout [bounds|table|FILTER] | "
                         "feed-bench worker [ROUNDS]\n");
    return 2;
}

// Figures since a measuring worker writes the heap its trials will take before them (within the
// run's allowance), so that a worker just forked pays for no page the window has long had.
// `feed-bench worker 5` (idle) and `worker 3` (beside busy-machine.sh), the 200 KB changelog as a
// message, ms of the worker's processor time, first trial of a new worker against the next two:
//   before (idle):          first 210-225, next 135-140
//   now (idle):             first 153-158, next 133-142
//   before (busy, 10-12):   first 300-432, next 156-230
//   now (busy, 11-12):      first 214-299, next 156-241
// The gauge's first trial of a message is the whole view in a new worker: beside the busy script it
// passed the 400 ms budget, and the changelog went to its alone and final trials (+1 s) or to
// excerpts. `shown` beside busy-machine.sh (load 6-15.5), on the real program, rows taken in turn
// (+/-: against the lower Hello around it):
//                                                    deliv   cpu    +/-  panel   cpu  shown
//   Hello x3                                            33  1480     +0     63   310  fullest
//                                                      160  1779     +0     64   340
//                                                       72  1630     +0     58   360
//   a Thai letter and 253,000 replacement characters x3
//                                                      352  3010  +1530     50   399  excerpts
//                                                      184  2880  +1250     89   430
//                                                       93  3030  +1400     86   409
//   256 Ki Hangul syllables without a blank x3         101  2920  +1440     78   399  excerpts
//                                                      171  3070  +1440     48   389
//                                                      484  2940  +1310     94   420
//   a 200 KB changelog (7 runs)                     54-271 1889-2090        121-183 869-1119  fullest
//     before, 3 runs beside the same load: 53-105 ms, 2080-3150 ms, fullest, two of them at about
//     +1 s (the whole past the budget, then its alone and final trials); excerpts in the table's
//     run below (load 8-10).
//   then, in one more run of rows:
//   Hello x3                                           154  1500     +0     67   300  fullest
//                                                       30  1499     +0     46   309
//                                                      315  1519     +0     38   299
//   9,000 paragraphs of one letter x3                  418  2790  +1290     58   330  excerpts
//   50,000 line breaks after a letter x3                65  2840  +1341     50   339  excerpts
//   250,000 ideographs x3                               83  3070  +1571     52   320  excerpts
//   one list of 20,000 items x3                         46  2710  +1191     47   329  excerpts
//   and in a third (Hello x3 1459, 1420, 1380):
//   zero-width spaces between 64 Ki empty elements x3  365  2870  +1450     73   320  excerpts
//   32 Ki paragraphs of one letter x3                  433  2630  +1250     73   360  excerpts
// Idle, 9,000 paragraphs (text plain form) and a list of 20,000 items (text excerpt) show as before.

// Figures since the measuring of one text is held to the budget and 0.8 s (each trial stopped in
// the measuring process at what is left of it, a worker's first layout of a view taken from it too),
// on the real program (8 cores), each FILTER one row's name as below, the whole table run as it
// stands from Hello to Hello ("x3": the row's text as the title, text and button title too, against
// Hello x3). Columns: the holds of the window's thread in ms at delivery, at the panel's opening
// after a restart and as release notes, each with the processor time in ms of the program and its
// measuring process over it; +/-: at delivery and as notes, its difference from the lower of the
// Hellos before and after it (the three Hellos of the run are given); shown: the forms at delivery
// ("excerpts": the view's fallback, its short title and button as excerpts too), then as notes.
//                                                    deliv   cpu    +/-  panel   cpu  notes   cpu    +/-  shown
// Idle (load 0.1-1.8):
//   Hello (first, middle, last)                         23  1400     +0     45   449      1   540     +0  fullest; fullest
//                                                       18  1520     +0     61   450     14   810     +0
//                                                       22  2170     +0     55   460     17   690     +0
//     x3                                                17  1760     +0     37   389                      fullest
//                                                       11  1900     +0     58   460
//                                                       18  1199     +0     43   439
//   256 Ki Hangul syllables without a blank              36  2290   +890     65   409      6  1589  +1049  excerpts; excerpt
//     x3                                                 97  3050  +1290     53   470                      excerpts
//   a Thai letter and 253,000 replacement characters     20  2560  +1160     73   449      3  1680  +1140  excerpts; excerpt
//     x3                                                 97  2990  +1230     43   530                      excerpts
//   zero-width spaces between 64 Ki empty elements       24  1050   -350     44   439     50   680   +140  fullest; fullest
//     x3                                                225  2490   +730     83   480                      fullest
//   250,000 ideographs                                   40  2530  +1130     47   439      4  1740  +1200  excerpts; excerpt
//     x3                                                123  2700   +940     70   480                      excerpts
//   50,000 line breaks after a letter                    21  2489   +969     54   529     13  1740  +1050  excerpts; excerpt
//     x3                                                 35  2550  +1351     35   500                      excerpts
//   9,000 paragraphs of one letter                       53  1970   +450    210  1460     43  1049   +359  text plain; plain
//     x3                                                 45  2909  +1710     60   430                      excerpts
//   one list of 20,000 items                              9  3069  +1549     53   389     73  1139   +449  text excerpt; plain
//     x3                                                 33  2450  +1251     52   439                      excerpts
//   32 Ki paragraphs of one letter                       10  2280   +760     59   470    173  1740  +1050  text excerpt; plain
//     x3                                                 43  2500  +1301     35   410                      excerpts
//   a 200 KB changelog                                   46  1710   +190     84  1069     45   789    +99  fullest; fullest
// Beside busy-machine.sh (load 13.7-16.1):
//   Hello (first, middle, last)                         46  1750     +0     72   389      1   990     +0  fullest; fullest
//                                                      288  1609     +0     47   270     13  1150     +0
//                                                      305  1790     +0     49   300     12  1119     +0
//     x3                                                176  1710     +0     49   360                      fullest
//                                                      291  1600     +0     63   330
//                                                      149  1520     +0     35   350
//   256 Ki Hangul syllables without a blank              65  2940  +1331     71   379    197  2170  +1180  excerpts; excerpt
//     x3                                                226  3229  +1629     65   399                      excerpts
//   a Thai letter and 253,000 replacement characters     33  3030  +1421     83   439     24  2430  +1440  excerpts; excerpt
//     x3                                                215  3610  +2010     91   439                      excerpts
//   zero-width spaces between 64 Ki empty elements      131  1759   +150     60   399     43  1050    +60  fullest; fullest
//     x3                                                119  3149  +1549     64   380                      excerpts
//   250,000 ideographs                                   70  2990  +1381    168   410     23  2370  +1380  excerpts; excerpt
//     x3                                                154  3019  +1419    119   500                      excerpts
//   50,000 line breaks after a letter                   173  2630  +1021     60   270     19  2180  +1061  excerpts; excerpt
//     x3                                                 66  2979  +1459     76   409                      excerpts
//   9,000 paragraphs of one letter                       24  2560   +951     54   360     54  1630   +511  excerpts; plain
//     x3                                                241  2980  +1460     82   340                      excerpts
//   one list of 20,000 items                             30  2719  +1110     66   409    104  1730   +611  excerpts; plain
//     x3                                                 55  3019  +1499     75   449                      excerpts
//   32 Ki paragraphs of one letter                      121  2659  +1050     70   350     22  1679   +560  excerpts; excerpt
//     x3                                                 53  2839  +1319     53   310                      excerpts
//   a 200 KB changelog (*)                              141  2630  +1021     85   400    110  1500   +381  excerpts; fullest
// Verdict: every hold within 1 s of Hello's, idle and busy (the longest 241 ms, Hello's own up to
// 305 ms). Idle, every row within 2 s of the lower Hello around it (the most +1.71 s, 9,000
// paragraphs x3). Beside the busy script, every row within 2 s of it but the Thai letter x3, at
// +2.01 s against the lower Hello (1600 ms) and +1.90 s against the higher (1710 ms). Hello's own
// figure moves by up to 0.8 s between runs of one table; the measuring process takes at most its
// 1.2 s, and the rest of a row's difference is the program's own work on the 256 Ki fields.
// (*) Its `shown` taken again on its own beside the busy script (load 8-10), as the table's run
// gave no figures for it. There its whole took more than the 400 ms budget, and what was left of
// the 1.2 s could not hold its plain form and the final layout: it showed as excerpts (and so at
// the panel's opening, from the forms kept beside its row). Idle it keeps its form, as do the
// notes of 30 and 60 versions and the Japanese, Korean and Chinese changelogs in the cost test.
//
// Figures taken while the allowance was the budget and 1 s (the same design otherwise), on the real
// program (8 cores), each FILTER one row's name as below ("x3": the row's text as the title, text
// and button title too, against Hello x3). Columns as in the table after this one: the holds of the
// window's thread in ms at delivery, at the panel's opening after a restart and as release notes,
// each with the processor time in ms of the program and its measuring process over it and, at
// delivery and as notes, its difference from Hello's; shown: the forms at delivery ("excerpts": the
// view's fallback, its short title and button as excerpts too), then as release notes.
//                                                    deliv   cpu    +/-  panel   cpu  notes   cpu    +/-  shown
// Idle (load 0.1-3.8):
//   Hello                                               110  1070     +0     33   459      3   640     +0  fullest; fullest
//     x3                                                 15  1140     +0     36   440                      fullest
//   256 Ki Hangul syllables without a blank              54  3010  +1940     65   559      7  1799  +1159  excerpts; excerpt
//     x3                                                136  3310  +2170     42   470                      excerpts
//   a Thai letter and 253,000 replacement characters     35  2800  +1730     75   409     22  1710  +1070  excerpts; excerpt
//     x3                                                120  2800  +1660     62   420                      excerpts
//   zero-width spaces between 64 Ki empty elements       16  1499   +429     31   429     47   740   +100  fullest; fullest
//     x3                                                309  1949   +809     61   520                      fullest
//   250,000 ideographs                                   47  2590  +1520     63   480      8  1789  +1149  excerpts; excerpt
//     x3                                                100  2880  +1740     63   470                      excerpts
//   50,000 line breaks after a letter                    13  2719  +1649     36   409      5  1570   +930  excerpts; excerpt
//     x3                                                 25  3059  +1919     34   409                      excerpts
//   9,000 paragraphs of one letter                       30  1380   +310    187  1299     23   950   +310  text plain; plain
//     x3                                                183  2080   +940    216  1309                      plain
//   one list of 20,000 items                              3  2190  +1120     59   380     64  1110   +470  text excerpt; plain
//     x3                                                 15  2469  +1329     35   360                      excerpts
//   32 Ki paragraphs of one letter                       10  2060   +990     34   410    121  1430   +790  text excerpt; plain
//     x3                                                 49  2520  +1380     37   420                      excerpts
//   a 200 KB changelog                                   50  2099  +1029    107   980     38   870   +230  fullest; fullest
// 256 Ki Hangul syllables x3, idle, in nine runs against Hello x3 (1100-1300): +1.5 to +2.5 s, three
// of them past 2 s (3310, 3469 and 3639 ms where the others took 2800-3030).
// Beside busy-machine.sh and a run of .ci/run (load 15-28); against Hello as taken at the end, at
// load 15 (1550, x3 1479, notes 1020 ms; at the start, at load 2 and 22: 1769, 1850 and 1320 ms):
//   256 Ki Hangul syllables without a blank              99  3429  +1879     91   349     19  2580  +1560  excerpts; excerpt
//     x3                                                221  3679  +2200     79   489                      excerpts
//   a Thai letter and 253,000 replacement characters     34  3410  +1860     85   399     16  2510  +1490  excerpts; excerpt
//     x3                                                425  3620  +2141    107   370                      excerpts
//   zero-width spaces between 64 Ki empty elements      317  2199   +649    126   430     28  1209   +189  fullest; fullest
//     x3                                                116  3380  +1901    119   319                      excerpts
//   250,000 ideographs                                  157  3619  +2069    117   500     32  3039  +2019  excerpts; excerpt
//     x3                                                269  4430  +2951     69   449                      excerpts
//   50,000 line breaks after a letter                   172  3150  +1600     88   489     41  3159  +2139  excerpts; excerpt
//     x3                                                 89  3940  +2461     73   459                      excerpts
//   9,000 paragraphs of one letter                       66  3710  +2160     53   410     63  1759   +739  excerpts; plain
//     x3                                                314  3489  +2010     83   500                      excerpts
//   one list of 20,000 items                             43  3169  +1619     54   359    110  1640   +620  excerpts; plain
//     x3                                                108  3469  +1990     75   470                      excerpts
//   32 Ki paragraphs of one letter                      364  3030  +1480     76   410     17  1690   +670  excerpts; excerpt
//     x3                                                280  3219  +1740    110   339                      excerpts
//   a 200 KB changelog                                   28  2719  +1169     70   359    102  1620   +600  excerpts; fullest
// Beside busy-machine.sh alone (load 10-16), each row between two runs of its Hello:
//   Hello x3 1789, 1430, 1490, 1990, 1650, 1710; Hello 1730; as notes 920, 960
//   256 Ki Hangul syllables without a blank x3          150  3429  +1439..+1779
//   a Thai letter and 253,000 replacement characters x3 283  3650  +1660..+2000
//   250,000 ideographs x3                               303  3409  +1620..+1979
//   50,000 line breaks after a letter x3                107  3050  +1560..+1620
//   9,000 paragraphs of one letter                      293  1960   +230 (text plain)
//     x3                                                106  3280  +1570..+1990
//   250,000 ideographs as notes                          26  2170  +1210..+1250
//   50,000 line breaks after a letter as notes           10  2110  +1150..+1190
// Verdict: every hold within 1 s of Hello's (the longest 425 ms). Beside the busy script, every row
// taken between two runs of its Hello within 2 s of Hello's processor time (the Thai letter x3 at
// +2.0 against the lower of them). Idle, every row within 2 s but three of nine runs of 256 Ki
// Hangul syllables x3 (+2.17 to +2.5 s). Beside the busy script and a CI run together, the x3 rows of
// Hangul, Thai, 250,000 ideographs, 50,000 line breaks and 9,000 paragraphs, 250,000 ideographs and
// 9,000 paragraphs alone, and 250,000 ideographs and 50,000 line breaks as notes passed it by
// 0.01-0.95 s against a Hello taken at lower load. The measuring process was held to its 1.4 s (up
// to 1.44 s as the kernel counts a stopped worker, in the cost test); the rest is the program's own work on the 256 Ki fields, which grows with the load,
// and the spread of Hello's own figure (0.2-0.5 s between runs).

// Figures from before the measuring was held to its allowance (then the budget and 1.2 s, checked
// between runs only; every view warmed up in each worker):
// Figures since outside text is measured first, of `shown` and `offer` on the real program (8
// cores, other sessions' work on the machine), each FILTER one row's name of: Hello, the six shapes
// of runs without a break and of line breaks and paragraphs, one list of 20,000 items, 32 Ki
// paragraphs of one letter, a 200 KB changelog ("x3": the row's text as the title, text and button
// title too, against Hello x3). The holds of the window's thread in ms (the threads' time queued for
// a processor taken out); cpu: the processor time in ms of the program and its children (the
// measuring process and its worker, those reaped counted in their parent's) over the same span as
// the hold, then its difference from Hello's. The span at delivery runs from 8 s after the first
// frame to 3 s after the notification (about 25 s, the program's own work over it included, as in
// Hello's); at the panel 4 s around the click; as notes from 3 s after the first frame to 2 s after
// the offer. Shown: the form each field was shown in at delivery, then as
// release notes ("excerpts": the title "Notes" and the button "Open" too, the measuring process
// having taken the 1600 ms it may take for the view); load: `uptime`'s one-minute load average as
// the row's `shown`/`offer` started.
//                                                    load  deliv   cpu    +/-  panel   cpu    +/-  notes   cpu    +/-  shown
// As the machine was (load 5-20 over `shown`, 5-17 over `offer`):
//   Hello                                            18/17    28  1739     +0     70   399     +0     12  1780     +0  fullest; fullest
//     x3                                             18       59  1639     +0     72   429     +0                      fullest
//   256 Ki Hangul syllables without a blank          18/17   105  3870  +2131    103   519   +120     27  3019  +1239  excerpts; excerpt
//     x3                                             18      418  4710  +3071    108   590   +161                      excerpts
//   a Thai letter and 253,000 replacement characters 17/16   112  4580  +2841    122   590   +191     20  2410   +630  excerpts; excerpt
//     x3                                             17      206  4380  +2741    108   559   +130                      excerpts
//   zero-width spaces between 64 Ki empty elements   20/13    90  2120   +381     61   459    +60     26   720  -1060  fullest; fullest
//     x3                                             20      270  4719  +3080    154   660   +231                      excerpts
//   250,000 ideographs                               17/10   137  5260  +3521     92   570   +171      5  2160   +380  excerpts; excerpt
//     x3                                             17      368  5520  +3881    136   779   +350                      excerpts
//   50,000 line breaks after a letter                18/8     65  4229  +2490     61   439    +40      3  2370   +590  excerpts; excerpt
//     x3                                             18      117  4260  +2621    120   660   +231                      excerpts
//   9,000 paragraphs of one letter                   13/6     56  2000   +261    184  1250   +851     51  1189   -591  plain; plain
//     x3                                             13      120  1540    -99    159  1230   +801                      plain
//   one list of 20,000 items                          5/5     31  2810  +1071     40   419    +20     83  1330   -450  excerpt; plain
//     x3                                              5       47  3440  +1801     72   470    +41                      excerpts
//   32 Ki paragraphs of one letter                   10/5     46  3130  +1391     51   439    +40    122  2600   +820  excerpt; plain
//     x3                                             10      421  3880  +2241     71   449    +20                      excerpts
//   a 200 KB changelog                               17/5     27  3410  +1671     86   499   +100     76  1180   -600  excerpts; fullest
// Beside busy-machine.sh (load 5-18 over `offer`, 16-30 over `shown`):
//   Hello                                            18/5     67  2950     +0     58   429     +0     28  1700     +0  fullest; fullest
//     x3                                             18       72  2500     +0     88   430     +0                      fullest
//   256 Ki Hangul syllables without a blank          30/9    118  4490  +1540    132   599   +170     38  3450  +1750  excerpts; excerpt
//     x3                                             30      211  4810  +2310    132   540   +110                      excerpts
//   a Thai letter and 253,000 replacement characters 28/13   200  4060  +1110     37   429     +0     27  3400  +1700  excerpts; excerpt
//     x3                                             28      201  4690  +2190     91   459    +29                      excerpts
//   zero-width spaces between 64 Ki empty elements   27/15   116  2130   -820    103   419    -10     62  1469   -231  fullest; fullest
//     x3                                             27      219  3629  +1129     96   410    -20                      excerpts
//   250,000 ideographs                               26/17   244  3719   +769     44   340    -89     28  3889  +2189  excerpts; excerpt
//     x3                                             26      391  5049  +2549    129   569   +139                      excerpts
//   50,000 line breaks after a letter                25/18   456  4490  +1540     83   330    -99     27  3050  +1350  excerpts; excerpt
//     x3                                             25      216  4979  +2479     99   390    -40                      excerpts
//   9,000 paragraphs of one letter                   28/18    61  3429   +479     74   400    -29     70  1970   +270  excerpt; plain
//     x3                                             28      129  3740  +1240    423  1480  +1050                      title plain, text plain, button title excerpt
//   one list of 20,000 items                         21/18   285  2979    +29     68   350    -79    145  2889  +1189  excerpt; plain
//     x3                                             21       42  3480   +980     81   340    -90                      excerpts
//   32 Ki paragraphs of one letter                   17/18   192  3300   +350     57   350    -79     14  2930  +1230  excerpt; excerpt
//     x3                                             17       47  3659  +1159     55   310   -120                      excerpts
//   a 200 KB changelog                               24/18   106  2550   -400    439  1390   +961     87  1730    +30  fullest; fullest
// Verdict: every row held the window within 1 s of Hello (the longest hold 456 ms), but not every
// row cost within 2 s of Hello's processor time: at delivery 256 Ki Hangul syllables (+2.1 s, x3 +3.1
// and +2.3 s), the Thai letter and replacement characters (+2.8 s, x3 +2.7 and +2.2 s), 250,000
// ideographs (+3.5 s, x3 +3.9 and +2.5 s), 50,000 line breaks (+2.5 s, x3 +2.6 and +2.5 s), zero-width
// spaces x3 (+3.1 s) and 32 Ki paragraphs x3 (+2.2 s), and 250,000 ideographs as release notes beside
// the busy machine (+2.2 s). Hello's own processor time moved by 1.2 s between the runs.
// The figures below were taken before outside text was measured first.

// Figures of `shown` and `offer` on the real program (8 cores, other sessions' work on the machine,
// load average 20-34 from `uptime`); the holds in ms, the threads' time queued for a processor
// taken out. "Hello" holds the window 21-64 ms at delivery, 60-128 ms as the panel opens and 9-101 ms
// as release notes. All were taken while the rebuild still wrote a zero-width space into each run
// of 32 characters without a line-break opportunity, kept 30 marks of a character and cut plain
// text at 16 Ki runs of one script and at 8 Ki lines.
//   message text (x3: as title, text and button title)   delivery  x3   panel  x3   shown
//   a cell of colspan 20000 and 20 rows                       64   286     81    67   plain
//   8 paragraphs of line-height 9999999%                     104    71     79   121   rich
//   734 cells in tables two deep                             104   149     79   102   rich (x3: title cut)
//   200 cells of colspan 20480                               197   390    108   128   plain
//   200 rows of rowspan 65535                                399    33    140   104   plain
//   18 nested tables                                          28   299     74   116   plain
//   64 Ki of Hebrew and Latin letters in turn, one word      293   462    182   220   plain, cut at 16 Ki runs
//   64 Ki of Latin and Cyrillic letters in turn, one word    292   291    189   118   plain, cut at 16 Ki runs
//   40 bold elements and 128 Ki of one word                  465   346    131   180   plain
//   65,000 combining marks on one letter                      19   309    113    58   rich, 30 marks kept
//   Hebrew and Latin letters in turn past a bound            313   419    173   228   plain, cut at 16 Ki runs
//   65,000 combining marks on one letter past a bound        416    31     75   117   plain
//   one list of 20,000 items                                 774   745    505   301   plain
//   32 Ki paragraphs of one letter                           205   243    109   114   plain, cut after 8 Ki lines (*)
//   the costliest: tables two deep of the most cells         299   213    132   135   rich
//   the costliest: lists 30 deep of the most blocks          787   663    387   350   rich
//   the costliest: the most runs of one script               265   444    157   139   rich
//   a 41.5 K changelog                                       157          110         rich
//   a 200 KB changelog                                       688          219         rich
//   3.9 MB of changelog                                      269          129         plain, cut at 128 Ki
// A restart to the main window's first frame took 1.9-3.8 s in every row. As release notes: each
// hostile shape 7-225 ms (the marks 8 ms), one list of 20,000 items 429 ms, 32 Ki paragraphs of
// one letter 103 ms as plain text cut after 8 Ki lines (*), the costliest tables 18-29 ms, lists 30 deep of the most blocks
// 159 ms, the most runs 51-123 ms, the costliest notes (lists, then the most runs as plain text)
// 151 ms, 30 and 60 versions of 1-3 KB 26-50 and 16-66 ms, a 41.5 K changelog 18 ms, a 200 KB
// changelog 81-106 ms, all rich with their headings, lists and links; 3.9 MB of notes 328-505 ms,
// their first 19 versions rich. (*) Taken once plain text was cut after 8 Ki lines, on an idle
// machine (load average 1-3); before, its 32 Ki lines held the window 1269 ms at delivery, 1181 ms
// as the panel opened and 783 ms as release notes.

// Figures of `panel` (8 cores, other sessions' work on the machine, load average from `uptime`),
// the holds in ms; +/-: against Hello alone with the same renderer. Before, the control panel's list
// was as high as all its rows and made a card for each as the panel opened; now it is no higher than
// the panel shows and makes the cards in its view.
//                                                         renderer    cards  panel    +/-  scroll
// Before (load 36-47):
//   200 rows of Hello                                     its choice    200    840   +803
//                                                         opengl        200   1019   +892
//   200 rows of a 20 KB changelog                         its choice    200   5844  +5807
//                                                         opengl        200   6836  +6709
//   one row of 3,000 distinct ideographs, then 7 of 1,000 its choice      8    222   +185
//                                                         opengl          8   1973  +1846
// Now (load 29-58):
//   200 rows of Hello                                     its choice      7     31     -5      51
//                                                         opengl          7    147    +10     393
//   200 rows of a 20 KB changelog                         its choice      1     56    +20      30*
//                                                         opengl          1    648   +511     118*
//   one row of 3,000 distinct ideographs, then 7 of 1,000 its choice      1     67    +31      64
//                                                         opengl          1    719   +582     426
// Now, beside busy-machine.sh (load 65-95): +20, +275; +83, +415; +95, +1825 (the card of 3,000
// distinct ideographs under OpenGL).
// Under OpenGL the window makes a distance field of each glyph it draws first, about ten times what
// the software renderer (and so the measuring of outside text) pays for it, and a text item makes
// the glyphs of its whole text, whatever of it shows: a card of 3,000 distinct ideographs took 67 ms
// under the software renderer and 719 ms under OpenGL. Drawing outside text by the font engine's
// own glyphs (native rendering) was tried and left: Qt 6.4's glyph cache for it under OpenGL grows
// with each new glyph at the cost of the whole cache, so that the cost rises faster than the
// number of glyphs. `shown "distinct ideographs"` with FEED_BENCH_GRAPHICS=opengl (load 80-125):
//                                                          delivery   panel  (distance fields)
//   3000 distinct ideographs                                    511     744
//   3000 distinct ideographs as title, text and button title    470     488
//   8407 distinct ideographs                                   1071    1538
//                                                          delivery   panel  (native rendering)
//   3000 distinct ideographs                                    608    4063
//   3000 distinct ideographs as title, text and button title   3246    3800
// and a lone text item of N distinct ideographs, 268 pixels wide, to its first frame (load 127):
// 500: 148 / 206 ms, 1,000: 170 / 480, 3,000: 396 / 2611 (distance fields / native); the software
// renderer 21, 32, 58 ms.

// Figures of `shown` and `offer` once only what the texts' own costs decided is kept, texts wait a
// few seconds at most for their measuring, and release notes give way description by description
// (8 cores, other sessions' work on the machine, load average 37-78 from `uptime`; "busy": beside
// ../shared/tools/busy-machine.sh as well). Holds in ms as above, the processor time in ms.
//   shown: the Japanese changelog of 40 versions of 12 items (59,151 characters): hold 482 ms at
//     delivery, rich, and rich in the panel after a restart; busy: hold 44 ms, rich, rich after the
//     restart. 250,000 ideographs: hold 215 ms, the text as its excerpt, kept (the restart measures
//     nothing); as title, text and button title at once: excerpts, not decided within the allowance,
//     measured again at each start.
//   offer (hold / processor time): Hello 1 / 250; 120 versions of 13 KB 127 / 1360, the newest 67
//     rich with their links, the others as excerpts; 300 versions of 13 KB 125 / 1500, the newest 61
//     rich; 30 versions of 1-3 KB with 256 Ki Hangul as the minimum system version 23 / 789, the
//     banner as its excerpt, the 30 rich. Busy: Hello 2 / 290; 120 versions 107 / 1330, the newest
//     48 rich; 300 versions 136 / 1569, the newest 59 rich; the Hangul banner: the offer showed its
//     excerpts after 3 s, then, 0.25 s later, the banner's excerpt and the 30 descriptions rich.
