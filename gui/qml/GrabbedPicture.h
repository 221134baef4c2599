// The part Frost and RoundedPicture share: an item that shows a picture the processor made from
// what another item shows. The picture is taken with grabToImage when asked (several asks in one
// pass of the event loop take one picture; a picture asked for later replaces one still on its
// way) and drawn as an image over the item's rectangle, so it looks the same with either renderer
// and nothing is redrawn between changes.
#pragma once

#include <QImage>
#include <QQuickItem>
#include <QSharedPointer>

#include <functional>

class QQuickItemGrabResult;

namespace Gui::Qml {

class GrabbedPicture : public QQuickItem {
    Q_OBJECT
public:
    explicit GrabbedPicture(QQuickItem* parent = nullptr);

    // `shot` (scaled to `size` where it differs) cut to a rectangle of `size` with corners of
    // `cornerRadius` (at most half the shorter side), smooth at its edge, transparent outside.
    static QImage cut(const QImage& shot, const QSize& size, qreal cornerRadius);

signals:
    // A new picture is shown (for tests).
    void pictureChanged();

public slots:
    // Takes the picture anew (grab()) once the event loop comes back.
    void scheduleGrab();

protected:
    // Takes the picture: by grabFrom(), or by show() at once.
    virtual void grab() = 0;
    // Grabs `source` at `size` (empty: its own size) and hands the shot to `taken`, unless another
    // grab or show() came first.
    void grabFrom(QQuickItem* source, const QSize& size, std::function<void(const QImage&)> taken);
    // Shows `picture` (none when it is null) and forgets a grab on its way.
    void show(const QImage& picture);
    // The device pixels of `size` on this item's screen.
    QSize devicePixels(const QSizeF& size) const;
    qreal devicePixelRatio() const;

    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QSharedPointer<QQuickItemGrabResult> pending_;
    bool grabScheduled_ = false;
    QImage picture_;
    bool pictureDirty_ = false;
};

}  // namespace Gui::Qml
