// Picture files the view tests load as the program loads its pictures (file URLs, decoded by Qt's
// readers), made at the size a test asks for in a temporary folder that lives as long as the
// engine: the singleton "TestPictures" of "velmora.test".
//
// quadrants(width, height, name) draws a frame of black around four quadrants, red top left, blue
// top right, yellow bottom left and magenta bottom right, meeting at the picture's centre; it
// answers { url, width, height, frame } with the frame's thickness in pixels. What part of such a
// picture a view shows, at what scale, reads back from a few of its pixels.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantMap>
#include <QtCore/qcoreapplication.h>

#include <algorithm>
#include <cmath>

namespace {

class TestPictures : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QVariantMap quadrants(int width, int height, const QString& name) {
        if (!folder_.isValid() || width < 8 || height < 8 || name.isEmpty() || name.contains(QLatin1Char('/')))
            return {};
        const int frame = std::max(2, static_cast<int>(std::lround(std::min(width, height) * 0.04)));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            const int right = width - frame;
            const int bottom = height - frame;
            const int middleX = width / 2;
            const int middleY = height / 2;
            painter.fillRect(frame, frame, middleX - frame, middleY - frame, QColor(255, 0, 0));
            painter.fillRect(middleX, frame, right - middleX, middleY - frame, QColor(0, 0, 255));
            painter.fillRect(frame, middleY, middleX - frame, bottom - middleY, QColor(255, 255, 0));
            painter.fillRect(middleX, middleY, right - middleX, bottom - middleY, QColor(255, 0, 255));
        }
        const QString path = folder_.filePath(name);
        if (!image.save(path))
            return {};
        return {{QStringLiteral("url"), QUrl::fromLocalFile(path).toString()},
                {QStringLiteral("width"), width},
                {QStringLiteral("height"), height},
                {QStringLiteral("frame"), frame}};
    }

private:
    QTemporaryDir folder_;
};

void registerTestPictures() {
    qmlRegisterSingletonType<TestPictures>("velmora.test", 1, 0, "TestPictures",
                                           [](QQmlEngine*, QJSEngine*) -> QObject* { return new TestPictures; });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerTestPictures)

#include "test_pictures.moc"
