// What an added picture costs, from what its file declares before anything decodes it, and the
// limits its decoding and compression run under.
//
// Every picture that is not JPEG is decoded by a picture reader process (PictureReaders.h) under an
// address-space limit and a processor-time limit that the kernel keeps: what the file declares only
// sizes the reader's share of the memory budget, and a file that declares less than it holds meets
// its limit, whatever the decoder does. A JPEG is decoded in the application by the engine's
// decoder, whose picture is the size of its frame header and whose work on the scans is bounded as
// it goes (velmora/image/JpegDecoder.h).
//
// All added pictures share one memory budget (ImageJobQueue.h): a reader's share while it decodes,
// then the application's own work on the decoded picture (the hand-over, the engine's picture, the
// encoder's buffers). A share larger than the budget, or a picture that declares no size, runs
// alone, under the whole limit the machine gives a single picture.
#pragma once

#include "app/viewmodel/FileFormat.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace ViewModel {

struct MemoryRoom;

struct DeclaredPicture {
    enum class Kind {
        Jpeg,    // JPEG content, whatever the name: decoded in the application
        Heif,    // by the engine's HEIF decoder, in a reader
        Vector,  // an SVG document, drawn in a reader
        Raster,  // every other picture, by the image readers, in a reader
    };
    Kind kind = Kind::Raster;
    // Whether any reader takes the content: not where no image reader recognises it (by its
    // content, or the one its file's name chooses), nor where the HEIF decoder finds no picture in
    // a HEIF input, nor where the file could not be opened as a file.
    bool recognised = true;
    // Why the file could not be opened as a file (UserFile.h); empty where it was.
    QString unopened;
    // The format its content was found to be, as the image readers name it ("jpeg", "png", "svg",
    // "svgz", ...; "heif" for a HEIC/HEIF input); empty where none was found.
    QByteArray format;
    // The size the file declares; invalid when it declares none.
    QSize size;
    bool mayHaveAlpha = true;
    // Bytes per pixel of the decoded picture: the readers' format for the picture (a 16-bit PNG is
    // read as 8 bytes a pixel), 1 or 4 for a JPEG.
    int decodedBytesPerPixel = 4;
    // What a reader holds for each pixel while it decodes, the picture and its hand-over included,
    // and for an SVG document what its renderer holds of the document.
    int readerBytesPerPixel = 8;
    std::uint64_t documentBytes = 0;
    // An SVG document's length, a compressed one's inflated (up to PictureLimits::svgzInflatedBound).
    std::uint64_t documentSize = 0;
    // JPEG: what libjpeg holds beside the picture (the coefficients of a file of several scans).
    std::uint64_t libraryBytes = 0;
};

// Asked now and then while a drawing's document is read: true gives the reading up (the row went,
// the program quits), and what was declared so far is of no use.
using ScanStop = std::function<bool()>;

// What the file at `path` declares: JPEG content by the engine's JPEG reader, a HEIC/HEIF input by
// its boxes, an SVG document by its root element's size, anything else by the image reader's header.
// The file is opened as a user's file (UserFile.h): one that is not a regular file declares nothing
// and is recognised by no reader.
// A drawing's document is read from its start (up to PictureLimits::svgzInflatedBound, inflated
// where it is compressed, and a plain one on to its root element wherever that is) by a scan that
// keeps none of it: its memory is the same whatever the document's length, and its time grows
// with the bytes it reads.
DeclaredPicture declarePicture(const QString& path, FileFormat inputFormat, const ScanStop& stopped = {});
// The same for a picture's data in memory (pasted).
DeclaredPicture declarePicture(const QByteArray& data, const ScanStop& stopped = {});
// Whether the picture is a drawing (an SVG document, plain or compressed), whose declaration reads
// its document up to its root (a compressed one on to the bound, for its length) and so takes time
// with what comes before; every other picture declares its size in its header. By the content, as
// declarePicture tells it.
bool isDrawing(const QString& path, FileFormat inputFormat);
bool isDrawing(const QByteArray& data);

// A reader's share of the budget for `picture`: the memory it holds for the picture it decodes (the
// picture, its hand-over and what the decoder holds beside them), which is also the reader's memory
// limit beside its own footprint (app/reader/ReaderRequests.h); nothing when the picture declares
// no size. Saturates instead of overflowing.
std::optional<std::uint64_t> readerShare(const DeclaredPicture& picture);
// The processor time a reader may spend on `picture`.
std::chrono::seconds readerProcessorTime(const DeclaredPicture& picture);
// The application's own work on a decoded picture of `size`, held in `decodedBytesPerPixel` a
// pixel (mapped from a reader's hand-over, or decoded here), compressed to `outputFormat`: the
// decoded picture beside the engine's, then the engine's beside the encoder's buffers.
std::uint64_t workBytes(QSize size, int decodedBytesPerPixel, bool alpha, FileFormat outputFormat, bool lossless);
// The most a JPEG decoded in the application holds at once on its way: the decoding (the picture
// and libjpeg's own), then the work above.
std::uint64_t jpegBytes(const DeclaredPicture& picture, FileFormat outputFormat, bool lossless);
// Bytes per pixel of a picture in `format`.
int bytesPerPixel(QImage::Format format);

