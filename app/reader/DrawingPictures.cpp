// The pictures a drawing is drawn without (DrawingPictures.h): its document read for the elements
// that would draw a picture, and what reaches each (its place, a <use>, a shape's fill or stroke, a
// marker, a filter), as SVG draws them and as the drawing reader does; the pictures drawn on the
// drawing's canvas; and the reader's own rules to read a picture again.
#include "app/reader/DrawingPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSvgRenderer>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtGui/private/qpaintengine_raster_p.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace PictureReader {

namespace {

// What an element is to the pictures it may draw.
enum class Kind : std::uint8_t {
    Group,        // draws what it holds where it is
    Defs,         // holds what is drawn only where referenced
    Pattern,      // drawn where a shape's fill or stroke refers to it
    Symbol,       // drawn where a <use> refers to it
    Marker,       // drawn where a shape's marker refers to it
    Filter,       // drawn where an element's filter refers to it
    NeverDrawn,   // holds nothing that is drawn as a picture (a mask, a clip, text, a style sheet)
    Image,        // <image>
    FilterImage,  // <feImage>
    Use,          // <use>
    Link,         // <a>: draws what it holds where it is; the drawing reader knows no such element,
                  // and draws what it holds as held by what holds it
    Drawing,      // a nested <svg>: draws what it holds where it is; to the drawing reader a
                  // document of its own, whose elements no <use> outside it reaches, and which a
                  // <use> does not draw
};

bool holdsOnlyWhereReferenced(Kind kind) {
    return kind == Kind::Defs || kind == Kind::Pattern || kind == Kind::Symbol || kind == Kind::Marker || kind == Kind::Filter ||
           kind == Kind::NeverDrawn;
}

Kind kindOf(QStringView name) {
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("defs"), Kind::Defs},
        {QStringLiteral("pattern"), Kind::Pattern},
        {QStringLiteral("symbol"), Kind::Symbol},
        {QStringLiteral("marker"), Kind::Marker},
        {QStringLiteral("filter"), Kind::Filter},
        {QStringLiteral("image"), Kind::Image},
        {QStringLiteral("feImage"), Kind::FilterImage},
        {QStringLiteral("use"), Kind::Use},
        {QStringLiteral("a"), Kind::Link},
        {QStringLiteral("mask"), Kind::NeverDrawn},
        {QStringLiteral("clipPath"), Kind::NeverDrawn},
        {QStringLiteral("text"), Kind::NeverDrawn},
        {QStringLiteral("textArea"), Kind::NeverDrawn},
        {QStringLiteral("linearGradient"), Kind::NeverDrawn},
        {QStringLiteral("radialGradient"), Kind::NeverDrawn},
        {QStringLiteral("style"), Kind::NeverDrawn},
        {QStringLiteral("script"), Kind::NeverDrawn},
        {QStringLiteral("title"), Kind::NeverDrawn},
        {QStringLiteral("desc"), Kind::NeverDrawn},
        {QStringLiteral("metadata"), Kind::NeverDrawn},
        {QStringLiteral("foreignObject"), Kind::NeverDrawn},
        {QStringLiteral("font"), Kind::NeverDrawn},
    };
    return kinds.value(name.toString(), Kind::Group);
}

// How an element was reached: in its place, or through <use>s of what the drawing reader draws
// (both drawn); or first through what the reader does not draw: a pattern, a symbol, a marker, a
// filter, a <use> of an <a>, a <use> into or out of a nested <svg>.
enum class Way : std::uint8_t { InPlace, Used, Pattern, Symbol, Marker, Filter, Link, NestedDrawing };
constexpr int ways = 8;

bool drawnByReader(Way way) { return way == Way::InPlace || way == Way::Used; }

// What an <image> says of its picture and its place.
struct ImageAttributes {
    QString readLink;          // its xlink:href, the reference the drawing reader reads
    bool readLinkCut = false;  // cut to linkBound (a picture's data, most likely)
    QString x, y, width, height;
};

// An element kept from the document: one that may draw a picture, hold one only where referenced,
// refer to others, or be referred to.
struct Node {
    Kind kind = Kind::Group;
    bool hidden = false;       // not displayed: itself, or what holds it below its parent
    bool holdsElements = false;
    int parent = -1;           // the nearest kept element that holds it
    int scope = -1;            // the nearest nested <svg> that holds it, or -1: the document
    int image = -1;            // an <image>'s attributes (DocumentScan::images)
    QString id;
    QString link;              // what a <use>, a picture element or a pattern refers to, as written
    QStringList references;    // the elements its paint, markers and filter refer to ("url(#id)")
    qint64 position = -1;
};

