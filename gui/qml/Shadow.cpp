/*
 * Paints a blurred rounded rectangle into an image on the processor and shows it through a few
 * textured nodes. A change of look, size or screen density sets dirty_ and asks for an update;
 * updatePaintNode then has patches() choose how small a rectangle will do, paint() draw it, and
 * one image node per patch stretch its part into place. spans(), paint() and the node placement
 * must agree on margin(), or the patches would cut the picture in the wrong places. Lengths are in
 * item pixels until multiplied by the device pixel ratio.
 */
#include "gui/qml/Shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gui::Qml {

namespace {

// The weights of a Gaussian of `deviation` over -reach..reach, summing to one.
std::vector<float> gaussian(int reach, qreal deviation) {
    std::vector<float> weights(std::size_t(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double weight = std::exp(-double(i) * i / (2 * deviation * deviation));
        weights[std::size_t(i + reach)] = float(weight);
        sum += weight;
    }
    // The tails are cut off at the reach, so the weights are divided by their own sum; otherwise a
    // fully covered area would come out lighter than the colour asks.
    for (float& weight : weights)
        weight = float(weight / sum);
    return weights;
}

// Blurs the alpha plane (rows of `width` floats) along one direction, pixels beyond the edge
// counting as transparent.
void blur(std::vector<float>& plane, int width, int height, const std::vector<float>& weights, bool alongRows) {
    const int reach = int(weights.size() / 2);
    const int length = alongRows ? width : height;
    const int lines = alongRows ? height : width;
    // Results gather here first: written straight into the plane, a blurred pixel would be read
    // again as input by its neighbours.
    std::vector<float> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> float& {
            return alongRows ? plane[std::size_t(l) * width + i] : plane[std::size_t(i) * width + l];
        };
        for (int i = 0; i < length; ++i) {
            float value = 0;
            // The range is cut so that i + k stays on the line. The weights left out are not made
            // up for, so the shadow fades at the edge.
            for (int k = std::max(-reach, -i); k <= std::min(reach, length - 1 - i); ++k)
                value += weights[std::size_t(k + reach)] * at(i + k);
            line[std::size_t(i)] = value;
        }
        for (int i = 0; i < length; ++i)
            at(i) = line[std::size_t(i)];
    }
}

}  // namespace

int Shadow::margin(const Look& look, qreal devicePixelRatio) {
    // The extra pixel lies beyond the blur's reach and so stays transparent. Radius 5 at ratio 2
    // gives 10 + 1 = 11; a negative radius counts as 0.
    return int(std::ceil(std::max<qreal>(look.radius, 0) * devicePixelRatio)) + 1;
}

