// Loaded into the application by LD_PRELOAD from the tests of the installed application; every
// process started with it (the application, the new version in install mode, the relaunched one)
// appends lines to the file named by UPDATE_PROBE_REPORT, each "<pid> <what>":
//   "<pid> start <arguments>"             when the application object exists
//   "<pid> user <uid>"                    right after, the user the process runs as
//   "<pid> instance free"                 right after, whether another live process held this
//   "<pid> instance held <holder>"        user's single-instance lock when the application object
//                                         was made, before the application could claim it
//   "<pid> gone"                          when the application object is destroyed (its single
//                                         instance given up)
//   "<pid> installing"                    the progress window in its install state
//   "<pid> window"                        when the main window has shown
//   "<pid> notification <title> <text>"   the first frame the main window drew with a notification
//                                         in it, with the lengths of its title and text as shown
//                                         (as rich text), and each frame after it in which those of
//                                         the first notification found changed
//   "<pid> agreement <text>"              the agreement dialog and the first line of its text;
//                                         it is cancelled (the application then quits), or accepted
//                                         when UPDATE_PROBE_PASTE is set
//   "<pid> offer <title>"                 the update offer; Return is pressed (Install Update), unless
//                                         UPDATE_PROBE_KEEP_OFFER is set; with UPDATE_PROBE_ANSWER=<file>,
//                                         once that file exists
//   "<pid> advanced <seconds>"            with UPDATE_PROBE_ADVANCE=<seconds>, when the offer is first
//                                         seen: the monotonic clock of the main thread, which the
//                                         program's timers follow, was put forward by that much, as
//                                         if the offer had stayed up so long
//   "<pid> progress <title>[ with sizes]" the update progress window, whenever its title changes or
//                                         its sizes ("2 MB of 18 MB") show or go
//   "<pid> asked check <enabled>"         with UPDATE_PROBE_CHECK=<file>: once that file exists and
//                                         the main window has shown, the action Tools > Check For
//                                         Updates triggers was triggered, as the menu item does (1
//                                         when it was enabled, else 0)
//   "<pid> notes <window> <x> <y> <width> <height> link <x> <y> find <x> <y>"
//                                         with UPDATE_PROBE_KEEP_OFFER, the offer's release notes
//                                         whenever where they lie changes: the offer's X window, the
//                                         notes' viewport in it, a point inside the notes' first
//                                         link and one inside the first place that holds the text
//                                         of UPDATE_PROBE_FIND (-1 -1 for none)
//   "<pid> offered <links> <characters>"  with UPDATE_PROBE_KEEP_OFFER, the offer's release notes
//                                         whenever what they show changes: the number of their
//                                         links (a link is shown only where a description is
//                                         rich) and of the characters of their text
//   "<pid> trial <index>"                 with UPDATE_PROBE_TRIALS set, by a worker of the program's
//                                         process that measures outside text: it begins the trial
//                                         of that index of its run (its "begin" line)
//   "<pid> held <index>"                  with UPDATE_PROBE_HOLD_TRIAL=<file> too, the first worker
//                                         to begin a trial while the file does not exist makes it,
//                                         says "begin", and stops itself (SIGSTOP) in that trial,
//                                         for the test to act on it
//   "<pid> ready <button>"                the progress window ready to install; its action button
//                                         (Install and Relaunch) is clicked
//   "<pid> box <text> | <informative>"    a message box; Escape is pressed (its Close button)
//   "<pid> quit"                          a start with "--suupdated=true" quits once its main
//                                         window has shown
//   "<pid> row <title> | <description>"   a row of the main window's list and the text it shows
//                                         under its title, whenever that text changes
//   "<pid> description <title> | <x> <y> <width> <height> cut <0|1>"
//                                         where that row's description lies in the window and
//                                         whether it shows cut (elided), whenever that changes
//   "<pid> tooltip <x> <y> <width> <height> cut <0|1> | <text>"
//                                         the main window's tooltip shown whole (faded in), whenever
//                                         it changes: its rectangle in the window, whether its
//                                         text shows cut, and its text
//   "<pid> tooltip none"                  no tooltip shows any more, after one did
//   "<pid> pasted <file>"                 with UPDATE_PROBE_PASTE=<file>: once the main window has
//                                         shown, the file was put on the clipboard (as a URL) and
//                                         Ctrl+V pressed in the window
//   "<pid> settled <state>"               the row of the pasted file has ended its work
//                                         (DoneState, WarningState or ErrorState); the application
//                                         then quits
//   "<pid> toast <x> <y> <width> <height> close <x> <y> window <width> <height> toolbar <bottom>"
//                                         the newest toast of the main window shown whole (faded
//                                         in), whenever it changes: its rectangle, the centre of
//                                         its close button and the toolbar's bottom edge (-1
//                                         without one) in the window, and the window's size
//   "<pid> toast none"                    no toast shows any more, after one did
//   "<pid> pushed <title>"                with UPDATE_PROBE_PUSH=<file>: once that file exists, a
//                                         notification of the program's own (a short one, as the
//                                         program gives when its work is done) whose title is the
//                                         file's first line was pushed
//   "<pid> titles <title> | <title>..."   the titles of the toasts of the main window shown whole, top
//                                         first, whenever they change
//   "<pid> toasts <x> <y> <width> <height>..."
//                                         every toast of the main window shown whole, top first,
//                                         whenever they change: their rectangles in the window
//                                         ("toasts" alone once none shows, after one did)
//   "<pid> list <title> | <title>..."     the titles of the rows of the main window's file list,
//                                         in the list's order, whenever they change ("list"
//                                         alone once it is empty, after it held rows)
//   "<pid> opener <x> <y>"                the centre of the main window's control-panel button in the
//                                         window, whenever it changes
//   "<pid> panel <x> <y> <width> <height> count <rows> end <0|1> cards <timestamp>:<y>:<height>..."
//                                         the control panel's notification list shown, whenever it
//                                         changes: its rectangle in the window, the number of its
//                                         rows, whether its view is scrolled to its end, and each
//                                         card it has made, top first, with its notification's time
//                                         and its top and height in the list
//   "<pid> story <x> <y>"                 the centre of the first story of the control panel's
//                                         news strip in the window, whenever it shows or moves
//   "<pid> slide <index> <count>"         the story view shows the slide at the index (from 0) of
//                                         its story's slides, whenever that changes
//   "<pid> measurer <how> <ms>"          with UPDATE_PROBE_MEASURER set, each start of the program's
//                                         process that measures outside text, <pid> being the
//                                         program's and <ms> the machine's monotonic clock in
//                                         milliseconds: "start" (it started and goes on); with
//                                         UPDATE_PROBE_MEASURER=exit, "exit" (it started and ends
//                                         at once with exit code 127, before it is ready, as when a
//                                         library it needs is gone); with UPDATE_PROBE_MEASURER=
//                                         refuse, "refused" (its execution was refused, EACCES, as
//                                         for a program file that is not executable); with
//                                         UPDATE_PROBE_MEASURER=thrice, "exit" at the program's first
//                                         three starts of it, as "exit" (as the kernel's
//                                         out-of-memory killer ends it before it is ready), then
//                                         "start"
// Keys and clicks go to the windows as events, through the widgets' own event handling. (Offscreen,
// where no window is active, Return did not reach the progress window's action button, so that
// one is clicked.)
// An install that relaunches the program ("--suinstall" without "--sunolaunch") is held, once
// its event loop has ended, right after it has started a process, until a start with
// "--suupdated=true" has written its "instance" line: the relaunched start then always looks at
// the single instance while the install still runs, as on a slow machine.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

