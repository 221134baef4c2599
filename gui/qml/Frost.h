// A frosted-glass background: what a source item shows in a rectangle of it, blurred, with rounded
// corners. The picture is taken from the source item when the frost is shown and whenever its
// size, the source or the rectangle change, and blurred by the processor, so it looks the same
// with either renderer (Qt Quick's software renderer runs no shader effect) and costs nothing
// while the source changes beneath it.
#pragma once

#include "gui/qml/GrabbedPicture.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace Gui::Qml {

class Frost : public GrabbedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* sourceItem READ sourceItem WRITE setSourceItem NOTIFY lookChanged)
    Q_PROPERTY(QRectF sourceRect READ sourceRect WRITE setSourceRect NOTIFY lookChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
public:
    // `picture` blurred by `radius` pixels (of the picture) with three box blurs, which together come
    // close to a Gaussian, transparent beyond its edges kept out (its edge pixels repeat).
    static QImage blurred(const QImage& picture, qreal radius);

    explicit Frost(QQuickItem* parent = nullptr);

    QQuickItem* sourceItem() const { return source_; }
    void setSourceItem(QQuickItem* item);
    QRectF sourceRect() const { return sourceRect_; }
    void setSourceRect(const QRectF& rect);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

signals:
    void lookChanged();

protected:
    void grab() override;

private:
    void take(const QImage& shot);

    QPointer<QQuickItem> source_;
    QRectF sourceRect_;
    qreal radius_ = 0;
    qreal cornerRadius_ = 0;
};

}  // namespace Gui::Qml
