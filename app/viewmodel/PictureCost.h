// What an added picture will cost on its way from the file to the engine's output, known from what
// the file declares before anything is decoded, and the limits that way keeps.
//
// The way of one picture: the reader decodes it (holding the decoded picture and its own work
// buffers), the pixels are converted band by band into the engine's layout (the decoded picture
// and the engine's picture at once; a 40-pixel thumbnail is taken first), the decoded picture goes,
// and the encoder works beside the engine's picture. The most it holds at once is what the image
// job queue reserves for it from the one memory budget of all added pictures (ImageJobQueue.h).
#pragma once

#include "app/viewmodel/FileFormat.h"

#include <QSize>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

namespace ViewModel {

struct DeclaredPicture {
    // The size the file declares; invalid when its reader tells none.
    QSize size;
    // Bytes per pixel of the decoded picture, and of what its decoder holds beside it while it
    // works (the coefficients of a progressive JPEG, a WebP decoder's own picture, ...).
    int decodedBytesPerPixel = 4;
    int decoderBytesPerPixel = 4;
    bool mayHaveAlpha = true;
};

// What the decoding of one input may do: make no more pixels than its file declared (what its way
// was counted for), and give up a drawing once `stop` answers true.
struct DecodeLimits {
    std::int64_t pixels = INT64_MAX;
    std::function<bool()> stop;
};

// Reads what the file at `path` declares: its header through the image reader (an SVG document is
// parsed), the logical screen of a GIF, the primary picture of a HEIC/HEIF file.
DeclaredPicture declarePicture(const QString& path, FileFormat inputFormat);

// The most bytes the way of `picture` holds at once when it is compressed to `outputFormat`,
// losslessly or not; for a picture of unknown size, the whole budget. Saturates instead of
// overflowing.
std::uint64_t pathBytes(const DeclaredPicture& picture, FileFormat outputFormat, bool lossless, std::uint64_t budget);

namespace PictureLimits {

// The memory the ways of all added pictures may hold at once: enough for a 160-megapixel JPEG, or
// a 48-megapixel HEIC compressed to HEIC. A picture whose way alone needs more is refused; the
// image reader may allocate no more than this for one picture either.
inline constexpr std::uint64_t defaultMemoryBudget = std::uint64_t{1536} << 20;
std::uint64_t memoryBudget();
// For tests; the queue of a compression service made afterwards uses it.
void setMemoryBudget(std::uint64_t bytes);

// The processor time the drawing of one vector picture may take.
inline constexpr std::chrono::milliseconds defaultDrawingTime{5000};
std::chrono::milliseconds drawingTime();
void setDrawingTime(std::chrono::milliseconds time);

// The most scans libtiff decodes of the JPEG data of a TIFF strip or tile: just above the most
// that libjpeg's own progressive script writes (18, for four components).
inline constexpr int tiffJpegScans = 20;

// Sets what the readers of added pictures take from the process, once at start before any
// thread: the image reader's allocation limit (the memory budget) and, unless the user set it,
// libtiff's limit of scans in JPEG data (LIBTIFF_JPEG_MAX_ALLOWED_SCAN_NUMBER).
void applyAtStart();

}  // namespace PictureLimits

}  // namespace ViewModel
