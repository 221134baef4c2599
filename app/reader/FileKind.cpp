#include "app/reader/FileKind.h"

#include <cstring>

#include <sys/stat.h>

namespace PictureReader {

QString fileKind(mode_t mode) {
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace PictureReader
