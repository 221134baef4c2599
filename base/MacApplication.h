// Application services that have no counterpart on this desktop but keep their interfaces: the
// offer to move the application into an Applications folder (an installed package lives where
// the package manager puts it) and its texts, and the shell runner under Base::Shell, which here
// runs a program with an argument vector (pkexec for administrator rights), never a shell string.
#pragma once

#include <QString>

namespace Base::OSX {

// Nothing to move: returns at once.
inline void MoveToApplicationsFolderIfNecessary() {}

class MacUiStrings {
public:
    static QString moveApplicationCouldNotMove();
    static QString moveApplicationQuestionTitle();
    static QString moveApplicationQuestionTitleHome();
    static QString moveApplicationQuestionMessage();
    static QString moveApplicationButtonMove();
    static QString moveApplicationButtonDoNotMove();
    static QString moveApplicationQuestionInfoWillRequirePasswd();
    static QString moveApplicationQuestionInfoInDownloadsFolder();
};

class MacShell {
public:
    // The command is split into program and arguments (double quotes group; no expansion).
    static bool run(const QString& command, bool asAdministrator, bool wait);
};

}  // namespace Base::OSX
