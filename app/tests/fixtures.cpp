// Test inputs and output checks of the application's view-model tests.
#include "fixtures.h"

#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/PictureReaders.h"
#include "velmora/image/HeifCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <zlib.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace app_test {

// The pixels come from a fixed seed, so a size and an alpha choice give the same picture on every
// run. Red rises to the right, green downwards, and blue changes between two levels in squares of
// 16 pixels, all with noise on top.
QImage photo(int width, int height, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        // The pointer is fetched anew for each row because QImage pads rows to a multiple of four
        // bytes: ten RGB888 pixels fill 30 bytes of a 32-byte row.
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Five high bits of the seed give 0 to 31, so the noise runs from -16 to 15; the
            // bounds below keep each sum within a byte.
            const int noise = static_cast<int>((seed >> 24) & 0x1f) - 16;
            const int r = qBound(0, x * 255 / width + noise, 255);
            const int g = qBound(0, y * 255 / height + noise, 255);
            const int b = qBound(0, ((x / 16 + y / 16) % 2 ? 200 : 60) + noise, 255);
            if (alpha) {
                // The left and top eighths are fully transparent. Elsewhere alpha grows with x but
                // stays partial: at a width of 320 it goes from 143 at x = 40 to 254 at x = 319.
                const bool border = x < width / 8 || y < height / 8;
                *row++ = border ? 255 : r;  // a transparent pixel's colour must not show
                *row++ = border ? 0 : g;
                *row++ = border ? 0 : b;
                *row++ = border ? 0 : static_cast<uchar>(qBound(0, 128 + x * 127 / width, 255));
            } else {
                *row++ = r;
                *row++ = g;
                *row++ = b;
            }
        }
    }
    return image;
}

// Returns the path written, or an empty string when the writer fails. A negative quality leaves
// the format's default in place.
QString writeImage(const QString& dir, const QString& name, const QImage& image, const char* format, int quality) {
    const QString path = QDir(dir).filePath(name);
    QImageWriter writer(path, format);
    if (quality >= 0) writer.setQuality(quality);
    return writer.write(image) ? path : QString();
}

// The conversion leaves exactly three or four bytes a pixel, which the channel count given to the
// codec has to match.
QString writeHeic(const QString& dir, const QString& name, const QImage& source) {
    const QImage image = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_RGBA8888
                                                                          : QImage::Format_RGB888);
    // The row length is passed along since rows may end in padding bytes; width times channels
    // would skew the picture at some widths.
    const velmora::image::Image pixels(image.constBits(), image.width(), image.height(),
                                       static_cast<int>(image.bytesPerLine()), image.hasAlphaChannel() ? 4 : 3);
    const std::vector<unsigned char> bytes = velmora::image::velheif::Codec().encode(pixels, boost::none);
    return writeBytes(dir, name, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
}

QString writePdf(const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so the photo covers 320 x 240 points. It
    // is set before the painter starts on the page.
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.drawImage(QPoint(20, 20), photo(320, 240));
    painter.drawText(QPoint(20, 300), QStringLiteral("A page with a photo"));
    // Ending the painter completes the PDF, so the path is handed out only once the document is
    // finished.
    return painter.end() ? path : QString();
}

QString writeHugePng(const QString& dir, const QString& name) { return writeBytes(dir, name, pngDeclaring(50000, 50000)); }

// Only the header is changed: the compressed data stays that of a 16 x 16 photo, so the file is
// tiny whatever sides it declares.
QByteArray pngDeclaring(int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo(16, 16).save(&buffer, "PNG");
    // Signature (8), chunk length (4), "IHDR" (4), width and height (4 + 4) ... CRC of type and data.
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    const quint32 sides[2] = {static_cast<quint32>(width), static_cast<quint32>(height)};
    for (int i = 0; i < 2; ++i) {
        // PNG stores numbers with the highest byte first: 50000 is 0xC350 and becomes 00 00 C3 50,
        // the width at offsets 16 to 19 and the height at 20 to 23.
        data[16 + 4 * i] = static_cast<uchar>(sides[i] >> 24);
        data[17 + 4 * i] = static_cast<uchar>(sides[i] >> 16);
        data[18 + 4 * i] = static_cast<uchar>(sides[i] >> 8);
        data[19 + 4 * i] = static_cast<uchar>(sides[i]);
    }
    // The checksum covers the four type bytes and the 13 data bytes, offsets 12 to 28, and is
    // stored right behind them. Without the new value a reader would reject the header as damaged
    // before looking at the sides.
    const uLong crc = crc32(0, data + 12, 17);
    data[29] = static_cast<uchar>(crc >> 24);
    data[30] = static_cast<uchar>(crc >> 16);
    data[31] = static_cast<uchar>(crc >> 8);
    data[32] = static_cast<uchar>(crc);
    return bytes;
}

