// Outside text (an in-app message, a stored notification, a news slide's caption, an update's
// release notes, the reason an update failed) reaches the window only in a form whose layout has
// been measured within a budget first. Qt's text layout cannot be stopped once it runs, and what it
// costs cannot be told from a text's shape, so the measuring is done in a process of its own under a
// processor-time limit, with the components the window uses, at the narrowest width each can have:
// a text that lays out within its budget there shows whole in its rich form; else its plain form,
// measured the same way; else a short excerpt whose cost is bounded by construction.
//
// A view holds fields (a card's title, text and button title; the notes' banner and descriptions).
// Each field comes with its forms; the gauge first lays the whole view out with each field in its
// fullest form. Only when that passes the budget is each field laid out alone, every form of it,
// and the fields, in order, keep the fullest form that fits what the fields before them left of the
// budget; the whole is then laid out once more as chosen (unless a field gave way to its excerpt
// beside fields that took next to nothing alone: that view is as its fallback). A view whose whole
// does not fit then, or that could not be measured, shows its fallback (excerpts only). The processor time the measuring
// process may take for one view, its start included, is bounded too; what is left unmeasured past
// it shows as excerpts.
#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace Base::OutsideText {

// The views that lay outside text out. The measuring process lays each out as the window does.
enum class View : quint8 {
    // A notification card, as a toast (the beginning of its text) and in the full list (all of it);
    // its fields: title, text, button title, then the descriptions of its thumbnails.
    Message = 1,
    // A news slide's button; one field, its caption, plain.
    SlideCaption = 2,
    // The update offer's release notes; fields: the minimum system version of the banner (plain,
    // empty for none), then each description.
    ReleaseNotes = 3,
    // The box that says an update failed; one field, the reason, plain.
    FailureReason = 4,
};

enum class Form : quint8 { Rich, Plain, Excerpt };

// One outside field of a view: its value in each form, as the view takes it. A field has no rich
// form in a view that shows plain text, nor where the rebuild of its markup passed a bound.
struct Field {
    QString name;     // in the log: "title", "description 3 of 60"
    QString rich;     // rebuilt markup, or empty
    QString plain;    // the plain form, or empty
    QString excerpt;  // bounded by construction: never measured
    QString why;      // why it has no rich form though it came as markup, for the log; empty for none
    bool present() const { return !rich.isEmpty() || !plain.isEmpty() || !excerpt.isEmpty(); }
};

// How a view shows an outside text, which decides the forms of its field.
enum class Shape : quint8 {
    // Rich text of the allowed set (base/RichText.h) in a text of several lines (a card's text): its
    // rebuilt markup, and its plain text written as markup.
    Text,
    // The same in a label of a line or two (a card's title, a button's title): its plain text on one
    // line.
    Label,
    // The same as one of several paragraphs (a description of release notes): its plain forms each
    // a paragraph.
    Paragraph,
    // Plain text written into markup (the version in the offer's banner, the reason an update
    // failed): its plain forms only, escaped.
    PlainInMarkup,
    // Plain text shown as plain text (a picture's caption, the caption of a slide's button).
    Plain,
};

// The field of an outside text in the forms its shape gives it: rebuilt markup, the plain text cut at
// a line within RichText::maxPlainLength, an excerpt. Why it has no rich form though it came as
// markup, and that its plain text was cut, are said in the field for the log. An empty text is no
// field (nothing to measure).
Field fieldOf(const QString& name, const QString& text, Shape shape);

// How a field shows.
struct Shown {
    Form form = Form::Excerpt;
    QString value;
    // Why it is not in its fullest form ("its rich form took 812 ms, more than the 300 ms left"), for
    // the log; empty when it is.
    QString why;
};

