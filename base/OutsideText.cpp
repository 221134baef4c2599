#include "base/OutsideText.h"

#include "base/Log.h"
#include "base/RichText.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <limits>

namespace Base::OutsideText {

namespace {

const QString logChannel = QStringLiteral("OutsideText");

constexpr quint32 requestMagic = 0x4f545831;  // "OTX1"
constexpr quint16 requestVersion = 2;
constexpr qint64 over = std::numeric_limits<qint64>::max();

QString ms(qint64 us) { return QString::number((us + 500) / 1000); }

// A pause as the log says it: "5 min", "1.5 s".
QString durationOf(int pauseMs) {
    if (pauseMs >= 60000 && pauseMs % 60000 == 0) return QStringLiteral("%1 min").arg(pauseMs / 60000);
    return QStringLiteral("%1 s").arg(double(pauseMs) / 1000);
}

QString formName(Form form) {
    switch (form) {
        case Form::Rich: return QStringLiteral("rich form");
        case Form::Plain: return QStringLiteral("plain form");
        case Form::Excerpt: return QStringLiteral("excerpt");
    }
    return {};
}

}  // namespace

// --- The forms of a field ---

Field fieldOf(const QString& name, const QString& text, Shape shape) {
    Field field;
    field.name = name;
    if (text.isEmpty()) return field;
    QString plain = text;
    qsizetype length = text.size();
    QStringList why;
    if (shape == Shape::Text || shape == Shape::Label || shape == Shape::Paragraph) {
        const RichText::Rebuilt rebuilt = RichText::rebuild(text);
        if (rebuilt.rich() && !rebuilt.markup.isEmpty()) field.rich = rebuilt.markup;
        if (!rebuilt.rich()) why.append(QStringLiteral("it has %1").arg(RichText::describe(rebuilt.past, rebuilt.measure)));
        plain = rebuilt.plain;
        length = rebuilt.plainLength;
    }
    // Its plain form is cut; said where that is the fullest form it has.
    if (field.rich.isEmpty() && length > RichText::maxPlainLength)
        why.append(QStringLiteral("its %1 characters cut at a line within %2").arg(length).arg(RichText::maxPlainLength));
    field.why = why.join(QStringLiteral("; "));
    if (shape == Shape::Label) plain.replace(u'\n', u' ');
    if (plain.isEmpty()) return field;
    const QString cut = RichText::cutPlainText(plain);
    const QString excerpt = RichText::excerpt(plain);
    switch (shape) {
        case Shape::Plain:
            field.plain = cut;
            field.excerpt = excerpt;
            break;
        case Shape::Paragraph:
            field.plain = QStringLiteral("<p>") + RichText::fromPlainText(cut) + QStringLiteral("</p>");
            field.excerpt = QStringLiteral("<p>") + RichText::fromPlainText(excerpt) + QStringLiteral("</p>");
            break;
        case Shape::Text:
        case Shape::Label:
        case Shape::PlainInMarkup:
            field.plain = RichText::fromPlainText(cut);
            field.excerpt = RichText::fromPlainText(excerpt);
            break;
    }
    return field;
}

// --- The protocol ---

QByteArray encodeTrials(const QList<Trial>& trials, qint64 allowanceUs) {
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << requestMagic << requestVersion << qint64(allowanceUs) << quint32(trials.size());
    for (const Trial& trial : trials)
        out << quint8(trial.view) << qint64(trial.capUs) << bool(trial.capPlusFirst) << bool(trial.progressive) << trial.values;
    return request;
}

bool decodeTrials(const QByteArray& request, QList<Trial>& trials, qint64& allowanceUs) {
    if (request.size() > maxRequestBytes) return false;
    QDataStream in(request);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    quint32 count = 0;
    in >> magic >> version >> allowanceUs >> count;
    if (in.status() != QDataStream::Ok || magic != requestMagic || version != requestVersion || allowanceUs <= 0 ||
        count > 1024 * 1024)
        return false;
    trials.clear();
    for (quint32 i = 0; i < count; ++i) {
        quint8 view = 0;
        Trial trial;
        in >> view >> trial.capUs >> trial.capPlusFirst >> trial.progressive >> trial.values;
        if (in.status() != QDataStream::Ok || view < quint8(View::Message) || view > quint8(View::FailureReason) ||
            trial.capUs <= 0)
            return false;
        trial.view = View(view);
        trials.append(std::move(trial));
    }
    return in.atEnd();
}

// --- The measuring process ---

namespace {

Renderer renderer_ = Renderer::Software;

}  // namespace

void setWindowsRenderer(Renderer renderer) { renderer_ = renderer; }

Renderer windowsRenderer() { return renderer_; }

QString rendererArgument(Renderer renderer) {
    return renderer == Renderer::OpenGl ? QStringLiteral("opengl") : QStringLiteral("software");
}

// The measuring process, kept while it is used: a run is one request to it, answered by a worker it
// forks. Every line is checked as it stands: the process lays out outside text and is trusted with
// nothing but the figures it must give, in the order it must give them.
class ProcessTrials::Starter : public QObject {
public:
    Starter(QString program, QStringList arguments) : program_(std::move(program)), arguments_(std::move(arguments)) {
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] {
            timedOut_ = true;
            if (process_) process_->kill();
        });
    }
    ~Starter() override { stop(); }

    void run(QList<Trial> trials, qint64 allowanceUs, std::function<void(TrialRun)> done) {
        trials_ = std::move(trials);
        allowanceUs_ = allowanceUs;
        done_ = std::move(done);
        result_ = TrialRun();
        begun_ = false;
        warmed_ = false;
        answered_ = false;
        timedOut_ = false;
        retried_ = false;
        deadline_.start(deadlineMs);
        send();
    }

    const std::optional<Drawing>& drawing() const { return drawing_; }

