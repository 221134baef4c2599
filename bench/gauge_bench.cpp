// What a message's outside text costs the real program, by the script of its text: the program of
// the build tree, each run in a home and on a display (Xvfb) of its own, given one message whose
// text is a normal one or one of the costly families: 256 Ki letters without a blank of Hangul,
// Thai, Khmer, Arabic or Devanagari, and 3,000 distinct ideographs repeated to the same length. The
// processor time the program and its children (its measuring process with its workers) pay for it:
// from before the message comes (the first fetch of messages, 30 s after the start) until the
// program is done with it (its measuring process, which ends 30 s after its last request, has
// ended), less what the program takes idle over that time; the program's own and its children's
// part; the sum against the normal message's (the lower of the two taken in the same round, first
// and last), and the forms the message shows in as the program logged them.
//
//   gauge-bench [ROUNDS [FILTER]]   each row ROUNDS times (default 3), rows whose name holds FILTER
//
// GAUGE_BENCH_SIDE=N runs N programs side by side (default 4), each on a display of its own;
// GAUGE_BENCH_GRAPHICS=opengl has the program draw with OpenGL by the basic render loop (else it
// draws as it chooses). Processor time is read from the kernel (/proc/<pid>/stat: the program's
// own, and its children's once they have ended and been waited for, as the measuring process has
// been by the end).
#include "installed_application.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>

