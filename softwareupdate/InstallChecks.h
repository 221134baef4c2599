// The checks an install must pass, made with the same code by the running application before it
// quits (so that a refusal is shown with its window still up) and by the install mode itself:
// the markers of both trees, the owners and modes of what is installed and of the folders above
// it, the links of the new tree, the folders the install must write, the package's ceiling and
// the way a package is opened.
//
// Owners and modes: what is installed for a user may belong to root or to that user, and nobody
// else may write it. A folder or file writable by its group passes when that group is the user's
// own private group (the user's alone: no other account is a member of it or has it as its
// primary group), as umask 002 makes them; a folder above with the sticky bit (such as /tmp) may
// be writable by others, as nobody can replace what is not theirs there. An access control list
// counts as the mode does: a named user who may write (within its mask) must be root or the user,
// a named group the user's own private group.
#pragma once

#include <QString>
#include <QtGlobal>

#include <sys/types.h>

struct stat;

namespace SoftwareUpdate {

class InstallChecks {
public:
    // The most bytes a package may have (1 GiB), downloaded or copied.
    static constexpr quint64 packageCeiling = quint64(1) << 30;

    // The marker file at the root of an installed tree; its content is the application id.
    static QString markerFileName();
    // The list of the application's own files beside the marker: one path (relative to the tree)
    // a line. An update removes or replaces only files on the installed tree's list.
    static QString fileListName();
    static bool carriesMarker(const QString& tree, const QString& applicationId);

    // Whether `group` belongs to `user` alone; not when the accounts cannot be read whole.
    static bool isPrivateGroup(gid_t group, uid_t user);
    // Whether the entry's owner, mode and access control list leave writing to root and `user`;
    // with `stickyFolders`, a folder that others may write passes when its sticky bit is set. A
    // link has no mode of its own. The list is read from `descriptor` when the entry is open, else
    // from `path`.
    static bool trustedEntry(const struct stat& status, uid_t user, bool stickyFolders, const QString& path,
                             QString* detail, int descriptor = -1);
    // The folders from the root down to `folder` (resolved), each trusted for `user`.
    static bool trustedFolders(const QString& folder, uid_t user, QString* detail);
    // Whether only root and `user` can write `path`: it and every folder above it (and, for a
    // folder, everything below it) are trusted for `user`; `path` itself is no link.
    static bool writableOnlyBy(const QString& path, uid_t user, QString* detail);
    // Whether `path` and every folder from the root down to it belong to root and nobody else can
    // write them (a sticky folder above excepted); no link on the way.
    static bool rootOnly(const QString& path, QString* detail);

    // Opens the package for reading the way its folders are checked: folder by folder from the
    // root, never through a link, each folder trusted for `user`, then the file itself, which must
    // be a plain file trusted for `user` and no larger than the ceiling. The descriptor, or -1
    // with the reason in `detail`.
    static int openPackage(const QString& path, uid_t user, QString* detail);

    // Whether every link in `tree` resolves inside it (through the tree's own links; an absolute
    // target never does).
    static bool linksStayInside(const QString& tree, QString* detail);

    // How an install writes the installed tree: a new tree made beside it and swapped in, or (when
    // the folder holding the tree cannot be written but the tree is this process's own) a copy
    // over the old tree in place.
    enum Method { Swap, InPlace };
    static bool installMethod(const QString& target, Method* method, QString* detail);

    // Everything an install from the tree `source` over `target` needs: both trees carry the
    // marker of `applicationId`, the source is not the target, only root and `user` can write the
    // source, its links stay inside it, and the install can write what it must (`method`).
    static bool checkTrees(const QString& source, const QString& target, const QString& applicationId, uid_t user,
                           Method* method, QString* detail);

private:
    static bool readPrivateGroup(gid_t group, uid_t user);
};

}  // namespace SoftwareUpdate