private:
    void send() {
        if (!process_ || process_->state() == QProcess::NotRunning) {
            if (!start()) return;
        }
        const QByteArray request = encodeTrials(trials_, allowanceUs_);
        const quint32 length = quint32(request.size());
        process_->write(reinterpret_cast<const char*>(&length), sizeof length);
        process_->write(request);
    }

    bool start() {
        stop();
        process_ = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Laid out off screen by the software renderer, on the process's one thread, so that its
        // processor time is what the layouts cost; nothing of the user's display is touched.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        environment.remove(QStringLiteral("QSG_RHI_BACKEND"));
        // Its heap in huge pages where the system gives them on asking: a worker's first layout of a
        // text of many distinct glyphs otherwise faults in tens of MiB a page at a time (the glyph
        // caches under OpenGL: some 90 MiB for 3,000 ideographs), which the window, long warm, does
        // not pay, and a text's trial then costs more as the first of its worker than after it.
        const QString hugePages = QStringLiteral("glibc.malloc.hugetlb=1");
        const QString tunables = environment.value(QStringLiteral("GLIBC_TUNABLES"));
        if (!tunables.split(u':').contains(hugePages))
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), tunables.isEmpty() ? hugePages : tunables + u':' + hugePages);
        process_->setProcessEnvironment(environment);
        process_->setProgram(program_);
        asked_ = windowsRenderer();
        process_->setArguments(arguments_ + QStringList{rendererArgument(asked_)});
        process_->setStandardErrorFile(QProcess::nullDevice());
        connect(process_, &QProcess::readyReadStandardOutput, this, &Starter::read);
        connect(process_, &QProcess::finished, this, &Starter::ended);
        ready_ = false;
        startCounted_ = false;
        startUs_ = 0;
        workerUs_ = 0;
        workerWaitedUs_ = 0;
        buffer_.clear();
        process_->start(QIODevice::ReadWrite);
        if (!process_->waitForStarted(-1)) {
            // Said on a later turn, as every other end of a run is: the caller may still be in the
            // call that asked (a view being listed, whose check of whether it shows would say no).
            const QString why = QStringLiteral("the measuring process could not be started: %1").arg(process_->errorString());
            stop();
            result_.unstarted = true;
            QMetaObject::invokeMethod(this, [this, why] { fail(why); }, Qt::QueuedConnection);
            return false;
        }
        return true;
    }

    void stop() {
        if (!process_) return;
        process_->disconnect(this);
        if (process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(-1);
        }
        process_->deleteLater();
        process_ = nullptr;
    }

    void read() {
        if (!process_) return;
        buffer_ += process_->readAllStandardOutput();
        while (process_) {
            const qsizetype end = buffer_.indexOf('\n');
            if (end < 0) break;
            const QByteArray line = buffer_.left(end);
            buffer_.remove(0, end + 1);
            if (!take(line)) {
                stop();
                fail(QStringLiteral("the measuring process answered out of turn"));
                return;
            }
        }
        if (buffer_.size() > 256) {
            stop();
            fail(QStringLiteral("the measuring process answered out of turn"));
        }
    }

    static bool number(const QByteArray& text, qint64& value) {
        if (text.isEmpty() || text.size() > 18) return false;
        for (const char c : text)
            if (c < '0' || c > '9') return false;
        value = text.toLongLong();
        return true;
    }

    bool take(const QByteArray& line) {
        const QList<QByteArray> words = line.split(' ');
        qint64 value = 0;
        if (words.size() >= 3 && words[0] == "ready" && !ready_ && number(words[1], value) && drawn(words)) {
            ready_ = true;
            startUs_ = value;
            return true;
        }
        // Between runs the process says nothing.
        if (!ready_ || answered_) return false;
        const qsizetype index = result_.costsUs.size();
        if (words.size() == 2 && words[0] == "warm" && !warmed_ && !begun_ && index == 0 && number(words[1], value)) {
            warmed_ = true;
            result_.warmUs = value;
            return true;
        }
        if (words.size() == 2 && words[0] == "begin" && warmed_ && !begun_ && number(words[1], value) && value == index &&
            index < trials_.size()) {
            begun_ = true;
            result_.partsUs.clear();
            return true;
        }
        qint64 cost = 0;
        qint64 part = 0;
        // Past its cap, what a trial says next is not taken.
        if (words.size() == 4 && words[0] == "part" && pastCap_) return true;
        if (words.size() == 4 && words[0] == "part" && begun_ && trials_[index].progressive && number(words[1], value) &&
            value == index && number(words[2], part) && part == result_.partsUs.size() && part < trials_[index].values.size() &&
            number(words[3], cost) && cost >= (result_.partsUs.isEmpty() ? 0 : result_.partsUs.last())) {
            if (cost > trials_[index].capUs)
                pastCap_ = true;
            else
                result_.partsUs.append(cost);
            return true;
        }
        if (words.size() == 3 && words[0] == "cost" && begun_ && !pastCap_ && number(words[1], value) && value == index &&
            number(words[2], cost)) {
            // A cost past its cap is a trial past its cap, whatever the process then says.
            const qint64 cap = trials_[index].capUs + (trials_[index].capPlusFirst && index > 0 ? result_.costsUs.first() : 0);
            if (cost > cap) {
                pastCap_ = true;
                return true;
            }
            begun_ = false;
            result_.costsUs.append(cost);
            return true;
        }
        if (words.size() == 2 && words[0] == "begin" && pastCap_) return true;
        if (words.size() == 3 && words[0] == "cost" && pastCap_) return true;
        qint64 waited = 0;
        if (words.size() == 3 && words[0] == "done" && number(words[1], cost) && cost >= workerUs_ && number(words[2], waited) &&
            waited >= workerWaitedUs_) {
            charge(cost - workerUs_);
            workerUs_ = cost;
            result_.waitedUs = waited - workerWaitedUs_;
            workerWaitedUs_ = waited;
            if (!begun_ && result_.costsUs.size() == trials_.size())
                finish();
            else if (begun_)
                overrun();
            else
                fail(QStringLiteral("a run of the measuring process ended between trials"));
            return true;
        }
        if (words.size() == 4 && words[0] == "end" && number(words[1], value) && number(words[2], cost) && number(words[3], waited)) {
            // A worker ended: its processor time as the kernel counted it. The next one starts anew.
            charge(std::max<qint64>(0, cost - workerUs_));
            workerUs_ = 0;
            result_.waitedUs = std::max<qint64>(0, waited - workerWaitedUs_);
            workerWaitedUs_ = 0;
            if (pastCap_) {
                overrun();
            } else if (value == exitOverAllowance && result_.costsUs.size() < trials_.size()) {
                // Stopped by what the run (or the worker's start) may take, not by a trial's cost.
                result_.cut = true;
                result_.what = begun_ ? QStringLiteral("the measuring's allowance ended in a trial")
                               : warmed_ ? QStringLiteral("the measuring's allowance ended between trials")
                                         : QStringLiteral("the start of a worker of the measuring process took more than %1 ms")
                                               .arg(workerStartUs / 1000);
                finish();
            } else if (begun_ && value == exitOverCap) {
                // Past its own cap by the worker's timer.
                overrun();
            } else {
                // Ended otherwise: by a signal (the kernel's out-of-memory killer, a user), a crash,
                // its alarm after it was held a minute, or a view it could not make. No verdict on a
                // text, even in a trial.
                result_.died = begun_;
                fail(QStringLiteral("the worker of the measuring process ended %1 %2")
                         .arg(begun_ ? QStringLiteral("in a trial") : QStringLiteral("between trials"), endOf(value)));
            }
            return true;
        }
        return false;
    }

    // How a worker ended, from its code: an exit code, or 128 and a signal's number.
    static QString endOf(qint64 code) {
        if (code <= 128 || code >= 128 + 65) return QStringLiteral("with exit code %1").arg(code);
        const int signal = int(code - 128);
        if (signal == SIGALRM) return QStringLiteral("by its alarm: its run took a minute (it was stopped or starved)");
        const char* name = ::sigabbrev_np(signal);
        return name ? QStringLiteral("by signal %1 (SIG%2)").arg(signal).arg(QString::fromLatin1(name))
                    : QStringLiteral("by signal %1").arg(signal);
    }

    // How the process draws, from its "ready" line: the software renderer, or OpenGL asked for and
    // named. Said in the log when it is not what was said before.
    bool drawn(const QList<QByteArray>& words) {
        Drawing drawing;
        if (words.size() == 3 && words[2] == "software") {
            drawing.renderer = Renderer::Software;
        } else if (words[2] == "opengl" && asked_ == Renderer::OpenGl) {
            const QByteArray name = words.mid(3).join(' ');
            if (name.isEmpty() || name.size() > maxRendererName ||
                !std::all_of(name.cbegin(), name.cend(), [](char c) { return c >= 0x20 && c <= 0x7e; }))
                return false;
            drawing.renderer = Renderer::OpenGl;
            drawing.name = QString::fromLatin1(name);
        } else {
            return false;
        }
        if (!drawing_ || drawing_->renderer != drawing.renderer || drawing_->name != drawing.name) {
            if (drawing.renderer == Renderer::OpenGl)
                Base::Log::info(logChannel, QStringLiteral("outside text is measured as OpenGL draws it (%1)").arg(drawing.name));
            else if (asked_ == Renderer::OpenGl)
                Base::Log::warning(logChannel,
                                   QStringLiteral("the measuring process can make no OpenGL context (no X display, or GLX "
                                                  "refused): outside text is measured as the software renderer draws it, "
                                                  "which costs less than the windows' OpenGL for text of many distinct "
                                                  "characters"));
            else
                Base::Log::info(logChannel, QStringLiteral("outside text is measured as the software renderer draws it"));
        }
        drawing_ = std::move(drawing);
        return true;
    }

    // What a run took: the worker's processor time since the run before, and the start of the
    // process when this run is the first it took.
    void charge(qint64 workerSinceUs) {
        result_.startUs = startCounted_ ? 0 : startUs_;
        result_.spentUs = workerSinceUs + result_.startUs;
        startCounted_ = true;
    }

    // The trial that began and never ended (or whose cost passed its cap): past its cap by the
    // worker's timer or the kernel's limit. It costs too much.
    void overrun() {
        result_.overran = true;
        finish();
    }

    // The process itself lays nothing out (its workers do): its end, whenever it comes, says nothing
    // of a text; neither does a run that passed its deadline, as a stopped or starved process does.
    void ended(int exitCode, QProcess::ExitStatus status) {
        read();
        if (answered_) return;
        const QString how = status == QProcess::CrashExit ? QStringLiteral("it ended by a signal")
                                                           : QStringLiteral("it ended with exit code %1").arg(exitCode);
        result_.unstarted = !ready_;
        if (timedOut_) {
            fail(ready_ ? QStringLiteral("the measuring process did not end its run within %1 s").arg(deadlineMs / 1000)
                        : QStringLiteral("the measuring process was not ready within %1 s").arg(deadlineMs / 1000));
            return;
        }
        if (!ready_) {
            fail(QStringLiteral("the measuring process ended before it was ready: %1").arg(how));
            return;
        }
        // Gone before the run began (idle at the moment the request came): once more, with a
        // process started for it.
        if (result_.costsUs.isEmpty() && !warmed_ && !begun_ && !retried_) {
            retried_ = true;
            stop();
            send();
            return;
        }
        fail(QStringLiteral("the measuring process ended %1: %2")
                 .arg(begun_ ? QStringLiteral("in a trial") : QStringLiteral("between trials"), how));
    }

    void fail(const QString& what) {
        if (answered_) return;
        result_.failed = true;
        result_.what = what;
        finish();
    }

    void finish() {
        if (answered_) return;
        answered_ = true;
        pastCap_ = false;
        begun_ = false;
        deadline_.stop();
        // A process that did not end its run as it must is not asked again; one that said its worker
        // ended in a trial is.
        if (((result_.failed && !result_.died) || timedOut_) && process_) stop();
        auto done = std::move(done_);
        done_ = nullptr;
        done(std::move(result_));
    }

    QString program_;
    QStringList arguments_;
    Renderer asked_ = Renderer::Software;
    std::optional<Drawing> drawing_;
    QProcess* process_ = nullptr;
    QTimer deadline_;
    QList<Trial> trials_;
    qint64 allowanceUs_ = 0;
    std::function<void(TrialRun)> done_;
    QByteArray buffer_;
    TrialRun result_;
    qint64 startUs_ = 0;
    bool ready_ = false;
    bool startCounted_ = false;
    bool begun_ = false;
    bool warmed_ = false;
    bool pastCap_ = false;
    bool answered_ = true;
    bool timedOut_ = false;
    bool retried_ = false;
    qint64 workerUs_ = 0;  // the worker's processor time at the end of its last run
    qint64 workerWaitedUs_ = 0;  // and how long it had waited for a processor
};