namespace PictureLimits {

// The memory the added pictures on their way may hold together (ImageJobQueue.h): a fraction of
// the whole limit, so that a machine or a session with room for more lets more large pictures
// through at once, but never less than enough for a 48-megapixel photo compressed to a lossy format
// beside another, for the decoding of a 190-megapixel PNG, and never more than the whole limit. A
// picture that needs more runs alone.
inline constexpr std::uint64_t defaultMemoryBudget = std::uint64_t{1536} << 20;
// The fraction of the whole limit the jobs on their shares may hold together. The shares are upper
// bounds: a paste of a 100-megapixel PNG, a 48-megapixel HEIC and 20 photos (bench/batch-flow.sh,
// large-photos, in a cgroup of 16 GiB) held 2449 MiB at its peak, the application's 220 MiB at rest
// included, with 3254 MiB of shares out. What the fraction keeps is the room while jobs let through
// have not taken their memory yet: the whole limit is read with the bytes of the jobs out counted as
// room (ImageJobQueue.h), so half of it keeps them within the room there was (they could take
// 0.5 / (1 - 0.8 x 0.5) = 0.83 of the whole limit of before), and the budget stays as large once
// they have taken it.
inline constexpr double budgetOfWholeLimit = 0.5;
// The budget under the whole limit `whole`.
std::uint64_t memoryBudget(std::uint64_t whole);
// For tests: a budget of `bytes` (within the whole limit) for the queue of a compression service
// made afterwards; 0 makes it follow the whole limit again.
void setMemoryBudget(std::uint64_t bytes);

// The least memory a reader is given for its picture: the hand-over's header and colour table, a
// small picture's decoder tables.
inline constexpr std::uint64_t readerLeastBytes = std::uint64_t{1} << 20;

// The memory a picture decoded alone may hold (its reader's own footprint aside), from the memory
// there is room for now (MemoryRoom.h): 0.8 x (min(available memory + free swap, 20 GiB) - 200 MB)
// for the machine, as the desktop's sandboxed image loaders take it, and no more than 0.8 x (room -
// 200 MB) for each memory cgroup of the program and its ancestors that sets a limit; no more than
// the user's setting, when there is one. `held`, what is already held in the program for the
// picture being checked (its hand-over or decoded picture) or for the jobs out, counts as room: the
// machine's available memory and the cgroups' usage leave it out already.
std::uint64_t wholeMemoryLimit(std::uint64_t held = 0);
std::uint64_t wholeMemoryLimitOf(const MemoryRoom& room, std::uint64_t held = 0);

// The processor time a reader may spend: a base enough for any ordinary picture, and an
// allowance per declared megapixel, at least three times what each real picture of its kind in the
// added-picture benchmark takes idle (bench/added-pictures.sh, which lists the figures), so that a
// busy machine, whose caches and memory other programs share, still reads it. A raster picture's
// allowance is for four bytes a pixel, twice as much for eight (16 bits a channel: the 16-bit
// 100-megapixel PNG took 7.9 s, 0.08 s a megapixel, the 250-megapixel PNG 11.5 s, 0.05 s a
// megapixel).
//
// A drawing is given drawingProcessorTime beyond the base, whatever it declares. What drawing an SVG
// document costs cannot be told before it is drawn: with its canvas, its shapes times the area they
// cover, the pictures it embeds, and every kind of padding a count of what draws lets through (a
// crafted one of a kilobyte whose shapes each cover the canvas, or a real export of six photos of 24
// megapixels refused by an allowance that counted them by their area). So every drawing may take
// minutes, and its reader gives way instead (PictureReaders.h, ImageJobQueue.h): it is stopped
// while other rows are worked on, and never holds their turns; it ends at once with its row.
inline constexpr std::chrono::seconds defaultProcessorTimeBase{10};
inline constexpr double rasterSecondsPerMegapixel = 0.25;
inline constexpr double heifSecondsPerMegapixel = 1.2;
inline constexpr std::chrono::seconds drawingProcessorTime{600};
// How far a compressed SVG document is inflated to learn its length, which its renderer's memory
// grows with: past it, it counts as this long.
inline constexpr std::uint64_t svgzInflatedBound = std::uint64_t{256} << 20;

// The settings the application reads at start (PictureReader/memoryLimitMiB caps the whole limit,
// PictureReader/processorTimeSeconds sets the base), and their setters for tests. 0 clears one.
void readSettings();
void setMemoryLimitSetting(std::uint64_t bytes);
void setProcessorTimeBase(std::chrono::seconds base);
std::chrono::seconds processorTimeBase();
// For tests: what a drawing is given beyond the base in place of drawingProcessorTime; 0 gives it
// that again.
void setDrawingProcessorTime(std::chrono::seconds time);

// The most scans libtiff decodes of the JPEG data of a TIFF strip or tile: just above the most
// that libjpeg's own progressive script writes (18, for four components).
inline constexpr int tiffJpegScans = 20;

// Sets what the readers of pictures take from the process, once at start before any thread: the
// image reader's allocation limit in the application (the comparison window's reading of inputs
// and outputs; the budget) and, unless the user set it, libtiff's limit of scans in JPEG data
// (LIBTIFF_JPEG_MAX_ALLOWED_SCAN_NUMBER), which the readers inherit.
void applyAtStart();

}  // namespace PictureLimits

}  // namespace ViewModel
