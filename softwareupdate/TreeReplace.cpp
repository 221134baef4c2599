#include "softwareupdate/TreeReplace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <vector>

namespace SoftwareUpdate::TreeReplace {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(encoded(path).toStdString()); }

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool refuse(QString* detail, const QString& why) {
    if (detail) *detail = why;
    return false;
}

struct Entry {
    enum Kind { Folder, File, Link, Other } kind = Other;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};
// Paths relative to the tree, parents before their children.
using Entries = std::map<QString, Entry>;

// Names of the folders an install makes beside (and, in place, inside) the tree `name`, and of the
// new files it writes in place before they are renamed over the old ones.
QString stagingPrefix(const QString& name) { return u'.' + name + QStringLiteral(".staging-"); }
QString oldPrefix(const QString& name) { return u'.' + name + QStringLiteral(".old-"); }
QString newPrefix(const QString& name) { return u'.' + name + QStringLiteral(".new-"); }

bool isOwnFolderName(const QString& tree, const QString& name) {
    return name.startsWith(stagingPrefix(tree)) || name.startsWith(oldPrefix(tree));
}
bool isOwnFileName(const QString& tree, const QString& name) { return name.startsWith(newPrefix(tree)); }

// Every entry below `root` without following links; the install's own folders at the top and its
// new files anywhere are left out.
bool walk(const QString& root, Entries& entries, QString* detail) {
    const QString treeName = QFileInfo(root).fileName();
    std::vector<QString> pending{QString()};
    while (!pending.empty()) {
        const QString relative = pending.back();
        pending.pop_back();
        const QString folder = relative.isEmpty() ? root : root + u'/' + relative;
        DIR* handle = ::opendir(encoded(folder).constData());
        if (!handle) return refuse(detail, QStringLiteral("%1: %2").arg(folder, errnoText(errno)));
        while (dirent* item = ::readdir(handle)) {
            const QString name = QFile::decodeName(item->d_name);
            if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
            if ((relative.isEmpty() && isOwnFolderName(treeName, name)) || isOwnFileName(treeName, name)) continue;
            const QString path = relative.isEmpty() ? name : relative + u'/' + name;
            struct stat status {};
            if (::lstat(encoded(root + u'/' + path).constData(), &status) != 0) {
                ::closedir(handle);
                return refuse(detail, QStringLiteral("%1: %2").arg(root + u'/' + path, errnoText(errno)));
            }
            Entry entry;
            entry.kind = S_ISDIR(status.st_mode) ? Entry::Folder
                         : S_ISREG(status.st_mode) ? Entry::File
                         : S_ISLNK(status.st_mode) ? Entry::Link
                                                   : Entry::Other;
            entry.mode = status.st_mode & 07777;
            entry.owner = status.st_uid;
            entry.group = status.st_gid;
            entries[path] = entry;
            if (entry.kind == Entry::Folder) pending.push_back(path);
        }
        ::closedir(handle);
    }
    return true;
}

// The list at the tree's root; empty when there is none. Names that would leave the tree are dropped.
std::set<QString> readList(const QString& tree) {
    std::set<QString> names;
    QFile file(QDir(tree).filePath(InstallChecks::fileListName()));
    if (!file.open(QIODevice::ReadOnly)) return names;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString name = QDir::cleanPath(QFile::decodeName(line.trimmed()));
        if (name.isEmpty() || name == QLatin1String(".") || QDir::isAbsolutePath(name) || name == QLatin1String("..") ||
            name.startsWith(QLatin1String("../")))
            continue;
        names.insert(name);
    }
    return names;
}

QStringList ancestors(const QString& path) {
    QStringList result;
    for (qsizetype at = path.indexOf(u'/'); at >= 0; at = path.indexOf(u'/', at + 1)) result << path.left(at);
    return result;
}