ProcessTrials::ProcessTrials(QString program, QStringList arguments)
    : starter_(std::make_unique<Starter>(std::move(program), std::move(arguments))) {}

ProcessTrials::~ProcessTrials() = default;

void ProcessTrials::run(const QList<Trial>& trials, qint64 allowanceUs, std::function<void(TrialRun)> done) {
    starter_->run(trials, allowanceUs, std::move(done));
}

std::optional<ProcessTrials::Drawing> ProcessTrials::drawing() const { return starter_->drawing(); }

// --- The gauge ---

// What a view may hold the window for with one outside text: room for what real texts cost (a
// 200 KB changelog lays out in about 250 ms as a message, in about 120 ms as release notes). All
// the measuring of one text (its allowance) leaves room for a view that did not fit whole to be
// measured field by field and once more as chosen, and keeps what a text can cost the program, the
// window's hold included, under two seconds.
qint64 budgetUs(View view) {
    switch (view) {
        case View::Message: return 400 * 1000;
        case View::SlideCaption: return 100 * 1000;
        case View::ReleaseNotes: return 400 * 1000;
        case View::FailureReason: return 200 * 1000;
    }
    return 100 * 1000;
}

qint64 allowanceUs(View view) { return budgetUs(view) + 800 * 1000; }

// Twice the budget: the trial that finds one field past it by itself and the trial of its lesser
// form, or the trials that find two such fields.
qint64 costlyShareUs(View view) { return view == View::ReleaseNotes ? 2 * budgetUs(view) : 0; }

namespace {

QStringList& viewSources() {
    static QStringList sources;
    return sources;
}

}  // namespace

void setViewSources(QStringList paths) { viewSources() = std::move(paths); }

QString viewsKey(View view) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(measureRevision) + ' ' + QByteArray::number(budgetUs(view)) + ' ' +
                 QByteArray::number(allowanceUs(view)) + ' ' + QByteArray::number(int(view)) + ' ' + qVersion() + ' ' +
                 rendererArgument(windowsRenderer()).toLatin1());
    for (const QString& source : viewSources()) {
        QStringList files;
        if (QFileInfo(source).isDir()) {
            QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) files.append(it.next());
            files.sort();
        } else {
            files.append(source);
        }
        for (const QString& name : files) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly)) continue;
            hash.addData(name.toUtf8() + '\0');
            hash.addData(file.readAll());
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

struct Gauge::Job {
    View view = View::Message;
    QList<Field> fields;
    QStringList fallback;
    QString subject;
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void(const Verdict&)> done;
    Options options;

    // A list of fields (release notes: the banner, then each description, newest first) is laid
    // out field by field (List), then, when the newer ones take most of the budget, as chosen at
    // once (ListWhole).
    enum class Phase : quint8 { Whole, Alone, Final, List, ListWhole } phase = Phase::Whole;
    qsizetype listKept = 0;  // in ListWhole: the fields after this one show their excerpts
    bool finished = false;
    bool answeredEarly = false;
    qint64 budget = 0;
    qint64 allowanceLeft = 0;
    // In a list: what is left of the share of its fields past the budget by themselves
    // (costlyShareUs). A run may take both; what such a field's trials took is paid from the share
    // as far as it goes.
    qint64 costlyLeft = 0;
    qint64 lastSpentUs = 0;  // what the last run took of them
    // In a list: what its fields up to each cost in the last trial laid out field by field that
    // told any.
    QList<qint64> partsUs;
    QString wholeWhy;  // why the fullest forms did not do
    QStringList whole;  // the values of the view laid out whole, past its budget
    // For each field, the forms it can be measured in (the excerpt never is), their values and
    // what each cost alone (-1: not known yet; `over`: past the budget).
    struct State {
        QList<Form> forms;
        QStringList values;
        QList<qint64> costs;
        QList<qint64> overAt;  // for a cost past its trial's cap: that cap
        int chosen = 0;  // an index into forms; forms.size() for the excerpt
        // In a list: the form to try once the rest fit, when a fuller one passed the budget by
        // itself and the field gave way to its excerpt meanwhile; -1 for none.
        int untried = -1;
        QString why;
    };
    QList<State> states;
    qint64 base = -1;  // the view without outside text
    Verdict verdict;
    // The measuring could not be done, or was cut short: the verdict is for now.
    bool unsure = false;
    // In a list: the field whose untried form the run in progress lays out, or -1.
    int upgrading = -1;
    // The last run was not made: no measuring process is set.
    bool unmeasured = false;
    // The last run's worker ended in a trial and that was taken as the trial's text past its cap.
    bool deathTaken = false;
    // Tries of the measuring, and those that ended as their worker ended in a trial.
    int tries = 1;
    int diedTries = 0;
    // Ends of the worker in a trial taken as their texts', on the last try (a text laid out whole,
    // then alone, may end it twice), and why, for the log.
    int diedTaken = 0;
    QString diedWhy;
    // How long its runs' worker waited for a processor, against the processor time the runs took:
    // a busy machine's share, which stretches what the texts cost.
    qint64 waitedUs = 0;
    qint64 workedUs = 0;
    bool busy() const { return waitedUs * 100 > busyWaitPercent * std::max<qint64>(workedUs, 1); }
    // Laid out whole in its fullest forms, the view took more than its budget but less than
    // nearBudgetPercent of it (how much, in microseconds; 0 when not).
    qint64 nearUs = 0;
    QString doubtWhy;  // why a verdict given way is for now (a busy machine, a text near its budget), for the log

    // The measuring from its start: each field in its fullest form, the whole allowance.
    void begin() {
        phase = view == View::ReleaseNotes ? Phase::List : Phase::Whole;
        listKept = 0;
        budget = budgetUs(view);
        allowanceLeft = allowanceUs(view);
        costlyLeft = costlyShareUs(view);
        lastSpentUs = 0;
        partsUs.clear();
        wholeWhy.clear();
        whole.clear();
        states.clear();
        for (const Field& field : fields) {
            State state;
            if (!field.rich.isEmpty()) {
                state.forms.append(Form::Rich);
                state.values.append(field.rich);
            }
            if (!field.plain.isEmpty()) {
                state.forms.append(Form::Plain);
                state.values.append(field.plain);
            }
            state.costs = QList<qint64>(state.forms.size(), -1);
            state.overAt = QList<qint64>(state.forms.size(), budget);
            states.append(std::move(state));
        }
        base = -1;
        const qint64 spent = verdict.spentUs;
        verdict = Verdict();
        verdict.spentUs = spent;
        unsure = false;
        upgrading = -1;
        unmeasured = false;
        deathTaken = false;
        diedTaken = 0;
        diedWhy.clear();
        waitedUs = 0;
        workedUs = 0;
        nearUs = 0;
        doubtWhy.clear();
    }

