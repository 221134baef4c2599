// The comparison window's pictures: read as files, decoded only as their rows know them.
#include "app/viewmodel/ComparisonPictures.h"

#include "app/viewmodel/ImageJobQueue.h"
#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/PictureReaders.h"
#include "app/viewmodel/UserFile.h"
#include "velmora/core/logger.h"

#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QQuickTextureFactory>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace ViewModel {

namespace {

velmora::logger_t<true>& log() {
    static velmora::logger_t<true> logger("Compressor", "ViewModel::ComparisonPictures");
    return logger;
}

constexpr auto idEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

bool isDrawingFormat(const QByteArray& format) { return format == "svg" || format == "svgz"; }

using Problem = MediaItem::PictureProblem;

// Why each picture asked for was last not shown, by its address (the provider's part of it). A
// window asks for two pictures at a time: the table keeps the last few.
class Problems {
public:
    void set(const QString& id, Problem problem) {
        std::lock_guard lock(mutex_);
        problems_.remove(id);
        order_.removeAll(id);
        if (problem == Problem::NoPictureProblem) return;
        problems_.insert(id, problem);
        order_.append(id);
        while (order_.size() > kept) problems_.remove(order_.takeFirst());
    }
    Problem of(const QString& id) const {
        std::lock_guard lock(mutex_);
        return problems_.value(id, Problem::NoPictureProblem);
    }

private:
    static constexpr qsizetype kept = 32;
    mutable std::mutex mutex_;
    QHash<QString, Problem> problems_;
    QStringList order_;
};

Problems& problems() {
    static Problems table;
    return table;
}

// One picture asked for: shared by its response and the threads that work for it, so that neither
// outlives what it refers to. The response is told once, with the picture or why there is none.
struct Way {
    Way(QString address, QString file) : id(std::move(address)), path(std::move(file)) {}

    const QString id;
    const QString path;
    std::mutex mutex;
    QQuickImageResponse* response = nullptr;  // until it is deleted
    bool finished = false;
    std::shared_ptr<PictureReaders::Reader> reader;
    // Set once, before the response is told; read by the response only after that.
    QImage picture;
    QString error;

    bool over() {
        std::lock_guard lock(mutex);
        return finished;
    }

    // Keeps the running reader, or kills it at once when the picture is no longer wanted. `ended`
    // (guarded by the lock) is set once the reader has said how it ended, which may come first.
    void hold(std::shared_ptr<PictureReaders::Reader> running, const std::shared_ptr<bool>& ended) {
        {
            std::lock_guard lock(mutex);
            if (*ended) return;
            if (!finished) {
                reader = std::move(running);
                return;
            }
        }
        running->cancel();
    }

    void readerEnded(const std::shared_ptr<bool>& ended) {
        std::lock_guard lock(mutex);
        *ended = true;
        reader.reset();
    }

    // The picture, or why there is none: said in the log and kept for the window before the
    // response is told, under the lock, so that it is not deleted meanwhile; the engine takes the
    // answer on its own thread (the signal is queued there), or at once where the engine itself
    // cancelled the picture on that thread, and then reads neither the picture nor the error.
    void finish(QImage shown, Problem problem, QString why) {
        std::shared_ptr<PictureReaders::Reader> running;
        {
            std::lock_guard lock(mutex);
            if (finished) return;
            finished = true;
            if (problem != Problem::NoPictureProblem || !shown.isNull()) {
                problems().set(id, shown.isNull() ? problem : Problem::NoPictureProblem);
                if (shown.isNull())
                    log().write(velmora::log::warning, path.toStdString(), ": cannot be shown for comparison: ", why.toStdString());
            }
            picture = std::move(shown);
            error = std::move(why);
            running = std::move(reader);
            if (response) emit response->finished();
        }
        if (running) {
            running->cancel();
            log().write(velmora::log::info, path.toStdString(), ": reading for comparison given up: ", error.toStdString());
        }
    }
    void noLongerWanted() { finish({}, Problem::NoPictureProblem, QStringLiteral("the picture is no longer wanted")); }
};

class Response : public QQuickImageResponse {
public:
    explicit Response(std::shared_ptr<Way> way) : way_(std::move(way)) { way_->response = this; }

    ~Response() override {
        {
            std::lock_guard lock(way_->mutex);
            way_->response = nullptr;
        }
        way_->noLongerWanted();
    }

    QQuickTextureFactory* textureFactory() const override {
        std::lock_guard lock(way_->mutex);
        return way_->picture.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(way_->picture);
    }

