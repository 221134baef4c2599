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

#include <QThreadPool>
#include <QTimeZone>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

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

bool present(const Json& node, const char* key) {
    return node.is_object() && node.contains(key) && !node.at(key).is_null();
}

// The per-element lines of one document: the first ones are written, the rest only counted, so
// that a document of many bad elements cannot flood the log.
class ElementLines {
public:
    static constexpr int maximum = 100;

    void info(const QString& line) { write(false, line); }
    void warning(const QString& line) { write(true, line); }
    // One line with the number of lines left out, if any.
    void finish() {
        if (leftOut_ > 0)
            Base::Log::info(tag, QStringLiteral("parse: %1 element error lines left out").arg(leftOut_));
        leftOut_ = 0;
    }

private:
    void write(bool warning, const QString& line) {
        if (written_ >= maximum) {
            ++leftOut_;
            return;
        }
        ++written_;
        if (warning)
            Base::Log::warning(tag, line);
        else
            Base::Log::info(tag, line);
    }

    int written_ = 0;
    qint64 leftOut_ = 0;
};

// A picture of the feed is loaded only from the web; any other address (a local file, data) is
// dropped and the picture stays empty.
QString webPicture(const QString& url, ElementLines& lines) {
    if (url.isEmpty() || UrlParams::isWebAddress(url)) return url;
    lines.warning(QStringLiteral("parseSlideNode: slide picture is not a web address, not loaded"));
    return {};
}

}  // namespace

// The stories of a document in plain values: decoded on a pool thread, made into story objects on
// the centre's thread.
struct DecodedNews {
    struct Button {
        QString text;
        QString url;
    };
    struct Slide {
        QString background;
        QString text;
        int durationMs = 0;
        std::vector<Button> buttons;
    };
    struct Story {
        QString title;
        QString previewImage;
        QString url;
        QDateTime timestamp;
        QUuid id;
        std::vector<Slide> slides;
    };

    // False when the document is no news document.
    bool ok = false;
    std::vector<Story> stories;
    ElementLines lines;
};

