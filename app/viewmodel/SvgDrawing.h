// Draws an added vector picture (SVG, or SVG compressed with gzip) into pixels, strip by strip, so
// that its drawing can be given up part-way. The time a drawing takes grows with the area every
// shape covers, not with the size of the file: a few kilobytes of large half-transparent shapes on
// a large canvas hold a processor for minutes. Each strip is a full-width band of rows; the first
// is one row, and each next one is sized from what the last cost, so that no strip takes more than
// a small part of the time the drawing is given.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <chrono>
#include <functional>

namespace ViewModel::SvgDrawing {

// The size the document declares for itself (its width and height, else its view box); empty when
// it is not an SVG document.
QSize declaredSize(const QByteArray& document);

// The document drawn at the size it declares on a transparent canvas, as the image reader draws it
// (premultiplied ARGB, 32 bits a pixel). A null image when it is not an SVG document, declares an
// empty size, or when drawing it took more than `processorTime` of this thread's processor time
// before the last strip, or `stop` answered true between two strips.
QImage draw(const QByteArray& document, std::chrono::milliseconds processorTime, const std::function<bool()>& stop);

}  // namespace ViewModel::SvgDrawing
