// The comparison window's picture of a drawing input (an SVG document, plain or compressed): the
// drawing as a picture reader process draws it for the rows (PictureReaders.h), under the same
// limits of memory and processor time and the same rule for the files it references (only those in
// its folder and below), so that the application never reads an outside drawing itself. What it
// declares is read on a thread of the drawings' scans, as a row's; its reader is one that gives way
// to the rows being worked on, and is killed at once when the window no longer wants the picture.
// A picture its reader could not draw (damaged, too large, crashed) is answered with an error: the
// window shows no picture, and the application goes on.
#pragma once

#include <QQuickAsyncImageProvider>
#include <QString>

namespace ViewModel {

class DrawingScans;
class PictureReaders;

class InputPictures : public QQuickAsyncImageProvider {
public:
    // The name under which the views' engines know it: the main view model's property.
    static constexpr const char* name = "inputPictures";

    // The scans and the readers are the compression settings'; they outlive this provider.
    InputPictures(DrawingScans& scans, PictureReaders& readers);

    // The address the comparison window shows the picture of the file at `path` by.
    static QString urlOf(const QString& path);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    DrawingScans& scans_;
    PictureReaders& readers_;
};

}  // namespace ViewModel
