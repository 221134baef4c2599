#include "app/OutsideTextTrials.h"

#include "base/OutsideText.h"
#include "gui/qml/SceneGraph.h"
#include "notification/Notification.h"
#include "softwareupdate/Patch.h"
#include "softwareupdate/UpdateView.h"
#include "softwareupdate/VelMessageBox.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTextBrowser>
#include <QThreadPool>

#include <dirent.h>
#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <ctime>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>
#include <unistd.h>

namespace ZeltoImageCompressor::OutsideTextTrials {

namespace {

using Base::OutsideText::Trial;
using Base::OutsideText::View;

// The widths the views are laid out at: the narrowest each can have in the application. A toast
// and a card of the control panel's full list are as wide as the list (Main.qml, ControlPanel.qml);
// the update offer can be made this narrow by its user; a slide's button has its own width.
constexpr int toastWidth = 348;
constexpr int fullListWidth = 348;
constexpr int notesWidth = 460;
// The room a toast has: the main window at its smallest.
constexpr int toastRoom = 560;

qint64 processorUs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// How long a thread, ready to run, waited for a processor, in microseconds: the second figure of its
// schedstat (in nanoseconds); -1 where the kernel does not tell.
qint64 threadWaitedUs(const char* path) {
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return -1;
    char text[128];
    const ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (got <= 0) return -1;
    text[got] = '\0';
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    if (std::sscanf(text, "%llu %llu", &running, &waiting) != 2) return -1;
    return qint64(waiting / 1000);
}

// How long a process's threads, ready to run, waited for a processor, in microseconds, all of them
// together as its processor time counts them all (a renderer's threads too); of a process ended but
// not yet waited for, its main thread's, which it still gives; 0 where the kernel does not tell.
qint64 waitedUs(pid_t process) {
    char path[320];
    std::snprintf(path, sizeof path, "/proc/%ld/task", static_cast<long>(process));
    qint64 waited = -1;
    if (DIR* tasks = ::opendir(path)) {
        while (const dirent* task = ::readdir(tasks)) {
            if (task->d_name[0] < '0' || task->d_name[0] > '9') continue;
            std::snprintf(path, sizeof path, "/proc/%ld/task/%s/schedstat", static_cast<long>(process), task->d_name);
            const qint64 thread = threadWaitedUs(path);
            if (thread >= 0) waited = std::max<qint64>(waited, 0) + thread;
        }
        ::closedir(tasks);
    }
    if (waited < 0) {
        std::snprintf(path, sizeof path, "/proc/%ld/schedstat", static_cast<long>(process));
        waited = threadWaitedUs(path);
    }
    return std::max<qint64>(waited, 0);
}

// Lines go out at once, whole, with no buffer between: the process may end at any moment.
void say(const QByteArray& line) {
    const QByteArray whole = line + '\n';
    qsizetype done = 0;
    while (done < whole.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, whole.constData() + done, std::size_t(whole.size() - done));
        if (written <= 0) ::_exit(Base::OutsideText::exitUsage);
        done += written;
    }
}

// How the worker ends when its timer fires: past a trial's own cap, or past what its run may take.
volatile sig_atomic_t overCode = Base::OutsideText::exitOverCap;

void onCap(int) { ::_exit(overCode); }

// A timer on the process's own processor-time clock: a trial past its cap ends the process, whatever
// Qt is doing.
class CapTimer {
public:
    CapTimer() {
        struct sigaction action {};
        action.sa_handler = &onCap;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGXCPU, &action, nullptr);
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGXCPU;
        ok_ = ::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer_) == 0;
    }
    bool ok() const { return ok_; }
    void arm(qint64 us, int code) {
        overCode = code;
        itimerspec when{};
        when.it_value.tv_sec = time_t(us / 1000000);
        when.it_value.tv_nsec = long(us % 1000000) * 1000;
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;
        ::timer_settime(timer_, 0, &when, nullptr);
    }
    void disarm() {
        const itimerspec never{};
        ::timer_settime(timer_, 0, &never, nullptr);
    }

private:
    timer_t timer_{};
    bool ok_ = false;
};

}  // namespace

