// One added picture's way to the engine's pixels: admission, decoding, the run alone, the work.
#include "app/viewmodel/PictureJob.h"

#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/PictureCost.h"
#include "velmora/async/AsyncContext.h"
#include "velmora/core/logger.h"
#include "velmora/image/Image.h"

#include <QFileInfo>
#include <QLocale>

#include <cstring>
#include <exception>
#include <vector>

namespace ViewModel {

namespace {

velmora::logger_t<true>& log() {
    static velmora::logger_t<true> logger("Compressor", "ViewModel::PictureJob");
    return logger;
}

// A small picture's memory is less than a mebibyte.
QString mebibytes(std::uint64_t bytes) {
    return bytes >= (1 << 20) ? QStringLiteral("%1 MiB").arg(bytes >> 20) : QStringLiteral("%1 KiB").arg((bytes + 1023) >> 10);
}

QString sizeOf(QSize size) {
    return size.isValid() ? QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()) : QStringLiteral("no size");
}

}  // namespace

DrawingScans::DrawingScans() {
    // Two drawings read at once; every row after them goes on meanwhile.
    pool_.setMaxThreadCount(2);
}

DrawingScans::~DrawingScans() { shutdown(); }

void DrawingScans::start(Scan scan) {
    if (stopping_) return;
    pool_.start([this, scan = std::move(scan)] { scan([this] { return stopping_.load(); }); });
}

void DrawingScans::shutdown() {
    stopping_ = true;
    pool_.clear();
    pool_.waitForDone();
}

PictureJob::PictureJob(Input input, DrawingScans& scans, ImageJobQueue& queue, PictureReaders& readers,
                       std::weak_ptr<velmora::AsyncContext> context, Deliver deliver)
    : input_(std::move(input)), scans_(scans), queue_(queue), readers_(readers), context_(std::move(context)),
      deliver_(std::move(deliver)) {}

std::shared_ptr<PictureJob> PictureJob::start(Input input, DrawingScans& scans, ImageJobQueue& queue, PictureReaders& readers,
                                              const std::weak_ptr<velmora::AsyncContext>& context, Deliver deliver) {
    auto job = std::make_shared<PictureJob>(std::move(input), scans, queue, readers, context, std::move(deliver));
    job->post([job] { job->admit(); });
    return job;
}

void PictureJob::cancel() {
    std::shared_ptr<PictureReaders::Reader> reader;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        if (attempt_) reader = std::move(attempt_->reader);
        attempt_.reset();
    }
    if (reader) reader->cancel();
}

bool PictureJob::cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool PictureJob::post(std::function<void()> task) {
    const auto context = context_.lock();
    if (!context) return false;
    context->runAsync(std::move(task));
    return true;
}

QString PictureJob::sizeText() const {
    return declared_ ? sizeOf(declared_->size) : sizeOf({});
}

// What the picture declares, read off the Qt thread: here from its header, a drawing's by the scans
// from its document. The job then waits for its share: the reader's and the work's on the declared
// size, or the whole budget alone when that passes it or no size is declared.
void PictureJob::admit() {
    if (cancelled()) return;
    if (!(input_.data.isEmpty() ? isDrawing(input_.path, input_.inputFormat) : isDrawing(input_.data))) {
        admitDeclared(declare({}));
        return;
    }
    auto self = shared_from_this();
    scans_.start([self](const ScanStop& stopped) {
        const ScanStop given = [&stopped, &self] { return stopped() || self->cancelled(); };
        DeclaredPicture picture = self->declare(given);
        if (given()) return;
        self->post([self, picture = std::move(picture)]() mutable { self->admitDeclared(std::move(picture)); });
    });
}

DeclaredPicture PictureJob::declare(const ScanStop& stopped) const {
    return input_.data.isEmpty() ? declarePicture(input_.path, input_.inputFormat, stopped) : declarePicture(input_.data, stopped);
}

