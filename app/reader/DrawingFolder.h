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
// would be drawn within itself without end. Qt then draws the drawing without that picture.
//
// The drawing's document is opened through the folder too (openDocument), so that a compressed
// drawing is read as its file, inflated, and its references are made paths in its folder as a plain
// drawing's are. A drawing the document references is read the same way: a compressed one (gzip,
// whatever its name) is opened as its document inflated, so that the drawing reader reads it from
// its file, as a plain one, and makes its references paths in its own folder, under the same rule.
//
// What the folder refused, and the drawings it opened as pictures of the document, are kept, each
// with where the document was (the element whose picture asked for it) or the drawing it came from,
// for the count of the pictures the drawing is drawn without (DrawingPictures.h).
//
// It is alive only while the document loads: drawing the loaded document opens the fonts its text
// is drawn with, wherever the system keeps them, and no picture.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFile;
class QXmlStreamReader;

namespace PictureReader {

// Why a picture a drawing references was left out, as the row says it.
enum class LeftOutReason : int {
    OutsideFolder = 0,  // outside the drawing's folder (a pasted drawing has none)
    NotAFile = 1,       // no file there, or not a regular one
    NotDrawn = 2,       // in a form the program does not draw: no reference, no size, a damaged
                        // picture, an address, a drawing drawn within itself, a picture held by
                        // what the drawing reader does not draw (a pattern, a symbol, a marker, a
                        // filter, another file's part)
};
inline constexpr int leftOutReasons = 3;

// The chunks of a document, in order; an empty one at its end (also when it cannot be read further).
using DocumentChunks = std::function<QByteArray()>;
// A document read from its start, each time anew.
using Document = std::function<DocumentChunks()>;

class DrawingFolder {
public:
    // `drawing`: the drawing's file as the drawing reader is given it (made absolute against the
    // working folder, as Qt makes it), or empty for a pasted drawing. `readFrom`: the name its own
    // file is read by where that is not its path (the file the reader opened, InputFile.h).
    explicit DrawingFolder(const QString& drawing, const QString& readFrom = QString());
    ~DrawingFolder();
    DrawingFolder(const DrawingFolder&) = delete;
    DrawingFolder& operator=(const DrawingFolder&) = delete;

    // Opens `document`, a file named by the drawing's path, to be read as the drawing's document:
    // the file itself, or a compressed drawing's document inflated as it is read.
    bool openDocument(QFile& document, bool compressed);

    // While `document` (or nothing) loads on the calling thread: where it is tells which of its
    // elements asked for a file.
    void loading(const QXmlStreamReader* document);

    // A file refused: the name Qt asked for it by, why, and who asked: the document at `position`
    // (the characters read up to the end of the asking element's start tag; -1 when not known), or
    // the drawing `within` opened (an index of openedDrawings()). Of the names Qt then tries beside
    // it (the same with a format's suffix) only the first is kept.
    struct Refusal {
        int within = -1;
        qint64 position = -1;
        QString file;
        LeftOutReason reason = LeftOutReason::NotDrawn;
        QString why;
    };
    std::vector<Refusal> refusals() const;

    // A drawing the folder opened as a picture while the document loaded: the drawing reader draws
    // it within the document, and reads the pictures it references too.
    struct OpenedDrawing {
        int within = -1;       // the opened drawing it is a picture of, or -1: the document
        qint64 position = -1;  // in the document, as for a refusal
        QString file;          // the name Qt asked for it by
        Document document;     // its document (inflated), read again from the file opened
    };
    std::vector<OpenedDrawing> openedDrawings() const;

    class State;

private:
    class Handler;
    std::shared_ptr<State> state_;
    std::unique_ptr<Handler> handler_;
};

// A compressed drawing's data (gzip, all its members) inflated; empty when it is not whole.
QByteArray inflatedDrawing(const QByteArray& compressed);

// The document of a drawing's file (a regular file), inflated when compressed, read by the system
// rather than through Qt's file engines.
Document documentOf(const QString& drawing, bool compressed);
// The document of a drawing given as data.
Document documentOf(const QByteArray& data);

}  // namespace PictureReader
