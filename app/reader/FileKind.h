// How the logs name what a path led to when it was not a file to read, and a system error, for the
// program and its reader alike.
#pragma once

#include <QString>

#include <sys/types.h>

namespace PictureReader {

// "a named pipe", "a folder", "a device", "a socket", or "not a regular file".
QString fileKind(mode_t mode);
// The system's text for an error number.
QString systemErrorText(int error);

}  // namespace PictureReader