namespace {

void report(const QString& line) {
    const QString path = qEnvironmentVariable("UPDATE_PROBE_REPORT");
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // One write per line: the processes share the file.
    file.write(QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationPid()).arg(line).toUtf8());
}

// A click with the left button in the middle of the button.
void click(QAbstractButton* button) {
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
}

void pressKey(QWidget* window, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

// How far the main thread's monotonic clock is put forward, in nanoseconds (clock_gettime below).
std::atomic<long long> mainThreadAdvance{0};

// The process the probe runs in, and whether it holds on after starting the relaunch.
pid_t probedProcess = 0;
std::atomic<bool> holdAfterStart{false};
int relaunchesSeenBefore = 0;

// The "instance" lines that starts with "--suupdated=true" wrote so far.
int relaunchedInstanceLines() {
    QFile file(qEnvironmentVariable("UPDATE_PROBE_REPORT"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QSet<QByteArray> relaunched;
    int lines = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray pid = line.left(line.indexOf(' '));
        if (line.endsWith(" start --suupdated=true")) relaunched.insert(pid);
        else if (relaunched.contains(pid) && line.startsWith(pid + " instance ")) ++lines;
    }
    return lines;
}

void waitForTheRelaunchedStart() {
    QDeadlineTimer deadline(60000);
    while (relaunchedInstanceLines() <= relaunchesSeenBefore && !deadline.hasExpired()) QThread::msleep(20);
}

// The single-instance locks lie in the user's runtime folder (the temporary folder without one),
// each naming the process that holds it; a lock whose process is gone is free.
QString instanceState() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    const QFileInfoList locks = QDir(folder).entryInfoList({QStringLiteral("single-instance-*.lock")}, QDir::Files);
    for (const QFileInfo& lock : locks) {
        qint64 holder = 0;
        QString host;
        QString application;
        if (!QLockFile(lock.filePath()).getLockInfo(&holder, &host, &application)) continue;
        if (holder > 0 && holder != QCoreApplication::applicationPid() &&
            (::kill(static_cast<pid_t>(holder), 0) == 0 || errno == EPERM))
            return QStringLiteral("instance held %1").arg(holder);
    }
    return QStringLiteral("instance free");
}

class UpdateDialogProbe : public QObject {
public:
    explicit UpdateDialogProbe(QObject* parent) : QObject(parent) {
        // Looked at first, before anything else of the probe or of the application runs.
        const QString instance = instanceState();
        quitAfterWindow_ = QCoreApplication::arguments().contains(QStringLiteral("--suupdated=true"));
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeFirst();
        report(QStringLiteral("start ") + arguments.join(u' '));
        report(QStringLiteral("user %1").arg(::getuid()));
        report(instance);
        probedProcess = ::getpid();
        const bool relaunches = !arguments.filter(QStringLiteral("--suinstall=")).isEmpty() &&
                                !arguments.contains(QStringLiteral("--sunolaunch=true"));
        if (relaunches) {
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [] {
                relaunchesSeenBefore = relaunchedInstanceLines();
                holdAfterStart = true;
            });
        }
        qAddPostRoutine(&UpdateDialogProbe::applicationGone);
        QCoreApplication::instance()->installEventFilter(this);
        connect(&timer_, &QTimer::timeout, this, &UpdateDialogProbe::look);
        timer_.start(100);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!windowShown_ && event->type() == QEvent::Expose) {
            if (auto* window = qobject_cast<QQuickWindow*>(watched); window && window->isExposed()) {
                windowShown_ = true;
                mainWindow_ = window;
                connect(window, &QQuickWindow::frameSwapped, this, &UpdateDialogProbe::mainWindowShown,
                        Qt::SingleShotConnection);
                connect(window, &QQuickWindow::frameSwapped, this,
                        [this, window] { lookForNotification(window); });
            }
        }
        return false;
    }