// The Qt Quick views: a window of the offscreen platform drawn as the application's windows draw,
// an engine with the application's modules and theme.
class Layouts::Quick {
public:
    explicit Quick(bool openGl) : openGl_(openGl) {
        for (const char* path : {"qrc:/base/qml", "qrc:/gui/qml", "qrc:/AppUtils/Qml", "qrc:/notification/Gui",
                                 "qrc:/Nesko/Qml", "qrc:/zeltobase/Qml"})
            engine_.addImportPath(QString::fromLatin1(path));
        // The product's theme where the views bring it, as the application's windows have it.
        const QString themeFile = QFile::exists(QStringLiteral(":/Gui/Theme.qml"))
                                      ? QStringLiteral("qrc:/Gui/Theme.qml")
                                      : QStringLiteral("qrc:/Nesko/Qml/velmora/gui/nesko/Theme.qml");
        QQmlComponent theme(&engine_, QUrl(themeFile));
        if (QObject* object = theme.create()) {
            object->setParent(&engine_);
            engine_.rootContext()->setContextProperty(QStringLiteral("themeContext"), object);
        }
        card_.setData("import velmora.view.nesko 1.0 as NeskoView\nNeskoView.Notification {}", QUrl());
        caption_.setData("import QtQuick\nimport velmora.gui.nesko 1.0 as NeskoGui\n"
                         "NeskoGui.RoundedButton { width: 150; height: 56; textFormat: Text.PlainText;"
                         " iconSource: \"qrc:/image/normal-right-arrow.png\"; contentLayoutDirection: Qt.RightToLeft }",
                         QUrl());
        window_.resize(400, 800);
        window_.setColor(Qt::white);
        // Without a handler here a context that cannot be made ends the process.
        QObject::connect(&window_, &QQuickWindow::sceneGraphError, [this] { failed_ = true; });
        if (!openGl_) startDrawing();
    }

    // False once a view could not be made: what it would have cost is not known.
    bool ok() const { return card_.isReady() && caption_.isReady() && !failed_; }

    // The window shown: from now on the views are drawn. Under OpenGL that makes the process's
    // connection to the display and its context, which must be its own: a worker's, never the
    // starter's, whose every worker would share them. The window is drawn once it is exposed, which
    // the offscreen platform says through an event.
    void startDrawing() {
        if (drawing_) return;
        drawing_ = true;
        window_.show();
        if (!openGl_) return;
        for (int turn = 0; turn < 100 && !window_.isExposed(); ++turn) QCoreApplication::processEvents();
        if (!window_.isExposed()) failed_ = true;
    }

    // The next view draws each glyph anew, as the window draws a glyph it has not drawn yet: Qt drops
    // its glyph caches, distance fields and font engines when the font database changes.
    void forgetGlyphs() {
        if (!drawing_) return;
        emit qGuiApp->fontDatabaseChanged();
        window_.grabWindow();
    }

    // A notification of the fields as a toast, then as a card of the full list.
    void message(const QStringList& values) {
        Notification::Params params;
        params.type = Notification::NotificationType::Web;
        params.title = values.value(0);
        params.description = values.value(1);
        params.preserved = true;
        if (!values.value(2).isEmpty())
            params.firstAction = std::make_unique<Notification::Action>(values.value(2), new Base::Action([] {}), [] { return true; });
        for (qsizetype i = 3; i < values.size(); ++i)
            if (!values[i].isEmpty()) params.thumbnails.append(Notification::Thumbnail(QString(), values[i], {}));
        Notification::Notification notification(std::move(params));
        show(card_, toastWidth, [&](QQuickItem* card) {
            card->setProperty("maximumHeight", toastRoom);
            card->setProperty("viewModel", QVariant::fromValue<QObject*>(&notification));
        });
        show(card_, fullListWidth, [&](QQuickItem* card) {
            card->setProperty("allNotificationsMode", true);
            card->setProperty("viewModel", QVariant::fromValue<QObject*>(&notification));
        });
    }

