// Programs the update layer starts once the application has ended: after the application object
// (and with it the single-instance claim) is gone, so that a relaunched program becomes the first
// instance instead of handing its command line to the one that is quitting. The start-up chain
// enables this and runs them last (AppUtils::AppInitializer's destructor); without it (a program
// that uses the update layer alone) `launch` runs a program at once.
#pragma once

#include <QString>
#include <QStringList>

namespace SoftwareUpdate {

class ExitLaunch {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        // Through pkexec, waited for (pkexec serves only a live parent); otherwise started
        // detached with this process's user and environment.
        bool admin = false;
    };
    // Programs wait for the end of the application once this is called; off until then.
    static void enable();
    // Schedules the launch when enabled, else runs it at once; false when run at once and it could
    // not start (or, through pkexec, did not succeed).
    static bool launch(const Launch& launch);
    // Runs what is scheduled, in order, and clears the schedule; false when one could not start
    // (or, run through pkexec, did not succeed).
    static bool runScheduled();
};

}  // namespace SoftwareUpdate
