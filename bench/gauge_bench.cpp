// What measuring a message's outside text costs, by the script of its text: the gauge of outside
// text (base/OutsideText.h) with the real measuring process (the program of the build tree, started
// anew for each message, as a program's first message starts it) given a message whose text is a
// normal one, or one of the costly families: 256 Ki letters without a blank of Hangul, Thai, Khmer,
// Arabic or Devanagari, and 3,000 distinct ideographs repeated to the same length. For each, the
// processor time of this process (the gauge and the texts' forms) and of the measuring process and
// its workers until the verdict, their sum, and its difference from the normal message's (the lower
// of those taken just before and after it), with the forms the message shows in.
//
//   gauge-bench [ROUNDS [FILTER]]   each row ROUNDS times (default 3), rows whose name holds FILTER
//
// Processor time is read from the kernel: this process's own (getrusage), and the measuring
// process's with that of the workers it has waited for and of the one it still holds (/proc).
#include "base/OutsideText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>

namespace {

namespace OutsideText = Base::OutsideText;

double selfMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The fields of /proc/PID/stat after the name: state is the first.
QList<QByteArray> statOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).trimmed().split(' ');
}

QList<qint64> childrenOf(qint64 parent) {
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        const QList<QByteArray> fields = statOf(pid);
        if (fields.size() > 1 && fields[1].toLongLong() == parent) children.append(pid);
    }
    return children;
}

// The processor time of this process's children and all below them, those they waited for too, in ms.
double childrenMs() {
    const double tick = double(::sysconf(_SC_CLK_TCK));
    double total = 0;
    QList<qint64> pending = childrenOf(::getpid());
    while (!pending.isEmpty()) {
        const qint64 pid = pending.takeFirst();
        const QList<QByteArray> fields = statOf(pid);
        // utime, stime, cutime, cstime: fields 14 to 17 of the line, 12 to 15 after the name.
        if (fields.size() > 15)
            for (int i = 11; i <= 14; ++i) total += double(fields[i].toLongLong()) * 1000 / tick;
        pending.append(childrenOf(pid));
    }
    return total;
}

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
    QString ideographs = scriptText(0x4E00, 3000, 3000, 7);
    // 3,000 distinct ones, each once, then again to the same length as the others.
    {
        QString distinct;
        for (char32_t c = 0x4E00; c < 0x4E00 + 3000; ++c) distinct += QString::fromUcs4(&c, 1);
        ideographs = distinct.repeated(length / distinct.size() + 1).left(length);
    }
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

struct Figures {
    double selfMs = 0;
    double processMs = 0;
    double spentMs = 0;  // what the gauge counted of the measuring process
    double formsMs = 0;  // of selfMs: the texts' forms (fieldOf)
    QString shown;
};

// With GAUGE_BENCH_RUNS set, each run of the measuring process is printed: its trials, what each
// cost, the worker's own start and what the run took in all.
class Told : public OutsideText::Trials {
public:
    explicit Told(std::shared_ptr<OutsideText::Trials> inner) : inner_(std::move(inner)) {}
    void run(const QList<OutsideText::Trial>& trials, qint64 allowanceUs, std::function<void(OutsideText::TrialRun)> done) override {
        const qsizetype count = trials.size();
        inner_->run(trials, allowanceUs, [count, allowanceUs, done = std::move(done)](OutsideText::TrialRun run) {
            QStringList costs;
            for (const qint64 cost : run.costsUs) costs.append(QString::number(cost / 1000));
            std::printf("    run of %lld trials within %lld ms: costs [%s]%s%s%s start %lld warm %lld spent %lld ms\n",
                        static_cast<long long>(count), static_cast<long long>(allowanceUs / 1000), qPrintable(costs.join(u' ')),
                        run.overran ? " overran" : "", run.cut ? " cut" : "", run.failed ? " failed" : "",
                        static_cast<long long>(run.startUs / 1000), static_cast<long long>(run.warmUs / 1000),
                        static_cast<long long>(run.spentUs / 1000));
            done(std::move(run));
        });
    }

private:
    std::shared_ptr<OutsideText::Trials> inner_;
};

