// pkexec's stand-in for the end-to-end tests of an update whose installation needs rights, where
// the installer must be out of the program's reach as a real one is. The test puts a copy of it,
// owned by root with the set-user-ID bit, first on the program's PATH under the name "pkexec".
// Started by the program (another user), it becomes root wholly, as the command pkexec runs does,
// so that the program can neither signal nor end it. It is a slow installer that installs nothing:
// it answers (exit code 0) once it has run 20 s and the file named by INSTALLER_STAND_IN_RELEASE
// exists, and at the latest after 10 minutes. The file is looked for with the rights of the user
// who started it: the copy tells nobody about a file they could not see. It writes on its standard
// output, which the program keeps and logs when it answers: the ids it ran with, the user who
// started it, the arguments it was given and how long it ran. It runs no command.
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <grp.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

bool released(const char* path, uid_t user, gid_t group) {
    if (!path || !*path) return false;
    // The file system's checks with the caller's ids, then root's again.
    setfsgid(group);
    setfsuid(user);
    struct stat status {};
    const bool exists = ::stat(path, &status) == 0;
    setfsuid(0);
    setfsgid(0);
    return exists;
}

}  // namespace

int main(int argc, char** argv) {
    const uid_t user = ::getuid();
    const gid_t group = ::getgid();
    if (::geteuid() != 0 || ::setgroups(0, nullptr) != 0 || ::setresgid(0, 0, 0) != 0 || ::setresuid(0, 0, 0) != 0) {
        std::printf("installer stand-in: not run as root (euid %u): %s; its file must belong to root with the "
                    "set-user-ID bit, in a file system mounted without nosuid\n",
                    unsigned(::geteuid()), std::strerror(errno));
        return 127;
    }
    uid_t real = 0, effective = 0, saved = 0;
    ::getresuid(&real, &effective, &saved);
    std::string arguments;
    for (int i = 1; i < argc; ++i) arguments += std::string(i > 1 ? " " : "") + argv[i];
    std::printf("installer stand-in: uids %u %u %u for user %u: %s\n", unsigned(real), unsigned(effective),
                unsigned(saved), unsigned(user), arguments.c_str());
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const char* release = std::getenv("INSTALLER_STAND_IN_RELEASE");
    while (Clock::now() - start < std::chrono::minutes(10) &&
           (Clock::now() - start < std::chrono::seconds(20) || !released(release, user, group)))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    std::printf("installer stand-in: answered after %lld ms\n", static_cast<long long>(ran));
    return 0;
}
