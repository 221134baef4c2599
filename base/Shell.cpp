#include "base/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Base {

namespace {

// The environment of a program run for `account` from a root process pkexec started: pkexec keeps
// little of the user's session, so what names root goes and the user's own session folder and bus
// come back. A display pkexec kept stays; without one, a Wayland socket of the user's session is
// named, or the one X display of the machine.
QProcessEnvironment userEnvironment(const passwd& account) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.startsWith(QLatin1String("XDG_")) || name == QLatin1String("DBUS_SESSION_BUS_ADDRESS") ||
            name.startsWith(QLatin1String("PKEXEC_")) || name == QLatin1String("SUDO_COMMAND"))
            environment.remove(name);
    }
    environment.insert(QStringLiteral("HOME"), QString::fromLocal8Bit(account.pw_dir));
    environment.insert(QStringLiteral("USER"), QString::fromLocal8Bit(account.pw_name));
    environment.insert(QStringLiteral("LOGNAME"), QString::fromLocal8Bit(account.pw_name));
    environment.insert(QStringLiteral("SHELL"), QString::fromLocal8Bit(account.pw_shell));
    if (!environment.contains(QStringLiteral("PATH")))
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    const QString runtime = QStringLiteral("/run/user/%1").arg(account.pw_uid);
    struct stat status {};
    if (::lstat(QFile::encodeName(runtime).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == account.pw_uid) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (QFileInfo::exists(runtime + QStringLiteral("/bus")))
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=%1/bus").arg(runtime));
        if (!environment.contains(QStringLiteral("WAYLAND_DISPLAY")) && !environment.contains(QStringLiteral("DISPLAY"))) {
            const QStringList sockets = QDir(runtime).entryList({QStringLiteral("wayland-[0-9]")}, QDir::System, QDir::Name);
            if (!sockets.isEmpty()) environment.insert(QStringLiteral("WAYLAND_DISPLAY"), sockets.first());
        }
    }
    if (!environment.contains(QStringLiteral("WAYLAND_DISPLAY")) && !environment.contains(QStringLiteral("DISPLAY"))) {
        const QStringList displays = QDir(QStringLiteral("/tmp/.X11-unix")).entryList({QStringLiteral("X*")}, QDir::System);
        if (displays.size() == 1) environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + displays.first().mid(1));
    }
    return environment;
}

bool run(QString program, QStringList arguments, Shell::Privileges privileges, bool wait) {
    if (program.isEmpty()) return false;
    QProcess process;
    if (privileges == Shell::Admin) {
        arguments.prepend(program);
        program = QStringLiteral("pkexec");
    } else if (privileges == Shell::User && ::geteuid() == 0) {
        const long user = Shell::invokingUser();
        if (user < 0) return false;
        if (user != 0) {
            // Never root for the user: setpriv drops to the user's ids and groups before the program runs.
            const passwd* account = ::getpwuid(static_cast<uid_t>(user));
            // From the system's folders only: a root process takes no program from a search path.
            const QString setpriv =
                QStandardPaths::findExecutable(QStringLiteral("setpriv"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
            if (!account || setpriv.isEmpty()) return false;
            process.setProcessEnvironment(userEnvironment(*account));
            arguments = QStringList{QStringLiteral("--reuid=%1").arg(account->pw_uid),
                                    QStringLiteral("--regid=%1").arg(account->pw_gid), QStringLiteral("--init-groups"),
                                    QStringLiteral("--"), program} +
                        arguments;
            program = setpriv;
        }
    }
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

long Shell::invokingUser() {
    if (::geteuid() != 0 || !qEnvironmentVariableIsSet("PKEXEC_UID")) return static_cast<long>(::getuid());
    bool ok = false;
    const qulonglong uid = qEnvironmentVariable("PKEXEC_UID").toULongLong(&ok);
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
