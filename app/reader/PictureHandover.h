// What the picture reader (the small program that decodes one added picture in a process of its
// own) hands back to the application, and how it says why it could not.
//
// The picture travels in a memory file the application made and gave to the reader alone: a fixed
// header, the colour table of an indexed picture, then the rows, top to bottom, each as long as a
// QImage of that format and width lays it out, and last the notes of a drawing drawn without
// pictures it references (UTF-8): a line of how many were left out for each reason, in the order of
// LeftOutReason (DrawingFolder.h), three numbers between spaces, then a line for each picture named
// (at most 16), its reason's number, a tab, the element and its reference, and why. The
// application reads it only once the reader has ended, and takes nothing on trust: the header's
// size, format and length of the notes must account for the file's length to the byte, with the
// row length it works out itself.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

namespace PictureReader {

// The descriptors the reader finds open: the memory file it writes the picture into, and, when the
// picture is given as data rather than as a file's path, the memory file holding that data.
inline constexpr int outputDescriptor = 3;
inline constexpr int inputDescriptor = 4;

// How the reader ends. A limit of the kernel it met is told apart from a file it cannot read: the
// one may pass alone under the whole limit, the other never will.
enum ExitCode : int {
    Read = 0,
    UsageError = 2,
    Unreadable = 3,        // damaged, cut short or in no format the readers know
    OutOfMemory = 4,         // the kernel refused an allocation: the address-space limit
    OutOfProcessorTime = 5,  // the processor-time limit (SIGXCPU)
    Crashed = 6,             // a fatal signal with no allocation refused before it
    HandoverFailed = 7,      // the picture could not be written into the memory file
    PastAllocationLimit = 8, // the image reader refused the picture by its allocation limit, which
                             // leaves room for the picture's hand-over in its memory
    NoRoomForHandover = 9,   // the picture and its hand-over do not fit the picture's memory
    DrawingIncomplete = 10,  // a drawing was drawn, but memory was refused to it on the way (by the
                             // image reader's allocation limit or the kernel): what asked for it, a
                             // picture it embeds or a layer, is missing from what was drawn
    DrawnWithoutPictures = 11,  // a drawing was drawn and handed over without pictures it
                                // references, which the drawing reader could not read or was not let
                                // read (a file outside the drawing's folder); the hand-over's notes
                                // count them and name them
};

// The most the notes handed over with a picture may hold.
inline constexpr std::int32_t maxNoteBytes = 64 * 1024;

// Written by the reader. An indexed picture always goes with the whole colour table of its format
// (256 colours, or 2 for one bit a pixel): one that has none is given the greys the image readers
// mean by that, and a short one is made whole as Qt's conversions read it (opaque black, mostly), so
// that every index a pixel can hold has a colour.
// `notes`: with DrawnWithoutPictures, the pictures left out, as above; at most maxNoteBytes.
bool writeHandover(int descriptor, const QImage& picture, const QByteArray& notes = QByteArray());

// Read by the application from the memory file the reader has written and left: a small picture is
// copied out; a large one maps the file's pages, read-only, which go with its last copy. Nothing
// when the file is longer than `limit` (the memory limit the reader ran under) or does not hold
// exactly one picture as the header describes it (an indexed one with its colour table); `why`
// then says what is wrong. An indexed picture whose table is short is taken with its table made
// whole, as the reader makes it; `mended` then says so, for the log. `notes` gets the notes handed
// over with the picture, as the reader wrote them (any bytes: a stranger's).
std::optional<QImage> readHandover(int descriptor, std::uint64_t limit, QString* why = nullptr, QString* mended = nullptr,
                                   QByteArray* notes = nullptr);

// The bytes of a row of `format` at `width`, as QImage lays them out; 0 for a format or width no
// picture can have.
std::int64_t rowBytes(QImage::Format format, int width);

}  // namespace PictureReader
