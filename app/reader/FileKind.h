// How the logs name what a path led to when it was not a file to read, and a system error, for the
// program and its reader alike; and the one rule by which both open a file the user gave them.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace PictureReader {

// "a named pipe", "a folder", "a device", "a socket", or "not a regular file".
QString fileKind(mode_t mode);
// The system's text for an error number.
QString systemErrorText(int error);

// A file the user gave (an added picture, the output written for it) opened to be read as a file
// and nothing else. Such a path may name anything by the time it is read: a named pipe, whose open()
// waits for a writer for good, a device or a link to one, which reads on without end, a folder. So
// it is looked at first (a device is not opened at all), opened without waiting, and kept only where
// what was opened is a regular file, so that what is read is what was looked at.
struct OpenedUserFile {
    int descriptor = -1;    // read from its start, blocking again, closed on exec; -1 when not open
    bool notAFile = true;   // when not open: nothing there, or not a regular file (else the system
                            // would not open a regular file: its rights)
    QString why;            // when not open, for the log ("a named pipe", "No such file or directory")
};
OpenedUserFile openUserFile(const QByteArray& path);

}  // namespace PictureReader
