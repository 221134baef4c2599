// The application's side of the picture reader (app/reader): every added picture that is not JPEG
// is decoded by a reader process of its own, under the limits of memory and processor time given
// here, which the kernel keeps (the memory as the reader's address space: its own footprint, which
// it measures, and the picture's memory); the picture comes back in a memory file made for that reader
// alone, no larger than its memory limit, and read once the reader has ended. The reader processes
// are forked by the reader program's starter (ReaderRequests.h), started with the first picture and
// ended when it has had nothing to read for a while.
//
// The reader program is the file of this version's name (ReaderRequests.h) beside the application's
// own when the application started: it is opened then and kept open, and every starter is started
// from that open file, so that a running application starts the reader of its own tree and version
// even after its tree was moved, or its files were replaced or removed by an update. A program that
// could not be opened then is never looked for again: every picture it would have read fails as
// NotStarted.
//
// One thread asks for the readers and waits for them: the starter goes with it (and with the
// program), so it lives as long as this object. A reader that neither ends nor uses its processor
// time (one waiting on a file that never gives data) is killed at a deadline by the clock.
#pragma once

#include "app/reader/PictureHandover.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace ViewModel {

class PictureReaders {
public:
    enum class Outcome {
        Read,
        Unreadable,          // the reader could not read the picture (damaged, unknown), or handed back none
        OutOfMemory,         // the address-space limit (or the image reader's limit just below it),
                             // also a drawing drawn without what one of them refused
        OutOfProcessorTime,  // the processor-time limit
        KilledBySystem,      // SIGKILL the application did not send: the processor-time limit's
                             // hard bound, or the kernel short of memory
        Crashed,             // a fatal signal, or an exit no reader gives
        NoAnswer,            // still running at the deadline by the clock
        NotStarted,          // the reader program could not be started, went twice while it had the
                             // picture, or answered in records of another version or kind
    };

    struct Limits {
        // Bytes the picture may hold in its reader (the decoded picture, its hand-over and the
        // decoder's own), beside the reader's own footprint; the most the hand-over may be.
        std::uint64_t memory = 0;
        std::chrono::seconds processorTime{0};
        // How long by the clock the reader may run; when 0, its processor time several times over
        // (a busy machine gives it a share of a core) and a minute more.
        std::chrono::milliseconds deadline{0};
    };

    struct Request {
        QString path;     // the file, or
        QByteArray data;  // the picture's data (pasted)
        bool heif = false;
        // A reader that gives way (a drawing's, which may take minutes): it runs as batch work
        // (SCHED_BATCH), and is stopped while the hold below is on, its deadline by the clock
        // moved on by the time it was stopped.
        bool givesWay = false;
        Limits limits;
    };

    // How many pictures a drawing was drawn without, by why, as the row says it.
    struct PicturesLeftOut {
        int outsideFolder = 0;  // outside the drawing's folder (a pasted drawing has none)
        int notAFile = 0;       // no file there, or not a regular one (a folder, a named pipe)
        int notDrawn = 0;       // in a form the program does not draw (no reference or size, a
                                // damaged picture, an address, a drawing drawn within itself)
        int total() const { return outsideFolder + notAFile + notDrawn; }
    };

    struct Result {
        Outcome outcome = Outcome::NotStarted;
        QImage picture;  // with Read: mapped from the reader's memory file
        QString detail;  // what went wrong, or with Read what was mended in the picture, for the log
        // With Read: a drawing drawn without pictures it references, which its reader could not
        // read or was not let read (a file outside the drawing's folder): them as the reader named
        // them, with why ("; " between two), for the log; empty when it drew every picture.
        QString picturesLeftOut;
        // With Read: how many it was drawn without, by why.
        PicturesLeftOut leftOut;
    };
    using Done = std::function<void(Result)>;

    // A running reader. cancel() kills it at once; its `done` is then never called.
    class Reader {
    public:
        virtual ~Reader() = default;
        virtual void cancel() = 0;
    };

    PictureReaders();
    // Kills every reader still running and waits for them.
    ~PictureReaders();
    PictureReaders(const PictureReaders&) = delete;
    PictureReaders& operator=(const PictureReaders&) = delete;

    // Starts a reader for `request`; `done` is called once, on the readers' thread, when it has
    // ended (also when it could not start). After shutdown nothing starts and `done` is not called.
    std::shared_ptr<Reader> start(Request request, Done done);
    // Kills every reader and starts no more; `done` is called for none of them.
    void shutdown();

    // Readers running now.
    int running() const;

    // Stops the readers that give way while `held` is true (SIGSTOP; their processor time does
    // not run on), those started meanwhile as soon as they run, and lets them go on once it is
    // false (SIGCONT): the drawings' readers while other rows are worked on (ImageJobQueue::
    // watchRows). The function may be called on any thread, also once this object is gone (it then
    // does nothing).
    std::function<void(bool held)> holdGivingWay();

    // Opens the reader program beside the application's own and keeps it open (close-on-exec):
    // once, when the application starts, before any thread.
    static void openProgram();
    // The path of the reader program as it was opened (for the log and the tests).
    static QString program();
    // Opens another reader program in the same way (tests); the starter is replaced once it has no
    // picture.
    static void setProgram(const QString& path);
    // How long a starter with nothing to read is kept: 30 s, or the hidden setting
    // "PictureReader/starterIdleSeconds" (tests), read with the other settings at start.
    static void readSettings();
    static void setStarterIdleTime(std::chrono::milliseconds idle);
    // What `outcome` says, for a log line.
    static QString describe(Outcome outcome);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace ViewModel
