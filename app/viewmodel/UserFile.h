// A file the user gave the program (an added picture, the output written for it), opened to be
// read as a file and nothing else. Such a path may name anything by the time it is read: a named
// pipe, whose open() waits for a writer for good, a device or a link to one, which reads on
// without end, a folder. So it is looked at first and opened without waiting, and read only where
// what was opened is a regular file; what is read is then what was looked at. The picture reader
// opens the file it is given by the same rule (app/reader/FileKind.h).
#pragma once

#include <QFile>
#include <QString>

#include <cstdio>
#include <memory>

namespace ViewModel {

class UserFile {
public:
    enum class Problem {
        None,
        NotAFile,    // nothing there, or not a regular file (a named pipe, a device, a folder, a socket)
        CannotOpen,  // a regular file the system would not open (its rights)
    };

    // Opens `path` for reading (links followed).
    explicit UserFile(const QString& path);
    UserFile(const UserFile&) = delete;
    UserFile& operator=(const UserFile&) = delete;

    bool isOpen() const { return problem_ == Problem::None; }
    Problem problem() const { return problem_; }
    // Why it is not open, for the log ("a named pipe", "No such file or directory").
    const QString& why() const { return why_; }

    // The open file, read from its start.
    QFile& file() { return file_; }
    // A stdio stream of its own over the same open file, from its start, for readers that take
    // one; nothing when the file is not open.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream();
    // The name by which a reader that opens by name reaches this open file (a regular file, so
    // opening it again does not wait): /proc/self/fd/N.
    QString descriptorPath() const;

private:
    QFile file_;
    Problem problem_ = Problem::NotAFile;
    QString why_;
};

}  // namespace ViewModel
