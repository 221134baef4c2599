// The files a drawing may reach: its own folder and what lies below it. The drawing reader reads the
// pictures a drawing references as it loads the drawing's document, each through a file Qt opens
// (a reference relative to the document is made a path in the drawing's folder first); Qt asks its
// file engines for every file it opens, and while a DrawingFolder is alive the picture's process
// answers for them: a file whose canonical path (every link followed) lies outside the drawing's
// folder, a path relative to the process's own working folder (what a reference read from no file
// becomes), and for a pasted drawing, which has no folder, every file, is refused as if it could
// not be opened. A file that is not a regular one (a named pipe, which would hold the reader for
// good, a folder, a device) is refused as it is opened, and so is a file being drawn already: a
// drawing that references itself, or one that references a drawing which references it back,
// would be drawn within itself without end. Qt then draws the drawing without that picture and
// says so, as for any picture it could not read.
//
// The drawing's document is opened through the folder too (openDocument), so that a compressed
// drawing is read as its file, inflated, and its references are made paths in its folder as a plain
// drawing's are.
//
// It is alive only while the document loads: drawing the loaded document opens the fonts its text
// is drawn with, wherever the system keeps them, and no picture.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

namespace PictureReader {

// Why a picture a drawing references was left out, as the row says it.
enum class LeftOutReason : int {
    OutsideFolder = 0,  // outside the drawing's folder (a pasted drawing has none)
    NotAFile = 1,       // no file there, or not a regular one
    NotDrawn = 2,       // in a form the program does not draw: no reference, no size, a damaged
                        // picture, an address, a drawing drawn within itself
};
inline constexpr int leftOutReasons = 3;

class DrawingFolder {
public:
    // `drawing`: the drawing's file as the drawing reader is given it (made absolute against the
    // working folder, as Qt makes it), or empty for a pasted drawing.
    explicit DrawingFolder(const QString& drawing);
    ~DrawingFolder();
    DrawingFolder(const DrawingFolder&) = delete;
    DrawingFolder& operator=(const DrawingFolder&) = delete;

    // Opens `document`, a file named by the drawing's path, to be read as the drawing's document:
    // the file itself, or a compressed drawing's document inflated as it is read.
    bool openDocument(QFile& document, bool compressed);

    // Why the file that the drawing reader's warning `message` names was refused, for the log
    // ("outside the drawing's folder", ...) and as the row says it; `why` is empty when no file of
    // that name was refused since the last call. (The image reader looks for a file it cannot open
    // under other names too, with the suffix of each format it reads, and may find one.)
    struct Refusal {
        LeftOutReason reason = LeftOutReason::NotDrawn;
        QString why;
    };
    Refusal takeRefusal(const QString& message);

    class State;

private:
    class Handler;
    std::shared_ptr<State> state_;
    std::unique_ptr<Handler> handler_;
};

// A compressed drawing's data (gzip) inflated; empty when it is not whole.
QByteArray inflatedDrawing(const QByteArray& compressed);

}  // namespace PictureReader
