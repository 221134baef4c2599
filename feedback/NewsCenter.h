// The news centre: turns the maker's news document (JSON) into stories, keeps them in an
// observable list with a sorted view for QML, remembers each story's state in the news store and
// publishes the counters of unwatched and new stories. One process-wide instance, made by the
// application at start-up (initialize) and deleted when the application object goes away.
#pragma once

#include "base/SafeSingleton.h"
#include "feedback/NewsItems.h"
#include "feedback/NewsStorage.h"

#include <boost/shared_ptr.hpp>

#include <QByteArray>
#include <QString>
#include <QObject>

#include <memory>

namespace Base {
class NotifyList;
class NotifyListModel;
}  // namespace Base

namespace velmora::http {
struct HttpSimpleRequest;
struct HttpSimpleResponse;
class HttpRequestsPool;
}  // namespace velmora::http

namespace Feedback {

class RequestSender;
class SingleShotTimer;
struct DecodedNews;

class NewsCenter : public Base::SafeSingletonWithArgs<NewsCenter> {
    Q_OBJECT
    Q_PROPERTY(Feedback::NewsFragmentFilter* news READ news CONSTANT)
    Q_PROPERTY(int unwatchedCount READ unwatchedCount NOTIFY unwatchedCountChanged)
    Q_PROPERTY(int receivedCount READ receivedCount NOTIFY receivedCountChanged)
public:
    static constexpr int refreshMs = 3600000;
    static constexpr int retryMs = 21600000;

    // An empty url switches fetching off.
    NewsCenter(const std::shared_ptr<RequestSender>& sender, const QString& url, QObject* parent = nullptr);
    NewsCenter(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool, const QString& url,
               QObject* parent = nullptr);
    ~NewsCenter() override;

    void setStorage(const boost::shared_ptr<NewsStorage>& storage);

    NewsFragmentFilter* news() const { return filter_.get(); }
    int unwatchedCount() const;
    int receivedCount() const;
    // The stories in document order.
    QList<NewsFragment*> stories() const;

    // Replaces the stories with those of the document; false when it is no news document (the
    // stories then stay as they were). Bad stories, slides and buttons are skipped; the first 100
    // of their lines are written, then one line with the number left out. A fetched document is
    // read the same way, but on Qt's thread pool, the stories being made back on this thread.
    bool parse(const QByteArray& document);

    // Opens a page of a story with the link parameters; only http and https addresses are opened.
    Q_INVOKABLE void open(const QString& url);
    Q_INVOKABLE void updateNewsFilter();
    Q_INVOKABLE void seeAll();

signals:
    void unwatchedCountChanged();
    void receivedCountChanged();

public slots:
    // Fetches the document once; the next fetch follows after an hour when it was parsed, else
    // after six hours.
    void update();
    void onNewsFragmentStateChanged();

private:
    void processResponse(const velmora::http::HttpSimpleResponse& response);
    // Makes the story objects of a decoded document (reading their states from the store) and
    // replaces the list with them; false when the document was no news document.
    bool replaceStories(DecodedNews& decoded);
    void showStories(DecodedNews& decoded);
    void signalCounters();

    std::shared_ptr<RequestSender> sender_;
    QString url_;
    // Built on the first fetch and sent again by every later one.
    std::unique_ptr<velmora::http::HttpSimpleRequest> request_;
    std::unique_ptr<SingleShotTimer> timer_;
    boost::shared_ptr<NewsStorage> storage_;
    std::unique_ptr<Base::NotifyList> list_;
    std::unique_ptr<Base::NotifyListModel> model_;
    std::unique_ptr<NewsFragmentFilter> filter_;
    quint64 replacements_ = 0;  // a document read after another replaces it, measured or not
};

}  // namespace Feedback
