/*
 * Holds program launches back until runScheduled is called, or runs them at once while enable has
 * not been called. The mutex guards the queue, and the atomic flag is read without it.
 */
#include "softwareupdate/ExitLaunch.h"

#include "base/Shell.h"

#include <QList>

#include <atomic>
#include <mutex>
#include <utility>

namespace SoftwareUpdate {

namespace {

std::mutex guard;
QList<ExitLaunch::Launch>& pending() {
    static QList<ExitLaunch::Launch> launches;
    return launches;
}

std::atomic<bool> enabled{false};

bool run(const ExitLaunch::Launch& launch) {
    return Base::Shell::runApplication(launch.program, launch.arguments,
                                       launch.admin ? Base::Shell::Admin : Base::Shell::Current, launch.admin);
}

}  // namespace

void ExitLaunch::enable() { enabled = true; }

bool ExitLaunch::launch(const Launch& launch) {
    if (!enabled) return run(launch);
    std::lock_guard<std::mutex> lock(guard);
    pending().append(launch);
    return true;
}

bool ExitLaunch::runScheduled() {
    QList<Launch> launches;
    {
        // The lock covers only the exchange, so a slow program does not block launch, and anything
        // queued meanwhile waits for another call.
        std::lock_guard<std::mutex> lock(guard);
        launches = std::exchange(pending(), {});
    }
    bool all = true;
    for (const Launch& launch : launches) {
        // Run before the result is combined, so one failure does not skip the programs after it.
        const bool ran = run(launch);
        all = all && ran;
    }
    return all;
}

}  // namespace SoftwareUpdate
