#include "softwareupdate/ExitLaunch.h"

#include "base/Shell.h"

#include <QList>

#include <mutex>
#include <utility>

namespace SoftwareUpdate {

namespace {

std::mutex guard;
QList<ExitLaunch::Launch>& pending() {
    static QList<ExitLaunch::Launch> launches;
    return launches;
}

}  // namespace

void ExitLaunch::schedule(const Launch& launch) {
    std::lock_guard<std::mutex> lock(guard);
    pending().append(launch);
}

QList<ExitLaunch::Launch> ExitLaunch::scheduled() {
    std::lock_guard<std::mutex> lock(guard);
    return pending();
}

bool ExitLaunch::runScheduled() {
    QList<Launch> launches;
    {
        std::lock_guard<std::mutex> lock(guard);
        launches = std::exchange(pending(), {});
    }
    bool all = true;
    for (const Launch& launch : launches) {
        const bool ran = Base::Shell::runApplication(launch.program, launch.arguments,
                                                     launch.admin ? Base::Shell::Admin : Base::Shell::Current, launch.admin);
        all = all && ran;
    }
    return all;
}

}  // namespace SoftwareUpdate
