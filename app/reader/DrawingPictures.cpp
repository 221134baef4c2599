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
#include <deque>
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

// How an element was reached: in its place and through <use>s, as the drawing reader draws it, or
// first through what the reader does not draw.
enum class Way : std::uint8_t { Drawn, Pattern, Symbol, Marker, Filter, None };

// An element kept from the document: one that may draw a picture, hold one only where referenced,
// refer to others, or be referred to.
struct Node {
    Kind kind = Kind::Group;
    int parent = -1;           // the nearest kept element that holds it
    bool hidden = false;       // not displayed: itself, or what holds it below its parent
    bool holdsElements = false;
    QString id;
    QString link;              // what a <use>, a picture element or a pattern refers to, as written
    QString readLink;          // an <image>'s xlink:href, the reference the drawing reader reads
    bool readLinkCut = false;  // cut to linkBound (a picture's data, most likely)
    QStringList references;    // the elements its paint, markers and filter refer to ("url(#id)")
    QString x, y, width, height;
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
    const QStringList& sheetReferences() const { return sheetReferences_; }

private:
    static constexpr qsizetype styleSheetBound = 4 << 20;

    struct Open {
        int kept;         // this element's node, or -1
        int nearest;      // the nearest kept element, this one or one holding it
        bool hidden;      // not displayed, here or above, below the nearest kept element
        bool styleSheet;
    };

    void start(const QXmlStreamReader& reader) {
        const Open above = open_.empty() ? Open{-1, -1, false, false} : open_.back();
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
        node.id = attributes.value(QLatin1String("id")).toString();
        if (node.id.isEmpty()) node.id = attributes.value(QLatin1String("xml:id")).toString();
        for (const char* name : {"fill", "stroke", "marker-start", "marker-mid", "marker-end", "filter"})
            addReferences(attributes.value(QLatin1String(name)), node.references);
        addReferences(style, node.references);
        const bool keep = node.kind != Kind::Group || !node.id.isEmpty() || !node.references.isEmpty();
        if (!keep) {
            open_.push_back({-1, above.nearest, above.hidden || hidden, false});
            return;
        }
        node.parent = above.nearest;
        node.hidden = above.hidden || hidden;
        node.position = reader.characterOffset();
        // The reference as written: in the XLink namespace (by its usual prefix or another), or SVG 2's.
        for (const QXmlStreamAttribute& attribute : attributes)
            if (attribute.name() == QLatin1String("href") && (node.link.isEmpty() || attribute.qualifiedName() == QLatin1String("xlink:href")))
                node.link = bounded(attribute.value());
        if (node.kind == Kind::Image) {
            node.readLink = bounded(attributes.value(QLatin1String("xlink:href")), &node.readLinkCut);
            node.x = attributes.value(QLatin1String("x")).toString();
            node.y = attributes.value(QLatin1String("y")).toString();
            node.width = attributes.value(QLatin1String("width")).toString();
            node.height = attributes.value(QLatin1String("height")).toString();
        }
        nodes.push_back(std::move(node));
        const int index = int(nodes.size()) - 1;
        open_.push_back({index, index, false, reader.name() == QLatin1String("style")});
    }

    std::vector<Open> open_;
    QString styleSheet_;
    QStringList sheetReferences_;
};

// What reaches each kept element, as SVG draws a document: its place (nothing above it holding it
// only where referenced, or hiding it), and the elements that refer to what holds it, the drawing
// reader's own way (its place and <use>s of what is not a symbol) before any other.
class Reach {
public:
    explicit Reach(const DocumentScan& scan) : scan_(scan), nodes_(scan.nodes), way_(nodes_.size(), Way::None), end_(nodes_.size()) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            end_[i] = int(i) + 1;
            if (!nodes_[i].id.isEmpty()) ids_.insert(nodes_[i].id, int(i));
        }
        for (std::size_t i = nodes_.size(); i-- > 0;)
            if (nodes_[i].parent >= 0) end_[std::size_t(nodes_[i].parent)] = std::max(end_[std::size_t(nodes_[i].parent)], end_[i]);
        // First the drawing reader's way, then every other from what it reached.
        for (const bool readersWay : {true, false}) {
            entered_.assign(nodes_.size(), false);
            if (readersWay) {
                for (std::size_t i = 0; i < nodes_.size(); ++i)
                    if (reaches(-1, int(i))) reach(int(i), Way::Drawn);
            } else {
                for (std::size_t i = 0; i < nodes_.size(); ++i)
                    if (way_[i] != Way::None) queue_.push_back(int(i));
                for (const QString& id : scan_.sheetReferences()) follow(id, Way::Drawn, readersWay);
            }
            while (!queue_.empty()) {
                const int node = queue_.front();
                queue_.pop_front();
                const Node& from = nodes_[std::size_t(node)];
                const Way way = way_[std::size_t(node)];
                if (from.kind == Kind::Use && from.link.trimmed().startsWith(u'#')) follow(from.link.trimmed().mid(1), way, readersWay, true);
                if (!readersWay)
                    for (const QString& id : from.references) follow(id, way, readersWay);
            }
        }
    }

    // How the element was reached; None where nothing draws it.
    Way way(std::size_t node) const { return way_[node]; }

