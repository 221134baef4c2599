// The reader processes: asked of the reader program's starter, watched and killed on one thread.
#include "app/viewmodel/PictureReaders.h"

#include "app/reader/ReaderRequests.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cerrno>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

extern char** environ;

namespace ViewModel {

namespace {

// The process descriptor calls, by their system calls (the C library's header of them declares them
// without C linkage).
int pidfdOpen(pid_t pid) { return int(::syscall(SYS_pidfd_open, pid, 0)); }
int pidfdSignal(int fd, int signal) { return int(::syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0)); }
int pidfdKill(int fd) { return pidfdSignal(fd, SIGKILL); }

// A descriptor closed with its owner.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Kept above the descriptors a reader is given (3 and 4), so that moving one into place never
// meets itself, which would leave it closed on exec.
Descriptor highDescriptor(int fd) {
    if (fd < 0) return {};
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return Descriptor(high);
}

Descriptor memoryFile(const char* name) {
    return highDescriptor(::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
}

// The picture's data, in a memory file of its own that the reader can only read.
Descriptor dataFile(const QByteArray& data) {
    Descriptor file = memoryFile("picture-data");
    if (!file) return {};
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(file.get(), data.constData() + written, std::size_t(data.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        written += n;
    }
    ::fcntl(file.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return file;
}

// The reader program, opened when the application started (or by the tests): its path for the log
// and an O_PATH descriptor of the file, close-on-exec. Each opening is a new generation, so that a
// starter of an earlier one is replaced.
struct ReaderProgram {
    QString path;
    Descriptor file;
    int openError = 0;
    std::uint64_t generation = 0;
};

std::mutex programMutex;
ReaderProgram readerProgram;
std::atomic<std::int64_t> starterIdleMilliseconds{30000};

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The notes a reader handed back with a drawing drawn without pictures (PictureHandover.h): how many
// were left out for each reason, then those named, for one log line ("; " between two, every
// control character a blank: the notes name references from the file). Nothing when they are not
// in that form, or count none.
std::optional<std::pair<PictureReaders::PicturesLeftOut, QString>> notesRead(const QByteArray& notes) {
    const QList<QByteArray> lines = notes.split('\n');
    const QList<QByteArray> counts = lines.value(0).split(' ');
    if (counts.size() != 3) return std::nullopt;
    int by[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool number = false;
        by[i] = counts[i].toInt(&number);
        if (!number || by[i] < 0 || by[i] > 1'000'000'000 / 3 || counts[i].startsWith('+')) return std::nullopt;
    }
    PictureReaders::PicturesLeftOut leftOut{by[0], by[1], by[2]};
    if (leftOut.total() == 0 || lines.size() - 1 > leftOut.total()) return std::nullopt;
    QStringList named;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.size() < 2 || line[0] < '0' || line[0] > '2' || line[1] != '\t') return std::nullopt;
        QString text = QString::fromUtf8(line.mid(2));
        for (QChar& c : text)
            if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                c.category() == QChar::Separator_Paragraph)
                c = u' ';
        named.append(text);
    }
    const int unnamed = leftOut.total() - int(named.size());
    if (unnamed > 0) named.append(named.isEmpty() ? QStringLiteral("%1 not named").arg(unnamed) : QStringLiteral("and %1 more").arg(unnamed));
    return std::make_pair(leftOut, named.join(QStringLiteral("; ")));
}

// The reader of this application's version, beside the application's own program, as the system
// names that file now (no application object is needed: this runs before there is one).
QString besideTheApplication() {
    std::array<char, PATH_MAX + 1> own{};
    const ssize_t length = ::readlink("/proc/self/exe", own.data(), PATH_MAX);
    const QString program = length > 0 ? QFile::decodeName(QByteArray(own.data(), length)) : QString();
    return QFileInfo(program).dir().filePath(QString::fromLatin1(PictureReader::programName));
}

// Under programMutex.
void openReaderProgram(const QString& path) {
    readerProgram.path = path;
    readerProgram.file = highDescriptor(::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC));
    readerProgram.openError = readerProgram.file ? 0 : errno;
    ++readerProgram.generation;
}

void openReaderProgramOnce() {
    if (readerProgram.generation == 0) openReaderProgram(besideTheApplication());
}

// What a starter is started from: a descriptor of its own of the program's file (the tests may open
// another meanwhile), or why there is none.
struct ProgramToStart {
    std::string path;
    Descriptor file;
    std::uint64_t generation = 0;
    QString failure;
};

ProgramToStart programToStart() {
    std::lock_guard lock(programMutex);
    openReaderProgramOnce();
    ProgramToStart program;
    program.path = QFile::encodeName(readerProgram.path).toStdString();
    program.generation = readerProgram.generation;
    if (!readerProgram.file) {
        program.failure = QStringLiteral("%1: could not be opened when the application started (%2)")
                              .arg(readerProgram.path, errorText(readerProgram.openError));
        return program;
    }
    program.file = Descriptor(::fcntl(readerProgram.file.get(), F_DUPFD_CLOEXEC, 10));
    if (!program.file)
        program.failure = QStringLiteral("%1: no descriptor (%2)").arg(readerProgram.path, errorText(errno));
    return program;
}

// Whether `fd` is a process descriptor of the process `pid`: signal 0 through it answers only for a
// process descriptor, and the system names its process.
bool isProcessDescriptorOf(int fd, pid_t pid) {
    if (::syscall(SYS_pidfd_send_signal, fd, 0, nullptr, 0) != 0 && errno != ESRCH) return false;
    QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
    if (!info.open(QIODevice::ReadOnly)) return false;
    // A process already reaped (its end may be on its way) is named -1.
    for (const QByteArray& line : info.readAll().split('\n'))
        if (line.startsWith("Pid:")) {
            const qint64 named = line.mid(4).trimmed().toLongLong();
            return named == pid || named == -1;
        }
    return false;
}

std::chrono::steady_clock::duration deadlineFor(const PictureReaders::Limits& limits) {
    if (limits.deadline.count() > 0) return limits.deadline;
    return limits.processorTime * 6 + std::chrono::seconds(60);
}

}  // namespace

