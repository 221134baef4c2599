/*
 * Checks a path with stat, opens it, then checks the open descriptor with fstat, because the path
 * may lead elsewhere between the two calls. A step that fails returns early with its reason in
 * words and no descriptor.
 */
#include "app/reader/FileKind.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PictureReader {

// A regular file's mode would get the last text too, so testing S_ISREG is left to the caller.
QString fileKind(mode_t mode) {
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

OpenedUserFile openUserFile(const QByteArray& path) {
    OpenedUserFile opened;
    if (path.isEmpty()) {
        opened.why = QStringLiteral("no path");
        return opened;
    }
    // Looked at before it is opened: a device is not opened at all.
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) {
        opened.why = systemErrorText(errno);
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        opened.why = fileKind(status.st_mode);
        return opened;
    }
    // Whatever was put there since is opened without waiting, and looked at as opened.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A file removed since the stat gives ENOENT, so true; one without read rights gives
        // EACCES, so false.
        opened.notAFile = error == ENOENT || error == ENOTDIR || error == ELOOP;
        opened.why = systemErrorText(error);
        return opened;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        opened.why = fileKind(status.st_mode);
        ::close(fd);
        return opened;
    }
    // Only O_NONBLOCK is cleared; the other status flags are written back as read.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // The caller now owns the descriptor and must close it.
    opened.descriptor = fd;
    opened.notAFile = false;
    return opened;
}

}  // namespace PictureReader