QByteArray svgCanvas(int width, int height) {
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"#33aa66\"/></svg>\n")
        .arg(width)
        .arg(height)
        .toUtf8();
}

// The picture is stretched over the middle half of each side: on a 200 x 100 canvas it starts at
// (50, 25) and measures 100 x 50. A grey background surrounds it.
QByteArray drawingEmbedding(int width, int height, const QByteArray& picture, const char* mime) {
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"%1\" height=\"%2\"><rect width=\"%1\" height=\"%2\" fill=\"#808080\"/>"
                          "<image x=\"%3\" y=\"%4\" width=\"%5\" height=\"%6\" preserveAspectRatio=\"none\" "
                          "xlink:href=\"data:%7;base64,")
               .arg(width)
               .arg(height)
               .arg(width / 4)
               .arg(height / 4)
               .arg(width / 2)
               .arg(height / 2)
               .arg(QLatin1String(mime))
               .toUtf8() +
           picture.toBase64() + "\"/></svg>\n";
}

QByteArray gzipped(const QByteArray& data, int level) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // wrapper.
    deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound is the worst case for this stream and level, so one call with Z_FINISH can take
    // all the input and no output loop is needed. The array is cut to the real length afterwards.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The second member starts at offset at - 1, so a cut at `at` parts the two magic bytes of its
// header. The data must reach beyond the split, and `at` must be at least 24 for the first guess
// not to be negative.
QByteArray gzipMembersSplitBefore(const QByteArray& data, qsizetype at) {
    // A stored member is its data and a few bytes (the header, its blocks' headers and the trailer):
    // as many more data as it is short.
    qsizetype first = at - 1 - 23;
    QByteArray member = gzipped(data.left(first), 0);
    // The guess of 23 extra bytes is a 10-byte header, one 5-byte block header and an 8-byte
    // trailer. Longer data needs more stored blocks: with four the member comes out 15 bytes too
    // long, and `first` drops by 15 for the next try.
    for (int tries = 0; tries < 8 && member.size() != at - 1; ++tries) {
        first += at - 1 - member.size();
        member = gzipped(data.left(first), 0);
    }
    // The rest begins at the final `first`, so the two members together unpack to the whole data
    // with no gap or overlap.
    return member + gzipped(data.mid(first));
}

// The words "allocation limit" are part of the picture's own text, standing where the definition
// of its one colour belongs; its 4 x 4 pixels need hardly any memory.
QByteArray xpmNamingTheLimit() {
    return "/* XPM */\nstatic char *x[] = {\n\"4 4 1 1\",\n\"a allocation limit\",\n"
           "\"aaaa\",\n\"aaaa\",\n\"aaaa\",\n\"aaaa\"};\n";
}

// The fill refers to an id that contains the words, and the document breaks off with its group and
// root still open, so it is not well-formed XML.
QByteArray drawingNamingTheLimit() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
           "<rect width=\"4\" height=\"4\" fill=\"url(#allocation limit)\"/><g>";
}

// Broken in the same way as drawingNamingTheLimit(), but without the words about a limit in its
// text.
QByteArray damagedDrawing() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
           "<rect width=\"4\" height=\"4\" fill=\"url(#shade)\"/><g>";
}

