// File and folder helpers of the Qt layers: standard and custom locations, file names and paths
// within the system's limits that do not collide (through the SDK's rules and its process-wide
// reservation of unique paths), copying and removing trees, small text files, and showing or
// opening a path with the desktop. Every text is handled as Unicode; no state of its own, so the
// operations may be called from any thread (show and open from the main thread).
#pragma once

#include <QObject>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace Base {

class FileSystem : public QObject {
    Q_OBJECT
public:
    enum Location { ResourcesLocation = 0 };
    Q_ENUM(Location)

    explicit FileSystem(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString generateFilePath(const QString& directory, const QString& filename,
                                                const QString& ext = QString());
    // A path that neither exists nor is held by another caller of this process; it stays reserved
    // until releaseUniqueFilePath. Empty when none can be found within the limits.
    Q_INVOKABLE static QString generateUniqueFilePath(const QString& directory, const QString& filename = QString(),
                                                      const QString& ext = QString());
    // Gives a path of generateUniqueFilePath back (after writing it, or when giving up on it).
    Q_INVOKABLE static void releaseUniqueFilePath(const QString& path);
    Q_INVOKABLE static QString cropFileNameToOsLimits(const QString& filePath, const QString& protectedTail);
    Q_INVOKABLE static QString generatePartFilePath(const QString& path);
    Q_INVOKABLE static QString filterInvalidSymbols(const QString& name, bool directory = false);
    Q_INVOKABLE static QString trimFileNameIndex(const QString& fileName);
    Q_INVOKABLE static QString cropBaseName(const QString& basename, int extraSymbols);
    Q_INVOKABLE static int countExtraSymbols(const QString& directoryPath, const QStringList& fileNames);
    Q_INVOKABLE static bool exists(const QString& path);
    Q_INVOKABLE static QString validateDirBaseName(const QString& dirName);
    Q_INVOKABLE static int maxPathLength();
    Q_INVOKABLE static int maxNameLength();
    Q_INVOKABLE static int maxSelectablePathLength();
    Q_INVOKABLE static int recommendedMaxPathLength();

    static QString filterUnicode(const QString& text);
    static QString normaliseFilePath(const QString& path);

    // isWritable: the writable location with the application name appended; otherwise the first
    // standard location. makeDirectory: created with its parents, empty when that fails.
    Q_INVOKABLE static QString location(QStandardPaths::StandardLocation location, bool isWritable = false,
                                        bool makeDirectory = false);
    // ResourcesLocation: the data folder "<program folder>/../share/<id>[/subDirectory]", the id
    // being QGuiApplication::desktopFileName (the application id) or else the application name;
    // the build tree mirrors the installed one. Empty for any other value.
    Q_INVOKABLE static QString customLocation(Base::FileSystem::Location location, const QString& subDirectory = QString());

    Q_INVOKABLE static bool copy(const QString& source, const QString& target, bool overwrite = false,
                                 bool recursive = true);
    Q_INVOKABLE static bool remove(const QString& path, bool contentOnly = false, bool recursive = true);
    Q_INVOKABLE static QStringList readLines(const QString& filePath);
    Q_INVOKABLE static QString readText(const QString& filePath);
    // Written to a temporary file beside the target and renamed into place.
    Q_INVOKABLE static bool writeToFile(const QString& filePath, const QString& text);
    // A file is revealed (selected) in the file manager; a folder is opened.
    Q_INVOKABLE static void show(const QString& path);
    Q_INVOKABLE static void open(const QString& path);
};

}  // namespace Base
