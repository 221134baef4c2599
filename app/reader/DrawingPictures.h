// The pictures a drawing is drawn without, found from its document: every element that would draw
// a picture where the drawing is drawn, against those the drawing reader drew.
//
// The drawing reader draws an image element where the document draws it (in its place, or where a
// <use> of it or of what holds it draws it) once it reads its picture; it draws no picture held by
// a <pattern> (a design tool's export of a placed photo fills a shape with one), a <symbol>, a
// <marker> or a <filter> (<feImage>), nor the part of another file an external <use> draws; it knows
// no <a> element, so that a <use> of one draws nothing; and a nested <svg> is a document of its own
// to it, which a <use> does not draw, and whose elements a <use> reaches only from inside it. It
// says nothing of them. So each element is found from the document, once for each way it is drawn
// (an element drawn in its place may be drawn through a pattern too), with why it is left out where
// the document alone tells (what it is drawn through, no reference the reader reads, no size); what
// the folder refused (DrawingFolder.h) is told by the element that asked; and an image element the
// reader should have drawn but did not is read again by the reader's own rules, which tells a
// picture it cannot read (damaged, or of no format read) from one that is only hidden. The drawings
// the document draws as pictures are counted the same way, each once from its own document.
//
// The document's walk is linear: each element is reached at most once in each way, and references
// that chain or nest are followed with lists of their own, never on the stack.
#pragma once

#include "app/reader/DrawingFolder.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPaintEngine;

namespace PictureReader {

// An element of a document that would draw a picture where the drawing is drawn.
struct DrawingPicture {
    QString element;       // image, feImage or use
    QString reference;     // as the document writes it
    qint64 position = -1;  // the document's characters up to the end of its start tag
    // Why it is left out whatever its picture, where the document alone tells.
    std::optional<std::pair<LeftOutReason, QString>> leftOut;
    // Otherwise the drawing reader draws it once it reads its picture: from this data, or the file
    // of this name (a reference relative to the document made a path in its folder; empty where the
    // reference is too long to keep, data of megabytes, read again from the document), here.
    QString source;
    QRectF bounds;
};

// The pictures of `document`, in its order, an element drawn in more than one way once for each.
// `file`: the file the drawing reader reads the document from, or empty for a document read from
// data. What is kept of each element is bounded, so that
// the memory the reading takes beside the drawing reader's stays small whatever the document holds.
std::vector<DrawingPicture> drawingPictures(const Document& document, const QString& file);

// A picture to draw on (32-bit, premultiplied), which keeps what pictures were drawn on it: where,
// in the coordinates of what drew them, and which (QImage::cacheKey).
class PictureCanvas : public QImage {
public:
    explicit PictureCanvas(QImage&& image);
    ~PictureCanvas() override;
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;

    QPaintEngine* paintEngine() const override;

    struct Drawn {
        QRectF bounds;
        qint64 picture = 0;
    };
    std::vector<Drawn> drawn() const;

private:
    class Engine;
    mutable std::unique_ptr<Engine> engine_;
};

// A picture left out: why, and what it is (the element, its reference, the drawings it is in).
struct LeftOutPicture {
    LeftOutReason reason = LeftOutReason::NotDrawn;
    QString what;
    QString why;
};

// The pictures the drawing of `drawing` (its file, empty for one read from data) was drawn without:
// its `document`'s `pictures`, those `drawn` on its canvas, what its folder refused and the drawings
// it opened as it loaded. Pictures are read again under the drawing's folder where that tells.
std::vector<LeftOutPicture> picturesLeftOut(const QString& drawing, const Document& document,
                                            const std::vector<DrawingPicture>& pictures,
                                            const std::vector<PictureCanvas::Drawn>& drawn,
                                            const std::vector<DrawingFolder::Refusal>& refusals,
                                            const std::vector<DrawingFolder::OpenedDrawing>& opened);

}  // namespace PictureReader
