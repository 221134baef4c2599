// Pixmaps for high-density screens, recolouring of pixmaps and icons, and recognising JPEG and
// PNG data by their first bytes.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <vector>

namespace Base {

class Graphics {
public:
    static QPixmap deviceDependentPixmap(const QString& path);
    // Above ratio 1: every ".png" becomes "@2x.png" and every ".gif" "@2x.gif", ignoring case.
    static QString deviceDependentResource(const QString& path, double devicePixelRatio);
    static QPixmap colorOverlay(const QPixmap& pixmap, QColor color);
    static QIcon colorOverlay(const QIcon& icon, QColor color);
    // FF D8 FF and a marker byte (01 or C0..FE), at least 5 bytes.
    static bool isJpeg(const std::vector<unsigned char>& data);
    // The eight signature bytes and at least one more.
    static bool isPng(const std::vector<unsigned char>& data);
};

}  // namespace Base
