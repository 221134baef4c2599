/*
 * A pixmap cache for QML, plus proxies that forward each request to a shared provider. The cache
 * keeps pixmaps and last-use times in two maps that change together under one mutex, so both hold
 * the same keys. Storing or serving a pixmap renews its time, and trimming removes the oldest
 * times first. Trimming runs when the limit changes and after a run of updates, not on each one.
 */
#include "base/ImageProvider.h"

#include <QDateTime>
#include <QMutexLocker>

#include <algorithm>

namespace Base::Qml {

ImageProvider::ImageProvider(Qt::AspectRatioMode mode)
    : QQuickImageProvider(QQuickImageProvider::Pixmap), aspectRatioMode_(mode) {}

void ImageProvider::setCacheLimit(int limit) {
    if (limit == cacheLimit_) return;
    cacheLimit_ = limit;
    // A limit of 100 gives an interval of 50: the 51st update trims, so the cache can reach 150
    // entries in between. A limit of 1 would halve to 0, hence the minimum of 1.
    trimInterval_ = limit <= 0 ? 1000 : std::max(1, limit / 2);
    updateCache();
}

void ImageProvider::updatePixmap(const QString& key, const QPixmap& pixmap) {
    {
        QMutexLocker lock(&mutex_);
        pixmaps_.insert(key, pixmap);
        accessTimes_.insert(key, QDateTime::currentMSecsSinceEpoch());
    }
    // Reached after the lock's scope has ended, because updateCache takes the same non-recursive
    // mutex and would deadlock. Replacing an existing key counts as an update too.
    if (insertCounter_++ >= trimInterval_) {
        insertCounter_ = 0;
        updateCache();
    }
}

bool ImageProvider::containsPixmap(const QString& key) const {
    QMutexLocker lock(&mutex_);
    return pixmaps_.contains(key);
}

void ImageProvider::removePixmap(const QString& key) {
    QMutexLocker lock(&mutex_);
    pixmaps_.remove(key);
    accessTimes_.remove(key);
}

QPixmap ImageProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) {
    QPixmap pixmap;
    {
        QMutexLocker lock(&mutex_);
        auto found = pixmaps_.constFind(id);
        if (found != pixmaps_.constEnd()) {
            // A cheap shared copy, so the slow scaling below runs without holding the mutex.
            pixmap = *found;
            accessTimes_.insert(id, QDateTime::currentMSecsSinceEpoch());
        }
    }
    // Reports the stored size before scaling; an unknown key gives 0 by 0 and a null pixmap.
    if (size) *size = pixmap.size();
    // Scaling needs both requested dimensions; with only one set, the pixmap is returned at its
    // stored size.
    if (pixmap.width() > 0 && pixmap.height() > 0 && requestedSize.width() > 0 && requestedSize.height() > 0) {
        pixmap = pixmap.scaled(requestedSize, aspectRatioMode_, transformationMode_);
    }
    return pixmap;
}

void ImageProvider::updateCache() {
    QMutexLocker lock(&mutex_);
    if (cacheLimit_ <= 0 || accessTimes_.size() <= cacheLimit_) return;
    QList<QString> keys = accessTimes_.keys();
    std::sort(keys.begin(), keys.end(), [this](const QString& left, const QString& right) {
        return accessTimes_.value(left, -1) < accessTimes_.value(right, -1);
    });
    // With 130 entries and a limit of 100, the first 30 keys, sorted oldest first, are dropped.
    const qsizetype excess = keys.size() - cacheLimit_;
    for (qsizetype i = 0; i < excess; ++i) {
        pixmaps_.remove(keys.at(i));
        accessTimes_.remove(keys.at(i));
    }
}

ProxyImageProvider::ProxyImageProvider(QQuickImageProvider* target)
    : QQuickImageProvider(target->imageType()), target_(target) {}

QImage ProxyImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    return target_->requestImage(id, size, requestedSize);
}

QPixmap ProxyImageProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) {
    return target_->requestPixmap(id, size, requestedSize);
}

ProxyAsyncImageProvider::ProxyAsyncImageProvider(QQuickAsyncImageProvider* target) : target_(target) {}

QQuickImageResponse* ProxyAsyncImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    return target_->requestImageResponse(id, requestedSize);
}

QQuickImageProvider* proxyOf(QQuickImageProvider* provider) {
    // An asynchronous provider is asked only for responses: a plain proxy of one would be taken
    // for it by the engine and asked wrongly.
    if (auto* async = dynamic_cast<QQuickAsyncImageProvider*>(provider)) return new ProxyAsyncImageProvider(async);
    return new ProxyImageProvider(provider);
}

}  // namespace Base::Qml
