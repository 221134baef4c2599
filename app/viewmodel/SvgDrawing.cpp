// Strip-by-strip drawing of an SVG document with a processor-time limit.
#include "app/viewmodel/SvgDrawing.h"

#include <QImageIOHandler>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <ctime>

namespace ViewModel::SvgDrawing {

namespace {

std::chrono::nanoseconds threadProcessorTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

QSize declaredSize(const QByteArray& document) {
    QSvgRenderer renderer;
    if (!renderer.load(document)) return {};
    return renderer.defaultSize();
}

QImage draw(const QByteArray& document, std::chrono::milliseconds processorTime, const std::function<bool()>& stop) {
    const auto started = threadProcessorTime();
    QSvgRenderer renderer;
    if (!renderer.load(document)) return {};
    const QSize size = renderer.defaultSize();
    if (size.isEmpty()) return {};
    QImage canvas;
    // Within the image reader's allocation limit, as the reader's own drawing is.
    if (!QImageIOHandler::allocateImage(size, QImage::Format_ARGB32_Premultiplied, &canvas)) return {};
    canvas.fill(Qt::transparent);
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    // Each strip aims at this share of the time given; the first, of one row, measures the cost.
    const auto stripTime = std::chrono::duration_cast<std::chrono::nanoseconds>(processorTime) / 20;
    int rows = 1;
    for (int top = 0; top < size.height();) {
        if (stop && stop()) return {};
        if (top > 0 && threadProcessorTime() - started > processorTime) return {};
        const int height = std::min(rows, size.height() - top);
        const auto before = threadProcessorTime();
        {
            // A band of the canvas's own rows: drawn in place, nothing copied.
            QImage strip(canvas.scanLine(top), size.width(), height, canvas.bytesPerLine(), canvas.format());
            QPainter painter(&strip);
            painter.translate(0, -top);
            renderer.render(&painter, bounds);
        }
        top += height;
        const auto spent = std::max(threadProcessorTime() - before, std::chrono::nanoseconds(1));
        // At most twice the rows of the last strip, so that one cheap strip cannot size a costly one.
        const double scale = std::min(2.0, double(stripTime.count()) / double(spent.count()));
        rows = std::max(1, static_cast<int>(height * scale));
    }
    return canvas;
}

}  // namespace ViewModel::SvgDrawing
