// The declared size of an added picture, what its way holds per pixel, and the process-wide limits.
#include "app/viewmodel/PictureCost.h"

#include "velmora/image/HeifCodec.h"

#include <QFile>
#include <QImageReader>
#include <QPixelFormat>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

namespace ViewModel {

namespace {

std::atomic<std::uint64_t> budgetBytes{PictureLimits::defaultMemoryBudget};
std::atomic<std::chrono::milliseconds::rep> drawingMilliseconds{PictureLimits::defaultDrawingTime.count()};

// What a reader holds beside the picture it decodes, per pixel, by the format it reads.
int decoderBytesPerPixel(const QByteArray& format, QImage::Format decoded) {
    // A progressive JPEG keeps every coefficient of the frame: two bytes per sample of each of
    // its components, three of them at full resolution at most for a colour picture.
    if (format == "jpeg" || format == "jpg") return decoded == QImage::Format_Grayscale8 ? 2 : 6;
    // The same for the JPEG data of a TIFF strip as large as the picture.
    if (format == "tiff" || format == "tif") return 6;
    // A lossless WebP is decoded into the decoder's own picture first, an animated one into two.
    if (format == "webp") return 8;
    // The store of a frame's pixels that a later frame restores, as large as the screen.
    if (format == "gif") return 4;
    // These read straight into the picture.
    if (format == "png" || format == "bmp" || format == "svg" || format == "svgz") return 0;
    return 4;
}

// The bytes per pixel of the engine's picture for an output format: JPEG takes grey or RGB, the
// others keep an alpha channel.
int engineBytesPerPixel(const DeclaredPicture& picture, FileFormat outputFormat) {
    return outputFormat != Jpeg && picture.mayHaveAlpha ? 4 : 3;
}

// What the encoder holds beside the engine's picture, per pixel: its own copy of the pixels in its
// layout, its working buffers and the coded output (several outputs in the search for a target
// size). Measured in the application on noisy 12-megapixel photos with and without alpha, rounded
// up: the quantiser of lossy PNG about 15, lossless WebP about 34, HEIC about 28 (lossy) and 38
// (lossless); JPEG, lossless PNG and lossy WebP stay below the conversion before them.
int encoderBytesPerPixel(FileFormat outputFormat, bool lossless) {
    switch (outputFormat) {
    case Jpeg: return 4;
    case Png: return lossless ? 4 : 16;
    case Webp: return lossless ? 36 : 4;
    default: return lossless ? 40 : 28;
    }
}

// The logical screen a GIF decoder allocates its picture for, whatever size its first frame has.
QSize gifScreen(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray header = file.read(10);
    if (header.size() < 10 || !header.startsWith("GIF8")) return {};
    const auto word = [&header](int at) { return int(uchar(header[at])) | int(uchar(header[at + 1])) << 8; };
    return QSize(word(6), word(8));
}

}  // namespace

DeclaredPicture declarePicture(const QString& path, FileFormat inputFormat) {
    DeclaredPicture picture;
    if (inputFormat == Heic) {
        if (const auto size = velmora::image::velheif::Codec::declaredSize(QFile::encodeName(path).toStdString())) {
            picture.size = QSize(size->width, size->height);
            picture.mayHaveAlpha = size->alpha;
        }
        // The decoder's planes, its interleaved picture and the copy it hands over.
        picture.decodedBytesPerPixel = 4;
        picture.decoderBytesPerPixel = 10;
        return picture;
    }
    const QByteArray format = QImageReader::imageFormat(path);
    QImageReader reader(path);
    picture.size = reader.size();
    // Qt's JPEG reader answers with whatever its format field holds for a file cut short after
    // its frame header: only a format Qt knows is taken.
    const QImage::Format decoded = reader.imageFormat();
    if (decoded > QImage::Format_Invalid && decoded < QImage::NImageFormats) {
        const QPixelFormat pixel = QImage::toPixelFormat(decoded);
        picture.decodedBytesPerPixel = std::max(1, int(pixel.bitsPerPixel() + 7) / 8);
        picture.mayHaveAlpha = pixel.alphaUsage() == QPixelFormat::UsesAlpha ||
                               pixel.colorModel() == QPixelFormat::Indexed;
    }
    picture.decoderBytesPerPixel = decoderBytesPerPixel(format, decoded);
    if (format == "gif") {
        // The reader tells the size of the first frame; its picture is as large as the screen.
        const QSize screen = gifScreen(path);
        if (picture.size.isValid() && screen.isValid()) picture.size = picture.size.expandedTo(screen);
    }
    return picture;
}

std::uint64_t pathBytes(const DeclaredPicture& picture, FileFormat outputFormat, bool lossless, std::uint64_t budget) {
    if (!picture.size.isValid()) return budget;
    const std::uint64_t decoded = picture.decodedBytesPerPixel;
    const std::uint64_t engine = engineBytesPerPixel(picture, outputFormat);
    const std::uint64_t perPixel = std::max({decoded + std::uint64_t(picture.decoderBytesPerPixel), decoded + engine,
                                             engine + encoderBytesPerPixel(outputFormat, lossless)});
    std::uint64_t pixels = 0;
    std::uint64_t bytes = 0;
    if (__builtin_mul_overflow(std::uint64_t(picture.size.width()), std::uint64_t(picture.size.height()), &pixels) ||
        __builtin_mul_overflow(pixels, perPixel, &bytes))
        return UINT64_MAX;
    return bytes;
}

namespace PictureLimits {

std::uint64_t memoryBudget() { return budgetBytes; }

void setMemoryBudget(std::uint64_t bytes) {
    budgetBytes = bytes;
    // The reader counts whole megabytes, and 0 would mean no limit at all.
    QImageReader::setAllocationLimit(static_cast<int>(std::clamp<std::uint64_t>(bytes >> 20, 1, INT32_MAX)));
}

std::chrono::milliseconds drawingTime() { return std::chrono::milliseconds(drawingMilliseconds.load()); }

void setDrawingTime(std::chrono::milliseconds time) { drawingMilliseconds = time.count(); }

void applyAtStart() {
    setMemoryBudget(memoryBudget());
    // libtiff reads it whenever it sets up a JPEG decoder; a value the user gave stays.
    ::setenv("LIBTIFF_JPEG_MAX_ALLOWED_SCAN_NUMBER", std::to_string(tiffJpegScans).c_str(), 0);
}

}  // namespace PictureLimits

}  // namespace ViewModel
