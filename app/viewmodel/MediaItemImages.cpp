// A per-file item's decoded picture made into what the engine takes, the in-application JPEG
// decoder, and the engine's settings and pixel layouts for its output.
#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/Settings.h"
#include "app/viewmodel/UserFile.h"
#include "velmora/image/JpegDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace ViewModel {

namespace {

// The layout the output format's encoder takes for a picture, decided once for the whole picture
// (whether it is grey looks at every pixel) and then applied band by band.
struct EngineLayout {
    QImage::Format format = QImage::Format_RGB888;
    // Fully transparent pixels become opaque white before the alpha channel is dropped (JPEG).
    bool whitenTransparent = false;
    // Two bytes per pixel, grey and alpha, made from 8-bit RGBA (lossless PNG of a grey picture).
    bool greyAndAlpha = false;
};

EngineLayout engineLayout(const QImage& image, FileFormat format, const boost::optional<bool>& lossless) {
    EngineLayout layout;
    const bool losslessOn = lossless && *lossless;
    switch (format) {
    case Png:
        if (image.hasAlphaChannel()) {
            layout.format = QImage::Format_RGBA8888;
            layout.greyAndAlpha = losslessOn && image.isGrayscale();
        } else if (image.isGrayscale() && losslessOn) {
            layout.format = QImage::Format_Grayscale8;
        }
        break;
    case Jpeg:
        if (image.isGrayscale())
            layout.format = QImage::Format_Grayscale8;
        else
            layout.whitenTransparent = image.hasAlphaChannel();
        break;
    default:
        if (image.hasAlphaChannel()) layout.format = QImage::Format_RGBA8888;
        break;
    }
    return layout;
}

void applyLayout(QImage& image, const EngineLayout& layout) {
    if (layout.whitenTransparent) {
        // Fully transparent pixels would come out in whatever colour they hold; white is what
        // a viewer shows behind them.
        image.convertTo(QImage::Format_RGBA8888);
        for (int y = 0; y < image.height(); ++y) {
            uchar* pixel = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x, pixel += 4)
                if (pixel[3] == 0) pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
        }
    }
    image.convertTo(layout.format);
}

int channelCount(QImage::Format format) {
    switch (format) {
    case QImage::Format_Grayscale8: return 1;
    case QImage::Format_RGB888: return 3;
    default: return 4;
    }
}

// Rows converted at a time: a few megabytes of the source, so the conversion holds the source and
// the engine's picture, and little beside them.
int bandRows(const QImage& image) {
    constexpr qsizetype bandBytes = qsizetype(4) << 20;
    return static_cast<int>(std::max<qsizetype>(1, bandBytes / std::max<qsizetype>(1, image.bytesPerLine())));
}

// The orientation stored in a JPEG, as the image reader finds it (from its header, decoding
// nothing).
QImageIOHandler::Transformations jpegOrientation(QIODevice& device) {
    QImageReader reader(&device, "jpeg");
    reader.setAutoTransform(true);
    return reader.transformation();
}

QImage readJpeg(velmora::image::jpeg::Decoder& decoder, QImageIOHandler::Transformations orientation, std::uint64_t pictureLimit) {
    decoder.readHeader();
    const bool cmyk = decoder.cmyk() && decoder.components() == 4;
    if (decoder.components() != 1 && decoder.components() != 3 && !cmyk) return {};
    decoder.setLayout(velmora::image::jpeg::Decoder::Layout::Rgb32);
    const QImage::Format format = decoder.components() == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    // A row's share of the budget was given from this frame header before; a reader without one
    // gives a limit.
    const std::uint64_t pictureBytes =
        std::uint64_t(decoder.width()) * std::uint64_t(decoder.height()) * (decoder.components() == 1 ? 1 : 4) + decoder.libraryBytes();
    if (pictureBytes > pictureLimit)
        throw std::length_error("the picture of " + std::to_string(decoder.width()) + " x " + std::to_string(decoder.height()) +
                                " needs " + std::to_string(pictureBytes >> 20) + " MiB to be read, more than the limit of " +
                                std::to_string(pictureLimit >> 20) + " MiB");
    QImage image(decoder.width(), decoder.height(), format);
    if (image.isNull()) throw std::bad_alloc();
    std::vector<unsigned char> inks(cmyk ? decoder.rowBytes() : 0);
    decoder.start();
    for (int y = 0; !decoder.done(); ++y) {
        if (!cmyk) {
            decoder.readRow(image.scanLine(y));
            continue;
        }
        decoder.readRow(inks.data());
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (const unsigned char* in = inks.data(); in < inks.data() + inks.size(); in += 4) {
            const int k = in[3];
            *out++ = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
        }
    }
    decoder.finish();
    if (orientation == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    image = std::move(image).mirrored(orientation & QImageIOHandler::TransformationMirror,
                                      orientation & QImageIOHandler::TransformationFlip);
    if (orientation & QImageIOHandler::TransformationRotate90) return image.transformed(QTransform().rotate(90));
    return image;
}

}  // namespace

