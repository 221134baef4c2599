// The zip unpacker of update packages: every entry of one archive into a destination folder, with
// progress, an interrupt test and failure texts through a delegate. Entries are written only inside
// the destination (see SafeTree.h): unsafe names and links leading out are refused, modes are
// masked with 0755 (0644 when none is stored), and an entry whose data fails its CRC check fails the extraction and is removed.
#pragma once

#include <string>

namespace velmora::minizipcxx {

class UnzipDelegate {
public:
    virtual void unzipProgress(double percent) = 0;
    virtual bool unzipCheckInterrupt() = 0;
    virtual void unzipErrorMessage(const std::string& message) = 0;

protected:
    ~UnzipDelegate() = default;
};

class Unzip {
public:
    // Result codes of start.
    enum Result {
        Ok = 0,
        Exception = 1,      // a std::exception ended the work; its text was sent
        ZipError = 2,       // a minizip call failed or an entry's data is damaged
        CreateError = 3,    // a folder or file cannot be created, or an entry is refused
        OpenError = 4,      // the archive cannot be opened; no message
        Interrupted = 5,    // the delegate asked to stop; no message
        WriteError = 6,     // writing an output file failed
    };

    // Paths in UTF-8. The delegate is called on this thread only.
    static int start(UnzipDelegate& delegate, const std::string& archivePath, const std::string& destination);
};

}  // namespace velmora::minizipcxx