// The identifiers of the "url(#id)" references in a property's text.
void addReferences(QStringView text, QStringList& to) {
    qsizetype at = 0;
    while ((at = text.indexOf(QLatin1String("url("), at)) >= 0) {
        at += 4;
        qsizetype start = at;
        while (start < text.size() && (text[start].isSpace() || text[start] == u'\'' || text[start] == u'"')) ++start;
        if (start >= text.size() || text[start] != u'#') continue;
        qsizetype end = start + 1;
        while (end < text.size() && text[end] != u')' && text[end] != u'\'' && text[end] != u'"' && !text[end].isSpace()) ++end;
        if (end > start + 1) to.append(text.mid(start + 1, end - start - 1).toString());
        at = end;
    }
}

// A property's value in a style attribute ("a: b; c: d").
QStringView styleValue(QStringView style, QLatin1String property) {
    for (QStringView declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon > 0 && declaration.left(colon).trimmed() == property) return declaration.mid(colon + 1).trimmed();
    }
    return {};
}

// A length as the drawing reader reads one: a number, then a unit it knows (none, px, pt, pc, mm,
// cm, in, or %, taken as it is), in pixels at 90 to the inch.
struct Length {
    bool number = false;  // it begins with a number
    double value = 0;     // that number
    std::optional<double> pixels;  // where its unit is known
};

Length lengthOf(QStringView text) {
    text = text.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-')) ++end;
    const qsizetype digits = end;
    while (end < text.size() && text[end].isDigit()) ++end;
    if (end < text.size() && text[end] == u'.') {
        ++end;
        while (end < text.size() && text[end].isDigit()) ++end;
    }
    if (end == digits || (end == digits + 1 && text[digits] == u'.')) return {};
    if (end < text.size() && (text[end] == u'e' || text[end] == u'E')) {
        qsizetype exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == u'+' || text[exponent] == u'-')) ++exponent;
        if (exponent < text.size() && text[exponent].isDigit()) {
            end = exponent;
            while (end < text.size() && text[end].isDigit()) ++end;
        }
    }
    Length length;
    bool ok = false;
    length.value = text.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(length.value)) return {};
    length.number = true;
    static const std::pair<QLatin1String, double> units[] = {
        {QLatin1String(""), 1.0},       {QLatin1String("px"), 1.0},        {QLatin1String("%"), 1.0},
        {QLatin1String("pt"), 1.25},    {QLatin1String("pc"), 15.0},       {QLatin1String("mm"), 3.543307},
        {QLatin1String("cm"), 35.43307}, {QLatin1String("in"), 90.0},
    };
    const QStringView unit = text.mid(end).trimmed();
    for (const auto& [name, pixels] : units)
        if (unit == name) length.pixels = length.value * pixels;
    return length;
}

// A reference is kept to this length: a file's name is shorter, a picture's data may be megabytes,
// and is read again from the document where it is wanted whole.
constexpr qsizetype linkBound = 8192;

QString bounded(QStringView text, bool* cut = nullptr) {
    if (cut) *cut = text.size() > linkBound;
    return text.left(linkBound).toString();
}

// A document's chunks as a device, read on from where the last read ended. (Data added to a stream
// reader a chunk at a time is read again from the start of the token it ends in: a comment of 200 MB
// took minutes.)
class ChunksDevice final : public QIODevice {
public:
    explicit ChunksDevice(DocumentChunks chunks) : chunks_(std::move(chunks)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 length) override {
        if (at_ >= chunk_.size()) {
            chunk_ = ended_ ? QByteArray() : chunks_();
            at_ = 0;
            if (chunk_.isEmpty()) {
                ended_ = true;
                return -1;
            }
        }
        const qint64 given = std::min<qint64>(length, chunk_.size() - at_);
        std::memcpy(data, chunk_.constData() + at_, std::size_t(given));
        at_ += given;
        return given;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    DocumentChunks chunks_;
    QByteArray chunk_;
    qsizetype at_ = 0;
    bool ended_ = false;
};

// The tokens of a document, read as the drawing reader reads one, to `take` until it answers false.
// What the reader finds wrong ends the document for the drawing reader too.
void readTokens(const Document& document, const std::function<bool(QXmlStreamReader&, QXmlStreamReader::TokenType)>& take) {
    ChunksDevice device(document());
    QXmlStreamReader reader(&device);
    // A prefix need not be declared.
    reader.setNamespaceProcessing(false);
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError() || token == QXmlStreamReader::EndDocument || !take(reader, token)) return;
    }
}

