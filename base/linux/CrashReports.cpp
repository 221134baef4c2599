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
// the frame and location buffers.
char pendingFolder[4096];
char header[16384];
std::size_t headerLength = 0;
Module modules[maxModules];
std::size_t moduleCount = 0;
void* frames[maxFrames];
alignas(16) char alternateStack[64 * 1024];
std::atomic<bool> handling{false};
bool installed = false;
std::uintptr_t pageSize = 4096;  // read at installation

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

// Where a frame lies: the loaded file and the offset from its load address, as addr2line expects.
struct Location {
    const char* name = nullptr;
    std::uintptr_t offset = 0;
};

// The file names found at crash time; a frame's location points into them.
char mappedNames[maxFrames][256];
Location locations[maxFrames];

// The load address of the object whose first mapping starts at `start`: its ELF header tells how far
// the first loadable segment lies from the load address (0 for shared objects and position-
// independent programs). Only memory the mapping shows readable is read.
std::uintptr_t loadAddress(std::uintptr_t start, std::uintptr_t end, bool readable) {
    if (!readable || end - start < sizeof(ElfW(Ehdr))) return start;
    const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(start);
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0) return start;
    const std::uintptr_t tableEnd = start + header->e_phoff + std::uintptr_t(header->e_phnum) * sizeof(ElfW(Phdr));
    if (header->e_phoff == 0 || tableEnd > end) return start;
    const auto* table = reinterpret_cast<const ElfW(Phdr)*>(start + header->e_phoff);
    for (int i = 0; i < header->e_phnum; ++i) {
        if (table[i].p_type != PT_LOAD) continue;
        return start - ((table[i].p_vaddr - table[i].p_offset) & ~(pageSize - 1));
    }
    return start;
}

std::uintptr_t parseHex(const char*& p) {
    std::uintptr_t value = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') value = value * 16 + std::uintptr_t(c - '0');
        else if (c >= 'a' && c <= 'f') value = value * 16 + std::uintptr_t(c - 'a' + 10);
        else return value;
    }
}

// Reads the modules loaded at this moment from /proc/self/maps, with nothing but open, read and
// close, and places every frame that lies in a file mapping. Libraries loaded after the handler was
// installed (plug-ins) are found this way too. False when the table cannot be read.
bool locateFramesNow(std::size_t count) {
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    static char chunk[4096];
    static char line[4096 + 256];
    static char currentName[256];
    std::size_t lineLength = 0;
    std::uintptr_t currentLoad = 0;
    currentName[0] = '\0';
    auto handleLine = [&] {
        line[lineLength] = '\0';
        // "start-end perms offset dev inode   path"
        const char* p = line;
        const std::uintptr_t start = parseHex(p);
        if (*p++ != '-') return;
        const std::uintptr_t end = parseHex(p);
        if (*p++ != ' ') return;
        const bool readable = p[0] == 'r';
        while (*p && *p != ' ') ++p;
        while (*p == ' ') ++p;
        const std::uintptr_t fileOffset = parseHex(p);
        for (int field = 0; field < 2; ++field) {  // device and inode
            while (*p == ' ') ++p;
            while (*p && *p != ' ') ++p;
        }
        while (*p == ' ') ++p;
        if (*p != '/') return;  // anonymous memory, stacks, the vdso
        const char* path = p;
        if (std::strncmp(path, currentName, sizeof currentName - 1) != 0 || fileOffset == 0) {
            std::strncpy(currentName, path, sizeof currentName - 1);
            currentName[sizeof currentName - 1] = '\0';
            currentLoad = fileOffset == 0 ? loadAddress(start, end, readable) : start - fileOffset;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
            if (address < start || address >= end || locations[i].name) continue;
            std::memcpy(mappedNames[i], currentName, sizeof currentName);
            locations[i] = {mappedNames[i], address - currentLoad};
        }
    };
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                handleLine();
                lineLength = 0;
            } else if (lineLength < sizeof line - 1) {
                line[lineLength++] = chunk[i];
            }
        }
    }
    if (lineLength > 0) handleLine();
    ::close(fd);
    return true;
}

// The table read at installation: used only when /proc cannot be read at crash time.
void locateFramesFromInstallation(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (locations[i].name) continue;
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        for (std::size_t m = 0; m < moduleCount; ++m) {
            if (address < modules[m].begin || address >= modules[m].end) continue;
            locations[i] = {modules[m].name, address - modules[m].begin};
            break;
        }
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
    std::size_t count = boost::stacktrace::safe_dump_to(frames, sizeof frames);
    while (count > 0 && frames[count - 1] == nullptr) --count;
    for (std::size_t i = 0; i < count; ++i) locations[i] = {};
    locateFramesNow(count);
    locateFramesFromInstallation(count);
    for (std::size_t i = 0; i < count && frames[i] != nullptr; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        writeText(fd, "#");
        writeText(fd, formatNumber(number, i, 10));
        writeText(fd, " 0x");
        writeText(fd, formatNumber(number, address, 16));
        if (locations[i].name) {
            writeText(fd, " ");
            writeText(fd, locations[i].name);
            writeText(fd, "+0x");
            writeText(fd, formatNumber(number, locations[i].offset, 16));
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

// The lines of a report's header: "annotation <name>=<value>" each, then "attachment=<path>" each.
QByteArray headerText(const QList<QPair<QByteArray, QByteArray>>& annotations, const QStringList& attachments) {
    QByteArray text;
    for (const auto& [name, value] : annotations) text += "annotation " + name + '=' + value + '\n';
    for (const QString& attachment : attachments) text += "attachment=" + attachment.toUtf8() + '\n';
    return text;
}

}  // namespace

bool CrashReports::headerHolds(const QList<QPair<QByteArray, QByteArray>>& annotations, const QStringList& attachments) {
    return std::size_t(headerText(annotations, attachments).size()) < sizeof header;
}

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
    QByteArray text = headerText(annotations, attachments);
    text.truncate(int(sizeof header) - 1);
    std::memcpy(header, text.constData(), std::size_t(text.size()));
    headerLength = std::size_t(text.size());
    moduleCount = 0;
    dl_iterate_phdr(&collectModule, nullptr);
    if (const long size = ::sysconf(_SC_PAGESIZE); size > 0) pageSize = std::uintptr_t(size);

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

QStringList CrashReports::attachmentsOf(const QString& reportPath) {
    QFile report(reportPath);
    if (!report.open(QIODevice::ReadOnly)) return {};
    QStringList attachments;
    while (!report.atEnd()) {
        QByteArray line = report.readLine();
        if (line.endsWith('\n')) line.chop(1);
        if (line == "stack:") break;
        if (line.startsWith("attachment=")) attachments << QString::fromUtf8(line.mid(11));
    }
    return attachments;
}

bool CrashReports::markCompleted(const QString& folder, const QString& reportPath) {
    const QString target = completedPath(folder) + u'/' + QFileInfo(reportPath).fileName();
    QFile::remove(target);
    return QFile::rename(reportPath, target);
}

}  // namespace Base::Linux
