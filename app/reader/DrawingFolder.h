// The files a drawing may reach: its own folder and what lies below it. The drawing reader reads the
// pictures a drawing references as it loads the drawing's document, each through a file Qt opens
// (a reference relative to the document is made a path in the drawing's folder first); Qt asks its
// file engines for every file it opens, and while a DrawingFolder is alive the picture's process
// answers for them: a file whose canonical path (every link followed) lies outside the drawing's
// folder, a path relative to the process's own working folder (what a compressed or pasted
// drawing's relative reference becomes), and for a pasted drawing, which has no folder, every file,
// is refused as if it could not be opened. Qt then draws the drawing without that picture and says
// so, as for any picture it could not read.
//
// It is alive only while the document loads: drawing the loaded document opens the fonts its text
// is drawn with, wherever the system keeps them, and no picture.
#pragma once

#include <QString>

#include <memory>

namespace PictureReader {

class DrawingFolder {
public:
    // `drawing`: the drawing's file as the drawing reader is given it (made absolute against the
    // working folder, as Qt makes it), or empty for a pasted drawing.
    explicit DrawingFolder(const QString& drawing);
    ~DrawingFolder();
    DrawingFolder(const DrawingFolder&) = delete;
    DrawingFolder& operator=(const DrawingFolder&) = delete;

    // Why the first file refused since the last call was refused ("outside the drawing's folder",
    // ...); empty when none was refused, or only files that are not there inside the folder, which
    // nobody could have opened anyway.
    QString takeRefusal();

private:
    class Handler;
    std::unique_ptr<Handler> handler_;
};

}  // namespace PictureReader