struct PictureReaders::State : std::enable_shared_from_this<State> {
    class Handle : public Reader {
    public:
        explicit Handle(std::weak_ptr<State> state) : state_(std::move(state)) {}
        void cancel() override {
            cancelled = true;
            if (const auto state = state_.lock()) state->wake();
        }
        std::atomic<bool> cancelled{false};

    private:
        std::weak_ptr<State> state_;
    };

    struct Pending {
        Request request;
        Done done;
        std::shared_ptr<Handle> handle;
    };

    // A picture asked of the starter, until the starter says it ended.
    struct Child {
        std::uint64_t id = 0;
        PictureReader::Request request{};
        std::string path;
        Descriptor input;    // the picture's data, when it is given as data
        Descriptor output;   // the memory file the picture comes back in
        Descriptor process;  // once started: the picture's process
        Done done;
        std::shared_ptr<Handle> handle;
        std::chrono::steady_clock::duration allowed{};  // from the request to the deadline
        std::chrono::steady_clock::time_point deadline;
        bool killedHere = false;
        bool askedAgain = false;
        bool givesWay = false;
        // Stopped while the hold is on, since then.
        bool stopped = false;
        std::chrono::steady_clock::time_point stoppedSince;
    };

    // The reader program running as the starter of the pictures' processes.
    struct Starter {
        pid_t pid = -1;
        Descriptor process;
        Descriptor requests;  // our end of its socket
        std::uint64_t generation = 0;
    };

