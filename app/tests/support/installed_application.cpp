/*
 * Installs the program, runs it in a private home and looks into what its runs leave behind.
 * ApplicationHome makes a temporary home and an environment that preloads a probe. The probe's
 * report file is the state the waiting, counting and ending functions share, and its lines start
 * with a process id. StoredNotifications opens the database that a run has made below the same
 * home, so a run has to come first. XvfbDisplay owns an X server from its constructor to its
 * destructor, for programs that need a real display. Installing goes through a hand-made spawn of
 * cmake, and an empty string means success there.
 */
#include "installed_application.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app_test {

// QStringLiteral takes a literal, so each of these four macros has to expand to a quoted string.
QString programName() { return QStringLiteral(PROGRAM_NAME); }
QString readerName() { return QStringLiteral(READER_NAME); }
QString applicationId() { return QStringLiteral(APPLICATION_ID); }
QString buildProgram() { return QStringLiteral(BUILD_PROGRAM); }

namespace {

// "cmake --install" with an argument vector of bytes: a folder's name may be no text at all (not
// UTF-8), which no QString carries to a child. Run from `workingDirectory` when it is given (a
// relative prefix is taken from there), with this process's environment, DESTDIR set to the
// staging folder or removed.
QString runInstall(const QByteArray& prefix, const QString& staging, const QString& component,
                   const QByteArray& workingDirectory = QByteArray()) {
    // The byte arrays own the text that argv points into further down, so they have to live until
    // the spawn. posix_spawn searches no PATH, so CMAKE_COMMAND has to be a path.
    std::vector<QByteArray> arguments{QByteArrayLiteral(CMAKE_COMMAND), QByteArrayLiteral("--install"),
                                      QFile::encodeName(QStringLiteral(BUILD_TREE)), QByteArrayLiteral("--prefix"), prefix};
    if (!component.isEmpty()) {
        arguments.push_back(QByteArrayLiteral("--component"));
        arguments.push_back(component.toUtf8());
    }
    std::vector<QByteArray> environment;
    // An inherited DESTDIR is dropped even when no staging folder is given: it would otherwise
    // move the install below a folder the caller did not name.
    for (char** variable = environ; *variable; ++variable)
        if (!QByteArray(*variable).startsWith("DESTDIR=")) environment.emplace_back(*variable);
    if (!staging.isEmpty()) environment.push_back("DESTDIR=" + QFile::encodeName(staging));
    // As a shell started there would say where it is.
    if (!workingDirectory.isEmpty()) {
        // The old PWD goes first: with two entries of one name, it would depend on the reader
        // which of them counts.
        std::erase_if(environment, [](const QByteArray& variable) { return variable.startsWith("PWD="); });
        environment.push_back("PWD=" + workingDirectory);
    }
    // From here on neither vector may change, as argv and envp hold bare pointers into their
    // elements. Both lists end in a null pointer, which is how posix_spawn finds their end.
    std::vector<char*> argv;
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (QByteArray& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    int output[2];
    // Close-on-exec keeps the two original descriptors out of cmake. The copies made by dup2 lose
    // that flag, so standard output and standard error stay open there and both arrive in the one
    // pipe.
    if (::pipe2(output, O_CLOEXEC) != 0) return QStringLiteral("no pipe for cmake --install: ") + qt_error_string(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    // The folder is changed in the child alone; the test process keeps its own working directory.
    if (!workingDirectory.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.constData());
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    // posix_spawn returns its error number and does not promise to set errno, hence the text is
    // made from the returned value.
    if (spawned != 0) {
        ::close(output[0]);
        return QStringLiteral("cmake --install did not start: ") + qt_error_string(spawned);
    }
    QByteArray said;
    QDeadlineTimer deadline(120000);
    bool ended = false;
    // Reads until the pipe reports its end, which comes once every holder of the writing end has
    // closed it. This process closed its own copy above; with it open the loop would run to the
    // deadline. Reading all along also keeps cmake from blocking on a full pipe.
    while (!deadline.hasExpired()) {
        pollfd readable{output[0], POLLIN, 0};
        // Waits a second at most per turn, or less when the deadline is nearer: with 300 ms left,
        // poll gets 300.
        const int ready = ::poll(&readable, 1, int(std::min<qint64>(deadline.remainingTime(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(output[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        said.append(buffer, n);
    }
    ::close(output[0]);
    // Killed before the wait below, which has no limit of time and would otherwise hang with a
    // cmake that hangs.
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!ended) return QStringLiteral("cmake --install did not finish");
    // What cmake said is used just for this message; a successful install returns the empty
    // string.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("cmake --install failed: ") + QString::fromLocal8Bit(said);
    return {};
}

}  // namespace

// Returns an empty string on success and otherwise what went wrong. A whole install goes straight
// to its place, a component by way of a temporary folder.
QString installApplication(const QString& prefix, const QString& staging, const QString& component) {
    if (component.isEmpty()) return runInstall(QFile::encodeName(prefix), staging, component);
    // cmake --install leaves a file it finds installed ("Up-to-date") when its time is within a
    // second of the one it would install, whatever either holds: a component's program of the same
    // name as the whole install's, linked in the same second as it on a fresh build, was left out,
    // and the tree kept the other. The component goes into a folder of its own, and its files over
    // the tree.
    QTemporaryDir own;
    if (!own.isValid()) return QStringLiteral("no folder for the component: ") + own.errorString();
    // The prefix has to be absolute, since it is appended to the staging folders as it stands.
    const QString absolute = QFileInfo(prefix).absoluteFilePath();
    // The temporary folder serves as the staging folder. With the prefix /opt/x and the folder
    // /tmp/a, the files arrive in /tmp/a/opt/x and are then copied to /opt/x below the caller's
    // staging folder, or to /opt/x itself when that is empty.
    if (const QString failed = runInstall(QFile::encodeName(absolute), own.path(), component); !failed.isEmpty()) return failed;
    const QString from = own.path() + absolute;
    const QString to = staging + absolute;
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(path);
        // Folders are made on the way to a file, so an empty folder of the component is not
        // carried over.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses a target that exists, so the tree's file has to go first.
        QFile::remove(target);
        if (!QFile::copy(path, target)) return QStringLiteral("can't copy %1 to %2").arg(path, target);
    }
    return {};
}

// Takes bytes from end to end, so that neither path passes through a QString. No staging folder
// and no component: the files land at the prefix itself.
QString installApplicationAt(const QByteArray& prefix, const QByteArray& workingDirectory) {
    return runInstall(prefix, QString(), QString(), workingDirectory);
}

// Describes a tree so that two states of it can be compared with ==. The keys are paths relative
// to the root, the values the octal mode, a space and the content: a file of mode 0644 holding
// "hi" gives "644 hi".
std::map<QString, QByteArray> snapshot(const QString& root) {
    std::map<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        struct stat status {};
        // lstat looks at a link itself, so a link is recorded by its target and one that points
        // nowhere still appears. An entry that vanished since it was listed is left out.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) continue;
        // The mask 07777 keeps the set-user, set-group and sticky bits beside the nine permission
        // bits, so a change of those shows too.
        QByteArray entry = QByteArray::number(status.st_mode & 07777, 8) + ' ';
        if (S_ISLNK(status.st_mode)) {
            entry += "-> " + QByteArray::fromStdString(std::filesystem::read_symlink(QFile::encodeName(path).toStdString()).string());
        } else if (S_ISDIR(status.st_mode)) {
            entry += "<dir>";
        } else if (S_ISFIFO(status.st_mode)) {
            // Must be told apart before the last branch: opening a pipe for reading would block
            // until somebody writes to it.
            entry += "<fifo>";
        } else {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) entry += file.readAll();
        }
        tree[name] = entry;
    }
    return tree;
}

// The direct children, hidden ones and broken links included, sorted by name so that a test can
// compare with a fixed list.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Joins the logs in the order the folders give them, which need not be the order of their times.
// No log at all gives an empty string, the same as a missing folder.
QString logsBelow(const QString& folder) {
    QString text;
    QDirIterator it(folder, {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll()) + u'\n';
    }
    return text;
}

XvfbDisplay::XvfbDisplay() : server_(std::make_unique<QProcess>()) {
    // A display counts once a client has been served on it. Beside other displays starting at the
    // same time a server may tell a number and end right after, or serve nobody on it; such a
    // server is kept until another one serves, so that the next one takes another number.
    std::vector<std::unique_ptr<QProcess>> refused;
    // After five failed attempts name_ stays empty, which is how a display that could not be had
    // is told from one that serves.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (start() && answers()) break;
        // start() judges its success by name_, so the number of a refused server must not remain:
        // the next start would seem to have worked without telling any.
        name_.clear();
        refused.push_back(std::exchange(server_, std::make_unique<QProcess>()));
    }
    // Runs after the loop, when the refused servers no longer need to hold their numbers.
    for (const auto& server : refused) {
        server->kill();
        server->waitForFinished(5000);
    }
}

// Has a small X client ask for the size of the display. That takes a connection and an answer,
// which the number written by the server does not yet prove.
bool XvfbDisplay::answers() const {
    if (server_->state() != QProcess::Running) return false;
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name_);
    client.setProcessEnvironment(environment);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    if (!client.waitForFinished(30000)) {
        client.kill();
        client.waitForFinished(5000);
        return false;
    }
    // The server's state is looked at again at the end, since it may have ended while the client
    // ran.
    return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0 &&
           server_->state() == QProcess::Running;
}

// Starts server_ and puts its display, such as ":99", into name_. True means that a number was
// told; whether the display serves is for answers() to find out.
bool XvfbDisplay::start() {
    int fds[2];
    // A plain pipe without close-on-exec: the server has to inherit the writing end, whose
    // descriptor number it gets as the argument of -displayfd.
    if (::pipe(fds) != 0) return false;
    server_->setProgram(QStringLiteral("Xvfb"));
    server_->setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x860x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
    server_->setStandardOutputFile(QProcess::nullDevice());
    server_->setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child between fork and exec, where little more than a bare system call is
    // allowed. The server has no use for the reading end.
    server_->setChildProcessModifier([fd = fds[0]] { ::close(fd); });
    // Once the child has its copy, the writing end is closed here. A server that ends without a
    // word then shows as the end of the pipe at once, not after the 30 seconds.
    server_->start();
    ::close(fds[1]);
    if (server_->waitForStarted()) {
        // Xvfb writes the number of the display it took once it serves it, then a new line, in two
        // writes: it ends ("Cannot write display number") when the pipe is closed between them, as a
        // busy machine may have the reader do. The number counts once its line is whole.
        QByteArray number;
        QDeadlineTimer deadline(30000);
        // Collects pieces until the new line is there: "99" and then "\n" give ":99", while "99"
        // alone gives no name. The limit of 16 bytes stops a writer that sends no new line.
        while (!number.contains('\n') && number.size() < 16 && !deadline.hasExpired()) {
            pollfd ready{fds[0], POLLIN, 0};
            const int polled = ::poll(&ready, 1, int(std::max<qint64>(1, deadline.remainingTime())));
            if (polled < 0 && errno == EINTR) continue;
            if (polled != 1) break;
            char chunk[16];
            const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            number.append(chunk, got);
        }
        if (number.contains('\n')) name_ = QStringLiteral(":") + QString::fromLatin1(number).trimmed();
    }
    ::close(fds[0]);
    return !name_.isEmpty();
}

// Asks the server to end and gives it five seconds; destroying the QProcess afterwards kills a
// server that is still running.
XvfbDisplay::~XvfbDisplay() {
    server_->terminate();
    server_->waitForFinished(5000);
}

qint64 XvfbDisplay::pid() const { return server_->processId(); }

// Gives the trimmed standard output, or an empty string when the program did not start, took over
// 30 seconds or failed. A program that succeeds without printing looks the same to the caller.
QString onDisplay(const XvfbDisplay& display, const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QByteArray messageFeed(const QString& title, const QString& text, const QString& button) {
    const auto cdata = [](const QString& markup) {
        // A CDATA section ends at its closing mark, so such a mark inside the text is split: its
        // two brackets close one section and its angle bracket opens the next. The parser joins
        // both to the original text.
        return "<![CDATA[" + markup.toUtf8().replace("]]>", "]]]]><![CDATA[>") + "]]>";
    };
    // The ampersand is replaced first; replaced last, it would escape those that the other two
    // replacements bring in.
    const QByteArray attribute = button.toUtf8().replace("&", "&amp;").replace("<", "&lt;").replace("\"", "&quot;");
    return "<feed><message><id>notes</id><title>" + cdata(title) + "</title><content>" + cdata(text) +
           "</content><actions><action title=\"" + attribute +
           "\" url=\"https://example.test/notes\"/></actions></message></feed>";
}

ApplicationHome::ApplicationHome() {
    const QString root = home_.path();
    for (const char* folder : {"config", "data", "cache", "runtime", "tmp"}) QDir(root).mkpath(QString::fromLatin1(folder));
    // Rights for the owner alone, as the XDG rules demand of the runtime folder.
    for (const char* folder : {"/runtime", "/tmp"})
        QFile::setPermissions(root + QLatin1String(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Starts from the test's own environment, so that PATH and the like remain, and then overrides
    // what would lead out of the home.
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("HOME"), root);
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    environment_.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    // The single-instance segment is named after a file in the temporary folder: with a folder of
    // its own, a run shares no segment with the runs of other tests.
    environment_.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Off screen Qt Quick draws with its software renderer only: a renderer named for the suite
    // (QT_QUICK_BACKEND=opengl) would leave the program without a window. The tests that are about
    // drawing name each renderer themselves, on a display of their own.
    environment_.remove(QStringLiteral("QT_QUICK_BACKEND"));
    environment_.remove(QStringLiteral("QSG_RHI_BACKEND"));
    // Without these three the program finds no session bus, X server or Wayland compositor of
    // whoever runs the tests.
    environment_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment_.remove(QStringLiteral("DISPLAY"));
    environment_.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Replaces any preload the test itself was started with. A test that needs a further library
    // appends it to this value after a colon.
    environment_.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(UPDATE_DIALOG_PROBE));
    // In an address-sanitizer build the probe is loaded ahead of the sanitizer's runtime.
    environment_.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    // Serves twice: it tells the probe where to write, and it marks the processes of this home.
    // endReportedProcesses() looks for this very value, so the two have to change together.
    environment_.insert(QStringLiteral("UPDATE_PROBE_REPORT"), root + QStringLiteral("/probe-report"));
}

// Lies below the XDG_CONFIG_HOME set in the constructor, so the program's settings and those a
// test writes meet in one file.
QString ApplicationHome::settingsFile() const {
    return home_.path() + QStringLiteral("/config/zelto.app/Zelto Image Compressor.conf");
}

QString ApplicationHome::organisationSettingsFile() const {
    return home_.path() + QStringLiteral("/config/zelto.app/Applications.conf");
}

void ApplicationHome::setSetting(const QString& key, const QVariant& value) const {
    // The settings object writes the file when it is destroyed, so the value is on disk when the
    // function returns and a program started next reads it.
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
}

// Reads the file anew on each call, as running programs may still add to it. Before the first line
// is written the list is empty.
QStringList ApplicationHome::report() const {
    QFile file(home_.path() + QStringLiteral("/probe-report"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Splits a line at its first space: "4711 window Main" becomes 4711 and "window Main". A line that
// does not start with a number gets 0.
std::vector<std::pair<qint64, QString>> ApplicationHome::reportLines() const {
    std::vector<std::pair<qint64, QString>> result;
    for (const QString& line : report()) result.emplace_back(line.section(u' ', 0, 0).toLongLong(), line.section(u' ', 1));
    return result;
}

// The kind has to be followed by a space or the end of the line, so "box" does not match "boxes".
// "window Main" gives "Main" and a bare "window" an empty entry, so the size of the list counts
// the events.
QStringList ApplicationHome::reported(const QString& kind) const {
    QStringList found;
    for (const auto& [pid, what] : reportLines()) {
        if (what == kind || what.startsWith(kind + u' ')) found << what.mid(kind.size() + 1);
    }
    return found;
}

// As reported(), but for one process, for homes in which several have run.
QStringList ApplicationHome::reportedBy(qint64 pid, const QString& kind) const {
    QStringList found;
    for (const auto& [from, what] : reportLines()) {
        if (from == pid && (what == kind || what.startsWith(kind + u' '))) found << what.mid(kind.size() + 1);
    }
    return found;
}

// Wants the whole text after the process id to be equal, not just its kind. Lines of earlier runs
// in the same home count as well, and the first match gives the process id.
qint64 ApplicationHome::waitForReport(const QString& what, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        for (const auto& [pid, line] : reportLines())
            if (line == what) return pid;
        // Asked after the look at the report, so even a timeout of 0 looks once. 0 stands for no
        // process.
        if (deadline.hasExpired()) return 0;
        QThread::msleep(50);
    }
}

// The fields of /proc/<pid>/stat from the state on, so index 0 is the state and 1 the parent. The
// name before them stands in parentheses and may hold spaces and parentheses itself, hence the
// search for the last one: "42 (a b) S 7" gives "S" and "7". Empty when the process is gone.
QList<QByteArray> statOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).trimmed().split(' ');
}

// Finds a direct child of the program by an argument on its command line. Returns 0 when there is
// none at this moment, so a caller may have to ask repeatedly.
qint64 measuringChild(qint64 program) {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        const QList<QByteArray> fields = statOf(pid);
        // An empty list is a process that ended between the listing and this read.
        if (fields.size() < 2 || fields[1].toLongLong() != program) continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly) && command.readAll().contains("--lay-out-outside-text")) return pid;
    }
    return 0;
}