// Whether `path` is one of the versioned files `versioned` names, of any version.
bool isVersioned(const QString& path, const Versioned& versioned) {
    for (const QString& name : versioned) {
        if (name.isEmpty() || !path.startsWith(name)) continue;
        const QStringView version = QStringView(path).mid(name.size());
        if (version.isEmpty()) return true;
        if (version.size() < 2 || version.front() != u'-') continue;
        if (std::all_of(version.begin() + 1, version.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return true;
    }
    return false;
}

// What an install keeps of the old tree and what it writes as the result's list.
struct Plan {
    Entries fresh;                     // the new tree
    Entries old;                       // the installed tree
    std::set<QString> listed;          // the installed tree's list
    std::vector<QString> kept;         // old files (not folders) that stay
    std::set<QString> keptFolders;     // old folders, not in the new tree, that stay
    QByteArray list;                   // the result's list
};

bool makePlan(const QString& source, const QString& target, const Versioned& versioned, Plan& plan, QString* detail) {
    if (!walk(source, plan.fresh, detail) || !walk(target, plan.old, detail)) return false;
    plan.listed = readList(target);
    for (const auto& [path, entry] : plan.old)
        if ((entry.kind == Entry::File || entry.kind == Entry::Link) && isVersioned(path, versioned)) plan.listed.insert(path);
    const QString listName = InstallChecks::fileListName();
    std::set<QString> nonEmpty;
    for (const auto& [path, entry] : plan.old)
        for (const QString& folder : ancestors(path)) nonEmpty.insert(folder);
    for (const auto& [path, entry] : plan.old) {
        if (plan.fresh.count(path) || path == listName) continue;
        if (entry.kind == Entry::Folder) {
            if (!nonEmpty.count(path)) plan.keptFolders.insert(path);  // someone's empty folder
            continue;
        }
        if (plan.listed.count(path)) continue;
        for (const QString& folder : ancestors(path)) {
            const auto brought = plan.fresh.find(folder);
            if (brought != plan.fresh.end() && brought->second.kind != Entry::Folder)
                return refuse(detail, QStringLiteral("the new version has a file at %1, where the installation keeps %2")
                                          .arg(folder, path));
            if (brought == plan.fresh.end()) plan.keptFolders.insert(folder);
        }
        plan.kept.push_back(path);
    }
    QStringList names;
    for (const auto& [path, entry] : plan.fresh)
        if (entry.kind != Entry::Folder && path != listName) names << path;
    names << listName;
    names.sort();
    plan.list = QFile::encodeName(names.join(u'\n')) + '\n';
    return true;
}

// Removes `name` in the folder `parent` and, for a folder, everything below it, never following a link.
bool removeAt(int parent, const char* name) {
    struct stat status {};
    if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(status.st_mode)) return ::unlinkat(parent, name, 0) == 0 || errno == ENOENT;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return ::unlinkat(parent, name, 0) == 0;  // no longer a folder: a link put in its place
    DIR* handle = ::fdopendir(folder);
    if (!handle) {
        ::close(folder);
        return false;
    }
    bool removed = true;
    std::vector<std::string> names;
    while (dirent* item = ::readdir(handle)) {
        if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0) names.emplace_back(item->d_name);
    }
    for (const std::string& entry : names) removed = removeAt(::dirfd(handle), entry.c_str()) && removed;
    ::closedir(handle);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && removed;
}