// The name the drawing reader reads an image element's picture by: its data, or a file's name, a
// relative one in the folder of the document's file.
QString sourceOf(const QString& readLink, const QString& folder) {
    const QString read = readLink.trimmed();
    if (read.startsWith(QLatin1String("data")) || folder.isEmpty() || !QUrl(read).isRelative()) return read;
    return folder + u'/' + read;
}

// A document read for its elements, with a few counters and the kept elements; a style sheet's text
// up to a bound, for the patterns, markers and filters it refers to.
class DocumentScan {
public:
    void read(const Document& document) {
        readTokens(document, [this](QXmlStreamReader& reader, QXmlStreamReader::TokenType token) {
            if (token == QXmlStreamReader::StartElement) start(reader);
            else if (token == QXmlStreamReader::EndElement && !open_.empty()) open_.pop_back();
            else if (token == QXmlStreamReader::Characters && !open_.empty() && open_.back().styleSheet &&
                     styleSheet_.size() < styleSheetBound)
                styleSheet_ += reader.text();
            return true;
        });
        addReferences(styleSheet_, sheetReferences_);
    }

    std::vector<Node> nodes;
    std::vector<ImageAttributes> images;
    const QStringList& sheetReferences() const { return sheetReferences_; }

private:
    static constexpr qsizetype styleSheetBound = 4 << 20;

    struct Open {
        int kept;         // this element's node, or -1
        int nearest;      // the nearest kept element, this one or one holding it
        int scope;        // the nearest nested <svg>, this one or one holding it, or -1
        bool hidden;      // not displayed, here or above, below the nearest kept element
        bool styleSheet;
    };

    void start(const QXmlStreamReader& reader) {
        const bool root = open_.empty();
        const Open above = root ? Open{-1, -1, -1, false, false} : open_.back();
        if (above.kept >= 0) nodes[std::size_t(above.kept)].holdsElements = true;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QStringView style = attributes.value(QLatin1String("style"));
        const auto property = [&](QLatin1String name) {
            const QStringView inStyle = styleValue(style, name);
            return inStyle.isEmpty() ? attributes.value(name).trimmed() : inStyle;
        };
        const bool hidden = property(QLatin1String("display")) == QLatin1String("none") ||
                            property(QLatin1String("visibility")) == QLatin1String("hidden") ||
                            property(QLatin1String("visibility")) == QLatin1String("collapse");
        Node node;
        node.kind = kindOf(reader.name());
        if (!root && reader.name() == QLatin1String("svg")) node.kind = Kind::Drawing;
        node.id = attributes.value(QLatin1String("id")).toString();
        if (node.id.isEmpty()) node.id = attributes.value(QLatin1String("xml:id")).toString();
        for (const char* name : {"fill", "stroke", "marker-start", "marker-mid", "marker-end", "filter"})
            addReferences(attributes.value(QLatin1String(name)), node.references);
        addReferences(style, node.references);
        const bool keep = node.kind != Kind::Group || !node.id.isEmpty() || !node.references.isEmpty();
        if (!keep) {
            open_.push_back({-1, above.nearest, above.scope, above.hidden || hidden, false});
            return;
        }
        node.parent = above.nearest;
        node.scope = above.scope;
        node.hidden = above.hidden || hidden;
        node.position = reader.characterOffset();
        // The reference as written: in the XLink namespace (by its usual prefix or another), or SVG 2's.
        for (const QXmlStreamAttribute& attribute : attributes)
            if (attribute.name() == QLatin1String("href") && (node.link.isEmpty() || attribute.qualifiedName() == QLatin1String("xlink:href")))
                node.link = bounded(attribute.value());
        if (node.kind == Kind::Image) {
            ImageAttributes image;
            image.readLink = bounded(attributes.value(QLatin1String("xlink:href")), &image.readLinkCut);
            image.x = attributes.value(QLatin1String("x")).toString();
            image.y = attributes.value(QLatin1String("y")).toString();
            image.width = attributes.value(QLatin1String("width")).toString();
            image.height = attributes.value(QLatin1String("height")).toString();
            node.image = int(images.size());
            images.push_back(std::move(image));
        }
        nodes.push_back(std::move(node));
        const int index = int(nodes.size()) - 1;
        open_.push_back({index, index, nodes.back().kind == Kind::Drawing ? index : above.scope, false,
                         reader.name() == QLatin1String("style")});
    }

    std::vector<Open> open_;
    QString styleSheet_;
    QStringList sheetReferences_;
};