void PictureJob::admitDeclared(DeclaredPicture declared) {
    if (cancelled()) return;
    declared_ = std::make_shared<DeclaredPicture>(std::move(declared));
    const DeclaredPicture& picture = *declared_;
    // Nothing would read it: it ends now rather than after a turn behind the pictures before it.
    if (!picture.recognised) {
        fail(Failure::Unreadable, picture.unopened.isEmpty()
                                      ? QStringLiteral("the file cannot be read: no picture reader recognises its content")
                                      : QStringLiteral("the file is not read, as it is not a file to read: %1").arg(picture.unopened));
        return;
    }
    std::uint64_t share = ImageJobQueue::unknown;
    if (picture.kind == DeclaredPicture::Kind::Jpeg) {
        // A frame header that cannot be read leaves the decoder to say so, at no cost.
        share = picture.size.isValid() ? jpegBytes(picture, input_.outputFormat, input_.losslessOutput) : 0;
        // The frame is what the decoder makes: a JPEG whose work needs more than the whole limit
        // can never be compressed.
        const std::uint64_t whole = PictureLimits::wholeMemoryLimit();
        if (share > whole) {
            fail(Failure::TooLarge, QStringLiteral("the JPEG (%1 declared) is too large to read: it needs %2 to be compressed, "
                                                   "more than the whole limit of %3")
                                        .arg(sizeText(), mebibytes(share), mebibytes(whole)));
            return;
        }
    } else if (const auto reader = readerShare(picture)) {
        const std::uint64_t work =
            workBytes(picture.size, picture.decodedBytesPerPixel, picture.mayHaveAlpha, input_.outputFormat, input_.losslessOutput);
        share = std::max(*reader, work);
        // A drawing's canvas is what its size declares, whatever its document holds: one whose
        // canvas or work passes the whole limit can never be compressed, and is not drawn for
        // minutes to learn it.
        if (picture.kind == DeclaredPicture::Kind::Vector) {
            DeclaredPicture canvas = picture;
            canvas.documentBytes = 0;
            const std::uint64_t need = std::max(readerShare(canvas).value_or(0), work);
            const std::uint64_t whole = PictureLimits::wholeMemoryLimit();
            if (need > whole) {
                fail(Failure::TooLarge, QStringLiteral("the drawing (%1 declared) is too large to read: it needs %2 to be compressed, "
                                                       "more than the whole limit of %3")
                                            .arg(sizeText(), mebibytes(need), mebibytes(whole)));
                return;
            }
        }
    }
    share_ = share;
    auto self = shared_from_this();
    queue_.enqueue(share, [self](Ticket ticket) {
        // On whichever thread gave a ticket back: the work goes to the context.
        self->post([self, ticket = std::move(ticket)]() mutable { self->run(std::move(ticket)); });
    }, ImageJobQueue::Place::Last, lane());
}

// A drawing may take minutes whatever it declares: it goes in the drawings' lane, which never holds
// the rows, and its reader gives way to them.
ImageJobQueue::Lane PictureJob::lane() const {
    return declared_ && declared_->kind == DeclaredPicture::Kind::Vector ? ImageJobQueue::Lane::Drawings : ImageJobQueue::Lane::Rows;
}

void PictureJob::run(Ticket ticket) {
    if (cancelled()) return;
    log().write(velmora::log::info, input_.name.toStdString(), ": let through (", sizeText().toStdString(), " declared) ",
                ticket->alone() ? std::string("alone") : "on a share of " + mebibytes(ticket->bytes()).toStdString(),
                "; the whole limit is ", mebibytes(ticket->wholeLimit()).toStdString());
    if (declared_->kind != DeclaredPicture::Kind::Jpeg) {
        read(std::move(ticket));
        return;
    }
    QImage picture;
    try {
        picture = MediaItem::decodeJpeg(input_.path, input_.data);
    } catch (const std::exception& error) {
        fail(Failure::Unreadable, QStringLiteral("the JPEG cannot be decoded: %1").arg(QString::fromLocal8Bit(error.what())));
        return;
    }
    if (picture.isNull()) {
        fail(Failure::Unreadable, QStringLiteral("the JPEG cannot be decoded"));
        return;
    }
    work(std::move(ticket), std::move(picture));
}