    void caption(const QString& value) {
        show(caption_, 150, [&](QQuickItem* button) { button->setProperty("text", value); });
    }

private:
    // The item made, given its data, drawn once, and gone: the window's thread pays all of that.
    template <typename Set>
    void show(QQmlComponent& component, int width, Set&& set) {
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
        if (!item) {
            failed_ = true;
            return;
        }
        item->setWidth(width);
        item->setParentItem(window_.contentItem());
        set(item.get());
        if (drawing_) {
            window_.grabWindow();
            // Nothing else would tell that Qt fell back to another renderer.
            if (openGl_ && window_.rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) failed_ = true;
        }
        item->setParentItem(nullptr);
        item.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQmlEngine engine_;
    QQmlComponent card_{&engine_};
    QQmlComponent caption_{&engine_};
    QQuickWindow window_;
    const bool openGl_;
    bool drawing_ = false;
    bool failed_ = false;
};

namespace {

// The update offer with its release notes: the minimum system version of its banner, then each
// description, as the window shows them, at its narrowest.
// Given `afterField`, the view is made with the banner alone, then each description is added to its
// end and laid out, and `afterField` told after each field.
void releaseNotes(const QStringList& values, const std::function<void(qsizetype)>& afterField) {
    SoftwareUpdate::Patch patch;
    patch.version = QStringLiteral("99.0");
    patch.minimumSystemVersion = values.value(0).isEmpty() ? QString() : QStringLiteral("1");
    SoftwareUpdate::UpdateView::ShownNotes notes;
    notes.systemVersion = values.value(0);
    if (!afterField)
        for (qsizetype i = 1; i < values.size(); ++i) notes.descriptions.append(values[i]);
    SoftwareUpdate::UpdateView view(QStringLiteral("Zelto Image Compressor"), QStringLiteral("26.0"), patch, notes);
    view.resize(notesWidth, view.height());
    view.show();
    view.grab();
    // The notes as a whole, what the offer lays out as its user scrolls or widens it.
    auto* browser = view.findChild<QTextBrowser*>(QStringLiteral("releaseNotes"));
    if (browser) browser->document()->size();
    if (!afterField) return;
    afterField(0);
    for (qsizetype i = 1; i < values.size(); ++i) {
        view.appendDescription(values[i]);
        if (browser) browser->document()->size();
        afterField(i);
    }
}

void failureReason(const QString& value) {
    QMessageBox box;
    SoftwareUpdate::VelMessageBox::prepare(box, QStringLiteral("Can't automatically update application!"),
                                           QStringLiteral("The update failed: failed to extract archive<br><br>") + value,
                                           QStringLiteral("View Site"));
    box.show();
    box.grab();
}

// A limit never asks for more than the hard bound the process inherited.
void limit(int resource, rlim_t soft) {
    rlimit current{};
    if (::getrlimit(resource, &current) != 0) return;
    const rlimit wanted{std::min(soft, current.rlim_max), current.rlim_max};
    ::setrlimit(resource, &wanted);
}

// Gone with the application, the first to go where memory runs short, no core file, and its own
// processor time bounded by the kernel (a worker's, run by run, by its run's allowance).
void limitItself() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    limit(RLIMIT_CPU, 60);
    limit(RLIMIT_CORE, 0);
    const int fd = ::open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, "1000", 4);
        ::close(fd);
    }
}