    State() : wakeUp(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    static std::chrono::milliseconds starterIdleTime() { return std::chrono::milliseconds(starterIdleMilliseconds.load()); }

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeUp.get(), &one, sizeof one);
    }

    void run() {
        for (;;) {
            std::deque<Pending> starting;
            bool stop = false;
            bool held = false;
            {
                std::lock_guard lock(mutex);
                starting.swap(pending);
                stop = stopping;
                held = wayHeld;
            }
            if (stop) break;
            for (Pending& next : starting) ask(std::move(next));
            starting.clear();
            killCancelledAndLate();
            holdGivingWay(held);
            const auto now = std::chrono::steady_clock::now();
            const auto idleTime = starterIdleTime();
            if (starter && children.empty() && now - idleSince >= idleTime) endStarter();

            // The starter's socket, and the starter itself: a process it left could hold its end
            // of the socket open after it has gone.
            std::vector<pollfd> watched{{wakeUp.get(), POLLIN, 0}};
            if (starter) {
                watched.push_back({starter->requests.get(), POLLIN, 0});
                watched.push_back({starter->process.get(), POLLIN, 0});
            }
            auto soonest = std::chrono::steady_clock::time_point::max();
            for (const Child& child : children)
                if (!child.killedHere && !child.stopped) soonest = std::min(soonest, child.deadline);
            if (starter && children.empty()) soonest = idleSince + idleTime;
            int timeout = -1;
            if (soonest != std::chrono::steady_clock::time_point::max()) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - now);
                timeout = int(std::clamp<std::chrono::milliseconds::rep>(left.count() + 1, 0, 60000));
            }
            const int ready = ::poll(watched.data(), watched.size(), timeout);
            if (ready < 0 && errno != EINTR) break;
            if (watched[0].revents & POLLIN) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t n = ::read(wakeUp.get(), &count, sizeof count);
            }
            if (watched.size() > 1 && (watched[1].revents || watched[2].revents)) {
                // What it said before it went counts.
                const pid_t answering = starter->pid;
                takeReplies();
                if (watched[2].revents && starter && starter->pid == answering) dropStarter();
            }
        }
        // Shutting down: every picture's process is killed and gone before the starter is, and no
        // one is told.
        for (Child& child : children)
            if (child.process) pidfdKill(child.process.get());
        for (Child& child : children) {
            if (!child.process) continue;
            pollfd ended{child.process.get(), POLLIN, 0};
            while (::poll(&ended, 1, 10000) < 0 && errno == EINTR) {
            }
        }
        children.clear();
        alive = 0;
        endStarter();
    }

    // The starter, started from the reader program's open file when there is none (or the tests
    // opened another program and nothing runs); an empty text when it runs, else why it cannot.
    QString startStarter() {
        ProgramToStart program = programToStart();
        if (starter && starter->generation != program.generation && children.empty()) endStarter();
        if (starter) return {};
        if (!program.file) return program.failure;
        const QString name = QFile::decodeName(QByteArray::fromStdString(program.path));
        int ends[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return QStringLiteral("%1: no socket (%2)").arg(name, errorText(errno));
        Descriptor ours(ends[0]);
        Descriptor theirs = highDescriptor(ends[1]);
        std::vector<std::string> arguments = {program.path, "--parent", std::to_string(::getpid())};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        // The program's file reaches the new process as its descriptor 4, the one thing kept open
        // beside the socket, and is started through it: whatever is at the program's path now is
        // never started.
        const std::string started = "/proc/self/fd/" + std::to_string(PictureReader::programDescriptor);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, theirs.get(), PictureReader::starterDescriptor);
        posix_spawn_file_actions_adddup2(&actions, program.file.get(), PictureReader::programDescriptor);
        // Nothing else of the application's reaches the reader.
        posix_spawn_file_actions_addclosefrom_np(&actions, PictureReader::programDescriptor + 1);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // The application's environment, with every library's functions bound as the starter loads
        // them: each picture's process then finds them bound rather than binding them again.
        std::vector<char*> environment;
        for (char** variable = environ; *variable; ++variable)
            if (std::strncmp(*variable, "LD_BIND_NOW=", 12) != 0) environment.push_back(*variable);
        static char bindNow[] = "LD_BIND_NOW=1";
        environment.push_back(bindNow);
        environment.push_back(nullptr);
        pid_t pid = -1;
        const int error = ::posix_spawn(&pid, started.c_str(), &actions, &attributes, argv.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) return QStringLiteral("%1: cannot be started (%2)").arg(name, errorText(error));
        Descriptor process(pidfdOpen(pid));
        if (!process) {
            const int why = errno;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return QStringLiteral("%1: no process descriptor (%2)").arg(name, errorText(why));
        }
        starter = Starter{pid, std::move(process), std::move(ours), program.generation};
        return {};
    }

    // Closing our end ends the starter, and the pictures' processes with it; it is killed too, in
    // case it does not answer. Says how it ended, for the log.
    QString endStarter() {
        if (!starter) return {};
        starter->requests.reset();
        pidfdKill(starter->process.get());
        siginfo_t info{};
        QString how;
        if (::waitid(P_PIDFD, id_t(starter->process.get()), &info, WEXITED) == 0)
            how = info.si_code == CLD_EXITED ? QStringLiteral("exit code %1").arg(info.si_status)
                                             : QStringLiteral("signal %1").arg(info.si_status);
        starter.reset();
        return how;
    }

    void ask(Pending next) {
        if (next.handle->cancelled) return;
        Child child;
        child.id = ++lastId;
        child.done = std::move(next.done);
        child.handle = std::move(next.handle);
        child.allowed = deadlineFor(next.request.limits);
        child.deadline = std::chrono::steady_clock::now() + child.allowed;
        child.request.version = PictureReader::recordVersion;
        child.request.id = child.id;
        child.request.memory = next.request.limits.memory;
        child.request.processorSeconds = next.request.limits.processorTime.count();
        child.request.flags = (next.request.heif ? PictureReader::HeifPicture : 0) |
                              (next.request.givesWay ? PictureReader::GivesWay : 0);
        child.givesWay = next.request.givesWay;
        if (next.request.path.isEmpty()) {
            child.request.flags |= PictureReader::PictureAsData;
            child.input = dataFile(next.request.data);
        } else {
            child.path = QFile::encodeName(next.request.path).toStdString();
        }
        child.request.pathLength = std::uint32_t(child.path.size());
        child.output = memoryFile("picture");
        if (!child.output || (next.request.path.isEmpty() && !child.input)) {
            notStarted(child, QStringLiteral("no memory file: %1").arg(errorText(errno)));
            return;
        }
        if (child.path.size() > PictureReader::maxPathLength) {
            notStarted(child, QStringLiteral("the path is too long"));
            return;
        }
        ++alive;
        children.push_back(std::move(child));
        send(children.back());
    }

    // The request goes to the starter, started when there is none. A starter that does not take
    // it is done with: the request is then asked again of a new one, once (dropStarter).
    void send(Child& child) {
        const QString failed = startStarter();
        if (!failed.isEmpty()) {
            end(child.id, [&](Child& gone) { notStarted(gone, failed); });
            return;
        }
        if (!sendRequest(child)) dropStarter();
    }

    bool sendRequest(const Child& child) {
        const iovec parts[2] = {{const_cast<PictureReader::Request*>(&child.request), sizeof child.request},
                                {const_cast<char*>(child.path.data()), child.path.size()}};
        const int descriptors[2] = {child.output.get(), child.input.get()};
        return PictureReader::sendRecord(starter->requests.get(), parts, child.path.empty() ? 1 : 2, descriptors,
                                         child.input ? 2 : 1);
    }

    // The starter has gone (ended, killed, or would not take a request). Its pictures' processes
    // went with it: each picture is asked again of a new starter, once, whether its process had
    // started or not, in a new memory file (a process on its way out could still write into the
    // old one). A picture whose starter went twice fails as not started: the reader program cannot
    // be relied on to start.
    void dropStarter() {
        const QString how = endStarter();
        std::vector<std::uint64_t> again;
        for (auto it = children.begin(); it != children.end();) {
            Child& child = *it;
            if (child.process) pidfdKill(child.process.get());
            Result result;
            if (child.handle->cancelled) {
                // Nobody is told.
            } else if (child.killedHere) {
                // Past its deadline before its starter went.
                result.outcome = Outcome::NoAnswer;
            } else if (!child.askedAgain) {
                child.askedAgain = true;
                child.process.reset();
                child.stopped = false;
                child.output = memoryFile("picture");
                if (child.output) {
                    child.deadline = std::chrono::steady_clock::now() + child.allowed;
                    again.push_back(child.id);
                    ++it;
                    continue;
                }
                result.detail = QStringLiteral("no memory file: %1").arg(errorText(errno));
            } else {
                result.detail = QStringLiteral("the reader program ended twice while it had the picture (%1)")
                                    .arg(how.isEmpty() ? QStringLiteral("not reaped") : how);
            }
            Child gone = take(it++);
            if (gone.handle->cancelled) continue;
            if (result.outcome == Outcome::NotStarted) result.detail = withProgram(result.detail);
            gone.done(std::move(result));
        }
        for (const std::uint64_t id : again)
            for (Child& child : children)
                if (child.id == id) {
                    send(child);
                    break;
                }
    }

    // The starter answered in records that are not this application's (another version of the
    // reader program, or a broken one): it is done with, and so is every picture it had, at once.
    // A new starter of the same program would answer the same.
    void refuseStarter(const QString& why) {
        endStarter();
        while (!children.empty()) {
            Child gone = take(children.begin());
            if (gone.process) pidfdKill(gone.process.get());
            notStarted(gone, why);
        }
    }

    // A record about one picture that is not what its kind carries: that picture fails at once (its
    // process, when it has one, is killed), rather than waiting for a record that may never come.
    void malformed(std::uint64_t id, const QString& why) {
        end(id, [&](Child& gone) {
            if (gone.process) pidfdKill(gone.process.get());
            notStarted(gone, why);
        });
    }

    Child take(std::list<Child>::iterator it) {
        Child gone = std::move(*it);
        children.erase(it);
        --alive;
        if (children.empty()) idleSince = std::chrono::steady_clock::now();
        return gone;
    }

    template <typename Then>
    void end(std::uint64_t id, Then then) {
        for (auto it = children.begin(); it != children.end(); ++it) {
            if (it->id != id) continue;
            Child gone = take(it);
            then(gone);
            return;
        }
    }

    // Every reason a picture was not read starts with the reader program's path.
    static QString withProgram(const QString& why) {
        const QString program = PictureReaders::program();
        return why.startsWith(program) ? why : program + QStringLiteral(": ") + why;
    }

    static void notStarted(Child& child, const QString& why) {
        if (child.handle->cancelled) return;
        Result failed;
        failed.outcome = Outcome::NotStarted;
        failed.detail = withProgram(why);
        child.done(std::move(failed));
    }

    void takeReplies() {
        for (;;) {
            PictureReader::Reply message{};
            std::vector<int> passed;
            bool cut = false;
            const ssize_t size =
                PictureReader::receiveRecord(starter->requests.get(), &message, sizeof message, passed, true, &cut);
            std::vector<Descriptor> descriptors(passed.begin(), passed.end());
            if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (size <= 0) {
                // Closed: the starter has gone.
                dropStarter();
                return;
            }
            if (cut || size != ssize_t(sizeof message) || message.version != PictureReader::recordVersion) {
                refuseStarter(QStringLiteral("the reader program answered in another kind of record (%1 bytes%2), "
                                             "not in version %3 of %4 bytes")
                                  .arg(size)
                                  .arg(size >= ssize_t(sizeof message.version) ? QStringLiteral(", version %1").arg(message.version)
                                                                               : QString())
                                  .arg(PictureReader::recordVersion)
                                  .arg(sizeof message));
                return;
            }
            Child* child = nullptr;
            for (Child& running : children)
                if (running.id == message.id) child = &running;
            if (!child) continue;  // a picture already done with; its descriptors are closed
            const auto wrong = [&](const char* what) {
                malformed(message.id, QStringLiteral("the reader program sent a malformed record: %1 with %2 descriptors")
                                          .arg(QLatin1String(what))
                                          .arg(descriptors.size()));
            };
            switch (message.kind) {
            case PictureReader::ReplyKind::Started:
                if (child->process || descriptors.size() != 1 ||
                    !isProcessDescriptorOf(descriptors.front().get(), pid_t(message.pid))) {
                    wrong(child->process ? "a second start" : "a start that gives no process descriptor of its process");
                    break;
                }
                child->process = std::move(descriptors.front());
                if (child->handle->cancelled) {
                    pidfdKill(child->process.get());
                    child->killedHere = true;
                }
                break;
            case PictureReader::ReplyKind::Ended:
                if (!descriptors.empty()) {
                    wrong("an end");
                    break;
                }
                end(message.id, [&](Child& gone) { finish(gone, message.code, message.status); });
                break;
            case PictureReader::ReplyKind::NotStarted:
                end(message.id, [&](Child& gone) {
                    notStarted(gone, QStringLiteral("no process: %1").arg(errorText(message.status)));
                });
                break;
            default:
                wrong("a record of no kind");
                break;
            }
        }
    }

    // A stopped reader takes no processor time and keeps its memory; SIGKILL ends it as it is. Its
    // deadline waits with it.
    void holdGivingWay(bool held) {
        const auto now = std::chrono::steady_clock::now();
        for (Child& child : children) {
            if (!child.givesWay || !child.process || child.killedHere || child.stopped == held) continue;
            if (held) {
                if (pidfdSignal(child.process.get(), SIGSTOP) != 0) continue;
                child.stopped = true;
                child.stoppedSince = now;
            } else {
                pidfdSignal(child.process.get(), SIGCONT);
                child.stopped = false;
                child.deadline += now - child.stoppedSince;
            }
        }
    }

    void killCancelledAndLate() {
        const auto now = std::chrono::steady_clock::now();
        bool starterLate = false;
        for (Child& child : children) {
            if (child.killedHere || !(child.handle->cancelled || (!child.stopped && now >= child.deadline))) continue;
            if (child.process) {
                pidfdKill(child.process.get());
                child.killedHere = true;
            } else if (now >= child.deadline) {
                // The starter has not started it by its deadline: the starter does not answer.
                starterLate = true;
            }
        }
        if (starterLate) dropStarter();
    }

    void finish(Child& child, int code, int status) {
        if (child.handle->cancelled) return;
        Result result;
        if (code == CLD_EXITED) {
            switch (status) {
            case PictureReader::Read:
            case PictureReader::DrawnWithoutPictures: {
                QString why;
                QString mended;
                QByteArray notes;
                auto picture = PictureReader::readHandover(child.output.get(), child.request.memory, &why, &mended, &notes);
                // A picture read whole has no notes; one drawn without pictures counts them.
                const bool leftOut = status == PictureReader::DrawnWithoutPictures;
                const auto read = leftOut ? notesRead(notes) : std::nullopt;
                if (picture && leftOut && !read) {
                    picture.reset();
                    why = notes.isEmpty() ? QStringLiteral("a drawing drawn without pictures that names none")
                                          : QStringLiteral("a drawing drawn without pictures whose notes count none, or are not "
                                                           "in the reader's form");
                } else if (picture && !leftOut && !notes.isEmpty()) {
                    picture.reset();
                    why = QStringLiteral("a picture read whole with notes");
                }
                result.outcome = picture ? Outcome::Read : Outcome::Unreadable;
                if (picture) {
                    result.picture = std::move(*picture);
                    if (!mended.isEmpty()) result.detail = QStringLiteral("the picture handed back was mended: ") + mended;
                    if (read) std::tie(result.leftOut, result.picturesLeftOut) = *read;
                } else {
                    result.detail = QStringLiteral("the picture handed back was refused: ") + why;
                }
                break;
            }
            case PictureReader::Unreadable: result.outcome = Outcome::Unreadable; break;
            case PictureReader::OutOfMemory:
                result.outcome = Outcome::OutOfMemory;
                result.detail = QStringLiteral("the kernel refused an allocation");
                break;
            case PictureReader::PastAllocationLimit:
                result.outcome = Outcome::OutOfMemory;
                result.detail = QStringLiteral("the image reader refused the picture by its allocation limit");
                break;
            case PictureReader::DrawingIncomplete:
                result.outcome = Outcome::OutOfMemory;
                result.detail = QStringLiteral("the drawing was drawn without what memory was refused to (a picture it "
                                               "embeds, a layer) by the image reader's allocation limit or the kernel");
                break;
            case PictureReader::NoRoomForHandover:
                result.outcome = Outcome::OutOfMemory;
                result.detail = QStringLiteral("the picture and its hand-over do not fit its memory");
                break;
            case PictureReader::OutOfProcessorTime: result.outcome = Outcome::OutOfProcessorTime; break;
            case PictureReader::HandoverFailed:
                result.outcome = Outcome::Unreadable;
                result.detail = QStringLiteral("the picture could not be handed back");
                break;
            case PictureReader::UsageError:
                result.outcome = Outcome::NotStarted;
                result.detail = withProgram(QStringLiteral("the reader refused its arguments or limits"));
                break;
            default:
                result.outcome = Outcome::Crashed;
                result.detail = QStringLiteral("exit code %1").arg(status);
                break;
            }
        } else if (status == SIGKILL) {
            result.outcome = child.killedHere ? Outcome::NoAnswer : Outcome::KilledBySystem;
        } else if (status == SIGXCPU) {
            result.outcome = Outcome::OutOfProcessorTime;
        } else {
            result.outcome = Outcome::Crashed;
            result.detail = QStringLiteral("signal %1").arg(status);
        }
        child.done(std::move(result));
    }

    mutable std::mutex mutex;
    std::deque<Pending> pending;
    bool stopping = false;
    bool wayHeld = false;
    Descriptor wakeUp;
    std::atomic<int> alive{0};
    // The readers' thread's own.
    std::list<Child> children;
    std::optional<Starter> starter;
    std::uint64_t lastId = 0;
    std::chrono::steady_clock::time_point idleSince = std::chrono::steady_clock::now();
    std::thread thread;
};