    // What a run of its own took, and how long its worker waited for a processor meanwhile.
    void account(const TrialRun& run) {
        waitedUs += run.waitedUs;
        workedUs += std::max<qint64>(0, run.spentUs - run.startUs);
    }

    void fallBack(const QString& why, bool sure) {
        verdict.fellBack = true;
        verdict.why = why;
        if (!sure) unsure = true;
    }

    // What a field past the budget by itself took of the allowance is paid from the share of such
    // fields, as far as it goes.
    void chargeCostly(qint64 us) {
        const qint64 moved = std::clamp<qint64>(us, 0, costlyLeft);
        costlyLeft -= moved;
        allowanceLeft += moved;
    }

    bool list() const { return phase == Phase::List || phase == Phase::ListWhole; }
};

Gauge* Gauge::instance() {
    static Gauge* gauge = new Gauge(QCoreApplication::instance());
    return gauge;
}

Gauge::Gauge(QObject* parent) : QObject(parent) {}

void Gauge::setTrials(std::shared_ptr<Trials> trials) {
    trials_ = std::move(trials);
    startFailures_ = 0;
    startWhy_.clear();
    rest_ = QDeadlineTimer();
    ++pause_;
    if (std::exchange(paused_, false)) next();
}

void Gauge::measure(View view, QList<Field> fields, QStringList fallback, QString subject, QPointer<QObject> context,
                    std::function<void(const Verdict&)> done, Options options) {
    auto job = std::make_shared<Job>();
    job->view = view;
    job->hasContext = !context.isNull();
    job->context = context;
    job->done = std::move(done);
    job->subject = std::move(subject);
    job->options = std::move(options);
    while (fallback.size() < fields.size()) fallback.append(QString());
    job->fallback = std::move(fallback);
    job->fields = std::move(fields);
    job->begin();
    queue(job);
    if (job->options.patienceMs > 0) {
        QTimer::singleShot(job->options.patienceMs, this, [this, weak = std::weak_ptr<Job>(job)] {
            const std::shared_ptr<Job> waiting = weak.lock();
            if (waiting && !waiting->finished && !waiting->answeredEarly)
                answerEarly(waiting, QStringLiteral("not measured within %1 ms, shown so until it is").arg(waiting->options.patienceMs),
                            false);
        });
    }
    next();
}

// Texts about to show go before those measured again, behind the one being measured.
void Gauge::queue(const std::shared_ptr<Job>& job) {
    auto at = jobs_.end();
    if (job->options.priority == Priority::Now) {
        at = std::find_if(jobs_.begin() + (running_ && !jobs_.empty() ? 1 : 0), jobs_.end(),
                          [](const std::shared_ptr<Job>& waiting) { return waiting->options.priority == Priority::Later; });
    }
    jobs_.insert(at, job);
}

void Gauge::next() {
    // A stand-in that answers at once finishes a job inside step(): this loop, not a recursion,
    // takes the next one.
    if (inNext_ || holdNext_) return;
    inNext_ = true;
    // A run whose process could not start pauses the queue, also inside this loop.
    while (!running_ && !paused_ && !spent() && !jobs_.empty()) {
        running_ = true;
        if (jobs_.front()->phase == Job::Phase::Whole)
            runWholeBatch();
        else
            step(std::shared_ptr<Job>(jobs_.front()));
    }
    inNext_ = false;
    // With no tries left (until their long pause ends), what is asked is answered on a later turn,
    // as a failed start is.
    if (spent() && !paused_ && !jobs_.empty() && !std::exchange(givingUp_, true))
        QTimer::singleShot(0, this, [this] { giveUp(); });
}

namespace {

// A view laid out whole in its fullest forms may take up to this: past its budget, the cost tells
// whether it is near it.
qint64 wholeCap(qint64 budget) { return budget * nearBudgetPercent / 100; }

// Views measured again behind those about to show share a run with fewer others: one of those
// asked meanwhile waits for no more than this many.
constexpr int maxLaterBatch = 8;

}  // namespace

// The jobs waiting to be laid out whole, one after another in one run of the measuring process: a
// start of it for each would cost more than most texts. The run ends at the first that does not
// fit; those after it wait for the next.
void Gauge::runWholeBatch() {
    QList<std::shared_ptr<Job>> batch;
    QList<Trial> trials;
    for (const auto& job : jobs_) {
        if (job->phase != Job::Phase::Whole || batch.size() == maxBatch) break;
        if (job->options.priority == Priority::Later && batch.size() >= maxLaterBatch) break;
        const bool measured =
            std::any_of(job->states.cbegin(), job->states.cend(), [](const Job::State& s) { return !s.forms.isEmpty(); });
        // Nothing but excerpts: nothing to measure.
        if (!measured) break;
        QStringList values;
        for (qsizetype i = 0; i < job->fields.size(); ++i)
            values.append(job->states[i].forms.isEmpty() ? job->fields[i].excerpt : job->states[i].values.first());
        trials.append(Trial{job->view, values, wholeCap(job->budget), false});
        batch.append(job);
    }
    if (batch.isEmpty()) {
        finish(jobs_.front());
        return;
    }
    runBatch(batch.first(), trials, [this, batch, trials](const TrialRun& run) {
        // The jobs that fit are finished in order; those near their budget go on to find their
        // lesser forms, as does the one that stopped the run; the next asks for the run of the next
        // job.
        const qsizetype stopped = run.costsUs.size();
        // What the trial that stopped the run took was counted as the first job's too.
        const qint64 last = stopped < batch.size() && (run.overran || run.cut) ? wholeCap(batch[stopped]->budget) : 0;
        if (stopped > 0 && last > 0) {
            batch[0]->allowanceLeft += last;
            batch[0]->verdict.spentUs -= last;
        }
        holdNext_ = true;
        QList<std::shared_ptr<Job>> near;
        for (qsizetype k = 0; k < run.costsUs.size(); ++k) {
            if (k > 0) {
                batch[k]->allowanceLeft -= run.costsUs[k];
                batch[k]->verdict.spentUs += run.costsUs[k];
            }
            if (run.costsUs[k] > batch[k]->budget) {
                batch[k]->nearUs = run.costsUs[k];
                batch[k]->account(run);
                near.append(batch[k]);
                continue;
            }
            running_ = true;
            finish(batch[k]);
        }
        holdNext_ = false;
        // Measured alone from here on, each in its turn in the queue.
        for (const std::shared_ptr<Job>& job : near) alone(job, trials[batch.indexOf(job)].values);
        if (stopped == batch.size()) {
            running_ = false;
            next();
            return;
        }
        const std::shared_ptr<Job>& job = batch[stopped];
        // The run that found it past its budget: what decides its forms from here on.
        job->account(run);
        if (stopped > 0) {
            job->allowanceLeft -= last;
            job->verdict.spentUs += last;
        }
        running_ = true;
        TrialRun rest = run;
        if (rest.failed && failed(job, rest)) return;
        if (rest.cut) {
            undecided(job, rest, rest.what);
            return;
        }
        alone(job, trials[stopped].values);
        step(job);
    });
}

// A view laid out whole past its budget: each field is measured alone from here on. A field that
// stood alone in the view laid out whole has been measured alone in its fullest form already: that
// took more than the budget.
void Gauge::alone(const std::shared_ptr<Job>& job, const QStringList& whole) {
    job->wholeWhy = QStringLiteral("laid out in their fullest forms, its fields took more than %1 ms").arg(ms(job->budget));
    job->phase = Job::Phase::Alone;
    job->whole = whole;
    for (qsizetype i = 0; i < job->states.size(); ++i) {
        bool byItself = !job->states[i].forms.isEmpty();
        for (qsizetype j = 0; byItself && j < whole.size(); ++j) byItself = j == i || whole[j].isEmpty();
        if (byItself) job->states[i].costs[0] = over;
    }
}

