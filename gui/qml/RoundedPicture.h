// What a source item shows, cut to a rounded rectangle (a circle where the corner radius is half of
// square sides) and drawn over this item's rectangle. Qt Quick's software renderer runs no shader
// effect (and in Qt 6.4 does not draw a layer anew when its item changes), so the picture is taken
// from the source (grabToImage) and cut by the processor; it works on whatever the source shows,
// a picture loaded from the network as well as a local one.
//
// The picture is taken anew when this item is shown or resized, when the source is set, resized,
// shown or hidden, and when the source signals that what it shows changed: an image's source,
// size, status, fit or frame, a coloured picture's colour. Between changes nothing is redrawn.
// The source's own opacity and that of its parents are not part of the picture, so the source can
// be kept out of sight by a transparent parent; a hidden source gives no picture.
#pragma once

#include "gui/qml/GrabbedPicture.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Gui::Qml {

class RoundedPicture : public GrabbedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* sourceItem READ sourceItem WRITE setSourceItem NOTIFY lookChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
public:
    explicit RoundedPicture(QQuickItem* parent = nullptr);

    QQuickItem* sourceItem() const { return source_; }
    void setSourceItem(QQuickItem* item);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

signals:
    void lookChanged();

protected:
    void grab() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void followSource();
    void followWindow();

    QPointer<QQuickItem> source_;
    qreal cornerRadius_ = 0;
    QList<QMetaObject::Connection> sourceConnections_;
    QMetaObject::Connection windowConnection_;
};

}  // namespace Gui::Qml