bool removeTree(const QString& path) {
    const QFileInfo info(path);
    const int parent = ::open(encoded(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return false;
    const bool removed = removeAt(parent, encoded(info.fileName()).constData());
    ::close(parent);
    return removed;
}

void removeOwnFolders(const QString& folder, const QString& treeName) {
    const int parent = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (parent < 0) return;
    std::vector<std::string> names;
    if (DIR* handle = ::fdopendir(::dup(parent))) {
        while (dirent* item = ::readdir(handle))
            if (isOwnFolderName(treeName, QFile::decodeName(item->d_name))) names.emplace_back(item->d_name);
        ::closedir(handle);
    }
    for (const std::string& name : names) removeAt(parent, name.c_str());
    ::close(parent);
}

// Removes the new files an interrupted install left in `folder` and in every folder below it,
// never following a link.
void removeOwnFiles(int folder, const QString& treeName) {
    std::vector<std::string> own;
    std::vector<std::string> folders;
    if (DIR* handle = ::fdopendir(::dup(folder))) {
        while (dirent* item = ::readdir(handle)) {
            if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
            struct stat status {};
            if (isOwnFileName(treeName, QFile::decodeName(item->d_name)))
                own.emplace_back(item->d_name);
            else if (::fstatat(folder, item->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode))
                folders.emplace_back(item->d_name);
        }
        ::closedir(handle);
    }
    for (const std::string& name : own) removeAt(folder, name.c_str());
    for (const std::string& name : folders) {
        const int below = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (below < 0) continue;
        removeOwnFiles(below, treeName);
        ::close(below);
    }
}

// A fresh folder name beside or inside a tree; the folder is made (mode 0700).
QString freshFolder(const QString& folder, const QString& prefix) {
    QByteArray pattern = encoded(folder + u'/' + prefix + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(pattern.data())) return {};
    return QFile::decodeName(pattern);
}

bool makeFolders(const QString& root, const QString& relative, mode_t mode = 0755) {
    std::error_code code;
    std::filesystem::create_directories(fsPath(root + u'/' + relative), code);
    if (!code) ::chmod(encoded(root + u'/' + relative).constData(), mode);
    return !code;
}

bool writeAll(int out, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(out, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool copyData(const QString& from, int out) {
    const int in = ::open(encoded(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    std::vector<char> block(1 << 16);
    bool copied = true;
    for (;;) {
        const ssize_t read = ::read(in, block.data(), block.size());
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) {
            copied = read == 0;
            break;
        }
        if (!writeAll(out, block.data(), static_cast<std::size_t>(read))) {
            copied = false;
            break;
        }
    }
    const int error = errno;
    ::close(in);
    errno = error;
    return copied;
}

// Whether the data written through `file` is on disk. A file system that cannot flush (EINVAL)
// has nothing more to offer.
bool flushed(int file) { return ::fsync(file) == 0 || errno == EINVAL; }

// A copy of a file or link that keeps its owner (when this process may set it), mode and times;
// with `flush`, the copy's data is on disk when it returns.
bool copyKeeping(const QString& from, const QString& to, const Entry& entry, bool flush = false) {
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (entry.kind == Entry::Link) {
        std::error_code code;
        const auto link = std::filesystem::read_symlink(fsPath(from), code);
        if (code || ::symlink(link.c_str(), target.constData()) != 0) return false;
        if (::geteuid() == 0) ::lchown(target.constData(), entry.owner, entry.group);
        return true;
    }
    if (entry.kind != Entry::File) return false;
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) return false;
    bool copied = copyData(from, out);
    if (copied) {
        if (::geteuid() == 0) (void)::fchown(out, entry.owner, entry.group);
        (void)::fchmod(out, entry.mode);
        struct stat status {};
        if (::lstat(source.constData(), &status) == 0) {
            const timespec times[2] = {status.st_atim, status.st_mtim};
            ::futimens(out, times);
        }
        copied = !flush || flushed(out);
    }
    const int error = errno;
    ::close(out);
    if (!copied) ::unlink(target.constData());
    errno = error;
    return copied;
}

// Writes a new file in `folder` under a name of the install's own (".<tree>.new-*"), with `mode`,
// filled by `fill`, and with its data on disk before anything renames it; its path, or empty with
// the reason in `detail`.
QString writeNewFile(const QString& folder, const QString& treeName, mode_t mode, const std::function<bool(int)>& fill,
                     QString* detail) {
    QByteArray path = encoded(folder + u'/' + newPrefix(treeName) + QStringLiteral("XXXXXX"));
    const int out = ::mkostemp(path.data(), O_CLOEXEC);
    if (out < 0) {
        refuse(detail, QStringLiteral("can't write a new file in %1: %2").arg(folder, errnoText(errno)));
        return {};
    }
    const bool written = fill(out) && ::fchmod(out, mode) == 0 && flushed(out);
    const int error = errno;
    if (::close(out) != 0 || !written) {
        ::unlink(path.constData());
        refuse(detail, QStringLiteral("can't write %1: %2").arg(QFile::decodeName(path), errnoText(error)));
        return {};
    }
    return QFile::decodeName(path);
}

// `content` written in `folder` under a name of the install's own, with `mode`; its path, or empty.
QString writeNewContent(const QString& folder, const QString& treeName, mode_t mode, const QByteArray& content,
                        QString* detail) {
    return writeNewFile(folder, treeName, mode, [&content](int out) {
        return writeAll(out, content.constData(), static_cast<std::size_t>(content.size()));
    }, detail);
}

// A link to `target` in `folder` under a name of the install's own; its path, or empty.
QString makeNewLink(const QString& folder, const QString& treeName, const std::filesystem::path& target, QString* detail) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + u'/' + newPrefix(treeName) +
                             QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36);
        if (::symlink(target.c_str(), encoded(path).constData()) == 0) return path;
        if (errno != EEXIST) break;
    }
    refuse(detail, QStringLiteral("can't make a new link in %1: %2").arg(folder, errnoText(errno)));
    return {};
}

// The new tree's file or link at `from`, written beside the place it goes to in `folder`.
QString writeNewEntry(const QString& from, const QString& folder, const QString& treeName, const Entry& entry,
                      QString* detail) {
    if (entry.kind == Entry::Link) {
        std::error_code code;
        const auto link = std::filesystem::read_symlink(fsPath(from), code);
        if (code) {
            refuse(detail, QStringLiteral("can't read the link %1: %2").arg(from, QString::fromStdString(code.message())));
            return {};
        }
        return makeNewLink(folder, treeName, link, detail);
    }
    if (entry.kind != Entry::File) {
        refuse(detail, QStringLiteral("can't copy %1: not a file").arg(from));
        return {};
    }
    QString why;
    const QString path = writeNewFile(folder, treeName, entry.mode, [&from](int out) { return copyData(from, out); }, &why);
    if (path.isEmpty()) refuse(detail, QStringLiteral("can't copy %1: %2").arg(from, why));
    return path;
}

void syncFolder(const QString& folder) {
    const int handle = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    ::fsync(handle);
    ::close(handle);
}

bool writeList(const QString& tree, const QByteArray& list, QString* detail) {
    QSaveFile file(QDir(tree).filePath(InstallChecks::fileListName()));
    if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size() || !file.commit())
        return refuse(detail, QStringLiteral("can't write the list of files: ") + file.errorString());
    QFile::setPermissions(QDir(tree).filePath(InstallChecks::fileListName()),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

// The new tree's entries written below `staging` (an empty folder), each file's data on disk as it
// is written; its folders are made for this process alone until finishFolders gives them their modes.
bool copyTree(const QString& source, const QString& staging, const Entries& fresh, QString* detail) {
    for (const auto& [path, entry] : fresh) {
        const QString from = source + u'/' + path;
        const QByteArray to = encoded(staging + u'/' + path);
        switch (entry.kind) {
        case Entry::Folder:
            if (::mkdir(to.constData(), 0700) != 0)
                return refuse(detail, QStringLiteral("can't make the folder %1: %2").arg(path, errnoText(errno)));
            break;
        case Entry::File: {
            const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (out < 0) return refuse(detail, QStringLiteral("can't write %1: %2").arg(path, errnoText(errno)));
            const bool copied = copyData(from, out) && ::fchmod(out, entry.mode) == 0 && flushed(out);
            const int error = errno;
            ::close(out);
            if (!copied) return refuse(detail, QStringLiteral("can't copy %1: %2").arg(path, errnoText(error)));
            break;
        }
        case Entry::Link: {
            std::error_code code;
            const auto link = std::filesystem::read_symlink(fsPath(from), code);
            if (code || ::symlink(link.c_str(), to.constData()) != 0)
                return refuse(detail, QStringLiteral("can't copy the link %1: %2").arg(path, errnoText(code ? code.value() : errno)));
            break;
        }
        case Entry::Other:
            return refuse(detail, QStringLiteral("can't copy %1: not a file, folder or link").arg(path));
        }
    }
    return true;
}

// Gives the new tree's folders below `staging` (`folders`, relative to it, and the top) their
// modes and flushes every one of them, deepest first, so that each name they hold is on disk. A
// folder this process may not read (a kept folder's mode) cannot be flushed and is left as it is.
bool finishFolders(const QString& staging, const std::set<QString>& folders, const Entries& fresh, mode_t topMode,
                   QString* detail) {
    std::vector<QString> order(folders.rbegin(), folders.rend());
    order.push_back(QString());
    for (const QString& path : order) {
        const QByteArray folder = encoded(path.isEmpty() ? staging : staging + u'/' + path);
        const auto brought = fresh.find(path);
        if (path.isEmpty()) ::chmod(folder.constData(), topMode);
        else if (brought != fresh.end()) ::chmod(folder.constData(), brought->second.mode);
        const int handle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (handle < 0) {
            if (errno == EACCES) continue;
            return refuse(detail, QStringLiteral("can't flush the folder %1: %2").arg(path, errnoText(errno)));
        }
        const bool done = flushed(handle);
        const int error = errno;
        ::close(handle);
        if (!done) return refuse(detail, QStringLiteral("can't flush the folder %1: %2").arg(path, errnoText(error)));
    }
    return true;
}

bool swap(const QString& source, const QString& target, const Plan& plan, const Rewritten& rewritten, QString* detail) {
    const QFileInfo info(target);
    const QString staging = freshFolder(info.absolutePath(), stagingPrefix(info.fileName()));
    if (staging.isEmpty()) return refuse(detail, QStringLiteral("cannot make a staging folder beside the target"));
    const auto failure = [&](const QString& why) {
        removeTree(staging);
        return refuse(detail, why);
    };
    QString why;
    if (!copyTree(source, staging, plan.fresh, &why)) return failure(QStringLiteral("copy failed: ") + why);
    // The files the result holds with other content than the new tree's, before anyone can see them.
    for (const auto& [path, content] : rewritten) {
        const auto entry = plan.fresh.find(path);
        if (entry == plan.fresh.end() || entry->second.kind != Entry::File) continue;
        const QString staged = staging + u'/' + path;
        const QString written = writeNewContent(QFileInfo(staged).path(), info.fileName(), entry->second.mode, content, &why);
        if (written.isEmpty()) return failure(why);
        if (::rename(encoded(written).constData(), encoded(staged).constData()) != 0) {
            const int error = errno;
            ::unlink(encoded(written).constData());
            return failure(QStringLiteral("can't write %1: %2").arg(path, errnoText(error)));
        }
    }
    for (const QString& folder : plan.keptFolders) {
        const Entry& entry = plan.old.at(folder);
        const QByteArray path = encoded(staging + u'/' + folder);
        if (::mkdir(path.constData(), entry.mode) != 0 && errno != EEXIST)
            return failure(QStringLiteral("can't keep the folder %1: %2").arg(folder, errnoText(errno)));
        ::chmod(path.constData(), entry.mode);
        if (::geteuid() == 0) ::lchown(path.constData(), entry.owner, entry.group);
    }
    for (const QString& path : plan.kept) {
        const QString from = target + u'/' + path;
        const QString to = staging + u'/' + path;
        // The same file under a second name: nothing about it changes.
        if (::linkat(AT_FDCWD, encoded(from).constData(), AT_FDCWD, encoded(to).constData(), 0) == 0) continue;
        if (!copyKeeping(from, to, plan.old.at(path), true))
            return failure(QStringLiteral("can't keep %1: %2").arg(path, errnoText(errno)));
    }
    if (!writeList(staging, plan.list, detail)) return failure(detail ? *detail : QString());
    // Every name of the copy on disk, and its folders' modes given, before the exchange makes it
    // the tree: a power cut after the exchange must not find names without their data.
    std::set<QString> folders = plan.keptFolders;
    for (const auto& [path, entry] : plan.fresh)
        if (entry.kind == Entry::Folder) folders.insert(path);
    struct stat top {};
    const mode_t topMode = ::stat(encoded(source).constData(), &top) == 0 ? top.st_mode & 07777 : mode_t(0755);
    if (!finishFolders(staging, folders, plan.fresh, topMode, &why)) return failure(why);

    if (::renameat2(AT_FDCWD, encoded(staging).constData(), AT_FDCWD, encoded(target).constData(), RENAME_EXCHANGE) == 0) {
        syncFolder(info.absolutePath());
        // The staging folder's name now holds the old tree.
        if (!removeTree(staging) && detail) *detail = QStringLiteral("the old tree was not fully removed: ") + staging;
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != ENOTSUP)
        return failure(QStringLiteral("cannot exchange the trees: ") + errnoText(errno));
    // A file system without the exchange: two renames.
    const QString aside = freshFolder(info.absolutePath(), oldPrefix(info.fileName()));
    if (aside.isEmpty() || ::rmdir(encoded(aside).constData()) != 0)
        return failure(QStringLiteral("cannot name a folder for the old tree"));
    if (::rename(encoded(target).constData(), encoded(aside).constData()) != 0)
        return failure(QStringLiteral("cannot move the old tree aside: ") + errnoText(errno));
    if (::rename(encoded(staging).constData(), encoded(target).constData()) != 0) {
        const int error = errno;
        ::rename(encoded(aside).constData(), encoded(target).constData());
        return failure(QStringLiteral("cannot move the new tree into place: ") + errnoText(error));
    }
    syncFolder(info.absolutePath());
    if (!removeTree(aside) && detail) *detail = QStringLiteral("the old tree was not fully removed: ") + aside;
    return true;
}

// In place, every path of the tree holds a whole file at every moment: each new file is written
// beside its place under a name of the install's own and renamed over the old one, which stays
// linked (or copied) into the backup folder until the install has finished. A kill at any moment
// leaves the old version's program, or the new one's: the programs (files with an execute bit)
// are replaced after every other file, the application's own program last, and the old version's
// files the new one no longer has are removed only after them. Until the end the list names the
// files of both versions, so the next install replaces or removes whatever of either it finds; it
// removes the leftovers first.
bool inPlace(const QString& source, const QString& target, const Plan& plan, const Rewritten& rewritten,
             const QString& program, QString* detail) {
    const QString treeName = QFileInfo(target).fileName();
    const QString backup = freshFolder(target, oldPrefix(treeName));
    if (backup.isEmpty()) return refuse(detail, QStringLiteral("cannot make a folder for the old files inside the target"));
    struct Step {
        // Made: nothing was there. Replaced: the old entry is linked (or copied) into the backup.
        // MovedAside: the old entry was moved into the backup. FolderRemoved: an emptied folder.
        enum Kind { Made, Replaced, MovedAside, FolderRemoved } kind;
        QString path;
        mode_t mode = 0755;
    };
    std::vector<Step> steps;
    std::set<QString> changedFolders;
    const auto undo = [&]() {
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            const QByteArray path = encoded(target + u'/' + step->path);
            switch (step->kind) {
            case Step::Made:
                if (::rmdir(path.constData()) != 0) ::unlink(path.constData());
                break;
            case Step::Replaced:
            case Step::MovedAside:
                ::rename(encoded(backup + u'/' + step->path).constData(), path.constData());
                break;
            case Step::FolderRemoved:
                ::mkdir(path.constData(), step->mode);
                break;
            }
        }
        removeTree(backup);
    };
    const auto failure = [&](const QString& why) {
        undo();
        return refuse(detail, why);
    };
    const auto exists = [&](const QString& path) {
        struct stat status {};
        return ::lstat(encoded(target + u'/' + path).constData(), &status) == 0;
    };
    const auto folderOf = [](const QString& path) {
        const QString folder = QFileInfo(path).path();
        return folder == QLatin1String(".") ? QString() : folder;
    };
    const auto backupFolderFor = [&](const QString& path) { return makeFolders(backup, folderOf(path), 0700); };
    const auto moveAside = [&](const QString& path) {
        if (!backupFolderFor(path)) return false;
        if (::rename(encoded(target + u'/' + path).constData(), encoded(backup + u'/' + path).constData()) != 0) return false;
        steps.push_back({Step::MovedAside, path});
        changedFolders.insert(QFileInfo(target + u'/' + path).path());
        return true;
    };
    // The old entry stays whole at its path: a second name for it in the backup.
    const auto keepInBackup = [&](const QString& path, const Entry& entry) {
        if (!backupFolderFor(path)) return false;
        const QByteArray from = encoded(target + u'/' + path);
        if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, encoded(backup + u'/' + path).constData(), 0) == 0) return true;
        return copyKeeping(target + u'/' + path, backup + u'/' + path, entry);
    };
    // Renames the new entry `written` over `path`; the old entry there, if any, is kept in the backup first.
    const auto putInPlace = [&](const QString& written, const QString& path, const Entry* old) -> bool {
        if (old && !keepInBackup(path, *old)) {
            const int error = errno;
            ::unlink(encoded(written).constData());
            return failure(QStringLiteral("can't keep the old %1: %2").arg(path, errnoText(error)));
        }
        if (::rename(encoded(written).constData(), encoded(target + u'/' + path).constData()) != 0) {
            const int error = errno;
            ::unlink(encoded(written).constData());
            return failure(QStringLiteral("can't replace %1: %2").arg(path, errnoText(error)));
        }
        steps.push_back({old ? Step::Replaced : Step::Made, path});
        changedFolders.insert(QFileInfo(target + u'/' + path).path());
        return true;
    };
    const auto writeList = [&](const QByteArray& list) -> bool {
        QString why;
        const QString written = writeNewFile(target, treeName, 0644, [&list](int out) {
            return writeAll(out, list.constData(), static_cast<std::size_t>(list.size()));
        }, &why);
        if (written.isEmpty()) return failure(QStringLiteral("can't write the list of files: ") + why);
        if (::rename(encoded(written).constData(), encoded(target + u'/' + InstallChecks::fileListName()).constData()) != 0) {
            const int error = errno;
            ::unlink(encoded(written).constData());
            return failure(QStringLiteral("can't write the list of files: ") + errnoText(error));
        }
        return true;
    };

    // First the list of both versions' files: whatever a kill leaves, the next install knows it.
    const QString listName = InstallChecks::fileListName();
    {
        QStringList names;
        for (const QString& path : plan.listed) names << path;
        for (const QString& path : QFile::decodeName(plan.list).split(u'\n', Qt::SkipEmptyParts))
            if (!plan.listed.count(path)) names << path;
        names.sort();
        const auto old = plan.old.find(listName);
        const bool there = old != plan.old.end() && exists(listName);
        if (there && !keepInBackup(listName, old->second))
            return failure(QStringLiteral("can't keep the old list of files: ") + errnoText(errno));
        if (!writeList(QFile::encodeName(names.join(u'\n')) + '\n')) return false;
        steps.push_back({there ? Step::Replaced : Step::Made, listName});
    }

    // The new tree's folders, parents first.
    std::vector<QString> files;
    std::vector<QString> programs;
    for (const auto& [path, entry] : plan.fresh) {
        if (path == listName) continue;
        if (entry.kind != Entry::Folder) {
            (entry.kind == Entry::File && (entry.mode & 0111) ? programs : files).push_back(path);
            continue;
        }
        const auto old = plan.old.find(path);
        const bool there = old != plan.old.end() && exists(path);
        if (there && old->second.kind == Entry::Folder) continue;
        if (there && !moveAside(path)) return failure(QStringLiteral("can't move %1 aside: %2").arg(path, errnoText(errno)));
        if (::mkdir(encoded(target + u'/' + path).constData(), entry.mode) != 0)
            return failure(QStringLiteral("can't make the folder %1: %2").arg(path, errnoText(errno)));
        steps.push_back({Step::Made, path});
        changedFolders.insert(QFileInfo(target + u'/' + path).path());
    }
    // Then its files and links, the programs last, and last of them the one that starts the
    // application: a kill leaves the new program with the helpers of its own version. The old
    // program keeps a helper of its own version only where the new version brings that helper
    // under another name (the old one goes after the program); one of the same name is the new
    // version's from the moment it is replaced.
    std::stable_partition(programs.begin(), programs.end(), [&program](const QString& path) { return path != program; });
    files.insert(files.end(), programs.begin(), programs.end());
    for (const QString& path : files) {
        const Entry& entry = plan.fresh.at(path);
        const auto old = plan.old.find(path);
        const bool there = old != plan.old.end() && exists(path);
        // A folder where the new version has a file: it cannot stay whole, it goes aside.
        const bool folderThere = there && old->second.kind == Entry::Folder;
        if (folderThere && !moveAside(path)) return failure(QStringLiteral("can't move %1 aside: %2").arg(path, errnoText(errno)));
        QString why;
        const QString folder = QFileInfo(target + u'/' + path).path();
        const auto replacement = entry.kind == Entry::File ? rewritten.find(path) : rewritten.end();
        const QString written = replacement != rewritten.end()
                                    ? writeNewContent(folder, treeName, entry.mode, replacement->second, &why)
                                    : writeNewEntry(source + u'/' + path, folder, treeName, entry, &why);
        if (written.isEmpty()) return failure(why);
        if (!putInPlace(written, path, there && !folderThere ? &old->second : nullptr)) return false;
    }
    // The old version's files the new one no longer has.
    for (const QString& path : plan.listed) {
        if (plan.fresh.count(path) || path == listName) continue;
        const auto old = plan.old.find(path);
        if (old == plan.old.end() || old->second.kind == Entry::Folder || !exists(path)) continue;
        if (!moveAside(path)) return failure(QStringLiteral("can't remove %1: %2").arg(path, errnoText(errno)));
    }
    // Folders that held only such files, deepest first.
    for (auto it = plan.old.rbegin(); it != plan.old.rend(); ++it) {
        const auto& [path, entry] = *it;
        if (entry.kind != Entry::Folder || plan.fresh.count(path) || plan.keptFolders.count(path)) continue;
        if (::rmdir(encoded(target + u'/' + path).constData()) == 0) {
            steps.push_back({Step::FolderRemoved, path, entry.mode});
            changedFolders.insert(QFileInfo(target + u'/' + path).path());
        }
    }
    // The new files' names on disk before the list says the install has finished.
    for (const QString& folder : changedFolders) syncFolder(folder);
    if (!writeList(plan.list)) return false;
    syncFolder(target);
    if (!removeTree(backup) && detail) *detail = QStringLiteral("the old files were not fully removed: ") + backup;
    return true;
}

}  // namespace

void removeLeftovers(const QString& target) {
    const QFileInfo info(QFileInfo(target).absoluteFilePath());
    removeOwnFolders(info.absolutePath(), info.fileName());
    removeOwnFolders(info.absoluteFilePath(), info.fileName());
    const int tree = ::open(encoded(info.absoluteFilePath()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (tree < 0) return;
    removeOwnFiles(tree, info.fileName());
    ::close(tree);
}

bool replace(const QString& source, const QString& target, InstallChecks::Method method, QString* detail,
             const Rewritten& rewritten, const QString& program, const Versioned& versioned) {
    const QString from = QFileInfo(source).absoluteFilePath();
    const QString to = QFileInfo(target).absoluteFilePath();
    removeLeftovers(to);
    Plan plan;
    if (!makePlan(from, to, versioned, plan, detail)) return false;
    if (detail) detail->clear();
    return method == InstallChecks::Swap ? swap(from, to, plan, rewritten, detail)
                                          : inPlace(from, to, plan, rewritten, program, detail);
}

}  // namespace SoftwareUpdate::TreeReplace