namespace {

// The values of the fields in the forms given (the excerpt past a field's forms).
QStringList valuesOf(const QList<Field>& fields, const QList<QList<Form>>& forms, const QList<QStringList>& values,
                     const QList<int>& chosen) {
    QStringList result;
    for (qsizetype i = 0; i < fields.size(); ++i)
        result.append(chosen[i] < forms[i].size() ? values[i][chosen[i]] : fields[i].excerpt);
    return result;
}

}  // namespace

void Gauge::step(const std::shared_ptr<Job>& job) {
    QList<QList<Form>> forms;
    QList<QStringList> values;
    QList<int> chosen;
    for (const Job::State& state : job->states) {
        forms.append(state.forms);
        values.append(state.values);
        chosen.append(state.chosen);
    }
    const bool anyMeasured = std::any_of(job->states.cbegin(), job->states.cend(), [](const Job::State& s) { return !s.forms.isEmpty(); });
    if (!anyMeasured) {
        // Nothing but excerpts: nothing to measure.
        finish(job);
        return;
    }
    switch (job->phase) {
        case Job::Phase::Whole:
            runWholeBatch();
            return;
        case Job::Phase::List:
        case Job::Phase::ListWhole:
            stepList(job);
            return;
        case Job::Phase::Alone: {
            // In order, each field keeps the fullest form that fits what the fields before it left.
            // A field whose choice waits for a form not measured yet has it measured, with the
            // fullest forms of the fields after it (each will be needed): in one run, beside the
            // view without outside text.
            qint64 left = job->budget - std::max<qint64>(job->base, 0);
            // Each form asked, with the cap of its trial: a field decided in turn has only what the
            // fields before it left, and a trial past that has told all that is needed.
            struct Asked {
                int field;
                int form;
                qint64 cap;
            };
            QList<Asked> asked;
            bool blocked = job->base < 0;
            bool fullestSoFar = true;  // every field before is in its fullest form, or may be
            int longest = -1;
            for (int i = 0; i < job->states.size(); ++i)
                if (!job->states[i].forms.isEmpty() &&
                    (longest < 0 || job->states[i].values.first().size() > job->states[longest].values.first().size()))
                    longest = i;
            for (int i = 0; i < job->states.size(); ++i) {
                Job::State& state = job->states[i];
                if (state.forms.isEmpty()) continue;
                if (blocked) {
                    // The longest field's fullest form waits for the others (below).
                    const bool waits = i == longest && !job->whole.isEmpty() && fullestSoFar;
                    if (state.costs[0] < 0 && !waits) asked.append({i, 0, left});
                    continue;
                }
                // The view laid out whole, each field in its fullest form, passed the budget. When the
                // fields before the longest one are in their fullest forms there too and those after
                // it take next to nothing alone, its fullest form is what passed it: taken as past
                // what is left, it is not laid out alone again. Those after it are measured first to
                // tell.
                if (i == longest && state.costs[0] < 0 && !job->whole.isEmpty() && left > 0) {
                    const bool fullestBefore = fullestSoFar;
                    bool unknownAfter = false;
                    qint64 after = 0;
                    for (int j = i + 1; j < job->states.size(); ++j) {
                        const Job::State& later = job->states[j];
                        if (later.forms.isEmpty()) continue;
                        if (later.costs[0] < 0)
                            unknownAfter = true;
                        else
                            after = later.costs[0] == over || after == over ? over : after + later.costs[0];
                    }
                    if (fullestBefore && unknownAfter) {
                        blocked = true;
                        continue;
                    }
                    if (fullestBefore && after <= job->budget / 20) {
                        state.costs[0] = over;
                        state.overAt[0] = left;
                    }
                }
                int f = 0;
                QStringList passed;
                if (left <= 0) {
                    passed.append(QStringLiteral("the fields before it left nothing of the %1 ms").arg(ms(job->budget)));
                    f = int(state.forms.size());
                }
                while (f < state.forms.size() && state.costs[f] >= 0 && state.costs[f] > left) {
                    const qint64 overAt = state.overAt.value(f, job->budget);
                    passed.append(state.costs[f] != over ? QStringLiteral("its %1 took %2 ms, more than the %3 ms left")
                                                               .arg(formName(state.forms[f]), ms(state.costs[f]), ms(left))
                                  : overAt >= job->budget
                                      ? QStringLiteral("its %1 took more than %2 ms alone").arg(formName(state.forms[f]), ms(overAt))
                                      : QStringLiteral("its %1 took more than the %2 ms left").arg(formName(state.forms[f]), ms(overAt)));
                    ++f;
                }
                state.why = passed.join(QStringLiteral("; "));
                state.chosen = f;
                if (f > 0) fullestSoFar = false;
                if (f == state.forms.size()) continue;
                if (state.costs[f] < 0) {
                    asked.append({i, f, left});
                    blocked = true;
                    continue;
                }
                left -= state.costs[f];
            }
            if (asked.isEmpty() && !blocked) {
                job->phase = Job::Phase::Final;
                step(job);
                return;
            }
            QList<Trial> batch{Trial{job->view, QStringList(job->fields.size(), QString()), job->budget, false}};
            for (const Asked& one : asked) {
                QStringList alone(job->fields.size(), QString());
                alone[one.field] = job->states[one.field].values[one.form];
                batch.append(Trial{job->view, alone, one.cap, true});
            }
            runBatch(job, batch, [this, job, asked](const TrialRun& given) {
                TrialRun run = given;
                if (run.failed && failed(job, run)) return;
                if (!run.costsUs.isEmpty()) job->base = run.costsUs.first();
                for (qsizetype k = 1; k < run.costsUs.size(); ++k) {
                    const Asked& one = asked[k - 1];
                    job->states[one.field].costs[one.form] = std::max<qint64>(0, run.costsUs[k] - job->base);
                }
                if (run.costsUs.isEmpty() && (run.overran || run.cut)) {
                    // The view without outside text is what each field is measured beside: it did not
                    // fit here, and that says nothing of the texts (nor does a worker's end in it).
                    undecided(job, run,
                              run.cut ? QStringLiteral("the view without outside text was cut short: %1").arg(run.what)
                              : job->deathTaken
                                  ? QStringLiteral("laying out the view without outside text, %1").arg(run.what)
                                  : QStringLiteral("the view without outside text took more than %1 ms: the machine was too "
                                                   "busy to measure")
                                        .arg(ms(job->budget)));
                    return;
                }
                if (run.cut) {
                    undecided(job, run, run.what);
                    return;
                }
                if (run.overran) {
                    const Asked& one = asked[run.costsUs.size() - 1];
                    job->states[one.field].costs[one.form] = over;
                    job->states[one.field].overAt[one.form] = one.cap;
                }
                step(job);
            });
            return;
        }
        case Job::Phase::Final: {
            // The forms chosen are those the view was laid out whole in: that took more than the budget.
            const QStringList chosenValues = valuesOf(job->fields, forms, values, chosen);
            if (chosenValues == job->whole) {
                job->fallBack(QStringLiteral("each field fits alone, but laid out together they took more than %1 ms").arg(ms(job->budget)),
                              true);
                finish(job);
                return;
            }
            // A field that gave way to its excerpt beside fields that took next to nothing alone: the
            // view is as its fallback, which shows unmeasured (an excerpt is bounded by construction),
            // and is not laid out once more. The run that found the field past what was left ended its
            // worker: laying the view out again would cost a new worker's start (some 0.4 s of
            // processor time where the windows draw with OpenGL) for a view no costlier than its
            // fallback.
            bool excerpt = false;
            qint64 measured = 0;
            for (const Job::State& state : job->states) {
                if (state.forms.isEmpty()) continue;
                if (state.chosen >= state.forms.size()) {
                    excerpt = true;
                    continue;
                }
                const qint64 cost = state.costs[state.chosen];
                measured = cost < 0 || cost == over || measured == over ? over : measured + cost;
            }
            if (excerpt && measured <= job->budget / 20) {
                finish(job);
                return;
            }
            runBatch(job, {Trial{job->view, chosenValues, job->budget, false}}, [this, job](const TrialRun& given) {
                TrialRun run = given;
                if (run.failed && failed(job, run)) return;
                if (run.cut) {
                    undecided(job, run, run.what);
                    return;
                }
                if (run.costsUs.size() != 1)
                    job->fallBack(QStringLiteral("laid out as chosen, its fields still took more than %1 ms").arg(ms(job->budget)), true);
                finish(job);
            });
            return;
        }
    }
}