struct Verdict {
    QList<Shown> fields;  // one for each field asked about, absent ones too
    // The view as a whole could not be shown in the forms chosen: its fallback values stand in the
    // fields, each an excerpt.
    bool fellBack = false;
    QString why;          // why it fell back
    qint64 spentUs = 0;   // the processor time the measuring process took
    // Reached by what the texts themselves cost, in trials whose view without outside text fitted
    // its budget: the same texts in the same views would be shown so again, and the forms may be
    // kept. Not so when the measuring could not be done or was cut short (the process could not
    // start or died, its run was cut by its allowance, a busy machine laid even the empty view out
    // past its budget): what shows then is for now, and the texts are to be measured again.
    bool lasting = false;
    // Given while the measuring still runs, past the time the view waits for it: the fallback;
    // the verdict follows once the measuring has ended.
    bool early = false;
};

// --- The measuring process ---

// One layout asked of the measuring process: a view with the value of each of its fields (an empty
// value: the field is absent), and the processor time it may take. A cap that counts the cost of
// the run's first trial too lets a field alone be measured beside the view it stands in.
struct Trial {
    View view = View::Message;
    QStringList values;
    qint64 capUs = 0;
    bool capPlusFirst = false;
    // The view laid out field by field, in order, its processor time told after each: a list of
    // fields (release notes) shows as far as it fits. Only release notes are laid out so.
    bool progressive = false;
};

// What a run of trials gave: the trials run in order, each with its processor time, up to the first
// one that passed its own cap (`overran`). `cut`: the run's allowance ended before the trial after
// the last cost did (or began): that says nothing of its text. `failed`: the process could not be
// started, ended, passed its deadline or did not answer as it must, or its worker ended otherwise
// than by the run's caps; nothing after its last cost is known.
struct TrialRun {
    QList<qint64> costsUs;
    // For the last trial begun, when it was progressive: its processor time once each field was laid
    // out, for each field it laid out, also when the trial then passed its cap.
    QList<qint64> partsUs;
    bool overran = false;
    bool cut = false;
    bool failed = false;
    // With `failed`: the worker ended in a trial, by a signal (the kernel's out-of-memory killer's,
    // a user's), a crash, its alarm (held a minute: stopped or starved) or a view it could not make.
    // Only the caps end a worker as a verdict on a text; the text may still be what ended it.
    bool died = false;
    // With `failed`: the process could not be started, or ended (or passed its deadline) before it
    // was ready. No trial was run, and no process is there for the next run: the gauge pauses all
    // its measuring, not this run's views alone.
    bool unstarted = false;
    qint64 startUs = 0;  // the process's processor time until it was ready
    qint64 warmUs = 0;   // its worker's, for its own start in this run (its heap, a view's first layout)
    qint64 spentUs = 0;  // the process's processor time, its start and its worker's included
    // How long its worker, ready to run, waited for a processor during the run (as the kernel counts
    // it): other work sharing the machine, which stretches the processor time a layout takes too.
    qint64 waitedUs = 0;
    QString what;        // what failed, for the log
};

// Runs trials, in a process of its own (ProcessTrials) or, in tests, a stand-in. `done` is called on
// the calling thread, once; a stand-in may call it before run returns, the process never does (not
// even when it cannot be started).
class Trials {
public:
    virtual ~Trials() = default;
    virtual void run(const QList<Trial>& trials, qint64 allowanceUs, std::function<void(TrialRun)> done) = 0;
};

// How the application's windows draw, which the measuring process draws as too: Qt Quick's software
// renderer, or a graphics API, for which it draws with OpenGL. Under a graphics API Qt Quick draws
// text with distance fields, which it makes on the processor for each glyph it has not drawn before:
// for text of many distinct characters (Chinese, Japanese, Korean) several times what the software
// renderer pays.
enum class Renderer : quint8 { Software, OpenGl };
// Set by the application once it has chosen how its windows draw, before it shows outside text;
// the software renderer until then. A measuring process started after it draws so.
void setWindowsRenderer(Renderer renderer);
Renderer windowsRenderer();

