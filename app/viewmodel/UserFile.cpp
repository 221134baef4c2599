// A user's file opened as a file: looked at, opened without waiting, read only where regular.
#include "app/viewmodel/UserFile.h"
#include "app/reader/FileKind.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ViewModel {

using PictureReader::fileKind;
using PictureReader::systemErrorText;

UserFile::UserFile(const QString& path) {
    if (path.isEmpty()) {
        why_ = QStringLiteral("no path");
        return;
    }
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: a device is not opened at all.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        why_ = systemErrorText(errno);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        why_ = fileKind(status.st_mode);
        return;
    }
    // Whatever was put there since is opened without waiting, and looked at as opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        problem_ = error == ENOENT || error == ENOTDIR || error == ELOOP ? Problem::NotAFile : Problem::CannotOpen;
        why_ = systemErrorText(error);
        return;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        why_ = fileKind(status.st_mode);
        ::close(fd);
        return;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        problem_ = Problem::CannotOpen;
        why_ = file_.errorString();
        return;
    }
    problem_ = Problem::None;
}

std::unique_ptr<std::FILE, int (*)(std::FILE*)> UserFile::stream() {
    // Opened anew through the descriptor, with a position of its own: a copy of the descriptor
    // would move this file's position as it reads.
    std::FILE* opened = isOpen() ? std::fopen(QFile::encodeName(descriptorPath()).constData(), "rbe") : nullptr;
    return {opened, &std::fclose};
}

QString UserFile::descriptorPath() const {
    return isOpen() ? QStringLiteral("/proc/self/fd/%1").arg(file_.handle()) : QString();
}

}  // namespace ViewModel