namespace {

// In a list laid out field by field, the fields up to `laid` told what they cost (`partsUs`): the
// last of them that fits, beside the excerpts of those after it, within nine tenths of the budget,
// or -1 for none. What the excerpts will cost is taken from what the fields laid out cost for each
// character of theirs: a field laid out after others costs more than in the whole, so the guess is
// high.
qsizetype keptOf(const Gauge::Job& job, const QList<qint64>& partsUs, qsizetype laid) {
    laid = std::min({laid, partsUs.size(), job.states.size()});
    qint64 characters = 0;
    for (qsizetype i = 0; i < laid; ++i) {
        const Gauge::Job::State& field = job.states[i];
        characters += field.chosen < field.forms.size() ? field.values[field.chosen].size() : job.fields[i].excerpt.size();
    }
    const double perCharacter = laid > 0 ? double(partsUs[laid - 1]) / double(std::max<qint64>(characters, 1)) : 0;
    QList<double> excerptsAfter(job.states.size() + 1, 0);
    for (qsizetype i = job.states.size() - 1; i >= 0; --i)
        excerptsAfter[i] = excerptsAfter[i + 1] + perCharacter * double(job.fields[i].excerpt.size());
    qsizetype kept = -1;
    for (qsizetype i = 0; i < laid; ++i)
        if (double(partsUs[i]) + excerptsAfter[i + 1] <= double(job.budget) * 9 / 10) kept = i;
    return kept;
}

}  // namespace

// A list of fields, newest first: laid out field by field, the field where the budget ends tells
// what gives way. One whose own layout took what the fields before it left of the budget (they took
// less than half), or one of the last two, shows in its next form; when the fields before it took
// more, the newest ones that fit with the excerpts of those after them stay as they are and those
// after them show their excerpts, the whole then laid out at once as chosen (a field laid out after
// others costs more than in the whole, which the window lays out), with half as many kept as they
// are while it does not fit.
void Gauge::stepList(const std::shared_ptr<Job>& job) {
    QStringList values;
    for (qsizetype i = 0; i < job->fields.size(); ++i) {
        const Job::State& state = job->states[i];
        values.append(state.chosen < state.forms.size() ? state.values[state.chosen] : job->fields[i].excerpt);
    }
    const bool whole = job->phase == Job::Phase::ListWhole;
    Trial trial{job->view, values, job->budget, false, !whole};
    runBatch(job, {trial}, [this, job, whole](const TrialRun& given) {
        TrialRun run = given;
        if (!whole && job->upgrading < 0 && !run.partsUs.isEmpty()) job->partsUs = run.partsUs;
        if (run.failed && failed(job, run)) return;
        if (run.cut) {
            undecided(job, run, run.what);
            return;
        }
        if (const int tried = std::exchange(job->upgrading, -1); tried >= 0) {
            // The lesser form of a field past the budget by itself, tried once the rest fitted: paid
            // from the share of such fields. When it does not fit beside them, the field keeps its
            // excerpt, as the view was laid out before.
            job->chargeCostly(job->lastSpentUs);
            if (run.costsUs.size() != 1) {
                Job::State& state = job->states[tried];
                state.why += QStringLiteral("; its %1 did not fit beside the others within %2 ms")
                                 .arg(formName(state.forms[state.chosen]), ms(job->budget));
                state.chosen = int(state.forms.size());
            }
            if (!upgrade(job)) finish(job);
            return;
        }
        if (run.costsUs.size() == 1) {
            if (!upgrade(job)) finish(job);
            return;
        }
        const qint64 budget = job->budget;
        // Those after the field kept last show their excerpts.
        const auto keep = [job, budget](qsizetype kept) {
            job->listKept = kept;
            job->phase = Job::Phase::ListWhole;
            for (qsizetype i = kept + 1; i < job->states.size(); ++i) {
                Job::State& state = job->states[i];
                state.untried = -1;
                if (state.chosen >= state.forms.size()) continue;
                state.chosen = int(state.forms.size());
                state.why = QStringLiteral("the newer ones took most of the %1 ms").arg(ms(budget));
            }
        };
        if (whole) {
            if (job->listKept <= 0) {
                job->fallBack(QStringLiteral("laid out with the excerpts of its fields, it still took more than %1 ms").arg(ms(budget)), true);
                finish(job);
                return;
            }
            keep(job->listKept / 2);
            stepList(job);
            return;
        }
        // Every field laid out, and its view taken away past the cap: as the newer ones taking most.
        const qsizetype stopped = std::min(run.partsUs.size(), job->states.size() - 1);
        Job::State& state = job->states[stopped];
        const qint64 before = stopped > 0 ? run.partsUs[stopped - 1] : 0;
        // The field that passed the budget gives way itself when its own layout took what the fields
        // before it left, or when it is one of the last two.
        const bool itself = stopped == 0 || before <= budget / 2 || job->states.size() - stopped <= 2;
        if (run.partsUs.size() < job->states.size() && itself && (stopped == 0 || state.chosen < state.forms.size())) {
            if (state.chosen >= state.forms.size()) {
                // The view with nothing of its list: that says nothing of the texts (nor does a
                // worker's end in it).
                undecided(job, run,
                          job->deathTaken ? QStringLiteral("laying out the view without its list, %1").arg(run.what)
                                          : QStringLiteral("the view without its list took more than %1 ms: the machine was too "
                                                           "busy to measure")
                                                .arg(ms(budget)));
                return;
            }
            // What the field itself took is paid from the share of such fields.
            job->chargeCostly(job->lastSpentUs - before);
            if (!state.why.isEmpty()) state.why += QStringLiteral("; ");
            state.why += stopped == 0 ? QStringLiteral("its %1 took more than %2 ms").arg(formName(state.forms[state.chosen]), ms(budget))
                                      : QStringLiteral("its %1 took more than the %2 ms left")
                                            .arg(formName(state.forms[state.chosen]), ms(budget - before));
            // Its fullest form past the budget by itself: it shows its excerpt while the rest are
            // measured, and its lesser form is tried once they fit, as far as the allowance goes. A
            // costly field gives way alone, its every form paid for only once the others are shown.
            if (state.chosen == 0 && state.forms.size() > 1) {
                state.untried = 1;
                state.chosen = int(state.forms.size());
            } else {
                ++state.chosen;
            }
            stepList(job);
            return;
        }
        keep(std::max<qsizetype>(0, keptOf(*job, run.partsUs, std::min(stopped, run.partsUs.size()))));
        stepList(job);
    });
}

void Gauge::runBatch(const std::shared_ptr<Job>& job, QList<Trial> trials, std::function<void(const TrialRun&)> then) {
    job->unmeasured = !trials_;
    job->deathTaken = false;
    job->lastSpentUs = 0;
    if (!trials_) {
        TrialRun run;
        run.failed = true;
        run.what = QStringLiteral("no measuring process is set");
        then(run);
        return;
    }
    // Spent before the run: cut before it began.
    if (job->allowanceLeft + job->costlyLeft <= 0) {
        TrialRun run;
        run.cut = true;
        run.what = QStringLiteral("measuring it took the %1 ms it may take").arg(ms(allowanceUs(job->view) + costlyShareUs(job->view)));
        then(run);
        return;
    }
    // The process may take what is left of the job's allowance (and of a list's share for its
    // costly fields), and no more; in a batch of whole views, the budget of each view after the
    // first too, as each view pays for its own trial.
    qint64 allowance = job->allowanceLeft + job->costlyLeft;
    if (job->phase == Job::Phase::Whole)
        for (qsizetype k = 1; k < trials.size(); ++k) allowance += trials[k].capUs;
    // The start of the measuring process serves every view measured while it lives, the first as
    // much as the others, and so does a worker's start: neither is a view's to pay from its
    // allowance.
    trials_->run(trials, allowance, [this, job, then = std::move(then)](TrialRun run) {
        // No process to measure with: the queue waits, whichever views it holds.
        if (run.failed && run.unstarted) {
            pauseQueue(run);
            return;
        }
        startFailures_ = 0;
        if (job->phase != Job::Phase::Whole) job->account(run);
        qint64 spent = run.spentUs - run.startUs - run.warmUs;
        for (qsizetype k = 1; k < run.costsUs.size(); ++k) spent -= job->phase == Job::Phase::Whole ? run.costsUs[k] : 0;
        spent = std::max<qint64>(0, spent);
        job->allowanceLeft -= spent;
        job->lastSpentUs = spent;
        job->verdict.spentUs += spent + run.startUs + run.warmUs;
        then(run);
    });
}

