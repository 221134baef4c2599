// The file a picture's process is given to read, opened once, when the process starts reading, by
// the rule every file the user gave is opened by (FileKind.h): looked at, opened without waiting,
// kept only where it is a regular file. A path pasted as a picture's may name a named pipe by the
// time its turn comes, whose open() would hold the reader for good, using no processor time.
//
// The readers that read it still do so by its path, which tells them its name and its folder (the
// format a name's suffix hints at, the folder a drawing's references are paths in): while an
// InputFile is alive, every file Qt opens by that path (as given, or made absolute) is the file
// opened here, each opening at an offset of its own, whatever the path names now.
#pragma once

#include <QString>

#include <memory>

namespace PictureReader {

class InputFile {
public:
    explicit InputFile(const QString& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    // Why it is not open ("a named pipe", "No such file or directory").
    const QString& why() const { return why_; }
    // The name by which a reader that opens by name reaches the open file: /proc/self/fd/N.
    QString descriptorPath() const;

private:
    class Handler;
    int descriptor_ = -1;
    QString why_;
    std::unique_ptr<Handler> handler_;
};

}  // namespace PictureReader
