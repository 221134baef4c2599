// Loaded into the install mode by LD_PRELOAD from the tests of an interrupted update: ends the
// process with SIGKILL, as a logout or a power cut would, at a chosen rename into the folder named
// by RENAME_KILL_TREE, so that each state an install passes through can be left behind in turn.
//   RENAME_KILL_BEFORE=<k>  right before the k-th rename into the folder (counted from 1)
//   RENAME_KILL_AFTER=<k>   right after it
//   RENAME_KILL_LOG=<file>  each such rename's destination is appended to the file, one a line,
//                           before it is made
// Renames elsewhere (the settings, the logs) are neither counted nor written down. Without
// RENAME_KILL_TREE every call goes on to the C library's own function at once.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

long number(const char* name) {
    const char* value = variable(name);
    return value ? std::strtol(value, nullptr, 10) : 0;
}

// The destination as an absolute path, for a name relative to a folder descriptor.
std::string absolute(int folder, const char* path) {
    if (!path) return {};
    if (path[0] == '/') return path;
    std::string base;
    if (folder == AT_FDCWD) {
        char buffer[PATH_MAX];
        if (::getcwd(buffer, sizeof buffer)) base = buffer;
    } else {
        char buffer[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(folder);
        const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
        if (length > 0) base.assign(buffer, static_cast<std::size_t>(length));
    }
    return base + '/' + path;
}

std::atomic<long> renames{0};

// Counts a rename into the watched folder; answers its number, or 0 for any other rename.
long count(int folder, const char* destination) {
    const char* tree = variable("RENAME_KILL_TREE");
    if (!tree) return 0;
    const std::string path = absolute(folder, destination);
    const std::string prefix = std::string(tree) + '/';
    if (path.compare(0, prefix.size(), prefix) != 0) return 0;
    if (const char* log = variable("RENAME_KILL_LOG")) {
        const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (out >= 0) {
            const std::string line = path + '\n';
            (void)!::write(out, line.data(), line.size());
            ::close(out);
        }
    }
    return ++renames;
}

void killIf(long made, const char* name) {
    if (made > 0 && made == number(name)) ::kill(::getpid(), SIGKILL);
}

template <typename Function>
Function next(const char* symbol) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const long made = count(AT_FDCWD, to);
    killIf(made, "RENAME_KILL_BEFORE");
    const int result = real(from, to);
    killIf(made, "RENAME_KILL_AFTER");
    return result;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    const long made = count(toFolder, to);
    killIf(made, "RENAME_KILL_BEFORE");
    const int result = real(fromFolder, from, toFolder, to);
    killIf(made, "RENAME_KILL_AFTER");
    return result;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const long made = count(toFolder, to);
    killIf(made, "RENAME_KILL_BEFORE");
    const int result = real(fromFolder, from, toFolder, to, flags);
    killIf(made, "RENAME_KILL_AFTER");
    return result;
}

}  // extern "C"