namespace {

// The log line of a field shown in less than its fullest form, or none.
QString lineOf(const QString& subject, const Field& field, const Shown& shown, bool fullest, const QString& because) {
    if (!field.present() || (fullest && field.why.isEmpty())) return {};
    QString line = QStringLiteral("%1: its %2 shown as its %3").arg(subject, field.name, formName(shown.form));
    QStringList reasons;
    if (!field.why.isEmpty()) reasons.append(field.why);
    if (!because.isEmpty()) reasons.append(because);
    if (!reasons.isEmpty()) line += QStringLiteral(": ") + reasons.join(QStringLiteral("; "));
    return line;
}

}  // namespace

// Past the time its view waits, or once its measuring failed and is to be tried again, a job not
// yet decided shows its fallback for now; its measuring goes on, and its verdict follows.
void Gauge::answerEarly(const std::shared_ptr<Job>& job, const QString& why, bool warn) {
    job->answeredEarly = true;
    Verdict verdict;
    verdict.early = true;
    verdict.fellBack = true;
    verdict.why = why;
    for (qsizetype i = 0; i < job->fields.size(); ++i) {
        Shown shown;
        shown.value = job->fallback.value(i);
        verdict.fields.append(shown);
        const QString line = lineOf(job->subject, job->fields[i], shown, false, verdict.why);
        if (line.isEmpty()) continue;
        if (warn)
            Base::Log::warning(logChannel, line);
        else
            Base::Log::info(logChannel, line);
    }
    if (!job->hasContext || job->context) job->done(verdict);
}

namespace {

// On its last try, the ends of a view's worker in a trial taken as their texts': a few, as each
// moves the measuring on (a form gives way); past them the view shows its fallback.
constexpr int maxDiedTaken = 3;

}  // namespace

// A run that failed (`run.failed`) says nothing of the texts. True when the job is taken care of
// (undecided, or without a measuring process its fallback shown). False when, on the last try, a
// worker that ended in a trial on every try is taken as ended by its trial's text past its cap
// (where a list's fields were laid out to, as far as its parts tell), a few times at most, with
// nothing kept: the caller reads the run so.
bool Gauge::failed(const std::shared_ptr<Job>& job, TrialRun& run) {
    if (job->unmeasured) {
        job->fallBack(run.what, false);
        finish(job);
        return true;
    }
    const int tries = 1 + int(againAfterMs_.size());
    if (run.died && job->options.stillShown && job->tries >= tries && job->diedTries == job->tries - 1 &&
        job->diedTaken < maxDiedTaken) {
        ++job->diedTaken;
        if (job->diedWhy.isEmpty())
            job->diedWhy = QStringLiteral("%1, as on each of its %2 tries before").arg(run.what).arg(job->tries - 1);
        job->unsure = true;
        job->deathTaken = true;
        run.failed = false;
        run.died = false;
        run.overran = true;
        return false;
    }
    undecided(job, run, run.what);
    return true;
}

// A run that ended without a verdict on the texts: its allowance ended in a trial (or before one),
// the view without outside text passed its budget, its process or worker ended or passed its
// deadline, the process could not start. One way for each: what is known shows for now (the
// fallback; in a list, the fields measured before the end in their forms, the others as
// excerpts), nothing is kept, and the view is measured again after a pause while it still shows;
// past its tries, or once it is gone, at the next start.
void Gauge::undecided(const std::shared_ptr<Job>& job, const TrialRun& run, const QString& why) {
    job->unsure = true;
    bool kept = false;
    if (job->list()) {
        const QString notMeasured = QStringLiteral("not measured: %1").arg(why);
        if (const int tried = std::exchange(job->upgrading, -1); tried >= 0) {
            // The lesser form of a field past the budget by itself: the others fitted without it.
            Job::State& state = job->states[tried];
            state.why += QStringLiteral("; its %1 %2").arg(formName(state.forms[state.chosen]), notMeasured);
            state.chosen = int(state.forms.size());
            kept = true;
        } else if (job->phase == Job::Phase::ListWhole) {
            // The fields kept were laid out one after another in the run before.
            kept = true;
        } else if (const qsizetype last = keptOf(*job, job->partsUs, job->partsUs.size()); last >= 0) {
            // Laid out field by field: those laid out before the end, as far as they fit beside the
            // excerpts of the others.
            for (qsizetype i = last + 1; i < job->states.size(); ++i) {
                Job::State& state = job->states[i];
                if (state.chosen < state.forms.size()) {
                    state.why = notMeasured;
                    state.chosen = int(state.forms.size());
                }
                state.untried = -1;
            }
            kept = true;
        }
    }
    if (kept)
        job->verdict.why = why;
    else
        job->fallBack(why, false);
    if (again(job, why, run.died)) return;
    finish(job);
}

// Measured again after a pause, what is known shown meanwhile, when the view still shows and has
// tries left; the job leaves the queue while it waits.
bool Gauge::again(const std::shared_ptr<Job>& job, const QString& why, bool died) {
    if (!job->options.stillShown || job->tries > againAfterMs_.size()) return false;
    if ((job->hasContext && !job->context) || !job->options.stillShown()) return false;
    const int pauseMs = againAfterMs_[job->tries - 1];
    ++job->tries;
    if (died) ++job->diedTries;
    if (const auto it = std::find(jobs_.begin(), jobs_.end(), job); it != jobs_.end()) jobs_.erase(it);
    running_ = false;
    const QString promise = QStringLiteral("measured again in %1 s").arg(double(pauseMs) / 1000);
    QTimer::singleShot(pauseMs, this, [this, job] { resume(job); });
    // A view that shows its fallback already is told nothing new.
    if (job->answeredEarly && job->verdict.fellBack) {
        Base::Log::warning(logChannel, QStringLiteral("%1: %2; %3").arg(job->subject, why, promise));
    } else {
        job->answeredEarly = true;
        conclude(job, promise);
    }
    next();
    return true;
}

// After its pause: measured from its start while its view still shows; else what it showed stays,
// kept nowhere, until the next start.
void Gauge::resume(const std::shared_ptr<Job>& job) {
    if (job->hasContext && !job->context) return;
    if (!job->options.stillShown()) {
        job->fallBack(QStringLiteral("no longer shown, not measured again"), false);
        conclude(job);
        return;
    }
    Base::Log::info(logChannel, QStringLiteral("%1: measured again (try %2 of %3)").arg(job->subject).arg(job->tries).arg(1 + againAfterMs_.size()));
    job->begin();
    queue(job);
    next();
}

// The measuring process could not start, or ended before it was ready: no view in the queue can be
// measured before a process is, and starting one for each would cost as much as the views are
// many. The whole queue waits out a pause, every view showing its fallback meanwhile, and is then
// taken up with one start; after the last try, every view shows its fallback for the long pause,
// and after it the first view asked is measured with one start (a start that fails then begins
// another long pause). Nothing is kept. Answered on a later turn: the run may have failed inside the
// measure() that asked, whose caller has not yet made its view (or listed it) to be asked about.
void Gauge::pauseQueue(const TrialRun& run) {
    running_ = false;
    paused_ = true;
    ++startFailures_;
    startWhy_ = run.what;
    const quint64 pause = ++pause_;
    if (startFailures_ > againAfterMs_.size()) {
        rest_.setRemainingTime(restAfterTriesMs_);
        paused_ = false;
        givingUp_ = true;
        QTimer::singleShot(0, this, [this] { giveUp(); });
        return;
    }
    const int pauseMs = againAfterMs_[startFailures_ - 1];
    const QString why = QStringLiteral("%1; measured again in %2 s").arg(run.what).arg(double(pauseMs) / 1000);
    QTimer::singleShot(0, this, [this, pause, pauseMs, why] { holdQueue(pause, pauseMs, why); });
}

