// Image providers of the QML views: a cache of pixmaps stored under string keys, served scaled to
// the requested size and trimmed to a limit by last use; and proxies that let several engines
// (each owning its proxy) use one provider, of pictures at hand or of pictures that come later.
#pragma once

#include <QMap>
#include <QMutex>
#include <QPixmap>
#include <QQuickImageProvider>
#include <QString>

namespace Base::Qml {

class ImageProvider : public QQuickImageProvider {
public:
    explicit ImageProvider(Qt::AspectRatioMode mode);

    int cacheLimit() const { return cacheLimit_; }
    // 0 or less: no limit. Trims at once.
    void setCacheLimit(int limit);
    void updatePixmap(const QString& key, const QPixmap& pixmap);
    bool containsPixmap(const QString& key) const;
    void removePixmap(const QString& key);
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;
    // Drops the entries used longest ago down to the limit.
    void updateCache();

private:
    QMap<QString, QPixmap> pixmaps_;
    QMap<QString, qint64> accessTimes_;
    int cacheLimit_ = -1;
    int insertCounter_ = 0;
    int trimInterval_ = 1000;
    const Qt::TransformationMode transformationMode_ = Qt::SmoothTransformation;
    mutable QMutex mutex_;
    Qt::AspectRatioMode aspectRatioMode_;
};

class ProxyImageProvider : public QQuickImageProvider {
public:
    // The target is not owned and must outlive the proxy.
    explicit ProxyImageProvider(QQuickImageProvider* target);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QQuickImageProvider* target_;
};

// The same for a provider whose pictures come later (each request answered by a response).
class ProxyAsyncImageProvider : public QQuickAsyncImageProvider {
public:
    // The target is not owned and must outlive the proxy.
    explicit ProxyAsyncImageProvider(QQuickAsyncImageProvider* target);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    QQuickAsyncImageProvider* target_;
};

// The proxy an engine owns for `provider`, of its kind.
QQuickImageProvider* proxyOf(QQuickImageProvider* provider);

}  // namespace Base::Qml
