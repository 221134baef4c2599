/*
 * Decides whether an update may be installed, by examining owners, modes, access lists and links
 * on disk. trustedEntry judges a single entry, and the path and tree walks apply it to each folder
 * or file they pass; openPackage does the same on open descriptors, so that what was checked is
 * what gets read. checkTrees combines the marker, ownership and link checks for a source and
 * target and then picks the install method. Refusals return false or -1 with the reason in detail,
 * and an entry that cannot be read counts as a refusal. Account lookups share a lock and a cache.
 */
#include "softwareupdate/InstallChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>
#include <system_error>
#include <vector>

namespace SoftwareUpdate {

namespace {

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Returns false in every case, so a check can leave with `return refuse(...)`; a null detail drops
// the reason.
bool refuse(QString* detail, const QString& why) {
    if (detail) *detail = why;
    return false;
}

// Goes through Qt's file name encoding, so the bytes handed to std::filesystem are those the
// QFile::encodeName calls elsewhere use.
std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

QString decoded(const std::filesystem::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

// The accounts database is read with calls that share state: one reader at a time.
std::mutex accounts;

// More hops than this through links counts as a loop.
constexpr int maxLinkHops = 40;

// Walks `target` from the folder `at` (parts below `root`), through the links on disk; false when
// the walk leaves `root` or loops.
bool resolveInside(const QString& root, QStringList& at, const QString& target, int& hops) {
    // An absolute target is refused even when it points into the tree, since it names a fixed
    // place on disk and not one relative to the tree.
    if (target.isEmpty() || target.startsWith(u'/')) return false;
    for (const QString& part : target.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            // Stepping up from the root itself would leave it. For a link a/b -> ../../x the walk
            // starts at [a], the first ".." empties the list and the second fails here.
            if (at.isEmpty()) return false;
            at.removeLast();
            continue;
        }
        at << part;
        const QString path = root + u'/' + at.join(u'/');
        struct stat status {};
        // A part that does not exist is kept like a plain name, so a dangling link passes as long
        // as its path stays below the root.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISLNK(status.st_mode)) continue;
        // The counter is passed by reference through the recursion, so it limits all links met
        // from one starting link and ends a loop such as a -> b -> a.
        if (++hops > maxLinkHops) return false;
        std::error_code code;
        const auto next = std::filesystem::read_symlink(fsPath(path), code);
        if (code) return false;
        // A relative target counts from the folder holding the link, so the link's own name goes
        // first: [lib, cur] with cur -> v2 becomes [lib, v2].
        at.removeLast();
        if (!resolveInside(root, at, decoded(next), hops)) return false;
    }
    return true;
}

}  // namespace

QString InstallChecks::markerFileName() { return QStringLiteral(".application-id"); }

QString InstallChecks::fileListName() { return QStringLiteral(".application-files"); }

bool InstallChecks::carriesMarker(const QString& tree, const QString& applicationId) {
    if (tree.isEmpty() || applicationId.isEmpty()) return false;
    const QFileInfo info(tree);
    // A link to an installed tree is not accepted in place of the tree itself.
    if (!info.isDir() || info.isSymLink()) return false;
    QFile marker(QDir(tree).filePath(markerFileName()));
    if (!marker.open(QIODevice::ReadOnly)) return false;
    // Trimming lets the marker end in a newline; at most 4096 bytes are read, however large the
    // file is.
    return QString::fromUtf8(marker.read(4096)).trimmed() == applicationId;
}

bool InstallChecks::isPrivateGroup(gid_t group, uid_t user) {
    // Held through readPrivateGroup as well, because that walks the accounts with setpwent and
    // getpwent_r, whose position is shared by the whole process.
    std::lock_guard<std::mutex> lock(accounts);
    // Asked for every group-writable entry of a tree: the accounts are read once per pair.
    static std::map<std::pair<gid_t, uid_t>, bool> known;
    // Answers stay for the life of the process, so a later change to accounts or groups is not
    // noticed.
    const auto cached = known.find({group, user});
    if (cached != known.end()) return cached->second;
    return known[{group, user}] = readPrivateGroup(group, user);
}

namespace {

// Runs a reentrant account lookup, `lookup(buffer, size)`, with a buffer that grows while the entry
// does not fit; the lookup's result (ERANGE only for an entry beyond any sensible size).
template <typename Lookup>
int withBuffer(std::vector<char>& buffer, Lookup lookup) {
    // This is 64 MiB. From the 64 KiB the callers start with, ten doublings reach it, and the
    // lookup is tried once more at that size before ERANGE is returned.
    constexpr std::size_t largest = std::size_t(1) << 26;
    int result = 0;
    while ((result = lookup(buffer.data(), buffer.size())) == ERANGE && buffer.size() < largest)
        buffer.resize(buffer.size() * 2);
    return result;
}

}  // namespace

// What cannot be read is never taken for the user's alone.
bool InstallChecks::readPrivateGroup(gid_t group, uid_t user) {
    // Three things must hold: the user belongs to the group, the group lists nobody else, and no
    // account with another uid has it as its primary group. The first two come from single
    // lookups, the last from a walk over all accounts.
    std::vector<char> buffer(1 << 16);
    passwd account {};
    passwd* found = nullptr;
    const auto readAccount = [&](char* at, std::size_t size) { return ::getpwuid_r(user, &account, at, size, &found); };
    if (withBuffer(buffer, readAccount) != 0 || !found) return false;
    const std::string name = account.pw_name;
    bool member = account.pw_gid == group;
    std::vector<char> groupBuffer(1 << 16);
    struct group entry {};
    struct group* groupFound = nullptr;
    const auto readGroup = [&](char* at, std::size_t size) { return ::getgrgid_r(group, &entry, at, size, &groupFound); };
    if (withBuffer(groupBuffer, readGroup) != 0) return false;
    // A group id without an entry in the database is not refused here; the user's primary group
    // can still qualify it.
    if (groupFound) {
        for (char** other = entry.gr_mem; other && *other; ++other) {
            if (name == *other) member = true;
            else return false;
        }
    }
    if (!member) return false;
    // No other account has it as its primary group.
    bool alone = true;
    ::setpwent();
    passwd next {};
    std::vector<char> nextBuffer(1 << 16);
    // An entry too large for the buffer stays the next one: it is read again with a larger one.
    const auto readNext = [&](char* at, std::size_t size) { return ::getpwent_r(&next, at, size, &found); };
    for (;;) {
        const int result = withBuffer(nextBuffer, readNext);
        if (result == ENOENT || (result == 0 && !found)) break;  // the end of the accounts
        // A read error ends the walk as "not alone". Another account name with the same uid is
        // accepted, since the kernel tells users apart by uid.
        if (result != 0 || (next.pw_gid == group && next.pw_uid != user)) {
            alone = false;
            break;
        }
    }
    ::endpwent();
    return alone;
}

namespace {

// An entry of a POSIX access control list, as the kernel keeps the list in the attribute
// "system.posix_acl_access": a version (2) in 4 bytes, then 8 bytes an entry: the tag and the
// permissions in 2 bytes each, the user or group id in 4, all little-endian.
struct AccessEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
};
constexpr std::uint16_t namedUser = 0x02, owningGroup = 0x04, namedGroup = 0x08, mask = 0x10;
constexpr std::uint16_t writePermission = 0x02;

// Starts at the highest byte and shifts down to the first: the bytes 34 12 (hex) give 0x1234 on a
// machine of either byte order.
std::uint32_t littleEndian(const unsigned char* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

// The entry's access list, read from the open `descriptor` or, without one, from `path` (never
// through a link); empty where it has none beyond its mode or the file system keeps none. False
// with the reason when it cannot be read.
bool readAccessList(int descriptor, const QString& path, std::vector<AccessEntry>* entries, QString* why) {
    static constexpr char attribute[] = "system.posix_acl_access";
    const QByteArray name = QFile::encodeName(path);
    const auto read = [&](void* into, std::size_t size) {
        return descriptor >= 0 ? ::fgetxattr(descriptor, attribute, into, size)
                               : ::lgetxattr(name.constData(), attribute, into, size);
    };
    std::vector<unsigned char> data;
    for (;;) {
        // A call with size 0 only asks for the length. The second call may return less if the list
        // shrank in between, which is why data is resized again below.
        ssize_t size = read(nullptr, 0);
        if (size >= 0) {
            data.resize(static_cast<std::size_t>(size));
            size = read(data.data(), data.size());
        }
        if (size >= 0) {
            data.resize(static_cast<std::size_t>(size));
            break;
        }
        // Not a failure: entries stays empty and the caller judges by the mode bits alone.
        if (errno == ENODATA || errno == ENOTSUP) return true;
        if (errno == ERANGE) continue;  // the list grew between the two reads
        *why = errnoText(errno);
        return false;
    }
    // Checked before decoding so that the loop reads whole entries only. A list of four entries is
    // 4 + 4 * 8 = 36 bytes; 38 bytes would be refused, as would an empty value.
    if (data.size() < 4 || (data.size() - 4) % 8 != 0 || littleEndian(data.data(), 4) != 2) {
        *why = QStringLiteral("an access control list of an unknown form");
        return false;
    }
    for (std::size_t at = 4; at < data.size(); at += 8)
        entries->push_back({static_cast<std::uint16_t>(littleEndian(&data[at], 2)),
                            static_cast<std::uint16_t>(littleEndian(&data[at + 2], 2)), littleEndian(&data[at + 4], 4)});
    return true;
}

}  // namespace

// Accepts an entry only if root or `user` owns it and nobody else can write it, through the mode
// or an access list. `status` must describe the entry itself and not a link's target, and a
// descriptor of 0 or more must be open on that same entry. With stickyFolders, a sticky folder
// such as /tmp passes although others can write it, because they cannot rename or remove entries
// there that they do not own.
bool InstallChecks::trustedEntry(const struct stat& status, uid_t user, bool stickyFolders, const QString& path,
                                 QString* detail, int descriptor) {
    if (status.st_uid != 0 && status.st_uid != user)
        return refuse(detail, QStringLiteral("%1 belongs to another user (uid %2)").arg(path).arg(status.st_uid));
    // Linux gives links full permission bits that have no effect, so only the owner counts.
    if (S_ISLNK(status.st_mode)) return true;
    const bool sticky = stickyFolders && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX);
    if ((status.st_mode & S_IWOTH) && !sticky)
        return refuse(detail, QStringLiteral("%1 is writable by other users").arg(path));
    // Named users and groups of an access list write it as far as its mask lets them; with a mask,
    // the mode's group bits show the mask, and the owning group has its own entry.
    std::vector<AccessEntry> list;
    QString why;
    if (!readAccessList(descriptor, path, &list, &why))
        return refuse(detail, QStringLiteral("%1: can't read its access control list: %2").arg(path, why));
    // Without a mask entry all three permission bits pass.
    std::uint16_t limit = 07;
    bool masked = false;
    // A separate pass, because the mask can come after the entries it limits.
    for (const AccessEntry& entry : list) {
        if (entry.tag != mask) continue;
        limit = entry.permissions;
        masked = true;
    }
    bool groupWrites = status.st_mode & S_IWGRP;
    for (const AccessEntry& entry : list) {
        // With a mask, mode 0775 may show only that the mask allows writing: an owning group entry
        // of 5 under mask 7 gives 5 & 7 & 2 = 0, so the group does not write after all.
        if (masked && entry.tag == owningGroup) groupWrites = entry.permissions & limit & writePermission;
        // An entry of 7 under mask 5 gives 7 & 5 & 2 = 0 and is passed over, as the mask takes its
        // write permission away.
        if (sticky || !(entry.permissions & limit & writePermission)) continue;
        // Entries naming root or the user add nobody new, as both are accepted as owners anyway.
        if (entry.tag == namedUser && entry.id != 0 && entry.id != user)
            return refuse(detail, QStringLiteral("%1 is writable by the user with uid %2 through its access control list")
                                      .arg(path).arg(entry.id));
        if (entry.tag == namedGroup && !isPrivateGroup(entry.id, user))
            return refuse(detail, QStringLiteral("%1 is writable by the group %2 through its access control list, which "
                                                 "other users share").arg(path).arg(entry.id));
    }
    if (groupWrites && !sticky && !isPrivateGroup(status.st_gid, user))
        return refuse(detail, QStringLiteral("%1 is writable by the group %2, which other users share").arg(path).arg(status.st_gid));
    return true;
}

