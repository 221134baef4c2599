#include "feedback/NewsCenter.h"

#include "base/OutsideText.h"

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
#include <utility>

namespace Feedback {

namespace {

using Json = nlohmann::json;

const QString tag = QStringLiteral("NewsCenter");

// How long news wait for the captions of their slides' buttons to be measured: a caption is a few
// words, which its excerpt holds whole.
constexpr int captionPatienceMs = 1000;

// Why an element was rejected, in the words the JSON library gives the same fault, worded only
// when its line is written. A bad element is an ordinary part of a feed, so it is read without an
// exception: each read below answers false with the fault.
struct Fault {
    enum Kind { None, NotAnObject, Missing, WrongType, Said } kind = None;
    const char* name = nullptr;  // Missing: the key; WrongType: the type asked for; Said: the words
    const char* type = nullptr;  // NotAnObject, WrongType: the type found

    bool operator()(Kind faultKind, const char* faultName, const char* faultType = nullptr) {
        kind = faultKind;
        name = faultName;
        type = faultType;
        return false;
    }
    QString text() const {
        switch (kind) {
        case NotAnObject:
            return QStringLiteral("[json.exception.type_error.304] cannot use at() with %1").arg(QLatin1String(type));
        case Missing:
            return QStringLiteral("[json.exception.out_of_range.403] key '%1' not found").arg(QLatin1String(name));
        case WrongType:
            return QStringLiteral("[json.exception.type_error.302] type must be %1, but is %2")
                .arg(QLatin1String(name), QLatin1String(type));
        case Said:
            return QString::fromUtf8(name);
        case None:
            break;
        }
        return {};
    }
};

bool member(const Json& node, const char* key, const Json*& value, Fault& fault) {
    if (!node.is_object()) return fault(Fault::NotAnObject, nullptr, node.type_name());
    const auto found = node.find(key);
    if (found == node.end()) return fault(Fault::Missing, key);
    value = &*found;
    return true;
}

bool mustBe(bool is, const char* wanted, const Json& value, Fault& fault) {
    return is || fault(Fault::WrongType, wanted, value.type_name());
}

bool text(const Json& node, const char* key, QString& result, Fault& fault) {
    const Json* value = nullptr;
    if (!member(node, key, value, fault) || !mustBe(value->is_string(), "string", *value, fault)) return false;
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
bool integer(const std::string& digits, int& result, Fault& fault) {
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(digits.c_str(), &end, 10);
    if (end == digits.c_str() || errno == ERANGE || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return fault(Fault::Said, "stoi");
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
bool milliseconds(const Json& value, qint64& result, Fault& fault) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        result = value.get<qint64>();
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return fault(Fault::Said, "timestamp out of range");
        result = static_cast<qint64>(number);
        return true;
    }
    if (!mustBe(value.is_number_float(), "number", value, fault)) return false;
    const double number = std::trunc(value.get<double>());
    // 2^63 is exact as a double; the range is [-2^63, 2^63).
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number) || number < -limit || number >= limit) return fault(Fault::Said, "timestamp out of range");
    result = static_cast<qint64>(number);
    return true;
}

bool present(const Json& node, const char* key) {
    return node.is_object() && node.contains(key) && !node.at(key).is_null();
}

// The per-element lines of one document: the first ones are kept to be written, the rest only
// counted (and not even worded), so that a document of many bad elements cannot flood the log. The
// lines of a story are gathered while it is read and added to the document's once it has ended,
// and those of a document are written once it has been read whole.
class ElementLines {
public:
    static constexpr int maximum = 100;

    ElementLines() = default;
    // Lines to be added to `document` later: they keep no more than `document` still has room for.
    static ElementLines partOf(const ElementLines& document) {
        ElementLines lines;
        lines.room_ = document.room();
        return lines;
    }

