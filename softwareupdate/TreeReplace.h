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
// The application's versioned files (a helper named after the version of what it speaks, see
// `Versioned`) of the installed tree are its own whether or not the list names them: an install of
// an earlier version may have left them off it. Those the new tree does not bring go as the old
// version's listed files do.
// A file of the new tree may be given other content for the result (the desktop entry, written for
// the tree it is installed into): that content is what the staging copy holds, or what is written
// beside the old file in place, so the result never holds the new tree's own version of it.
#pragma once

#include "softwareupdate/InstallChecks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace SoftwareUpdate::TreeReplace {

// Content for files of the new tree, by their path relative to it; each replaces the file's own
// content (its mode stays the new tree's). Paths that are no file of the new tree are ignored.
using Rewritten = std::map<QString, QByteArray>;
// Paths relative to the trees, each naming the application's files "<path>-<digits>" of every
// version, and "<path>" from before the name carried a version.
using Versioned = QStringList;

void removeLeftovers(const QString& target);
// `program`, a path relative to the trees, is the program that starts the application: replaced in
// place after every other file, the other programs (the helpers it starts) included. Until it is
// replaced, it runs beside the new version's helpers of the names it starts: a helper whose
// interface changes needs a new name, and the old one, no longer in the new tree, is removed only
// after the program.
bool replace(const QString& source, const QString& target, InstallChecks::Method method, QString* detail,
             const Rewritten& rewritten = {}, const QString& program = {}, const Versioned& versioned = {});

}  // namespace SoftwareUpdate::TreeReplace