// The measuring process: `program` with `arguments`, started when a run needs it and kept while it
// is used (it ends itself after idleSeconds without a request). It lays a sample of each view out
// once, then, once a run comes, forks a worker that takes it and the runs after it, so that a run
// costs no start of a program; the worker's own processor-time timer stops each trial at its cap
// and the run where its allowance ends (reading the run and the trials counted; the worker's own
// start, its heap and a view's first layout in it, bounded apart by workerStartUs), the kernel's
// RLIMIT_CPU behind it; a run's wall time is bounded by a deadline, past which the process is
// killed. A run that follows the process's start pays for it. The process draws as the windows do
// (windowsRenderer); where it cannot make an OpenGL context (no X display: a Wayland session
// without X, or GLX refused) it draws with the software renderer, and the log says so once.
class ProcessTrials : public Trials {
public:
    ProcessTrials(QString program, QStringList arguments);
    ~ProcessTrials() override;
    void run(const QList<Trial>& trials, qint64 allowanceUs, std::function<void(TrialRun)> done) override;

    // How the measuring process said it draws, once it has: with OpenGL, the name of its OpenGL
    // renderer ("llvmpipe (LLVM 15.0.6, 256 bits)"); with the software renderer, an empty name.
    struct Drawing {
        Renderer renderer = Renderer::Software;
        QString name;
    };
    std::optional<Drawing> drawing() const;

    // The wall time a run may take before it is killed; long, as a busy machine stretches it.
    static constexpr int deadlineMs = 120 * 1000;

private:
    class Starter;
    std::unique_ptr<Starter> starter_;
};

// --- The gauge ---

// The processor time the window may spend laying a view's outside text out, as the measuring process
// measures it, and what the measuring process may take for one view, its start included.
qint64 budgetUs(View view);
qint64 allowanceUs(View view);

// What the forms chosen for a view's fields hold for, whatever the program's version: the view as
// it is made (the files of its sources, Qt's version) and drawn (windowsRenderer), its budget and
// how it is measured. Forms
// kept under another key are measured again.
QString viewsKey(View view);
// The resource files, or folders of them, the views are made of: the application sets them at its
// start.
void setViewSources(QStringList paths);
// Raised whenever the measuring, or what the views make of a text, changes what a text costs or
// which verdicts are kept (3: a worker that ended in a trial by a signal, a crash or its alarm was
// read as a text past its cap, and its lesser forms kept; 4: a lesser form given way near the
// budget was kept, which the load may have decided).
inline constexpr int measureRevision = 4;

// What is measured first: texts about to show (a message, an offer, a failure, news) come before
// those already shown in a form of their own (stored rows measured again).
enum class Priority : quint8 { Now, Later };
struct Options {
    Priority priority = Priority::Now;
    // How long, from the asking, the view waits for the verdict; past it `done` gets the fallback
    // at once, as an early verdict, and the verdict once the measuring has ended. 0: it waits.
    int patienceMs = 0;
    // Whether the view still shows the texts (a toast, a row of the control panel, the offer): while
    // it does, a measuring that ended without a verdict on its texts (its allowance ended in a
    // trial, the view without outside text passed its budget, its process or worker ended, passed
    // its deadline or could not start) is tried again after a pause (againAfterMs), what is known
    // shown meanwhile as an early verdict: the fallback, or in release notes the fields measured
    // before the end in their forms and the others as excerpts. None: measured once; such an end
    // shows so until the next start.
    std::function<bool()> stillShown;
};

// The pauses before a view still shown is measured again after its measuring ended without a
// verdict: the tries after the first. A worker that ended in a trial (`TrialRun::died`) on each try
// before, and ends in one again on the last, is taken as ended by that trial's text: its form gives
// way, once, and nothing is kept.
// A measuring process that could not start (`TrialRun::unstarted`) pauses the whole queue for the
// same pauses, one after each failed start, every view showing its fallback meanwhile: it is
// started at most once a pause. Once its tries are spent, every view asked shows its fallback for a
// long pause (restAfterTriesMs), after which the first view asked starts it once more: a failure
// that has passed (memory that ran short, an update half-way) ends the fallbacks, and a process that
// stays broken costs one start a long pause, and none while nothing is asked.
inline constexpr int againAfterMs[] = {2000, 10000};
inline constexpr int restAfterTriesMs = 5 * 60 * 1000;