// Checks each folder from "/" down to `folder`, because whoever can write one of them could
// replace what lies below. Links are resolved first, so the folders judged are the real ones.
bool InstallChecks::trustedFolders(const QString& folder, uid_t user, QString* detail) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) return refuse(detail, QStringLiteral("%1 does not exist").arg(folder));
    QString path;
    const QStringList parts = canonical.split(u'/', Qt::SkipEmptyParts);
    // Index -1 stands for "/" itself: /opt/app is checked as "/", "/opt" and "/opt/app".
    for (int i = -1; i < parts.size(); ++i) {
        path = i < 0 ? QStringLiteral("/") : (path == QLatin1String("/") ? path : path + u'/') + parts[i];
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return refuse(detail, QStringLiteral("%1: %2").arg(path, errnoText(errno)));
        if (!trustedEntry(status, user, true, path, detail)) return false;
    }
    return true;
}

// Looks at the folders above, then the entry, then everything below it when it is a folder. The
// result describes the moment of the walk; it holds afterwards only because nobody but root and
// `user` could change what was found.
bool InstallChecks::writableOnlyBy(const QString& path, uid_t user, QString* detail) {
    if (path.isEmpty()) return refuse(detail, QStringLiteral("no path"));
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!trustedFolders(QFileInfo(absolute).absolutePath(), user, detail)) return false;
    struct stat status {};
    if (::lstat(QFile::encodeName(absolute).constData(), &status) != 0)
        return refuse(detail, QStringLiteral("%1: %2").arg(absolute, errnoText(errno)));
    // Links among the parent folders were resolved above, but the last part must be the real file
    // or folder.
    if (S_ISLNK(status.st_mode)) return refuse(detail, QStringLiteral("%1 is a link").arg(absolute));
    // The sticky exception is off from here down, as it would still let others add files inside
    // the tree.
    if (!trustedEntry(status, user, false, absolute, detail)) return false;
    if (!S_ISDIR(status.st_mode)) return true;
    std::error_code code;
    // The iterator does not descend into linked folders. An error stops the loop and is turned
    // into a refusal after it, so a partly read tree does not pass.
    for (std::filesystem::recursive_directory_iterator it(fsPath(absolute), code), end; !code && it != end;
         it.increment(code)) {
        const QString entry = decoded(it->path());
        if (::lstat(it->path().c_str(), &status) != 0)
            return refuse(detail, QStringLiteral("%1: %2").arg(entry, errnoText(errno)));
        if (!trustedEntry(status, user, false, entry, detail)) return false;
    }
    if (code) return refuse(detail, QStringLiteral("%1: %2").arg(absolute, QString::fromStdString(code.message())));
    return true;
}

