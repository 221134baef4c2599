// The per-file compression item: output path, checks, the job and its result.
#include "app/viewmodel/MediaItem.h"

#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/Analytics.h"
#include "app/viewmodel/ComparisonPictures.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/Settings.h"
#include "base/Dispatch.h"
#include "base/FileSystem.h"
#include "base/ImageProvider.h"
#include "base/Transform.h"
#include "feedback/Analytics.h"
#include "gui/ListModelWithIndex.h"
#include "velmora/async/AsyncContext.h"
#include "velmora/compressor/CompressionService.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QUrl>
#include <QUuid>

#include <mutex>
#include <system_error>
#include <utility>

namespace ViewModel {

// What the item holds of its output beyond its own life: the reserved path, where the job wrote
// the file (the reserved path, or the next free name when another program took that one
// meanwhile), and whether the user asked for it to go. Shared by the item and the job it sent, so
// a job that ends after the item was removed still removes (or keeps) its file as asked, and the
// path stays reserved until nothing will write it any more.
struct MediaItem::OutputClaim {
    explicit OutputClaim(QString path) : path(path), written(std::move(path)) {}
    ~OutputClaim() { release(); }

    // The engine's answer, on its thread. A job that missed a size target may still have written
    // its closest result: whatever it left where it writes is its output.
    void jobEnded(bool succeeded, const QString& outputPath) {
        std::lock_guard lock(mutex);
        finished = true;
        if (!outputPath.isEmpty()) written = outputPath;
        produced = succeeded || QFileInfo::exists(written);
        if (produced && discard) QFile::remove(written);
        if (!produced) releaseLocked();
    }

    void discardOutput() {
        std::lock_guard lock(mutex);
        discard = true;
        if (finished && produced) QFile::remove(written);
    }

    void release() {
        std::lock_guard lock(mutex);
        releaseLocked();
    }

    const QString path;

private:
    void releaseLocked() {
        if (released) return;
        released = true;
        Base::FileSystem::releaseUniqueFilePath(path);
    }