private:
    // Run by the application object's destructor, after the application's own part of it.
    static void applicationGone() { report(QStringLiteral("gone")); }

    void mainWindowShown() {
        report(QStringLiteral("window"));
        if (quitAfterWindow_) {
            report(QStringLiteral("quit"));
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        mainWindowShown_ = true;
    }

    // The file as a URL on the clipboard, and the window's paste key, once the main window has
    // shown and is the one the keys go to, no dialog over it (a key a modal dialog blocks is lost).
    // The key goes in as the window system gives it, run through the shortcuts at once: nothing
    // else runs in between, and no dialog (the agreement) can open between the check and the key.
    void pasteWhenReady() {
        QQuickWindow* window = mainWindow_;
        if (pasted_.isEmpty() || pasteDone_ || !mainWindowShown_ || !window || QGuiApplication::modalWindow()) return;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible()) return;
        if (QGuiApplication::focusWindow() != window) {
            window->requestActivate();
            return;
        }
        pasteDone_ = true;
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(pasted_)});
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
        report(QStringLiteral("pasted ") + pasted_);
    }

    // A notification of the program's own, pushed through the centre the views use, as the program
    // pushes one when its work is done.
    void pushWhenAsked() {
        if (push_.isEmpty() || pushDone_ || !mainWindowShown_ || !mainWindow_) return;
        QFile file(push_);
        if (!file.open(QIODevice::ReadOnly)) return;
        pushDone_ = true;
        const QString title = QString::fromUtf8(file.readLine()).trimmed();
        QQmlEngine* engine = qmlEngine(mainWindow_->contentItem()->childItems().value(0));
        const int type = qmlTypeId("velmora.notification", 1, 0, "Center");
        QObject* center = engine && type >= 0 ? engine->singletonInstance<QObject*>(type) : nullptr;
        if (center && QMetaObject::invokeMethod(center, "pushShortTermNotification", Q_ARG(QString, title)))
            report(QStringLiteral("pushed ") + title);
    }

    // The user's own check of updates, through the main window's action that the menu item triggers.
    void askForCheckWhenAsked() {
        if (check_.isEmpty() || checkAsked_ || !mainWindowShown_ || !mainWindow_ || !QFileInfo::exists(check_)) return;
        QObject* action = nullptr;
        for (QQuickItem* item : mainWindow_->contentItem()->childItems())
            if (!action) action = item->property("softwareUpdateAction").value<QObject*>();
        if (!action) return;
        checkAsked_ = true;
        const bool enabled = action->property("enabled").toBool();
        QMetaObject::invokeMethod(action, "trigger");
        report(QStringLiteral("asked check %1").arg(enabled ? 1 : 0));
    }

    // Once per frame: a notification whose title or text holds anything, and whether what it shows
    // changed since.
    void lookForNotification(QQuickWindow* window) {
        QQuickItem* notification = find(window->contentItem(), QStringLiteral("notification"));
        if (!notification) return;
        // The labels show the notification's title and text after a style of the view's own, and
        // the text's label is an editor, whose text reads back as the markup of its whole document:
        // the lengths are those of the notification's.
        const QObject* shown = notification->property("viewModel").value<QObject*>();
        const qsizetype title = shown ? shown->property("title").toString().size() : 0;
        const qsizetype text = shown ? shown->property("description").toString().size() : 0;
        if (title == 0 && text == 0) return;
        const QString line = QStringLiteral("notification %1 %2").arg(title).arg(text);
        if (line == notificationShown_) return;
        notificationShown_ = line;
        report(line);
    }

    static QQuickItem* find(QQuickItem* item, const QString& name) {
        if (!item) return nullptr;
        if (item->objectName() == name) return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = find(child, name)) return found;
        return nullptr;
    }

    // The rows of the list: each item that shows an item's description (MediaItem.qml).
    void lookAtRows(QQuickItem* item) {
        if (!item) return;
        const QVariant description = item->property("descriptionText");
        const auto* row = item->property("viewModel").value<QObject*>();
        if (description.isValid() && row) {
            const QString title = row->property("title").toString();
            QString& shown = rows_[title];
            if (shown != description.toString()) {
                shown = description.toString();
                report(QStringLiteral("row %1 | %2").arg(title, shown));
            }
            if (const QQuickItem* label = find(item, QStringLiteral("itemDescription"))) {
                const QRectF rect = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
                QString& placed = descriptions_[title];
                const QString line = QStringLiteral("description %1 | %2 cut %3")
                                         .arg(title, rectangle(rect))
                                         .arg(label->property("truncated").toBool() ? 1 : 0);
                if (placed != line) {
                    placed = line;
                    report(line);
                }
            }
            if (!pasted_.isEmpty() && !settled_ && title == QFileInfo(pasted_).completeBaseName()) lookAtPastedRow(row);
            return;
        }
        for (QQuickItem* child : item->childItems()) lookAtRows(child);
    }

    static QString rectangle(const QRectF& rect) {
        return QStringLiteral("%1 %2 %3 %4").arg(qRound(rect.x())).arg(qRound(rect.y())).arg(qRound(rect.width())).arg(qRound(rect.height()));
    }

    // The window's tooltip (the one whose label is "tooltipLabel"), once it has faded in.
    void lookAtTooltip(QQuickWindow* window) {
        if (window != mainWindow_) return;
        const QQuickItem* label = find(window->contentItem(), QStringLiteral("tooltipLabel"));
        const QQuickItem* tooltip = label ? label->parentItem() : nullptr;
        QString line;
        if (tooltip && tooltip->isVisible() && tooltip->opacity() >= 1) {
            line = QStringLiteral("tooltip %1 cut %2 | %3")
                       .arg(rectangle(tooltip->mapRectToScene(QRectF(0, 0, tooltip->width(), tooltip->height()))))
                       .arg(label->property("truncated").toBool() ? 1 : 0)
                       .arg(tooltip->property("text").toString());
        } else if (!tooltip_.isEmpty()) {
            line = QStringLiteral("tooltip none");
        }
        if (line != tooltip_) {
            tooltip_ = line;
            report(line);
        }
    }

    // The toasts of the main window's toast list: the newest is the lowest of those shown whole.
    void lookAtToasts(QQuickWindow* window) {
        QQuickItem* list = find(window->contentItem(), QStringLiteral("notificationList"));
        if (!list) return;
        QQuickItem* newest = nullptr;
        QRectF newestRect;
        QList<QRectF> shown;
        QList<std::pair<qreal, QString>> titled;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                if (!child->isVisible()) continue;
                if (child->objectName() == QLatin1String("notificationDelegate")) {
                    QQuickItem* card = find(child, QStringLiteral("notification"));
                    if (!card || child->opacity() < 1) continue;
                    const QRectF rect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
                    shown << rect;
                    const QObject* model = card->property("viewModel").value<QObject*>();
                    titled.append({rect.top(), model ? model->property("titleText").toString() : QString()});
                    if (!newest || rect.top() > newestRect.top()) {
                        newest = card;
                        newestRect = rect;
                    }
                    continue;
                }
                walk(child);
            }
        };
        walk(list);
        std::sort(titled.begin(), titled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList titles;
        for (const auto& [top, title] : titled) titles << title;
        if (const QString line = titles.join(QStringLiteral(" | ")); line != titles_ && (!titled.isEmpty() || !titles_.isEmpty())) {
            titles_ = line;
            report(QStringLiteral("titles ") + line);
        }
        std::sort(shown.begin(), shown.end(), [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        QString all = QStringLiteral("toasts");
        for (const QRectF& rect : shown)
            all += QStringLiteral(" %1 %2 %3 %4")
                       .arg(qRound(rect.x()))
                       .arg(qRound(rect.y()))
                       .arg(qRound(rect.width()))
                       .arg(qRound(rect.height()));
        if (all != toasts_ && (!shown.isEmpty() || !toasts_.isEmpty())) {
            toasts_ = all;
            report(all);
        }
        QString line;
        if (newest) {
            const QQuickItem* close = find(newest, QStringLiteral("notificationClose"));
            const QPointF centre = close && close->isVisible() ? close->mapToScene(QPointF(close->width() / 2, close->height() / 2))
                                                               : QPointF(-1, -1);
            const QQuickItem* toolBar = find(window->contentItem(), QStringLiteral("toolBar"));
            const qreal toolBarBottom =
                toolBar ? toolBar->mapRectToScene(QRectF(0, 0, toolBar->width(), toolBar->height())).bottom() : -1;
            line = QStringLiteral("toast %1 %2 %3 %4 close %5 %6 window %7 %8 toolbar %9")
                       .arg(qRound(newestRect.x()))
                       .arg(qRound(newestRect.y()))
                       .arg(qRound(newestRect.width()))
                       .arg(qRound(newestRect.height()))
                       .arg(qRound(centre.x()))
                       .arg(qRound(centre.y()))
                       .arg(window->width())
                       .arg(window->height())
                       .arg(qRound(toolBarBottom));
        } else if (!toast_.isEmpty()) {
            line = QStringLiteral("toast none");
        }
        if (line != toast_) {
            toast_ = line;
            report(line);
        }
    }

    void lookAtPanel(QQuickWindow* window) {
        if (const QQuickItem* opener = find(window->contentItem(), QStringLiteral("controlPanelButton"))) {
            const QPointF centre = opener->mapToScene(QPointF(opener->width() / 2, opener->height() / 2));
            const QString line = QStringLiteral("opener %1 %2").arg(qRound(centre.x())).arg(qRound(centre.y()));
            if (line != opener_) {
                opener_ = line;
                report(line);
            }
        }
        QQuickItem* list = find(window->contentItem(), QStringLiteral("notificationFullList"));
        if (!list || !list->isVisible()) return;
        QQuickItem* view = nullptr;
        for (QQuickItem* child : list->childItems())
            if (child->inherits("QQuickFlickable")) view = child;
        const auto* content = view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!content) return;
        QList<std::pair<qreal, QString>> cards;
        for (QQuickItem* delegate : content->childItems()) {
            if (delegate->objectName() != QLatin1String("notificationDelegate")) continue;
            const QQuickItem* card = find(delegate, QStringLiteral("notification"));
            const QObject* shown = card ? card->property("viewModel").value<QObject*>() : nullptr;
            if (!shown) continue;
            const qreal top = delegate->mapToItem(list, QPointF(0, 0)).y();
            cards.append({top, QStringLiteral("%1:%2:%3")
                                   .arg(shown->property("timestamp").toLongLong())
                                   .arg(qRound(top))
                                   .arg(qRound(delegate->height()))});
        }
        std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const QRectF rect = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        QString line = QStringLiteral("panel %1 %2 %3 %4 count %5 end %6 cards")
                           .arg(qRound(rect.x()))
                           .arg(qRound(rect.y()))
                           .arg(qRound(rect.width()))
                           .arg(qRound(rect.height()))
                           .arg(list->property("count").toInt())
                           .arg(view->property("atYEnd").toBool() ? 1 : 0);
        for (const auto& card : cards) line += u' ' + card.second;
        if (line != panel_) {
            panel_ = line;
            report(line);
        }
    }

    // The rows of the main window's file list, from its model: the list makes items for the rows
    // it shows only.
    void lookAtList(QQuickWindow* window) {
        QQuickItem* view = find(window->contentItem(), QStringLiteral("mediaListView"));
        const auto* model = view ? qobject_cast<QAbstractItemModel*>(view->property("model").value<QObject*>()) : nullptr;
        if (!model) return;
        const int role = model->roleNames().key(QByteArrayLiteral("object"), -1);
        QStringList titles;
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto* item = model->data(model->index(row, 0), role).value<QObject*>();
            titles << (item ? item->property("title").toString() : QString());
        }
        const QString line = (QStringLiteral("list ") + titles.join(QStringLiteral(" | "))).trimmed();
        if (line != list_ && (!titles.isEmpty() || !list_.isEmpty())) {
            list_ = line;
            report(line);
        }
    }

    // The news of the control panel, which opens as a popup of the main window, above its content:
    // the whole scene is searched.
    void lookAtNews(QQuickWindow* window) {
        QQuickItem* scene = window->contentItem();
        while (scene->parentItem()) scene = scene->parentItem();
        const auto centre = [](const QQuickItem* item) {
            const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            return QStringLiteral("%1 %2").arg(qRound(point.x())).arg(qRound(point.y()));
        };
        const QQuickItem* preview = find(scene, QStringLiteral("newsPreview"));
        const QString story = preview && preview->isVisible() && preview->opacity() > 0 ? QStringLiteral("story ") + centre(preview) : QString();
        if (!story.isEmpty() && story != story_) report(story);
        story_ = story;
        QString slide;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                if (!slide.isEmpty() || !child->isVisible()) continue;
                if (QByteArray(child->metaObject()->className()).startsWith("NewsStoriesView")) {
                    const QVariantList slides = child->property("slidesModel").toList();
                    const QObject* current = child->property("currentSlide").value<QObject*>();
                    for (qsizetype i = 0; current && i < slides.size(); ++i)
                        if (slides[i].value<QObject*>() == current) slide = QStringLiteral("slide %1 %2").arg(i).arg(slides.size());
                    continue;
                }
                walk(child);
            }
        };
        walk(scene);
        if (!slide.isEmpty() && slide != slide_) report(slide);
        slide_ = slide;
    }

    // Points in the offer's window, where the pointer goes to click into the notes; the offer's
    // own X window, with no window manager's frame around it, is where the points count from.
    void lookAtNotes(QWidget* offer) {
        auto* notes = offer->findChild<QTextBrowser*>(QStringLiteral("releaseNotes"));
        if (!notes || !notes->isVisible()) return;
        QTextDocument* document = notes->document();
        QWidget* viewport = notes->viewport();
        // The middle of the line at a position, on the caret's edge before its character.
        const auto at = [&](int position) {
            QTextCursor cursor(document);
            cursor.setPosition(position);
            const QRect caret = notes->cursorRect(cursor);
            const QPoint point = viewport->mapTo(offer, QPoint(caret.left(), caret.center().y()));
            return QStringLiteral("%1 %2").arg(point.x()).arg(point.y());
        };
        QString link = QStringLiteral("-1 -1");
        for (QTextBlock block = document->begin(); block.isValid() && link.startsWith(u'-'); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (const QTextFragment fragment = it.fragment(); fragment.isValid() && fragment.charFormat().isAnchor()) {
                    link = at(fragment.position() + fragment.length() / 2);
                    break;
                }
        QString found = QStringLiteral("-1 -1");
        const QString sought = qEnvironmentVariable("UPDATE_PROBE_FIND");
        if (const QTextCursor match = sought.isEmpty() ? QTextCursor() : document->find(sought); !match.isNull())
            found = at(match.selectionStart() + int(sought.size()) / 2);
        const QPoint topLeft = viewport->mapTo(offer, QPoint(0, 0));
        const QString line = QStringLiteral("notes %1 %2 %3 %4 %5 link %6 find %7")
                                 .arg(offer->winId())
                                 .arg(topLeft.x())
                                 .arg(topLeft.y())
                                 .arg(viewport->width())
                                 .arg(viewport->height())
                                 .arg(link, found);
        if (line != notes_) {
            notes_ = line;
            report(line);
        }
        // Each link once, however many fragments its text takes.
        int links = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QString last;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QString href = fragment.isValid() && fragment.charFormat().isAnchor() ? fragment.charFormat().anchorHref() : QString();
                if (!href.isEmpty() && href != last) ++links;
                last = href;
            }
        }
        const QString offered = QStringLiteral("offered %1 %2").arg(links).arg(document->characterCount());
        if (offered != offered_) {
            offered_ = offered;
            report(offered);
        }
    }

    void lookAtPastedRow(const QObject* row) {
        const QMetaObject* type = row->metaObject();
        const int index = type->indexOfProperty("state");
        if (index < 0) return;
        const QMetaProperty state = type->property(index);
        const QByteArray key = state.enumerator().valueToKey(state.read(row).toInt());
        if (key != "DoneState" && key != "WarningState" && key != "ErrorState") return;
        settled_ = true;
        report(QStringLiteral("settled ") + QString::fromLatin1(key));
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }

    // The dialogs are modal and run their own event loops; the timer runs in them too.
    void look() {
        pasteWhenReady();
        pushWhenAsked();
        askForCheckWhenAsked();
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible()) {
                lookAtRows(quick->contentItem());
                lookAtTooltip(quick);
                lookAtToasts(quick);
                lookAtList(quick);
                lookAtPanel(quick);
                lookAtNews(quick);
            }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible()) continue;
            const QString name = widget->objectName();
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                if (handle(box, QString()))
                    report(QStringLiteral("box %1 | %2").arg(box->text(), box->informativeText()));
                pressKey(box, Qt::Key_Escape);
            } else if (name == QLatin1String("AgreementView")) {
                if (handle(widget, QString())) {
                    const auto* text = widget->findChild<QTextEdit*>(QStringLiteral("agreementText"));
                    report(QStringLiteral("agreement ") + (text ? text->toPlainText().section(u'\n', 0, 0) : QString()));
                }
                auto* accept = widget->findChild<QAbstractButton*>(QStringLiteral("acceptButton"));
                if (!pasted_.isEmpty() && accept)
                    click(accept);
                else
                    pressKey(widget, Qt::Key_Escape);
            } else if (name == QLatin1String("UpdateView")) {
                if (handle(widget, QString())) {
                    const auto* title = widget->findChild<QLabel*>(QStringLiteral("titleLabel"));
                    report(QStringLiteral("offer ") + (title ? title->text() : QString()));
                    if (advance_ > 0 && mainThreadAdvance == 0) {
                        mainThreadAdvance = advance_ * 1000000000LL;
                        report(QStringLiteral("advanced %1").arg(advance_));
                    }
                }
                if (!qEnvironmentVariableIsSet("UPDATE_PROBE_KEEP_OFFER") && (answer_.isEmpty() || QFileInfo::exists(answer_)) &&
                    handle(widget, QStringLiteral("answered")))
                    pressKey(widget, Qt::Key_Return);
                if (qEnvironmentVariableIsSet("UPDATE_PROBE_KEEP_OFFER")) lookAtNotes(widget);
            } else if (name == QLatin1String("DownloadView")) {
                const auto* title = widget->findChild<QLabel*>(QStringLiteral("titleLabel"));
                const auto* sizes = widget->findChild<QLabel*>(QStringLiteral("progressLabel"));
                const QString line = QStringLiteral("progress ") + (title ? title->text() : QString()) +
                                     (sizes && sizes->isVisible() ? QStringLiteral(" with sizes") : QString());
                if (line != progress_) {
                    progress_ = line;
                    report(line);
                }
                auto* cancel = widget->findChild<QAbstractButton*>(QStringLiteral("cancelButton"));
                if (cancel && cancel->isVisible() && !cancel->isEnabled() && handle(widget, QStringLiteral("installing")))
                    report(QStringLiteral("installing"));
                auto* action = widget->findChild<QAbstractButton*>(QStringLiteral("actionButton"));
                if (action && action->isVisible() && action->isEnabled() && handle(widget, QStringLiteral("ready"))) {
                    report(QStringLiteral("ready ") + action->text());
                    click(action);
                }
            }
        }
    }

    // True the first time a window is seen in this state.
    bool handle(QWidget* window, const QString& state) {
        const QString key = QString::number(reinterpret_cast<quintptr>(window)) + state;
        if (seen_.contains(key)) return false;
        seen_.insert(key);
        return true;
    }

    QTimer timer_;
    QSet<QString> seen_;
    QHash<QString, QString> rows_;
    QHash<QString, QString> descriptions_;
    QString tooltip_;
    QString toast_;
    QString toasts_;
    QString list_;
    QString opener_;
    QString panel_;
    QString notes_;
    QString offered_;
    QString story_;
    QString slide_;
    const QString pasted_ = qEnvironmentVariable("UPDATE_PROBE_PASTE");
    const QString push_ = qEnvironmentVariable("UPDATE_PROBE_PUSH");
    const QString check_ = qEnvironmentVariable("UPDATE_PROBE_CHECK");
    bool checkAsked_ = false;
    const QString answer_ = qEnvironmentVariable("UPDATE_PROBE_ANSWER");
    const long long advance_ = qEnvironmentVariable("UPDATE_PROBE_ADVANCE").toLongLong();
    QString progress_;
    bool pushDone_ = false;
    QString titles_;
    QPointer<QQuickWindow> mainWindow_;
    bool mainWindowShown_ = false;
    bool pasteDone_ = false;
    bool settled_ = false;
    bool windowShown_ = false;
    QString notificationShown_;
    bool quitAfterWindow_ = false;
};