// What reaches each kept element, as SVG draws a document: its place (nothing above it holding it
// only where referenced, or hiding it), and the elements that refer to what holds it, each way it is
// reached (an element drawn in its place may be drawn through a pattern too). Each element is
// reached at most once in each way, and what it holds is gone through then and only then: an element
// found reached so already holds nothing that is not, so the walk passes over it. So the walk's work
// is a few steps for each element and each way, however the references nest or chain, and it keeps
// its place in lists of its own, never on the stack.
class Reach {
public:
    explicit Reach(const DocumentScan& scan) : nodes_(scan.nodes), reached_(nodes_.size(), 0), entered_(nodes_.size(), 0), end_(nodes_.size()) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            end_[i] = int(i) + 1;
            if (!nodes_[i].id.isEmpty()) ids_.insert(nodes_[i].id, int(i));
        }
        for (std::size_t i = nodes_.size(); i-- > 0;)
            if (nodes_[i].parent >= 0) end_[std::size_t(nodes_[i].parent)] = std::max(end_[std::size_t(nodes_[i].parent)], end_[i]);
        spread(-1, Way::InPlace);
        // A style sheet's paint may be any element's.
        for (const QString& id : scan.sheetReferences()) followPaint(id, Way::InPlace);
        while (!queue_.empty()) {
            const auto [node, way] = queue_.back();
            queue_.pop_back();
            const Node& from = nodes_[std::size_t(node)];
            if (from.kind == Kind::Use) followUse(node, way);
            for (const QString& id : from.references) followPaint(id, way);
        }
    }

    // Whether the element was reached in `way`.
    bool reached(std::size_t node, Way way) const { return reached_[node] & bit(way); }

private:
    static std::uint8_t bit(Way way) { return std::uint8_t(1u << unsigned(way)); }
    static_assert(ways <= 8);

    static bool passedOver(const Node& node) { return node.hidden || holdsOnlyWhereReferenced(node.kind); }

    int target(QStringView id) const { return ids_.value(id.toString(), -1); }

    // False where the element was reached in `way` before.
    bool reach(int node, Way way) {
        std::uint8_t& reached = reached_[std::size_t(node)];
        if (reached & bit(way)) return false;
        reached |= bit(way);
        queue_.emplace_back(node, way);
        return true;
    }
    // False where what the element holds was gone through in `way` before.
    bool enter(int node, Way way) {
        std::uint8_t& entered = entered_[std::size_t(node)];
        if (entered & bit(way)) return false;
        entered |= bit(way);
        return true;
    }

    // What `holder` holds (the whole document for -1), reached in `way`, in the document's order:
    // all but what lies in an element that holds it only where referenced or hides it. Through a
    // <use>, a nested <svg> is not drawn by the drawing reader, nor anything it holds.
    void spread(int holder, Way way) {
        const int end = holder < 0 ? int(nodes_.size()) : end_[std::size_t(holder)];
        int nestedEnd = -1;  // while below this, what is held lies in a nested <svg> a <use> draws
        for (int inside = holder + 1; inside < end;) {
            if (inside >= nestedEnd) nestedEnd = -1;
            const Node& node = nodes_[std::size_t(inside)];
            Way here = nestedEnd >= 0 ? Way::NestedDrawing : way;
            if (here == Way::Used && node.kind == Kind::Drawing) {
                here = Way::NestedDrawing;
                nestedEnd = end_[std::size_t(inside)];
            }
            if (passedOver(node) || !reach(inside, here)) {
                inside = end_[std::size_t(inside)];
                continue;
            }
            ++inside;
        }
    }

    // A <use> reached in `way`: what it refers to in the document, with what that holds. The
    // drawing reader draws no symbol, no <a> (to it no element), no nested <svg>, and no element of
    // a nested <svg> from outside it or of the document from inside one.
    void followUse(int use, Way way) {
        const Node& from = nodes_[std::size_t(use)];
        const QString link = from.link.trimmed();
        if (!link.startsWith(u'#')) return;
        const int found = target(QStringView(link).mid(1));
        if (found < 0) return;
        const Node& node = nodes_[std::size_t(found)];
        Way through = Way::Used;
        if (node.kind == Kind::Symbol) through = Way::Symbol;
        else if (holdsOnlyWhereReferenced(node.kind)) return;
        else if (node.kind == Kind::Link) through = Way::Link;
        else if (node.kind == Kind::Drawing || node.scope != from.scope) through = Way::NestedDrawing;
        const Way reached = drawnByReader(way) ? through : way;
        if (node.kind == Kind::Symbol) {
            if (enter(found, reached)) spread(found, reached);
            return;
        }
        if (node.hidden) return;
        if (reach(found, reached)) spread(found, reached);
    }

    // A paint, a marker or a filter of an element reached in `way`: what it holds. A pattern that
    // holds nothing draws what the pattern it refers to holds, along a chain of any length.
    void followPaint(QStringView id, Way way) {
        int found = target(id);
        if (found < 0) return;
        Way through;
        switch (nodes_[std::size_t(found)].kind) {
        case Kind::Pattern: through = Way::Pattern; break;
        case Kind::Marker: through = Way::Marker; break;
        case Kind::Filter: through = Way::Filter; break;
        default: return;
        }
        const Way reached = drawnByReader(way) ? through : way;
        while (enter(found, reached)) {
            const Node& node = nodes_[std::size_t(found)];
            const QString link = node.link.trimmed();
            if (node.kind != Kind::Pattern || node.holdsElements || !link.startsWith(u'#')) {
                spread(found, reached);
                return;
            }
            found = target(QStringView(link).mid(1));
            if (found < 0 || nodes_[std::size_t(found)].kind != Kind::Pattern) return;
        }
    }

    const std::vector<Node>& nodes_;
    QHash<QString, int> ids_;
    std::vector<std::uint8_t> reached_;  // a bit for each way it was reached
    std::vector<std::uint8_t> entered_;  // a bit for each way what it holds was gone through as referenced
    std::vector<int> end_;               // past the last element it holds
    std::vector<std::pair<int, Way>> queue_;
};