PictureReaders::PictureReaders() : state_(std::make_shared<State>()) {
    state_->thread = std::thread([state = state_.get()] { state->run(); });
}

PictureReaders::~PictureReaders() { shutdown(); }

std::shared_ptr<PictureReaders::Reader> PictureReaders::start(Request request, Done done) {
    auto handle = std::make_shared<State::Handle>(state_);
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return handle;
        state_->pending.push_back({std::move(request), std::move(done), handle});
    }
    state_->wake();
    return handle;
}

void PictureReaders::shutdown() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return;
        state_->stopping = true;
        state_->pending.clear();
    }
    state_->wake();
    if (state_->thread.joinable()) state_->thread.join();
}

int PictureReaders::running() const { return state_->alive; }

std::function<void(bool held)> PictureReaders::holdGivingWay() {
    return [weak = std::weak_ptr<State>(state_)](bool held) {
        const auto state = weak.lock();
        if (!state) return;
        {
            std::lock_guard lock(state->mutex);
            if (state->wayHeld == held) return;
            state->wayHeld = held;
        }
        state->wake();
    };
}

void PictureReaders::openProgram() {
    std::lock_guard lock(programMutex);
    openReaderProgramOnce();
}

QString PictureReaders::program() {
    std::lock_guard lock(programMutex);
    openReaderProgramOnce();
    return readerProgram.path;
}

