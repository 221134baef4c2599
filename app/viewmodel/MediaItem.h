// One entry of the compression list: one input file, or one image pasted from the clipboard, and
// the single compression run for it. The item works by itself from its constructor on: it fixes
// and reserves its output path, checks the chosen format and optimisation against the input,
// decodes the input off the Qt thread, hands one job to the compression service and turns the
// answer into a state, an error, an output size and a savings figure. A picture is decoded off the
// Qt thread (PictureJob.h); the item never retries a compression.
#pragma once

#include "app/viewmodel/FileFormat.h"
#include "app/viewmodel/ImageJobQueue.h"
#include "app/viewmodel/PictureJob.h"
#include "velmora/compressor/ImageCompressor.h"
#include "velmora/image/Image.h"

#include <QEnableSharedFromThis>
#include <QImage>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

class QPixmap;

namespace Base::Qml {
class ImageProvider;
}
namespace velmora::compressor {
struct CompressionTask;
}

namespace ViewModel {

class Settings;
class AdvancedCompressingSettings;
class UserFile;

class MediaItem : public QObject, public QEnableSharedFromThis<MediaItem> {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString thumbnail READ thumbnail NOTIFY thumbnailChanged)
    Q_PROPERTY(QString inputPath READ inputPathUrl CONSTANT)
    // The addresses the comparison window shows the input and the output by (ComparisonPictures.h):
    // the input read as the format its row found by its content (a drawing drawn by a picture
    // reader), once the row has read it; the output as the format the program wrote it in.
    Q_PROPERTY(QString inputPicture READ inputPictureUrl NOTIFY inputPictureChanged)
    Q_PROPERTY(QString outputPicture READ outputPictureUrl NOTIFY outputPathChanged)
    Q_PROPERTY(QString inputSize READ inputSizeText NOTIFY inputSizeChanged)
    Q_PROPERTY(QString inputExtension READ inputExtension NOTIFY inputExtensionChanged)
    Q_PROPERTY(QString outputPath READ outputPathUrl NOTIFY outputPathChanged)
    Q_PROPERTY(QString outputSize READ outputSizeText NOTIFY outputSizeChanged)
    Q_PROPERTY(QString outputExtension READ outputExtension NOTIFY outputExtensionChanged)
    Q_PROPERTY(int savings READ savings NOTIFY savingsChanged)
    Q_PROPERTY(ViewModel::MediaItem::State state READ state NOTIFY stateChanged)
    Q_PROPERTY(ViewModel::MediaItem::Error error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool showInputAvailable READ showInputAvailable CONSTANT)
    Q_PROPERTY(bool outputAvailable READ outputAvailable NOTIFY stateChanged)
    // A drawing drawn without pictures it references: how many, and why (LeftOutReason flags).
    Q_PROPERTY(int picturesLeftOut READ picturesLeftOut NOTIFY picturesLeftOutChanged)
    Q_PROPERTY(int leftOutReasons READ leftOutReasons NOTIFY picturesLeftOutChanged)
public:
    enum State { InitState = 0, CompressState = 1, DoneState = 2, WarningState = 3, ErrorState = 4 };
    Q_ENUM(State)
    enum Error {
        NoError = 0,
        InvalidInputError = 1,
        InvalidOutputError = 2,
        ImposibleConvertToPdf = 3,
        ImposibleConvertFromPdf = 4,
        InvalidFormatError = 5,
        InvalidOutputFolderError = 6,
        CompressError = 7,
        LosslessIsNotSupportedError = 8,
        FileSizeIsNotSupportedError = 9,
        // The picture cannot be read within the whole memory or processor-time limit the machine
        // gives one picture, or its compression needs more memory than that.
        TooLargeError = 10,
        // The picture reader program cannot be started for the picture (it could not be opened
        // when the application started, the system refused to start it, it went twice while it had
        // the picture, or it is of another version than the application).
        ReaderUnavailableError = 11,
        // A warning: the output of a drawing was written without pictures the drawing references,
        // which could not be read or lie outside the drawing's folder (counted by picturesLeftOut,
        // named in the log).
        PictureLeftOutError = 12
    };
    Q_ENUM(Error)
    // Why the pictures of a drawing were left out, as the row says it.
    enum LeftOutReason {
        OutsideFolderReason = 1,  // outside the drawing's folder (a pasted drawing has none)
        NotAFileReason = 2,       // no file there, or not a regular one (a folder, a named pipe)
        NotDrawnReason = 4        // in a form the program does not draw
    };
    Q_ENUM(LeftOutReason)
    // Why the comparison window shows no picture of a file (pictureProblem).
    enum PictureProblem {
        NoPictureProblem = 0,
        NotAFileProblem = 1,          // nothing there, or not a regular file (a named pipe, a device)
        UnreadablePictureProblem = 2, // not a picture of its format (damaged, cut short, replaced)
        TooLargePictureProblem = 3    // needs more memory or processor time than it may take
    };
    Q_ENUM(PictureProblem)

    MediaItem(const QString& inputPath, const QSharedPointer<Settings>& settings,
              const QSharedPointer<AdvancedCompressingSettings>& toolbarSettings,
              const QSharedPointer<Base::Qml::ImageProvider>& thumbnailProvider);
    // A picture pasted as data (the bytes of one of the clipboard's image types): decoded off the Qt
    // thread like a file, the item stays in InitState until then.
    MediaItem(const QByteArray& pastedData, const QSharedPointer<Settings>& settings,
              const QSharedPointer<AdvancedCompressingSettings>& toolbarSettings,
              const QSharedPointer<Base::Qml::ImageProvider>& thumbnailProvider);
    ~MediaItem() override;