QString notDrawnBy(const char* what) {
    return QStringLiteral("%1, which the drawing reader does not draw").arg(QLatin1String(what));
}

}  // namespace

std::vector<DrawingPicture> drawingPictures(const Document& document, const QString& file) {
    DocumentScan scan;
    scan.read(document);
    const Reach reach(scan);
    const QString folder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    std::vector<DrawingPicture> pictures;
    for (std::size_t i = 0; i < scan.nodes.size(); ++i) {
        const Node& node = scan.nodes[i];
        std::vector<Way> reached;
        for (int way = 0; way < ways; ++way)
            if (reach.reached(i, Way(way))) reached.push_back(Way(way));
        if (reached.empty()) continue;
        const QString link = node.link.trimmed();
        DrawingPicture picture;
        picture.reference = node.link;
        picture.position = node.position;
        const auto leftOut = [](DrawingPicture& picture, const QString& why) {
            picture.leftOut = std::pair{LeftOutReason::NotDrawn, why};
        };
        if (node.kind == Kind::Use) {
            // A <use> of another file's element, however it is reached.
            if (link.isEmpty() || link.startsWith(u'#')) continue;
            picture.element = QStringLiteral("use");
            leftOut(picture, notDrawnBy("a part of another file"));
            pictures.push_back(std::move(picture));
        } else if (node.kind == Kind::FilterImage) {
            // A filter's picture; one of an element of the document is no picture.
            if (link.isEmpty() || link.startsWith(u'#')) continue;
            picture.element = QStringLiteral("feImage");
            leftOut(picture, notDrawnBy("a filter's picture"));
            pictures.push_back(std::move(picture));
        } else if (node.kind == Kind::Image) {
            picture.element = QStringLiteral("image");
            const ImageAttributes& image = scan.images[std::size_t(node.image)];
            const Length width = lengthOf(image.width);
            const Length height = lengthOf(image.height);
            // A width or height of 0 or less draws nothing anywhere.
            if ((width.number && width.value <= 0) || (height.number && height.value <= 0)) continue;
            // A reference cut short is read whole again where it is wanted.
            if (!image.readLinkCut) picture.source = sourceOf(image.readLink, folder);
            picture.bounds = QRectF(lengthOf(image.x).value, lengthOf(image.y).value, width.pixels.value_or(0), height.pixels.value_or(0));
            // Drawn where the drawing reader draws it (in its place, through <use>s), once; and
            // once more for each other way it is drawn, each of which the reader does not draw.
            bool drawn = false;
            for (const Way way : reached) {
                DrawingPicture copy = picture;
                switch (way) {
                case Way::InPlace:
                case Way::Used:
                    if (std::exchange(drawn, true)) continue;
                    if (image.readLink.trimmed().isEmpty())
                        leftOut(copy, QStringLiteral("no xlink:href, the reference the drawing reader reads"));
                    else if (!width.pixels || !height.pixels)
                        leftOut(copy, QStringLiteral("no width and height greater than 0"));
                    break;
                case Way::Pattern: leftOut(copy, notDrawnBy("held by a pattern")); break;
                case Way::Symbol: leftOut(copy, notDrawnBy("held by a symbol")); break;
                case Way::Marker: leftOut(copy, notDrawnBy("held by a marker")); break;
                case Way::Filter: leftOut(copy, notDrawnBy("held by a filter")); break;
                case Way::Link: leftOut(copy, notDrawnBy("drawn by a <use> of an <a> element")); break;
                case Way::NestedDrawing: leftOut(copy, notDrawnBy("drawn by a <use> into or out of a nested <svg>")); break;
                }
                pictures.push_back(std::move(copy));
            }
        }
    }
    return pictures;
}

