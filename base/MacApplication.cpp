/*
 * Supplies the translated texts of the offer to move the application and hands commands to Shell.
 * The texts are looked up anew on each call, so they follow the translators installed at that
 * moment; without a matching translation Qt returns the English source text. Context and text stay
 * literals because Qt's extraction tool reads them from the source, and changing either one loses
 * the existing translation.
 */
#include "base/MacApplication.h"

#include "base/Shell.h"

#include <QCoreApplication>

namespace Base::OSX {

QString MacUiStrings::moveApplicationCouldNotMove() {
    return QCoreApplication::translate("MacUiStrings", "Could not move to Applications folder");
}
QString MacUiStrings::moveApplicationQuestionTitle() {
    return QCoreApplication::translate("MacUiStrings", "Move to Applications folder?");
}
QString MacUiStrings::moveApplicationQuestionTitleHome() {
    return QCoreApplication::translate("MacUiStrings", "Move to Applications folder in your Home folder?");
}
QString MacUiStrings::moveApplicationQuestionMessage() {
    return QCoreApplication::translate("MacUiStrings", "I can move myself to the Applications folder if you'd like.");
}
QString MacUiStrings::moveApplicationButtonMove() {
    return QCoreApplication::translate("MacUiStrings", "Move to Applications Folder");
}
QString MacUiStrings::moveApplicationButtonDoNotMove() {
    return QCoreApplication::translate("MacUiStrings", "Do Not Move");
}
QString MacUiStrings::moveApplicationQuestionInfoWillRequirePasswd() {
    return QCoreApplication::translate("MacUiStrings", "Note that this will require an administrator password.");
}
QString MacUiStrings::moveApplicationQuestionInfoInDownloadsFolder() {
    return QCoreApplication::translate("MacUiStrings", "This will keep your Downloads folder uncluttered.");
}

// The flag only chooses between the two Shell users; wait and the result pass through unchanged.
bool MacShell::run(const QString& command, bool asAdministrator, bool wait) {
    return Shell::runCommand(command, asAdministrator ? Shell::Admin : Shell::Current, wait);
}

}  // namespace Base::OSX