// Whether this process can draw with OpenGL, and its renderer's name as the protocol carries it
// (printable, bounded): asked in a process forked for it, so that the connection to the display and
// the context it makes never pass into a worker. `spentUs` gets its processor time. Nothing where
// no context can be made (no display, GLX refused) or the probe does not answer within its time.
std::optional<QByteArray> openGlRenderer(qint64& spentUs) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t probe = ::fork();
    if (probe < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return std::nullopt;
    }
    if (probe == 0) {
        ::close(pipe[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() == 1) ::_exit(1);
        const std::optional<QByteArray> name = Gui::Qml::SceneGraph::openGlRenderer();
        if (!name) ::_exit(1);
        QByteArray said = name->left(Base::OutsideText::maxRendererName);
        for (char& c : said)
            if (c < 0x20 || c > 0x7e) c = '?';
        if (said.isEmpty()) said = "?";
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], said.constData(), std::size_t(said.size()));
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray name;
    // Some tenths of a second on a busy machine; a display that does not answer is no display.
    QDeadlineTimer deadline(10 * 1000);
    for (;;) {
        pollfd from{pipe[0], POLLIN, 0};
        const int ready = ::poll(&from, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[256];
        const ssize_t got = ::read(pipe[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || name.size() + got > Base::OutsideText::maxRendererName) break;
        name.append(chunk, got);
    }
    ::close(pipe[0]);
    ::kill(probe, SIGKILL);
    int status = 0;
    rusage usage{};
    while (::wait4(probe, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    spentUs = qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || name.isEmpty()) return std::nullopt;
    return name;
}

// A worker that had no request for the idle time, or whose input closed: the starter ends too.
constexpr int exitIdle = 5;

// A forked worker pays for each page of memory it first writes, which the window, long warm, lays
// its text out in already: a 200 KB changelog's first layout in a worker faulted in some 4,700 pages
// and took half as much again as the next; under OpenGL a text of many distinct characters faults in
// its glyph caches too (some 30 KiB a glyph: 90 MiB for 3,000 ideographs). So before its trials a
// worker writes, once, as much heap as they will take (about 64 bytes for each byte of the
// request, and under OpenGL 32 KiB for each distinct character; within the run's allowance) and
// keeps it: freed, it stays in the heap, and the layouts take their memory from it. It is made in
// blocks below the size from which an allocation is mapped on its own (glibc takes no threshold
// above 32 MiB), which would go back to the system when freed.
constexpr std::size_t heapPerRequestByte = 64;
constexpr std::size_t heapPerGlyph = 32u << 10;
constexpr std::size_t mostHeapMade = 30u << 20;
constexpr std::size_t mostHeapMadeForGlyphs = 128u << 20;
constexpr std::size_t mappedFrom = 32u << 20;
constexpr std::size_t heapBlock = 8u << 20;

void keepHeap() {
    ::mallopt(M_MMAP_THRESHOLD, int(mappedFrom));
    ::mallopt(M_TRIM_THRESHOLD, int(mostHeapMadeForGlyphs * 2));
}

// The heap a run's trials will take: for the bytes of its request, and under OpenGL for the
// distinct characters of its texts.
std::size_t heapFor(const QList<Trial>& trials, std::size_t requestBytes, bool openGl) {
    const std::size_t forBytes = std::min(requestBytes * heapPerRequestByte, mostHeapMade);
    if (!openGl) return forBytes;
    std::vector<bool> seen(0x10000, false);
    std::size_t distinct = 0;
    for (const Trial& trial : trials)
        for (const QString& value : trial.values)
            for (const QChar c : value)
                if (!seen[c.unicode()]) {
                    seen[c.unicode()] = true;
                    ++distinct;
                }
    return std::max(forBytes, std::min(distinct * heapPerGlyph, mostHeapMadeForGlyphs));
}

// Writes each page of `bytes` of the heap once, unless as much was made already.
void makeHeap(std::size_t bytes, std::size_t& made) {
    if (bytes <= made) return;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const std::size_t page = std::size_t(pageSize > 0 ? pageSize : 4096);
    std::vector<void*> blocks;
    for (std::size_t at = 0; at < bytes; at += heapBlock) {
        const std::size_t size = std::min(heapBlock, bytes - at);
        void* block = std::malloc(size);
        if (!block) break;
        blocks.push_back(block);
        // The kernel makes the pages in one call where it can (a fault for each page costs several
        // times as much, the more so in a virtual machine); else each is written.
        const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
        const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + size) / page * page;
        if (end <= first || ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) != 0) {
            // Written through a volatile pointer: a compiler may not take the writes, or the block, away.
            volatile char* pages = static_cast<volatile char*>(block);
            for (std::size_t offset = 0; offset < size; offset += page) pages[offset] = 0;
        }
    }
    for (void* block : blocks) std::free(block);
    made = bytes;
}

}  // namespace

Layouts::Layouts(bool openGl) : openGl_(openGl) {}
Layouts::~Layouts() = default;

void Layouts::startDrawing() {
    drawing_ = true;
    if (quick_) quick_->startDrawing();
}

void Layouts::forgetGlyphs() {
    if (quick_) quick_->forgetGlyphs();
}

void Layouts::layOut(View view, const QStringList& values, const std::function<void(qsizetype)>& afterField) {
    switch (view) {
        case View::Message:
        case View::SlideCaption:
            if (!quick_) {
                quick_ = std::make_unique<Quick>(openGl_);
                if (drawing_) quick_->startDrawing();
            }
            if (view == View::Message)
                quick_->message(values);
            else
                quick_->caption(values.value(0));
            return;
        case View::ReleaseNotes: releaseNotes(values, afterField); return;
        case View::FailureReason: failureReason(values.value(0)); return;
    }
}

bool Layouts::ok() const { return !quick_ || quick_->ok(); }

void Layouts::warmUp(View view) {
    const QString sample = QStringLiteral("Hello");
    layOut(view, view == View::Message ? QStringList{sample, sample, sample} : QStringList{sample, sample});
}