    QString errorString() const override {
        std::lock_guard lock(way_->mutex);
        return way_->error;
    }

    // A cancelled response is still told it has finished: the engine lets it go then.
    void cancel() override { way_->noLongerWanted(); }

private:
    std::shared_ptr<Way> way_;
};

QString mebibytes(std::uint64_t bytes) { return QStringLiteral("%1 MiB").arg((bytes + (1 << 20) - 1) >> 20); }

// What the image reader in the application may allocate for one picture (PictureLimits::
// applyAtStart), which the pictures read here are held to.
std::uint64_t pictureLimit() {
    const int megabytes = QImageReader::allocationLimit();
    return megabytes > 0 ? std::uint64_t(megabytes) << 20 : UINT64_MAX;
}

Problem problemOfFile(const UserFile& opened) {
    return opened.problem() == UserFile::Problem::NotAFile ? Problem::NotAFileProblem : Problem::UnreadablePictureProblem;
}

// A picture that is not a drawing, read here as the format its row knows it by, and as nothing else.
void readHere(const std::shared_ptr<Way>& way, const QByteArray& format) {
    UserFile opened(way->path);
    if (!opened.isOpen()) {
        way->finish({}, problemOfFile(opened), QStringLiteral("not a file to read: %1").arg(opened.why()));
        return;
    }
    const std::uint64_t limit = pictureLimit();
    if (format == "jpeg") {
        if (!opened.file().peek(3).startsWith("\xFF\xD8\xFF")) {
            way->finish({}, Problem::UnreadablePictureProblem, QStringLiteral("its content is not jpeg"));
            return;
        }
        try {
            QImage picture = MediaItem::decodeJpeg(opened, limit);
            if (picture.isNull())
                way->finish({}, Problem::UnreadablePictureProblem, QStringLiteral("the JPEG cannot be decoded"));
            else
                way->finish(std::move(picture), Problem::NoPictureProblem, QString());
        } catch (const std::length_error& error) {
            way->finish({}, Problem::TooLargePictureProblem, QString::fromLocal8Bit(error.what()));
        } catch (const std::exception& error) {
            way->finish({}, Problem::UnreadablePictureProblem,
                        QStringLiteral("the JPEG cannot be decoded: %1").arg(QString::fromLocal8Bit(error.what())));
        }
        return;
    }
    QImageReader reader(&opened.file(), format);
    // Only the reader of its format, whatever the content says it is.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        way->finish({}, Problem::UnreadablePictureProblem, QStringLiteral("its content is not %1").arg(QLatin1String(format)));
        return;
    }
    const QSize size = reader.size();
    const QImage::Format decoded = reader.imageFormat();
    if (size.isValid() &&
        std::uint64_t(size.width()) * std::uint64_t(size.height()) * std::uint64_t(bytesPerPixel(decoded)) > limit) {
        way->finish({}, Problem::TooLargePictureProblem,
                    QStringLiteral("the picture of %1 x %2 needs more than the limit of %3")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(mebibytes(limit)));
        return;
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        way->finish({}, Problem::UnreadablePictureProblem,
                    QStringLiteral("it cannot be read as %1: %2").arg(QLatin1String(format), reader.errorString()));
        return;
    }
    way->finish(std::move(picture), Problem::NoPictureProblem, QString());
}

