// The picture reader: decodes one added picture in a process of its own, under the limits of
// address space and processor time the application gives it, and hands the picture back through a
// memory file (PictureHandover.h). The kernel keeps the limits, whatever the picture's file says of
// itself: a decoder that makes a larger picture than its header declared, or works longer than any
// picture of that size needs, ends this process and nothing else.
//
//   zeltoimagecompressor-picture-reader --parent PID --memory BYTES --processor-time SECONDS
//                                       [--heif] [--file PATH]
//
// The picture is the file at PATH, or, without --file, the data in the memory file on descriptor 4;
// it is written into the memory file on descriptor 3. HEIF pictures are read by the engine's HEIF
// decoder, every other picture by the image readers, which choose by the content, under a GUI
// application object with the offscreen platform (an SVG document's text needs one). The exit code
// says how it ended (PictureReader::ExitCode).
#include "app/reader/Allocation.h"
#include "app/reader/PictureHandover.h"
#include "velmora/image/HeifCodec.h"
#include "velmora/image/Image.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace PictureReader;

struct Arguments {
    long parent = 0;
    std::uint64_t memory = 0;
    long processorSeconds = 0;
    bool heif = false;
    const char* file = nullptr;
};

bool parse(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--heif") {
            arguments.heif = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        char* end = nullptr;
        if (name == "--file") {
            arguments.file = value;
        } else if (name == "--parent") {
            arguments.parent = std::strtol(value, &end, 10);
        } else if (name == "--memory") {
            arguments.memory = std::strtoull(value, &end, 10);
        } else if (name == "--processor-time") {
            arguments.processorSeconds = std::strtol(value, &end, 10);
        } else {
            return false;
        }
        if (end && *end) return false;
    }
    return arguments.parent > 0 && arguments.memory > 0 && arguments.processorSeconds > 0;
}

// A fatal signal ends the reader with the cause it can tell: a crash that followed a refused
// allocation (a decoder that does not check what it was given) met the memory limit.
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

// The address space the process holds once its application object is made: what the limit must
// leave room for beside the picture.
std::uint64_t addressSpace() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) return line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
    return 0;
}

// The image reader refuses a picture past its allocation limit with a warning and a null picture.
bool pastAllocationLimit = false;
QtMessageHandler previousHandler = nullptr;

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("allocation limit"))) pastAllocationLimit = true;
    if (previousHandler) previousHandler(type, context, message);
}

// A limit lowers what the process inherited and never asks for more than its hard bound.
bool lower(int resource, rlim_t soft, rlim_t hard) {
    rlimit current{};
    if (::getrlimit(resource, &current) != 0) return false;
    const rlimit wanted{std::min(soft, current.rlim_max), std::min(hard, current.rlim_max)};
    return ::setrlimit(resource, &wanted) == 0;
}

bool setLimits(const Arguments& arguments) {
    // SIGXCPU at the soft limit; the kernel kills a second later if that did not end the process.
    return lower(RLIMIT_CORE, 0, 0) && lower(RLIMIT_AS, arguments.memory, arguments.memory) &&
           lower(RLIMIT_CPU, rlim_t(arguments.processorSeconds), rlim_t(arguments.processorSeconds + 1));
}

// Qt shares the work of a large picture (painting, converting, scaling) with the threads of its
// global pool and waits for them; a thread that cannot be made under the address-space limit would
// leave that wait unanswered for ever. So the pool's threads are all made now, before the limits,
// with small stacks, and kept for the life of the reader.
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

int readHeif(const Arguments& arguments, const QByteArray& input) {
    std::vector<unsigned char> bytes;
    if (arguments.file) {
        QFile file(QFile::decodeName(arguments.file));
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
    return writeHandover(outputDescriptor, view) ? Read : HandoverFailed;
}

int readWithImageReaders(const Arguments& arguments, const QByteArray& input) {
    QBuffer buffer;
    QImageReader reader;
    if (arguments.file) {
        reader.setFileName(QFile::decodeName(arguments.file));
    } else {
        buffer.setData(input);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) return Unreadable;
    return writeHandover(outputDescriptor, picture) ? Read : HandoverFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // The reader goes with the application: killed at once when the thread that started it ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Arguments arguments;
    if (!parse(argc, argv, arguments)) return UsageError;
    if (::getppid() != arguments.parent) return UsageError;
    // One allocation arena: each one more reserves address space the limit counts.
    ::mallopt(M_ARENA_MAX, 1);
    handleSignals();

    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    const QByteArray input = arguments.file ? QByteArray() : mappedInput();
    if (!arguments.file && input.isEmpty()) return Unreadable;

    // From here on the picture is read: within the limits, and the image reader's allocation limit
    // just below the memory limit, so that the reader refuses a picture too large before the
    // kernel refuses memory to whatever asks next.
    // The image readers' plug-ins are found (and mapped), and the pool's threads made, before the
    // idle size is measured.
    QImageReader::supportedImageFormats();
    startPoolThreads();
    const std::uint64_t idle = addressSpace();
    if (!setLimits(arguments)) return UsageError;
    const std::uint64_t room = arguments.memory > idle ? arguments.memory - idle : 0;
    QImageReader::setAllocationLimit(int(std::max<std::uint64_t>(1, std::min<std::uint64_t>(room >> 20, INT32_MAX))));
    previousHandler = qInstallMessageHandler(&onQtMessage);
    forgetRefusedAllocations();

    int code = Unreadable;
    try {
        code = arguments.heif ? readHeif(arguments, input) : readWithImageReaders(arguments, input);
    } catch (const std::bad_alloc&) {
        code = OutOfMemory;
    } catch (const std::exception&) {
        code = Unreadable;
    }
    if (code != Read && allocationRefused())
        code = OutOfMemory;
    else if (code != Read && pastAllocationLimit)
        code = PastAllocationLimit;
    // Nothing to tidy: the memory file is the application's, and the rest goes with the process.
    ::_exit(code);
}
