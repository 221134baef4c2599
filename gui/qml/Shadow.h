// The shadow a rounded rectangle casts, drawn behind it: the rectangle's shape (or, with a border
// width, its outline), moved by the offsets and blurred by a Gaussian of the given radius, in the
// colour. It is made by the processor once for each size and look and drawn as an image, so it
// looks the same with either renderer (Qt Quick's software renderer runs no shader effect). It
// reaches `radius` beyond the item and the offsets; the item itself is the casting rectangle's
// geometry.
#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace Gui::Qml {

class Shadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY lookChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY lookChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY lookChanged)
public:
    struct Look {
        QColor color{0, 0, 0, 255};
        qreal radius = 0;  // of the blur, in pixels
        qreal horizontalOffset = 0;
        qreal verticalOffset = 0;
        qreal cornerRadius = 0;
        qreal borderWidth = 0;  // 0: the whole rectangle casts the shadow
        bool operator==(const Look&) const = default;
    };
    // How far the shadow's picture reaches beyond the rectangle on each side, in device pixels.
    static int margin(const Look& look, qreal devicePixelRatio);
    // The shadow of a rectangle of `size` (in pixels of the item), in device pixels: the rectangle
    // sits at margin() from the picture's top left corner, the offsets not applied.
    static QImage paint(const QSizeF& size, const Look& look, qreal devicePixelRatio);

    // How the shadow of a rectangle of `size` is drawn from a picture of a smaller one: along each
    // side the shadow is the same everywhere farther from the ends than its corner and its blur,
    // so the picture is painted for a rectangle of `painted` (no longer than that on either axis)
    // and its middle rows and columns are stretched. Each patch takes `source` of the picture (in
    // its device pixels) to `target` (in pixels of the item, from the picture's top left corner),
    // so a long card's shadow costs the processor and the graphics memory the same as a short one's.
    struct Patch {
        QRectF source;
        QRectF target;
    };
    struct Patches {
        QSizeF painted;
        std::vector<Patch> patches;
    };
    static Patches patches(const QSizeF& size, const Look& look, qreal devicePixelRatio);

    explicit Shadow(QQuickItem* parent = nullptr);

    QColor color() const { return look_.color; }
    void setColor(const QColor& color);
    qreal radius() const { return look_.radius; }
    void setRadius(qreal radius);
    qreal horizontalOffset() const { return look_.horizontalOffset; }
    void setHorizontalOffset(qreal offset);
    qreal verticalOffset() const { return look_.verticalOffset; }
    void setVerticalOffset(qreal offset);
    qreal cornerRadius() const { return look_.cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return look_.borderWidth; }
    void setBorderWidth(qreal width);

signals:
    void lookChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void setLookValue(qreal Look::*member, qreal value);
    Look look_;
    bool dirty_ = true;
};

}  // namespace Gui::Qml