    std::mutex mutex;
    QString written;
    bool finished = false;
    bool produced = false;
    bool discard = false;
    bool released = false;
};

namespace {

const QString pastedImageName = QStringLiteral("Pasted Image");

QString asUrlText(const QString& path) {
    return path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString();
}

QString sizeText(quint64 size) {
    return Base::Transform::storageSizeToString(size, QString(), true);
}

QString weightClass(quint64 size) {
    constexpr quint64 mib = 1048576;
    if (size < mib) return QStringLiteral("<1MB");
    if (size < 3 * mib) return QStringLiteral("<3MB");
    if (size < 5 * mib) return QStringLiteral("<5MB");
    if (size < 10 * mib) return QStringLiteral("<10MB");
    if (size < 20 * mib) return QStringLiteral("<20MB");
    return QStringLiteral(">=20MB");
}

}  // namespace

MediaItem::MediaItem(const QString& inputPath, const QSharedPointer<Settings>& settings,
                     const QSharedPointer<AdvancedCompressingSettings>& toolbarSettings,
                     const QSharedPointer<Base::Qml::ImageProvider>& thumbnailProvider)
    : settings_(settings), toolbarSettings_(toolbarSettings), thumbnailProvider_(thumbnailProvider),
      inputPath_(inputPath) {
    const QFileInfo input(inputPath_);
    showInputAvailable_ = !inputPath_.isEmpty() && input.isFile();
    if (inputPath_.isEmpty() || !input.exists()) {
        setState(ErrorState);
        setError(InvalidInputError);
        return;
    }
    inputSize_ = static_cast<quint64>(input.size());
    inputExtension_ = input.suffix().toLower();
    outputExtension_ = toolbarSettings_->outputFormat() != SameAsInput ? toolbarSettings_->outputExtension().toLower()
                                                                        : inputExtension_;
    reserveOutputPath(input.completeBaseName());
    if (!validateCompressionSettings()) return;
    // Only a file is read (a named pipe would hold the work that opens it for good, a device would
    // give bytes without end): anything else is no picture's format. One put there later is
    // refused where it is opened (UserFile.h).
    if (!showInputAvailable_) {
        fail(InvalidFormatError);
        return;
    }
    if (inputFileFormat() == Pdf)
        compressPdf();
    else
        compressImage();
}

MediaItem::MediaItem(const QByteArray& pastedData, const QSharedPointer<Settings>& settings,
                     const QSharedPointer<AdvancedCompressingSettings>& toolbarSettings,
                     const QSharedPointer<Base::Qml::ImageProvider>& thumbnailProvider)
    : settings_(settings), toolbarSettings_(toolbarSettings), thumbnailProvider_(thumbnailProvider),
      pastedData_(pastedData) {
    outputExtension_ = toolbarSettings_->outputExtension().toLower();
    reserveOutputPath(pastedImageName);
    if (!validateCompressionSettings()) return;
    compressImage();
}

MediaItem::~MediaItem() {
    // Its picture's reader, if one runs, is killed at once.
    if (job_) job_->cancel();
}

void MediaItem::reserveOutputPath(const QString& baseName) {
    outputPath_ = Base::FileSystem::generateUniqueFilePath(settings_->path(), baseName, QLatin1Char('.') + outputExtension_);
    claim_ = std::make_shared<OutputClaim>(outputPath_);
}

QString MediaItem::title() const { return QFileInfo(outputPath_).completeBaseName(); }

QString MediaItem::inputPathUrl() const { return asUrlText(inputPath_); }

QString MediaItem::inputPictureUrl() const { return ComparisonPictures::urlOf(inputPath_, inputFormatFound_); }

QString MediaItem::outputPictureUrl() const {
    // The format the program wrote it in (its name's, fixed with it), as the image readers name it.
    switch (asFileFormat(outputExtension_)) {
    case Png: return ComparisonPictures::urlOf(outputPath_, "png");
    case Jpeg: return ComparisonPictures::urlOf(outputPath_, "jpeg");
    case Webp: return ComparisonPictures::urlOf(outputPath_, "webp");
    default: return {};
    }
}

int MediaItem::pictureProblem(const QString& address) const { return ComparisonPictures::problemOf(address); }

QString MediaItem::outputPathUrl() const { return asUrlText(outputPath_); }

QString MediaItem::inputSizeText() const { return sizeText(inputSize_); }

QString MediaItem::outputSizeText() const { return sizeText(outputSize_); }

int MediaItem::savings() const {
    if (inputSize_ == 0 || outputSize_ == 0 || outputSize_ >= inputSize_) return 0;
    return static_cast<int>((inputSize_ - outputSize_) * 100 / inputSize_);
}

bool MediaItem::outputAvailable() const {
    return (state_ == DoneState || state_ == WarningState || outputWritten_) && QFileInfo::exists(outputPath_);
}

int MediaItem::leftOutReasons() const {
    return (picturesLeftOut_.outsideFolder > 0 ? OutsideFolderReason : 0) | (picturesLeftOut_.notAFile > 0 ? NotAFileReason : 0) |
           (picturesLeftOut_.notDrawn > 0 ? NotDrawnReason : 0);
}

FileFormat MediaItem::inputFileFormat() const { return asFileFormat(inputExtension_); }

FileFormat MediaItem::outputFileFormat() const {
    const FileFormat format = toolbarSettings_->outputFormat();
    return format == SameAsInput ? inputFileFormat() : format;
}

boost::optional<bool> MediaItem::losslessOption() const {
    return toolbarSettings_->isLosslessOptimization() ? true : settings_->pngIsLossless();
}

void MediaItem::discardOutput() {
    if (claim_) claim_->discardOutput();
}

void MediaItem::deleteItem(bool deleteFile) { emit deleteRequested(deleteFile); }

void MediaItem::showInput() const {
    if (!inputPath_.isEmpty()) Base::FileSystem::show(inputPath_);
}

void MediaItem::showOutput() const {
    if (!outputPath_.isEmpty()) Base::FileSystem::show(outputPath_);
}

void MediaItem::viewOutput() const {
    if (!outputPath_.isEmpty()) Base::FileSystem::open(outputPath_);
}

bool MediaItem::validateCompressionSettings() {
    const FileFormat toolbarFormat = toolbarSettings_->outputFormat();
    const FileFormat format = outputFileFormat();
    const bool lossless = toolbarSettings_->isLosslessOptimization();
    if (format == Undefined)
        fail(InvalidFormatError, QStringLiteral("undefined"));
    else if ((format == Jpeg || format == Pdf) && lossless)
        fail(LosslessIsNotSupportedError, QStringLiteral("lossless-is-not-supported"));
    else if (format == Pdf && toolbarSettings_->fileSizeOptimizationEnabled())
        fail(FileSizeIsNotSupportedError, QStringLiteral("file-size-is-not-supported"));
    const bool pdfInput = inputFileFormat() == Pdf;
    if (!pdfInput && toolbarFormat == Pdf)
        fail(ImposibleConvertToPdf, QStringLiteral("imposible-convert-to-pdf"));
    else if (pdfInput && toolbarFormat != Pdf && toolbarFormat != SameAsInput)
        fail(ImposibleConvertFromPdf, QStringLiteral("imposible-convert-from-pdf"));
    if (state_ == ErrorState) return false;
    if (outputPath_.isEmpty()) {
        // No free name within the system's limits in the output folder.
        fail(InvalidOutputError);
        return false;
    }
    return true;
}

void MediaItem::fail(Error error, const QString& analyticsError) {
    setState(ErrorState);
    setError(error);
    if (claim_) claim_->release();
    if (!analyticsError.isEmpty()) sendFinishEvent(analyticsError);
}

void MediaItem::compressPdf() {
    velmora::compressor::CompressionTask task;
    velmora::compressor::PdfCompressionTask pdf;
    pdf.settings.quality = settings_->pdfQuality();
    pdf.sourcePath = inputPath_.toStdString();
    task.pdfTask = std::move(pdf);
    setState(CompressState);
    sendToEngine(std::move(task), nullptr);
}

void MediaItem::compressImage() {
    PictureJob::Input input;
    input.path = inputPath_;
    input.data = std::exchange(pastedData_, QByteArray());
    input.name = inputPath_.isEmpty() ? title() : inputPath_;
    input.inputFormat = inputFileFormat();
    input.outputFormat = outputFileFormat();
    // A pasted picture always has the option; a file only when it is a PNG.
    if (inputPath_.isEmpty() || input.inputFormat == Png) input.lossless = losslessOption();
    input.losslessOutput = fillCompressionSettings(input.outputFormat).type == velmora::imagecompressor::Lossless;
    // The settings own the scans, the queue, the readers and this context, and end their work before
    // they go.
    job_ = PictureJob::start(std::move(input), settings_->drawingScans(), settings_->imageJobQueue(), settings_->pictureReaders(),
                             settings_->context()->asyncContextWeakPtr(),
                             Base::Dispatch::executableInContextThread(
                                 this, [this](const std::shared_ptr<PictureJob::Result>& decoded) { onDecoded(decoded); }));
}

void MediaItem::onDecoded(const std::shared_ptr<PictureJob::Result>& decoded) {
    if (decoded->failure == PictureJob::Failure::TooLarge) {
        // Said in the log with the picture's size and the limit it met; no statistics event.
        fail(TooLargeError);
        return;
    }
    if (decoded->failure == PictureJob::Failure::ReaderUnavailable) {
        // Said in the log with the reader program and the cause; no statistics event.
        fail(ReaderUnavailableError);
        return;
    }
    picturesLeftOut_ = decoded->picturesLeftOut;
    if (picturesLeftOut_.total() > 0) emit picturesLeftOutChanged();
    if (!inputPath_.isEmpty() && decoded->format != inputFormatFound_) {
        inputFormatFound_ = decoded->format;
        emit inputPictureChanged();
    }
    if (inputPath_.isEmpty() && decoded->failure == PictureJob::Failure::None) {
        // A pasted picture's size is that of its decoded pixels.
        inputSize_ = static_cast<quint64>(decoded->pictureBytes);
        emit inputSizeChanged();
    }
    startCompression(decoded->thumbnail, std::move(decoded->engineImage), std::move(decoded->ticket));
}

void MediaItem::startCompression(const QImage& thumbnail, velmora::image::Image&& engineImage,
                                 std::shared_ptr<ImageJobQueue::Ticket> ticket) {
    if (thumbnail.isNull() || !engineImage.dataPtr()) {
        fail(InvalidFormatError);
        return;
    }
    const QFileInfo folder(settings_->path());
    if (folder.isDir() && !folder.isWritable()) {
        fail(InvalidOutputFolderError);
        return;
    }
    setThumbnail(QPixmap::fromImage(thumbnail));
    const FileFormat outputFormat = outputFileFormat();
    setState(CompressState);
    velmora::compressor::ImageCompressionTask job;
    job.image = std::move(engineImage);
    job.settings = fillCompressionSettings(outputFormat);
    job.format = static_cast<velmora::imagecompressor::ImageFormat>(asSdkImageFromat(outputFormat, QString()));
    velmora::compressor::CompressionTask task;
    task.imageTask = std::move(job);
    sendToEngine(std::move(task), std::move(ticket));
}

void MediaItem::sendToEngine(velmora::compressor::CompressionTask task, std::shared_ptr<ImageJobQueue::Ticket> ticket) {
    auto deliver = Base::Dispatch::executableInContextThread(this, Base::Dispatch::bind(&MediaItem::onCompressFinished, this));
    settings_->context()->compress(std::move(task), outputPath_.toStdString(),
                                   [claim = claim_, deliver, ticket](std::error_code code, std::string path) {
                                       // The engine is done with the pixels: the next job may decode.
                                       if (ticket) ticket->release();
                                       claim->jobEnded(!code, QString::fromStdString(path));
                                       deliver(code, std::move(path));
                                   });
}

void MediaItem::onCompressFinished(std::error_code code, std::string outputPath) {
    // The engine never replaces a file that another program put at the reserved path meanwhile;
    // it then writes to the next free name and reports that one.
    const QString written = QString::fromStdString(outputPath);
    if (!written.isEmpty() && written != outputPath_) {
        outputPath_ = written;
        emit outputPathChanged();
        emit titleChanged();
    }
    const QFileInfo output(outputPath_);
    // Set before the state, which tells QML that outputAvailable may have changed.
    outputWritten_ = output.exists();
    if (code) {
        // The engine reports a result it could not write for a reason the system gave (a full
        // disk, a quota, an I/O error) as that errno: the output file is at fault, not the settings.
        setState(ErrorState);
        setError(!outputFolderUsable() ? InvalidOutputFolderError
                 : code.category() == std::generic_category() ? InvalidOutputError
                                                               : CompressError);
    } else if (output.exists()) {
        outputSize_ = static_cast<quint64>(output.size());
        emit outputSizeChanged();
        emit savingsChanged();
        // A drawing drawn without pictures it references, and an output that is not smaller than
        // its input, are kept but shown as warnings; the pictures left out first.
        if (picturesLeftOut_.total() > 0) {
            setState(WarningState);
            setError(PictureLeftOutError);
        } else if (outputSize_ >= inputSize_) {
            setState(WarningState);
            setError(CompressError);
        } else {
            setState(DoneState);
        }
    } else {
        setState(ErrorState);
        setError(InvalidOutputError);
    }
    sendFinishEvent(QString::fromStdString(code.message()));
}

bool MediaItem::outputFolderUsable() const {
    // The engine makes a missing output folder; a job that failed where the folder still is not
    // there, is not a folder, or cannot be written failed for the folder, not for its settings.
    const QFileInfo folder(QFileInfo(outputPath_).absolutePath());
    return folder.isDir() && folder.isWritable();
}

void MediaItem::setState(State state) {
    if (state == state_) return;
    const State previous = state_;
    state_ = state;
    emit stateChanged(previous);
}

void MediaItem::setError(Error error) {
    if (error == error_) return;
    error_ = error;
    emit errorChanged();
}

void MediaItem::setThumbnail(const QPixmap& pixmap) {
    if (thumbnailKey_.isEmpty()) thumbnailKey_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    thumbnailProvider_->updatePixmap(thumbnailKey_, pixmap);
    emit thumbnailChanged();
}

void MediaItem::sendFinishEvent(const QString& errorText) const {
    const QString result = state_ == DoneState ? QStringLiteral("success")
                           : state_ == WarningState ? QStringLiteral("warning")
                                                    : QStringLiteral("error");
    const QString output = toolbarSettings_->outputFormat() != SameAsInput ? outputExtension_
                                                                           : QStringLiteral("same-as-input");
    QString optimization;
    if (toolbarSettings_->autoOptimizationEnabled()) {
        static const QStringList presets = {QStringLiteral("soft"), QStringLiteral("medium"), QStringLiteral("hard"),
                                            QStringLiteral("manual")};
        const int index = settings_->qualityPresetsListModel()->index();
        optimization = QStringLiteral("auto-") + (index >= 0 && index < presets.size() ? presets[index] : QString());
    } else if (toolbarSettings_->fileSizeOptimizationEnabled()) {
        optimization = toolbarSettings_->sizeInPercentage() ? QStringLiteral("file-size-percent")
                                                            : QStringLiteral("file-size-weight");
    } else if (toolbarSettings_->isLosslessOptimization()) {
        optimization = QStringLiteral("lossless");
    }
    QString message;
    if (state_ == WarningState && error_ == PictureLeftOutError)
        message = QStringLiteral(" | error-message picture left out");
    else if (state_ == WarningState)
        message = QStringLiteral(" | error-message suboptimal result");
    else if (state_ != DoneState)
        message = QStringLiteral(" | error-message ") + errorText;
    const QString label = QStringLiteral("%1 | input-weight %2 | input-format %3 | output-format %4 | optimization %5%6")
                              .arg(result, weightClass(inputSize_), inputExtension_, output, optimization, message);
    Feedback::Analytics::addEvent<Analytics::Compression::Finish>(label, {}, {}, true);
}

}  // namespace ViewModel
