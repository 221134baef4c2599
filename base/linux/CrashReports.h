// The crash-report layer of this desktop: a fatal-signal handler that writes one report into the
// report folder, and the folder's bookkeeping. A report is a text file "<time>-<pid>.crash" in
// "pending/" (moved to "completed/" once sent) that names the signal, holds the annotations and
// attachment paths given at installation and the crashing thread's stack: one line per frame
// with its address and the loaded file and offset it falls in (the loaded files are read at crash
// time, so plug-ins loaded late are named too), so that it can be symbolised later with the same
// binaries.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Base::Linux {

class CrashReports {
public:
    // Creates "pending/" and "completed/" under the folder; false when that fails.
    static bool prepareFolder(const QString& folder);
    // Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT (on an alternate signal
    // stack, so that a stack overflow is reported too). A later call replaces the annotations,
    // attachments and folder. Everything the handler writes is prepared here: it only formats
    // numbers and calls async-signal-safe functions.
    static bool installHandler(const QString& folder, const QList<QPair<QByteArray, QByteArray>>& annotations,
                               const QStringList& attachments);
    // Whether a report's header holds every annotation and attachment line whole: the handler
    // writes at most 16 KB of them and cuts the rest.
    static bool headerHolds(const QList<QPair<QByteArray, QByteArray>>& annotations, const QStringList& attachments);
    static QStringList pendingReports(const QString& folder);
    static QStringList completedReports(const QString& folder);
    // The files named in a report as its attachments: those of the run that crashed.
    static QStringList attachmentsOf(const QString& reportPath);
    // Moves a sent report from "pending/" to "completed/".
    static bool markCompleted(const QString& folder, const QString& reportPath);
};

}  // namespace Base::Linux