// A drawing, drawn by a reader on its share of memory first, and once more under what the whole
// limit leaves beside the rows' tickets where it met its share. It runs at once, beside the rows.
void draw(const std::shared_ptr<Way>& way, PictureReaders& readers, ImageJobQueue& queue, const DeclaredPicture& declared,
          std::uint64_t memory) {
    if (way->over()) return;
    PictureReaders::Request request;
    request.path = way->path;
    request.limits.memory = memory;
    request.limits.processorTime = readerProcessorTime(declared);
    const PictureReaders::Limits limits = request.limits;
    log().write(velmora::log::info, way->path.toStdString(), ": read for comparison by a picture reader under ",
                mebibytes(limits.memory).toStdString(), " of memory for the picture beside its own footprint and ",
                std::to_string(limits.processorTime.count()), " s of processor time");
    auto ended = std::make_shared<bool>(false);
    way->hold(readers.start(std::move(request), [way, &readers, &queue, declared, limits, ended](PictureReaders::Result result) {
        way->readerEnded(ended);
        using Outcome = PictureReaders::Outcome;
        const std::string name = way->path.toStdString();
        if (result.outcome == Outcome::Read) {
            if (result.picturesLeftOut.isEmpty())
                log().write(velmora::log::info, name, ": drawn for comparison");
            else
                log().write(velmora::log::info, name, ": drawn for comparison without pictures it references: ",
                            result.picturesLeftOut.toStdString());
            way->finish(std::move(result.picture), Problem::NoPictureProblem, QString());
            return;
        }
        const QString cause = PictureReaders::describe(result.outcome) +
                              (result.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(result.detail));
        const bool memoryMet = result.outcome == Outcome::OutOfMemory || result.outcome == Outcome::KilledBySystem;
        if (memoryMet) {
            // The rows' tickets out may not have taken their memory yet: what they hold is counted
            // as room, and left to them.
            const std::uint64_t out = queue.bytesOut();
            const std::uint64_t whole = PictureLimits::wholeMemoryLimit(out);
            const std::uint64_t rest = whole > out ? whole - out : 0;
            if (rest > limits.memory) {
                log().write(velmora::log::info, name, ": its reader for comparison met its memory limit of ",
                            mebibytes(limits.memory).toStdString(), " (", cause.toStdString(), "); read again under ",
                            mebibytes(rest).toStdString());
                // On the readers' thread, outside their lock: a request only queues the picture.
                draw(way, readers, queue, declared, rest);
                return;
            }
        }
        way->finish({}, memoryMet || result.outcome == Outcome::OutOfProcessorTime ? Problem::TooLargePictureProblem
                                                                                    : Problem::UnreadablePictureProblem,
                    cause);
    }), ended);
}

}  // namespace

ComparisonPictures::ComparisonPictures(PictureReaders& readers, ImageJobQueue& queue) : readers_(readers), queue_(queue) {
    // The input and the output of one window at once.
    pool_.setMaxThreadCount(2);
}

ComparisonPictures::~ComparisonPictures() {
    stopping_ = true;
    pool_.clear();
    pool_.waitForDone();
}

QString ComparisonPictures::urlOf(const QString& path, const QByteArray& format) {
    if (path.isEmpty() || format.isEmpty()) return {};
    return QStringLiteral("image://%1/%2/%3")
        .arg(QLatin1String(name), QString::fromLatin1(format.toPercentEncoding()), QString::fromLatin1(path.toUtf8().toBase64(idEncoding)));
}

int ComparisonPictures::problemOf(const QString& url) {
    // As the engine takes an address apart: the provider's name is the host, which an address
    // carries in lower case once it has been a QUrl; the picture's id is the rest.
    const QUrl address(url);
    if (address.scheme() != QLatin1String("image") || address.host().compare(QLatin1String(name), Qt::CaseInsensitive) != 0)
        return Problem::NoPictureProblem;
    return problems().of(address.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1));
}

QQuickImageResponse* ComparisonPictures::requestImageResponse(const QString& id, const QSize&) {
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QByteArray format = QByteArray::fromPercentEncoding(id.left(std::max<qsizetype>(0, slash)).toLatin1());
    const auto decoded = QByteArray::fromBase64Encoding(id.mid(slash + 1).toLatin1(), idEncoding);
    const QString path = slash > 0 && decoded ? QString::fromUtf8(*decoded) : QString();
    auto way = std::make_shared<Way>(id, path);
    auto* response = new Response(way);
    if (path.isEmpty() || format.isEmpty()) {
        way->finish({}, Problem::UnreadablePictureProblem, QStringLiteral("not a picture's address"));
        return response;
    }
    pool_.start([this, way, format] {
        if (way->over() || stopping_) return;
        if (!isDrawingFormat(format)) {
            readHere(way, format);
            return;
        }
        // What a drawing declares is read from its document, which may take seconds.
        const ScanStop given = [this, &way] { return stopping_ || way->over(); };
        const DeclaredPicture declared = declarePicture(way->path, Undefined, given);
        if (given()) return;
        if (!declared.unopened.isEmpty()) {
            way->finish({}, Problem::NotAFileProblem, QStringLiteral("not a file to read: %1").arg(declared.unopened));
            return;
        }
        if (declared.kind != DeclaredPicture::Kind::Vector) {
            way->finish({}, Problem::UnreadablePictureProblem, QStringLiteral("its content is no longer a drawing"));
            return;
        }
        const std::uint64_t whole = PictureLimits::wholeMemoryLimit();
        const auto share = readerShare(declared);
        draw(way, readers_, queue_, declared, share ? std::min(*share, whole) : whole);
    });
    return response;
}

}  // namespace ViewModel