// The raster engine a QImage paints with, keeping the pictures drawn with it.
class PictureCanvas::Engine final : public QRasterPaintEngine {
public:
    explicit Engine(QPaintDevice* device) : QRasterPaintEngine(device) {}

    void drawImage(const QPointF& at, const QImage& picture) override {
        drawn.push_back({QRectF(at, QSizeF(picture.size())), picture.cacheKey()});
        QRasterPaintEngine::drawImage(at, picture);
    }
    void drawImage(const QRectF& bounds, const QImage& picture, const QRectF& source, Qt::ImageConversionFlags flags) override {
        drawn.push_back({bounds, picture.cacheKey()});
        QRasterPaintEngine::drawImage(bounds, picture, source, flags);
    }

    std::vector<Drawn> drawn;
};

PictureCanvas::PictureCanvas(QImage&& image) : QImage(std::move(image)) {}

PictureCanvas::~PictureCanvas() = default;

QPaintEngine* PictureCanvas::paintEngine() const {
    if (!engine_) engine_ = std::make_unique<Engine>(const_cast<PictureCanvas*>(this));
    return engine_.get();
}

std::vector<PictureCanvas::Drawn> PictureCanvas::drawn() const { return engine_ ? engine_->drawn : std::vector<Drawn>(); }

namespace {

// Where a picture is drawn, as a key: the same numbers the drawing reader read, to a small fraction.
using BoundsKey = std::array<qint64, 4>;

BoundsKey keyOf(const QRectF& bounds) {
    const auto key = [](double value) { return std::isfinite(value) ? qint64(std::llround(value * 1024)) : std::numeric_limits<qint64>::min(); };
    return {key(bounds.x()), key(bounds.y()), key(bounds.width()), key(bounds.height())};
}

struct BoundsHash {
    std::size_t operator()(const BoundsKey& key) const {
        std::size_t hash = 0;
        for (const qint64 part : key) hash = hash * 1000003u ^ std::hash<qint64>()(part);
        return hash;
    }
};

QString cleanName(const QString& name) { return QDir::cleanPath(name); }

// The count of what a drawing was drawn without, each drawing it opened counted once from its own
// document, however many times and along however long a chain the drawing reader opened it.
class Tally {
public:
    Tally(const QString& drawing, const Document& document, const std::vector<DrawingFolder::Refusal>& refusals,
          const std::vector<DrawingFolder::OpenedDrawing>& opened)
        : drawing_(drawing), document_(document), opened_(opened) {
        // The drawings opened, by name: where the document asked for each, and which asked for
        // which (an opening is always asked for by an earlier one).
        std::vector<QString> names;
        names.reserve(opened_.size());
        for (std::size_t index = 0; index < opened_.size(); ++index) {
            const DrawingFolder::OpenedDrawing& drawing = opened_[index];
            names.push_back(cleanName(drawing.file));
            if (!firstOpening_.contains(names.back())) firstOpening_.insert(names.back(), index);
            if (drawing.within < 0) {
                if (!openedAt_.contains(drawing.position)) openedAt_.insert(drawing.position, names.back());
            } else if (std::size_t(drawing.within) < index) {
                openedFrom_.insert({names[std::size_t(drawing.within)], names.back()});
            }
        }
        for (const DrawingFolder::Refusal& refusal : refusals) {
            if (refusal.within < 0) {
                if (refusal.position >= 0 && !refusedAt_.contains(refusal.position)) refusedAt_.insert(refusal.position, &refusal);
            } else if (std::size_t(refusal.within) < names.size()) {
                const QPair<QString, QString> key{names[std::size_t(refusal.within)], cleanName(refusal.file)};
                if (!refusedWithin_.contains(key)) refusedWithin_.insert(key, &refusal);
            }
        }
    }