    // `line` words the line: called only for a line that is kept.
    template <typename Line>
    void info(const Line& line) {
        if (counted()) kept_.emplace_back(false, line());
    }
    template <typename Line>
    void warning(const Line& line) {
        if (counted()) kept_.emplace_back(true, line());
    }
    // The lines of `other`, after this one's.
    void append(ElementLines&& other) {
        for (auto& [warning, line] : other.kept_)
            if (counted()) kept_.emplace_back(warning, std::move(line));
        leftOut_ += other.leftOut_;
    }
    // Writes the lines kept so far.
    void write() {
        for (const auto& [warning, line] : kept_) warning ? Base::Log::warning(tag, line) : Base::Log::info(tag, line);
        written_ += static_cast<int>(kept_.size());
        kept_.clear();
    }
    // Writes the lines kept so far, then one line with the number of lines left out, if any.
    void finish() {
        write();
        if (leftOut_ > 0)
            Base::Log::info(tag, QStringLiteral("parse: %1 element error lines left out").arg(leftOut_));
        leftOut_ = 0;
    }

private:
    int room() const { return room_ - written_ - static_cast<int>(kept_.size()); }
    // Whether the next line is kept; counts it either way.
    bool counted() {
        if (room() <= 0) {
            ++leftOut_;
            return false;
        }
        return true;
    }