namespace {

// Reads exactly `length` bytes; false at the end of the input or on an error.
bool readWhole(char* into, std::size_t length) {
    while (length > 0) {
        const ssize_t got = ::read(STDIN_FILENO, into, length);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) continue;
            return false;
        }
        into += got;
        length -= std::size_t(got);
    }
    return true;
}

// A request framed by its length; false when the application has closed the input, or after
// `idleMs` without one.
bool nextRequest(QByteArray& request, int idleMs) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = 0;
    do ready = ::poll(&input, 1, idleMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    quint32 length = 0;
    if (!readWhole(reinterpret_cast<char*>(&length), sizeof length)) return false;
    if (length > quint32(Base::OutsideText::maxRequestBytes)) return false;
    request.resize(qsizetype(length));
    return readWhole(request.data(), length);
}

// The worker forked from the starter once a request came, with that request: it takes it and those
// that follow until one of its trials passes its cap or ends it; the starter forks another for the
// request after. It never returns: it ends with _exit, as a forked copy of the starter leaves the
// starter's state alone.
[[noreturn]] void work(Layouts& layouts, QByteArray request) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) ::_exit(exitIdle);
    CapTimer cap;
    if (!cap.ok()) ::_exit(Base::OutsideText::exitUsage);
    keepHeap();
    std::size_t heapMade = 0;
    bool warm[5] = {};
    do {
        // What a run does for its trials is counted against its allowance: reading them and the
        // trials. Past the allowance the worker ends so, so that a run never takes more than it was
        // given. The worker's own start (its heap, each view's first layout in it) is bounded apart:
        // it is no text's, and a new worker after one a text ended would pay it from the next text's
        // allowance.
        const qint64 warmStart = processorUs();
        QList<Trial> trials;
        qint64 allowance = 0;
        if (!Base::OutsideText::decodeTrials(request, trials, allowance)) ::_exit(Base::OutsideText::exitUsage);
        const std::size_t heapWanted = heapFor(trials, std::size_t(request.size()), layouts.openGl());
        request.clear();
        // A layout that waits for what never comes (a lock a thread of the starter held, which the
        // fork did not bring) is ended too, whatever the processor time it takes.
        ::alarm(60);
        // The pages a view's layout writes are the starter's until the worker writes them: each view
        // a run lays out is laid out once before it is measured, so that no trial pays for copying
        // them, which the window does not; nor for the memory its text takes.
        const qint64 warmEnd = warmStart + Base::OutsideText::workerStartUs;
        limit(RLIMIT_CPU, rlim_t((warmEnd + allowance + 999999) / 1000000) + 1);
        cap.arm(warmEnd - processorUs(), Base::OutsideText::exitOverAllowance);
        makeHeap(heapWanted, heapMade);
        // Under OpenGL the worker's own connection to the display and its context, and its first
        // drawing's shaders: no text's.
        layouts.startDrawing();
        if (!layouts.ok()) ::_exit(Base::OutsideText::exitUsage);
        for (const Trial& trial : trials) {
            if (warm[int(trial.view)]) continue;
            layouts.warmUp(trial.view);
            if (!layouts.ok()) ::_exit(Base::OutsideText::exitUsage);
            warm[int(trial.view)] = true;
        }
        cap.disarm();
        const qint64 runStart = processorUs();
        say("warm " + QByteArray::number(runStart - warmStart));
        const qint64 runEnd = runStart + allowance;
        // The kernel's limit behind the timer, in whole seconds.
        limit(RLIMIT_CPU, rlim_t((runEnd + 999999) / 1000000) + 1);
        // A trial's cap, or what is left of the run's allowance when that is less: the worker's end
        // says which stopped it.
        const auto armWithin = [&](qint64 capUs) {
            const qint64 left = runEnd - processorUs();
            if (left <= 0) ::_exit(Base::OutsideText::exitOverAllowance);
            if (capUs < left)
                cap.arm(capUs, Base::OutsideText::exitOverCap);
            else
                cap.arm(left, Base::OutsideText::exitOverAllowance);
        };
        qint64 first = 0;
        for (qsizetype i = 0; i < trials.size(); ++i) {
            const Trial& trial = trials[i];
            // What the trials before drew is no trial's: the window draws a text's glyphs anew.
            armWithin(runEnd - processorUs());
            layouts.forgetGlyphs();
            cap.disarm();
            say("begin " + QByteArray::number(i));
            armWithin(trial.capUs + (trial.capPlusFirst && i > 0 ? first : 0));
            const qint64 start = processorUs();
            // A progressive trial tells its processor time after each field.
            const auto afterField = [&](qsizetype field) {
                say("part " + QByteArray::number(i) + ' ' + QByteArray::number(field) + ' ' +
                    QByteArray::number(processorUs() - start));
            };
            layouts.layOut(trial.view, trial.values, trial.progressive ? std::function<void(qsizetype)>(afterField)
                                                                       : std::function<void(qsizetype)>());
            cap.disarm();
            if (!layouts.ok()) ::_exit(Base::OutsideText::exitUsage);
            const qint64 cost = processorUs() - start;
            if (i == 0) first = cost;
            say("cost " + QByteArray::number(i) + ' ' + QByteArray::number(cost));
        }
        ::alarm(0);
        say("done " + QByteArray::number(processorUs()) + ' ' + QByteArray::number(waitedUs(::getpid())));
    } while (nextRequest(request, Base::OutsideText::idleSeconds * 1000));
    ::_exit(exitIdle);
}

}  // namespace