private:
    // Whether `node` lies in `holder` (or, for -1, the document) with nothing between holding it
    // only where referenced or hiding it.
    bool reaches(int holder, int node) const {
        for (int at = node; at != holder; at = nodes_[std::size_t(at)].parent) {
            if (at < 0) return false;
            const Node& between = nodes_[std::size_t(at)];
            if (between.hidden || holdsOnlyWhereReferenced(between.kind)) return false;
        }
        return true;
    }
    void reach(int node, Way way) {
        if (way_[std::size_t(node)] != Way::None) return;
        way_[std::size_t(node)] = way;
        queue_.push_back(node);
    }
    // What a reference of an element reached by `way` reaches: a <use>'s element (a symbol's
    // content), a paint's pattern, a marker or a filter, with what each holds.
    void follow(const QString& id, Way way, bool readersWay, bool fromUse = false) {
        const auto found = ids_.constFind(id);
        if (found == ids_.constEnd()) return;
        const int target = *found;
        const Node& node = nodes_[std::size_t(target)];
        Way through = Way::None;
        if (fromUse) {
            if (node.kind == Kind::Symbol) through = Way::Symbol;
            else if (!holdsOnlyWhereReferenced(node.kind)) through = Way::Drawn;
        } else {
            if (node.kind == Kind::Pattern) through = Way::Pattern;
            else if (node.kind == Kind::Marker) through = Way::Marker;
            else if (node.kind == Kind::Filter) through = Way::Filter;
        }
        if (through == Way::None) return;
        const Way reached = way == Way::Drawn ? through : way;
        if (readersWay && reached != Way::Drawn) return;
        if (entered_[std::size_t(target)]) return;
        entered_[std::size_t(target)] = true;
        if (node.hidden && through == Way::Drawn) return;
        if (through == Way::Drawn) reach(target, reached);
        for (int inside = target + 1; inside < end_[std::size_t(target)]; ++inside)
            if (reaches(target, inside)) reach(inside, reached);
        // A pattern that holds nothing draws what the pattern it refers to holds.
        if (node.kind == Kind::Pattern && !node.holdsElements && node.link.trimmed().startsWith(u'#'))
            follow(node.link.trimmed().mid(1), way, readersWay);
    }

    const DocumentScan& scan_;
    const std::vector<Node>& nodes_;
    QHash<QString, int> ids_;
    std::vector<Way> way_;
    std::vector<int> end_;
    std::vector<bool> entered_;
    std::deque<int> queue_;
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
        const Way way = reach.way(i);
        if (way == Way::None) continue;
        const QString link = node.link.trimmed();
        DrawingPicture picture;
        picture.reference = node.link;
        picture.position = node.position;
        const auto leftOut = [&picture](const QString& why) { picture.leftOut = std::pair{LeftOutReason::NotDrawn, why}; };
        if (node.kind == Kind::Use) {
            // A <use> of another file's element.
            if (link.isEmpty() || link.startsWith(u'#')) continue;
            picture.element = QStringLiteral("use");
            leftOut(notDrawnBy("a part of another file"));
        } else if (node.kind == Kind::FilterImage) {
            // A filter's picture; one of an element of the document is no picture.
            if (link.isEmpty() || link.startsWith(u'#')) continue;
            picture.element = QStringLiteral("feImage");
            leftOut(notDrawnBy("a filter's picture"));
        } else if (node.kind == Kind::Image) {
            picture.element = QStringLiteral("image");
            const Length width = lengthOf(node.width);
            const Length height = lengthOf(node.height);
            // A width or height of 0 or less draws nothing anywhere.
            if ((width.number && width.value <= 0) || (height.number && height.value <= 0)) continue;
            if (way == Way::Pattern) leftOut(notDrawnBy("held by a pattern"));
            else if (way == Way::Symbol) leftOut(notDrawnBy("held by a symbol"));
            else if (way == Way::Marker) leftOut(notDrawnBy("held by a marker"));
            else if (way == Way::Filter) leftOut(notDrawnBy("held by a filter"));
            else if (node.readLink.trimmed().isEmpty())
                leftOut(QStringLiteral("no xlink:href, the reference the drawing reader reads"));
            else if (!width.pixels || !height.pixels)
                leftOut(QStringLiteral("no width and height greater than 0"));
            // A reference cut short is read whole again where it is wanted.
            if (!node.readLinkCut) picture.source = sourceOf(node.readLink, folder);
            picture.bounds = QRectF(lengthOf(node.x).value, lengthOf(node.y).value, width.pixels.value_or(0), height.pixels.value_or(0));
        } else {
            continue;
        }
        pictures.push_back(std::move(picture));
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

// The count of what a drawing was drawn without, each drawing it opened from its own document.
class Tally {
public:
    Tally(const QString& drawing, const Document& document, const std::vector<DrawingFolder::Refusal>& refusals,
          const std::vector<DrawingFolder::OpenedDrawing>& opened)
        : drawing_(drawing), document_(document), refusals_(refusals), opened_(opened) {}

