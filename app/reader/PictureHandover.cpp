// The picture in the memory file: written by the reader, checked and mapped by the application.
#include "app/reader/PictureHandover.h"

#include "velmora/image/Image.h"

#include <QList>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace PictureReader {

namespace {

constexpr std::uint32_t magic = 0x4349505a;  // "ZPIC"
constexpr std::uint32_t version = 2;
constexpr off_t copiedBelow = 32 << 20;

struct Header {
    std::uint32_t magic;
    std::uint32_t version;
    std::int32_t width;
    std::int32_t height;
    std::int32_t format;
    std::int32_t colorCount;
    std::int32_t noteBytes;  // the notes after the rows
    std::int32_t reserved;
};
static_assert(sizeof(Header) == 32);

// The rows start on a 64-byte boundary after the header and the colour table.
std::int64_t pixelOffset(std::int32_t colorCount) {
    const std::int64_t end = std::int64_t(sizeof(Header)) + 4 * std::int64_t(colorCount);
    return (end + 63) / 64 * 64;
}

int colorTableLimit(QImage::Format format) {
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 2;
    case QImage::Format_Indexed8: return 256;
    default: return 0;
    }
}

// An indexed picture's colour table made whole for its format. Painting looks up a colour for every
// index a pixel holds, past the table as well, and QImage::pixel warns for each index past it; a
// short table is made whole as Qt's conversions read one, so that the picture's outputs stay what
// they were: a one-bit picture's missing colours are black and white; an 8-bit table of the first
// greys, or none, goes on with the greys (QImage::isGrayscale looks for exactly these, and the
// encoders are given a grey picture by it); one that holds a colour not opaque goes on with
// transparent black, and any other with opaque black.
QList<QRgb> wholeColorTable(QImage::Format format, QList<QRgb> colors) {
    const int whole = colorTableLimit(format);
    if (colors.size() >= whole) return colors;
    bool greys = true;
    bool opaque = true;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        greys = greys && colors[i] == qRgb(int(i), int(i), int(i));
        opaque = opaque && qAlpha(colors[i]) == 255;
    }
    colors.reserve(whole);
    for (int i = int(colors.size()); i < whole; ++i) {
        if (whole == 2)
            colors.append(i == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        else if (greys)
            colors.append(qRgb(i, i, i));
        else
            colors.append(opaque ? qRgb(0, 0, 0) : qRgba(0, 0, 0, 0));
    }
    return colors;
}

bool writeAll(int descriptor, const void* data, std::int64_t size, std::int64_t at) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(descriptor, bytes, static_cast<std::size_t>(std::min<std::int64_t>(size, 1 << 24)), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= n;
        at += n;
    }
    return true;
}

bool readAll(int descriptor, void* data, std::size_t size, off_t at) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(descriptor, bytes, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

struct Mapping {
    void* address;
    std::size_t length;
};

void unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    velmora::image::releasePages(mapping->address, mapping->length);
    ::munmap(mapping->address, mapping->length);
    delete mapping;
}

std::optional<QImage> refuse(QString* why, const QString& text) {
    if (why) *why = text;
    return std::nullopt;
}

}  // namespace

std::int64_t rowBytes(QImage::Format format, int width) {
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats || width <= 0) return 0;
    const std::int64_t bits = QImage::toPixelFormat(format).bitsPerPixel();
    if (bits <= 0) return 0;
    return (std::int64_t(width) * bits + 31) / 32 * 4;
}

bool writeHandover(int descriptor, const QImage& picture, const QByteArray& notes) {
    if (picture.isNull() || notes.size() > maxNoteBytes) return false;
    const QImage::Format format = picture.format();
    if (picture.colorCount() > colorTableLimit(format)) return false;
    const QList<QRgb> colors = wholeColorTable(format, picture.colorTable());
    const std::int64_t row = rowBytes(format, picture.width());
    if (row == 0 || row > picture.bytesPerLine()) return false;
    Header header{magic, version, picture.width(), picture.height(), int(format), int(colors.size()), int(notes.size()), 0};
    const std::int64_t offset = pixelOffset(header.colorCount);
    if (!writeAll(descriptor, &header, sizeof header, 0)) return false;
    if (!colors.isEmpty() && !writeAll(descriptor, colors.constData(), 4 * std::int64_t(colors.size()), sizeof header))
        return false;
    if (picture.bytesPerLine() == row) {
        if (!writeAll(descriptor, picture.constBits(), row * picture.height(), offset)) return false;
    } else {
        for (int y = 0; y < picture.height(); ++y)
            if (!writeAll(descriptor, picture.constScanLine(y), row, offset + row * y)) return false;
    }
    return notes.isEmpty() || writeAll(descriptor, notes.constData(), notes.size(), offset + row * picture.height());
}

