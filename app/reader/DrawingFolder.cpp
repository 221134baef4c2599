// A drawing's files kept to its folder (DrawingFolder.h), through a handler of Qt's file engines:
// Qt asks each handler for the engine of every file it is about to open or look at, before its own.
#include "app/reader/DrawingFolder.h"

#include <QDir>
#include <QFile>
#include <QtCore/private/qabstractfileengine_p.h>

#include <climits>
#include <cstdlib>
#include <mutex>

namespace PictureReader {

namespace {

// A file refused: it cannot be opened and does not exist, whatever is at its path.
class RefusedFile final : public QAbstractFileEngine {
public:
    explicit RefusedFile(const QString& name) : name_(name) {}

    bool open(QIODevice::OpenMode, std::optional<QFile::Permissions>) override {
        setError(QFile::PermissionsError, QStringLiteral("not a file the drawing may read"));
        return false;
    }
    FileFlags fileFlags(FileFlags) const override { return {}; }
    QString fileName(FileName) const override { return name_; }
    void setFileName(const QString& name) override { name_ = name; }

private:
    QString name_;
};

// Whether `path` is `folder` or lies below it (both without a trailing slash, but the root).
bool within(const QByteArray& path, const QByteArray& folder) {
    if (folder.isEmpty() || !path.startsWith(folder)) return false;
    return path.size() == folder.size() || folder.endsWith('/') || path.at(folder.size()) == '/';
}

QByteArray canonical(const QByteArray& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}

// The drawing's path as given and made absolute, its folder as a path and canonical; all empty for a
// pasted drawing. Worked out as strings but the canonical folder, before any handler is registered.
struct Paths {
    QByteArray drawing;
    QByteArray absoluteDrawing;
    QByteArray folder;
    QByteArray canonicalFolder;
};

Paths pathsOf(const QString& drawing) {
    Paths paths;
    if (drawing.isEmpty()) return paths;
    const QString absolute = QDir::cleanPath(QDir::isAbsolutePath(drawing) ? drawing : QDir::currentPath() + u'/' + drawing);
    const qsizetype slash = absolute.lastIndexOf(u'/');
    paths.drawing = QFile::encodeName(drawing);
    paths.absoluteDrawing = QFile::encodeName(absolute);
    paths.folder = QFile::encodeName(slash > 0 ? absolute.left(slash) : QStringLiteral("/"));
    paths.canonicalFolder = canonical(paths.folder);
    return paths;
}

}  // namespace

class DrawingFolder::Handler final : public QAbstractFileEngineHandler {
public:
    // Registered with Qt as it is made: what it goes by is worked out before.
    explicit Handler(const Paths& paths) : paths_(paths) {}

    QAbstractFileEngine* create(const QString& fileName) const override {
        // An empty name opens nothing; the drawing's own file is opened as it was given, also
        // where it is a link to a file elsewhere.
        if (fileName.isEmpty()) return nullptr;
        const QByteArray path = QFile::encodeName(fileName);
        if (!paths_.drawing.isEmpty() && (path == paths_.drawing || path == paths_.absoluteDrawing)) return nullptr;
        QString reason;
        if (allowed(fileName, path, reason)) return nullptr;
        {
            std::lock_guard lock(mutex_);
            if (refusal_.isEmpty()) refusal_ = reason;
        }
        return new RefusedFile(fileName);
    }

    QString takeRefusal() {
        std::lock_guard lock(mutex_);
        QString reason;
        reason.swap(refusal_);
        return reason;
    }

private:
    bool allowed(const QString& fileName, const QByteArray& path, QString& reason) const {
        if (paths_.drawing.isEmpty()) {
            reason = QStringLiteral("a pasted drawing has no folder to read pictures from");
            return false;
        }
        if (paths_.canonicalFolder.isEmpty()) {
            reason = QStringLiteral("the drawing's folder cannot be resolved");
            return false;
        }
        if (!path.startsWith('/')) {
            reason = QStringLiteral("not a path in the drawing's folder");
            return false;
        }
        const QByteArray resolved = canonical(path);
        if (!resolved.isEmpty()) {
            if (within(resolved, paths_.canonicalFolder)) return true;
            reason = QStringLiteral("outside the drawing's folder");
            return false;
        }
        // Nothing is there (or the way there cannot be followed): refused all the same, said to lie
        // outside only where its path leads out.
        const QByteArray lexical = QFile::encodeName(QDir::cleanPath(fileName));
        if (!within(lexical, paths_.folder) && !within(lexical, paths_.canonicalFolder))
            reason = QStringLiteral("outside the drawing's folder");
        return false;
    }

    const Paths paths_;
    mutable std::mutex mutex_;
    mutable QString refusal_;
};

DrawingFolder::DrawingFolder(const QString& drawing) : handler_(std::make_unique<Handler>(pathsOf(drawing))) {}

DrawingFolder::~DrawingFolder() = default;

QString DrawingFolder::takeRefusal() { return handler_->takeRefusal(); }

}  // namespace PictureReader
