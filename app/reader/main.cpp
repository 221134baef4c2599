// The picture reader: decodes each added picture in a process of its own, under the limits of
// address space and processor time the application gives for that picture, and hands the picture
// back through a memory file (PictureHandover.h) no larger than that memory limit. The kernel keeps the limits, whatever the
// picture's file says of itself: a decoder that makes a larger picture than its header declared, or
// works longer than any picture of that size needs, ends that process and nothing else.
//
//   zeltoimagecompressor-picture-reader --parent PID
//
// The application starts it from the file it opened when it started (/proc/self/fd/4), wherever
// that file is now.
//
// The program is the starter (ReaderRequests.h): it makes the application object and loads the image
// readers once, then forks a process for each picture the application asks for on descriptor 3, so
// that a picture costs no program start. The picture's process sets its limits first; it reads the
// file at the request's path, opened as the application opens a user's file (InputFile.h: a named
// pipe put there since is not waited for), or the data in the memory file it was given, and writes
// the picture into the other memory file. HEIF pictures are read by the engine's HEIF decoder, every other
// picture by the image readers, which choose by the content, under a GUI application object with the
// offscreen platform (an SVG document's text needs one); a drawing (an SVG document, plain or
// compressed) found so is drawn by the drawing reader, with the files it reaches kept to its folder
// (DrawingFolder.h) and the pictures it leaves out counted (DrawingPictures.h). Its exit code says
// how it ended (PictureReader::ExitCode).
#include "app/reader/Allocation.h"
#include "app/reader/DrawingFolder.h"
#include "app/reader/DrawingPictures.h"
#include "app/reader/InputFile.h"
#include "app/reader/PictureHandover.h"
#include "app/reader/ReaderRequests.h"
#include "velmora/image/HeifCodec.h"
#include "velmora/image/Image.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImageIOHandler>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QSemaphore>
#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace PictureReader;

// What one picture's process is given.
struct Picture {
    Request request{};
    QByteArray path;   // without PictureAsData
    QString readFrom;  // the name its file is read by once opened (InputFile.h)
};

// A fatal signal ends a picture's process with the cause it can tell: a crash that followed a
// refused allocation (a decoder that does not check what it was given) met the memory limit.
void onFatalSignal(int) { ::_exit(allocationRefused() ? OutOfMemory : Crashed); }

void onProcessorTime(int) { ::_exit(OutOfProcessorTime); }

void handleSignals() {
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    action.sa_handler = &onFatalSignal;
    for (const int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE}) ::sigaction(signal, &action, nullptr);
    action.sa_handler = &onProcessorTime;
    ::sigaction(SIGXCPU, &action, nullptr);
}

// The address space the process holds before it reads: what the limit must leave room for beside
// the picture's memory.
std::uint64_t addressSpace() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) return line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
    return 0;
}

// The image reader refuses a picture past its allocation limit with a warning of its category and a
// null picture. The warning is what tells that limit apart from a damaged file: what the image
// reader reports before reading is not always what it then allocates (a GIF's screen around a small
// frame is reported as the frame, an icon as its entry's size whatever picture the entry holds).
// Only that warning, whole, with the limit it was refused by, tells it: the image readers' other
// warnings (of the same category) carry text from the file, an XPM colour's name, and the file's own
// name, which may say anything.
//
// Logging rules from outside (QT_LOGGING_RULES, QT_LOGGING_CONF, a user's qtlogging.ini) would switch
// that warning off before any handler; the reader's filter runs after them and keeps it on. The log
// still has it only as the rules say.
constexpr char imageReaderCategory[] = "qt.gui.imageio";
bool pastAllocationLimit = false;
bool imageReaderWarningsLogged = true;
// The refusal the image reader words with the limit it has, once that is set.
QString allocationRefusal;
QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;

// The pictures a drawing was drawn without are counted by why (LeftOutReason); a few are named, with
// why, each cut to a length a log line holds (a reference may be a picture's whole data).
constexpr int picturesNamed = 16;
constexpr qsizetype pictureNoteLength = 300;

void keepWarnings(QLoggingCategory* category) {
    if (previousFilter) previousFilter(category);
    if (std::strcmp(category->categoryName(), imageReaderCategory) != 0) return;
    imageReaderWarningsLogged = category->isWarningEnabled();
    category->setEnabled(QtWarningMsg, true);
}

