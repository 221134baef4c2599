// The comparison window's pictures: a row's input and the output it wrote, each read as a user's
// file (UserFile.h: opened without waiting, read only where it is a regular file) and decoded only
// as the format its row knows it by: the input as its row found it by its content, the output as
// the program wrote it. A drawing (an SVG document, plain or compressed) is drawn by a picture
// reader process as a row's is (PictureReaders.h), under the same rule for the files it references
// (only those in its folder and below), and never read in the application; a JPEG is decoded by the
// engine's decoder, which bounds the work of its scans; any other picture by the image reader of its
// format alone, under the image reader's allocation limit.
//
// What the user opened is drawn first: the pictures are read on threads of this provider's own,
// never on Qt Quick's loading thread, and a drawing's reader runs at once, beside the rows being
// worked on, on its own share of memory (read again once, under what the whole limit leaves beside
// the rows' tickets, where it met that share). It is killed at once when the window no longer
// wants the picture. A picture that cannot be shown is answered with an error, and why is kept for
// the window to say (problemOf).
#pragma once

#include <QByteArray>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QThreadPool>

#include <atomic>

namespace ViewModel {

class ImageJobQueue;
class PictureReaders;

class ComparisonPictures : public QQuickAsyncImageProvider {
public:
    // The name under which the views' engines know it: the main view model's property.
    static constexpr const char* name = "comparisonPictures";

    // The readers and the queue are the compression settings'; they outlive this provider.
    ComparisonPictures(PictureReaders& readers, ImageJobQueue& queue);
    // Stops the readings under way at their next step and waits for them.
    ~ComparisonPictures() override;
    ComparisonPictures(const ComparisonPictures&) = delete;
    ComparisonPictures& operator=(const ComparisonPictures&) = delete;

    // The address the window shows the file at `path` by, read as `format` (the image readers'
    // name of it: "png", "jpeg", "svg", ...); empty without a path or a format.
    static QString urlOf(const QString& path, const QByteArray& format);
    // Why the picture at `url` was not shown the last time it was asked for (a
    // MediaItem::PictureProblem); none once it was shown.
    static int problemOf(const QString& url);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    PictureReaders& readers_;
    ImageJobQueue& queue_;
    std::atomic<bool> stopping_{false};
    QThreadPool pool_;
};

}  // namespace ViewModel
