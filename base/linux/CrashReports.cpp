#include "base/linux/CrashReports.h"

#include <boost/stacktrace/safe_dump_to.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace Base::Linux {

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t maxFrames = 128;
constexpr std::size_t maxModules = 512;

struct Module {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    char name[256] = {};
};

// Everything the handler reads is prepared before a crash; the handler writes into none of it but
// the frame buffer.
char pendingFolder[4096];
char header[16384];
std::size_t headerLength = 0;
Module modules[maxModules];
std::size_t moduleCount = 0;
void* frames[maxFrames];
alignas(16) char alternateStack[64 * 1024];
std::atomic<bool> handling{false};
bool installed = false;

void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += written;
        length -= std::size_t(written);
    }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// Decimal or hexadecimal text of a number into `buffer` (at least 24 bytes); returns the text.
const char* formatNumber(char* buffer, std::uintptr_t value, unsigned base) {
    char* end = buffer + 23;
    *end = '\0';
    char* p = end;
    do {
        const unsigned digit = unsigned(value % base);
        *--p = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0);
    return p;
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "unknown";
    }
}

void writeReport(int signal) {
    char number[24];
    char path[4096 + 64];
    std::size_t length = std::strlen(pendingFolder);
    std::memcpy(path, pendingFolder, length);
    auto append = [&](const char* text) {
        const std::size_t n = std::strlen(text);
        if (length + n + 1 > sizeof path) return;
        std::memcpy(path + length, text, n);
        length += n;
    };
    append(formatNumber(number, std::uintptr_t(::time(nullptr)), 10));
    append("-");
    append(formatNumber(number, std::uintptr_t(::getpid()), 10));
    append(".crash");
    path[length] = '\0';
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    writeText(fd, "signal=");
    writeText(fd, formatNumber(number, std::uintptr_t(signal), 10));
    writeText(fd, " ");
    writeText(fd, signalName(signal));
    writeText(fd, "\npid=");
    writeText(fd, formatNumber(number, std::uintptr_t(::getpid()), 10));
    writeText(fd, "\n");
    writeAll(fd, header, headerLength);
    writeText(fd, "stack:\n");
    const std::size_t count = boost::stacktrace::safe_dump_to(frames, sizeof frames);
    for (std::size_t i = 0; i < count && frames[i] != nullptr; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        writeText(fd, "#");
        writeText(fd, formatNumber(number, i, 10));
        writeText(fd, " 0x");
        writeText(fd, formatNumber(number, address, 16));
        for (std::size_t m = 0; m < moduleCount; ++m) {
            if (address < modules[m].begin || address >= modules[m].end) continue;
            writeText(fd, " ");
            writeText(fd, modules[m].name);
            writeText(fd, "+0x");
            writeText(fd, formatNumber(number, address - modules[m].begin, 16));
            break;
        }
        writeText(fd, "\n");
    }
    ::fsync(fd);
    ::close(fd);
}

void handleFatalSignal(int signal) {
    // One report per process: a second crashing thread waits for the first to end the process.
    if (handling.exchange(true)) {
        for (;;) ::pause();
    }
    writeReport(signal);
    // The default action ends the process with the signal, as without a handler.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

int collectModule(dl_phdr_info* info, std::size_t, void*) {
    if (moduleCount >= maxModules) return 1;
    std::uintptr_t begin = UINTPTR_MAX;
    std::uintptr_t end = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
        const std::uintptr_t segment = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
        begin = std::min(begin, segment);
        end = std::max(end, std::uintptr_t(segment + info->dlpi_phdr[i].p_memsz));
    }
    if (begin >= end) return 0;
    Module& module = modules[moduleCount++];
    module.begin = info->dlpi_addr;  // offsets are relative to the load address, as addr2line expects
    module.end = end;
    const char* name = info->dlpi_name && info->dlpi_name[0] ? info->dlpi_name : nullptr;
    QByteArray fallback;
    if (!name) {
        fallback = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
        name = fallback.constData();
    }
    std::strncpy(module.name, name, sizeof module.name - 1);
    return 0;
}

QString pendingPath(const QString& folder) { return folder + QStringLiteral("/pending"); }
QString completedPath(const QString& folder) { return folder + QStringLiteral("/completed"); }

QStringList reportsIn(const QString& folder) {
    QStringList reports;
    const QDir directory(folder);
    for (const QString& name : directory.entryList({QStringLiteral("*.crash")}, QDir::Files, QDir::Name)) {
        reports << directory.filePath(name);
    }
    return reports;
}

}  // namespace

bool CrashReports::prepareFolder(const QString& folder) {
    return !folder.isEmpty() && QDir().mkpath(pendingPath(folder)) && QDir().mkpath(completedPath(folder));
}

bool CrashReports::installHandler(const QString& folder, const QList<QPair<QByteArray, QByteArray>>& annotations,
                                  const QStringList& attachments) {
    // Block the signals while the prepared data changes, so that a crash never sees half of it.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    for (int signal : fatalSignals) sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);

    const QByteArray pending = QFile::encodeName(pendingPath(folder)) + '/';
    bool ok = std::size_t(pending.size()) < sizeof pendingFolder;
    if (ok) std::memcpy(pendingFolder, pending.constData(), std::size_t(pending.size()) + 1);
    QByteArray text;
    for (const auto& [name, value] : annotations) text += "annotation " + name + '=' + value + '\n';
    for (const QString& attachment : attachments) text += "attachment=" + attachment.toUtf8() + '\n';
    text.truncate(int(sizeof header) - 1);
    std::memcpy(header, text.constData(), std::size_t(text.size()));
    headerLength = std::size_t(text.size());
    moduleCount = 0;
    dl_iterate_phdr(&collectModule, nullptr);

    if (ok && !installed) {
        // Loads the unwinder now: the first unwinding may otherwise load it inside the handler.
        boost::stacktrace::safe_dump_to(frames, sizeof frames);
        stack_t stack {};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof alternateStack;
        sigaltstack(&stack, nullptr);
        for (int signal : fatalSignals) {
            struct sigaction action {};
            action.sa_handler = &handleFatalSignal;
            action.sa_flags = SA_ONSTACK;
            sigemptyset(&action.sa_mask);
            ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
        }
        installed = ok;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

QStringList CrashReports::pendingReports(const QString& folder) { return reportsIn(pendingPath(folder)); }

QStringList CrashReports::completedReports(const QString& folder) { return reportsIn(completedPath(folder)); }

bool CrashReports::markCompleted(const QString& folder, const QString& reportPath) {
    const QString target = completedPath(folder) + u'/' + QFileInfo(reportPath).fileName();
    QFile::remove(target);
    return QFile::rename(reportPath, target);
}

}  // namespace Base::Linux