    int room_ = maximum;
    int written_ = 0;
    std::vector<std::pair<bool, QString>> kept_;
    qint64 leftOut_ = 0;
};

// A picture of the feed is loaded only from the web; any other address (a local file, data, a
// resource of the program) is dropped with the warning `dropped` and the picture stays empty.
QString webPicture(const QString& url, ElementLines& lines, const char* dropped) {
    if (url.isEmpty() || UrlParams::isWebAddress(url)) return url;
    lines.warning([dropped] { return QString::fromLatin1(dropped); });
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

// What the elements of an array of a story or slide gave, read as the document streamed past: the
// slides of a story's "slides", the buttons of a slide's "items", with their lines.
template <typename Element>
struct ReadElements {
    std::vector<Element> elements;
    ElementLines lines;
};
using ReadSlides = ReadElements<Decoded::Slide>;
using ReadButtons = ReadElements<Decoded::Button>;

// Each element is read on its own: a bad one is skipped with its line, the others go on.

void parseNewsContentButtonItem(const Json& value, std::vector<Decoded::Button>& buttons, ElementLines& lines) {
    QString type = QStringLiteral("undefined");
    QString read;
    Decoded::Button button;
    Fault fault;
    if (text(value, "type", read, fault)) type = read;
    if (fault.kind == Fault::None && text(value, "url", button.url, fault) && text(value, "text", button.text, fault)) {
        buttons.push_back(std::move(button));
        return;
    }
    lines.info([&] { return QStringLiteral("parseNewsContentButtonItem: Parse item %1 error: %2").arg(type, fault.text()); });
}

// One element of a slide's "items": only an "app-button" makes a button.
void parseSlideItem(const Json& element, std::vector<Decoded::Button>& buttons, ElementLines& lines) {
    QString type;
    Fault fault;
    if (!text(element, "type", type, fault)) {
        lines.info([&] { return QStringLiteral("parseSlideItemNode: Parse item error: %1").arg(fault.text()); });
        return;
    }
    if (type == QStringLiteral("app-button")) parseNewsContentButtonItem(element, buttons, lines);
}

void parseSlideItemNode(const Json& value, std::vector<Decoded::Button>& buttons, ElementLines& lines) {
    if (!value.is_array()) return;
    for (const auto& element : value) parseSlideItem(element, buttons, lines);
}

// One slide; false with the reason when it is rejected. Its items are those of `items` when they
// were read as the document streamed past, else those of its own "items".
bool parseSlide(const Json& element, Decoded::Slide& slide, ElementLines& lines, Fault& fault,
                ReadButtons* items) {
    QString background;
    std::string duration = "4000";
    if (element.is_object()) {
        const auto given = element.find("duration");
        if (given != element.end() && given->is_string()) duration = given->get_ref<const std::string&>();
    }
    if (!text(element, "background", background, fault)) return false;
    slide.background = webPicture(background, lines, "parseSlideNode: slide picture is not a web address, not loaded");
    if (!integer(duration, slide.durationMs, fault)) return false;
    slide.text = optionalText(element, "text");
    if (present(element, "items")) {
        if (!items) {
            parseSlideItemNode(element.at("items"), slide.buttons, lines);
        } else if (element.at("items").is_array()) {
            slide.buttons = std::move(items->elements);
            lines.append(std::move(items->lines));
        }
    }
    return true;
}

void slideRejected(const Fault& fault, ElementLines& lines) {
    lines.info([&] { return QStringLiteral("parseSlideNode: Parse slide node error: %1").arg(fault.text()); });
}

bool parseSlideNode(const Json& value, std::vector<Decoded::Slide>& slides, ElementLines& lines) {
    if (!value.is_array()) return false;
    for (const auto& element : value) {
        Decoded::Slide slide;
        Fault fault;
        if (parseSlide(element, slide, lines, fault, nullptr))
            slides.push_back(std::move(slide));
        else
            slideRejected(fault, lines);
    }
    return true;
}

// One story; false with the reason when it is rejected. Its slides are those of `slides` when they
// were read as the document streamed past, else those of its own "slides".
bool parseNewsNode(const Json& node, Decoded::Story& story, ElementLines& lines, Fault& fault,
                   ReadSlides* slides) {
    QString id;
    QString preview;
    const Json* timestamp = nullptr;
    qint64 time = 0;
    if (!text(node, "title", story.title, fault) || !text(node, "preview_image_48x48", preview, fault) ||
        !member(node, "timestamp", timestamp, fault) || !milliseconds(*timestamp, time, fault) ||
        !text(node, "id", id, fault))
        return false;
    story.timestamp = QDateTime::fromMSecsSinceEpoch(time, Qt::UTC);
    story.id = QUuid::fromString(id);
    story.url = optionalText(node, "url");
    if (present(node, "slides")) {
        bool array = node.at("slides").is_array();
        if (!slides) {
            array = parseSlideNode(node.at("slides"), story.slides, lines);
        } else if (array) {
            story.slides = std::move(slides->elements);
            lines.append(std::move(slides->lines));
        }
        if (story.url.isEmpty() && !array)
            return fault(Fault::Said, "parseNewsNode: Error parse news: news item does not contain url or slides.");
    }
    story.previewImage = webPicture(preview, lines, "parseNewsNode: story preview is not a web address, not loaded");
    return true;
}

// Reads one story into the decoded document, or its line.
void addStory(const Json& node, Decoded& decoded, ReadSlides* slides) {
    Decoded::Story story;
    Fault fault;
    ElementLines lines = ElementLines::partOf(decoded.lines);
    const bool read = parseNewsNode(node, story, lines, fault, slides);
    decoded.lines.append(std::move(lines));
    if (read) {
        decoded.stories.push_back(std::move(story));
        return;
    }
    decoded.lines.info([&] { return QStringLiteral("parseNewsNode: Parse news item error: %1").arg(fault.text()); });
}

// Reads a news document from the parser's events, one story at a time: a story, a slide and an
// item are read when they end and then dropped, and of the document only the "news" member is
// kept, so that the reader holds no more than the fields of the elements it is in (a whole
// document of small elements would take about 40 bytes a byte). What it reads is what reading the
// whole document would give: the elements in document order, a key given twice counting with its
// last value, a container where a text is asked for being a container still (emptied). A "news"
// that is an object (its member values are read in key order) or a single value is kept whole
// and read after the document.
class NewsReader final : public nlohmann::json_sax<Json> {
public:
    explicit NewsReader(Decoded& decoded) : decoded_(decoded) {}

    // The document as far as it is kept: the root with its "news" member only.
    const Json& root() const { return root_; }
    // Whether the stories of the last "news" were read as they streamed past.
    bool streamed() const { return streamed_; }
    // The parser's error, when the document is no JSON.
    const std::string& error() const { return error_; }

    bool null() override { return value(Json()); }
    bool boolean(bool value) override { return this->value(Json(value)); }
    bool number_integer(number_integer_t value) override { return this->value(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return this->value(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return this->value(Json(value)); }
    bool string(string_t& value) override { return this->value(Json(std::move(value))); }
    bool binary(binary_t& value) override { return this->value(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return start(Json::object()); }
    bool start_array(std::size_t) override { return start(Json::array()); }
    bool key(string_t& key) override {
        frames_.back().key = std::move(key);
        return true;
    }
    bool end_object() override { return end(); }
    bool end_array() override { return end(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        error_ = error.what();
        return false;
    }

private:
    // Skip: a container whose content nobody reads. Build: a value kept whole. Root: the document.
    // News: the "news" array. Story, Slide, Item: one element of the array below it (an object, or an
    // array that is read as an element all the same). Slides, Items: a story's "slides", a slide's
    // "items".
    enum class Role { Skip, Build, Root, News, Story, Slides, Slide, Items, Item };
    struct Frame {
        Role role;
        Json value;  // Root, Build: the value; Story, Slide, Item: the element with its own fields
        std::string key;
        ReadSlides slides;  // a story's
        ReadButtons buttons;  // a slide's
    };

    bool isElement(Role role) const { return role == Role::Story || role == Role::Slide || role == Role::Item; }

    // The frame below the top one, which holds the array the top one's elements belong to.
    Frame& holder() { return frames_[frames_.size() - 2]; }

    // A new "news": what was read of an earlier one no longer counts.
    void newNews(bool streamed) {
        streamed_ = streamed;
        decoded_.stories.clear();
        decoded_.lines = ElementLines();
    }

    bool value(Json&& value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return true;
        }
        Frame& top = frames_.back();
        switch (top.role) {
        case Role::Skip:
            break;
        case Role::Build:
            if (top.value.is_array()) top.value.push_back(std::move(value));
            else top.value[top.key] = std::move(value);
            break;
        case Role::Root:
            if (top.value.is_object() && top.key == "news") {
                newNews(false);
                top.value["news"] = std::move(value);
            }
            break;
        case Role::News:
            addStory(value, decoded_, nullptr);
            break;
        case Role::Slides:
            addSlide(value, nullptr, holder());
            break;
        case Role::Items:
            parseSlideItem(value, holder().buttons.elements, holder().buttons.lines);
            break;
        case Role::Story:
        case Role::Slide:
        case Role::Item:
            if (top.value.is_object()) top.value[top.key] = std::move(value);
            break;
        }
        return true;
    }

    bool start(Json&& container) {
        if (frames_.empty()) {
            frames_.push_back({Role::Root, std::move(container), {}, {}, {}});
            return true;
        }
        Frame& top = frames_.back();
        const bool array = container.is_array();
        Role role = Role::Skip;
        switch (top.role) {
        case Role::Skip:
            break;
        case Role::Build:
            role = Role::Build;
            break;
        case Role::Root:
            if (top.value.is_object() && top.key == "news") {
                newNews(array);
                top.value["news"] = array ? Json::array() : Json();
                role = array ? Role::News : Role::Build;
            }
            break;
        case Role::News:
            role = Role::Story;
            break;
        case Role::Slides:
            role = Role::Slide;
            break;
        case Role::Items:
            role = Role::Item;
            break;
        case Role::Story:
        case Role::Slide:
        case Role::Item:
            if (!top.value.is_object()) break;
            // A field: its container is kept emptied, as only its kind is read, unless it holds the
            // story's slides or the slide's items, which are read as they come.
            top.value[top.key] = array ? Json::array() : Json::object();
            if (array && top.role == Role::Story && top.key == "slides") {
                top.slides = ReadSlides{{}, ElementLines::partOf(decoded_.lines)};
                role = Role::Slides;
            } else if (array && top.role == Role::Slide && top.key == "items") {
                top.buttons = ReadButtons{{}, ElementLines::partOf(decoded_.lines)};
                role = Role::Items;
            }
            break;
        }
        Frame frame{role, {}, {}, {}, {}};
        if (role == Role::Build || isElement(role)) frame.value = std::move(container);
        frames_.push_back(std::move(frame));
        return true;
    }

    bool end() {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        switch (frame.role) {
        case Role::Root:
            root_ = std::move(frame.value);
            break;
        case Role::Build: {
            Frame& top = frames_.back();
            if (top.role == Role::Root) top.value["news"] = std::move(frame.value);
            else if (top.value.is_array()) top.value.push_back(std::move(frame.value));
            else top.value[top.key] = std::move(frame.value);
            break;
        }
        case Role::Story:
            addStory(frame.value, decoded_, &frame.slides);
            break;
        case Role::Slide:
            addSlide(frame.value, &frame.buttons, holder());
            break;
        case Role::Item:
            parseSlideItem(frame.value, holder().buttons.elements, holder().buttons.lines);
            break;
        default:
            break;
        }
        return true;
    }

    // Reads one slide into the story of `story`'s frame, or its line.
    void addSlide(const Json& element, ReadButtons* buttons, Frame& story) {
        Decoded::Slide slide;
        Fault fault;
        ElementLines lines = ElementLines::partOf(story.slides.lines);
        const bool read = parseSlide(element, slide, lines, fault, buttons);
        story.slides.lines.append(std::move(lines));
        if (read)
            story.slides.elements.push_back(std::move(slide));
        else
            slideRejected(fault, story.slides.lines);
    }

    Decoded& decoded_;
    std::vector<Frame> frames_;
    Json root_;
    bool streamed_ = false;
    std::string error_;
};

// Reads the document into plain values; touches nothing of the centre, so it runs on any thread.
std::shared_ptr<Decoded> decode(const QByteArray& document) {
    auto result = std::make_shared<Decoded>();
    const std::string refusal = velmora::checkJsonDocument(std::string_view(document.constData(), document.size()));
    if (!refusal.empty()) {
        Base::Log::error(tag, QStringLiteral("parse: Error parse news: %1").arg(QString::fromStdString(refusal)));
        return result;
    }
    // A document that is no news document writes none of its elements' lines.
    const auto failed = [&result](const QString& why) {
        Base::Log::info(tag, QStringLiteral("parse: Error parse news: %1").arg(why));
        result->stories.clear();
        result->lines = ElementLines();
        return result;
    };
    NewsReader reader(*result);
    if (!Json::sax_parse(document.constData(), document.constData() + document.size(), &reader))
        return failed(QString::fromStdString(reader.error()));
    const Json* news = nullptr;
    Fault fault;
    if (!member(reader.root(), "news", news, fault)) return failed(fault.text());
    if (news->is_null()) {
        result->stories.clear();
        result->lines = ElementLines();
        return result;
    }
    if (!reader.streamed())
        for (const Json* node : elements(*news)) addStory(*node, *result, nullptr);
    result->lines.write();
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
    decoded.lines.finish();
    // The captions of a slide's buttons come from the feed: measured, slide by slide, before the
    // stories replace those shown (base/OutsideText.h). Until then the stories shown stay.
    auto kept = std::make_shared<DecodedNews>();
    kept->stories = std::move(decoded.stories);
    auto left = std::make_shared<int>(1);
    const quint64 replacement = ++replacements_;
    const auto measured = [this, kept, left, replacement] {
        if (--*left > 0 || replacement != replacements_) return;
        showStories(*kept);
    };
    namespace OutsideText = Base::OutsideText;
    for (Decoded::Story& story : kept->stories) {
        for (Decoded::Slide& slide : story.slides) {
            if (slide.buttons.empty()) continue;
            QList<OutsideText::Field> fields;
            QStringList fallback;
            for (const Decoded::Button& button : slide.buttons) {
                fields.append(OutsideText::fieldOf(QStringLiteral("button caption %1").arg(fields.size() + 1), button.text,
                                                   OutsideText::Shape::Plain));
                fallback.append(fields.last().excerpt);
            }
            ++*left;
            // The stories show once, with the captions of the first answer: their excerpts when
            // measuring them takes longer than news wait.
            OutsideText::Gauge::instance()->measure(
                OutsideText::View::SlideCaption, fields, fallback, QStringLiteral("news slide"), this,
                [&slide, measured, answered = std::make_shared<bool>(false)](const OutsideText::Verdict& verdict) {
                    if (std::exchange(*answered, true)) return;
                    for (std::size_t i = 0; i < slide.buttons.size(); ++i)
                        slide.buttons[i].text = verdict.fields.value(qsizetype(i)).value;
                    measured();
                },
                {OutsideText::Priority::Now, captionPatienceMs, {}});
        }
    }
    measured();
    return true;
}

void NewsCenter::showStories(DecodedNews& decoded) {
    Base::NotifyList::Items parsed;
    for (Decoded::Story& value : decoded.stories) {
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
        auto story = QSharedPointer<NewsFragment>::create(value.title, value.previewImage, value.url, value.timestamp,
                                                          value.id, state, std::move(slides));
        connect(story.data(), &NewsFragment::stateChanged, this, &NewsCenter::onNewsFragmentStateChanged);
        parsed.append(story);
    }
    list_->clear();
    list_->append(parsed);
    signalCounters();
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
