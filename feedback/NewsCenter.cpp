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

#include <cerrno>
#include <cmath>
#include <cstdlib>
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

// A bad element is an ordinary part of a feed, so it is read without an exception: each read below
// answers false with the reason in `error`, worded as the JSON library words the same fault.
bool member(const Json& node, const char* key, const Json*& value, std::string& error) {
    if (!node.is_object()) {
        error = std::string("[json.exception.type_error.304] cannot use at() with ") + node.type_name();
        return false;
    }
    const auto found = node.find(key);
    if (found == node.end()) {
        error = std::string("[json.exception.out_of_range.403] key '") + key + "' not found";
        return false;
    }
    value = &*found;
    return true;
}

bool mustBe(bool is, const char* wanted, const Json& value, std::string& error) {
    if (!is) error = std::string("[json.exception.type_error.302] type must be ") + wanted + ", but is " + value.type_name();
    return is;
}

bool text(const Json& node, const char* key, QString& result, std::string& error) {
    const Json* value = nullptr;
    if (!member(node, key, value, error) || !mustBe(value->is_string(), "string", *value, error)) return false;
    result = QString::fromStdString(value->get_ref<const std::string&>());
    return true;
}

// A text that is optional: the default when the member is missing or is no text.
QString optionalText(const Json& node, const char* key, const QString& fallback = {}) {
    if (!node.is_object()) return fallback;
    const auto found = node.find(key);
    return found != node.end() && found->is_string() ? QString::fromStdString(found->get_ref<const std::string&>())
                                                      : fallback;
}

// A whole number as the standard stoi reads it in base 10: leading blanks skipped, characters after
// the digits ignored; text without a leading number, or beyond the range of int, is refused.
bool integer(const std::string& digits, int& result, std::string& error) {
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(digits.c_str(), &end, 10);
    if (end == digits.c_str()) {
        error = "stoi";
        return false;
    }
    if (errno == ERANGE || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        error = "stoi";
        return false;
    }
    result = static_cast<int>(number);
    return true;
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
bool milliseconds(const Json& value, qint64& result, std::string& error) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        result = value.get<qint64>();
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            error = "timestamp out of range";
            return false;
        }
        result = static_cast<qint64>(number);
        return true;
    }
    if (!mustBe(value.is_number_float(), "number", value, error)) return false;
    const double number = std::trunc(value.get<double>());
    // 2^63 is exact as a double; the range is [-2^63, 2^63).
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number) || number < -limit || number >= limit) {
        error = "timestamp out of range";
        return false;
    }
    result = static_cast<qint64>(number);
    return true;
}

bool present(const Json& node, const char* key) {
    return node.is_object() && node.contains(key) && !node.at(key).is_null();
}

// The per-element lines of one document: the first ones are written, the rest only counted (and
// not even worded), so that a document of many bad elements cannot flood the log.
class ElementLines {
public:
    static constexpr int maximum = 100;

    // `line` words the line: called only for a line that is written.
    template <typename Line>
    void info(const Line& line) {
        if (counted()) Base::Log::info(tag, line());
    }
    template <typename Line>
    void warning(const Line& line) {
        if (counted()) Base::Log::warning(tag, line());
    }
    // One line with the number of lines left out, if any.
    void finish() {
        if (leftOut_ > 0)
            Base::Log::info(tag, QStringLiteral("parse: %1 element error lines left out").arg(leftOut_));
        leftOut_ = 0;
    }

private:
    // Whether the next line is written; counts it either way.
    bool counted() {
        if (written_ >= maximum) {
            ++leftOut_;
            return false;
        }
        ++written_;
        return true;
    }

    int written_ = 0;
    qint64 leftOut_ = 0;
};

// A picture of the feed is loaded only from the web; any other address (a local file, data) is
// dropped and the picture stays empty.
QString webPicture(const QString& url, ElementLines& lines) {
    if (url.isEmpty() || UrlParams::isWebAddress(url)) return url;
    lines.warning([] { return QStringLiteral("parseSlideNode: slide picture is not a web address, not loaded"); });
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

// The reason an element was rejected, as its line gives it. Each element is read on its own: a bad
// one is skipped with its line, the others go on.
QString said(const std::string& error) { return QString::fromStdString(error); }

void parseNewsContentButtonItem(const Json& value, std::vector<Decoded::Button>& buttons, ElementLines& lines) {
    QString type = QStringLiteral("undefined");
    QString read;
    Decoded::Button button;
    std::string error;
    if (text(value, "type", read, error)) type = read;
    if (error.empty() && text(value, "url", button.url, error) && text(value, "text", button.text, error)) {
        buttons.push_back(std::move(button));
        return;
    }
    lines.info([&] { return QStringLiteral("parseNewsContentButtonItem: Parse item %1 error: %2").arg(type, said(error)); });
}

void parseSlideItemNode(const Json& value, std::vector<Decoded::Button>& buttons, ElementLines& lines) {
    if (!value.is_array()) return;
    std::string error;
    for (const auto& element : value) {
        QString type;
        if (!text(element, "type", type, error)) {
            lines.info([&] { return QStringLiteral("parseSlideItemNode: Parse item error: %1").arg(said(error)); });
            continue;
        }
        if (type == QStringLiteral("app-button")) parseNewsContentButtonItem(element, buttons, lines);
    }
}

bool parseSlideNode(const Json& value, std::vector<Decoded::Slide>& slides, ElementLines& lines) {
    if (!value.is_array()) return false;
    std::string error;
    for (const auto& element : value) {
        Decoded::Slide slide;
        QString background;
        std::string duration = "4000";
        if (element.is_object()) {
            const auto given = element.find("duration");
            if (given != element.end() && given->is_string()) duration = given->get_ref<const std::string&>();
        }
        const bool read = text(element, "background", background, error);
        if (read) slide.background = webPicture(background, lines);
        if (!read || !integer(duration, slide.durationMs, error)) {
            lines.info([&] { return QStringLiteral("parseSlideNode: Parse slide node error: %1").arg(said(error)); });
            continue;
        }
        slide.text = optionalText(element, "text");
        if (present(element, "items")) parseSlideItemNode(element.at("items"), slide.buttons, lines);
        slides.push_back(std::move(slide));
    }
    return true;
}

// One story; false with the reason when it is rejected.
bool parseNewsNode(const Json& node, Decoded::Story& story, ElementLines& lines, std::string& error) {
    QString id;
    const Json* timestamp = nullptr;
    qint64 time = 0;
    if (!text(node, "title", story.title, error) || !text(node, "preview_image_48x48", story.previewImage, error) ||
        !member(node, "timestamp", timestamp, error) || !milliseconds(*timestamp, time, error) ||
        !text(node, "id", id, error))
        return false;
    story.timestamp = QDateTime::fromMSecsSinceEpoch(time, Qt::UTC);
    story.id = QUuid::fromString(id);
    story.url = optionalText(node, "url");
    if (present(node, "slides")) {
        const bool array = parseSlideNode(node.at("slides"), story.slides, lines);
        if (story.url.isEmpty() && !array) {
            error = "parseNewsNode: Error parse news: news item does not contain url or slides.";
            return false;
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
        std::string error;
        for (const Json* node : elements(news)) {
            Decoded::Story story;
            if (parseNewsNode(*node, story, result->lines, error)) {
                result->stories.push_back(std::move(story));
                continue;
            }
            result->lines.info(
                [&] { return QStringLiteral("parseNewsNode: Parse news item error: %1").arg(said(error)); });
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
            decoded.lines.info([&] {
                return QStringLiteral("parseNewsNode: Parse news item error: %1").arg(QString::fromUtf8(error.what()));
            });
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
