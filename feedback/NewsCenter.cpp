#include "feedback/NewsCenter.h"

#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/NotifyList.h"
#include "base/NotifyListModel.h"
#include "feedback/Analytics.h"
#include "feedback/Clock.h"
#include "feedback/PoolSender.h"
#include "feedback/RequestSender.h"
#include "feedback/UrlParams.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/http/HttpSimpleRequest.h"
#include "velmora/util/document_limits.h"

#include <nlohmann/json.hpp>

#include <QTimeZone>

#include <cmath>
#include <cstdint>
#include <limits>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Feedback {

namespace {

using Json = nlohmann::json;

const QString tag = QStringLiteral("NewsCenter");

QString text(const Json& node, const char* key) {
    return QString::fromStdString(node.at(key).get<std::string>());
}

// The elements of a JSON value: an array's items, an object's member values, or the value itself.
std::vector<const Json*> elements(const Json& value) {
    std::vector<const Json*> result;
    if (value.is_array() || value.is_object()) {
        for (const auto& item : value) result.push_back(&item);
    } else {
        result.push_back(&value);
    }
    return result;
}

// A story's time in whole milliseconds (a fraction is cut off). A number that is not finite or lies
// beyond the 64-bit range has no time and rejects the story.
qint64 milliseconds(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            throw std::out_of_range("timestamp out of range");
        return static_cast<qint64>(number);
    }
    const double number = std::trunc(value.get<double>());
    // 2^63 is exact as a double; the range is [-2^63, 2^63).
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number) || number < -limit || number >= limit) throw std::out_of_range("timestamp out of range");
    return static_cast<qint64>(number);
}

// A picture of the feed is loaded only from the web; any other address (a local file, data) is
// dropped and the picture stays empty.
QString webPicture(const QString& url) {
    if (url.isEmpty() || UrlParams::isWebAddress(url)) return url;
    Base::Log::warning(tag, QStringLiteral("parseSlideNode: slide picture is not a web address, not loaded"));
    return {};
}

bool present(const Json& node, const char* key) {
    return node.is_object() && node.contains(key) && !node.at(key).is_null();
}

void parseNewsContentButtonItem(const Json& value, QList<QSharedPointer<NewsContentAbstractItem>>& items,
                                const QUuid& storyId) {
    QString type = QStringLiteral("undefined");
    try {
        type = text(value, "type");
        const QString url = text(value, "url");
        const QString caption = text(value, "text");
        items.append(QSharedPointer<NewsContentButtonItem>::create(caption, url, storyId));
    } catch (const std::exception& error) {
        Base::Log::info(tag, QStringLiteral("parseNewsContentButtonItem: Parse item %1 error: %2")
                           .arg(type, QString::fromUtf8(error.what())));
    }
}

void parseSlideItemNode(const Json& value, QList<QSharedPointer<NewsContentAbstractItem>>& items,
                        const QUuid& storyId) {
    if (!value.is_array()) return;
    for (const auto& element : value) {
        try {
            if (text(element, "type") == QStringLiteral("app-button"))
                parseNewsContentButtonItem(element, items, storyId);
        } catch (const std::exception& error) {
            Base::Log::info(tag, QStringLiteral("parseSlideItemNode: Parse item error: %1").arg(QString::fromUtf8(error.what())));
        }
    }
}

bool parseSlideNode(const Json& value, QList<QSharedPointer<NewsSlideItem>>& slides, const QUuid& storyId) {
    if (!value.is_array()) return false;
    for (const auto& element : value) {
        try {
            const QString background = webPicture(text(element, "background"));
            std::string duration = "4000";
            if (element.contains("duration") && element.at("duration").is_string())
                duration = element.at("duration").get<std::string>();
            const int durationMs = std::stoi(duration, nullptr, 10);
            QString slideText;
            if (element.contains("text") && element.at("text").is_string()) slideText = text(element, "text");
            QList<QSharedPointer<NewsContentAbstractItem>> items;
            if (present(element, "items")) parseSlideItemNode(element.at("items"), items, storyId);
            slides.append(QSharedPointer<NewsSlideItem>::create(background, slideText, durationMs, std::move(items)));
        } catch (const std::exception& error) {
            Base::Log::info(tag, QStringLiteral("parseSlideNode: Parse slide node error: %1").arg(QString::fromUtf8(error.what())));
        }
    }
    return true;
}

}  // namespace

NewsCenter::NewsCenter(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool, const QString& url,
                       QObject* parent)
    : NewsCenter(pool ? poolSender(pool) : nullptr, url, parent) {}

NewsCenter::NewsCenter(const std::shared_ptr<RequestSender>& sender, const QString& url, QObject* parent)
    : SafeSingletonWithArgs(parent),
      sender_(sender),
      url_(url),
      timer_(makeTimer(this, [this] { update(); })),
      list_(std::make_unique<Base::NotifyList>()),
      model_(std::make_unique<Base::NotifyListModel>(list_.get(), QStringList())),
      filter_(std::make_unique<NewsFragmentFilter>()) {
    filter_->setSourceModel(model_.get());
    filter_->sort(0, Qt::AscendingOrder);
}