// A reader decodes the picture: on its share, or alone under the whole limit. A run again alone
// starts only under a higher limit than the one its reader met on its share. A drawing's reader
// may give way to the rows after it (giveWay) until it has ended.
void PictureJob::read(Ticket ticket) {
    const bool alone = ticket->alone() || readAlone_;
    const std::uint64_t whole = PictureLimits::wholeMemoryLimit();
    PictureReaders::Request request;
    request.path = input_.path;
    request.data = input_.data;
    request.heif = declared_->kind == DeclaredPicture::Kind::Heif;
    request.givesWay = lane() == ImageJobQueue::Lane::Drawings;
    const auto share = readerShare(*declared_);
    // A drawing read again holds the rest of the whole limit the queue gave it beside the others out.
    const bool rest = readAlone_ && request.givesWay;
    request.limits.memory = rest ? ticket->bytes() : alone || !share ? whole : std::min(*share, whole);
    request.limits.processorTime = readerProcessorTime(*declared_);
    if (readAlone_ && request.limits.memory <= memoryMet_) {
        fail(Failure::TooLarge, QStringLiteral("the picture (%1 declared) is too large to read: its reader met its memory limit "
                                               "of %2 on a share, and the whole limit is no more now (%3)")
                                    .arg(sizeText(), mebibytes(memoryMet_), mebibytes(whole)));
        return;
    }
    auto self = shared_from_this();
    auto attempt = std::make_shared<Attempt>();
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        attempt_ = attempt;
    }
    if (request.givesWay)
        ticket->giveWayWith([weak = weak_from_this(), attempt, held = std::weak_ptr<ImageJobQueue::Ticket>(ticket)] {
            const auto self = weak.lock();
            const auto ticket = held.lock();
            return self && ticket && self->giveWay(attempt, ticket);
        });
    {
        // Asked at once, as a row waited for what the ticket holds.
        std::lock_guard lock(mutex_);
        if (cancelled_ || attempt->gaveWay) return;
    }
    const PictureReaders::Limits limits = request.limits;
    log().write(velmora::log::info, input_.name.toStdString(), ": read by a picture reader under ", mebibytes(limits.memory).toStdString(),
                " of memory for the picture beside its own footprint and ", std::to_string(limits.processorTime.count()),
                " s of processor time (",
                rest && ticket->bytes() < ticket->wholeLimit() ? "again, under the whole limit less what the others out hold"
                : readAlone_                                   ? "again, alone"
                : alone || !share                              ? "alone"
                                                               : "on its share",
                "); the whole limit is ", mebibytes(whole).toStdString());
    const bool onShare = limits.memory < whole;
    auto reader = readers_.start(std::move(request), [self, ticket, attempt, onShare, limits](PictureReaders::Result result) {
        self->readerEnded(ticket, attempt, onShare, limits, std::move(result));
    });
    {
        std::lock_guard lock(mutex_);
        if (!cancelled_ && !attempt->gaveWay) {
            attempt->reader = std::move(reader);
            return;
        }
    }
    reader->cancel();
}

// A drawing being read, asked by the queue for the memory it holds, which a row pasted after it
// needs: its reader is ended, and it waits to be read again (as it was to be read: on its share, or
// alone) until no row is out or waits. False where it has gone on already: its reader has ended.
bool PictureJob::giveWay(const std::shared_ptr<Attempt>& attempt, Ticket ticket) {
    std::shared_ptr<PictureReaders::Reader> reader;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || attempt->ended || attempt->gaveWay) return false;
        attempt->gaveWay = true;
        reader = std::move(attempt->reader);
    }
    if (reader) reader->cancel();
    log().write(velmora::log::info, input_.name.toStdString(), ": its reader gave way to the rows after it, which need the ",
                mebibytes(ticket->bytes()).toStdString(), " it holds; read again once they have gone");
    auto self = shared_from_this();
    auto start = [self](Ticket again) {
        self->post([self, again = std::move(again)]() mutable { self->run(std::move(again)); });
    };
    if (readAlone_)
        queue_.enqueueRest(memoryMet_, std::move(start), ImageJobQueue::Place::AfterRows);
    else
        queue_.enqueue(share_, std::move(start), ImageJobQueue::Place::AfterRows, ImageJobQueue::Lane::Drawings);
    ticket->release();
    return true;
}

