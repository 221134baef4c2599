// The desktop entry of an installed tree. "cmake --install --prefix P" writes
// share/applications/<application id>.desktop naming the program and the icon by their paths
// under P (install/InstallTree.cmake.in); an update package is such a tree built for the prefix of
// its build, so after an install its entry is written again for the tree it was installed into,
// as the install script writes it for that prefix.
#pragma once

#include <QByteArray>
#include <QString>

namespace SoftwareUpdate::DesktopEntry {

// The entry's path in `tree`.
QString path(const QString& tree, const QString& applicationId);

// `entry` as the install script writes it for the prefix `tree`: the program of its Exec line
// (quoted as the script quotes it) and the file of its Icon line at the same places under `tree`
// as under the prefix the entry names; every other line as it is. Empty when the entry is not of
// the script's form (no Exec line naming a program in a bin folder, or an icon outside that prefix).
QByteArray forPrefix(const QByteArray& entry, const QString& tree);

// Rewrites the entry of the installed tree `tree` for `tree` when it names another prefix (the
// new file written beside it and renamed over it). True when there is nothing to do; false with
// the reason when the entry cannot be read, is not of the script's form or cannot be written.
bool writeFor(const QString& tree, const QString& applicationId, QString* detail);

}  // namespace SoftwareUpdate::DesktopEntry
