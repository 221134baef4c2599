// How the application asks the picture reader for pictures. The reader program runs as a starter:
// it loads the image readers once, then makes one process of its own for each picture it is asked
// for (fork), which sets that picture's limits, decodes it and ends. The starter and the application
// talk over a socket of records (SOCK_SEQPACKET) the application gave it on descriptor 3:
//
//   application -> starter: a Request, then the picture file's path (pathLength bytes); with it the
//       memory file the picture goes into and, for a picture given as data, the memory file that
//       holds the data (descriptors passed with the record).
//   starter -> application: Started, with a process descriptor of the picture's process; then Ended,
//       with how it ended (waitid's code and status), once the starter has reaped it. NotStarted
//       when no process could be made (status: the error number).
//
// Every record starts with the version of this layout, so that an application and a reader program
// of different versions refuse each other's records instead of misreading them: the starter answers
// a request of another version with NotStarted (EPROTO) in its own, and the application takes no
// reply of another version or size. The reader program's file name carries the version
// (programName), and the application starts only the reader of its own version's name: an update
// that brings another version writes its reader under a new name beside the old one, and removes
// the old one after the program that starts it, so that whatever point the update is cut off at,
// the program there finds a reader of its own version.
//
// The starter ends when the application closes its end, and its picture processes with it.
#pragma once

#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace PictureReader {

inline constexpr int starterDescriptor = 3;
// The application starts the program from the file it opened when it started (so that it runs the
// reader of its own tree and version wherever that file is now), through this descriptor, which the
// starter closes first.
inline constexpr int programDescriptor = 4;

// The records' layout, with what the reader's exit codes and hand-over mean, and the reader
// program's file name, which carries it ("zeltoimagecompressor-picture-reader-<version>"). Both
// are set where the reader program is built (app/reader/CMakeLists.txt), which names the program
// after the version; raise the version there with any change to what the two sides say to each
// other. (The first layout, without a version, had 32-byte requests and 24-byte replies, which
// neither side of this one takes; in version 2 a request's memory was the picture process's whole
// address space; a reader of version 3 handed back a drawing drawn without what memory was refused
// to; one of version 4 handed back a drawing drawn without pictures it references as if read whole,
// and had no notes in its hand-over. Before its name carried the version, the reader of every
// version was named "zeltoimagecompressor-picture-reader".)
extern const std::uint32_t recordVersion;
extern const char programName[];
// The name before "-<version>": the readers of every version are found by it.
extern const char programBaseName[];

// What a picture's process may map as it reads beyond its footprint (measured before it reads) and
// its picture's memory: the plug-in of the picture's format where the starter had not mapped it,
// the threads a decoder starts, the decoders' own tables. Address space, not memory: it leaves the
// budget of the application's pictures alone.
inline constexpr std::uint64_t readingMappings = std::uint64_t{64} << 20;

enum RequestFlag : std::uint32_t {
    HeifPicture = 1,    // read by the engine's HEIF decoder
    PictureAsData = 2,  // the picture is the data in the second memory file, not a file's path
    GivesWay = 4,       // runs as batch work (SCHED_BATCH): a drawing's, which may take minutes
};

struct Request {
    std::uint32_t version;           // recordVersion
    std::uint32_t flags;
    std::uint64_t id;
    std::uint64_t memory;            // bytes the picture may hold: the decoded picture, its
                                     // hand-over and the decoder's own beside them; the most
                                     // the hand-over may be. The process's address space is its
                                     // footprint, readingMappings and this.
    std::int64_t processorSeconds;
    std::uint32_t pathLength;
    std::uint32_t reserved;
};
static_assert(sizeof(Request) == 40);

// No path the system opens is longer.
inline constexpr std::size_t maxPathLength = 4096;

enum class ReplyKind : std::uint32_t { Started = 1, Ended = 2, NotStarted = 3 };

struct Reply {
    std::uint32_t version;  // recordVersion
    ReplyKind kind;
    std::uint64_t id;
    std::int32_t pid;
    std::int32_t code;    // Ended: CLD_EXITED, CLD_KILLED, CLD_DUMPED
    std::int32_t status;  // Ended: the exit code or the signal; NotStarted: the error number
    std::int32_t reserved;
};
static_assert(sizeof(Reply) == 32);

// Sends one record made of `parts`, with `descriptors` passed along; true when all of it went.
bool sendRecord(int socket, const iovec* parts, std::size_t partCount, const int* descriptors, std::size_t descriptorCount);

// Takes one record into `buffer` and appends the descriptors passed with it (close-on-exec) to
// `descriptors`. Answers the record's size, 0 at the end, or -1 (errno; EAGAIN with `dontWait`
// when no record waits); `cut` says whether the record or its descriptors did not fit.
ssize_t receiveRecord(int socket, void* buffer, std::size_t size, std::vector<int>& descriptors, bool dontWait,
                      bool* cut = nullptr);

}  // namespace PictureReader