// Stricter than trustedFolders: a link at any step is refused instead of resolved, and each part
// must belong to root.
bool InstallChecks::rootOnly(const QString& path, QString* detail) {
    const QString clean = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(clean)) return refuse(detail, QStringLiteral("%1 is not an absolute path").arg(path));
    QString at;
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    for (int i = -1; i < parts.size(); ++i) {
        at = i < 0 ? QStringLiteral("/") : (at == QLatin1String("/") ? at : at + u'/') + parts[i];
        struct stat status {};
        if (::lstat(QFile::encodeName(at).constData(), &status) != 0)
            return refuse(detail, QStringLiteral("%1: %2").arg(at, errnoText(errno)));
        if (S_ISLNK(status.st_mode)) return refuse(detail, QStringLiteral("%1 is a link").arg(at));
        if (status.st_uid != 0)
            return refuse(detail, QStringLiteral("%1 does not belong to root (uid %2)").arg(at).arg(status.st_uid));
        // Sticky folders are accepted above the last part but not as the last part: for /tmp/x,
        // "/tmp" gets true and "/tmp/x" gets false.
        if (!trustedEntry(status, 0, i + 1 < parts.size(), at, detail)) return false;
    }
    return true;
}

// Opens the package by descending from "/" one folder at a time, each opened relative to the one
// before. Owner, mode and access list are read from the open descriptors, so renaming a path
// during the walk cannot put an unchecked entry in place of a checked one. Returns a descriptor
// that the caller must close, or -1 with the reason.
int InstallChecks::openPackage(const QString& path, uid_t user, QString* detail) {
    const QString clean = QDir::cleanPath(path);
    if (path.isEmpty() || !QDir::isAbsolutePath(clean)) {
        refuse(detail, QStringLiteral("the package path %1 is not absolute").arg(path));
        return -1;
    }
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        refuse(detail, QStringLiteral("no package"));
        return -1;
    }
    int folder = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString at = QStringLiteral("/");
    struct stat status {};
    for (int i = 0;; ++i) {
        // Covers a failed open of "/" and a failed fstat; the reason is built before close, which
        // could change errno.
        if (folder < 0 || ::fstat(folder, &status) != 0) {
            refuse(detail, QStringLiteral("can't open %1: %2").arg(at, errnoText(errno)));
            if (folder >= 0) ::close(folder);
            return -1;
        }
        if (!trustedEntry(status, user, true, at, detail, folder)) {
            ::close(folder);
            return -1;
        }
        // Used in messages only; the opening below goes by the folder descriptor and the single
        // name.
        at = (at == QLatin1String("/") ? at : at + u'/') + parts[i];
        const QByteArray name = QFile::encodeName(parts[i]);
        if (i + 1 == parts.size()) {
            // O_NONBLOCK: a named pipe put in its place does not hang the install.
            const int file = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            // Saved at once, since the close that follows may overwrite errno.
            const int error = errno;
            ::close(folder);
            if (file < 0) {
                refuse(detail, QStringLiteral("can't open the package %1: %2").arg(at, errnoText(error)));
                return -1;
            }
            // Folders, pipes and devices end here; only a regular file has a size that the limit
            // below can judge.
            if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
                ::close(file);
                refuse(detail, QStringLiteral("the package %1 is not a plain file").arg(at));
                return -1;
            }
            if (!trustedEntry(status, user, false, at, detail, file)) {
                ::close(file);
                return -1;
            }
            // Compared before anything is read, so an oversized package costs no more than the
            // open.
            if (static_cast<quint64>(status.st_size) > packageCeiling) {
                ::close(file);
                refuse(detail, QStringLiteral("the package %1 is too large").arg(at));
                return -1;
            }
            ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);
            // Ownership of the descriptor passes to the caller. Non-blocking mode has been cleared
            // again, and the descriptor closes on exec.
            return file;
        }
        // Never through a link: the folder entered is the one whose owner and mode are checked.
        const int next = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(folder);
        if (next < 0) {
            refuse(detail, QStringLiteral("can't open the folder %1: %2").arg(at, errnoText(error)));
            return -1;
        }
        folder = next;
    }
}

