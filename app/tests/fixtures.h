// Inputs made by the tests (photos with gradients and noise, every input format, damaged and
// oversized files, small files declaring huge pictures), waiting for an item's job, and the
// independent decoders that check an output.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <QStringList>

#include <functional>
#include <ostream>

namespace ViewModel {
class MediaItem;
}

// Readable texts in the failure messages of GoogleTest.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace app_test {

// A deterministic photo-like picture; with alpha, a transparent border and a soft edge.
QImage photo(int width, int height, bool alpha = false);
QString writeImage(const QString& dir, const QString& name, const QImage& image, const char* format,
                   int quality = -1);
// Encoded by the engine's HEIF codec, losslessly (so that re-encoding it makes it smaller).
QString writeHeic(const QString& dir, const QString& name, const QImage& image);
// A one-page document showing a photo.
QString writePdf(const QString& dir, const QString& name);
// A PNG whose header declares a picture of 50000 x 50000 pixels (10 GB of pixels).
QString writeHugePng(const QString& dir, const QString& name);
QString writeBytes(const QString& dir, const QString& name, const QByteArray& bytes);
// `image` encoded in `format` by Qt's image writer.
QByteArray encoded(const QImage& image, const char* format);
// A 40 x 40 picture of one colour.
QImage oneColour(const QColor& colour);
// How many pixels of the middle 40 x 40 of `drawn` are near `colour`.
int middlePixelsOf(const QImage& drawn, QRgb colour);
// Waits, without an event loop, until `holds` is true or `milliseconds` have passed.
bool waitFor(const std::function<bool()>& holds, int milliseconds);
// `data` compressed as gzip writes it (a compressed drawing, an .svgz, is such a file), at a level of
// zlib's (0 stores it uncompressed).
QByteArray gzipped(const QByteArray& data, int level = 9);
// `data` compressed as two gzip members (as gzip writes data given in two runs), the first stored so
// that it ends one byte before `at`: a reader of `at` bytes at a time finds the second's first byte
// last of its first read. `data` is longer than `at`.
QByteArray gzipMembersSplitBefore(const QByteArray& data, qsizetype at);

// Small files that declare large pictures, as a hostile sender makes them:
// an SVG document of one rectangle on a canvas of width x height;
QByteArray svgCanvas(int width, int height);
// an SVG document of `count` large half-transparent circles on a canvas of width x height;
QByteArray svgCircles(int width, int height, int count);
// an SVG document of width x height on a grey ground, with `picture` (the bytes of an image of the
// `mime` type) embedded as a data address and drawn over the middle half of it;
QByteArray drawingEmbedding(int width, int height, const QByteArray& picture, const char* mime);
// a GIF of one 1 x 1 frame on a logical screen of width x height (35 bytes);
QByteArray gifScreen(int width, int height);
// a lossless WebP of one colour, width x height (34 bytes: every code has one symbol);
QByteArray losslessWebp(int width, int height);
// a BMP of width x height coded as RLE8 whose data ends at once (64 bytes);
QByteArray rle8Bmp(int width, int height);
// a PNG whose header declares width x height (its data is that of a 16 x 16 picture);
QByteArray pngDeclaring(int width, int height);
// an icon whose one entry says 16 x 16 and holds `png`;
QByteArray iconHolding(const QByteArray& png);
// Damaged files whose readers print the words of the image reader's refusal, "allocation limit":
// a 97-byte XPM whose colour line reads "a allocation limit" (no colour in it), and a drawing cut
// short whose fill refers to "#allocation limit"; and a drawing cut short that names nothing, for a
// file whose name holds the words (the drawing reader puts the file's name in its warnings).
QByteArray xpmNamingTheLimit();
QByteArray drawingNamingTheLimit();
QByteArray damagedDrawing();
// An ordinary file some tools write: an 8-bit BMP of width x height whose header declares a palette of
// `colors` colours (written that short), every pixel `index`, which may lie past it.
QByteArray shortPaletteBmp(int width, int height, int colors, int index);
// a TIFF whose one strip is the baseline or progressive JPEG data `jpeg` (a colour picture of
// 4:2:0 YCbCr, as cjpeg writes it by default).
QByteArray tiffOfJpegStrip(const QByteArray& jpeg);

// The pictures' processes this process asked for that still run: the children of its reader
// program's starter.
int readerProcesses();
// The reader program's starters this process runs, by pid.
QStringList readerStarters();
// The pictures' processes of readerProcesses(), by pid.
QStringList readerProcessIds();

// Runs the event loop until the item's job has ended (true) or the time is up (false).
bool waitFinished(const ViewModel::MediaItem& item, int milliseconds = 60000);
// Runs the event loop until `done` holds (true) or the time is up (false), watching meanwhile:
// `sample` is called at the start, from a timer every `intervalMilliseconds`, and at the end;
// `done` is asked after each sample.
bool sampleUntil(const std::function<bool()>& done, const std::function<void()>& sample, int milliseconds,
                 int intervalMilliseconds = 10);

// Decodes the output with the independent tool of its format (djpeg, dwebp, heif-convert,
// pngcheck, qpdf --check); empty when it passes, else what failed.
QString checkOutput(const QString& path);

}  // namespace app_test
