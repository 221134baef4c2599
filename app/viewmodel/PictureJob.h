// The way of one added picture from its file (or pasted data) to the pixels the engine takes, off the
// Qt thread: what it declares, its turn in the image job queue, its decoding (a JPEG here by the
// engine's decoder, anything else by a picture reader process under the kernel's limits), one more
// run alone under the whole limit when a reader met its memory limit on a share below it, the
// application's own work admitted by the decoded size, and the thumbnail and the engine's picture
// made from it. A drawing being read gives way to the rows after it when they need the memory it
// holds: its reader is ended and it is read again once they have gone, in the same row.
#pragma once

#include "app/viewmodel/FileFormat.h"
#include "app/viewmodel/ImageJobQueue.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/PictureReaders.h"
#include "velmora/image/Image.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QThreadPool>

#include <boost/optional/optional.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace velmora {
class AsyncContext;
}

namespace ViewModel {

// Where drawings are declared: a drawing's declaration reads its document up to its root, and a
// compressed one on as it inflates (PictureCost.h), seconds for hundreds of megabytes, on threads of
// their own, so that the rows added after it,
// whose declarations and JPEG work share the context's strand, do not wait for it. Owned with the
// queue and the readers by the compression settings. shutdown() drops the scans not started, stops
// those under way at their next chunk and waits for them.
class DrawingScans {
public:
    using Scan = std::function<void(const ScanStop& stopped)>;

    DrawingScans();
    ~DrawingScans();
    DrawingScans(const DrawingScans&) = delete;
    DrawingScans& operator=(const DrawingScans&) = delete;

    // Runs `scan` on a thread of the scans, unless shutdown() has begun; `stopped` answers true once
    // it has.
    void start(Scan scan);
    void shutdown();

private:
    std::atomic<bool> stopping_{false};
    QThreadPool pool_;
};

class PictureJob : public std::enable_shared_from_this<PictureJob> {
public:
    struct Input {
        QString path;      // the file, or
        QByteArray data;   // the pasted picture's data
        QString name;      // for the log: the file's path, or the pasted picture's title
        FileFormat inputFormat = Undefined;
        FileFormat outputFormat = Undefined;
        boost::optional<bool> lossless;  // the engine layout's lossless option
        bool losslessOutput = false;     // the encoder works losslessly
    };

    // ReaderUnavailable: the picture reader could not be started for it (PictureReaders' NotStarted).
    enum class Failure { None, Unreadable, TooLarge, ReaderUnavailable };

    struct Result {
        Failure failure = Failure::None;
        QImage thumbnail;
        velmora::image::Image engineImage;
        // The bytes of the decoded picture as the image readers lay it out.
        qint64 pictureBytes = 0;
        // The format its content was found to be (DeclaredPicture::format).
        QByteArray format;
        // A drawing drawn without pictures it references: how many, by why (named in the log).
        PictureReaders::PicturesLeftOut picturesLeftOut;
        // The job's place in the queue, given back once the engine is done with the pixels.
        std::shared_ptr<ImageJobQueue::Ticket> ticket;
    };
    // Called once, on some thread of the job's, unless the job was cancelled first.
    using Deliver = std::function<void(std::shared_ptr<Result>)>;

    // Starts the way of `input`: the declared size is read on the asynchronous context (a drawing's
    // by the scans), then the job waits for its turn. The scans, the queue, the readers and the
    // context belong to the compression settings, which end the job's work (shut down, close,
    // dispose) before they go.
    static std::shared_ptr<PictureJob> start(Input input, DrawingScans& scans, ImageJobQueue& queue, PictureReaders& readers,
                                             const std::weak_ptr<velmora::AsyncContext>& context, Deliver deliver);

    // The item is gone: its reader is killed at once and nothing more is done or delivered.
    void cancel();
    bool cancelled() const;

    PictureJob(Input input, DrawingScans& scans, ImageJobQueue& queue, PictureReaders& readers,
               std::weak_ptr<velmora::AsyncContext> context, Deliver deliver);

private:
    using Ticket = std::shared_ptr<ImageJobQueue::Ticket>;
    // One reader's read of the picture: ended once its reader has said how it ended, or given way.
    struct Attempt {
        std::shared_ptr<PictureReaders::Reader> reader;
        bool ended = false;
        bool gaveWay = false;
    };

    void admit();
    DeclaredPicture declare(const ScanStop& stopped) const;
    void admitDeclared(DeclaredPicture picture);
    void run(Ticket ticket);
    void read(Ticket ticket);
    void readerEnded(Ticket ticket, const std::shared_ptr<Attempt>& attempt, bool onShare, const PictureReaders::Limits& limits,
                     PictureReaders::Result result);
    bool giveWay(const std::shared_ptr<Attempt>& attempt, Ticket ticket);
    void readAgainAlone(Ticket ticket, std::uint64_t memoryMet);
    void work(Ticket ticket, QImage picture);
    void convert(Ticket ticket, QImage picture);
    void fail(Failure failure, const QString& why);
    ImageJobQueue::Lane lane() const;
    bool post(std::function<void()> task);
    QString sizeText() const;

    const Input input_;
    DrawingScans& scans_;
    ImageJobQueue& queue_;
    PictureReaders& readers_;
    const std::weak_ptr<velmora::AsyncContext> context_;
    const Deliver deliver_;
    std::shared_ptr<DeclaredPicture> declared_;
    // What it asked the queue for when it was declared.
    std::uint64_t share_ = ImageJobQueue::unknown;
    bool readAlone_ = false;
    // The memory limit its reader met on its share, before it was read again alone.
    std::uint64_t memoryMet_ = 0;
    // The pictures its reader drew it without.
    PictureReaders::PicturesLeftOut picturesLeftOut_;

    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::shared_ptr<Attempt> attempt_;
};

}  // namespace ViewModel