// The words the log gives each reason, as the row does.
QString reasonWords(LeftOutReason reason) {
    switch (reason) {
    case LeftOutReason::OutsideFolder: return QStringLiteral("outside the drawing's folder");
    case LeftOutReason::NotAFile: return QStringLiteral("not a file");
    case LeftOutReason::NotDrawn: break;
    }
    return QStringLiteral("in a form the program does not draw");
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool imageReader = context.category && std::strcmp(context.category, imageReaderCategory) == 0;
    if (imageReader && type == QtWarningMsg && message == allocationRefusal) pastAllocationLimit = true;
    if (imageReader && type == QtWarningMsg && !imageReaderWarningsLogged) return;
    if (previousHandler) previousHandler(type, context, message);
}

// The notes handed back with a drawing drawn without pictures it references (PictureHandover.h):
// how many for each reason, then those named, a line each: the element, its reference, and why.
QByteArray picturesLeftOutNotes(const std::vector<LeftOutPicture>& leftOut) {
    if (leftOut.empty()) return {};
    int by[leftOutReasons] = {};
    QStringList named;
    for (const LeftOutPicture& picture : leftOut) {
        ++by[int(picture.reason)];
        if (named.size() >= picturesNamed) continue;
        QString note = picture.what;
        if (note.size() > pictureNoteLength) note = note.left(pictureNoteLength) + QStringLiteral("...");
        const QString words = reasonWords(picture.reason);
        note += QStringLiteral(" (") + words + (picture.why.isEmpty() || picture.why == words ? QString() : QStringLiteral(": ") + picture.why) + u')';
        named.append(QString::number(int(picture.reason)) + u'\t' + note);
    }
    QStringList notes{QStringLiteral("%1 %2 %3").arg(by[0]).arg(by[1]).arg(by[2])};
    notes += named;
    return notes.join(u'\n').toUtf8();
}

// A limit lowers what the process inherited and never asks for more than its hard bound.
bool lower(int resource, rlim_t soft, rlim_t hard) {
    rlimit current{};
    if (::getrlimit(resource, &current) != 0) return false;
    const rlimit wanted{std::min(soft, current.rlim_max), std::min(hard, current.rlim_max)};
    return ::setrlimit(resource, &wanted) == 0;
}

// The limit of processor time counts the scheduler's ticks that find the process running, and on a
// busy machine they found a reader running less than half the time it ran (a reader limited to 15 s
// ran 34 s). A timer on the process's own processor-time clock, which adds up the time it ran, sends
// SIGXCPU at the limit; the limit stays behind it.
bool startProcessorTimer(std::int64_t seconds) {
    if (seconds <= 0) return true;
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGXCPU;
    timer_t timer{};
    if (::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer) != 0) return false;
    itimerspec when{};
    when.it_value.tv_sec = time_t(seconds);
    return ::timer_settime(timer, 0, &when, nullptr) == 0;
}

// The address space of a picture's process: its own footprint, what it may map as it reads, and
// the picture's memory; saturated rather than wrapped.
rlim_t addressSpaceLimit(const Request& request, std::uint64_t footprint) {
    std::uint64_t limit = 0;
    if (__builtin_add_overflow(footprint, readingMappings, &limit) || __builtin_add_overflow(limit, request.memory, &limit))
        return RLIM_INFINITY - 1;
    return rlim_t(std::min<std::uint64_t>(limit, RLIM_INFINITY - 1));
}

bool setLimits(const Request& request, std::uint64_t footprint) {
    // Memory-file pages are not address space: the file the picture is handed back in is bounded by
    // the memory limit on its own. A write past it fails (SIGXFSZ ignored) and the process ends as
    // a hand-over that failed.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlim_t space = addressSpaceLimit(request, footprint);
    // SIGXCPU at the soft limit; the kernel kills a second later if that did not end the process.
    return lower(RLIMIT_CORE, 0, 0) && lower(RLIMIT_AS, space, space) &&
           lower(RLIMIT_FSIZE, request.memory, request.memory) &&
           lower(RLIMIT_CPU, rlim_t(request.processorSeconds), rlim_t(request.processorSeconds + 1)) &&
           startProcessorTimer(request.processorSeconds);
}