// A form that gave way to a lesser one is the texts' verdict only where the machine left the measuring
// alone: when its worker waited for a processor more than this share (in percent) of the processor
// time its runs took, other work may have stretched what the texts cost past their time, and the
// verdict shows for now, kept nowhere, to be measured again at the next start.
inline constexpr int busyWaitPercent = 25;

// The processor time a layout takes swings with what else the machine (or the host under a virtual
// machine) runs, by half as much again and more, and no wait for a processor tells it. So a view laid
// out whole in its fullest forms is given up to this share (in percent) of its budget: past the
// budget but within it, its texts are near what they may take, and a form that gives way shows for
// now, kept nowhere, to be measured again at the next start; a text that fits once fits (the machine
// only slows a layout down), and one past this is past its budget whatever the load.
inline constexpr int nearBudgetPercent = 150;

// In release notes, what the trials that find a field past the budget by itself, and those of its
// lesser forms, may take beside the allowance: the other fields keep the allowance whatever such a
// field costs, up to this.
qint64 costlyShareUs(View view);

// Decides, one view after another in the order asked, how each field shows. Main thread only.
class Gauge : public QObject {
    Q_OBJECT
public:
    static Gauge* instance();

    // Where trials run. Without any, nothing is measured and every view shows its fallback. The
    // application sets the measuring process at its start; tests set a stand-in. Failed starts of
    // the trials set before are forgotten.
    void setTrials(std::shared_ptr<Trials> trials);
    bool hasTrials() const { return trials_ != nullptr; }

    // Measures `fields` of `view`; `done` gets the verdict on this thread once it is known (at once,
    // before measure returns, when there is nothing to measure or a stand-in answers at once; a
    // measuring process that cannot start is answered for on a later turn), unless `context` is
    // gone by then. `fallback` holds a value for each field (an excerpt, or
    // empty): what shows when the whole cannot be shown in the forms chosen. `subject` starts the
    // log lines ("message \"welcome\"").
    void measure(View view, QList<Field> fields, QStringList fallback, QString subject, QPointer<QObject> context,
                 std::function<void(const Verdict&)> done, Options options = {});

    // Jobs waiting or running (not those waiting to be measured again on their own; those waiting
    // out a pause of the whole queue are).
    int pending() const { return int(jobs_.size()); }

    // Tests shorten the pauses of againAfterMs, and the long pause after them.
    void setAgainAfterMs(QList<int> pauses) { againAfterMs_ = std::move(pauses); }
    void setRestAfterTriesMs(int pause) { restAfterTriesMs_ = pause; }

    struct Job;

private:
    explicit Gauge(QObject* parent = nullptr);
    void queue(const std::shared_ptr<Job>& job);
    void next();
    void runWholeBatch();
    void alone(const std::shared_ptr<Job>& job, const QStringList& whole);
    void step(const std::shared_ptr<Job>& job);
    void stepList(const std::shared_ptr<Job>& job);
    void finish(std::shared_ptr<Job> job);
    // The verdict of a job off the queue; with `promise` ("measured again in 2 s"), an early one,
    // the job to be measured again.
    void conclude(const std::shared_ptr<Job>& job, const QString& promise = {});
    void answerEarly(const std::shared_ptr<Job>& job, const QString& why, bool warn);
    bool failed(const std::shared_ptr<Job>& job, TrialRun& run);
    void undecided(const std::shared_ptr<Job>& job, const TrialRun& run, const QString& why);
    bool again(const std::shared_ptr<Job>& job, const QString& why, bool died);
    void resume(const std::shared_ptr<Job>& job);
    bool upgrade(const std::shared_ptr<Job>& job);
    void runBatch(const std::shared_ptr<Job>& job, QList<Trial> trials, std::function<void(const TrialRun&)> then);
    void pauseQueue(const TrialRun& run);
    void holdQueue(quint64 pause, int pauseMs, const QString& why);
    void endPause(quint64 pause);
    void giveUp();
    // The tries after failed starts are spent, and their long pause has not ended.
    bool spent() const { return startFailures_ > againAfterMs_.size() && !rest_.hasExpired(); }

