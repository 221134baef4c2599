// The appcast selection pass. The feed is read without namespace processing: "sparkle:" names are
// matched literally, prefix included. It is read as a stream of events, one item at a time: only
// what the selection looks at is kept, and only until the item ends.
#include "softwareupdate/Appcast.h"

#include "base/Log.h"
#include "base/Version.h"
#include "velmora/util/xml_reader.h"

#include <QUrl>

#include <boost/regex.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace SoftwareUpdate {

namespace {

bool isNewer(const QString& version, const QString& than) { return Base::Version::isLess(than, version); }

QString decoded(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

QString attribute(const velmora::xml::Attributes& attributes, std::string_view name) {
    const auto value = attributes.find(name);
    return value ? decoded(*value) : QString();
}

QString textOf(const std::optional<std::string>& element) { return element ? decoded(*element) : QString(); }

bool segmentMatches(const QString& segments, const std::optional<int>& segment) {
    if (segments.isEmpty()) return true;
    if (!segment) return false;
    static const boost::regex pattern(R"(^\d(?:\s*,\s*\d)*$)");
    const std::string text = segments.toStdString();
    if (!boost::regex_match(text, pattern)) return false;
    return segments.contains(QString::number(*segment));
}

// What the selection takes from the enclosure that matched.
struct Enclosure {
    std::optional<QString> version;  // its own "sparkle:version"; without it, the item's version
    QString minimumSystemVersion;
    QString urlLzma;
    QString md5Lzma;
    QString url;
    QString md5;
};

// One "item" as the selection reads it: of each child element, the first of its name counts (all
// "enclosure" children do). A missing element is an empty optional.
struct Item {
    std::optional<std::string> conditionalVersion;
    bool conditionalHasAttributes = false;
    bool conditionalHasOtherAttributes = false;  // one not named "sparkle:beta"
    std::optional<std::string> version;
    std::optional<std::string> title;
    std::optional<std::string> link;
    std::optional<std::string> pubDate;
    std::optional<std::string> description;
    // The first enclosure that passes every check, the newer version of one without its own
    // "sparkle:version" taken as given: when the item is looked at, its version is newer.
    std::optional<Enclosure> match;
};

// The selection pass over the reader's events: the first "channel" child of the document element
// (level 2), its "item" children (level 3) and their children (level 4).
class Selection final : public velmora::xml::Handler {
public:
    explicit Selection(const AppcastInputs& in) : in_(in), skipping_(in.silent && !in.skipVersion.isEmpty()) {}

    bool channelFound() const { return channel_ != Channel::Missing; }
    bool taken() const { return taken_; }
    const Patch& patch() const { return patch_; }

    void startElement(int depth, std::string_view name, const velmora::xml::Attributes& attributes) override {
        if (depth == 2) {
            if (channel_ == Channel::Missing && name == "channel") channel_ = Channel::Open;
        } else if (depth == 3) {
            inItem_ = channel_ == Channel::Open && !ended_ && name == "item";
            if (inItem_) item_ = {};
        } else if (depth == 4 && inItem_) {
            open(name, attributes);
        }
    }

    void endElement(int depth, std::string_view) override {
        if (depth == 4) {
            text_ = nullptr;
        } else if (depth == 3 && inItem_) {
            inItem_ = false;
            select();
        } else if (depth == 2 && channel_ == Channel::Open) {
            channel_ = Channel::Closed;
        }
    }

    void text(std::string_view piece) override {
        if (text_) text_->append(piece);
    }

private:
    enum class Channel { Missing, Open, Closed };

    void openText(std::optional<std::string>& element) {
        if (element) return;
        element.emplace();
        text_ = &*element;
    }

    void open(std::string_view name, const velmora::xml::Attributes& attributes) {
        if (name == "sparkle:conditionalVersion") {
            if (item_.conditionalVersion) return;
            item_.conditionalHasAttributes = attributes.size() > 0;
            for (std::size_t i = 0; i < attributes.size(); ++i)
                if (attributes.name(i) != "sparkle:beta") item_.conditionalHasOtherAttributes = true;
            openText(item_.conditionalVersion);
        } else if (name == "sparkle:version") {
            openText(item_.version);
        } else if (name == "title") {
            openText(item_.title);
        } else if (name == "link") {
            openText(item_.link);
        } else if (name == "pubDate") {
            openText(item_.pubDate);
        } else if (name == "description") {
            openText(item_.description);
        } else if (name == "enclosure" && !item_.match) {
            item_.match = matching(attributes);
        }
    }

    std::optional<Enclosure> matching(const velmora::xml::Attributes& attributes) const {
        const QString os = attribute(attributes, "sparkle:os");
        if (!os.isEmpty() && os != in_.buildPlatform) return std::nullopt;
        const QString runOs = attribute(attributes, "sparkle:run_os");
        if (!runOs.isEmpty() && runOs != in_.runPlatform) return std::nullopt;
        Enclosure enclosure;
        if (const auto version = attributes.find("sparkle:version")) {
            enclosure.version = decoded(*version);
            if (!isNewer(*enclosure.version, in_.appVersion)) return std::nullopt;
            if (skipping_ && !isNewer(*enclosure.version, in_.skipVersion)) return std::nullopt;
        }
        const QString minimumApp = attribute(attributes, "sparkle:minimumApplicationVersion");
        if (!minimumApp.isEmpty() && Base::Version::isLess(in_.appVersion, minimumApp)) return std::nullopt;
        if (!segmentMatches(attribute(attributes, "sparkle:segments"), in_.segment)) return std::nullopt;
        enclosure.minimumSystemVersion = attribute(attributes, "sparkle:minimumSystemVersion");
        enclosure.urlLzma = attribute(attributes, "sparkle:urlLzma");
        enclosure.md5Lzma = attribute(attributes, "sparkle:md5Lzma");
        enclosure.url = attribute(attributes, "url");
        enclosure.md5 = attribute(attributes, "md5");
        return enclosure;
    }

    // The item just read, in the walk.
    void select() {
        // Rule V: "sparkle:conditionalVersion" when usable in this pass, else "sparkle:version".
        const bool conditionalUsable = item_.conditionalVersion && !item_.conditionalHasOtherAttributes &&
                                       (in_.beta || !item_.conditionalHasAttributes);
        const std::optional<std::string>& versionElement = conditionalUsable ? item_.conditionalVersion : item_.version;
        if (!versionElement) return;
        const QString itemVersion = decoded(*versionElement);
        // Items come newest first: the first one that is not newer ends the walk.
        if (itemVersion.isEmpty() || !isNewer(itemVersion, in_.appVersion) ||
            (skipping_ && !isNewer(itemVersion, in_.skipVersion))) {
            ended_ = true;
            return;
        }
        if (!item_.match) return;
        const Enclosure& match = *item_.match;

        if (!taken_) {
            patch_.version = match.version.value_or(itemVersion);
            patch_.minimumSystemVersion = match.minimumSystemVersion;
            if (!match.urlLzma.isEmpty()) {
                patch_.autoUrl = match.urlLzma;
                patch_.hash = match.md5Lzma;
                patch_.compression = QStringLiteral("lzma");
            } else {
                patch_.autoUrl = match.url;
                patch_.hash = match.md5;
                patch_.compression = QStringLiteral("zip");
            }
            // A package that may not be fetched safely counts as no package: manual update.
            if (!patch_.autoUrl.isEmpty() && !isAllowedFeedLink(patch_.autoUrl, in_.feedUrl)) patch_.autoUrl.clear();

            patch_.manual = patch_.autoUrl.isEmpty() || in_.installNeedsRights;
            const QString link = textOf(item_.link);
            QString manualUrl = link;
            if (!manualUrl.isEmpty() && !isAllowedFeedLink(manualUrl, in_.feedUrl)) manualUrl.clear();
            const bool refusedLink = !link.isEmpty() && manualUrl.isEmpty();
            if (patch_.manual && (!item_.link || refusedLink)) return;
            patch_.manualUrl = manualUrl;
            patch_.title = textOf(item_.title);
            patch_.date = QDateTime::fromString(textOf(item_.pubDate), Qt::RFC2822Date);
            taken_ = true;
        }
        patch_.descriptions.append(textOf(item_.description));
    }

    const AppcastInputs& in_;
    const bool skipping_;
    Channel channel_ = Channel::Missing;
    bool inItem_ = false;
    bool ended_ = false;
    Item item_;
    std::string* text_ = nullptr;
    Patch patch_;
    bool taken_ = false;
};

}  // namespace

bool isAllowedFeedLink(const QString& url, const QString& feedUrl) {
    const QUrl link(url, QUrl::StrictMode);
    if (!link.isValid() || link.host().isEmpty()) return false;
    if (link.scheme() == QLatin1String("https")) return true;
    if (link.scheme() != QLatin1String("http")) return false;
    const QUrl feed(feedUrl, QUrl::StrictMode);
    return feed.scheme() == QLatin1String("http") && feed.host() == QLatin1String("127.0.0.1") &&
           link.host() == QLatin1String("127.0.0.1");
}

bool selectPatch(const QByteArray& data, const AppcastInputs& in, Patch& result, QString& error) {
    try {
        Selection selection(in);
        const velmora::xml::Outcome outcome = velmora::xml::read(
            std::string_view(data.constData(), std::size_t(data.size())), velmora::xml::Input::Declared, selection);
        // A feed the parser refuses or cannot read gives nothing of what it was reading.
        if (outcome.status != velmora::xml::Outcome::Status::Read) {
            Base::Log::error(QStringLiteral("SoftwareUpdate"),
                             QStringLiteral("appcast refused: %1").arg(QString::fromStdString(outcome.reason)));
            error = QString::fromLatin1(cantReadXml);
            return false;
        }
        // What the feed declares but the reader did not take changes what it says (a package
        // address that reads as nothing is no update).
        for (const std::string& note : outcome.notes)
            Base::Log::warning(QStringLiteral("SoftwareUpdate"),
                               QStringLiteral("appcast: %1").arg(QString::fromStdString(note)));
        if (!selection.channelFound()) {
            error = QString::fromLatin1(invalidXml);
            return false;
        }
        if (selection.taken()) result = selection.patch();
        return selection.taken();
    } catch (...) {
        error = QString::fromLatin1(xmlParseException);
        return false;
    }
}

}  // namespace SoftwareUpdate
