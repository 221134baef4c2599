// The 7z unpacker of update packages, read through libarchive: every item of one archive into a
// destination folder, with Unix modes (masked with 0755, 0644 when none is stored) and links kept, progress, an interrupt test
// and failure texts through a delegate. Items are written only inside the destination (see
// SafeTree.h): unsafe names, links leading out and special files are refused.
#pragma once

#include <string>

namespace velmora::lzmacxx {

class DecodeDelegate {
public:
    virtual void decodeProgress(double percent) = 0;
    virtual bool decodeCheckInterrupt() = 0;
    virtual void decodeErrorMessage(const std::string& message) = 0;

protected:
    ~DecodeDelegate() = default;
};

class Decoder {
public:
    // Result codes of start; they differ from the zip unpacker's.
    enum Result {
        Ok = 0,
        Interrupted = 1,   // the delegate asked to stop; no message
        ArchiveError = 2,  // the archive cannot be opened or read, or an item's data is damaged
        CreateError = 3,   // a folder or file cannot be created or written, or an item is refused
        AllocError = 4,    // kept for the callers' tables; not produced by this reader
        LinkError = 5,     // a link cannot be made or is refused, or a std::exception ended the work
    };

    // Paths in UTF-8. The delegate is called on this thread only.
    static int start(DecodeDelegate& delegate, const std::string& archivePath, const std::string& destination);
};

}  // namespace velmora::lzmacxx