bool waitForProcessEnd(qint64 pid, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // A child that has ended but was not waited for yet is a zombie: it has ended too.
    const auto running = [pid] {
        // No stat file means no process, whether it ended just now or long ago.
        QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!status.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = status.readAll();
        const qsizetype end = line.lastIndexOf(')');
        // A line without the parenthesis, as when the process vanishes between open and read,
        // counts as running; the next turn then fails to open the file and settles it.
        return end < 0 || line.mid(end + 2, 1) != "Z";
    };
    while (running()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

// Covers the data folder set in the constructor. For a run given another XDG_DATA_HOME within the
// home, logsBelow() on the home itself finds the log.
QString ApplicationHome::logs() const { return logsBelow(home_.path() + QStringLiteral("/data")); }

namespace {

// A killed instance leaves the single-instance segment it made or used last behind. Its key comes
// from the inode of a file in the temporary folder, and inodes are soon used again: a stray segment
// of one test's user would then stand in the way of another test's segment with the same key. A
// killed process lets go of the segment once its last thread has ended.
void removeSegmentsLeftBy(const std::vector<pid_t>& processes) {
    // Compares with the creator of a segment and with the process that used it last, as either may
    // be the killed one.
    const auto oneOfThem = [&processes](const QString& pid) {
        return std::find(processes.begin(), processes.end(), pid_t(pid.toInt())) != processes.end();
    };
    QDeadlineTimer deadline(5000);
    for (;;) {
        QFile table(QStringLiteral("/proc/sysvipc/shm"));
        if (!table.open(QIODevice::ReadOnly)) return;
        QTextStream lines(&table);
        lines.readLine();  // the column names
        bool held = false;
        while (!lines.atEnd()) {
            // key shmid perms size cpid lpid nattch ...
            const QStringList columns = lines.readLine().split(u' ', Qt::SkipEmptyParts);
            // Seven columns are needed because index 6, the number of attached processes, is read
            // below. Segments of other processes are passed over.
            if (columns.size() < 7 || (!oneOfThem(columns.at(4)) && !oneOfThem(columns.at(5)))) continue;
            // A segment still attached is left for another pass: with 1 attached it counts as
            // held, the table is read again 20 ms later, and at 0 it is removed. The deadline
            // bounds this when a process that was not killed keeps it.
            if (columns.at(6).toInt() == 0)
                ::shmctl(columns.at(1).toInt(), IPC_RMID, nullptr);
            else
                held = true;
        }
        if (!held || deadline.hasExpired()) return;
        QThread::msleep(20);
    }
}

}  // namespace

// Runs the program on the given messages until done, which gets its process id, returns true. The
// result says whether that happened in time; the program has ended in either case when this
// returns.
bool runUntil(const ApplicationHome& home, const QByteArray& feed, const std::function<bool(qint64)>& done,
              int timeoutMs) {
    const QString messages = home.path() + QStringLiteral("/run-messages.xml");
    const QString appcast = home.path() + QStringLiteral("/run-appcast.xml");
    for (const auto& [path, content] : {std::pair{messages, feed},
                                        std::pair{appcast, QByteArray("<rss><channel><item><sparkle:version>1.0"
                                                                      "</sparkle:version></item></channel></rss>")}}) {
        // Each file is closed at the end of its turn, so both are complete on disk before the
        // program starts. A short write counts as a failure.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return false;
    }
    QProcess program;
    program.setProcessEnvironment(home.environment());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(buildProgram(), {QStringLiteral("--messages"), messages, QStringLiteral("--appcast"), appcast});
    if (!program.waitForStarted()) return false;
    QDeadlineTimer deadline(timeoutMs);
    bool held = false;
    // The last condition also paces the loop: it waits up to 100 ms and ends the loop when the
    // program ends by itself. Only an answer of done sets held, so an early end or a timeout gives
    // false.
    while (!(held = done(program.processId())) && !deadline.hasExpired() && !program.waitForFinished(100)) {
    }
    // Asked to end first, with a minute to do so in order; killing is the last resort. The wait
    // after it makes sure the database has no writer left when a caller opens it.
    program.terminate();
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
    }
    return held;
}

// Searches below the data folder, so the folders the program puts in between need not be known.
// Empty until a run has made the database.
QString StoredNotifications::file(const ApplicationHome& home) {
    QDirIterator it(home.path() + QStringLiteral("/data"), {QStringLiteral("app.db")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

StoredNotifications::StoredNotifications(const ApplicationHome& home) {
    const QString name = file(home);
    const QByteArray path = QFile::encodeName(name);
    // Opened without the flag to create, so a missing database is an error and not a new empty
    // file. SQLite may hand out a handle even when opening fails; it is closed and set to null,
    // which the other methods take as a failure.
    if (name.isEmpty() || ::sqlite3_open_v2(path.constData(), &database_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ::sqlite3_close(database_);
        database_ = nullptr;
        return;
    }
    // The program's journal may still be written into the file as it ends.
    ::sqlite3_busy_timeout(database_, 10000);
}

StoredNotifications::~StoredNotifications() { ::sqlite3_close(database_); }

bool StoredNotifications::execute(const char* sql) const {
    return database_ && ::sqlite3_exec(database_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first column of the first row, or -1 when there is no database, the statement fails or no
// row comes. An SQL NULL reads as 0.
qint64 StoredNotifications::number(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    qint64 value = -1;
    if (database_ && ::sqlite3_prepare_v2(database_, sql, -1, &statement, nullptr) == SQLITE_OK &&
        ::sqlite3_step(statement) == SQLITE_ROW)
        value = ::sqlite3_column_int64(statement, 0);
    ::sqlite3_finalize(statement);
    return value;
}

namespace {

// A new row id as the store makes them: 16 random bytes.
QByteArray newRowId() {
    // Four 32-bit numbers fill the 16 bytes.
    QByteArray id(16, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(id.data()), 4);
    return id;
}

}  // namespace

// Adds a row without a matching one in NotificationForms, so count() grows by one while measured()
// stays as it is.
bool StoredNotifications::add(const QString& title, const QString& text, qint64 timestamp) {
    sqlite3_stmt* statement = nullptr;
    if (!database_ || ::sqlite3_prepare_v2(database_,
                                           "INSERT INTO Notifications (id, title, description, type, timestamp, attributes) "
                                           "VALUES (?, ?, ?, 0, ?, '')",
                                           -1, &statement, nullptr) != SQLITE_OK)
        return false;
    // The byte arrays outlive the step, and the sizes passed are those of the UTF-8 bytes, not of
    // the characters.
    const QByteArray id = newRowId();
    const QByteArray titleBytes = title.toUtf8();
    const QByteArray textBytes = text.toUtf8();
    ::sqlite3_bind_blob(statement, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
    ::sqlite3_bind_text(statement, 2, titleBytes.constData(), int(titleBytes.size()), SQLITE_TRANSIENT);
    ::sqlite3_bind_text(statement, 3, textBytes.constData(), int(textBytes.size()), SQLITE_TRANSIENT);
    ::sqlite3_bind_int64(statement, 4, timestamp);
    // An INSERT ends with SQLITE_DONE; anything else, such as a lock held past the busy timeout,
    // means that no row was added.
    const bool added = ::sqlite3_step(statement) == SQLITE_DONE;
    ::sqlite3_finalize(statement);
    return added;
}

int StoredNotifications::count() const { return int(number("SELECT count(*) FROM Notifications")); }

// Counts forms whose notification still exists; those left over from deleted rows do not matter.
int StoredNotifications::measured() const {
    return int(number("SELECT count(*) FROM NotificationForms WHERE id IN (SELECT id FROM Notifications)"));
}

// On an empty table max() is NULL, which number() gives as 0; -1 remains the sign of a failure.
qint64 StoredNotifications::newest() const { return number("SELECT max(timestamp) FROM Notifications"); }

// Counts the rows for each pair of title and text form. Three rows with the forms 0 and 2 give
// "rich excerpt" the value 3. A failure gives an empty map, as does a table without rows.
std::map<QString, int> StoredNotifications::keptForms() const {
    std::map<QString, int> forms;
    sqlite3_stmt* statement = nullptr;
    if (!database_ || ::sqlite3_prepare_v2(database_,
                                           "SELECT titleForm, textForm, count(*) FROM NotificationForms WHERE id IN "
                                           "(SELECT id FROM Notifications) GROUP BY titleForm, textForm",
                                           -1, &statement, nullptr) != SQLITE_OK)
        return forms;
    static const char* const names[] = {"rich", "plain", "excerpt"};
    // A number outside the table of names is kept as digits, so an unexpected form shows up in a
    // test's comparison.
    const auto name = [](int form) { return form >= 0 && form < 3 ? QString::fromLatin1(names[form]) : QString::number(form); };
    while (::sqlite3_step(statement) == SQLITE_ROW)
        forms[name(::sqlite3_column_int(statement, 0)) + u' ' + name(::sqlite3_column_int(statement, 1))] =
            ::sqlite3_column_int(statement, 2);
    ::sqlite3_finalize(statement);
    return forms;
}

// Adds copies times the present rows, all or none, in one transaction. With copies 3 and step 100,
// a row of time 1000 gains copies at 900, 800 and 700, so for a positive step the newest row stays
// the newest.
bool StoredNotifications::copy(int copies, qint64 step) {
    if (!execute("BEGIN")) return false;
    // The rows are fixed before the first insert. Copying from the growing table would double it
    // each round: 10 rows would become 80 after three rounds, not 40.
    bool copied = execute("CREATE TEMP TABLE Originals AS SELECT * FROM Notifications");
    for (int i = 1; copied && i <= copies; ++i) {
        // Each copy of a row takes a new random id: the store reads its rows in the order of their
        // ids, which is then no order of their times.
        sqlite3_stmt* rows = nullptr;
        copied = ::sqlite3_prepare_v2(database_, "SELECT id FROM Originals", -1, &rows, nullptr) == SQLITE_OK;
        while (copied && ::sqlite3_step(rows) == SQLITE_ROW) {
            // Copied out at once, since SQLite's pointer to the blob is valid just until the next
            // step on the same statement.
            const QByteArray from(static_cast<const char*>(::sqlite3_column_blob(rows, 0)), ::sqlite3_column_bytes(rows, 0));
            const QByteArray to = newRowId();
            // In both statements ?1 is the original's id and ?2 the new one; ?3, the shift in
            // time, occurs in the first alone. An original without a form makes the second insert
            // no row, which still counts as success.
            for (const char* sql : {"INSERT INTO Notifications (id, title, description, type, timestamp, attributes) "
                                    "SELECT ?2, title, description, type, timestamp - ?3, attributes FROM Originals WHERE id = ?1",
                                    "INSERT INTO NotificationForms (id, digest, version, titleForm, textForm) "
                                    "SELECT ?2, digest, version, titleForm, textForm FROM NotificationForms WHERE id = ?1"}) {
                sqlite3_stmt* insert = nullptr;
                // After a failure the second statement is not prepared; its pointer stays null,
                // and finalizing null does nothing.
                copied = copied && ::sqlite3_prepare_v2(database_, sql, -1, &insert, nullptr) == SQLITE_OK;
                if (copied) {
                    ::sqlite3_bind_blob(insert, 1, from.constData(), int(from.size()), SQLITE_TRANSIENT);
                    ::sqlite3_bind_blob(insert, 2, to.constData(), int(to.size()), SQLITE_TRANSIENT);
                    ::sqlite3_bind_int64(insert, 3, step * i);
                    copied = ::sqlite3_step(insert) == SQLITE_DONE;
                }
                ::sqlite3_finalize(insert);
            }
        }
        ::sqlite3_finalize(rows);
    }
    copied = copied && execute("DROP TABLE Originals");
    // The rollback also undoes the temporary table, so a failed copy can be tried again. The
    // result is true only when the commit itself succeeded.
    return execute(copied ? "COMMIT" : "ROLLBACK") && copied;
}

// Kills the processes named in the report that still belong to this home and clears their shared
// memory, so that the next test starts without them.
void ApplicationHome::endReportedProcesses() const {
    const QByteArray mark = "UPDATE_PROBE_REPORT=" + QFile::encodeName(home_.path()) + "/probe-report";
    std::vector<pid_t> reported;
    for (const QString& line : report()) {
        const pid_t pid = line.section(u' ', 0, 0).toInt();
        // Process ids of 0 and below must not reach kill, which would take them for whole process
        // groups. A process with many lines is handled once.
        if (pid <= 0 || std::find(reported.begin(), reported.end(), pid) != reported.end()) continue;
        // Remembered before the checks below: a process that has already ended has no environment
        // left to read, yet its segment may still be there to remove.
        reported.push_back(pid);
        // Only a process that still carries this home's report in its environment is ours.
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly)) continue;
        // The variables are separated by null bytes, so the mark has to equal a whole one. A
        // process id that has since gone to a stranger's process fails here and is spared.
        if (!environ.readAll().split('\0').contains(mark)) continue;
        ::kill(pid, SIGKILL);
    }
    // Comes after the kills, since a segment can be removed once its processes have let go of it.
    removeSegmentsLeftBy(reported);
}

}  // namespace app_test
