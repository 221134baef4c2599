// The comparison window's pictures of drawing inputs, drawn by picture readers.
#include "app/viewmodel/InputPictures.h"

#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/PictureJob.h"
#include "app/viewmodel/PictureReaders.h"
#include "velmora/core/logger.h"

#include <QByteArray>
#include <QImage>
#include <QQuickTextureFactory>

#include <algorithm>
#include <memory>
#include <mutex>

namespace ViewModel {

namespace {

velmora::logger_t<true>& log() {
    static velmora::logger_t<true> logger("Compressor", "ViewModel::InputPictures");
    return logger;
}

constexpr auto idEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// One picture asked for: shared by its response and the threads that work for it, so that neither
// outlives what it refers to. The response is told once, with the picture or why there is none.
struct Way {
    explicit Way(QString file) : path(std::move(file)) {}

    const QString path;  // for the log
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

    // The response is told under the lock, so that it is not deleted meanwhile; the engine takes the
    // answer on its own thread (the signal is queued there), or at once where the engine itself
    // cancelled the picture on that thread, and then reads neither the picture nor the error.
    void finish(QImage shown, QString why) {
        std::shared_ptr<PictureReaders::Reader> running;
        {
            std::lock_guard lock(mutex);
            if (finished) return;
            finished = true;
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
};

class Response : public QQuickImageResponse {
public:
    explicit Response(std::shared_ptr<Way> way) : way_(std::move(way)) { way_->response = this; }

    ~Response() override {
        {
            std::lock_guard lock(way_->mutex);
            way_->response = nullptr;
        }
        way_->finish({}, QStringLiteral("the picture is no longer wanted"));
    }

    QQuickTextureFactory* textureFactory() const override {
        return way_->picture.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(way_->picture);
    }

    QString errorString() const override { return way_->error; }

    // A cancelled response is still told it has finished: the engine lets it go then.
    void cancel() override { way_->finish({}, QStringLiteral("the picture is no longer wanted")); }

private:
    std::shared_ptr<Way> way_;
};

QString mebibytes(std::uint64_t bytes) { return QStringLiteral("%1 MiB").arg((bytes + (1 << 20) - 1) >> 20); }

// Reads the picture in a reader: on its share of memory first, as a row's reader, and once more
// under the whole limit where it met its share.
void read(const std::shared_ptr<Way>& way, PictureReaders& readers, const QString& path, const DeclaredPicture& declared,
          bool alone) {
    if (way->over()) return;
    const std::uint64_t whole = PictureLimits::wholeMemoryLimit();
    const auto share = readerShare(declared);
    PictureReaders::Request request;
    request.path = path;
    request.heif = declared.kind == DeclaredPicture::Kind::Heif;
    // A drawing may take minutes: its reader waits while the rows are worked on.
    request.givesWay = declared.kind == DeclaredPicture::Kind::Vector;
    request.limits.memory = alone || !share ? whole : std::min(*share, whole);
    request.limits.processorTime = readerProcessorTime(declared);
    const PictureReaders::Limits limits = request.limits;
    log().write(velmora::log::info, path.toStdString(), ": read for comparison by a picture reader under ",
                mebibytes(limits.memory).toStdString(), " of memory for the picture beside its own footprint and ",
                std::to_string(limits.processorTime.count()), " s of processor time (", alone ? "alone" : "on its share", ")");
    auto ended = std::make_shared<bool>(false);
    way->hold(readers.start(std::move(request), [way, &readers, path, declared, limits, whole, ended](PictureReaders::Result result) {
        way->readerEnded(ended);
        using Outcome = PictureReaders::Outcome;
        const std::string name = path.toStdString();
        if (result.outcome == Outcome::Read) {
            if (result.picturesLeftOut.isEmpty())
                log().write(velmora::log::info, name, ": drawn for comparison");
            else
                log().write(velmora::log::info, name, ": drawn for comparison without pictures it references: ",
                            result.picturesLeftOut.toStdString());
            way->finish(std::move(result.picture), QString());
            return;
        }
        const QString cause = PictureReaders::describe(result.outcome) +
                              (result.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(result.detail));
        if ((result.outcome == Outcome::OutOfMemory || result.outcome == Outcome::KilledBySystem) && limits.memory < whole) {
            log().write(velmora::log::info, name, ": its reader for comparison met its memory limit of ",
                        mebibytes(limits.memory).toStdString(), " (", cause.toStdString(), "); read again alone");
            // On the readers' thread, outside their lock: a request only queues the picture.
            read(way, readers, path, declared, true);
            return;
        }
        log().write(velmora::log::warning, name, ": cannot be shown for comparison: ", cause.toStdString());
        way->finish({}, cause);
    }), ended);
}

}  // namespace

InputPictures::InputPictures(DrawingScans& scans, PictureReaders& readers) : scans_(scans), readers_(readers) {}

QString InputPictures::urlOf(const QString& path) {
    return QStringLiteral("image://%1/%2").arg(QLatin1String(name), QString::fromLatin1(path.toUtf8().toBase64(idEncoding)));
}

QQuickImageResponse* InputPictures::requestImageResponse(const QString& id, const QSize&) {
    const auto decoded = QByteArray::fromBase64Encoding(id.toLatin1(), idEncoding);
    const QString path = decoded ? QString::fromUtf8(*decoded) : QString();
    auto way = std::make_shared<Way>(path);
    auto* response = new Response(way);
    if (!decoded || path.isEmpty()) {
        way->finish({}, QStringLiteral("not a picture's address"));
        return response;
    }
    // What it declares is read from its document, which may take seconds: on a thread of the scans.
    scans_.start([way, &readers = readers_, path](const ScanStop& stopped) {
        const ScanStop given = [&stopped, &way] { return stopped() || way->over(); };
        const DeclaredPicture declared = declarePicture(path, Undefined, given);
        if (given()) return;
        if (!declared.recognised) {
            log().write(velmora::log::warning, path.toStdString(),
                        ": cannot be shown for comparison: no picture reader recognises its content");
            way->finish({}, QStringLiteral("no picture reader recognises its content"));
            return;
        }
        read(way, readers, path, declared, false);
    });
    return response;
}

}  // namespace ViewModel