// The views of a paused queue: those still shown show their fallbacks and wait, each to be measured
// from its start; the others (gone, or never measured again) show their fallbacks for good.
void Gauge::holdQueue(quint64 pause, int pauseMs, const QString& why) {
    if (pause != pause_) return;
    const std::deque<std::shared_ptr<Job>> held = jobs_;
    int waiting = 0;
    for (const std::shared_ptr<Job>& job : held) {
        if (job->finished || std::find(jobs_.begin(), jobs_.end(), job) == jobs_.end()) continue;
        const bool first = job == held.front();
        if (!job->options.stillShown || (job->hasContext && !job->context) || !job->options.stillShown()) {
            jobs_.erase(std::find(jobs_.begin(), jobs_.end(), job));
            job->fallBack(startWhy_, false);
            conclude(job);
            continue;
        }
        job->begin();
        ++waiting;
        // The view it began with says why in its own lines; the others in the one line below.
        if (!job->answeredEarly)
            answerEarly(job, why, first);
        else if (first)
            Base::Log::warning(logChannel, job->subject + QStringLiteral(": ") + why);
    }
    if (waiting > 1)
        Base::Log::warning(logChannel, QStringLiteral("%1; %2 views wait for it, shown as their fallbacks").arg(why).arg(waiting));
    QTimer::singleShot(pauseMs, this, [this, pause] { endPause(pause); });
}

// After its pause, the queue goes on with those of its views still shown.
void Gauge::endPause(quint64 pause) {
    if (pause != pause_ || !paused_) return;
    paused_ = false;
    const std::deque<std::shared_ptr<Job>> held = jobs_;
    for (const std::shared_ptr<Job>& job : held) {
        // Views measured once are measured now; the others while they show.
        if (!job->options.stillShown) continue;
        if (!(job->hasContext && !job->context) && job->options.stillShown()) continue;
        if (const auto it = std::find(jobs_.begin(), jobs_.end(), job); it != jobs_.end()) jobs_.erase(it);
        job->fallBack(QStringLiteral("no longer shown, not measured again"), false);
        conclude(job);
    }
    next();
}

// The measuring process's tries are spent: every view asked shows its fallback until their long
// pause ends; the first asked after it starts the process once more.
void Gauge::giveUp() {
    givingUp_ = false;
    if (!spent()) {
        next();
        return;
    }
    const QString why = QStringLiteral("%1 (its start failed %2 times in a row); not measured again for %3, then once a view is asked")
                            .arg(startWhy_)
                            .arg(startFailures_)
                            .arg(durationOf(restAfterTriesMs_));
    while (!jobs_.empty()) {
        const std::shared_ptr<Job> job = jobs_.front();
        jobs_.pop_front();
        job->fallBack(why, false);
        conclude(job);
    }
}

// In a list that fits, the next field that gave way to its excerpt with a form untried: laid out in
// it, the newest first. False when none is left.
bool Gauge::upgrade(const std::shared_ptr<Job>& job) {
    const qsizetype last = job->phase == Job::Phase::ListWhole ? job->listKept : job->states.size() - 1;
    for (qsizetype i = 0; i <= last && i < job->states.size(); ++i) {
        Job::State& state = job->states[i];
        if (state.untried < 0 || state.untried >= state.forms.size()) continue;
        state.chosen = std::exchange(state.untried, -1);
        job->upgrading = int(i);
        stepList(job);
        return true;
    }
    return false;
}

// The job is held here: it leaves the queue before its caller hears, and the caller may hear before
// the measure() that asked returns.
void Gauge::finish(std::shared_ptr<Job> job) {
    // Taken off the queue before the caller hears: what it does next may ask for more.
    if (const auto it = std::find(jobs_.begin(), jobs_.end(), job); it != jobs_.end()) jobs_.erase(it);
    running_ = false;
    conclude(job);
    next();
}

// The verdict of a job off the queue: logged, and given to its caller.
void Gauge::conclude(const std::shared_ptr<Job>& job, const QString& promise) {
    Verdict& verdict = job->verdict;
    const bool early = !promise.isEmpty();
    if (!early) job->finished = true;
    // A form given way while other work kept the measuring waiting for a processor may be the load's
    // verdict, not the texts': shown for now, kept nowhere.
    const bool gaveWay = verdict.fellBack || std::any_of(job->states.cbegin(), job->states.cend(), [](const Job::State& state) {
                             return !state.forms.isEmpty() && state.chosen > 0;
                         });
    if (!early && gaveWay && !job->unsure && job->busy()) {
        job->unsure = true;
        job->doubtWhy = QStringLiteral("taken so on a busy machine (its measuring waited for a processor %1 ms beside %2 ms of "
                                       "processor time)")
                            .arg(ms(job->waitedUs), ms(job->workedUs));
    } else if (!early && gaveWay && !job->unsure && job->nearUs > 0) {
        // Within half as much again of its budget: the load may be what passed it.
        job->unsure = true;
        job->doubtWhy = QStringLiteral("taken so with its fullest forms near the budget (they took %1 ms)").arg(ms(job->nearUs));
    }
    verdict.early = early;
    verdict.lasting = !job->unsure && !early;
    verdict.fields.clear();
    const QString again = early ? QStringLiteral("; ") + promise : job->unsure ? QStringLiteral("; measured again later") : QString();
    // A line for each field not in its fullest form; fields one after another shown so for the same
    // reason (the older descriptions of long notes) share one.
    bool promised = again.isEmpty();  // a line says when it is measured again
    struct Said {
        qsizetype first = -1;
        qsizetype last = -1;
        Form form = Form::Excerpt;
        QString because;
    } said;
    const auto say = [&] {
        if (said.first < 0) return;
        if (said.first == said.last) {
            Base::Log::warning(logChannel, lineOf(job->subject, job->fields[said.first], verdict.fields[said.first], false, said.because));
        } else {
            QString line = QStringLiteral("%1: its %2 to %3 shown as their %4s")
                               .arg(job->subject, job->fields[said.first].name, job->fields[said.last].name, formName(said.form));
            if (!said.because.isEmpty()) line += QStringLiteral(": ") + said.because;
            Base::Log::warning(logChannel, line);
        }
        promised = promised || said.because.endsWith(again);
        said = Said();
    };
    for (qsizetype i = 0; i < job->fields.size(); ++i) {
        const Field& field = job->fields[i];
        const Job::State& state = job->states[i];
        Shown shown;
        if (verdict.fellBack) {
            shown.form = Form::Excerpt;
            shown.value = job->fallback.value(i);
        } else if (state.chosen < state.forms.size()) {
            shown.form = state.forms[state.chosen];
            shown.value = state.values[state.chosen];
            shown.why = state.why;
        } else {
            shown.form = Form::Excerpt;
            shown.value = field.excerpt;
            shown.why = state.why;
        }
        verdict.fields.append(shown);
        const bool fullest = !state.forms.isEmpty() && shown.form == state.forms.first() && !verdict.fellBack;
        QString because = verdict.fellBack         ? verdict.why + again
                          : shown.why.isEmpty()    ? QString()
                          : job->wholeWhy.isEmpty() ? shown.why
                                                   : QStringLiteral("%1 (%2)").arg(shown.why, job->wholeWhy);
        // A worker's end taken as a text's: said beside each field it may have decided; so is a
        // measuring that ended without a verdict.
        if (!verdict.fellBack && !shown.why.isEmpty() && !job->diedWhy.isEmpty())
            because += QStringLiteral("; taken so as %1").arg(job->diedWhy) + again;
        else if (!job->doubtWhy.isEmpty() && (verdict.fellBack || !shown.why.isEmpty()))
            because = (verdict.fellBack ? verdict.why : because) + QStringLiteral("; ") + job->doubtWhy + again;
        else if (!verdict.fellBack && !shown.why.isEmpty() && job->unsure)
            because += again;
        if (lineOf(job->subject, field, shown, fullest, because).isEmpty()) {
            say();
            continue;
        }
        const bool list = job->phase == Job::Phase::List || job->phase == Job::Phase::ListWhole;
        if (list && said.first >= 0 && field.why.isEmpty() && job->fields[said.last].why.isEmpty() && said.form == shown.form &&
            said.because == because && said.last == i - 1) {
            said.last = i;
            continue;
        }
        say();
        said = Said{i, i, shown.form, because};
    }
    say();
    if (!promised && !verdict.why.isEmpty()) Base::Log::warning(logChannel, job->subject + QStringLiteral(": ") + verdict.why + again);
    if (!job->hasContext || job->context) job->done(verdict);
}

}  // namespace Base::OutsideText
