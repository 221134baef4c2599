/*
 * Blurs part of another item's picture and shows it with rounded corners. Each setter that changes
 * a value emits lookChanged, which the constructor ties to scheduleGrab, so a burst of property
 * changes ends in one grab(). The shot reaches take() in a later pass of the event loop; there it
 * is cropped, blurred, cut and handed to show(). Lengths set in item units are multiplied into
 * picture pixels before use.
 */
#include "gui/qml/Frost.h"


#include <algorithm>
#include <cmath>
#include <vector>

namespace Gui::Qml {

namespace {

// One box blur of `reach` pixels along rows or columns of a premultiplied ARGB picture, the edge
// pixels repeated beyond the edges.
void boxBlur(QImage& image, int reach, bool alongRows) {
    if (reach <= 0)
        return;
    const int width = image.width();
    const int height = image.height();
    const int length = alongRows ? width : height;
    const int lines = alongRows ? height : width;
    const int window = 2 * reach + 1;
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto pixel = [&](int i) -> QRgb& {
            const int at = std::clamp(i, 0, length - 1);
            return alongRows ? reinterpret_cast<QRgb*>(image.scanLine(l))[at]
                             : reinterpret_cast<QRgb*>(image.scanLine(at))[l];
        };
        // The window around pixel 0: clamping counts the first pixel reach + 1 times.
        int sums[4] = {0, 0, 0, 0};
        for (int i = -reach; i <= reach; ++i) {
            const QRgb value = pixel(i);
            sums[0] += qAlpha(value);
            sums[1] += qRed(value);
            sums[2] += qGreen(value);
            sums[3] += qBlue(value);
        }
        // Slides the window one pixel per step, so the cost does not grow with the reach. Results
        // wait in `line` because pixels behind i are read again as they leave the window and must
        // still hold their old values.
        for (int i = 0; i < length; ++i) {
            line[static_cast<std::size_t>(i)] =
                qRgba(sums[1] / window, sums[2] / window, sums[3] / window, sums[0] / window);
            const QRgb leaving = pixel(i - reach);
            const QRgb coming = pixel(i + reach + 1);
            sums[0] += qAlpha(coming) - qAlpha(leaving);
            sums[1] += qRed(coming) - qRed(leaving);
            sums[2] += qGreen(coming) - qGreen(leaving);
            sums[3] += qBlue(coming) - qBlue(leaving);
        }
        for (int i = 0; i < length; ++i)
            pixel(i) = line[static_cast<std::size_t>(i)];
    }
}

}  // namespace

QImage Frost::blurred(const QImage& picture, qreal radius) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three boxes of this reach spread as a Gaussian whose deviation is about half the radius.
    const int reach = int(std::lround(std::max<qreal>(radius, 0) / 2));
    // A radius of 10 gives a reach of 5 and windows of 11 pixels; below 1 the reach is 0 and
    // nothing is blurred.
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, reach, true);
        boxBlur(image, reach, false);
    }
    return image;
}

Frost::Frost(QQuickItem* parent) : GrabbedPicture(parent) {
    connect(this, &Frost::lookChanged, this, &Frost::scheduleGrab);
}

void Frost::setSourceItem(QQuickItem* item) {
    if (source_ == item)
        return;
    source_ = item;
    emit lookChanged();
}

void Frost::setSourceRect(const QRectF& rect) {
    if (sourceRect_ == rect)
        return;
    sourceRect_ = rect;
    emit lookChanged();
}

void Frost::setRadius(qreal radius) {
    if (radius_ == radius)
        return;
    radius_ = radius;
    emit lookChanged();
}

void Frost::setCornerRadius(qreal radius) {
    if (cornerRadius_ == radius)
        return;
    cornerRadius_ = radius;
    emit lookChanged();
}

void Frost::grab() {
    // Returning here leaves the last picture in place.
    if (!isVisible() || !window() || !source_ || !source_->window() || width() <= 0 || height() <= 0 ||
        source_->width() <= 0 || source_->height() <= 0)
        return;
    grabFrom(source_, QSize(), [this](const QImage& shot) { take(shot); });
}

void Frost::take(const QImage& shot) {
    // The source may have been destroyed since the grab was asked for, which clears the QPointer.
    if (shot.isNull() || !source_)
        return;
    // The rectangle of the source, in the picture's pixels, blurred with what lies around it.
    const qreal scale = shot.width() / source_->width();
    const QRectF wanted = sourceRect_.isEmpty() ? QRectF(0, 0, source_->width(), source_->height()) : sourceRect_;
    // Rounds outwards to whole pixels; QRect's corners are inclusive, hence the - 1. Edges at 1.95
    // and 6.3 give pixels 1 to 6.
    const QRect area(QPoint(int(std::floor(wanted.left() * scale)), int(std::floor(wanted.top() * scale))),
                     QPoint(int(std::ceil(wanted.right() * scale)) - 1, int(std::ceil(wanted.bottom() * scale)) - 1));
    // The margin lets real neighbours, not repeated edge pixels, flow into the rim of the area
    // wherever the shot has them.
    const int margin = int(std::ceil(radius_ * scale));
    const QRect around = area.adjusted(-margin, -margin, margin, margin).intersected(shot.rect());
    if (around.isEmpty())
        return;
    const QImage blurredAround = blurred(shot.copy(around), radius_ * scale);
    // Moves the area into the crop's coordinates: with the area at 10 and the crop starting at 6,
    // it begins at 4.
    const QImage frost = blurredAround.copy(area.translated(-around.topLeft()));

    show(cut(frost, devicePixels(size()), cornerRadius_ * devicePixelRatio()));
}

}  // namespace Gui::Qml
