#include "gui/qml/RoundedPicture.h"

#include <QMetaMethod>
#include <QQuickWindow>

#include <algorithm>
#include <array>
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

}  // namespace

RoundedPicture::RoundedPicture(QQuickItem* parent) : GrabbedPicture(parent) {
    connect(this, &RoundedPicture::lookChanged, this, &RoundedPicture::scheduleGrab);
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

void RoundedPicture::itemChange(ItemChange change, const ItemChangeData& value) {
    GrabbedPicture::itemChange(change, value);
    if (change == ItemSceneChange)
        followWindow();
}

void RoundedPicture::grab() {
    // Out of sight nothing is taken; it is taken when this item or its window shows.
    if (!isVisible() || !window() || !window()->isVisible() || width() <= 0 || height() <= 0)
        return;
    if (!source_ || !source_->isVisible() || source_->window() != window() || source_->width() <= 0 ||
        source_->height() <= 0) {
        show({});
        return;
    }
    grabFrom(source_, devicePixels(source_->size()),
             [this](const QImage& shot) { show(cut(shot, devicePixels(size()), cornerRadius_ * devicePixelRatio())); });
}

}  // namespace Gui::Qml