    // The document's own pictures: what is left out of the reader's canvas, by where the folder's
    // refusals came from and by what was drawn on the canvas; then the drawings it drew.
    void document(const std::vector<DrawingPicture>& pictures, const std::vector<PictureCanvas::Drawn>& drawn) {
        // The pictures drawn at each place, against those the document draws there.
        std::unordered_map<BoundsKey, QSet<qint64>, BoundsHash> drawnAt;
        for (const PictureCanvas::Drawn& picture : drawn) drawnAt[keyOf(picture.bounds)].insert(picture.picture);
        std::unordered_map<BoundsKey, int, BoundsHash> wantedAt;
        std::vector<const DrawingFolder::Refusal*> refusedOf(pictures.size(), nullptr);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i].leftOut) continue;
            refusedOf[i] = refusedAt_.value(pictures[i].position, nullptr);
            if (!refusedOf[i]) ++wantedAt[keyOf(pictures[i].bounds)];
        }
        // Fewer drawn at a place than the document draws there: each read again, which tells one
        // that cannot be read from one hidden.
        std::vector<std::size_t> doubtful;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i].leftOut || refusedOf[i]) continue;
            const BoundsKey at = keyOf(pictures[i].bounds);
            const auto drawnHere = drawnAt.find(at);
            const qsizetype drawnCount = drawnHere == drawnAt.end() ? 0 : drawnHere->second.size();
            if (drawnCount < wantedAt[at]) doubtful.push_back(i);
        }
        const std::vector<bool> read = readable(pictures, doubtful, document_, drawing_);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const DrawingPicture& picture = pictures[i];
            const QString what = describe(picture, {});
            if (picture.leftOut) add(picture.leftOut->first, what, picture.leftOut->second);
            else if (refusedOf[i]) add(refusedOf[i]->reason, what, refusedOf[i]->why);
            else if (!read[i]) add(LeftOutReason::NotDrawn, what, damaged());
            else if (const auto opened = openedAt_.constFind(picture.position); opened != openedAt_.constEnd()) count(*opened, {});
        }
        // Then the drawings they drew, and those drawn in them, each once, in the order found.
        for (std::size_t next = 0; next < toCount_.size(); ++next) {
            const auto [name, within] = toCount_[next];
            drawingOpened(name, within);
        }
    }

    std::vector<LeftOutPicture> leftOut;

