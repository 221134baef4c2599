#include "base/Shell.h"

#include <QProcess>

namespace Base {

namespace {

bool run(QString program, QStringList arguments, Shell::Privileges privileges, bool wait) {
    if (program.isEmpty()) return false;
    if (privileges == Shell::Admin) {
        arguments.prepend(program);
        program = QStringLiteral("pkexec");
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!wait) return process.startDetached();
    process.start();
    if (!process.waitForStarted(-1)) return false;
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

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