void PictureReaders::setProgram(const QString& path) {
    std::lock_guard lock(programMutex);
    openReaderProgram(path);
}

void PictureReaders::readSettings() {
    const QSettings settings;
    const qint64 seconds = settings.value(QStringLiteral("PictureReader/starterIdleSeconds"), 30).toLongLong();
    setStarterIdleTime(std::chrono::seconds(std::clamp<qint64>(seconds, 1, 3600)));
}

void PictureReaders::setStarterIdleTime(std::chrono::milliseconds idle) { starterIdleMilliseconds = idle.count(); }

QString PictureReaders::describe(Outcome outcome) {
    switch (outcome) {
    case Outcome::Read: return QStringLiteral("read");
    case Outcome::Unreadable: return QStringLiteral("cannot be read");
    case Outcome::OutOfMemory: return QStringLiteral("memory limit met");
    case Outcome::OutOfProcessorTime: return QStringLiteral("processor-time limit met");
    case Outcome::KilledBySystem: return QStringLiteral("killed by the system");
    case Outcome::Crashed: return QStringLiteral("crashed");
    case Outcome::NoAnswer: return QStringLiteral("no answer by the deadline");
    case Outcome::NotStarted: return QStringLiteral("not started");
    }
    return {};
}

}  // namespace ViewModel