// Qt shares the work of a large picture (painting, converting, scaling) with the threads of its
// global pool and waits for them; a thread that cannot be made under the address-space limit would
// leave that wait unanswered for ever. So the pool's threads are all made before the limits, with
// small stacks, and kept for the life of the picture's process. (The starter makes none: threads do
// not pass into a forked process.)
void startPoolThreads() {
    static QSemaphore started;
    static QSemaphore go;
    static QSemaphore finished;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    pool->setMaxThreadCount(threads);
    pool->setStackSize(1 << 20);
    pool->setExpiryTimeout(-1);
    // Each task holds its thread until all have one: as many threads as tasks.
    for (int i = 0; i < threads; ++i)
        pool->start([] {
            started.release();
            go.acquire();
            finished.release();
        });
    started.acquire(threads);
    go.release(threads);
    finished.acquire(threads);
}

// The input data when no file is named: the memory file the application filled, mapped read-only.
QByteArray mappedInput() {
    struct stat status {};
    if (::fstat(inputDescriptor, &status) != 0 || status.st_size <= 0) return {};
    void* address = ::mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_PRIVATE, inputDescriptor, 0);
    if (address == MAP_FAILED) return {};
    return QByteArray::fromRawData(static_cast<const char*>(address), qsizetype(status.st_size));
}

// The hand-over is written into the memory file, whose pages are the session's memory but not this
// process's address space: while the picture and its copy both exist, the memory limit must count
// them together. A reservation of the copy's length (address space only, no memory) does, for as
// long as the copy is written; a picture that leaves no room for its copy, or whose copy is larger
// than the picture's memory, met the memory limit.
int handOver(const QImage& picture, std::uint64_t memory, const QByteArray& notes = QByteArray()) {
    const std::uint64_t rows = std::uint64_t(std::max<std::int64_t>(0, rowBytes(picture.format(), picture.width())));
    // The header, a colour table and the notes, rounded up.
    const std::uint64_t length = rows * std::uint64_t(std::max(0, picture.height())) + 4096 + std::uint64_t(notes.size());
    if (length > memory) return NoRoomForHandover;
    void* copy = ::mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (copy == MAP_FAILED) return NoRoomForHandover;
    const bool written = writeHandover(outputDescriptor, picture, notes);
    ::munmap(copy, length);
    return written ? Read : HandoverFailed;
}

int readHeif(const Picture& picture, const QByteArray& input) {
    std::vector<unsigned char> bytes;
    if (!(picture.request.flags & PictureAsData)) {
        QFile file(QFile::decodeName(picture.path));
        if (!file.open(QIODevice::ReadOnly)) return Unreadable;
        const QByteArray all = file.readAll();
        bytes.assign(all.begin(), all.end());
    } else {
        bytes.assign(input.begin(), input.end());
    }
    velmora::image::Image decoded;
    if (!velmora::image::velheif::Codec().decode(std::move(bytes), decoded)) return Unreadable;
    QImage::Format format = QImage::Format_Invalid;
    switch (decoded.channelsNumber()) {
    case 1: format = QImage::Format_Grayscale8; break;
    case 3: format = QImage::Format_RGB888; break;
    case 4: format = QImage::Format_RGBA8888; break;
    default: return Unreadable;
    }
    const QImage view(decoded.dataPtr(), decoded.width(), decoded.height(), decoded.stride(), format);
    return handOver(view, picture.request.memory);
}

