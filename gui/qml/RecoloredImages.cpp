#include "gui/qml/RecoloredImages.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QQmlEngine>

#include <cmath>

namespace Gui::Qml {

namespace {

// The file a local address names: a resource or a file; empty for any other address.
QString localPath(const QUrl& source) {
    if (source.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        return QLatin1Char(':') + source.path();
    if (source.isLocalFile())
        return source.toLocalFile();
    return {};
}

// The "@Nx" twin of `path` that suits a screen of `ratio` (the largest N up to the ratio rounded up,
// as Qt Quick picks them), with its N; the path itself with 1 when there is none.
std::pair<QString, int> twinFor(const QString& path, qreal ratio) {
    const QFileInfo info(path);
    const QString suffix = info.completeSuffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    for (int n = int(std::ceil(ratio)); n >= 2; --n) {
        const QString twin = QStringLiteral("%1@%2x%3%4").arg(base).arg(n).arg(suffix.isEmpty() ? QString() : QStringLiteral("."), suffix);
        if (QFile::exists(twin))
            return {twin, n};
    }
    return {path, 1};
}

}  // namespace

RecoloredImageProvider::RecoloredImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage RecoloredImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const qsizetype colourEnd = id.indexOf(QLatin1Char('/'));
    const qsizetype ratioEnd = colourEnd < 0 ? -1 : id.indexOf(QLatin1Char('/'), colourEnd + 1);
    if (ratioEnd < 0)
        return {};
    const QColor colour = QColor::fromString(QLatin1Char('#') + id.left(colourEnd));
    bool ratioRead = false;
    const qreal ratio = id.mid(colourEnd + 1, ratioEnd - colourEnd - 1).toDouble(&ratioRead);
    const QString path = localPath(QUrl(QUrl::fromPercentEncoding(id.mid(ratioEnd + 1).toUtf8())));
    if (!colour.isValid() || !ratioRead || path.isEmpty())
        return {};

    const auto [file, scale] = twinFor(path, std::max<qreal>(ratio, 1));
    QImageReader reader(file);
    QSize target = reader.size();
    if (target.isValid() && (requestedSize.width() > 0 || requestedSize.height() > 0)) {
        // The requested size with the picture's aspect: a missing side follows the other.
        QSize wanted = requestedSize;
        if (wanted.width() <= 0)
            wanted.setWidth(int(std::lround(qreal(target.width()) * wanted.height() / target.height())));
        if (wanted.height() <= 0)
            wanted.setHeight(int(std::lround(qreal(target.height()) * wanted.width() / target.width())));
        target = target.scaled(wanted, Qt::KeepAspectRatio);
        reader.setScaledSize(target);
    } else if (!target.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize) && scale == 1 && ratio > 1) {
        // A picture that declares no size (a drawing) is drawn for the screen.
        reader.setScaledSize(reader.size() * ratio);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), QColor(colour.red(), colour.green(), colour.blue()));
    }
    if (size)
        *size = image.size();
    return image;
}

RecoloredImages::RecoloredImages(QQmlEngine* engine) {
    const QString id = QString::fromLatin1(RecoloredImageProvider::providerId);
    if (engine && !engine->imageProvider(id))
        engine->addImageProvider(id, new RecoloredImageProvider);
}

RecoloredImages* RecoloredImages::create(QQmlEngine* engine, QJSEngine*) { return new RecoloredImages(engine); }

QUrl RecoloredImages::url(const QColor& color, const QUrl& source, qreal devicePixelRatio) const {
    if (source.isEmpty())
        return {};
    return QUrl(QStringLiteral("image://%1/%2/%3/%4")
                    .arg(QLatin1String(RecoloredImageProvider::providerId), color.name(QColor::HexArgb).mid(1),
                         QString::number(devicePixelRatio),
                         QString::fromLatin1(QUrl::toPercentEncoding(source.toString()))));
}

}  // namespace Gui::Qml
