// The desktop entry of an installed tree. "cmake --install --prefix P" writes
// share/applications/<application id>.desktop naming the program and the icon by their paths
// under P (install/InstallTree.cmake.in); an update package is such a tree built for the prefix of
// its build, so an install gives the tree it installs into the entry written for that tree, as the
// install script writes it for that prefix, in place of the package's own.
#pragma once

#include "softwareupdate/TreeReplace.h"

#include <QByteArray>
#include <QString>

namespace SoftwareUpdate::DesktopEntry {

// The entry's path in `tree`.
QString path(const QString& tree, const QString& applicationId);

// `entry` as the install script writes it for the prefix `tree`: the program of its Exec line
// (quoted as the script quotes it, a percent sign doubled and the program then started through
// env) and the file of its Icon line at the same places under `tree` as under the prefix the entry
// names; every other line as it is. Empty when the entry is not of the script's form (no Exec line
// naming a program in a bin folder, or an icon outside that prefix).
QByteArray forPrefix(const QByteArray& entry, const QString& tree);

// The entry an install of the new tree `source` into `target` writes, added to `rewritten` (by its
// path in the tree) when it differs from the new tree's own. True when there is nothing to do (no
// entry of the tree's own, or one that already names `target`); false with the reason when the
// entry cannot be read or is not of the script's form (it is then installed as the package has it).
bool forInstall(const QString& source, const QString& target, const QString& applicationId,
                TreeReplace::Rewritten* rewritten, QString* detail);

}  // namespace SoftwareUpdate::DesktopEntry