// A drawing is drawn by the drawing reader in its two steps: its document is loaded, which reads
// every picture it references, then the loaded document is drawn, at the size it declares on a
// transparent canvas, as the image reader draws one. The load is kept to the drawing's folder; the
// document is read, plain or inflated, by a reader of ours, which the folder tells where it is. The
// canvas keeps the pictures drawn; a drawing drawn is then read once more for the pictures it would
// draw (DrawingPictures.h), after the drawing reader's own memory is given back.
int readDrawing(const Picture& picture, const QByteArray& input, const QByteArray& format) {
    const bool asData = picture.request.flags & PictureAsData;
    const bool compressed = format == "svgz";
    const QString path = asData ? QString() : QFile::decodeName(picture.path);
    auto renderer = std::make_unique<QSvgRenderer>();
    bool loaded = false;
    Document source;
    std::vector<DrawingFolder::Refusal> refusals;
    std::vector<DrawingFolder::OpenedDrawing> opened;
    {
        DrawingFolder folder(path, picture.readFrom);
        QFile file(path);
        QByteArray data;
        QBuffer buffer(&data);
        QXmlStreamReader document;
        if (asData) {
            data = compressed ? inflatedDrawing(input) : input;
            if (data.isEmpty() || !buffer.open(QIODevice::ReadOnly)) return Unreadable;
            source = documentOf(data);
            document.setDevice(&buffer);
        } else {
            source = documentOf(picture.readFrom, compressed);
            // Read from its file, the document's relative references are made paths in its folder.
            if (!folder.openDocument(file, compressed)) return Unreadable;
            document.setDevice(&file);
        }
        folder.loading(&document);
        loaded = renderer->load(&document);
        folder.loading(nullptr);
        refusals = folder.refusals();
        opened = folder.openedDrawings();
    }
    const QSize size = renderer->defaultSize();
    QImage allocated;
    if (!loaded || size.isEmpty() || !QImageIOHandler::allocateImage(size, QImage::Format_ARGB32_Premultiplied, &allocated))
        return Unreadable;
    PictureCanvas drawn(std::move(allocated));
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    renderer->render(&painter);
    painter.end();
    // The pictures it holds are not needed past the drawing, and what is read again to be counted
    // takes their room.
    renderer.reset();
    // The drawing reader draws on without what it was refused memory for: a picture the drawing
    // embeds is left out with a warning, and the drawing comes back whole in size. Such a drawing is
    // not what its file draws, and may be drawn whole under more memory.
    if (pastAllocationLimit || allocationRefused()) return DrawingIncomplete;
    const std::vector<DrawingPicture> pictures = drawingPictures(source, path);
    const QByteArray notes = picturesLeftOutNotes(picturesLeftOut(path, source, pictures, drawn.drawn(), refusals, opened));
    const int code = handOver(drawn, picture.request.memory, notes);
    return code == Read && !notes.isEmpty() ? DrawnWithoutPictures : code;
}

int readWithImageReaders(const Picture& picture, const QByteArray& input) {
    QBuffer buffer;
    QImageReader reader;
    if (!(picture.request.flags & PictureAsData)) {
        reader.setFileName(QFile::decodeName(picture.path));
    } else {
        buffer.setData(input);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
    reader.setAutoTransform(true);
    // Asked before reading: once read, the reader no longer tells it.
    const QByteArray format = reader.format();
    if (format == "svg" || format == "svgz") return readDrawing(picture, input, format);
    const QImage read = reader.read();
    if (read.isNull()) return Unreadable;
    return handOver(read, picture.request.memory);
}

// Where memory runs short (a picture that holds more than its estimate, a session's memory limit),
// the kernel ends this picture's process before the application.
void endedFirstWhenMemoryRunsShort() {
    const int fd = ::open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, "1000", 4);
    ::close(fd);
}

