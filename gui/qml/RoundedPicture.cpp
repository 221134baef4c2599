#include "gui/qml/RoundedPicture.h"

#include <QMetaMethod>
#include <QPainter>
#include <QPainterPath>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace Gui::Qml {

namespace {

// The signals by which a source says that what it shows changed: an image's (Image, AnimatedImage)
// source, size, status, fit and frame, a coloured picture's colour. Whichever the source has.
constexpr std::array pictureSignals{
    std::string_view("sourceChanged"),          std::string_view("sourceSizeChanged"),
    std::string_view("statusChanged"),         std::string_view("paintedGeometryChanged"),
    std::string_view("fillModeChanged"),       std::string_view("currentFrameChanged"),
    std::string_view("frameChanged"),          std::string_view("colorChanged"),
};

QSize devicePixels(const QSizeF& size, qreal ratio) {
    return {int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))};
}

}  // namespace

QImage RoundedPicture::cut(const QImage& shot, const QSize& size, qreal cornerRadius) {
    if (shot.isNull() || size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF target(QPointF(0, 0), QSizeF(size));
    const qreal corner = std::clamp<qreal>(cornerRadius, 0, std::min(target.width(), target.height()) / 2);
    QPainterPath rounded;
    rounded.addRoundedRect(target, corner, corner);
    // The picture fills the rounded rectangle through a brush, so its edge is smooth.
    const QImage fitted = shot.size() == size ? shot : shot.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.fillPath(rounded, QBrush(fitted));
    return picture;
}

RoundedPicture::RoundedPicture(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(this, &RoundedPicture::lookChanged, this, &RoundedPicture::scheduleGrab);
    connect(this, &QQuickItem::visibleChanged, this, &RoundedPicture::scheduleGrab);
}

void RoundedPicture::setSourceItem(QQuickItem* item) {
    if (source_ == item)
        return;
    source_ = item;
    followSource();
    emit lookChanged();
}

void RoundedPicture::setCornerRadius(qreal radius) {
    if (cornerRadius_ == radius)
        return;
    cornerRadius_ = radius;
    emit lookChanged();
}

void RoundedPicture::followSource() {
    for (const QMetaObject::Connection& connection : std::as_const(sourceConnections_))
        disconnect(connection);
    sourceConnections_.clear();
    if (!source_)
        return;
    QQuickItem* source = source_;
    sourceConnections_ << connect(source, &QQuickItem::widthChanged, this, &RoundedPicture::scheduleGrab)
                       << connect(source, &QQuickItem::heightChanged, this, &RoundedPicture::scheduleGrab)
                       << connect(source, &QQuickItem::visibleChanged, this, &RoundedPicture::scheduleGrab)
                       << connect(source, &QObject::destroyed, this, &RoundedPicture::scheduleGrab);
    // The signals of QML-declared properties (an alias's among them) are found by name, whatever
    // their arguments.
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("scheduleGrab()"));
    const QMetaObject* type = source->metaObject();
    for (int i = 0; i < type->methodCount(); ++i) {
        const QMetaMethod method = type->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        const QByteArray name = method.name();
        if (std::find(pictureSignals.begin(), pictureSignals.end(), std::string_view(name.constData(), name.size())) !=
            pictureSignals.end())
            sourceConnections_ << connect(source, method, this, slot);
    }
}

void RoundedPicture::followWindow() {
    disconnect(windowConnection_);
    // A window not shown yet gives no picture: it is taken once the window shows.
    if (QQuickWindow* shown = window())
        windowConnection_ = connect(shown, &QWindow::visibleChanged, this, &RoundedPicture::scheduleGrab);
}

void RoundedPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        scheduleGrab();
}

void RoundedPicture::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        followWindow();
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        scheduleGrab();
}

// Several changes in one go (a new source whose size and status change with it) take one picture.
void RoundedPicture::scheduleGrab() {
    if (grabScheduled_)
        return;
    grabScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        grabScheduled_ = false;
        grab();
    });
}

void RoundedPicture::grab() {
    // Out of sight nothing is taken; it is taken when this item or its window shows.
    if (!isVisible() || !window() || !window()->isVisible() || width() <= 0 || height() <= 0)
        return;
    if (!source_ || !source_->isVisible() || source_->window() != window() || source_->width() <= 0 ||
        source_->height() <= 0) {
        pending_.reset();
        show({});
        return;
    }
    const qreal ratio = window()->effectiveDevicePixelRatio();
    pending_ = source_->grabToImage(devicePixels(source_->size(), ratio));
    if (!pending_)
        return;
    const QSharedPointer<QQuickItemGrabResult> asked = pending_;
    connect(asked.data(), &QQuickItemGrabResult::ready, this, [this, asked] {
        if (pending_ != asked)
            return;
        pending_.reset();
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
        show(cut(asked->image(), devicePixels(size(), ratio), cornerRadius_ * ratio));
    });
}

void RoundedPicture::show(const QImage& picture) {
    if (picture.isNull() && picture_.isNull())
        return;
    picture_ = picture;
    pictureDirty_ = true;
    update();
    emit pictureChanged();
}

QSGNode* RoundedPicture::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    auto* image = static_cast<QSGImageNode*>(node);
    if (picture_.isNull() || !window()) {
        delete image;
        return nullptr;
    }
    if (!image) {
        image = window()->createImageNode();
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Linear);
        pictureDirty_ = true;
    }
    if (pictureDirty_) {
        image->setTexture(window()->createTextureFromImage(picture_));
        pictureDirty_ = false;
    }
    image->setRect(boundingRect());
    return image;
}

}  // namespace Gui::Qml
