#include "base/MacApplication.h"

#include "base/Shell.h"

#include <QCoreApplication>

namespace Base::OSX {

namespace {

QString translate(const char* text) { return QCoreApplication::translate("MacUiStrings", text); }

}  // namespace

QString MacUiStrings::moveApplicationCouldNotMove() { return translate("Could not move to Applications folder"); }
QString MacUiStrings::moveApplicationQuestionTitle() { return translate("Move to Applications folder?"); }
QString MacUiStrings::moveApplicationQuestionTitleHome() {
    return translate("Move to Applications folder in your Home folder?");
}
QString MacUiStrings::moveApplicationQuestionMessage() {
    return translate("I can move myself to the Applications folder if you'd like.");
}
QString MacUiStrings::moveApplicationButtonMove() { return translate("Move to Applications Folder"); }
QString MacUiStrings::moveApplicationButtonDoNotMove() { return translate("Do Not Move"); }
QString MacUiStrings::moveApplicationQuestionInfoWillRequirePasswd() {
    return translate("Note that this will require an administrator password.");
}
QString MacUiStrings::moveApplicationQuestionInfoInDownloadsFolder() {
    return translate("This will keep your Downloads folder uncluttered.");
}

bool MacShell::run(const QString& command, bool asAdministrator, bool wait) {
    return Shell::runCommand(command, asAdministrator ? Shell::Admin : Shell::Current, wait);
}

}  // namespace Base::OSX