    // The document's own pictures: what is left out of the reader's canvas, by where the folder's
    // refusals came from and by what was drawn on the canvas.
    void document(const std::vector<DrawingPicture>& pictures, const std::vector<PictureCanvas::Drawn>& drawn) {
        QHash<qint64, const DrawingFolder::Refusal*> refusedAt;
        for (const DrawingFolder::Refusal& refusal : refusals_)
            if (refusal.within < 0 && refusal.position >= 0 && !refusedAt.contains(refusal.position)) refusedAt.insert(refusal.position, &refusal);
        // The pictures drawn at each place, against those the document draws there.
        std::unordered_map<BoundsKey, QSet<qint64>, BoundsHash> drawnAt;
        for (const PictureCanvas::Drawn& picture : drawn) drawnAt[keyOf(picture.bounds)].insert(picture.picture);
        std::unordered_map<BoundsKey, int, BoundsHash> wantedAt;
        std::vector<const DrawingFolder::Refusal*> refusedOf(pictures.size(), nullptr);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i].leftOut) continue;
            refusedOf[i] = refusedAt.value(pictures[i].position, nullptr);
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
            else drawingOpened(opensOf({-1}, picture.position, QString()), {});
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

    // The openings of the drawing an element asked for: by the document where it is (`position`), or
    // by a drawing opened (one of `within`) under the element's name. The drawing reader may open a
    // file more than once to read it; its pictures come of the opening it was read through.
    std::vector<int> opensOf(const std::vector<int>& within, qint64 position, const QString& source) const {
        std::vector<int> opens;
        for (std::size_t index = 0; index < opened_.size(); ++index) {
            const DrawingFolder::OpenedDrawing& drawing = opened_[index];
            if (std::find(within.begin(), within.end(), drawing.within) == within.end()) continue;
            if (drawing.within < 0 ? drawing.position == position : cleanName(drawing.file) == source) opens.push_back(int(index));
        }
        return opens;
    }

    // A drawing opened as a picture and drawn: its pictures, from its own document, by the names
    // the folder refused and by reading each again (what it drew is not seen).
    void drawingOpened(const std::vector<int>& opens, QStringList within) {
        if (opens.empty()) return;
        const DrawingFolder::OpenedDrawing& drawing = opened_[std::size_t(opens.front())];
        within.prepend(QFileInfo(drawing.file).fileName());
        const std::vector<DrawingPicture> pictures = drawingPictures(drawing.document, drawing.file);
        std::vector<const DrawingFolder::Refusal*> refusedOf(pictures.size(), nullptr);
        std::vector<std::size_t> doubtful;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i].leftOut) continue;
            const QString source = cleanName(pictures[i].source);
            const auto refused = std::find_if(refusals_.begin(), refusals_.end(), [&](const DrawingFolder::Refusal& refusal) {
                return std::find(opens.begin(), opens.end(), refusal.within) != opens.end() && cleanName(refusal.file) == source;
            });
            if (refused != refusals_.end()) refusedOf[i] = &*refused;
            else doubtful.push_back(i);
        }
        const std::vector<bool> read = readable(pictures, doubtful, drawing.document, drawing.file);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const DrawingPicture& picture = pictures[i];
            const QString what = describe(picture, within);
            if (picture.leftOut) add(picture.leftOut->first, what, picture.leftOut->second);
            else if (refusedOf[i]) add(refusedOf[i]->reason, what, refusedOf[i]->why);
            else if (!read[i]) add(LeftOutReason::NotDrawn, what, damaged());
            else drawingOpened(opensOf(opens, -1, cleanName(picture.source)), within);
        }
    }

    // Which of the image elements `wanted` of `pictures` (of `document`, read from `file`) the
    // drawing reader reads the picture of; those whose reference was too long to keep are taken in
    // one more reading of the document, each read as it comes.
    std::vector<bool> readable(const std::vector<DrawingPicture>& pictures, const std::vector<std::size_t>& wanted,
                               const Document& document, const QString& file) {
        std::vector<bool> read(pictures.size(), true);
        QHash<qint64, std::size_t> cut;
        for (const std::size_t i : wanted) {
            if (pictures[i].source.isEmpty()) cut.insert(pictures[i].position, i);
            else read[i] = reads(pictures[i].source);
        }
        if (cut.isEmpty()) return read;
        const QString folder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
        readTokens(document, [&](QXmlStreamReader& reader, QXmlStreamReader::TokenType token) {
            if (token != QXmlStreamReader::StartElement) return true;
            const auto found = cut.constFind(reader.characterOffset());
            if (found == cut.constEnd()) return true;
            read[*found] = reads(sourceOf(reader.attributes().value(QLatin1String("xlink:href")).toString(), folder));
            cut.erase(found);
            return !cut.isEmpty();
        });
        return read;
    }

    // Whether the drawing reader reads the picture of `source` (data, or a file's name): in a
    // document of its own, under the drawing's folder.
    bool reads(const QString& source) {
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
    const std::vector<DrawingFolder::Refusal>& refusals_;
    const std::vector<DrawingFolder::OpenedDrawing>& opened_;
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