// One message measured by a measuring process of its own.
Figures measure(const QString& text) {
    Figures figures;
    const double self = selfMs();
    const double children = childrenMs();
    auto trials = std::make_shared<OutsideText::ProcessTrials>(QStringLiteral(APPLICATION_PROGRAM),
                                                                QStringList{QStringLiteral("--lay-out-outside-text")});
    if (qEnvironmentVariableIsSet("GAUGE_BENCH_RUNS"))
        OutsideText::Gauge::instance()->setTrials(std::make_shared<Told>(trials));
    else
        OutsideText::Gauge::instance()->setTrials(trials);
    const QList<OutsideText::Field> fields{OutsideText::fieldOf(QStringLiteral("title"), QStringLiteral("What is new"),
                                                                OutsideText::Shape::Label),
                                           OutsideText::fieldOf(QStringLiteral("text"), text, OutsideText::Shape::Text),
                                           OutsideText::fieldOf(QStringLiteral("button title"), QStringLiteral("Open"),
                                                                OutsideText::Shape::Label)};
    figures.formsMs = selfMs() - self;
    std::optional<OutsideText::Verdict> verdict;
    // Waited for in an event loop, which sleeps between events (processEvents with a time would
    // spin, and count).
    QEventLoop loop;
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    OutsideText::Gauge::instance()->measure(OutsideText::View::Message, fields,
                                            {fields[0].excerpt, fields[1].excerpt, fields[2].excerpt},
                                            QStringLiteral("bench message"), nullptr,
                                            [&verdict, &loop](const OutsideText::Verdict& given) {
                                                if (given.early) return;
                                                verdict = given;
                                                loop.quit();
                                            });
    if (!verdict) loop.exec();
    figures.processMs = childrenMs() - children;
    figures.selfMs = selfMs() - self;
    OutsideText::Gauge::instance()->setTrials(nullptr);
    trials.reset();
    if (!verdict) {
        figures.shown = QStringLiteral("no verdict");
        return figures;
    }
    figures.spentMs = double(verdict->spentUs) / 1000;
    QStringList forms;
    for (const OutsideText::Shown& shown : verdict->fields)
        forms.append(shown.form == OutsideText::Form::Rich ? QStringLiteral("rich")
                     : shown.form == OutsideText::Form::Plain ? QStringLiteral("plain")
                                                              : QStringLiteral("excerpt"));
    figures.shown = (verdict->fellBack ? QStringLiteral("fallback") : forms.join(u'/')) + (verdict->lasting ? "" : " (for now)");
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QList<Row> table = rows();
    // The normal message before and after each family: a family is set against the lower of the
    // two, taken beside it, as another program's work moves the figures over a run.
    QList<Row> order{table.first()};
    for (qsizetype i = 1; i < table.size(); ++i) {
        if (!filter.isEmpty() && !QString::fromLatin1(table[i].name).contains(filter, Qt::CaseInsensitive)) continue;
        order.append(table[i]);
        order.append(table.first());
    }
    std::printf("processor time in ms of this process (gauge; forms: the texts' forms) and of the measuring process with\n"
                "its workers (process); counted: what the gauge counted of the measuring process; +/-: the sum against\n"
                "the lower of the normal message's sums before and after it; %d rounds\n", rounds);
    std::printf("%-18s %7s %7s %7s %7s %7s %7s  %s\n", "text", "gauge", "forms", "process", "counted", "sum", "+/-", "shown");
    QList<QList<Figures>> taken;
    for (const Row& row : order) {
        QList<Figures> all;
        for (int round = 0; round < rounds; ++round) all.append(measure(row.text));
        taken.append(all);
    }
    const auto lowest = [&taken](qsizetype i) {
        double low = 1e18;
        for (const Figures& f : taken[i]) low = std::min(low, f.selfMs + f.processMs);
        return low;
    };
    double worst = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const bool family = i % 2 == 1;
        const double normal = family ? std::min(lowest(i - 1), lowest(i + 1)) : lowest(i);
        for (const Figures& f : taken[i]) {
            const double sum = f.selfMs + f.processMs;
            if (family) worst = std::max(worst, sum - normal);
            std::printf("%-18s %7.0f %7.0f %7.0f %7.0f %7.0f %+7.0f  %s\n", order[i].name, f.selfMs, f.formsMs, f.processMs, f.spentMs, sum,
                        sum - normal, qPrintable(f.shown));
        }
    }
    std::printf("worst family: %+.0f ms against the normal message\n", worst);
    return 0;
}

// Figures (8 cores shared with other sessions' builds and tests, load 10-23; 2 rounds each):
// Before the worker made its heap with one call to the kernel, each page of it written in turn (a
// fault for each: several times as costly in this virtual machine), the measuring process took, for
// a normal message, 0.9-1.3 s, and for the families 2.3-3.7 s: 2.3-2.7 s Hangul, 2.5-3.0 Thai,
// 2.8-3.0 Khmer, 2.5-3.1 Arabic, 2.9-3.4 Devanagari, 2.5-3.7 the 3,000 ideographs. Their runs
// (GAUGE_BENCH_RUNS): the whole message in the first worker, past its 400 ms cap, after writing a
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
