// The picture's file opened once (InputFile.h), and a handler of Qt's file engines that answers for
// its path with that open file.
#include "app/reader/InputFile.h"
#include "app/reader/FileKind.h"

#include <QDir>
#include <QFile>
#include <QtCore/private/qabstractfileengine_p.h>
#include <QtCore/private/qfsfileengine_p.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace PictureReader {

namespace {

// The open file, read anew from its start through its descriptor's name: the same file, at an
// offset of its own. Its names are those of its path (an engine given an open file forgets them).
class OpenedInput final : public QFSFileEngine {
public:
    OpenedInput(const QString& name, QByteArray descriptorPath) : QFSFileEngine(name), names_(name), descriptorPath_(std::move(descriptorPath)) {}

    bool open(QIODevice::OpenMode mode, std::optional<QFile::Permissions>) override {
        if (mode & (QIODevice::WriteOnly | QIODevice::Append | QIODevice::Truncate)) {
            setError(QFile::OpenError, QStringLiteral("the picture's file is only read"));
            return false;
        }
        // Without waiting, as the file was first opened (a lease another program holds on it would
        // hold an open that waits).
        const int fd = ::open(descriptorPath_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            setError(QFile::OpenError, systemErrorText(errno));
            return false;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return QFSFileEngine::open(mode | QIODevice::Unbuffered, fd, QFile::AutoCloseHandle);
    }
    QString fileName(FileName kind) const override { return names_.fileName(kind); }
    FileFlags fileFlags(FileFlags type) const override { return names_.fileFlags(type); }
    void setFileName(const QString& name) override {
        names_.setFileName(name);
        QFSFileEngine::setFileName(name);
    }

private:
    QFSFileEngine names_;
    const QByteArray descriptorPath_;
};

}  // namespace

class InputFile::Handler final : public QAbstractFileEngineHandler {
public:
    // Registered with Qt as it is made (which asks it for the files it looks at): what it goes by
    // is worked out before.
    Handler(const QString& path, const QString& absolute, QByteArray descriptorPath)
        : path_(path), absolute_(absolute), descriptorPath_(std::move(descriptorPath)) {}

    QAbstractFileEngine* create(const QString& fileName) const override {
        if (fileName != path_ && fileName != absolute_) return nullptr;
        return new OpenedInput(fileName, descriptorPath_);
    }

private:
    const QString path_;
    const QString absolute_;
    const QByteArray descriptorPath_;
};

InputFile::InputFile(const QString& path) {
    const OpenedUserFile opened = openUserFile(QFile::encodeName(path));
    descriptor_ = opened.descriptor;
    why_ = opened.why;
    if (descriptor_ < 0) return;
    const QString absolute = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path);
    handler_ = std::make_unique<Handler>(path, absolute, QFile::encodeName(descriptorPath()));
}

InputFile::~InputFile() {
    handler_.reset();
    if (descriptor_ >= 0) ::close(descriptor_);
}

QString InputFile::descriptorPath() const {
    return descriptor_ >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(descriptor_) : QString();
}

}  // namespace PictureReader