std::optional<QImage> readHandover(int descriptor, std::uint64_t limit, QString* why, QString* mended, QByteArray* notes) {
    // The reader has ended, but anything it left running could still hold the file: once it can no
    // longer shrink, the pages mapped below stay there.
    if (::fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK) != 0)
        return refuse(why, QStringLiteral("the memory file cannot be sealed: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return refuse(why, QStringLiteral("the memory file cannot be read"));
    if (std::uint64_t(status.st_size) > limit)
        return refuse(why, QStringLiteral("%1 bytes, more than the reader's limit of %2").arg(status.st_size).arg(limit));
    Header header{};
    if (status.st_size < off_t(sizeof header) || !readAll(descriptor, &header, sizeof header, 0))
        return refuse(why, QStringLiteral("no picture was written (%1 bytes)").arg(status.st_size));
    if (header.magic != magic || header.version != version) return refuse(why, QStringLiteral("not a picture"));
    // The format is a number from the file until it is known to name one.
    if (header.format <= int(QImage::Format_Invalid) || header.format >= int(QImage::NImageFormats))
        return refuse(why, QStringLiteral("no format %1").arg(header.format));
    const auto format = static_cast<QImage::Format>(header.format);
    const std::int64_t row = rowBytes(format, header.width);
    if (row == 0 || header.height <= 0) return refuse(why, QStringLiteral("no valid format or size"));
    // An indexed picture's pixels are looked up in its colour table: it must have one.
    const int colorLimit = colorTableLimit(format);
    if (header.colorCount < (colorLimit > 0 ? 1 : 0) || header.colorCount > colorLimit)
        return refuse(why, QStringLiteral("a colour table of %1 entries in format %2").arg(header.colorCount).arg(header.format));
    if (header.noteBytes < 0 || header.noteBytes > maxNoteBytes)
        return refuse(why, QStringLiteral("notes of %1 bytes").arg(header.noteBytes));
    const std::int64_t offset = pixelOffset(header.colorCount);
    if (row > (std::numeric_limits<std::int64_t>::max() - offset - maxNoteBytes) / header.height ||
        offset + row * header.height + header.noteBytes != std::int64_t(status.st_size))
        return refuse(why, QStringLiteral("%1 bytes for %2 x %3 in format %4 with %5 bytes of notes")
                               .arg(status.st_size).arg(header.width).arg(header.height).arg(header.format).arg(header.noteBytes));
    QByteArray written(header.noteBytes, Qt::Uninitialized);
    if (header.noteBytes > 0 && !readAll(descriptor, written.data(), std::size_t(header.noteBytes), off_t(offset + row * header.height)))
        return refuse(why, QStringLiteral("the notes cannot be read"));
    if (notes) *notes = std::move(written);
    QList<QRgb> colors(header.colorCount);
    if (header.colorCount > 0 && !readAll(descriptor, colors.data(), 4 * std::size_t(header.colorCount), sizeof header))
        return refuse(why, QStringLiteral("the colour table cannot be read"));
    // The reader gives a whole table; one that is short is made whole here all the same.
    if (header.colorCount < colorLimit) {
        colors = wholeColorTable(format, std::move(colors));
        if (mended)
            *mended = QStringLiteral("a colour table of %1 entries in format %2, made whole with %3 more")
                          .arg(header.colorCount)
                          .arg(header.format)
                          .arg(colorLimit - header.colorCount);
    }

    // A small picture is copied out, which costs less than mapping and unmapping its pages; a
    // large one is mapped, so that it is not held twice.
    if (status.st_size <= copiedBelow) {
        QImage picture(header.width, header.height, format);
        if (picture.isNull() || picture.bytesPerLine() != row ||
            !readAll(descriptor, picture.bits(), std::size_t(row) * std::size_t(header.height), offset))
            return refuse(why, QStringLiteral("no picture of %1 x %2").arg(header.width).arg(header.height));
        if (!colors.isEmpty()) picture.setColorTable(colors);
        return picture;
    }
    const auto length = static_cast<std::size_t>(status.st_size);
    void* address = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor, 0);
    if (address == MAP_FAILED) return refuse(why, QStringLiteral("the picture cannot be mapped"));
    auto* mapping = new Mapping{address, length};
    QImage picture(static_cast<const uchar*>(address) + offset, header.width, header.height, row, format, &unmap, mapping);
    if (picture.isNull()) {
        unmap(mapping);
        return refuse(why, QStringLiteral("no picture of %1 x %2").arg(header.width).arg(header.height));
    }
    if (!colors.isEmpty()) picture.setColorTable(colors);
    return picture;
}

}  // namespace PictureReader