QImage Shadow::paint(const QSizeF& size, const Look& look, qreal devicePixelRatio) {
    const int edge = margin(look, devicePixelRatio);
    const QSize device(int(std::ceil(size.width() * devicePixelRatio)) + 2 * edge,
                       int(std::ceil(size.height() * devicePixelRatio)) + 2 * edge);
    if (size.isEmpty() || device.isEmpty())
        return {};
    // The casting shape's alpha, drawn smooth.
    QImage shape(device, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        // The rectangle starts on a whole device pixel; a fractional size leaves its right and
        // bottom pixels partly covered.
        const QRectF rect(edge, edge, size.width() * devicePixelRatio, size.height() * devicePixelRatio);
        // Held to half the shorter side: a corner of 50 on a 40 x 20 rectangle becomes 10.
        const qreal corner = std::min(look.cornerRadius * devicePixelRatio, std::min(rect.width(), rect.height()) / 2);
        QPainterPath path;
        path.addRoundedRect(rect, corner, corner);
        if (look.borderWidth > 0) {
            const qreal inset = std::min(look.borderWidth * devicePixelRatio, std::min(rect.width(), rect.height()) / 2);
            const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
            // Shrinking the corner by the border keeps the ring equally thick round the bend:
            // corner 8 with border 1 leaves 7, and a border wider than the corner leaves a square
            // hole.
            const qreal innerCorner = std::max<qreal>(corner - inset, 0);
            QPainterPath hole;
            hole.addRoundedRect(inner, innerCorner, innerCorner);
            path = path.subtracted(hole);
        }
        painter.fillPath(path, Qt::black);
    }
    const int width = device.width();
    const int height = device.height();
    std::vector<float> plane(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // Image rows are padded to four bytes while the plane is packed, so each row is fetched by
        // itself.
        const uchar* row = shape.constScanLine(y);
        for (int x = 0; x < width; ++x)
            plane[std::size_t(y) * width + x] = row[x] / 255.f;
    }
    // As the drop-shadow effect of Qt's graphical effects blurs: a Gaussian of deviation
    // (radius + 1) / 3.3333 reaching `radius` pixels, both scaled to the screen.
    const int reach = int(std::ceil(std::max<qreal>(look.radius, 0) * devicePixelRatio));
    if (reach > 0) {
        const std::vector<float> weights = gaussian(reach, (look.radius + 1) / 3.3333 * devicePixelRatio);
        // A Gaussian splits into a pass along the rows and one along the columns. With a reach of
        // 5 that is at most 22 products a pixel instead of 121.
        blur(plane, width, height, weights, true);
        blur(plane, width, height, weights, false);
    }
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    const QColor colour = look.color.toRgb();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float alpha = std::clamp(plane[std::size_t(y) * width + x], 0.f, 1.f) * float(colour.alphaF());
            // The format wants the channels already multiplied by alpha: red 200 at colour alpha
            // 128, fully covered, is stored as red 100, alpha 128.
            row[x] = qRgba(int(std::lround(colour.red() * alpha)), int(std::lround(colour.green() * alpha)),
                           int(std::lround(colour.blue() * alpha)), int(std::lround(255 * alpha)));
        }
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

namespace {

// One axis of Shadow::patches: the painted length (item pixels) and the source and target spans.
struct Span {
    qreal source0, source1, target0, target1;
};

std::vector<Span> spans(qreal length, qreal corner, const Shadow::Look& look, qreal ratio, qreal* painted) {
    const int edge = Shadow::margin(look, ratio);
    const int reach = int(std::ceil(std::max<qreal>(look.radius, 0) * ratio));
    // Farther than this from both ends (device pixels) the shadow no longer changes along the side.
    const int keep = int(std::ceil(std::max<qreal>(corner, 0) * ratio)) + reach + 2;
    // Longer than two corners, so paint() limits the corner on the short picture just as it would
    // on the full rectangle.
    const int shortest = 2 * keep + 4;
    if (length * ratio <= shortest) {
        *painted = length;
        // Rounded up as paint() does, so one source pixel lands on one device pixel: length 30.5
        // with an edge of 6 at ratio 1 gives 43.
        const qreal whole = std::ceil(length * ratio) + 2 * edge;
        return {{0, whole, 0, whole / ratio}};
    }
    *painted = shortest / ratio;
    const qreal picture = shortest + 2 * edge;
    const qreal end = edge + keep + 2;  // the first and the last span's length, in device pixels
    const qreal whole = length + 2 * edge / ratio;
    // Length 300, corner 8, radius 6, ratio 1: edge 7, keep 16, painted 36, picture 50, end 25,
    // whole 314. Source 0..25 goes to 0..25, 24..26 is stretched over 25..289, and 25..50 goes to
    // 289..314. The middle strip is the two pixels either side of the picture's centre, where the
    // shadow is constant.
    return {{0, end, 0, end / ratio},
            {end - 1, end + 1, end / ratio, whole - end / ratio},
            {picture - end, picture, whole - end / ratio, whole}};
}

}  // namespace

Shadow::Patches Shadow::patches(const QSizeF& size, const Look& look, qreal devicePixelRatio) {
    Patches result;
    if (size.isEmpty())
        return result;
    qreal width = 0;
    qreal height = 0;
    const std::vector<Span> across = spans(size.width(), look.cornerRadius, look, devicePixelRatio, &width);
    const std::vector<Span> down = spans(size.height(), look.cornerRadius, look, devicePixelRatio, &height);
    result.painted = QSizeF(width, height);
    // Each axis yields one span or three, so there are 1, 3 or 9 patches, row by row, the bottom
    // right one last.
    for (const Span& row : down) {
        for (const Span& column : across) {
            result.patches.push_back({QRectF(QPointF(column.source0, row.source0), QPointF(column.source1, row.source1)),
                                      QRectF(QPointF(column.target0, row.target0), QPointF(column.target1, row.target1))});
        }
    }
    return result;
}