// On the readers' thread: only what is quick happens here. A reader is read again only where the
// new try has a higher limit than the one it met: one that met its memory limit on a share below
// the whole limit, once, alone. One that met its processor time would meet the same again; one
// that met the whole limit has no more to be given.
void PictureJob::readerEnded(Ticket ticket, const std::shared_ptr<Attempt>& attempt, bool onShare, const PictureReaders::Limits& limits,
                             PictureReaders::Result result) {
    {
        std::lock_guard lock(mutex_);
        // Given way as it ended: it is on its way again already.
        if (attempt->gaveWay) return;
        attempt->ended = true;
        attempt->reader.reset();
        if (attempt_ == attempt) attempt_.reset();
    }
    ticket->giveWayWith({});
    using Outcome = PictureReaders::Outcome;
    const QString cause = PictureReaders::describe(result.outcome) +
                          (result.detail.isEmpty() ? QString() : QStringLiteral(": ") + result.detail);
    switch (result.outcome) {
    case Outcome::Read: {
        if (!result.detail.isEmpty())
            log().write(velmora::log::warning, input_.name.toStdString(), ": ", result.detail.toStdString());
        // Set before the work is posted, which reads it.
        picturesLeftOut_ = result.leftOut;
        if (picturesLeftOut_.total() > 0)
            log().write(velmora::log::warning, input_.name.toStdString(), ": drawn without ", picturesLeftOut_.total(),
                        picturesLeftOut_.total() == 1 ? " picture" : " pictures", " it references: ",
                        result.picturesLeftOut.toStdString());
        auto self = shared_from_this();
        post([self, ticket = std::move(ticket), picture = std::move(result.picture)]() mutable {
            if (self->cancelled()) return;
            self->work(std::move(ticket), std::move(picture));
        });
        return;
    }
    case Outcome::NotStarted:
        fail(Failure::ReaderUnavailable, QStringLiteral("the picture reader cannot be started: %1").arg(result.detail));
        return;
    case Outcome::OutOfMemory:
    // The kernel ends a picture's process first where memory runs short; the processor time's hard
    // bound comes only after a stop the process did not take.
    case Outcome::KilledBySystem:
        // Read again beside others out, a drawing was given less than the whole limit: it is read
        // again once there is more.
        if ((onShare && !readAlone_) || (readAlone_ && lane() == ImageJobQueue::Lane::Drawings && limits.memory < ticket->wholeLimit())) {
            log().write(velmora::log::info, input_.name.toStdString(), ": the picture reader (", sizeText().toStdString(),
                        " declared) met its memory limit of ", mebibytes(limits.memory).toStdString(),
                        " on a share (", cause.toStdString(), "); read again alone");
            readAgainAlone(std::move(ticket), limits.memory);
            return;
        }
        fail(Failure::TooLarge, QStringLiteral("the picture (%1 declared) is too large to read: its reader met its memory limit "
                                               "of %2, the whole limit (%3)")
                                    .arg(sizeText(), mebibytes(limits.memory), cause));
        return;
    case Outcome::OutOfProcessorTime:
        fail(Failure::TooLarge, QStringLiteral("the picture (%1 declared) is too large to read: its reader met the limit of its "
                                               "processor time of %2 s (%3)")
                                    .arg(sizeText())
                                    .arg(limits.processorTime.count())
                                    .arg(cause));
        return;
    default:
        fail(Failure::Unreadable, QStringLiteral("the picture reader ended: %1%2")
                                      .arg(PictureReaders::describe(result.outcome),
                                           result.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(result.detail)));
        return;
    }
}

