// A view model for the dialog tests that offers a picture cache to its window's QML.
#pragma once

#include "base/ImageProvider.h"

#include <QObject>

class PictureViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickImageProvider* thumbnailProvider READ thumbnailProvider CONSTANT)
public:
    PictureViewModel() : provider_(Qt::KeepAspectRatio) {
        QPixmap red(16, 8);
        red.fill(Qt::red);
        provider_.updatePixmap(QStringLiteral("red"), red);
    }
    QQuickImageProvider* thumbnailProvider() { return &provider_; }

private:
    Base::Qml::ImageProvider provider_;
};
