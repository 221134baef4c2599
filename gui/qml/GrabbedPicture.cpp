/*
 * Turns requests for a picture into a texture on screen. scheduleGrab() defers to the subclass's
 * grab(), which may call grabFrom() and, once the shot arrives, show(). show() stores the picture
 * and marks it dirty, and updatePaintNode() uploads it at the next frame. pending_ names the one
 * grab whose result still counts.
 */
#include "gui/qml/GrabbedPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Gui::Qml {

GrabbedPicture::GrabbedPicture(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(this, &QQuickItem::visibleChanged, this, &GrabbedPicture::scheduleGrab);
}

QImage GrabbedPicture::cut(const QImage& shot, const QSize& size, qreal cornerRadius) {
    if (shot.isNull() || size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF target(QPointF(0, 0), QSizeF(size));
    // A 40 by 20 target allows corners of at most 10.
    const qreal corner = std::clamp<qreal>(cornerRadius, 0, std::min(target.width(), target.height()) / 2);
    QPainterPath rounded;
    rounded.addRoundedRect(target, corner, corner);
    // The picture fills the rounded rectangle through a brush, so its edge is smooth.
    const QImage fitted = shot.size() == size ? shot : shot.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A brush repeats its image, so the picture has to be fitted to the target first.
    painter.fillPath(rounded, QBrush(fitted));
    return picture;
}

void GrabbedPicture::scheduleGrab() {
    if (grabScheduled_)
        return;
    grabScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before grab(), so that a request made during it schedules another pass.
        grabScheduled_ = false;
        grab();
    });
}

void GrabbedPicture::grabFrom(QQuickItem* source, const QSize& size, std::function<void(const QImage&)> taken) {
    pending_ = size.isEmpty() ? source->grabToImage() : source->grabToImage(size);
    if (!pending_)
        return;
    const QSharedPointer<QQuickItemGrabResult> asked = pending_;
    connect(asked.data(), &QQuickItemGrabResult::ready, this, [this, asked, taken = std::move(taken)] {
        // A newer grab has replaced pending_, or show() has cleared it, so this shot is out of
        // date.
        if (pending_ != asked)
            return;
        pending_.reset();
        taken(asked->image());
    });
}

void GrabbedPicture::show(const QImage& picture) {
    pending_.reset();
    if (picture.isNull() && picture_.isNull())
        return;
    picture_ = picture;
    pictureDirty_ = true;
    update();
    emit pictureChanged();
}

qreal GrabbedPicture::devicePixelRatio() const {
    return window() ? window()->effectiveDevicePixelRatio() : 1;
}

QSize GrabbedPicture::devicePixels(const QSizeF& size) const {
    const qreal ratio = devicePixelRatio();
    // Rounds up so that a fraction of a pixel is still covered: 10.5 at a ratio of 1.5 is 15.75,
    // giving 16.
    return {int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))};
}

void GrabbedPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        scheduleGrab();
}

void GrabbedPicture::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        scheduleGrab();
}

// The scene graph calls this while the GUI thread is blocked, so the members can be read without a
// lock.
QSGNode* GrabbedPicture::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    auto* image = static_cast<QSGImageNode*>(node);
    if (picture_.isNull() || !window()) {
        delete image;
        return nullptr;
    }
    if (!image) {
        image = window()->createImageNode();
        // The node deletes its texture when it gets another or is itself deleted.
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Linear);
        // A new node has no texture, even if the picture was uploaded to an earlier node.
        pictureDirty_ = true;
    }
    if (pictureDirty_) {
        image->setTexture(window()->createTextureFromImage(picture_));
        pictureDirty_ = false;
    }
    // Set on each update, so the present picture stretches to a new size until a fresh one
    // arrives.
    image->setRect(boundingRect());
    return image;
}

}  // namespace Gui::Qml