// Follows each link of the tree by its text and the links on disk, starting from the folder that
// holds it, and refuses the tree at the first one that leaves it.
bool InstallChecks::linksStayInside(const QString& tree, QString* detail) {
    const QString root = QFileInfo(tree).absoluteFilePath();
    std::error_code code;
    for (std::filesystem::recursive_directory_iterator it(fsPath(root), code), end; !code && it != end;
         it.increment(code)) {
        if (!it->is_symlink(code)) continue;
        const QString relative = QDir(root).relativeFilePath(decoded(it->path()));
        const auto target = std::filesystem::read_symlink(it->path(), code);
        if (code) break;
        QStringList at = relative.split(u'/', Qt::SkipEmptyParts);
        // Drops the link's own name: for lib/a -> ../b the walk starts at [lib], ".." gives [] and
        // b gives [b], which is inside.
        at.removeLast();
        int hops = 0;
        if (!resolveInside(root, at, decoded(target), hops))
            return refuse(detail, QStringLiteral("the link %1 -> %2 leads out of the tree").arg(relative, decoded(target)));
    }
    if (code) return refuse(detail, QStringLiteral("%1: %2").arg(root, QString::fromStdString(code.message())));
    return true;
}

// Prefers Swap, which needs a writable parent folder, and falls back to InPlace when only the tree
// itself can be written. Nothing is changed on disk, and `method` is set only on success.
bool InstallChecks::installMethod(const QString& target, Method* method, QString* detail) {
    const QString absolute = QFileInfo(target).absoluteFilePath();
    const QString parent = QFileInfo(absolute).absolutePath();
    // AT_EACCESS tests the effective user, the one whose rights later file operations use; plain
    // access would test the real one.
    if (::faccessat(AT_FDCWD, QFile::encodeName(parent).constData(), W_OK | X_OK, AT_EACCESS) == 0) {
        if (method) *method = Swap;
        return true;
    }
    // The folder holding the tree is not ours: the tree is written in place, when it is ours to write.
    struct stat status {};
    if (::lstat(QFile::encodeName(absolute).constData(), &status) != 0)
        return refuse(detail, QStringLiteral("%1: %2").arg(absolute, errnoText(errno)));
    if (status.st_uid != ::geteuid())
        return refuse(detail, QStringLiteral("neither %1 nor the installation %2 can be written").arg(parent, absolute));
    const auto writable = [](const QString& folder) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
    };
    if (!writable(absolute)) return refuse(detail, QStringLiteral("%1 cannot be written").arg(absolute));
    std::error_code code;
    for (std::filesystem::recursive_directory_iterator it(fsPath(absolute), code), end; !code && it != end;
         it.increment(code)) {
        // Only folders matter, as creating, renaming and removing files needs rights on the folder
        // and not on the file. Links are skipped, so a folder outside the tree is not tested.
        if (it->is_symlink(code) || !it->is_directory(code)) continue;
        const QString folder = decoded(it->path());
        if (!writable(folder)) return refuse(detail, QStringLiteral("%1 cannot be written").arg(folder));
    }
    if (code) return refuse(detail, QStringLiteral("%1: %2").arg(absolute, QString::fromStdString(code.message())));
    if (method) *method = InPlace;
    return true;
}

// Runs the quick marker and identity checks before the walks over the whole source. Ownership and
// links are checked for the source only; the target needs the marker and a possible install
// method.
bool InstallChecks::checkTrees(const QString& source, const QString& target, const QString& applicationId, uid_t user,
                               Method* method, QString* detail) {
    const QString from = QFileInfo(source).absoluteFilePath();
    const QString to = QFileInfo(target).absoluteFilePath();
    if (!carriesMarker(to, applicationId))
        return refuse(detail, QStringLiteral("the target %1 is not an installation of %2").arg(to, applicationId));
    if (!carriesMarker(from, applicationId))
        return refuse(detail, QStringLiteral("the source %1 is not an installation of %2").arg(from, applicationId));
    // Compared by canonical path, so two spellings of one folder, or a path through a link, are
    // still recognised as the same tree.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return refuse(detail, QStringLiteral("the source is the target"));
    if (!writableOnlyBy(from, user, detail)) return false;
    if (!linksStayInside(from, detail)) return false;
    return installMethod(to, method, detail);
}

}  // namespace SoftwareUpdate
