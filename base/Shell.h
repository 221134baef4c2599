// Running programs. A program always runs with an argument vector (no shell parses a command
// line), so that no argument is ever read as shell syntax; a program that needs administrator
// rights runs through pkexec with the same vector. `User` runs a program for the user who asked:
// with the rights the process has, and nothing at all in a process pkexec started as root for
// another user (PKEXEC_UID): root starts no program for a user.
#pragma once

#include <QString>
#include <QStringList>

namespace Base {

class Shell {
public:
    enum Privileges { Current = 0, Admin = 1, User = 2 };

    static bool isAdmin() { return true; }
    // The user who asked: PKEXEC_UID in a process running as root when it names a known user,
    // else the real user id; -1 when PKEXEC_UID is set in a root process but names no user.
    static long invokingUser();
    // The command is split into program and arguments by QProcess's quoting rules (double quotes
    // group, no expansion of any kind).
    static bool runCommand(const QString& command, Privileges privileges, bool wait);
    // Runs the script file with /bin/sh.
    static bool runScript(const QString& script, Privileges privileges, bool wait);
    // Both output streams go to /dev/null. Without `wait`: whether the program started; with it:
    // whether it exited normally with status 0.
    static bool runApplication(const QString& application, const QStringList& arguments, Privileges privileges,
                               bool wait);
    // The arguments text is split as in runCommand.
    static bool runApplication(const QString& application, const QString& arguments, Privileges privileges, bool wait);
};

}  // namespace Base