// The fixed seed makes the document the same for equal arguments. Both sides must be at least 4,
// as a quarter of the shorter one is used as a divisor in next().
QByteArray svgCircles(int width, int height, int count) {
    QByteArray document = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">\n")
                              .arg(width)
                              .arg(height)
                              .toUtf8();
    quint32 seed = 5;
    // Drops the eight lowest bits, the least random ones of such a generator, and returns 0 to
    // below - 1.
    const auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<quint32>(below));
    };
    const int side = std::min(width, height);
    // The chained calls draw centre x, centre y, radius and colour in that order, so reordering
    // them changes the picture. With a shorter side of 100 the radius is 20 to 44, which makes the
    // circles overlap widely. The colour is padded to six hex digits, 255 becoming 0000ff, since a
    // shorter number would mean another colour or none.
    for (int i = 0; i < count; ++i)
        document += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"#%4\" fill-opacity=\".5\"/>\n")
                        .arg(next(width))
                        .arg(next(height))
                        .arg(side / 5 + next(side / 4))
                        .arg(next(1 << 24), 6, 16, QLatin1Char('0'))
                        .toUtf8();
    return document + "</svg>\n";
}

namespace {

// Appends the low `size` bytes, lowest first: 300 in two bytes is 2c 01. Higher bits are dropped
// silently, so the value has to fit.
void putLittleEndian(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

// The result is 35 bytes long whatever canvas it declares, because its one frame covers a single
// pixel. Each side is a 16-bit field, so 65535 is the most it can hold.
QByteArray gifScreen(int width, int height) {
    QByteArray gif("GIF89a");
    putLittleEndian(gif, static_cast<quint32>(width), 2);
    putLittleEndian(gif, static_cast<quint32>(height), 2);
    gif += QByteArray::fromHex("800000" "000000" "ffffff");  // a global table of two colours
    gif += QByteArray::fromHex("2c" "00000000" "01000100" "00");  // one frame of 1 x 1 at the corner
    gif += QByteArray::fromHex("0202440100" "3b");  // its one pixel, then the end
    return gif;
}

// Every prefix code below has just one symbol, so a pixel costs no bits at all: any size gives a
// file of 32 bytes in which all pixels are red 0x40, green 0x80, blue 0x20 and opaque.
QByteArray losslessWebp(int width, int height) {
    QByteArray data("\x2f");
    int count = 0;
    // Writes the lowest bit first and fills each byte from its lowest bit, as the lossless format
    // reads them. A new zero byte is added whenever `count` reaches a multiple of eight; the
    // signature byte is not counted.
    const auto put = [&](quint32 value, int size) {
        for (int i = 0; i < size; ++i, ++count) {
            if (count % 8 == 0) data += '\0';
            if (value >> i & 1) data[data.size() - 1] = static_cast<char>(data[data.size() - 1] | 1 << (count % 8));
        }
    };
    // The sides are stored less one in 14 bits, so they may be 1 to 16384.
    put(static_cast<quint32>(width - 1), 14);
    put(static_cast<quint32>(height - 1), 14);
    put(0, 1);  // no alpha
    put(0, 3);  // version 0
    put(0, 1);  // no transform
    put(0, 1);  // no colour cache
    put(0, 1);  // no meta prefix codes
    for (const quint32 symbol : {0x80u, 0x40u, 0x20u, 0xffu}) {  // green, red, blue, alpha: one 8-bit symbol each
        // The three bits say: a simple code, one symbol, and that symbol written in 8 bits.
        put(1, 1);
        put(0, 1);
        put(1, 1);
        put(symbol, 8);
    }
    put(1, 1);  // distance: one 1-bit symbol
    put(0, 1);
    put(0, 1);
    put(0, 1);
    QByteArray chunk("VP8L");
    putLittleEndian(chunk, static_cast<quint32>(data.size()), 4);
    chunk += data;
    // RIFF chunks are padded to an even length, and the chunk's size field above leaves the
    // padding byte out.
    if (data.size() % 2) chunk += '\0';
    QByteArray webp("RIFF");
    // The RIFF size counts what follows it, the "WEBP" mark and the chunk, but not the eight bytes
    // before.
    putLittleEndian(webp, static_cast<quint32>(4 + chunk.size()), 4);
    return webp + "WEBP" + chunk;
}

// The pixel data ends at once, so the file sets no pixel of the width and height it declares.
QByteArray rle8Bmp(int width, int height) {
    const QByteArray palette = QByteArray::fromHex("20408000");
    const QByteArray data = QByteArray::fromHex("0001");  // end of bitmap
    // The pixels start behind the 14-byte file header, the 40-byte information header and the
    // palette: 14 + 40 + 4 = 58.
    const quint32 offset = 14 + 40 + static_cast<quint32>(palette.size());
    QByteArray bmp("BM");
    putLittleEndian(bmp, offset + static_cast<quint32>(data.size()), 4);
    putLittleEndian(bmp, 0, 4);
    putLittleEndian(bmp, offset, 4);
    for (const quint32 field : {40u, static_cast<quint32>(width), static_cast<quint32>(height)}) putLittleEndian(bmp, field, 4);
    putLittleEndian(bmp, 1, 2);  // planes
    putLittleEndian(bmp, 8, 2);  // bits per pixel
    for (const quint32 field : {1u /* RLE8 */, static_cast<quint32>(data.size()), 2835u, 2835u, 1u, 0u})
        putLittleEndian(bmp, field, 4);
    bmp += palette + data;
    // The headers and data take 60 bytes, the size stated in the header; four zero bytes beyond it
    // bring the file to 64.
    return bmp + QByteArray(64 - bmp.size(), '\0');
}

QByteArray iconHolding(const QByteArray& png) {
    // The lengths are given explicitly because these bytes contain zeros, at which a plain string
    // constructor would stop.
    QByteArray ico("\0\0\1\0\1\0", 6);                // an icon of one entry
    ico += QByteArray("\x10\x10\0\0\1\0\x20\0", 8);  // 16 x 16, 32 bits
    putLittleEndian(ico, static_cast<quint32>(png.size()), 4);
    // The picture's offset, behind the 6-byte header and the single 16-byte entry. The entry says
    // 16 x 16 even if the PNG declares other sides.
    putLittleEndian(ico, 6 + 16, 4);
    return ico + png;
}

// Every pixel holds `index`; with `index` at or above `colors` each one names an entry that the
// palette lacks.
QByteArray shortPaletteBmp(int width, int height, int colors, int index) {
    // BMP rows are padded to four bytes: a width of 5 takes 8 bytes a row.
    const int row = (width + 3) / 4 * 4;
    const quint32 offset = 14 + 40 + 4 * static_cast<quint32>(colors);
    const quint32 pixels = static_cast<quint32>(row) * static_cast<quint32>(height);
    QByteArray bmp("BM");
    putLittleEndian(bmp, offset + pixels, 4);
    putLittleEndian(bmp, 0, 4);
    putLittleEndian(bmp, offset, 4);
    for (const quint32 field : {40u, static_cast<quint32>(width), static_cast<quint32>(height)}) putLittleEndian(bmp, field, 4);
    putLittleEndian(bmp, 1, 2);  // planes
    putLittleEndian(bmp, 8, 2);  // bits per pixel
    for (const quint32 field : {0u /* uncompressed */, pixels, 2835u, 2835u, static_cast<quint32>(colors), 0u})
        putLittleEndian(bmp, field, 4);
    // Entry 1 is 0x589694, stored as 94 96 58 00.
    for (int i = 0; i < colors; ++i) putLittleEndian(bmp, 0x305a80u + 0x283c14u * static_cast<quint32>(i), 4);  // blue, green, red, 0
    return bmp + QByteArray(static_cast<int>(pixels), static_cast<char>(index));
}

// Wraps the JPEG unchanged as the only strip of a little-endian TIFF. The directory has to agree
// with it, so the sides are read from its frame header, while three samples and 4:2:0 are stated
// as fixed. Without a frame header the result is empty.
QByteArray tiffOfJpegStrip(const QByteArray& jpeg) {
    // The frame's size from its start-of-frame segment (baseline or progressive).
    int frame = jpeg.indexOf("\xff\xc0");
    if (frame < 0) frame = jpeg.indexOf("\xff\xc2");
    if (frame < 0) return {};
    // JPEG numbers have the high byte first. The casts to uchar matter where char is signed: a
    // byte of 0x80 or more would otherwise turn negative and spoil the sum.
    const auto word = [&jpeg](int at) { return int(uchar(jpeg[at])) << 8 | int(uchar(jpeg[at + 1])); };
    // Marker, segment length and precision take 2 + 2 + 1 bytes, so the height lies at 5 and the
    // width at 7 from the marker.
    const quint32 height = static_cast<quint32>(word(frame + 5));
    const quint32 width = static_cast<quint32>(word(frame + 7));
    struct Entry {
        quint16 tag, type;
        quint32 count, value;
    };
    constexpr quint32 entryCount = 11;
    // Header, entry count, 11 entries of 12 bytes and the link to a next directory come to 146;
    // the three 16-bit depths follow there, and the strip at 152. Adding an entry means raising
    // entryCount, or these offsets go wrong.
    constexpr quint32 bitsAt = 8 + 2 + 12 * entryCount + 4;
    constexpr quint32 stripAt = bitsAt + 6;
    // TIFF wants entries in ascending order of tag. A value of up to four bytes sits in the entry
    // itself, such as the two 16-bit subsampling factors packed into one number; the three depths
    // need six bytes, so their entry holds an offset.
    const Entry entries[entryCount] = {
        {256, 4, 1, width},   {257, 4, 1, height},  {258, 3, 3, bitsAt},  // 8, 8, 8 bits
        {259, 3, 1, 7},       {262, 3, 1, 6},                             // JPEG, YCbCr
        {273, 4, 1, stripAt}, {277, 3, 1, 3},       {278, 4, 1, height},  // one strip
        {279, 4, 1, static_cast<quint32>(jpeg.size())}, {284, 3, 1, 1},   // contiguous samples
        {530, 3, 2, 2 | 2 << 16},                                         // 4:2:0
    };
    QByteArray tiff("II*\0", 4);
    putLittleEndian(tiff, 8, 4);
    putLittleEndian(tiff, entryCount, 2);
    for (const Entry& entry : entries) {
        putLittleEndian(tiff, entry.tag, 2);
        putLittleEndian(tiff, entry.type, 2);
        putLittleEndian(tiff, entry.count, 4);
        putLittleEndian(tiff, entry.value, 4);
    }
    // Zero says that no further directory follows.
    putLittleEndian(tiff, 0, 4);
    for (int i = 0; i < 3; ++i) putLittleEndian(tiff, 8, 2);
    return tiff + jpeg;
}

// An open failure or a short write gives an empty string. The file is closed on return, so its
// content is on disk when the caller gets the path.
QString writeBytes(const QString& dir, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
    return path;
}

bool waitFinished(const ViewModel::MediaItem& item, int milliseconds) {
    const auto running = [&item] {
        return item.state() == ViewModel::MediaItem::InitState || item.state() == ViewModel::MediaItem::CompressState;
    };
    // An item that is already done may send no further signal, and the loop would then sit out the
    // whole time limit.
    if (!running()) return true;
    QEventLoop loop;
    // The loop is the context of both connections, so neither the signal nor a late timeout can
    // reach it once this function has returned.
    QObject::connect(&item, &ViewModel::MediaItem::stateChanged, &loop, [&] {
        if (!running()) loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    // The state is read again because the loop also ends on the timeout.
    return !running();
}

bool sampleUntil(const std::function<bool()>& done, const std::function<void()>& sample, int milliseconds,
                 int intervalMilliseconds) {
    QEventLoop loop;
    QTimer sampler;
    // Qt's default coarse timer may be off by five percent of the interval.
    sampler.setTimerType(Qt::PreciseTimer);
    sampler.setInterval(intervalMilliseconds);
    QObject::connect(&sampler, &QTimer::timeout, &loop, [&] {
        sample();
        if (done()) loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // The first sample comes before the first check, so at least one is taken even when `done`
    // holds from the start.
    sample();
    if (!done()) {
        sampler.start();
        loop.exec();
        sampler.stop();
        // One more sample catches what changed between the last tick and the end of the loop.
        sample();
    }
    return done();
}

// Returns an empty string when an outside decoder accepts the file, otherwise a message. The
// suffix picks the decoder, and one that is not installed counts as a failure, not as a pass.
QString checkOutput(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Takes the decoded pictures of the checkers that must write one, and is removed with them on
    // return.
    QTemporaryDir scratch;
    QString program;
    QStringList arguments;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        program = QStringLiteral("djpeg");
        arguments = {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path};
    } else if (suffix == QLatin1String("webp")) {
        program = QStringLiteral("dwebp");
        arguments = {path, QStringLiteral("-o"), scratch.filePath(QStringLiteral("out.png"))};
    } else if (suffix == QLatin1String("heic")) {
        program = QStringLiteral("heif-convert");
        arguments = {path, scratch.filePath(QStringLiteral("out.png"))};
    } else if (suffix == QLatin1String("png")) {
        program = QStringLiteral("pngcheck");
        arguments = {QStringLiteral("-q"), path};
    } else if (suffix == QLatin1String("pdf")) {
        program = QStringLiteral("qpdf");
        arguments = {QStringLiteral("--check"), path};
    } else {
        return QStringLiteral("no checker for ") + path;
    }
    QProcess process;
    // Merging brings the checker's error output into the message built from readAll() below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return program + QStringLiteral(" did not run: ") + process.errorString();
    if (process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return QString();
}

namespace {

// The parent of every process, from one pass over /proc. The tests' samplers ask for the readers
// every few milliseconds, so each process's stat is read once, relative to the open /proc and
// without Qt's file classes (about 10 us a process).
std::unordered_map<long, long> parentsOfProcesses() {
    std::unordered_map<long, long> parents;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return parents;
    char path[64];
    char line[512];
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Keeps the entries that are a number as a whole; names such as "self" are passed over.
        if (pid <= 0 || *end != '\0') continue;
        std::snprintf(path, sizeof path, "%ld/stat", pid);
        const int stat = ::openat(::dirfd(proc), path, O_RDONLY | O_CLOEXEC);
        // A process may end between the listing and this call; it is then left out.
        if (stat < 0) continue;
        // One byte is kept free for the terminator. The start of the line is enough, as name,
        // state and parent come first.
        const ssize_t length = ::read(stat, line, sizeof line - 1);
        ::close(stat);
        if (length <= 0) continue;
        line[length] = '\0';
        // After the name in parentheses: the state, then the parent's pid.
        const char* name = std::strrchr(line, ')');
        // The name may itself contain spaces and parentheses, hence the search for the last one:
        // "1234 (a) b) S 77" gives state S and parent 77.
        char state = 0;
        long parent = 0;
        if (name != nullptr && std::sscanf(name + 1, " %c %ld", &state, &parent) == 2) parents.emplace(pid, parent);
    }
    ::closedir(proc);
    return parents;
}

// The processes running the reader program `generations` below this one.
QStringList readerProgramProcesses(int generations) {
    // The link in /proc leads to the resolved file, so the program's path must be resolved too
    // before the two are compared.
    const QString reader = QFileInfo(ViewModel::PictureReaders::program()).canonicalFilePath();
    const std::unordered_map<long, long> parents = parentsOfProcesses();
    QStringList found;
    for (const auto& [pid, parent] : parents) {
        long ancestor = pid;
        // Climbs exactly `generations` steps: with 2, process 300 under 200 under this one
        // matches, while 200 itself does not. A parent absent from the map becomes 0, which is no
        // process's id.
        for (int i = 0; i < generations && ancestor > 1; ++i) {
            const auto above = parents.find(ancestor);
            ancestor = above == parents.end() ? 0 : above->second;
        }
        // Comes before the look at the executable, so links are resolved only for this process's
        // own descendants.
        if (ancestor != QCoreApplication::applicationPid()) continue;
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == reader) found << QString::number(pid);
    }
    // The map has no fixed order; sorting lets lists from two calls be compared. The order is that
    // of text, with "1000" before "999".
    found.sort();
    return found;
}

}  // namespace

// Readers are grandchildren of this process: the child between, listed by readerStarters(), runs
// the same program.
int readerProcesses() { return int(readerProgramProcesses(2).size()); }

QStringList readerStarters() { return readerProgramProcesses(1); }

QStringList readerProcessIds() { return readerProgramProcesses(2); }

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage oneColour(const QColor& colour) {
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Counts from 0 to 1600 pixels in the square from 40 to 79 on both axes, so the picture must be at
// least 80 x 80. Each channel may differ by up to 39, which allows for lossy coding and scaling.
int middlePixelsOf(const QImage& drawn, QRgb colour) {
    int count = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 40; x < 80; ++x) {
            const QRgb pixel = drawn.pixel(x, y);
            count += std::abs(qRed(pixel) - qRed(colour)) < 40 && std::abs(qGreen(pixel) - qGreen(colour)) < 40 &&
                     std::abs(qBlue(pixel) - qBlue(colour)) < 40;
        }
    return count;
}

// Sleeps without running an event loop, unlike waitFinished() and sampleUntil(), so it suits
// conditions that come true without events on this thread. The condition is tested before the
// deadline, hence at least once even with a limit of 0.
bool waitFor(const std::function<bool()>& holds, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!holds()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace app_test
