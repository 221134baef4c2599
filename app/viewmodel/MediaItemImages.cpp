// Decoding of a per-file item's input and the engine's settings and pixel layouts for its output.
#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/Settings.h"
#include "app/viewmodel/SvgDrawing.h"
#include "velmora/image/HeifCodec.h"
#include "velmora/image/JpegDecoder.h"
#include "velmora/util/Filesystem.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// HEIC/HEIF is read by the engine's own decoder; `decoded` keeps the pixels and the picture
// returned is a view of them, not a copy.
QImage decodeHeif(const QString& path, velmora::image::Image& decoded) {
    const auto file = velmora::zv_fopen(path.toStdString(), "rb");
    if (!file) return {};
    std::vector<unsigned char> bytes = velmora::readWholeFile(file.get());
    if (!velmora::image::velheif::Codec().decode(std::move(bytes), decoded)) return {};
    const QImage::Format format = qimageFormat(decoded.channelsNumber());
    if (format == QImage::Format_Invalid) return {};
    return QImage(decoded.dataPtr(), decoded.width(), decoded.height(), decoded.stride(), format);
}

// A JPEG file, as the image reader would read it, by the engine's JPEG reader, which bounds the work
// of the file's scans where the image reader offers no way to: the same pixels in the same format
// (8-bit grey, or 32-bit RGB; CMYK converted as the image reader converts it, its inks taken as
// inverted), within the reader's allocation limit, turned by the orientation the reader found in
// the file. Damaged scan data is filled in, as the image reader does. Throws when the file cannot be
// read, also past the bound on the scans' work.
QImage readJpeg(const QString& path, QImageIOHandler::Transformations orientation) {
    const auto file = velmora::zv_fopen(path.toStdString(), "rb");
    if (!file) return {};
    velmora::image::jpeg::Decoder decoder(file.get());
    decoder.readHeader();
    const bool cmyk = decoder.cmyk() && decoder.components() == 4;
    if (decoder.components() != 1 && decoder.components() != 3 && !cmyk) return {};
    decoder.setLayout(velmora::image::jpeg::Decoder::Layout::Rgb32);
    QImage image;
    const QImage::Format format = decoder.components() == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    if (!QImageIOHandler::allocateImage(QSize(decoder.width(), decoder.height()), format, &image)) return {};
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

// The picture of an added file that is not HEIC: a JPEG by the engine's JPEG reader, anything else
// by the image reader. The reader picks the format by the content when the name does not fit it.
QImage readImage(QImageReader& reader) {
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "jpg") return reader.read();
    return readJpeg(reader.fileName(), reader.autoTransform() ? reader.transformation()
                                                              : QImageIOHandler::TransformationNone);
}

// Every other input, by the reader its content calls for: an SVG document is drawn strip by strip
// within the drawing time, a JPEG read by the engine's JPEG reader, the rest read whole by the image
// reader, with the orientation stored in the file applied.
QImage readPicture(const QString& path, const std::function<bool()>& stop) {
    const QByteArray format = QImageReader::imageFormat(path);
    if (format == "svg" || format == "svgz") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return SvgDrawing::draw(file.readAll(), PictureLimits::drawingTime(), stop);
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return readImage(reader);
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

void MediaItem::createImages(const QString& path, const FileFormat& inputFormat, const FileFormat& outputFormat,
                             QImage& thumbnail, velmora::image::Image& engineImage,
                             const boost::optional<bool>& lossless, const DecodeLimits& limits) {
    thumbnail = QImage();
    engineImage = velmora::image::Image();
    try {
        velmora::image::Image heif;
        QImage decoded;
        if (inputFormat == Heic)
            decoded = decodeHeif(path, heif);
        else
            decoded = readPicture(path, limits.stop);
        // A reader that made more pixels than the file declared would take more than was counted.
        if (decoded.isNull() || qint64(decoded.width()) * decoded.height() > limits.pixels) return;
        thumbnail = thumbnailOf(decoded);
        engineImage = asSdkImage(decoded, outputFormat, lossless);
    } catch (const std::exception&) {
        // An unreadable file or a picture too large for memory: the item reports a format error.
        thumbnail = QImage();
        engineImage = velmora::image::Image();
    }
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