    QString title() const;
    QString thumbnail() const { return thumbnailKey_; }
    QString inputPathUrl() const;
    QString inputPictureUrl() const;
    QString outputPictureUrl() const;
    QString inputSizeText() const;
    QString inputExtension() const { return inputExtension_; }
    QString outputPathUrl() const;
    QString outputSizeText() const;
    QString outputExtension() const { return outputExtension_; }
    int savings() const;
    State state() const { return state_; }
    Error error() const { return error_; }
    bool showInputAvailable() const { return showInputAvailable_; }
    bool outputAvailable() const;
    int picturesLeftOut() const { return picturesLeftOut_.total(); }
    int leftOutReasons() const;

    QString inputPath() const { return inputPath_; }
    QString outputPath() const { return outputPath_; }
    quint64 inputSize() const { return inputSize_; }
    quint64 outputSize() const { return outputSize_; }
    FileFormat inputFileFormat() const;
    FileFormat outputFileFormat() const;

    // Removes the output this item wrote: at once when its job has produced it, or when the job
    // still running ends (even after the item is gone). A file the item did not write is never
    // touched.
    void discardOutput();

    Q_INVOKABLE void deleteItem(bool deleteFile);
    Q_INVOKABLE void deleteItem() { deleteItem(false); }
    Q_INVOKABLE void showInput() const;
    Q_INVOKABLE void showOutput() const;
    Q_INVOKABLE void viewOutput() const;
    // Why the picture at `address` (inputPicture or outputPicture) was not shown the last time it
    // was asked for: a PictureProblem.
    Q_INVOKABLE int pictureProblem(const QString& address) const;

    // Makes what a decoded picture gives the engine (on a worker thread): `thumbnail` gets its
    // thumbnail (thumbnailOf), `engineImage` its pixels in the output encoder's layout.
    static void createImages(const QImage& decoded, const FileFormat& outputFormat, QImage& thumbnail,
                             velmora::image::Image& engineImage, const boost::optional<bool>& lossless);
    // A JPEG file (or a JPEG's data, when `data` is not empty), as the image reader would read it,
    // by the engine's decoder, which bounds the work of its scans: the same pixels in the same format
    // (8-bit grey or 32-bit RGB), turned by the orientation stored in it. Throws when it cannot be
    // read, also past the bound on the scans' work. The file is opened as a user's file
    // (UserFile.h). A picture that would hold more than `pictureLimit` bytes, with what the decoder
    // holds beside it, throws std::length_error before it is decoded.
    static QImage decodeJpeg(const QString& path, const QByteArray& data = QByteArray(), std::uint64_t pictureLimit = UINT64_MAX);
    static QImage decodeJpeg(UserFile& opened, std::uint64_t pictureLimit);
    // The pixels in the layout the output format's encoder takes (1, 2, 3 or 4 channels of 8 bits).
    static velmora::image::Image asSdkImage(const QImage& image, const FileFormat& format,
                                            const boost::optional<bool>& lossless);
    static void updateColorModel(FileFormat format, QImage& image, const boost::optional<bool>& lossless);
    // The list's 40 x 40 thumbnail of a picture: its middle square, as the list's crop shows it,
    // made without a full-size copy of the picture.
    static QImage thumbnailOf(const QImage& image);
    velmora::imagecompressor::CompressionSettings fillCompressionSettings(const FileFormat& outputFormat) const;

signals:
    void titleChanged();
    void thumbnailChanged();
    void inputSizeChanged();
    void inputExtensionChanged();
    void outputPathChanged();
    void outputSizeChanged();
    void outputExtensionChanged();
    void savingsChanged();
    void stateChanged(ViewModel::MediaItem::State oldState);
    void errorChanged();
    void inputPictureChanged();
    void picturesLeftOutChanged();
    void deleteRequested(bool deleteFile);

private:
    struct OutputClaim;

    void reserveOutputPath(const QString& baseName);
    bool validateCompressionSettings();
    void compressPdf();
    void compressImage();
    void onDecoded(const std::shared_ptr<PictureJob::Result>& decoded);
    void startCompression(const QImage& thumbnail, velmora::image::Image&& engineImage,
                          std::shared_ptr<ImageJobQueue::Ticket> ticket);
    void sendToEngine(velmora::compressor::CompressionTask task, std::shared_ptr<ImageJobQueue::Ticket> ticket);
    void onCompressFinished(std::error_code code, std::string outputPath);
    bool outputFolderUsable() const;
    void fail(Error error, const QString& analyticsError = QString());
    void setState(State state);
    void setError(Error error);
    void setThumbnail(const QPixmap& pixmap);
    void sendFinishEvent(const QString& errorText) const;
    boost::optional<bool> losslessOption() const;

    QSharedPointer<Settings> settings_;
    QSharedPointer<AdvancedCompressingSettings> toolbarSettings_;
    QSharedPointer<Base::Qml::ImageProvider> thumbnailProvider_;
    QString thumbnailKey_;
    QString inputPath_;
    quint64 inputSize_ = 0;
    QString inputExtension_;
    QString outputPath_;
    quint64 outputSize_ = 0;
    QString outputExtension_;
    State state_ = InitState;
    Error error_ = NoError;
    bool showInputAvailable_ = false;
    // The job left a file at the output path, also when it failed (a size target out of reach).
    bool outputWritten_ = false;
    std::shared_ptr<OutputClaim> claim_;
    // The pictures its drawing was drawn without.
    PictureReaders::PicturesLeftOut picturesLeftOut_;
    // The format the input's content was found to be, once it was read.
    QByteArray inputFormatFound_;
    // A pasted picture's data, until its decoding starts.
    QByteArray pastedData_;
    std::shared_ptr<PictureJob> job_;
};

}  // namespace ViewModel
