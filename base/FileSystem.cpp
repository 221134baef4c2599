#include "base/FileSystem.h"

#include "base/Log.h"
#include "base/linux/FileManager.h"

#include "velmora/util/Filesystem.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>
#include <QUrl>

#include <filesystem>
#include <string>
#include <system_error>

namespace Base {

using velmora::utils::Filesystem;

namespace {

Filesystem::path toPath(const QString& text) { return Filesystem::path(text.toStdString()); }
QString fromPath(const Filesystem::path& path) { return QString::fromStdString(path.string()); }

QDir::Filters entryFilters(bool recursive) {
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (recursive) filters |= QDir::Dirs;
    return filters;
}

bool isLink(const QFileInfo& info) { return info.isSymbolicLink(); }

namespace stdfs = std::filesystem;

stdfs::path toNative(const QString& path) { return stdfs::path(QFile::encodeName(path).toStdString()); }

// The path without separators or "." components at its end: "link/" and "link/." then name the
// link itself, not the folder it points to (the system follows a link before a trailing slash).
QString withoutTrailingDots(QString path) {
    for (;;) {
        if (path.size() > 1 && path.endsWith(u'/')) {
            path.chop(1);
        } else if (path.size() > 2 && path.endsWith(QStringLiteral("/."))) {
            path.chop(2);
        } else {
            return path;
        }
    }
}

// The directory entry a path names: its folder resolved through links and "..", its last name
// kept as it is, so that a link is named and not followed. Parts that do not exist yet stay as
// written (cleaned).
stdfs::path entryOf(const QString& path) {
    std::error_code error;
    // ".." is resolved on disk, not by the text: "dir/link/.." is the folder holding the link's target.
    const stdfs::path absolute = stdfs::absolute(toNative(path), error);
    if (error) return {};
    const stdfs::path name = absolute.filename();
    if (name.empty() || name == "." || name == "..") {
        const stdfs::path whole = stdfs::weakly_canonical(absolute, error);
        return error ? absolute.lexically_normal() : whole;
    }
    const stdfs::path folder = stdfs::weakly_canonical(absolute.parent_path(), error);
    return error ? absolute.lexically_normal() : folder / name;
}

// A path resolved through every link, its own last name included; parts that do not exist yet
// stay as written (cleaned).
stdfs::path resolved(const QString& path) {
    std::error_code error;
    const stdfs::path absolute = stdfs::absolute(toNative(path), error);
    if (error) return {};
    stdfs::path result = stdfs::weakly_canonical(absolute, error);
    if (error) return absolute.lexically_normal();
    // weakly_canonical keeps a trailing separator of its input; compare without it.
    if (!result.has_filename() && result.has_relative_path()) result = result.parent_path();
    return result;
}

// Whether `inner` is `outer` itself or lies somewhere below it.
bool isWithin(const stdfs::path& inner, const stdfs::path& outer) {
    if (inner.empty() || outer.empty()) return false;
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// Copying a file or link onto the entry it is, or onto the file it stands for, would remove the
// source before reading it.
bool isSameFile(const QString& source, const QString& target) {
    const stdfs::path sourceEntry = entryOf(source);
    if (!sourceEntry.empty() && sourceEntry == entryOf(target)) return true;
    std::error_code error;
    return stdfs::equivalent(toNative(source), toNative(target), error) && !error;
}

}  // namespace

QString FileSystem::generateFilePath(const QString& directory, const QString& filename, const QString& ext) {
    return fromPath(Filesystem::generateFilePath(toPath(directory), filename.toStdWString(), ext.toStdWString()));
}

QString FileSystem::generateUniqueFilePath(const QString& directory, const QString& filename, const QString& ext) {
    return fromPath(Filesystem::generateUniqueFilePath(toPath(directory), filename.toStdWString(), ext.toStdWString()));
}

void FileSystem::releaseUniqueFilePath(const QString& path) {
    if (!path.isEmpty()) Filesystem::releaseUniqueFilePath(toPath(path));
}

QString FileSystem::cropFileNameToOsLimits(const QString& filePath, const QString& protectedTail) {
    return fromPath(Filesystem::cropFileNameToOsLimits(toPath(filePath), toPath(protectedTail)));
}

QString FileSystem::generatePartFilePath(const QString& path) {
    const QString result = fromPath(Filesystem::generatePartFilePath(toPath(path)));
    if (result.isEmpty()) {
        Log::error(QStringLiteral("FileSystem::generatePartFilePath"),
                   QStringLiteral("Failed to generate part file path for '%1'. Path too long.").arg(path));
    }
    return result;
}

QString FileSystem::filterInvalidSymbols(const QString& name, bool directory) {
    return QString::fromStdWString(Filesystem::filterInvalidSymbols(name.toStdWString(), directory));
}

QString FileSystem::trimFileNameIndex(const QString& fileName) {
    return QString::fromStdWString(Filesystem::trimFileNameIndex(fileName.toStdWString()));
}

QString FileSystem::cropBaseName(const QString& basename, int extraSymbols) {
    // Counted in UTF-16 units, as the text is; never splits a surrogate pair.
    return QString::fromStdWString(Filesystem::cropBaseNameUtf16(basename.toStdWString(), extraSymbols));
}

int FileSystem::countExtraSymbols(const QString& directoryPath, const QStringList& fileNames) {
    std::vector<std::wstring> names;
    names.reserve(fileNames.size());
    for (const QString& name : fileNames) names.push_back(name.toStdWString());
    return Filesystem::countExtraSymbols(toPath(directoryPath), names);
}

bool FileSystem::exists(const QString& path) { return Filesystem::exists(toPath(path)); }

QString FileSystem::validateDirBaseName(const QString& dirName) {
    QString name = filterInvalidSymbols(dirName, true);
    if (name.size() > maxNameLength()) name = cropBaseName(name, int(name.size()) - maxNameLength());
    return name;
}

int FileSystem::maxPathLength() { return Filesystem::maxPathLength(); }
int FileSystem::maxNameLength() { return Filesystem::maxNameLength(); }
int FileSystem::maxSelectablePathLength() { return Filesystem::maxSelectablePathLength(); }
int FileSystem::recommendedMaxPathLength() { return Filesystem::recommendedMaxPathLength(); }

QString FileSystem::filterUnicode(const QString& text) { return text.normalized(QString::NormalizationForm_KD); }

QString FileSystem::normaliseFilePath(const QString& path) {
    if (path.isEmpty()) return {};
    QString result = QDir::fromNativeSeparators(path);
    if (QDir::isRelativePath(result)) result = QDir::current().absoluteFilePath(result);
    return QDir::toNativeSeparators(QDir::cleanPath(result)).toCaseFolded();
}

QString FileSystem::location(QStandardPaths::StandardLocation location, bool isWritable, bool makeDirectory) {
    QString result;
    if (isWritable) {
        result = QStandardPaths::writableLocation(location);
        if (!result.isEmpty()) result = QDir(result).absoluteFilePath(QCoreApplication::applicationName());
    } else {
        const QStringList locations = QStandardPaths::standardLocations(location);
        if (!locations.isEmpty()) result = locations.first();
    }
    if (makeDirectory && !result.isEmpty() && !QDir().mkpath(result)) result.clear();
    return result;
}

QString FileSystem::customLocation(Location location, const QString& subDirectory) {
    if (location != ResourcesLocation) return {};
    // The desktop entry's base name is the application id; a program that names none (a tool, a
    // test) is known by its application name.
    QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty()) id = QCoreApplication::applicationName();
    QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + id;
    if (!subDirectory.isEmpty()) path += QLatin1Char('/') + subDirectory;
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool FileSystem::copy(const QString& source, const QString& target, bool overwrite, bool recursive) {
    const QString from = withoutTrailingDots(source);
    const QString to = withoutTrailingDots(target);
    const QFileInfo info(from);
    if (!info.exists() && !isLink(info)) {
        Log::error(QStringLiteral("FileSystem::copy"), QStringLiteral("Failed to copy '%1'. File doesn't exist").arg(source));
        return false;
    }
    if (!info.isDir() || isLink(info)) {
        // Refused before anything is touched: replacing the target would delete the source.
        if (isSameFile(from, to)) {
            Log::error(QStringLiteral("FileSystem::copy"),
                       QStringLiteral("Failed to copy '%1' to '%2'. The target is the source itself").arg(source, target));
            return false;
        }
        const QFileInfo targetInfo(to);
        if (overwrite && (targetInfo.exists() || isLink(targetInfo))) {
            if (!isLink(targetInfo) && !(targetInfo.permissions() & QFileDevice::WriteOwner)) {
                QFile::setPermissions(to, targetInfo.permissions() | QFileDevice::WriteOwner);
            }
            if (!QFile::remove(to)) return false;
            const QFileInfo after(to);
            if ((after.exists() || isLink(after)) && !QFile::remove(to)) return false;
        }
        if (isLink(info)) {
            // Re-created, not followed; a link into its own folder stays relative.
            QString linkTarget = info.symLinkTarget();
            const QString prefix = info.absolutePath() + u'/';
            if (linkTarget.startsWith(prefix)) linkTarget = linkTarget.mid(prefix.size());
            return QFile::link(linkTarget, to);
        }
        return QFile::copy(from, to);
    }
    // A folder copied into itself or one of its sub-folders would copy its own copies for ever.
    if (isWithin(resolved(to), resolved(from))) {
        Log::error(QStringLiteral("FileSystem::copy"),
                   QStringLiteral("Failed to copy '%1' to '%2'. The target lies inside the source").arg(source, target));
        return false;
    }
    if (!QDir().mkpath(to)) return false;
    const QDir sourceDir(from);
    const QDir targetDir(to);
    const QStringList entries = sourceDir.entryList(entryFilters(recursive), QDir::Unsorted);
    for (const QString& entry : entries) {
        if (!copy(sourceDir.filePath(entry), targetDir.filePath(entry), overwrite, recursive)) return false;
    }
    return true;
}

bool FileSystem::remove(const QString& path, bool contentOnly, bool recursive) {
    // "link/" names the link, not the folder behind it: a link is removed as a link.
    const QString entry = withoutTrailingDots(path);
    const QFileInfo info(entry);
    if (!info.exists() && !isLink(info)) {
        Log::error(QStringLiteral("FileSystem::remove"), QStringLiteral("Failed to remove '%1'. File doesn't exist").arg(path));
        return false;
    }
    // A link is removed itself, never what it points to.
    if (!info.isDir() || isLink(info)) return QFile::remove(entry);
    QDir dir(entry);
    if (recursive && !contentOnly) return dir.removeRecursively();
    const QStringList entries = dir.entryList(entryFilters(recursive), QDir::Unsorted);
    for (const QString& name : entries) {
        if (!remove(dir.filePath(name), false, recursive)) return false;
    }
    if (contentOnly) return true;
    return QDir().rmdir(entry);
}

QStringList FileSystem::readLines(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Log::error(QStringLiteral("FileSystem::readLines"), QStringLiteral("Failed to read from '%1'.").arg(filePath));
        return {};
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!stream.atEnd()) lines.append(stream.readLine());
    return lines;
}

QString FileSystem::readText(const QString& filePath) { return readLines(filePath).join(QString()); }

bool FileSystem::writeToFile(const QString& filePath, const QString& text) {
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        Log::error(QStringLiteral("FileSystem::writeToFile"), QStringLiteral("Failed to open '%1'.").arg(filePath));
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        Log::error(QStringLiteral("FileSystem::writeToFile"), QStringLiteral("Failed to write '%1'.").arg(filePath));
        return false;
    }
    return true;
}

void FileSystem::show(const QString& path) {
    if (!exists(path)) {
        Log::error(QStringLiteral("FileSystem::show"), QStringLiteral("Failed to show '%1'. File doesn't exist").arg(path));
        return;
    }
    if (!Filesystem::isDir(toPath(path)) && !QFileInfo(path).isDir()) {
        Linux::FileManager::showItem(path);
    } else {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
}

void FileSystem::open(const QString& path) {
    if (!exists(path)) {
        Log::error(QStringLiteral("FileSystem::open"), QStringLiteral("Failed to open '%1'. File doesn't exist").arg(path));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace Base