private:
    static QString damaged() { return QStringLiteral("damaged, or of no format read"); }

    static QString describe(const DrawingPicture& picture, const QStringList& within) {
        QString what = QStringLiteral("<%1> \"%2\"").arg(picture.element, picture.reference);
        for (const QString& drawing : within) what += QStringLiteral(" in \"%1\"").arg(drawing);
        return what;
    }

    void add(LeftOutReason reason, const QString& what, const QString& why) { leftOut.push_back({reason, what, why}); }

    // A drawing opened as a picture, to be counted once: `within`, the drawings it was found in.
    void count(const QString& name, const QStringList& within) {
        if (counted_.contains(name)) return;
        counted_.insert(name);
        toCount_.emplace_back(name, within);
    }

    // A drawing opened as a picture and drawn: its pictures, from its own document, by the names
    // its openings were refused and by reading each again (what it drew is not seen).
    void drawingOpened(const QString& name, QStringList within) {
        const DrawingFolder::OpenedDrawing& drawing = opened_[firstOpening_.value(name)];
        within.prepend(QFileInfo(drawing.file).fileName());
        const std::vector<DrawingPicture> pictures = drawingPictures(drawing.document, drawing.file);
        std::vector<const DrawingFolder::Refusal*> refusedOf(pictures.size(), nullptr);
        std::vector<std::size_t> doubtful;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i].leftOut) continue;
            refusedOf[i] = refusedWithin_.value({name, cleanName(pictures[i].source)}, nullptr);
            if (!refusedOf[i]) doubtful.push_back(i);
        }
        const std::vector<bool> read = readable(pictures, doubtful, drawing.document, drawing.file);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const DrawingPicture& picture = pictures[i];
            const QString what = describe(picture, within);
            if (picture.leftOut) add(picture.leftOut->first, what, picture.leftOut->second);
            else if (refusedOf[i]) add(refusedOf[i]->reason, what, refusedOf[i]->why);
            else if (!read[i]) add(LeftOutReason::NotDrawn, what, damaged());
            else if (const QString source = cleanName(picture.source); openedFrom_.contains({name, source})) count(source, within);
        }
    }

    // Which of the image elements `wanted` of `pictures` (of `document`, read from `file`) the
    // drawing reader reads the picture of; those whose reference was too long to keep are taken in
    // one more reading of the document, each read as it comes.
    std::vector<bool> readable(const std::vector<DrawingPicture>& pictures, const std::vector<std::size_t>& wanted,
                               const Document& document, const QString& file) {
        std::vector<bool> read(pictures.size(), true);
        QHash<qint64, std::vector<std::size_t>> cut;
        for (const std::size_t i : wanted) {
            if (pictures[i].source.isEmpty()) cut[pictures[i].position].push_back(i);
            else read[i] = reads(pictures[i].source);
        }
        if (cut.isEmpty()) return read;
        const QString folder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
        readTokens(document, [&](QXmlStreamReader& reader, QXmlStreamReader::TokenType token) {
            if (token != QXmlStreamReader::StartElement) return true;
            const auto found = cut.constFind(reader.characterOffset());
            if (found == cut.constEnd()) return true;
            const bool readsIt = readsPicture(sourceOf(reader.attributes().value(QLatin1String("xlink:href")).toString(), folder));
            for (const std::size_t i : *found) read[i] = readsIt;
            cut.erase(found);
            return !cut.isEmpty();
        });
        return read;
    }

    // Whether the drawing reader reads the picture of `source` (data, or a file's name), once for
    // each: a drawing it opened, by its document alone; any other in a document of its own, under the
    // drawing's folder.
    bool reads(const QString& source) {
        if (const auto known = read_.constFind(source); known != read_.constEnd()) return *known;
        const auto opened = firstOpening_.constFind(cleanName(source));
        const bool readsIt = opened != firstOpening_.constEnd() ? readsAlone(opened_[*opened].document) : readsPicture(source);
        read_.insert(source, readsIt);
        return readsIt;
    }

    // Whether the drawing reader reads a drawing's document as a picture, the pictures it draws
    // left aside (they are counted of their own): so a drawing of a chain of drawings is read
    // once, not once for each below it.
    static bool readsAlone(const Document& document) {
        const DrawingFolder noFiles{QString()};
        ChunksDevice device(document());
        QXmlStreamReader reader(&device);
        QSvgRenderer renderer;
        return renderer.load(&reader) && !renderer.defaultSize().isEmpty();
    }

    bool readsPicture(const QString& source) {
        if (!folder_) folder_ = std::make_unique<DrawingFolder>(drawing_);
        QByteArray alone;
        QXmlStreamWriter writer(&alone);
        writer.writeStartElement(QStringLiteral("svg"));
        writer.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
        writer.writeAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
        writer.writeAttribute(QStringLiteral("width"), QStringLiteral("1"));
        writer.writeAttribute(QStringLiteral("height"), QStringLiteral("1"));
        writer.writeStartElement(QStringLiteral("image"));
        writer.writeAttribute(QStringLiteral("id"), QStringLiteral("picture"));
        writer.writeAttribute(QStringLiteral("width"), QStringLiteral("1"));
        writer.writeAttribute(QStringLiteral("height"), QStringLiteral("1"));
        writer.writeAttribute(QStringLiteral("xlink:href"), source);
        writer.writeEndElement();
        writer.writeEndElement();
        QSvgRenderer renderer;
        QXmlStreamReader reader(alone);
        return renderer.load(&reader) && renderer.elementExists(QStringLiteral("picture"));
    }

    const QString drawing_;
    const Document& document_;
    const std::vector<DrawingFolder::OpenedDrawing>& opened_;
    QHash<QString, std::size_t> firstOpening_;                  // by name
    QHash<qint64, QString> openedAt_;                          // asked for by the document, where
    QSet<QPair<QString, QString>> openedFrom_;                 // asked for by a drawing opened
    QHash<qint64, const DrawingFolder::Refusal*> refusedAt_;   // asked for by the document, where
    QHash<QPair<QString, QString>, const DrawingFolder::Refusal*> refusedWithin_;  // by a drawing opened
    QSet<QString> counted_;
    std::vector<std::pair<QString, QStringList>> toCount_;
    QHash<QString, bool> read_;
    std::unique_ptr<DrawingFolder> folder_;
};

}  // namespace

std::vector<LeftOutPicture> picturesLeftOut(const QString& drawing, const Document& document,
                                            const std::vector<DrawingPicture>& pictures,
                                            const std::vector<PictureCanvas::Drawn>& drawn,
                                            const std::vector<DrawingFolder::Refusal>& refusals,
                                            const std::vector<DrawingFolder::OpenedDrawing>& opened) {
    Tally tally(drawing, document, refusals, opened);
    tally.document(pictures, drawn);
    return std::move(tally.leftOut);
}

}  // namespace PictureReader