QImage MediaItem::thumbnailOf(const QImage& image) {
    // The list shows the middle square of the picture; a large one is sampled to a grid of eight
    // times the thumbnail's side first, which the smooth scaling then averages. Qt's smooth scaling
    // would first convert a picture of most formats whole.
    constexpr int side = 40;
    constexpr int grid = 8 * side;
    const int square = std::min(image.width(), image.height());
    const int left = (image.width() - square) / 2;
    const int top = (image.height() - square) / 2;
    QImage source;
    if (square <= grid) {
        source = image.copy(left, top, square, square);
    } else {
        source = QImage(grid, grid, QImage::Format_ARGB32);
        const auto at = [square](int cell) { return static_cast<int>((qint64(cell) * 2 + 1) * square / (grid * 2)); };
        for (int y = 0; y < grid; ++y)
            for (int x = 0; x < grid; ++x) source.setPixelColor(x, y, image.pixelColor(left + at(x), top + at(y)));
    }
    return source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage MediaItem::decodeJpeg(const QString& path, const QByteArray& data, std::uint64_t pictureLimit) {
    // The same pixels in the same format as the image reader's (8-bit grey, or 32-bit RGB; CMYK
    // converted as the image reader converts it, its inks taken as inverted), turned by the
    // orientation the reader finds. Damaged scan data is filled in, as the image reader does.
    if (!data.isEmpty()) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        velmora::image::jpeg::Decoder decoder(reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size()));
        return readJpeg(decoder, jpegOrientation(buffer), pictureLimit);
    }
    UserFile opened(path);
    return decodeJpeg(opened, pictureLimit);
}

QImage MediaItem::decodeJpeg(UserFile& opened, std::uint64_t pictureLimit) {
    if (!opened.isOpen()) throw std::runtime_error("not a file to read: " + opened.why().toStdString());
    const QImageIOHandler::Transformations orientation = jpegOrientation(opened.file());
    const auto stream = opened.stream();
    if (!stream) return {};
    velmora::image::jpeg::Decoder decoder(stream.get());
    return readJpeg(decoder, orientation, pictureLimit);
}

void MediaItem::createImages(const QImage& decoded, const FileFormat& outputFormat, QImage& thumbnail,
                             velmora::image::Image& engineImage, const boost::optional<bool>& lossless) {
    thumbnail = QImage();
    engineImage = velmora::image::Image();
    if (decoded.isNull()) return;
    thumbnail = thumbnailOf(decoded);
    engineImage = asSdkImage(decoded, outputFormat, lossless);
}

velmora::image::Image MediaItem::asSdkImage(const QImage& source, const FileFormat& format,
                                            const boost::optional<bool>& lossless) {
    const EngineLayout layout = engineLayout(source, format, lossless);
    const int width = source.width();
    const int height = source.height();
    const int rows = bandRows(source);
    if (layout.greyAndAlpha) {
        std::vector<unsigned char> buffer(static_cast<std::size_t>(width) * height * 2);
        unsigned char* out = buffer.data();
        for (int top = 0; top < height; top += rows) {
            const QImage band = source.copy(0, top, width, std::min(rows, height - top)).convertToFormat(QImage::Format_RGBA8888);
            for (int y = 0; y < band.height(); ++y) {
                const uchar* pixel = band.constScanLine(y);
                for (int x = 0; x < width; ++x, pixel += 4) {
                    *out++ = static_cast<unsigned char>((5 * pixel[0] + 16 * pixel[1] + 11 * pixel[2]) / 32);
                    *out++ = pixel[3];
                }
            }
        }
        return velmora::image::Image(std::move(buffer), width, height, 2 * width, 2);
    }
    std::vector<unsigned char> buffer;
    qsizetype stride = 0;
    for (int top = 0; top < height; top += rows) {
        QImage band = source.copy(0, top, width, std::min(rows, height - top));
        applyLayout(band, layout);
        if (buffer.empty()) {
            stride = band.bytesPerLine();
            buffer.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
        }
        std::memcpy(buffer.data() + static_cast<std::size_t>(stride) * static_cast<std::size_t>(top), band.constBits(),
                    static_cast<std::size_t>(band.sizeInBytes()));
    }
    return velmora::image::Image(std::move(buffer), width, height, static_cast<int>(stride), channelCount(layout.format));
}

void MediaItem::updateColorModel(FileFormat format, QImage& image, const boost::optional<bool>& lossless) {
    // A grey picture with alpha keeps 8-bit RGBA here; asSdkImage packs it into two bytes a pixel.
    applyLayout(image, engineLayout(image, format, lossless));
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
