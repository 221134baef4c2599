// Writing a new tree over an installed one (used by the install mode; see Installer.h).
//
// Only the application's own files change: an update removes or replaces the files on the
// installed tree's list (InstallChecks::fileListName) and the files the new tree brings; every
// other file in the tree stays as it is (a tree without a list keeps every file the new tree does
// not replace). The result gets the list of the new tree's files.
//
// Swap: the result is made in a folder beside the tree (".<tree>.staging-*"): a copy of the new
// tree, with the kept files linked (or, where no hard link can be made, copied with their owner,
// mode and times), and exchanged with the installed tree in one atomic step (where the file system
// refuses it, two renames through ".<tree>.old-*"); the old tree is then removed.
// In place: each file the new tree brings is written beside the old one under a name of the
// install's own (".<tree>.new-*", with its data on disk) and renamed over it, so that every path
// holds a whole file at every moment; the old files stay linked (or copied) into a folder inside
// the tree (".<tree>.old-*") until the install has finished, and are put back when it fails
// part-way. The programs (files with an execute bit) are replaced after every other file, the old
// version's files the new one no longer has are removed after them, and until the end the list
// names the files of both versions: killed at any moment, the tree runs the old version or the
// new one, and the next install finishes the job.
// Either way the folders and files of these kinds that earlier, interrupted runs left beside the
// tree and inside it are removed first, without following links.
#pragma once

#include "softwareupdate/InstallChecks.h"

#include <QString>

namespace SoftwareUpdate::TreeReplace {

void removeLeftovers(const QString& target);
bool replace(const QString& source, const QString& target, InstallChecks::Method method, QString* detail);
// Writes `content` over the file `path` of the installed tree `target`, with the file's mode: beside
// it under the install's own name (removed by the next install when a run is cut off) and renamed
// over it. False with the reason when it cannot be written.
bool rewriteFile(const QString& target, const QString& path, const QByteArray& content, QString* detail);

}  // namespace SoftwareUpdate::TreeReplace
