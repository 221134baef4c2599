// The declared size of an added picture, the shares it takes of the budget, and the limits.
#include "app/viewmodel/PictureCost.h"

#include "app/viewmodel/DrawnBytes.h"
#include "app/viewmodel/MemoryRoom.h"

#include "velmora/image/HeifCodec.h"
#include "velmora/image/JpegDecoder.h"
#include "velmora/util/Filesystem.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixelFormat>
#include <QSettings>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <zlib.h>

namespace ViewModel {

namespace {

// A budget set for tests; 0: the budget follows the whole limit.
std::atomic<std::uint64_t> budgetBytes{0};
std::atomic<std::uint64_t> memoryLimitSetting{0};
std::atomic<std::chrono::seconds::rep> processorBase{PictureLimits::defaultProcessorTimeBase.count()};

std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

std::uint64_t pixelsOf(QSize size) {
    return size.isValid() ? saturatingProduct(std::uint64_t(size.width()), std::uint64_t(size.height())) : 0;
}

bool startsLikeJpeg(const QByteArray& head) { return head.startsWith("\xFF\xD8\xFF"); }

// What a reader holds beside the picture and its hand-over, per pixel, by the format it reads,
// measured on 24-megapixel photos (the address space a reader took at its peak, less its idle size
// and the picture): a lossless WebP is decoded into the decoder's own picture first, libtiff holds
// its strips and converts its rows; the others read straight into the picture.
int readerExtraBytesPerPixel(const QByteArray& format) {
    if (format == "webp" || format == "tiff" || format == "tif") return 6;
    return 0;
}

// The logical screen a GIF decoder allocates its picture for, whatever size its first frame has.
QSize gifScreen(QIODevice& device) {
    const QByteArray header = device.peek(10);
    if (header.size() < 10 || !header.startsWith("GIF8")) return {};
    const auto word = [&header](int at) { return int(uchar(header[at])) | int(uchar(header[at + 1])) << 8; };
    return QSize(word(6), word(8));
}

// A length of the SVG root element in pixels, as the SVG renderer reads it (90 pixels an inch);
// nothing for a percentage or a text that is no length.
std::optional<double> svgLength(QStringView text) {
    text = text.trimmed();
    struct Unit {
        const char* name;
        double pixels;
    };
    static const Unit units[] = {{"px", 1.0}, {"pt", 1.25}, {"pc", 15.0}, {"mm", 3.543307}, {"cm", 35.43307}, {"in", 90.0}};
    double scale = 1.0;
    for (const Unit& unit : units) {
        if (text.endsWith(QLatin1String(unit.name))) {
            scale = unit.pixels;
            text.chop(2);
            break;
        }
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value * scale;
}

// The size an SVG document is drawn at: its root element's width and height, or its view box's
// where those are missing or relative. Only the root element is read, never the drawing.
QSize svgDeclaredSize(QIODevice& device) {
    QXmlStreamReader xml(&device);
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
    if (xml.tokenType() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("svg")) return {};
    const QXmlStreamAttributes attributes = xml.attributes();
    std::optional<double> width = svgLength(attributes.value(QLatin1String("width")));
    std::optional<double> height = svgLength(attributes.value(QLatin1String("height")));
    if (!width || !height) {
        const QStringList box = attributes.value(QLatin1String("viewBox")).toString().simplified().replace(u',', u' ').split(u' ');
        if (box.size() == 4) {
            if (!width) width = svgLength(box[2]);
            if (!height) height = svgLength(box[3]);
        }
    }
    if (!width || !height || *width >= INT32_MAX || *height >= INT32_MAX) return {};
    return QSize(int(std::lround(*width)), int(std::lround(*height)));
}

// A JPEG by the engine's decoder: the size of its frame, and what libjpeg holds beside the rows.
template <typename MakeDecoder>
DeclaredPicture declareJpeg(MakeDecoder&& makeDecoder) {
    DeclaredPicture picture;
    picture.kind = DeclaredPicture::Kind::Jpeg;
    picture.mayHaveAlpha = false;
    try {
        velmora::image::jpeg::Decoder decoder = makeDecoder();
        decoder.readHeader();
        picture.size = QSize(decoder.width(), decoder.height());
        picture.decodedBytesPerPixel = decoder.components() == 1 ? 1 : 4;
        picture.libraryBytes = decoder.libraryBytes();
    } catch (const std::exception&) {
        // The decoding will say what is wrong with it.
    }
    return picture;
}

// An SVG document as far as PictureLimits::svgzInflatedBound: how long it is (a compressed one
// inflated, and then the bound when it is longer), what of it draws, and for a compressed one its
// start, where its root element is.
struct MeasuredDocument {
    std::uint64_t length = 0;
    std::uint64_t drawn = 0;
    QByteArray head;
};

MeasuredDocument inflateSvgz(QIODevice& device) {
    constexpr qsizetype headLength = 1 << 20;
    constexpr std::uint64_t bound = PictureLimits::svgzInflatedBound;
    MeasuredDocument document;
    DrawnBytes drawn;
    z_stream stream{};
    // Gzip only: the svgz reader takes nothing else.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return document;
    std::vector<unsigned char> out(1 << 16);
    int status = Z_OK;
    while (status == Z_OK && document.length < bound) {
        QByteArray in = device.read(1 << 16);
        if (in.isEmpty()) break;
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = uInt(in.size());
        while (stream.avail_in > 0 && status == Z_OK && document.length < bound) {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            status = inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) break;
            const std::size_t made = std::min<std::uint64_t>(out.size() - stream.avail_out, bound - document.length);
            const char* bytes = reinterpret_cast<const char*>(out.data());
            document.length += made;
            drawn.feed(bytes, made);
            if (document.head.size() < headLength)
                document.head.append(bytes, std::min<qsizetype>(qsizetype(made), headLength - document.head.size()));
        }
    }
    inflateEnd(&stream);
    document.drawn = drawn.count();
    return document;
}

// A plain SVG document, read from its start.
MeasuredDocument measureSvg(QIODevice& device) {
    constexpr std::uint64_t bound = PictureLimits::svgzInflatedBound;
    MeasuredDocument document;
    document.length = std::uint64_t(std::max<qint64>(0, device.size()));
    if (!device.seek(0)) return document;
    DrawnBytes drawn;
    for (std::uint64_t read = 0; read < bound;) {
        const QByteArray chunk = device.read(qint64(std::min<std::uint64_t>(1 << 20, bound - read)));
        if (chunk.isEmpty()) break;
        drawn.feed(chunk.constData(), std::size_t(chunk.size()));
        read += std::uint64_t(chunk.size());
    }
    document.drawn = drawn.count();
    return document;
}

// Every picture that is neither JPEG nor HEIF, from the device's content (and a file's name, as
// the image readers choose).
DeclaredPicture declareByReaders(QIODevice& device) {
    DeclaredPicture picture;
    const QByteArray format = QImageReader::imageFormat(&device);
    if (format.isEmpty()) {
        picture.recognised = false;
        return picture;
    }
    if (format == "svg" || format == "svgz") {
        picture.kind = DeclaredPicture::Kind::Vector;
        MeasuredDocument document;
        if (format == "svg") {
            picture.size = svgDeclaredSize(device);
            document = measureSvg(device);
        } else {
            // The renderer reads the document inflated, and so is it measured.
            document = inflateSvgz(device);
            QBuffer head;
            head.setData(document.head);
            head.open(QIODevice::ReadOnly);
            picture.size = svgDeclaredSize(head);
        }
        picture.documentSize = document.length;
        picture.drawnSize = document.drawn;
        // The canvas and its hand-over, and the renderer's document: about eight bytes for each of
        // the document's (a drawing of 6000 paths in 6 MB held 45 MB).
        picture.documentBytes = saturatingProduct(picture.documentSize, 8);
        return picture;
    }
    const QSize screen = format == "gif" ? gifScreen(device) : QSize();
    QImageReader reader(&device, format);
    picture.size = reader.size();
    // A reader can answer with whatever its format field holds for a file cut short after its
    // header: only a format Qt knows is taken.
    const QImage::Format decoded = reader.imageFormat();
    if (decoded > QImage::Format_Invalid && decoded < QImage::NImageFormats) {
        const QPixelFormat pixel = QImage::toPixelFormat(decoded);
        picture.decodedBytesPerPixel = bytesPerPixel(decoded);
        picture.mayHaveAlpha = pixel.alphaUsage() == QPixelFormat::UsesAlpha || pixel.colorModel() == QPixelFormat::Indexed;
    }
    // The picture, its hand-over and what the decoder holds beside them.
    picture.readerBytesPerPixel = 2 * std::max(4, picture.decodedBytesPerPixel) + readerExtraBytesPerPixel(format);
    // The reader tells the size of the first frame; its picture is as large as the screen.
    if (picture.size.isValid() && screen.isValid()) picture.size = picture.size.expandedTo(screen);
    return picture;
}

DeclaredPicture heifPicture(const boost::optional<velmora::image::velheif::DeclaredSize>& size) {
    DeclaredPicture picture;
    picture.kind = DeclaredPicture::Kind::Heif;
    // libheif's planes, its interleaved picture and the engine's copy (13.4 bytes a pixel measured
    // on a 24-megapixel photo), and the hand-over.
    picture.readerBytesPerPixel = 18;
    picture.recognised = bool(size);
    if (size) {
        picture.size = QSize(size->width, size->height);
        picture.mayHaveAlpha = size->alpha;
    }
    return picture;
}

}  // namespace

int bytesPerPixel(QImage::Format format) {
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats) return 4;
    return std::max(1, int(QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8);
}

DeclaredPicture declarePicture(const QString& path, FileFormat inputFormat) {
    if (inputFormat == Heic) return heifPicture(velmora::image::velheif::Codec::declaredSize(QFile::encodeName(path).toStdString()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    if (startsLikeJpeg(file.peek(3))) {
        const auto opened = velmora::zv_fopen(QFile::encodeName(path).toStdString(), "rb");
        if (!opened) return {};
        return declareJpeg([&opened] { return velmora::image::jpeg::Decoder(opened.get()); });
    }
    return declareByReaders(file);
}

DeclaredPicture declarePicture(const QByteArray& data) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (startsLikeJpeg(data.left(3)))
        return declareJpeg([&] { return velmora::image::jpeg::Decoder(bytes, std::size_t(data.size())); });
    if (auto size = velmora::image::velheif::Codec::declaredSize(bytes, std::size_t(data.size()))) return heifPicture(size);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return declareByReaders(buffer);
}

std::optional<std::uint64_t> readerShare(const DeclaredPicture& picture) {
    if (!picture.size.isValid() || picture.size.isEmpty()) return std::nullopt;
    const std::uint64_t perPixel = std::max(8, picture.readerBytesPerPixel);
    return std::max(PictureLimits::readerLeastBytes,
                    saturatingSum(saturatingProduct(pixelsOf(picture.size), perPixel), picture.documentBytes));
}

std::chrono::seconds readerProcessorTime(const DeclaredPicture& picture) {
    const double megapixels = double(pixelsOf(picture.size)) / 1e6;
    const double perMegapixel = picture.kind == DeclaredPicture::Kind::Vector ? PictureLimits::vectorSecondsPerMegapixel
                                : picture.kind == DeclaredPicture::Kind::Heif ? PictureLimits::heifSecondsPerMegapixel
                                                                              : PictureLimits::rasterSecondsPerMegapixel;
    double seconds = megapixels * perMegapixel;
    double ceiling = 24.0 * 3600;
    if (picture.kind == DeclaredPicture::Kind::Vector) {
        const double megabytes = double(picture.drawnSize) / 1e6;
        seconds += megabytes * PictureLimits::vectorSecondsPerMegabyte +
                   megabytes * megapixels * PictureLimits::vectorSecondsPerMegabyteMegapixel;
        ceiling = double(PictureLimits::vectorProcessorTimeCeiling.count());
    }
    // A raster picture's decoder and hand-over write every byte of it: pixels of 16 bits a channel
    // cost twice.
    else if (picture.kind == DeclaredPicture::Kind::Raster)
        seconds *= std::max(1.0, double(picture.decodedBytesPerPixel) / 4);
    const double allowance = std::min(seconds, ceiling);
    return PictureLimits::processorTimeBase() + std::chrono::seconds(std::int64_t(std::ceil(allowance)));
}

// What the encoder holds beside the engine's picture, per pixel: its own copy of the pixels in its
// layout, its working buffers and the coded output (several outputs in the search for a target
// size). Measured in the application on noisy 12-megapixel photos with and without alpha, rounded
// up: the quantiser of lossy PNG about 15, lossless WebP about 34, HEIC about 28 (lossy) and 38
// (lossless); JPEG, lossless PNG and lossy WebP stay below the conversion before them.
static int encoderBytesPerPixel(FileFormat outputFormat, bool lossless) {
    switch (outputFormat) {
    case Jpeg: return 4;
    case Png: return lossless ? 4 : 16;
    case Webp: return lossless ? 36 : 4;
    default: return lossless ? 40 : 28;
    }
}

std::uint64_t workBytes(QSize size, int decodedBytesPerPixel, bool alpha, FileFormat outputFormat, bool lossless) {
    // The engine takes grey or RGB for JPEG, and keeps an alpha channel for the others.
    const std::uint64_t engine = outputFormat != Jpeg && alpha ? 4 : 3;
    const std::uint64_t perPixel =
        std::max(std::uint64_t(std::max(1, decodedBytesPerPixel)) + engine, engine + encoderBytesPerPixel(outputFormat, lossless));
    return saturatingProduct(pixelsOf(size), perPixel);
}

std::uint64_t jpegBytes(const DeclaredPicture& picture, FileFormat outputFormat, bool lossless) {
    const std::uint64_t decoding = saturatingSum(saturatingProduct(pixelsOf(picture.size), std::uint64_t(picture.decodedBytesPerPixel)),
                                                 picture.libraryBytes);
    return std::max(decoding, workBytes(picture.size, picture.decodedBytesPerPixel, false, outputFormat, lossless));
}

namespace PictureLimits {

std::uint64_t memoryBudget(std::uint64_t whole) {
    if (const std::uint64_t set = budgetBytes; set != 0) return std::min(set, whole);
    const auto fraction = std::uint64_t(double(whole) * budgetOfWholeLimit);
    return std::min(whole, std::max(defaultMemoryBudget, fraction));
}

void setMemoryBudget(std::uint64_t bytes) {
    budgetBytes = bytes;
    // The image reader in the application (the comparison window's inputs and outputs) counts whole
    // megabytes, and 0 would mean no limit at all.
    const std::uint64_t allocation = bytes != 0 ? bytes : defaultMemoryBudget;
    QImageReader::setAllocationLimit(static_cast<int>(std::clamp<std::uint64_t>(allocation >> 20, 1, INT32_MAX)));
}

// 0.8 x (room - 200 MB): what a picture's process may take of a room, the rest left to the
// desktop and the other programs.
static std::uint64_t limitOfRoom(std::uint64_t room) {
    const std::uint64_t reserve = 200'000'000;
    return room > reserve ? (room - reserve) / 5 * 4 : 0;
}

std::uint64_t wholeMemoryLimitOf(const MemoryRoom& room, std::uint64_t held) {
    std::uint64_t limit = limitOfRoom(std::min(saturatingSum(room.machine, held), std::uint64_t{20} << 30));
    for (const MemoryRoom::Group& group : room.groups) limit = std::min(limit, limitOfRoom(saturatingSum(group.room(), held)));
    if (const std::uint64_t setting = memoryLimitSetting; setting != 0) limit = std::min(limit, setting);
    return limit;
}

std::uint64_t wholeMemoryLimit(std::uint64_t held) { return wholeMemoryLimitOf(readMemoryRoom(), held); }

void readSettings() {
    const QSettings settings;
    setMemoryLimitSetting(settings.value(QStringLiteral("PictureReader/memoryLimitMiB"), 0).toULongLong() << 20);
    setProcessorTimeBase(std::chrono::seconds(settings.value(QStringLiteral("PictureReader/processorTimeSeconds"), 0).toLongLong()));
}

void setMemoryLimitSetting(std::uint64_t bytes) { memoryLimitSetting = bytes; }

void setProcessorTimeBase(std::chrono::seconds base) {
    processorBase = base.count() > 0 ? base.count() : defaultProcessorTimeBase.count();
}

std::chrono::seconds processorTimeBase() { return std::chrono::seconds(processorBase.load()); }

void applyAtStart() {
    setMemoryBudget(budgetBytes);
    // libtiff reads it whenever it sets up a JPEG decoder; a value the user gave stays.
    ::setenv("LIBTIFF_JPEG_MAX_ALLOWED_SCAN_NUMBER", std::to_string(tiffJpegScans).c_str(), 0);
}

}  // namespace PictureLimits

}  // namespace ViewModel
