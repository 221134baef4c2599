// How far a picture is from a drawing as Qt's drawing reader draws it with no limit of memory:
//
//   app_test_drawing_difference <drawing> <picture>
//
// Both are read by the image readers (the drawing with no allocation limit, so that every picture
// it embeds is drawn), laid on white where they are transparent, and compared channel by channel.
// Prints "mean M worst-tile T": the mean absolute difference over the whole picture, and the largest
// difference of the mean colours of its tiles of 64 x 64 pixels, where a picture left out of the
// drawing shows however small a part of the canvas it covers. Exits 2 when either cannot be read or their sizes differ.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QImage onWhite(const QImage& picture) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(from[x]);
            const auto over = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha)) / 255; };
            to[x] = qRgb(over(qRed(from[x])), over(qGreen(from[x])), over(qBlue(from[x])));
        }
    }
    return flat;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <drawing> <picture>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QImageReader::setAllocationLimit(0);
    QImageReader drawingReader(QString::fromLocal8Bit(argv[1]));
    const QImage drawing = drawingReader.read();
    QImageReader pictureReader(QString::fromLocal8Bit(argv[2]));
    pictureReader.setAutoTransform(true);
    const QImage picture = pictureReader.read();
    if (drawing.isNull() || picture.isNull() || drawing.size() != picture.size()) {
        std::fprintf(stderr, "cannot compare: the drawing %s (%s), the picture %s (%s)\n", drawing.isNull() ? "unread" : "read",
                     qPrintable(drawingReader.errorString()), picture.isNull() ? "unread" : "read",
                     qPrintable(pictureReader.errorString()));
        return 2;
    }
    const QImage a = onWhite(drawing);
    const QImage b = onWhite(picture);
    // Each tile by its mean colour: what a lossy encoder moves within a tile evens out, a picture
    // left out does not.
    constexpr int tile = 64;
    const int columns = (a.width() + tile - 1) / tile;
    const int rows = (a.height() + tile - 1) / tile;
    struct Tile {
        double left[3] = {};
        double right[3] = {};
        double pixels = 0;
    };
    std::vector<Tile> tiles(std::size_t(columns) * std::size_t(rows));
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int l[3] = {qRed(left[x]), qGreen(left[x]), qBlue(left[x])};
            const int r[3] = {qRed(right[x]), qGreen(right[x]), qBlue(right[x])};
            Tile& at = tiles[std::size_t(y / tile) * std::size_t(columns) + std::size_t(x / tile)];
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(l[c] - r[c]) / 3.0;
                at.left[c] += l[c];
                at.right[c] += r[c];
            }
            at.pixels += 1;
        }
    }
    double worst = 0;
    for (const Tile& at : tiles) {
        double difference = 0;
        for (int c = 0; c < 3; ++c) difference += std::abs(at.left[c] - at.right[c]) / at.pixels / 3.0;
        worst = std::max(worst, difference);
    }
    std::printf("mean %.2f worst-tile %.2f\n", sum / (double(a.width()) * double(a.height())), worst);
    return 0;
}