namespace {

using Decoded = DecodedNews;

void parseNewsContentButtonItem(const Json& value, std::vector<Decoded::Button>& buttons, ElementLines& lines) {
    QString type = QStringLiteral("undefined");
    try {
        type = text(value, "type");
        const QString url = text(value, "url");
        const QString caption = text(value, "text");
        buttons.push_back({caption, url});
    } catch (const std::exception& error) {
        lines.info(QStringLiteral("parseNewsContentButtonItem: Parse item %1 error: %2")
                       .arg(type, QString::fromUtf8(error.what())));
    }
}

void parseSlideItemNode(const Json& value, std::vector<Decoded::Button>& buttons, ElementLines& lines) {
    if (!value.is_array()) return;
    for (const auto& element : value) {
        try {
            if (text(element, "type") == QStringLiteral("app-button"))
                parseNewsContentButtonItem(element, buttons, lines);
        } catch (const std::exception& error) {
            lines.info(QStringLiteral("parseSlideItemNode: Parse item error: %1").arg(QString::fromUtf8(error.what())));
        }
    }
}

bool parseSlideNode(const Json& value, std::vector<Decoded::Slide>& slides, ElementLines& lines) {
    if (!value.is_array()) return false;
    for (const auto& element : value) {
        try {
            Decoded::Slide slide;
            slide.background = webPicture(text(element, "background"), lines);
            std::string duration = "4000";
            if (element.contains("duration") && element.at("duration").is_string())
                duration = element.at("duration").get<std::string>();
            slide.durationMs = std::stoi(duration, nullptr, 10);
            if (element.contains("text") && element.at("text").is_string()) slide.text = text(element, "text");
            if (present(element, "items")) parseSlideItemNode(element.at("items"), slide.buttons, lines);
            slides.push_back(std::move(slide));
        } catch (const std::exception& error) {
            lines.info(QStringLiteral("parseSlideNode: Parse slide node error: %1").arg(QString::fromUtf8(error.what())));
        }
    }
    return true;
}

// Reads the document into plain values; touches nothing of the centre, so it runs on any thread.
std::shared_ptr<Decoded> decode(const QByteArray& document) {
    auto result = std::make_shared<Decoded>();
    const std::string refusal = velmora::checkJsonDocument(std::string_view(document.constData(), document.size()));
    if (!refusal.empty()) {
        Base::Log::error(tag, QStringLiteral("parse: Error parse news: %1").arg(QString::fromStdString(refusal)));
        return result;
    }
    try {
        const Json root = Json::parse(document.constData(), document.constData() + document.size());
        const Json& news = root.at("news");
        if (news.is_null()) return result;
        for (const Json* node : elements(news)) {
            try {
                Decoded::Story story;
                story.title = text(*node, "title");
                story.previewImage = text(*node, "preview_image_48x48");
                story.timestamp = QDateTime::fromMSecsSinceEpoch(milliseconds(node->at("timestamp")), Qt::UTC);
                story.id = QUuid::fromString(text(*node, "id"));
                if (node->contains("url") && node->at("url").is_string()) story.url = text(*node, "url");
                if (present(*node, "slides")) {
                    const bool array = parseSlideNode(node->at("slides"), story.slides, result->lines);
                    if (story.url.isEmpty() && !array)
                        throw std::runtime_error(
                            "parseNewsNode: Error parse news: news item does not contain url or slides.");
                }
                result->stories.push_back(std::move(story));
            } catch (const std::exception& error) {
                result->lines.info(QStringLiteral("parseNewsNode: Parse news item error: %1")
                                       .arg(QString::fromUtf8(error.what())));
            }
        }
    } catch (const std::exception& error) {
        Base::Log::info(tag, QStringLiteral("parse: Error parse news: %1").arg(QString::fromUtf8(error.what())));
        result->stories.clear();
        return result;
    }
    result->ok = true;
    return result;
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
    // A failed response never replaces the stories of the last good document.
    if (!velmora::http::IsOk(response)) {
        timer_->start(retryMs);
        return;
    }
    // The document is read on the pool, never on the window's thread; the stories are made back
    // here, or nowhere once the centre is gone.
    auto apply = Base::Dispatch::executableInContextThread(this, [this](const std::shared_ptr<DecodedNews>& decoded) {
        timer_->start(replaceStories(*decoded) ? refreshMs : retryMs);
    });
    QThreadPool::globalInstance()->start(
        [document = QByteArray::fromStdString(response.content), apply] { apply(decode(document)); });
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
    return replaceStories(*decode(document));
}

bool NewsCenter::replaceStories(DecodedNews& decoded) {
    if (!decoded.ok) {
        decoded.lines.finish();
        return false;
    }
    Base::NotifyList::Items parsed;
    for (Decoded::Story& value : decoded.stories) {
        try {
            // The store is asked here, on the centre's thread.
            NewsStorage::State state = NewsStorage::New;
            if (storage_) state = storage_->state(value.id).value_or(NewsStorage::New);
            QList<QSharedPointer<NewsSlideItem>> slides;
            for (Decoded::Slide& slide : value.slides) {
                QList<QSharedPointer<NewsContentAbstractItem>> items;
                for (const Decoded::Button& button : slide.buttons)
                    items.append(QSharedPointer<NewsContentButtonItem>::create(button.text, button.url, value.id));
                slides.append(QSharedPointer<NewsSlideItem>::create(slide.background, slide.text, slide.durationMs,
                                                                    std::move(items)));
            }
            auto story = QSharedPointer<NewsFragment>::create(value.title, value.previewImage, value.url,
                                                              value.timestamp, value.id, state, std::move(slides));
            connect(story.data(), &NewsFragment::stateChanged, this, &NewsCenter::onNewsFragmentStateChanged);
            parsed.append(story);
        } catch (const std::exception& error) {
            decoded.lines.info(QStringLiteral("parseNewsNode: Parse news item error: %1")
                                   .arg(QString::fromUtf8(error.what())));
        }
    }
    decoded.lines.finish();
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