void installProbe() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    new UpdateDialogProbe(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)

// What a worker of the measuring process says on its standard output, one line per write (the
// protocol of base/OutsideText.h): the beginning of a trial is reported, and the first one held
// when the test asks.
extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(::dlsym(RTLD_NEXT, "write"));
    static const bool watched = std::getenv("UPDATE_PROBE_TRIALS") != nullptr;
    if (!watched || fd != STDOUT_FILENO || count < 7 || std::memcmp(buffer, "begin ", 6) != 0) return real(fd, buffer, count);
    const QByteArray index = QByteArray(static_cast<const char*>(buffer) + 6, qsizetype(count) - 6).trimmed();
    report(QStringLiteral("trial ") + QString::fromLatin1(index));
    const ssize_t written = real(fd, buffer, count);
    const char* hold = std::getenv("UPDATE_PROBE_HOLD_TRIAL");
    if (hold && *hold) {
        const int marker = ::open(hold, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (marker >= 0) {
            ::close(marker);
            report(QStringLiteral("held ") + QString::fromLatin1(index));
            ::raise(SIGSTOP);
        }
    }
    return written;
}

// The main thread's monotonic clock, put forward once the probe has been asked to: Qt's timers of
// the main thread's event loop (those of the program's own schedules) read it there.
extern "C" int clock_gettime(clockid_t clock, struct timespec* time) {
    static const auto real = reinterpret_cast<int (*)(clockid_t, struct timespec*)>(::dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = real(clock, time);
    const long long advance = mainThreadAdvance.load(std::memory_order_relaxed);
    if (result == 0 && advance != 0 && clock == CLOCK_MONOTONIC && ::syscall(SYS_gettid) == ::getpid()) {
        const long long nanoseconds = time->tv_nsec + advance % 1000000000LL;
        time->tv_sec += advance / 1000000000LL + nanoseconds / 1000000000LL;
        time->tv_nsec = nanoseconds % 1000000000LL;
    }
    return result;
}

// Qt starts a detached process with fork(); only this process waits, not the intermediate child.
extern "C" pid_t fork() {
    static const auto real = reinterpret_cast<pid_t (*)()>(::dlsym(RTLD_NEXT, "fork"));
    const pid_t child = real();
    if (child > 0 && holdAfterStart && ::getpid() == probedProcess) waitForTheRelaunchedStart();
    return child;
}

// --- The process that measures outside text, made to fail as the test asks ---

namespace {

// The argument that makes the program its process that measures outside text.
constexpr const char* measuringArgument = "--lay-out-outside-text";

using Execve = int (*)(const char*, char* const[], char* const[]);
using Execv = int (*)(const char*, char* const[]);
// Set while the program loads, before any process is started: a child between fork and exec reads
// them and calls nothing that could take a lock.
Execve realExecve = nullptr;
Execv realExecv = nullptr;
bool refuseMeasurer = false;
char reportPath[4096] = {};

// A "measurer" line, written with system calls only (in a child between fork and exec too).
void reportMeasurer(const char* how) {
    if (reportPath[0] == '\0') return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[128];
    const int length = std::snprintf(line, sizeof line, "%ld measurer %s %lld\n", static_cast<long>(::getppid()), how,
                                     static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
    const int file = int(::syscall(SYS_open, reportPath, O_WRONLY | O_APPEND | O_CLOEXEC));
    if (file < 0) return;
    ::syscall(SYS_write, file, line, static_cast<size_t>(length));
    ::syscall(SYS_close, file);
}

// How many starts of the measuring process the program of this one (its parent) has seen end at once.
int endedStarts() {
    QFile report(QString::fromLocal8Bit(reportPath));
    if (!report.open(QIODevice::ReadOnly)) return 0;
    const QByteArray ended = QByteArray::number(qint64(::getppid())) + " measurer exit ";
    int count = 0;
    for (const QByteArray& line : report.readAll().split('\n'))
        if (line.startsWith(ended)) ++count;
    return count;
}

bool measures(char* const argv[]) { return argv && argv[0] && argv[1] && std::strcmp(argv[1], measuringArgument) == 0; }

// Whether this process was started as the process that measures outside text.
bool isMeasuringProcess() {
    const int file = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    char arguments[4096];
    const ssize_t length = ::read(file, arguments, sizeof arguments - 1);
    ::close(file);
    if (length <= 0) return false;
    arguments[length] = '\0';
    const char* second = arguments + std::strlen(arguments) + 1;
    return second < arguments + length && std::strcmp(second, measuringArgument) == 0;
}

__attribute__((constructor)) void watchTheMeasuringProcess() {
    realExecve = reinterpret_cast<Execve>(::dlsym(RTLD_NEXT, "execve"));
    realExecv = reinterpret_cast<Execv>(::dlsym(RTLD_NEXT, "execv"));
    const char* how = std::getenv("UPDATE_PROBE_MEASURER");
    const char* path = std::getenv("UPDATE_PROBE_REPORT");
    if (!how || !path || std::strlen(path) >= sizeof reportPath) return;
    std::strcpy(reportPath, path);
    refuseMeasurer = std::strcmp(how, "refuse") == 0;
    if (!isMeasuringProcess()) return;
    if (std::strcmp(how, "exit") == 0 || (std::strcmp(how, "thrice") == 0 && endedStarts() < 3)) {
        reportMeasurer("exit");
        ::_exit(127);
    }
    reportMeasurer("start");
}

}  // namespace

extern "C" int execve(const char* path, char* const argv[], char* const envp[]) {
    if (refuseMeasurer && measures(argv)) {
        reportMeasurer("refused");
        errno = EACCES;
        return -1;
    }
    if (!realExecve) realExecve = reinterpret_cast<Execve>(::dlsym(RTLD_NEXT, "execve"));
    return realExecve(path, argv, envp);
}

extern "C" int execv(const char* path, char* const argv[]) {
    if (refuseMeasurer && measures(argv)) {
        reportMeasurer("refused");
        errno = EACCES;
        return -1;
    }
    if (!realExecv) realExecv = reinterpret_cast<Execv>(::dlsym(RTLD_NEXT, "execv"));
    return realExecv(path, argv);
}