namespace {

QString scriptText(char32_t first, char32_t count, qsizetype length, unsigned seed) {
    std::mt19937 random(seed);
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        const char32_t c = first + char32_t(std::uniform_int_distribution<unsigned>(0, count - 1)(random));
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

struct Row {
    const char* name;
    QString text;
};

QList<Row> rows() {
    constexpr qsizetype length = 256 * 1024;
    // 3,000 distinct ideographs, each once, then again to the same length as the others.
    QString distinct;
    for (char32_t c = 0x4E00; c < 0x4E00 + 3000; ++c) distinct += QString::fromUcs4(&c, 1);
    const QString ideographs = distinct.repeated(length / distinct.size() + 1).left(length);
    QString normal;
    for (int i = 0; normal.size() < 600; ++i)
        normal += QStringLiteral("Version 4.%1 compresses pictures faster and keeps their colours. ").arg(i);
    return {
        {"a normal message", normal},
        {"Hangul", scriptText(0xAC00, 11172, length, 1)},
        {"Thai", scriptText(0xE01, 46, length, 2)},
        {"Khmer", scriptText(0x1780, 35, length, 3)},
        {"Arabic", scriptText(0x628, 20, length, 4)},
        {"Devanagari", scriptText(0x915, 37, length, 5)},
        {"3,000 ideographs", ideographs},
    };
}

double ticksMs(const QByteArray& ticks) { return double(ticks.toLongLong()) * 1000 / double(::sysconf(_SC_CLK_TCK)); }

// The program's processor time: its own (utime, stime) and that of the children it has waited for
// (cutime, cstime), in ms.
struct Cpu {
    double ownMs = 0;
    double childrenMs = 0;
};
std::optional<Cpu> cpuOf(qint64 pid) {
    const QList<QByteArray> fields = app_test::statOf(pid);
    if (fields.size() < 15) return std::nullopt;
    return Cpu{ticksMs(fields[11]) + ticksMs(fields[12]), ticksMs(fields[13]) + ticksMs(fields[14])};
}

// The forms the program logged the message in, for the fields not shown in their fullest form ("text
// excerpt"); "fullest" when none was; "(for now)" when the verdict was not kept.
QString shownForms(const QString& logs) {
    QStringList forms;
    bool forNow = false;
    for (const QString& line : logs.split(u'\n')) {
        if (!line.contains(QStringLiteral("message \"notes\": its "))) continue;
        // What showed while the text was measured past the time a message waits is not its verdict.
        if (line.contains(QStringLiteral("not measured within"))) continue;
        const qsizetype at = line.indexOf(QStringLiteral(" shown as its "));
        const qsizetype name = line.lastIndexOf(QStringLiteral(": its "), at);
        if (at < 0 || name < 0) continue;
        const QString shown = line.mid(name + 6, at - name - 6) + u' ' + line.mid(at + 14).section(u':', 0, 0);
        if (!forms.contains(shown)) forms.append(shown);
        forNow = forNow || line.endsWith(QStringLiteral("measured again later"));
    }
    return (forms.isEmpty() ? QStringLiteral("fullest") : forms.join(QStringLiteral(", "))) +
           (forNow ? QStringLiteral(" (for now)") : QString());
}

struct Figures {
    double ownMs = -1;
    double childrenMs = -1;
    double sum() const { return ownMs + childrenMs; }
    QString shown;
};

// One program given the message of `text`, on a display of its own.
class Run {
public:
    explicit Run(const QString& text) {
        const QString messages = home_.path() + QStringLiteral("/messages.xml");
        const QString appcast = home_.path() + QStringLiteral("/appcast.xml");
        QFile feed(messages);
        QFile noUpdate(appcast);
        if (!feed.open(QIODevice::WriteOnly) || !noUpdate.open(QIODevice::WriteOnly)) {
            figures_.shown = QStringLiteral("no home");
            return;
        }
        feed.write(app_test::messageFeed(QStringLiteral("What is new"), text, QStringLiteral("Open")));
        noUpdate.write("<rss><channel><item><sparkle:version>1.0</sparkle:version></item></channel></rss>");
        feed.close();
        noUpdate.close();
        home_.setSetting(QStringLiteral("Agreement/eula_v1"), true);
        home_.setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);
        QProcessEnvironment environment = home_.environment();
        // The program alone: no probe in it.
        environment.remove(QStringLiteral("LD_PRELOAD"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display_.name());
        if (const QString api = qEnvironmentVariable("GAUGE_BENCH_GRAPHICS"); !api.isEmpty()) {
            environment.insert(QStringLiteral("QSG_RHI_BACKEND"), api);
            environment.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
        }
        program_.setProcessEnvironment(environment);
        program_.setStandardOutputFile(QProcess::nullDevice());
        program_.setStandardErrorFile(QProcess::nullDevice());
        program_.start(app_test::buildProgram(), {QStringLiteral("--messages"), messages, QStringLiteral("--appcast"), appcast});
        clock_.start();
        if (display_.name().isEmpty() || !program_.waitForStarted()) figures_.shown = QStringLiteral("not started");
    }
    ~Run() {
        program_.kill();
        program_.waitForFinished(30000);
    }

    // Moves the run on; true once it is done.
    bool step() {
        if (!figures_.shown.isEmpty()) return true;
        const qint64 pid = program_.processId();
        if (program_.state() != QProcess::Running) {
            figures_.shown = QStringLiteral("the program ended");
            return true;
        }
        const qint64 now = clock_.elapsed();
        // Idle from 20 s after the start to 26 s; the message comes some 30 s after the start.
        if (!idleFrom_ && now >= 20000) {
            idleFrom_ = cpuOf(pid);
            idleAt_ = now;
        } else if (idleFrom_ && !from_ && now >= 26000) {
            from_ = cpuOf(pid);
            fromAt_ = now;
            if (app_test::measuringChild(pid) != 0) {
                figures_.shown = QStringLiteral("measured before the message came");
                return true;
            }
        } else if (from_) {
            const bool measuring = app_test::measuringChild(pid) != 0;
            measured_ = measured_ || measuring;
            // Gone: waited for by the program a moment later, its time then counted in the program's.
            if (measured_ && !measuring && goneAt_ < 0) goneAt_ = now;
            if (goneAt_ >= 0 && now - goneAt_ >= 1000) {
                const std::optional<Cpu> to = cpuOf(pid);
                if (!to || !idleFrom_ || !from_) {
                    figures_.shown = QStringLiteral("no figures");
                    return true;
                }
                const double span = double(now - fromAt_) / double(std::max<qint64>(fromAt_ - idleAt_, 1));
                const double idleOwn = from_->ownMs - idleFrom_->ownMs;
                figures_.ownMs = to->ownMs - from_->ownMs - idleOwn * span;
                figures_.childrenMs = to->childrenMs - from_->childrenMs;
                figures_.shown = shownForms(app_test::logsBelow(home_.path()));
                return true;
            }
            if (now > 600000) {
                figures_.shown = QStringLiteral("not done in 10 minutes");
                return true;
            }
        }
        return false;
    }

    const Figures& figures() const { return figures_; }

private:
    app_test::ApplicationHome home_;
    app_test::XvfbDisplay display_;
    QProcess program_;
    QElapsedTimer clock_;
    std::optional<Cpu> idleFrom_;
    std::optional<Cpu> from_;
    qint64 idleAt_ = 0;
    qint64 fromAt_ = 0;
    bool measured_ = false;
    qint64 goneAt_ = -1;
    Figures figures_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const int side = std::max(1, qEnvironmentVariableIsSet("GAUGE_BENCH_SIDE") ? qEnvironmentVariableIntValue("GAUGE_BENCH_SIDE") : 4);
    const QList<Row> table = rows();
    // Each round: the normal message, each family, the normal message again; a family is set
    // against the lower of its round's two, taken beside it, as other work moves the figures.
    struct Job {
        int round;
        qsizetype row;
        Figures figures;
    };
    QList<Job> jobs;
    for (int round = 0; round < rounds; ++round) {
        jobs.append(Job{round, 0, {}});
        for (qsizetype i = 1; i < table.size(); ++i)
            if (filter.isEmpty() || QString::fromLatin1(table[i].name).contains(filter, Qt::CaseInsensitive))
                jobs.append(Job{round, i, {}});
        jobs.append(Job{round, 0, {}});
    }
    std::printf("processor time in ms the program (own) and its children (children: the measuring process and its\n"
                "workers) paid for one message, the program's idle rate taken out; +/-: the sum against the lower of\n"
                "the normal message's sums in its round; %d rounds, %d programs side by side%s\n",
                rounds, side, qEnvironmentVariableIsSet("GAUGE_BENCH_GRAPHICS") ? ", drawn with OpenGL" : "");
    std::fflush(stdout);
    // Up to `side` runs at a time, in the order of the jobs.
    std::vector<std::pair<qsizetype, std::unique_ptr<Run>>> running;
    qsizetype nextJob = 0;
    while (nextJob < jobs.size() || !running.empty()) {
        while (nextJob < jobs.size() && qsizetype(running.size()) < side) {
            running.emplace_back(nextJob, std::make_unique<Run>(table[jobs[nextJob].row].text));
            ++nextJob;
        }
        QThread::msleep(200);
        for (auto it = running.begin(); it != running.end();) {
            if (!it->second->step()) {
                ++it;
                continue;
            }
            jobs[it->first].figures = it->second->figures();
            it = running.erase(it);
        }
    }
    std::printf("%-18s %5s %8s %8s %8s %8s  %s\n", "text", "round", "own", "children", "sum", "+/-", "shown");
    double worst = 0;
    for (const Job& job : jobs) {
        double normal = 1e18;
        for (const Job& other : jobs)
            if (other.round == job.round && other.row == 0 && other.figures.ownMs >= 0) normal = std::min(normal, other.figures.sum());
        const Figures& f = job.figures;
        const bool known = f.ownMs >= 0 && normal < 1e18;
        if (job.row > 0 && known) worst = std::max(worst, f.sum() - normal);
        std::printf("%-18s %5d %8.0f %8.0f %8.0f %+8.0f  %s\n", table[job.row].name, job.round + 1, f.ownMs, f.childrenMs, f.sum(),
                    known ? f.sum() - normal : 0.0, qPrintable(f.shown));
    }
    std::printf("worst family: %+.0f ms against the normal message\n", worst);
    return 0;
}

// Figures (8 cores shared with other sessions; load average from `uptime`; 4 programs side by side,
// each family against the lower of its round's two normal messages), in ms:
//   with OpenGL (GAUGE_BENCH_GRAPHICS=opengl):
//     before a view whose text gave way to its excerpt beside a title and a button of next to
//     nothing was laid out once more as chosen (load 3-10): a normal message 1680-2580; Hangul
//     +1877 +2058 +2081
//     then (load 3-5, three rounds): a normal message 1590-2320; Hangul +1253 +1489 +1430; Thai
//     +1243 +1548 +1696; Khmer +1327 +1325 +1996; Arabic +1071 +1470 +1461; Devanagari +1187
//     +1550 +1639; 3,000 ideographs +1250 +1599 +1677
//     now, the measuring process's heap in huge pages, at rest (load 0.1-0.7, four rounds; without
//     them, in the same hour, in brackets, two rounds): a normal message 1380-1690 (1450-1700);
//     Hangul +1361 +1480 +1258 +1331 (+1740 +1340 +1620 +1477); Thai, its plain form, +1491 +1690
//     +1280 +1451 (+2070 +1570 +1790 +1618); Khmer +1178 +1470 +1270 +1159; Arabic +929 +1420
//     +1160 +868; Devanagari +1481 +1418 +1130 +1181; 3,000 ideographs +1301 +1560 +1390 +1271
//     (the other families without them +1180 to +1620)
//   with the software renderer (the program's own choice on Xvfb), load 15-19, three rounds:
//     a normal message 735-1047; the families +754 to +1514 (Thai's, Arabic's and the
//     ideographs' text mostly as its plain form)
// Where the time goes under OpenGL, from the runs of the measuring process: a normal message pays
// the process's start (500-800 ms, its question whether OpenGL can be had 200 ms of it) and one
// worker's (650-800 ms: its connection to the display, its context, its first drawing's shaders)
// and a trial of 70-90 ms. A family's message passes its 400 ms cap laid out whole in the first
// worker, which that ends; a second worker (its start 360-500 ms) lays out the view without outside
// text, the title and the button alone (some 50 ms), then the text's plain form alone, past what
// was left (some 380 ms), which ends it too. Before, a third worker (its start some 340 ms and a
// trial of some 100 ms) laid the message out once more with its text's excerpt. A text whose plain
// form fits (Thai) is laid out once more as chosen in the second worker, the costliest family. The
// program's own part is 100-200 ms more than for a normal message (the feed's 768 KB, the text's
// forms, its excerpt's glyphs drawn by the window).
// A busy round (four programs starting together, each with OpenGL's threads) kept its measuring
// worker waiting for a processor more than a quarter of the time: its excerpt is then shown for
// now and measured again at the next start, "(for now)".

// Figures of the measuring process alone (its processor time with its workers', and the gauge's in
// the benchmark's own process), as this benchmark took them before it ran the program (8 cores shared
// with other sessions' builds and tests, load 10-23; 2 rounds each):
// Before the worker made its heap with one call to the kernel, each page of it written in turn (a
// fault for each: several times as costly in this virtual machine), the measuring process took, for
// a normal message, 0.9-1.3 s, and for the families 2.3-3.7 s: 2.3-2.7 s Hangul, 2.5-3.0 Thai,
// 2.8-3.0 Khmer, 2.5-3.1 Arabic, 2.9-3.4 Devanagari, 2.5-3.7 the 3,000 ideographs. Their runs (as
// it then printed them): the whole message in the first worker, past its 400 ms cap, after writing a
// heap of 30 MiB for the 256 Ki letters (warm 224-496 ms, against 122-246 for a normal message);
// the view without outside text, the title and button alone in a second worker (warm 106-155 ms);
// the text's plain form alone, past what was left, after the second worker wrote the 30 MiB (warm
// 71-136 ms); the message as chosen in a third (warm 143-201 ms). No run was tried again and no
// worker ended otherwise than by its caps: three workers' starts and two trials to their caps.
// Now, the same machine at load 10 (one round each, against the lower normal message, 662 ms in
// all): Hangul +1349..+1682, Thai +1082..+1264, Khmer +1358..+1572, Arabic +1488..+1652, Devanagari
// +1353..+1491, 3,000 ideographs +1613..+1723 ms. At load 10-23, each against the normal message
// just before and after it:
//   a normal message    1138-1739 ms
//   Hangul              +1425 +1686 (the second cut by its allowance: its fallback, for now)
//   Thai                +1650 +1737
//   Khmer               +2022 +1507
//   Arabic              +1914 +1689
//   Devanagari          +1479 +1289
//   3,000 ideographs    +1873 +1625
// The gauge's own work (the texts' forms, the requests) is 30-110 ms of it.
