/*
 * Carries a watched mark from a slide up to its story. Setting a slide watched emits a signal
 * which the story, connected in its constructor, answers by finding the slide's position,
 * recording it and completing itself at the last slide. The filter reads only the watched flag of
 * two stories to order the view.
 */
#include "feedback/NewsItems.h"

#include "base/NotifyListModel.h"
#include "feedback/Analytics.h"
#include "feedback/UrlParams.h"


namespace Feedback {

namespace {

// The result holds plain pointers and keeps nothing alive, so it must not outlast the shared
// pointers it was built from.
template <typename T>
QList<QObject*> objects(const QList<QSharedPointer<T>>& items) {
    QList<QObject*> result;
    result.reserve(items.size());
    for (const auto& item : items) result.append(item.data());
    return result;
}

QString label(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

}  // namespace

NewsContentButtonItem::NewsContentButtonItem(const QString& text, const QString& url, const QUuid& newsId)
    : NewsContentAbstractItem(newsId), text_(text), url_(url) {}

void NewsContentButtonItem::trigger() {
    UrlParams::openWebLink(url_, UrlParams::LocaleOption);
    Analytics::addEvent(QStringLiteral("NewsCenter"), QStringLiteral("NewsOpenUrl"), label(newsId_));
}

NewsSlideItem::NewsSlideItem(const QString& background, const QString& text, int durationMs,
                             QList<QSharedPointer<NewsContentAbstractItem>>&& items)
    : background_(background), text_(text), durationMs_(durationMs), items_(std::move(items)) {}

QList<QObject*> NewsSlideItem::items() const {
    return objects(items_);
}

void NewsSlideItem::setWatched(bool watched) {
    // Setting the same value again emits nothing, so the story does not handle one change twice.
    if (watched == watched_) return;
    watched_ = watched;
    emit watchedChanged();
}

NewsFragment::NewsFragment(const QString& title, const QString& previewImage, const QString& url,
                           const QDateTime& timestamp, const QUuid& id, NewsStorage::State state,
                           QList<QSharedPointer<NewsSlideItem>>&& slides)
    : title_(title),
      previewImage_(previewImage),
      url_(url),
      timestamp_(timestamp),
      id_(id),
      state_(state),
      slides_(std::move(slides)) {
    // Walks the member, because the parameter slides has already been moved from.
    for (const auto& slide : slides_)
        connect(slide.data(), &NewsSlideItem::watchedChanged, this, &NewsFragment::onNewsSlideItemWatchedChanged);
}

QList<QObject*> NewsFragment::slides() const {
    return objects(slides_);
}

void NewsFragment::setState(const NewsStorage::State& state) {
    if (state == state_) return;
    state_ = state;
    emit stateChanged();
    if (state_ == NewsStorage::Watched) emit watchedChanged();
}

void NewsFragment::onNewsSlideItemWatchedChanged() {
    auto* slide = qobject_cast<NewsSlideItem*>(sender());
    // sender() is null when the slot is called directly rather than through a signal; nothing
    // changes then.
    if (!slide) return;
    for (int index = 0; index < slides_.size(); ++index) {
        if (slides_[index].data() == slide) {
            lastWatchedSlide_ = index;
            break;
        }
    }
    // Only the position counts: with three slides, index 2 gives 2 + 1 == 3 and completes the
    // story even if earlier slides were skipped, while index 0 does not.
    if (lastWatchedSlide_ + 1 == slides_.size() && state_ != NewsStorage::Watched) {
        state_ = NewsStorage::Watched;
        emit stateChanged();
        emit watchedChanged();
    }
    emit lastWatchedSlideChanged();
}

void NewsFragment::sendNewsShowEvent() {
    Analytics::addEvent(QStringLiteral("NewsCenter"), QStringLiteral("NewsShow"), label(id_));
}

bool NewsFragmentFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    auto* a = qobject_cast<NewsFragment*>(left.data(Base::NotifyListModel::ObjectRole).value<QObject*>());
    auto* b = qobject_cast<NewsFragment*>(right.data(Base::NotifyListModel::ObjectRole).value<QObject*>());
    // Two stories of the same kind are never less than each other, so the proxy's stable sort
    // leaves them in source order.
    if (a && b) return !a->isWatched() && b->isWatched();
    return left.row() < right.row();
}

}  // namespace Feedback