Shadow::Shadow(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag the scene graph would not call updatePaintNode.
    setFlag(ItemHasContents);
    connect(this, &Shadow::lookChanged, this, [this] {
        dirty_ = true;
        update();
    });
}

void Shadow::setColor(const QColor& color) {
    if (look_.color == color)
        return;
    look_.color = color;
    emit lookChanged();
}

void Shadow::setLookValue(qreal Look::*member, qreal value) {
    // An equal value emits nothing, which spares a repaint and ends binding loops.
    if (look_.*member == value)
        return;
    look_.*member = value;
    emit lookChanged();
}

void Shadow::setRadius(qreal radius) { setLookValue(&Look::radius, radius); }
void Shadow::setHorizontalOffset(qreal offset) { setLookValue(&Look::horizontalOffset, offset); }
void Shadow::setVerticalOffset(qreal offset) { setLookValue(&Look::verticalOffset, offset); }
void Shadow::setCornerRadius(qreal radius) { setLookValue(&Look::cornerRadius, radius); }
void Shadow::setBorderWidth(qreal width) { setLookValue(&Look::borderWidth, width); }

void Shadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the picture, since the nodes are placed relative to the item.
    if (newGeometry.size() != oldGeometry.size()) {
        dirty_ = true;
        update();
    }
}

void Shadow::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemDevicePixelRatioHasChanged) {
        dirty_ = true;
        update();
    }
    QQuickItem::itemChange(change, value);
}

namespace {

// The shadow's patches, drawing one texture that their parent owns.
class ShadowNode : public QSGNode {
public:
    // The image nodes go before the texture they draw. None of them owns it, so it is deleted here
    // once.
    ~ShadowNode() override {
        removeAllChildNodes();
        qDeleteAll(patches);
        delete texture;
    }
    void clear() {
        removeAllChildNodes();
        qDeleteAll(patches);
        patches.clear();
        delete texture;
        // Reset because the destructor may run straight after clear(), as when paint() gives no
        // picture.
        texture = nullptr;
    }
    QSGTexture* texture = nullptr;
    std::vector<QSGImageNode*> patches;
};

}  // namespace

QSGNode* Shadow::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<ShadowNode*>(oldNode);
    // With nothing to show the old node is deleted, and null must be returned so that the scene
    // graph forgets it.
    if (width() <= 0 || height() <= 0 || look_.color.alpha() == 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new ShadowNode;
        // The scene graph may have dropped the old node while dirty_ was false; a new node is
        // empty and has to be filled whatever the flag says.
        dirty_ = true;
    }
    if (dirty_) {
        dirty_ = false;
        node->clear();
        const qreal ratio = window()->effectiveDevicePixelRatio();
        const Patches layout = patches(size(), look_, ratio);
        const QImage picture = paint(layout.painted, look_, ratio);
        if (picture.isNull()) {
            delete node;
            return nullptr;
        }
        node->texture = window()->createTextureFromImage(picture);
        // The margin is in device pixels, the node rectangles in item pixels: radius 5 at ratio 2
        // gives 11 / 2 = 5.5, so a horizontal offset of 3 starts the picture at -2.5. Offsets take
        // effect only here, which is why changing one must set dirty_ too.
        const qreal edge = margin(look_, ratio) / ratio;
        const QPointF origin(look_.horizontalOffset - edge, look_.verticalOffset - edge);
        for (const Patch& patch : layout.patches) {
            QSGImageNode* image = window()->createImageNode();
            image->setOwnsTexture(false);
            image->setFiltering(QSGTexture::Linear);
            image->setTexture(node->texture);
            image->setSourceRect(patch.source);
            image->setRect(patch.target.translated(origin));
            node->patches.push_back(image);
            node->appendChildNode(image);
        }
    }
    return node;
}

}  // namespace Gui::Qml
