// The reader processes: started, watched through process descriptors and reaped on one thread.
#include "app/viewmodel/PictureReaders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ViewModel {

namespace {

// The process descriptor calls, by their system calls (the C library's header of them declares them
// without C linkage).
int pidfdOpen(pid_t pid) { return int(::syscall(SYS_pidfd_open, pid, 0)); }
int pidfdKill(int fd) { return int(::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0)); }

std::mutex programMutex;
QString programOverride;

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

std::chrono::steady_clock::duration deadlineFor(const PictureReaders::Limits& limits) {
    if (limits.deadline.count() > 0) return limits.deadline;
    return limits.processorTime * 6 + std::chrono::seconds(60);
}

}  // namespace

struct PictureReaders::State : std::enable_shared_from_this<State> {
    struct Child;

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

    struct Child {
        pid_t pid = -1;
        Descriptor process;
        Descriptor output;
        Done done;
        std::shared_ptr<Handle> handle;
        std::chrono::steady_clock::time_point deadline;
        bool killedHere = false;
    };

    State() : wakeUp(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeUp.get(), &one, sizeof one);
    }

    void run() {
        for (;;) {
            std::deque<Pending> starting;
            bool stop = false;
            {
                std::lock_guard lock(mutex);
                starting.swap(pending);
                stop = stopping;
            }
            if (stop) break;
            for (Pending& next : starting) spawn(std::move(next));
            starting.clear();
            killCancelledAndLate();

            std::vector<pollfd> watched{{wakeUp.get(), POLLIN, 0}};
            auto soonest = std::chrono::steady_clock::time_point::max();
            for (const Child& child : children) {
                watched.push_back({child.process.get(), POLLIN, 0});
                if (!child.killedHere) soonest = std::min(soonest, child.deadline);
            }
            int timeout = -1;
            if (soonest != std::chrono::steady_clock::time_point::max()) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - std::chrono::steady_clock::now());
                timeout = int(std::clamp<std::chrono::milliseconds::rep>(left.count() + 1, 0, 60000));
            }
            const int ready = ::poll(watched.data(), watched.size(), timeout);
            if (ready < 0 && errno != EINTR) break;
            if (watched[0].revents & POLLIN) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t n = ::read(wakeUp.get(), &count, sizeof count);
            }
            std::size_t index = 1;
            for (auto it = children.begin(); it != children.end(); ++index) {
                if (watched[index].revents == 0) {
                    ++it;
                    continue;
                }
                Child ended = std::move(*it);
                it = children.erase(it);
                finish(std::move(ended));
            }
        }
        // Shutting down: every reader is killed and reaped, and no one is told.
        for (Child& child : children) {
            pidfdKill(child.process.get());
            siginfo_t info{};
            ::waitid(P_PIDFD, id_t(child.process.get()), &info, WEXITED);
            --alive;
        }
        children.clear();
    }

    void spawn(Pending next) {
        if (next.handle->cancelled) return;
        Result failed;
        failed.outcome = Outcome::NotStarted;
        const std::string program = QFile::encodeName(PictureReaders::program()).toStdString();
        Descriptor output = memoryFile("picture");
        Descriptor input = next.request.path.isEmpty() ? dataFile(next.request.data) : Descriptor();
        if (!output || (next.request.path.isEmpty() && !input)) {
            failed.detail = QStringLiteral("no memory file: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            next.done(std::move(failed));
            return;
        }
        std::vector<std::string> arguments = {program,
                                              "--parent", std::to_string(::getpid()),
                                              "--memory", std::to_string(next.request.limits.memory),
                                              "--processor-time", std::to_string(next.request.limits.processorTime.count())};
        if (next.request.heif) arguments.emplace_back("--heif");
        if (!next.request.path.isEmpty()) {
            arguments.emplace_back("--file");
            arguments.push_back(QFile::encodeName(next.request.path).toStdString());
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, output.get(), PictureReader::outputDescriptor);
        if (input) posix_spawn_file_actions_adddup2(&actions, input.get(), PictureReader::inputDescriptor);
        // Nothing else of the application's reaches the reader.
        posix_spawn_file_actions_addclosefrom_np(&actions, PictureReader::inputDescriptor + 1);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t pid = -1;
        const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) {
            failed.detail = QStringLiteral("%1 cannot be started: %2")
                                .arg(QString::fromStdString(program), QString::fromLocal8Bit(std::strerror(error)));
            next.done(std::move(failed));
            return;
        }
        Descriptor process(pidfdOpen(pid));
        if (!process) {
            // Not watchable: ended and reaped here, and reported as not started.
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            failed.detail = QStringLiteral("no process descriptor: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            next.done(std::move(failed));
            return;
        }
        Child child;
        child.pid = pid;
        child.process = std::move(process);
        child.output = std::move(output);
        child.done = std::move(next.done);
        child.handle = std::move(next.handle);
        child.deadline = std::chrono::steady_clock::now() + deadlineFor(next.request.limits);
        children.push_back(std::move(child));
        ++alive;
    }

    void killCancelledAndLate() {
        const auto now = std::chrono::steady_clock::now();
        for (Child& child : children) {
            if (child.killedHere) continue;
            if (child.handle->cancelled || now >= child.deadline) {
                pidfdKill(child.process.get());
                child.killedHere = true;
            }
        }
    }

    void finish(Child child) {
        siginfo_t info{};
        const int waited = ::waitid(P_PIDFD, id_t(child.process.get()), &info, WEXITED);
        --alive;
        if (waited != 0 || child.handle->cancelled) return;
        Result result;
        if (info.si_code == CLD_EXITED) {
            switch (info.si_status) {
            case PictureReader::Read: {
                QString why;
                auto picture = PictureReader::readHandover(child.output.get(), &why);
                result.outcome = picture ? Outcome::Read : Outcome::Unreadable;
                if (picture)
                    result.picture = std::move(*picture);
                else
                    result.detail = QStringLiteral("the picture handed back was refused: ") + why;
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
            case PictureReader::OutOfProcessorTime: result.outcome = Outcome::OutOfProcessorTime; break;
            case PictureReader::HandoverFailed:
                result.outcome = Outcome::Unreadable;
                result.detail = QStringLiteral("the picture could not be handed back");
                break;
            case PictureReader::UsageError:
                result.outcome = Outcome::NotStarted;
                result.detail = QStringLiteral("the reader refused its arguments or limits");
                break;
            default:
                result.outcome = Outcome::Crashed;
                result.detail = QStringLiteral("exit code %1").arg(info.si_status);
                break;
            }
        } else if (info.si_status == SIGKILL) {
            result.outcome = child.killedHere ? Outcome::NoAnswer : Outcome::KilledBySystem;
        } else if (info.si_status == SIGXCPU) {
            result.outcome = Outcome::OutOfProcessorTime;
        } else {
            result.outcome = Outcome::Crashed;
            result.detail = QStringLiteral("signal %1").arg(info.si_status);
        }
        child.done(std::move(result));
    }

    mutable std::mutex mutex;
    std::deque<Pending> pending;
    bool stopping = false;
    Descriptor wakeUp;
    std::atomic<int> alive{0};
    // The readers' thread's own.
    std::list<Child> children;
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

QString PictureReaders::program() {
    {
        std::lock_guard lock(programMutex);
        if (!programOverride.isEmpty()) return programOverride;
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zeltoimagecompressor-picture-reader"));
}

void PictureReaders::setProgram(const QString& path) {
    std::lock_guard lock(programMutex);
    programOverride = path;
}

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
