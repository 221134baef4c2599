// The real program on a display of its own, with a renderer of the test's choice, started until it
// shows its main window. For end-to-end tests that read the program through the update dialog probe.
#pragma once

#include "installed_application.h"

#include "child_process.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace app_test {

// Whether the program still runs, after waiting up to `ms` for its end (the test runs no event
// loop: a process's end is seen only while waiting for it).
inline bool runsAfter(base_test::ChildProcess& app, int ms) {
    return !app.process().waitForFinished(ms) && app.process().state() == QProcess::Running;
}

// Starts the program of `home` with `arguments` on a display of its own, drawn with `graphicsApi`
// (QSG_RHI_BACKEND, or nullptr for the program's own choice), the variables of `extra` added to its
// environment, and waits for its main window. A program that ended without one (its display did not
// answer, as happened beside other tests' displays starting at the same time) is said at once, with
// how it ended and its log, and started again on a new display, twice at most.
inline void startWithWindow(const ApplicationHome& home, const char* graphicsApi, const QStringList& arguments,
                            std::unique_ptr<XvfbDisplay>& display, std::unique_ptr<base_test::ChildProcess>& app,
                            const QProcessEnvironment& extra = {}) {
    for (int attempt = 1;; ++attempt) {
        display = std::make_unique<XvfbDisplay>();
        ASSERT_FALSE(display->name().isEmpty()) << "Xvfb did not start (scripts/install-deps.sh test installs it)";
        QProcessEnvironment environment = home.environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display->name());
        environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
        environment.remove(QStringLiteral("QSG_RHI_BACKEND"));
        environment.insert(QStringLiteral("QSG_INFO"), QStringLiteral("1"));
        if (graphicsApi) environment.insert(QStringLiteral("QSG_RHI_BACKEND"), QString::fromLatin1(graphicsApi));
        for (const QString& name : extra.keys()) environment.insert(name, extra.value(name));
        app = std::make_unique<base_test::ChildProcess>(buildProgram(), arguments, environment);
        ASSERT_TRUE(app->process().waitForStarted())
            << "the program could not be started: " << app->process().errorString().toStdString();
        const qint64 pid = app->process().processId();
        QDeadlineTimer deadline(120000);
        bool runs = true;
        while (!deadline.hasExpired() && (runs = runsAfter(*app, 50)) &&
               home.reportedBy(pid, QStringLiteral("window")).isEmpty()) {
        }
        if (!home.reportedBy(pid, QStringLiteral("window")).isEmpty()) return;
        const std::string log = home.logs().right(3000).toStdString();
        ASSERT_FALSE(runs) << "the program showed no main window in 120 s on display " << display->name().toStdString()
                           << "; its log:\n" << log;
        const std::string how = app->process().exitStatus() == QProcess::CrashExit
                                    ? "it crashed"
                                    : "it exited with code " + std::to_string(app->process().exitCode());
        std::fprintf(stderr, "the program ended without a main window on display %s (%s, attempt %d of 3); its log:\n%s\n",
                     qPrintable(display->name()), how.c_str(), attempt, log.c_str());
        ASSERT_LT(attempt, 3) << "the program ended without a main window three times (" << how << ")";
    }
}

}  // namespace app_test