    std::shared_ptr<Trials> trials_;
    std::deque<std::shared_ptr<Job>> jobs_;
    QList<int> againAfterMs_{std::begin(againAfterMs), std::end(againAfterMs)};
    int restAfterTriesMs_ = restAfterTriesMs;
    bool running_ = false;
    bool inNext_ = false;
    bool holdNext_ = false;
    // Failed starts of the measuring process in a row, the last one's reason, and whether the queue
    // waits out the pause after it. `pause_` tells a pause's timer from those of pauses forgotten.
    int startFailures_ = 0;
    QString startWhy_;
    bool paused_ = false;
    quint64 pause_ = 0;
    bool givingUp_ = false;
    // The long pause once the tries are spent.
    QDeadlineTimer rest_;
    // The most views laid out whole in one run of the measuring process.
    static constexpr int maxBatch = 64;
};

// --- The protocol of the measuring process ---

// The process is started with rendererArgument of the renderer it is to draw with after its first
// argument. It says "ready MICROSECONDS RENDERER" once it has laid a sample of each view out (its
// processor time so far), RENDERER being what it draws with: "software", or "opengl" and the
// OpenGL renderer's name (printable ASCII, at most maxRendererName characters). The requests come
// on the standard input: each a QDataStream of trials behind a magic number and a version, framed by its length (a quint32 in the machine's order). The first
// request after the start, or after a worker ended, is read by the process, which forks a worker
// with it; the worker reads those after it. For each request the worker says "warm MICROSECONDS",
// what its own start took in it (under OpenGL, the first request's includes its connection to the
// display and its context); for each trial "begin I", for a progressive one "part I K
// MICROSECONDS" once its fields up to K are laid out, and after it "cost I MICROSECONDS"; after the
// last, "done MICROSECONDS WAITED", its own processor time so far and how long it waited for a
// processor so far (its thread's run delay as the kernel counts it; 0 where the kernel does not
// tell). A trial past its own cap ends the worker with exitOverCap; a run past its allowance (in a
// trial or before one began), or a worker's start past workerStartUs, with exitOverAllowance; a
// request it cannot read with exitUsage; the process then says "end CODE MICROSECONDS WAITED", the
// worker's exit code (128 and a signal's number for one ended by a signal), its processor time as
// the kernel counted it and how long it waited for a processor. The process ends after idleSeconds
// without a request, or when its input closes.
QString rendererArgument(Renderer renderer);
inline constexpr int maxRendererName = 128;
inline constexpr int exitOverCap = 3;
inline constexpr int exitUsage = 4;
inline constexpr int exitOverAllowance = 6;
inline constexpr int idleSeconds = 30;
// What a worker's own start may take: some 30 ms on an idle machine, some 130 ms under OpenGL (its
// connection to the display, its context and its first drawing), which a busy machine stretches
// several times over (under OpenGL up to 0.96 s was seen at a load of 35). Past it every run would be
// cut, whatever its texts: the bound stops only a start gone wrong.
inline constexpr qint64 workerStartUs = 3000 * 1000;
// No request is larger: a feed hands over at most 4 MiB, rebuilt and written in its forms.
inline constexpr qint64 maxRequestBytes = 256LL * 1024 * 1024;
QByteArray encodeTrials(const QList<Trial>& trials, qint64 allowanceUs);
// False for a request that cannot be read.
bool decodeTrials(const QByteArray& request, QList<Trial>& trials, qint64& allowanceUs);

}  // namespace Base::OutsideText
