// Test inputs and output checks of the application's view-model tests.
#include "fixtures.h"

#include "app/viewmodel/MediaItem.h"
#include "velmora/image/HeifCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <zlib.h>

#include <vector>

namespace app_test {

QImage photo(int width, int height, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>((seed >> 24) & 0x1f) - 16;
            const int r = qBound(0, x * 255 / width + noise, 255);
            const int g = qBound(0, y * 255 / height + noise, 255);
            const int b = qBound(0, ((x / 16 + y / 16) % 2 ? 200 : 60) + noise, 255);
            if (alpha) {
                const bool border = x < width / 8 || y < height / 8;
                *row++ = border ? 255 : r;  // a transparent pixel's colour must not show
                *row++ = border ? 0 : g;
                *row++ = border ? 0 : b;
                *row++ = border ? 0 : static_cast<uchar>(qBound(0, 128 + x * 127 / width, 255));
            } else {
                *row++ = r;
                *row++ = g;
                *row++ = b;
            }
        }
    }
    return image;
}

QString writeImage(const QString& dir, const QString& name, const QImage& image, const char* format, int quality) {
    const QString path = QDir(dir).filePath(name);
    QImageWriter writer(path, format);
    if (quality >= 0) writer.setQuality(quality);
    return writer.write(image) ? path : QString();
}

QString writeHeic(const QString& dir, const QString& name, const QImage& source) {
    const QImage image = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_RGBA8888
                                                                          : QImage::Format_RGB888);
    const velmora::image::Image pixels(image.constBits(), image.width(), image.height(),
                                       static_cast<int>(image.bytesPerLine()), image.hasAlphaChannel() ? 4 : 3);
    const std::vector<unsigned char> bytes = velmora::image::velheif::Codec().encode(pixels, boost::none);
    return writeBytes(dir, name, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
}

QString writePdf(const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.drawImage(QPoint(20, 20), photo(320, 240));
    painter.drawText(QPoint(20, 300), QStringLiteral("A page with a photo"));
    return painter.end() ? path : QString();
}

QString writeHugePng(const QString& dir, const QString& name) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo(16, 16).save(&buffer, "PNG");
    // Signature (8), chunk length (4), "IHDR" (4), width and height (4 + 4) ... CRC of type and data.
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    const quint32 side = 50000;
    for (int i = 0; i < 2; ++i) {
        data[16 + 4 * i] = static_cast<uchar>(side >> 24);
        data[17 + 4 * i] = static_cast<uchar>(side >> 16);
        data[18 + 4 * i] = static_cast<uchar>(side >> 8);
        data[19 + 4 * i] = static_cast<uchar>(side);
    }
    const uLong crc = crc32(0, data + 12, 17);
    data[29] = static_cast<uchar>(crc >> 24);
    data[30] = static_cast<uchar>(crc >> 16);
    data[31] = static_cast<uchar>(crc >> 8);
    data[32] = static_cast<uchar>(crc);
    return writeBytes(dir, name, bytes);
}

QString writeBytes(const QString& dir, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
    return path;
}

bool waitFinished(const ViewModel::MediaItem& item, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (item.state() == ViewModel::MediaItem::InitState || item.state() == ViewModel::MediaItem::CompressState) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

QString checkOutput(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QTemporaryDir scratch;
    QString program;
    QStringList arguments;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        program = QStringLiteral("djpeg");
        arguments = {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path};
    } else if (suffix == QLatin1String("webp")) {
        program = QStringLiteral("dwebp");
        arguments = {path, QStringLiteral("-o"), scratch.filePath(QStringLiteral("out.png"))};
    } else if (suffix == QLatin1String("heic")) {
        program = QStringLiteral("heif-convert");
        arguments = {path, scratch.filePath(QStringLiteral("out.png"))};
    } else if (suffix == QLatin1String("png")) {
        program = QStringLiteral("pngcheck");
        arguments = {QStringLiteral("-q"), path};
    } else if (suffix == QLatin1String("pdf")) {
        program = QStringLiteral("qpdf");
        arguments = {QStringLiteral("--check"), path};
    } else {
        return QStringLiteral("no checker for ") + path;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return program + QStringLiteral(" did not run: ") + process.errorString();
    if (process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return QString();
}

}  // namespace app_test