int run(int argc, char** argv) {
    ::prctl(PR_SET_NAME, "zic-text-layout");
    limitItself();
    // The application may have gone before this process could follow it.
    if (::getppid() == 1) return Base::OutsideText::exitUsage;
    const bool openGlAsked = argc >= 3 && argv[2] == Base::OutsideText::rendererArgument(Base::OutsideText::Renderer::OpenGl);
    // Drawn off screen on this one thread by the basic render loop, with Qt's own event loop; no
    // bus of the user's session is spoken to by a process that lays outside text out. The renderer
    // is chosen below, not by the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QUICK_BACKEND");
    qunsetenv("QSG_RHI_BACKEND");
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_NO_GLIB", "1");
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    qint64 probeUs = 0;
    const std::optional<QByteArray> openGl = openGlAsked ? openGlRenderer(probeUs) : std::nullopt;
    if (openGl) {
        // The offscreen platform draws with the software renderer unless asked for another.
        QQuickWindow::setSceneGraphBackend(QStringLiteral("rhi"));
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    } else {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    // Each view once: what its first showing loads (its component, the fonts' glyphs of plain
    // words) the window has loaded long before it shows outside text, and a worker forked from
    // here finds it loaded. Under OpenGL the starter only lays the views out; each worker draws
    // them once before its first trial.
    Layouts layouts(openGl.has_value());
    for (const View view : {View::Message, View::SlideCaption, View::ReleaseNotes, View::FailureReason}) layouts.warmUp(view);
    if (!layouts.ok()) return Base::OutsideText::exitUsage;
    // The pool's threads would not pass into a worker: they are ended before any is forked.
    QThreadPool::globalInstance()->waitForDone();
    say("ready " + QByteArray::number(processorUs() + probeUs) + (openGl ? " opengl " + *openGl : QByteArray(" software")));

    // A worker forked from this warmed process once a request comes takes it and those after it, so
    // that a request costs no start of a program; one whose trial passed its cap, or that a layout
    // ended, is followed by another at the next request. How each ended, and its processor time as
    // the kernel counted it, is said.
    QByteArray request;
    while (nextRequest(request, Base::OutsideText::idleSeconds * 1000)) {
        const pid_t worker = ::fork();
        if (worker < 0) return Base::OutsideText::exitUsage;
        if (worker == 0) work(layouts, std::move(request));
        request.clear();
        // Ended, the worker still tells how long it waited for a processor until it is waited for.
        siginfo_t info{};
        while (::waitid(P_PID, id_t(worker), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
        const qint64 waited = waitedUs(worker);
        int status = 0;
        rusage usage{};
        pid_t ended = -1;
        do ended = ::wait4(worker, &status, 0, &usage);
        while (ended < 0 && errno == EINTR);
        if (ended != worker) return Base::OutsideText::exitUsage;
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        if (code == exitIdle) break;
        const qint64 spent = qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec +
                             usage.ru_stime.tv_usec;
        say("end " + QByteArray::number(code) + ' ' + QByteArray::number(spent) + ' ' + QByteArray::number(waited));
    }
    // Idle, or the application has gone: nothing is left to do.
    ::_exit(0);
}

}  // namespace ZeltoImageCompressor::OutsideTextTrials
