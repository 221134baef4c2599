/*
 * Stateless picture helpers: choosing a denser picture, tinting through the alpha channel, and
 * signature checks on leading bytes. Tinting an icon runs the pixmap version on each size the icon
 * offers.
 */
#include "base/Graphics.h"

#include <QPainter>
#include <QRegularExpression>

namespace Base {

QPixmap Graphics::deviceDependentPixmap(const QString& path) {
    const QPixmap plain(path);
    if (plain.isNull()) return {};
    // The plain file sets the logical size, while QIcon can load an "@2x" sibling to fill it with
    // more pixels on a dense screen.
    return QIcon(path).pixmap(plain.size(), QIcon::Normal, QIcon::Off);
}

QString Graphics::deviceDependentResource(const QString& path, double devicePixelRatio) {
    if (devicePixelRatio <= 1.0) return path;
    QString result = path;
    result.replace(QRegularExpression(QStringLiteral("\\.png"), QRegularExpression::CaseInsensitiveOption),
                   QStringLiteral("@2x.png"));
    result.replace(QRegularExpression(QStringLiteral("\\.gif"), QRegularExpression::CaseInsensitiveOption),
                   QStringLiteral("@2x.gif"));
    return result;
}

QPixmap Graphics::colorOverlay(const QPixmap& pixmap, QColor color) {
    QPixmap result = pixmap.copy();
    QPainter painter(&result);
    // SourceIn takes the fill's colour but scales it by the alpha already there, so transparent
    // pixels stay transparent and the shape survives.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    painter.end();
    return result;
}

QIcon Graphics::colorOverlay(const QIcon& icon, QColor color) {
    QIcon result;
    for (const QSize& size : icon.availableSizes(QIcon::Normal, QIcon::Off)) {
        result.addPixmap(colorOverlay(icon.pixmap(size, QIcon::Normal, QIcon::Off), color), QIcon::Normal, QIcon::Off);
    }
    return result;
}

bool Graphics::isJpeg(const std::vector<unsigned char>& data) {
    // The size test comes first, so the indexes below stay in range.
    if (data.size() < 5 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return false;
    return data[3] == 0x01 || (data[3] >= 0xC0 && data[3] <= 0xFE);
}

bool Graphics::isPng(const std::vector<unsigned char>& data) {
    static const unsigned char signature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    return data.size() >= 9 && std::equal(std::begin(signature), std::end(signature), data.begin());
}

}  // namespace Base
