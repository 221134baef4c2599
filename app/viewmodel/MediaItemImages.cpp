// Decoding of a per-file item's input and the engine's settings and pixel layouts for its output.
#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/Settings.h"
#include "velmora/image/HeifCodec.h"
#include "velmora/image/JpegScans.h"
#include "velmora/util/Filesystem.h"

#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <exception>
#include <vector>

namespace ViewModel {

namespace {

QImage::Format qimageFormat(int channels) {
    switch (channels) {
    case 1: return QImage::Format_Grayscale8;
    case 3: return QImage::Format_RGB888;
    case 4: return QImage::Format_RGBA8888;
    default: return QImage::Format_Invalid;
    }
}

int channelCount(QImage::Format format) {
    switch (format) {
    case QImage::Format_Grayscale8: return 1;
    case QImage::Format_RGB888: return 3;
    default: return 4;
    }
}

// HEIC/HEIF is read by the engine's own decoder; the picture is copied out of its buffer once, so
// it can be adapted to the output like any other input.
QImage decodeHeif(const QString& path) {
    const auto file = velmora::zv_fopen(path.toStdString(), "rb");
    if (!file) return {};
    std::vector<unsigned char> bytes = velmora::readWholeFile(file.get());
    velmora::image::Image decoded;
    if (!velmora::image::velheif::Codec().decode(std::move(bytes), decoded)) return {};
    const QImage::Format format = qimageFormat(decoded.channelsNumber());
    if (format == QImage::Format_Invalid) return {};
    const QImage view(decoded.dataPtr(), decoded.width(), decoded.height(), decoded.stride(), format);
    return view.copy();
}

// Whether the file holds a JPEG, whatever its name says, of more scans than a decoder is given: the
// image reader would decode every one of them over the whole picture. Read no further than the
// count needs.
bool jpegWithTooManyScans(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    velmora::image::jpeg::MarkerReader reader;
    while (!reader.finished()) {
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty()) break;
        reader.read(reinterpret_cast<const unsigned char*>(chunk.constData()), static_cast<std::size_t>(chunk.size()));
    }
    return reader.tooManyScans();
}

}  // namespace

void MediaItem::createImages(const QString& path, const FileFormat& inputFormat, const FileFormat& outputFormat,
                             QImage& image, velmora::image::Image& engineImage,
                             const boost::optional<bool>& lossless) {
    engineImage = velmora::image::Image();
    try {
        if (inputFormat == Heic) {
            image = decodeHeif(path);
        } else if (jpegWithTooManyScans(path)) {
            image = QImage();
        } else {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            image = reader.read();
        }
        if (!image.isNull()) engineImage = asSdkImage(image, outputFormat, lossless);
    } catch (const std::exception&) {
        // An unreadable file or a picture too large for memory: the item reports a format error.
        image = QImage();
        engineImage = velmora::image::Image();
    }
}

velmora::image::Image MediaItem::asSdkImage(const QImage& source, const FileFormat& format,
                                            const boost::optional<bool>& lossless) {
    QImage image = source;
    if (format == Png && lossless && *lossless && image.isGrayscale() && image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_RGBA8888);
        const int width = image.width();
        const int height = image.height();
        std::vector<unsigned char> buffer(static_cast<std::size_t>(width) * height * 2);
        unsigned char* out = buffer.data();
        for (int y = 0; y < height; ++y) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < width; ++x, row += 4) {
                *out++ = static_cast<unsigned char>((5 * row[0] + 16 * row[1] + 11 * row[2]) / 32);
                *out++ = row[3];
            }
        }
        return velmora::image::Image(std::move(buffer), width, height, 2 * width, 2);
    }
    updateColorModel(format, image, lossless);
    return velmora::image::Image(image.constBits(), image.width(), image.height(),
                                 static_cast<int>(image.bytesPerLine()), channelCount(image.format()));
}

void MediaItem::updateColorModel(FileFormat format, QImage& image, const boost::optional<bool>& lossless) {
    switch (format) {
    case Png:
        if (image.hasAlphaChannel())
            image.convertTo(QImage::Format_RGBA8888);
        else if (image.isGrayscale() && lossless && *lossless)
            image.convertTo(QImage::Format_Grayscale8);
        else
            image.convertTo(QImage::Format_RGB888);
        break;
    case Jpeg:
        if (image.isGrayscale()) {
            image.convertTo(QImage::Format_Grayscale8);
            break;
        }
        if (image.hasAlphaChannel()) {
            // Fully transparent pixels would come out in whatever colour they hold; white is what
            // a viewer shows behind them.
            image.convertTo(QImage::Format_RGBA8888);
            for (int y = 0; y < image.height(); ++y) {
                uchar* pixel = image.scanLine(y);
                for (int x = 0; x < image.width(); ++x, pixel += 4)
                    if (pixel[3] == 0) pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
            }
        }
        image.convertTo(QImage::Format_RGB888);
        break;
    default:
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        break;
    }
}

velmora::imagecompressor::CompressionSettings MediaItem::fillCompressionSettings(const FileFormat& outputFormat) const {
    velmora::imagecompressor::CompressionSettings result;
    const auto& toolbar = *toolbarSettings_;
    if (toolbar.fileSizeOptimizationEnabled()) {
        if (toolbar.sizeInBytes())
            result.desiredWeight = static_cast<std::uint64_t>(toolbar.fileSizeInByte());
        else
            result.desiredWeight =
                static_cast<std::uint64_t>(100 - toolbar.fileSizePercent()) * inputSize_ / 100;
        return result;
    }
    if (toolbar.isLosslessOptimization()) {
        result.type = velmora::imagecompressor::Lossless;
        return result;
    }
    // "Auto", and also a mode list without a selection (a stored index outside the list): the
    // per-format settings apply rather than a job the engine would refuse.
    const auto lossyOr = [&result](bool lossless, int quality) {
        if (lossless)
            result.type = velmora::imagecompressor::Lossless;
        else
            result.quality = static_cast<unsigned long>(quality);
    };
    switch (outputFormat) {
    case Webp: lossyOr(settings_->webpIsLossless(), settings_->webpQuality()); break;
    case Png: lossyOr(settings_->pngIsLossless(), settings_->pngQuality()); break;
    case Heic: lossyOr(settings_->heicIsLossless(), settings_->heicQuality()); break;
    case Jpeg: result.quality = static_cast<unsigned long>(settings_->jpegQuality()); break;
    default: result.type = velmora::imagecompressor::Lossless; break;
    }
    return result;
}

}  // namespace ViewModel
