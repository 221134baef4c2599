/*
 * Starts other programs, with every public form reduced to a program and an argument list handed
 * to run(). There the privileges decide whether the program is started directly, through pkexec or
 * not at all, and `wait` decides whether the caller blocks for the exit status or only learns that
 * the start worked.
 */
#include "base/Shell.h"

#include <QProcess>

#include <pwd.h>
#include <unistd.h>

namespace Base {

namespace {

bool run(QString program, QStringList arguments, Shell::Privileges privileges, bool wait) {
    if (program.isEmpty()) return false;
    QProcess process;
    // The program becomes pkexec's first argument: "mount" with ["/a b"] turns into "pkexec" with
    // ["mount", "/a b"].
    if (privileges == Shell::Admin) {
        arguments.prepend(program);
        program = QStringLiteral("pkexec");
    } else if (privileges == Shell::User && ::geteuid() == 0 && Shell::invokingUser() != 0) {
        // A root process runs nothing for another user: that user's own process starts it.
        return false;
    }
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // With Admin, true here means only that pkexec started; the user may still refuse the rights.
    if (!wait) return process.startDetached();
    process.start();
    if (!process.waitForStarted(-1)) return false;
    // -1 means no time limit, so the calling thread blocks until the program ends.
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

long Shell::invokingUser() {
    if (::geteuid() != 0 || !qEnvironmentVariableIsSet("PKEXEC_UID")) return static_cast<long>(::getuid());
    bool ok = false;
    const qulonglong uid = qEnvironmentVariable("PKEXEC_UID").toULongLong(&ok);
    // The upper bound keeps the id positive even where long has 32 bits, so it can't be mistaken
    // for -1. run() refuses User on -1 too, since it isn't 0.
    if (!ok || uid > 0x7FFFFFFFull || !::getpwuid(static_cast<uid_t>(uid))) return -1;
    return static_cast<long>(uid);
}

bool Shell::runCommand(const QString& command, Privileges privileges, bool wait) {
    QStringList parts = QProcess::splitCommand(command);
    if (parts.isEmpty()) return false;
    const QString program = parts.takeFirst();
    return run(program, parts, privileges, wait);
}

bool Shell::runScript(const QString& script, Privileges privileges, bool wait) {
    return run(QStringLiteral("/bin/sh"), {script}, privileges, wait);
}

bool Shell::runApplication(const QString& application, const QStringList& arguments, Privileges privileges, bool wait) {
    return run(application, arguments, privileges, wait);
}

bool Shell::runApplication(const QString& application, const QString& arguments, Privileges privileges, bool wait) {
    return run(application, QProcess::splitCommand(arguments), privileges, wait);
}

}  // namespace Base
