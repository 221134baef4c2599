// Pictures painted in one colour, made by the processor: the picture's shape (its alpha) in the
// colour's red, green and blue. Qt Quick's software renderer runs no shader, so the coloured icons
// of the controls are made here, for either renderer, and drawn as plain images.
//
// The singleton RecoloredImages hands QML the address of a picture in a colour; on its creation it
// adds the image provider that makes them ("image://recolored/...") to its engine. Only local
// pictures are coloured (files and resources, with their "@2x" twins for high-density screens);
// any other address gives no picture.
#pragma once

#include <QColor>
#include <QObject>
#include <QQuickImageProvider>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace Gui::Qml {

class RecoloredImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* providerId = "recolored";
    RecoloredImageProvider();
    // `id` as made by RecoloredImages::url: "<aarrggbb colour>/<device-pixel ratio>/<source,
    // percent-encoded>". The picture comes at `requestedSize` when that is given (its aspect kept),
    // else at its own size.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

class RecoloredImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // One per engine, made by QML through create(): it adds the provider to its engine.
    explicit RecoloredImages(QQmlEngine* engine);
    static RecoloredImages* create(QQmlEngine* engine, QJSEngine*);
    // The address of `source` painted in `color` (its alpha is left to the item's opacity) for a
    // screen of `devicePixelRatio`; empty for an empty source.
    Q_INVOKABLE QUrl url(const QColor& color, const QUrl& source, qreal devicePixelRatio = 1) const;
};

}  // namespace Gui::Qml