// In the picture's process, once its descriptors are in place: the limits, then the picture.
[[noreturn]] void readPicture(const Picture& picture) {
    endedFirstWhenMemoryRunsShort();
    // Before any thread is made, which takes it on: the scheduler lets the window and other
    // programs' work that wakes go first, without lowering the share the reader has beside them.
    if (picture.request.flags & GivesWay) {
        const sched_param batch{};
        ::sched_setscheduler(0, SCHED_BATCH, &batch);
    }
    const QByteArray input = (picture.request.flags & PictureAsData) ? mappedInput() : QByteArray();
    if ((picture.request.flags & PictureAsData) && input.isEmpty()) ::_exit(Unreadable);

    // From here on the picture is read: within the limits, its memory beside the process's own
    // footprint, measured now (the program, Qt and the image readers' plug-ins the starter loaded,
    // the pool's threads, the input data mapped), so that no picture that fits its memory meets
    // the limit on the reader's own mappings. The image reader's allocation limit leaves room for
    // the picture's hand-over beside it, so that the reader refuses a picture too large before the
    // kernel refuses memory to whatever asks next.
    startPoolThreads();
    const std::uint64_t footprint = addressSpace();
    if (footprint == 0 || !setLimits(picture.request, footprint)) ::_exit(UsageError);
    const std::uint64_t pictureRoom = picture.request.memory / 2;
    QImageReader::setAllocationLimit(int(std::clamp<std::uint64_t>((pictureRoom + (1 << 20) - 1) >> 20, 1, INT32_MAX)));
    allocationRefusal = QStringLiteral("QImageIOHandler: Rejecting image as it exceeds the current allocation limit of %1 megabytes")
                            .arg(QImageReader::allocationLimit());
    previousFilter = QLoggingCategory::installFilter(&keepWarnings);
    previousHandler = qInstallMessageHandler(&onQtMessage);
    forgetRefusedAllocations();

    // A file is opened once, as the application opens a file the user gave, and every reader reads
    // that open file by its path: one that is no regular file by now is not read.
    Picture reading = picture;
    std::optional<InputFile> file;
    if (!(picture.request.flags & PictureAsData)) {
        file.emplace(QFile::decodeName(picture.path));
        if (!file->isOpen()) ::_exit(Unreadable);
        reading.readFrom = file->descriptorPath();
    }
    int code = Unreadable;
    try {
        code = (reading.request.flags & HeifPicture) ? readHeif(reading, input) : readWithImageReaders(reading, input);
    } catch (const std::bad_alloc&) {
        code = OutOfMemory;
    } catch (const std::exception&) {
        code = Unreadable;
    }
    const bool failed = code != Read && code != DrawingIncomplete && code != DrawnWithoutPictures;
    if (failed && allocationRefused())
        code = OutOfMemory;
    else if (failed && pastAllocationLimit)
        code = PastAllocationLimit;
    // Nothing to tidy: the memory files are the application's, and the rest goes with the process.
    ::_exit(code);
}

// A descriptor kept above those a picture's process is given (3 and 4), so that moving one into
// place never meets another.
int highDescriptor(int fd) {
    if (fd < 0) return fd;
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return high;
}

int pidfdOpen(pid_t pid) { return int(::syscall(SYS_pidfd_open, pid, 0)); }

bool reply(ReplyKind kind, std::uint64_t id, pid_t pid, int code, int status, int descriptor = -1) {
    Reply message{};
    message.version = recordVersion;
    message.kind = kind;
    message.id = id;
    message.pid = pid;
    message.code = code;
    message.status = status;
    const iovec data{&message, sizeof message};
    return sendRecord(starterDescriptor, &data, 1, &descriptor, descriptor >= 0 ? 1 : 0);
}

// A picture's process the starter made and waits for.
struct Running {
    std::uint64_t id;
    pid_t pid;
    int process;  // its process descriptor
};

