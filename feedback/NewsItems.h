// What one news document turns into for QML: stories with their slides, the buttons shown on a
// slide, and the sorted view that puts watched stories after the others. A story completes when
// its last slide has been watched and reports the change so the news centre can save it.
#pragma once

#include "feedback/NewsStorage.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QUuid>

namespace Feedback {

class NewsContentAbstractItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(Type type READ type CONSTANT)
public:
    enum Type { Button = 0 };
    Q_ENUM(Type)

    explicit NewsContentAbstractItem(const QUuid& newsId) : newsId_(newsId) {}
    virtual Type type() const = 0;

protected:
    QUuid newsId_;
};

class NewsContentButtonItem : public NewsContentAbstractItem {
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
public:
    NewsContentButtonItem(const QString& text, const QString& url, const QUuid& newsId);
    Type type() const override { return Button; }
    QString text() const { return text_; }
    QString url() const { return url_; }

    // Opens the address with the link parameters and counts the click. Only http and https
    // addresses are opened.
    Q_INVOKABLE void trigger();

private:
    QString text_;
    QString url_;
};

class NewsSlideItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(QString background READ background CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)
    Q_PROPERTY(QList<QObject*> items READ items CONSTANT)
    Q_PROPERTY(bool watched READ watched WRITE setWatched NOTIFY watchedChanged)
public:
    NewsSlideItem(const QString& background, const QString& text, int durationMs,
                  QList<QSharedPointer<NewsContentAbstractItem>>&& items);

    int count() const { return items_.size(); }
    QString background() const { return background_; }
    QString text() const { return text_; }
    int durationMs() const { return durationMs_; }
    QList<QObject*> items() const;
    bool watched() const { return watched_; }
    void setWatched(bool watched);

signals:
    void watchedChanged();

private:
    QString background_;
    QString text_;
    int durationMs_;
    QList<QSharedPointer<NewsContentAbstractItem>> items_;
    bool watched_ = false;
};

class NewsFragment : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString previewImage READ previewImage CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QDateTime timestamp READ timestamp CONSTANT)
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(int slideCount READ slideCount CONSTANT)
    Q_PROPERTY(QList<QObject*> slides READ slides CONSTANT)
    Q_PROPERTY(bool watched READ isWatched NOTIFY watchedChanged)
    Q_PROPERTY(int lastWatchedSlide READ lastWatchedSlide NOTIFY lastWatchedSlideChanged)
public:
    NewsFragment(const QString& title, const QString& previewImage, const QString& url, const QDateTime& timestamp,
                 const QUuid& id, NewsStorage::State state, QList<QSharedPointer<NewsSlideItem>>&& slides);

    QString title() const { return title_; }
    QString previewImage() const { return previewImage_; }
    QString url() const { return url_; }
    QDateTime timestamp() const { return timestamp_; }
    QUuid id() const { return id_; }
    int slideCount() const { return slides_.size(); }
    QList<QObject*> slides() const;
    bool isWatched() const { return state_ == NewsStorage::Watched; }
    int lastWatchedSlide() const { return lastWatchedSlide_; }
    NewsStorage::State state() const { return state_; }
    void setState(const NewsStorage::State& state);

    Q_INVOKABLE void sendNewsShowEvent();

signals:
    void watchedChanged();
    void lastWatchedSlideChanged();
    void stateChanged();

public slots:
    void onNewsSlideItemWatchedChanged();

private:
    QString title_;
    QString previewImage_;
    QString url_;
    QDateTime timestamp_;
    QUuid id_;
    NewsStorage::State state_;
    int lastWatchedSlide_ = -1;
    QList<QSharedPointer<NewsSlideItem>> slides_;
};

// Unwatched stories first, watched ones after them, each group in the source order.
class NewsFragmentFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace Feedback