// Once more, under a higher limit: the job waits before every other until no other is out, alone
// under the whole limit. Its own ticket goes back only once it waits, so that no job behind it can
// start in between. A drawing waits only before the other drawings, and is given the whole limit
// less what the tickets out hold (all of it where none is out), counted as its ticket's, so that no
// two readers are given the whole limit at once: it need not wait for every drawing out, minutes
// for one that draws for minutes. Met there, that limit makes it read again once there is more;
// met with nothing else out, it is too large. It holds no row: rows that come while it is read are
// let through as it gives way (giveWay).
void PictureJob::readAgainAlone(Ticket ticket, std::uint64_t memoryMet) {
    readAlone_ = true;
    memoryMet_ = memoryMet;
    auto self = shared_from_this();
    auto start = [self](Ticket alone) {
        self->post([self, alone = std::move(alone)]() mutable {
            if (!self->cancelled()) self->read(std::move(alone));
        });
    };
    if (lane() == ImageJobQueue::Lane::Drawings)
        queue_.enqueueRest(memoryMet, std::move(start), ImageJobQueue::Place::First);
    else
        queue_.enqueue(ImageJobQueue::unknown, std::move(start), ImageJobQueue::Place::First);
    ticket->release();
}

// The decoded picture, in the application: its work is admitted by its decoded size. A picture
// whose work alone passes the whole limit cannot be compressed; one that needs more than its
// ticket holds asks the queue again, before every waiting job.
void PictureJob::work(Ticket ticket, QImage picture) {
    const QSize size = picture.size();
    const std::uint64_t need = workBytes(size, bytesPerPixel(picture.format()), picture.hasAlphaChannel(),
                                         input_.outputFormat, input_.losslessOutput);
    // The picture is in memory already: what it holds is room for its own work.
    const std::uint64_t held = std::uint64_t(std::max<qsizetype>(0, picture.sizeInBytes()));
    const std::uint64_t whole = PictureLimits::wholeMemoryLimit(held);
    log().write(velmora::log::info, input_.name.toStdString(), ": the work on the decoded picture of ", sizeOf(size).toStdString(),
                " needs ", mebibytes(need).toStdString(), "; the whole limit is ", mebibytes(whole).toStdString(),
                " with the picture's ", mebibytes(held).toStdString(), " counted as room");
    if (need > whole) {
        fail(Failure::TooLarge, QStringLiteral("the decoded picture of %1 (%2 declared) is too large to read: it needs %3 to be "
                                               "compressed, more than the whole limit of %4")
                                    .arg(sizeOf(size), sizeText(), mebibytes(need), mebibytes(whole)));
        return;
    }
    if (ticket->cover(need)) {
        convert(std::move(ticket), std::move(picture));
        return;
    }
    auto self = shared_from_this();
    queue_.enqueue(need, [self, picture = std::move(picture)](Ticket more) mutable {
        self->post([self, more = std::move(more), picture = std::move(picture)]() mutable {
            if (!self->cancelled()) self->convert(std::move(more), std::move(picture));
        });
    }, ImageJobQueue::Place::First, lane());
    ticket->release();
}

void PictureJob::convert(Ticket ticket, QImage picture) {
    auto result = std::make_shared<Result>();
    try {
        MediaItem::createImages(picture, input_.outputFormat, result->thumbnail, result->engineImage, input_.lossless);
    } catch (const std::exception& error) {
        fail(Failure::Unreadable, QStringLiteral("the picture cannot be converted: %1").arg(QString::fromLocal8Bit(error.what())));
        return;
    }
    if (result->thumbnail.isNull() || !result->engineImage.dataPtr()) {
        fail(Failure::Unreadable, QStringLiteral("the decoded picture cannot be converted"));
        return;
    }
    result->pictureBytes = picture.sizeInBytes();
    result->format = declared_->format;
    result->picturesLeftOut = picturesLeftOut_;
    // The engine has its own copy now. A large decoded picture no one else holds lets its pages go a
    // piece at a time, so that freeing it does not hold the window's thread (releasePages).
    if (picture.isDetached())
        velmora::image::releasePages(const_cast<uchar*>(picture.constBits()), std::size_t(picture.sizeInBytes()));
    picture = QImage();
    result->ticket = std::move(ticket);
    if (!cancelled()) deliver_(std::move(result));
}

void PictureJob::fail(Failure failure, const QString& why) {
    if (cancelled()) return;
    log().write(failure == Failure::Unreadable ? velmora::log::info : velmora::log::warning, input_.name.toStdString(), ": ",
                why.toStdString());
    auto result = std::make_shared<Result>();
    result->failure = failure;
    deliver_(std::move(result));
}

}  // namespace ViewModel