NewsCenter::~NewsCenter() {
    filter_->setSourceModel(nullptr);
}

void NewsCenter::update() {
    if (!sender_ || url_.isEmpty()) return;
    if (!request_) {
        request_ = std::make_unique<velmora::http::HttpSimpleRequest>();
        request_->url = url_.toStdString();
        request_->method = boost::beast::http::verb::get;
        request_->version = 11;
        request_->maxContentSize = velmora::feedDocumentMaxBytes;
    }
    // The response reaches processResponse on the centre's thread, or nowhere once it is gone.
    auto handle = Base::Dispatch::executableInContextThread(this, Base::Dispatch::bind(&NewsCenter::processResponse, this));
    sender_->performRequest(*request_, true,
                            [handle](velmora::http::HttpSimpleResponse&& response) { handle(std::move(response)); });
}

void NewsCenter::processResponse(const velmora::http::HttpSimpleResponse& response) {
    Analytics::addEvent<AnalyticsEvents::Request::ConfigDownloadResult>(
        AnalyticsEvents::Request::ConfigDownloadResult::label(response));
    Base::Log::writeHttpRequestResult(response);
    const bool ok = velmora::http::IsOk(response);
    // A failed response never replaces the stories of the last good document.
    const bool parsed = ok && parse(QByteArray::fromStdString(response.content));
    timer_->start(ok && parsed ? refreshMs : retryMs);
}

void NewsCenter::setStorage(const boost::shared_ptr<NewsStorage>& storage) {
    storage_ = storage;
}

QList<NewsFragment*> NewsCenter::stories() const {
    QList<NewsFragment*> result;
    for (int i = 0; i < list_->count(); ++i)
        if (auto* story = qobject_cast<NewsFragment*>(list_->at(i).data())) result.append(story);
    return result;
}

int NewsCenter::unwatchedCount() const {
    int count = 0;
    for (auto* story : stories()) count += story->state() != NewsStorage::Watched ? 1 : 0;
    return count;
}

int NewsCenter::receivedCount() const {
    int count = 0;
    for (auto* story : stories()) count += story->state() == NewsStorage::New ? 1 : 0;
    return count;
}

void NewsCenter::signalCounters() {
    emit unwatchedCountChanged();
    emit receivedCountChanged();
}

bool NewsCenter::parse(const QByteArray& document) {
    Base::NotifyList::Items parsed;
    const std::string refusal = velmora::checkJsonDocument(std::string_view(document.constData(), document.size()));
    if (!refusal.empty()) {
        Base::Log::error(tag, QStringLiteral("parse: Error parse news: %1").arg(QString::fromStdString(refusal)));
        return false;
    }
    try {
        const Json root = Json::parse(document.constData(), document.constData() + document.size());
        const Json& news = root.at("news");
        if (news.is_null()) return false;
        for (const Json* node : elements(news)) {
            try {
                const QString title = text(*node, "title");
                const QString previewImage = text(*node, "preview_image_48x48");
                const auto timestamp = QDateTime::fromMSecsSinceEpoch(milliseconds(node->at("timestamp")), Qt::UTC);
                const QUuid id = QUuid::fromString(text(*node, "id"));
                QString url;
                if (node->contains("url") && node->at("url").is_string()) url = text(*node, "url");
                QList<QSharedPointer<NewsSlideItem>> slides;
                if (present(*node, "slides")) {
                    const bool array = parseSlideNode(node->at("slides"), slides, id);
                    if (url.isEmpty() && !array)
                        throw std::runtime_error(
                            "parseNewsNode: Error parse news: news item does not contain url or slides.");
                }
                NewsStorage::State state = NewsStorage::New;
                if (storage_) state = storage_->state(id).value_or(NewsStorage::New);
                auto story = QSharedPointer<NewsFragment>::create(title, previewImage, url, timestamp, id, state,
                                                                  std::move(slides));
                connect(story.data(), &NewsFragment::stateChanged, this, &NewsCenter::onNewsFragmentStateChanged);
                parsed.append(story);
            } catch (const std::exception& error) {
                Base::Log::info(tag, QStringLiteral("parseNewsNode: Parse news item error: %1")
                                   .arg(QString::fromUtf8(error.what())));
            }
        }
    } catch (const std::exception& error) {
        Base::Log::info(tag, QStringLiteral("parse: Error parse news: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
    list_->clear();
    list_->append(parsed);
    signalCounters();
    return true;
}

void NewsCenter::open(const QString& url) {
    UrlParams::openWebLink(url);
}

void NewsCenter::updateNewsFilter() {
    filter_->invalidate();
}

void NewsCenter::seeAll() {
    for (auto* story : stories())
        if (story->state() == NewsStorage::New) story->setState(NewsStorage::Seen);
}

void NewsCenter::onNewsFragmentStateChanged() {
    auto* story = qobject_cast<NewsFragment*>(sender());
    if (!story || !storage_) return;
    storage_->setState(story->id(), story->state());
    signalCounters();
}

}  // namespace Feedback