class Starter {
public:
    // Until the application closes its end (or goes): requests are taken, processes reaped.
    [[noreturn]] void serve() {
        for (;;) {
            std::vector<pollfd> watched{{starterDescriptor, POLLIN, 0}};
            for (const Running& picture : running_) watched.push_back({picture.process, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            for (std::size_t i = watched.size() - 1; i >= 1; --i)
                if (watched[i].revents) reap(i - 1);
            if (watched[0].revents & POLLIN) {
                if (!take()) break;
            } else if (watched[0].revents) {
                break;
            }
        }
        // The application has gone, or closed its end: the pictures go with it.
        for (const Running& picture : running_) {
            ::syscall(SYS_pidfd_send_signal, picture.process, SIGKILL, nullptr, 0);
            siginfo_t info{};
            ::waitid(P_PIDFD, id_t(picture.process), &info, WEXITED);
        }
        ::_exit(0);
    }

private:
    void reap(std::size_t index) {
        const Running picture = running_[index];
        running_.erase(running_.begin() + std::ptrdiff_t(index));
        siginfo_t info{};
        int code = CLD_KILLED;
        int status = SIGKILL;
        if (::waitid(P_PIDFD, id_t(picture.process), &info, WEXITED) == 0) {
            code = info.si_code;
            status = info.si_status;
        }
        ::close(picture.process);
        reply(ReplyKind::Ended, picture.id, picture.pid, code, status);
    }

    // One request; false when the application has closed its end.
    bool take() {
        std::vector<char> buffer(sizeof(Request) + maxPathLength + 1);
        std::vector<int> descriptors;
        bool cut = false;
        const ssize_t size = receiveRecord(starterDescriptor, buffer.data(), buffer.size(), descriptors, false, &cut);
        if (size <= 0) {
            for (const int fd : descriptors) ::close(fd);
            return false;
        }
        for (int& fd : descriptors) fd = highDescriptor(fd);
        // A request of another version is not read further: its layout is not this one's.
        std::uint32_t version = 0;
        if (std::size_t(size) >= sizeof version) std::memcpy(&version, buffer.data(), sizeof version);
        Picture picture;
        bool whole = version == recordVersion && std::size_t(size) >= sizeof(Request) && !cut;
        if (whole) {
            std::memcpy(&picture.request, buffer.data(), sizeof(Request));
            const bool asData = picture.request.flags & PictureAsData;
            picture.path = QByteArray(buffer.data() + sizeof(Request), qsizetype(size) - qsizetype(sizeof(Request)));
            whole = picture.request.pathLength == std::uint32_t(picture.path.size()) &&
                    descriptors.size() == (asData ? 2u : 1u) && (asData || !picture.path.isEmpty()) &&
                    !picture.path.contains('\0') && picture.request.memory > 0 && picture.request.processorSeconds > 0 &&
                    std::all_of(descriptors.begin(), descriptors.end(), [](int fd) { return fd >= 0; });
        }
        if (whole) start(picture, descriptors);
        else reply(ReplyKind::NotStarted, picture.request.id, 0, 0, version == recordVersion ? EINVAL : EPROTO);
        for (const int fd : descriptors)
            if (fd >= 0) ::close(fd);
        return true;
    }

    void start(const Picture& picture, const std::vector<int>& descriptors) {
        const pid_t starter = ::getpid();
        const pid_t pid = ::fork();
        if (pid < 0) {
            reply(ReplyKind::NotStarted, picture.request.id, 0, 0, errno);
            return;
        }
        if (pid == 0) {
            // The picture's process goes with the starter, and has only its own descriptors of the
            // starter's: the memory files in their places (the socket's number taken over).
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != starter) ::_exit(UsageError);
            for (const Running& other : running_) ::close(other.process);
            if (::dup2(descriptors[0], outputDescriptor) < 0) ::_exit(UsageError);
            if (descriptors.size() > 1 && ::dup2(descriptors[1], inputDescriptor) < 0) ::_exit(UsageError);
            for (const int fd : descriptors) ::close(fd);
            readPicture(picture);
        }
        const int process = pidfdOpen(pid);
        if (process < 0) {
            const int error = errno;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            reply(ReplyKind::NotStarted, picture.request.id, 0, 0, error);
            return;
        }
        running_.push_back({picture.request.id, pid, highDescriptor(process)});
        reply(ReplyKind::Started, picture.request.id, pid, 0, 0, running_.back().process);
    }

    std::vector<Running> running_;
};

}  // namespace

int main(int argc, char** argv) {
    // The starter goes with the application: killed at once when the thread that started it ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Started from a descriptor, the process is named after its number by older kernels: it takes
    // the name it has when started by its path.
    ::prctl(PR_SET_NAME, "zeltoimagecompressor-picture-reader");
    ::close(programDescriptor);
    if (argc != 3 || std::strcmp(argv[1], "--parent") != 0) return UsageError;
    char* end = nullptr;
    const long parent = std::strtol(argv[2], &end, 10);
    if (*end || parent <= 0 || ::getppid() != parent) return UsageError;
    struct stat requests {};
    if (::fstat(starterDescriptor, &requests) != 0 || !S_ISSOCK(requests.st_mode)) return UsageError;
    ::fcntl(starterDescriptor, F_SETFD, FD_CLOEXEC);
    // One allocation arena: each one more reserves address space the limit counts.
    ::mallopt(M_ARENA_MAX, 1);
    handleSignals();

    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The image reader's allocation limit is each picture's own (readPicture); a limit from the
    // environment would take its place, refusing pictures that fit or none at all.
    ::unsetenv("QT_IMAGEIO_MAXALLOC");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    // The image readers' plug-ins are found and mapped once, for every picture.
    QImageReader::supportedImageFormats();
    Starter().serve();
}
