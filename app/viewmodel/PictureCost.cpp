// The declared size of an added picture, the shares it takes of the budget, and the limits.
#include "app/viewmodel/PictureCost.h"

#include "app/viewmodel/MemoryRoom.h"
#include "app/viewmodel/UserFile.h"

#include "velmora/image/HeifCodec.h"
#include "velmora/image/JpegDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixelFormat>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <zlib.h>

namespace ViewModel {

namespace {

// A budget set for tests; 0: the budget follows the whole limit.
std::atomic<std::uint64_t> budgetBytes{0};
std::atomic<std::uint64_t> memoryLimitSetting{0};
std::atomic<std::chrono::seconds::rep> processorBase{PictureLimits::defaultProcessorTimeBase.count()};
std::atomic<std::chrono::seconds::rep> drawingTime{PictureLimits::drawingProcessorTime.count()};

std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

std::uint64_t pixelsOf(QSize size) {
    return size.isValid() ? saturatingProduct(std::uint64_t(size.width()), std::uint64_t(size.height())) : 0;
}

bool startsLikeJpeg(const QByteArray& head) { return head.startsWith("\xFF\xD8\xFF"); }

bool isDrawingFormat(const QByteArray& format) { return format == "svg" || format == "svgz"; }

// What a reader holds beside the picture and its hand-over, per pixel, by the format it reads,
// measured on 24-megapixel photos (the address space a reader took at its peak, less its idle size
// and the picture): a lossless WebP is decoded into the decoder's own picture first, libtiff holds
// its strips and converts its rows; the others read straight into the picture.
int readerExtraBytesPerPixel(const QByteArray& format) {
    if (format == "webp" || format == "tiff" || format == "tif") return 6;
    return 0;
}

// The logical screen a GIF decoder allocates its picture for, whatever size its first frame has.
QSize gifScreen(QIODevice& device) {
    const QByteArray header = device.peek(10);
    if (header.size() < 10 || !header.startsWith("GIF8")) return {};
    const auto word = [&header](int at) { return int(uchar(header[at])) | int(uchar(header[at + 1])) << 8; };
    return QSize(word(6), word(8));
}

// A length of the SVG root element in pixels, as the SVG renderer reads it (90 pixels an inch);
// nothing for a percentage or a text that is no length.
std::optional<double> svgLength(QStringView text) {
    text = text.trimmed();
    struct Unit {
        const char* name;
        double pixels;
    };
    static const Unit units[] = {{"px", 1.0}, {"pt", 1.25}, {"pc", 15.0}, {"mm", 3.543307}, {"cm", 35.43307}, {"in", 90.0}};
    double scale = 1.0;
    for (const Unit& unit : units) {
        if (text.endsWith(QLatin1String(unit.name))) {
            scale = unit.pixels;
            text.chop(2);
            break;
        }
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value * scale;
}

// A stop asked for from outside (the row went, the program quits): a scan gives up at its next chunk.
bool stopAsked(const ScanStop& stopped) { return stopped && stopped(); }

// The bytes of a document from its start, in chunks: handed to `take` until it answers false, the
// document ends or a stop is asked for. False when the document could not be read from its start or
// the scan was stopped.
using Take = std::function<bool(const char*, std::size_t)>;
using Source = std::function<bool(const Take&)>;

constexpr std::size_t scanChunk = 1 << 16;

// A plain document: the device from its start.
Source plainDocument(QIODevice& device, const ScanStop& stopped) {
    return [&device, &stopped](const Take& take) {
        if (!device.seek(0)) return false;
        std::vector<char> buffer(scanChunk);
        for (;;) {
            if (stopAsked(stopped)) return false;
            const qint64 read = device.read(buffer.data(), qint64(buffer.size()));
            if (read <= 0) return true;
            if (!take(buffer.data(), std::size_t(read))) return true;
        }
    };
}

// A compressed document inflated, as far as PictureLimits::svgzInflatedBound. As gzip reads it, and
// the reader: member after member, for as long as what follows a member begins another.
Source inflatedDocument(QIODevice& device, const ScanStop& stopped) {
    return [&device, &stopped](const Take& take) {
        if (!device.seek(0)) return false;
        z_stream stream{};
        // Gzip only: the svgz reader takes nothing else.
        if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return false;
        std::vector<char> in(scanChunk);
        std::vector<unsigned char> out(scanChunk);
        std::uint64_t made = 0;
        bool wanted = true;
        bool whole = true;
        int status = Z_OK;
        // A member ended with fewer bytes after it than tell whether another begins: those bytes.
        std::size_t carried = 0;
        bool memberEnded = false;
        while (wanted && status == Z_OK && made < PictureLimits::svgzInflatedBound) {
            if (stopAsked(stopped)) {
                whole = false;
                break;
            }
            const qint64 read = device.read(in.data() + carried, qint64(in.size() - carried));
            if (read <= 0) break;
            stream.next_in = reinterpret_cast<Bytef*>(in.data());
            stream.avail_in = uInt(carried + std::size_t(read));
            carried = 0;
            // On while input is left, or output held back for want of room.
            do {
                if (memberEnded) {
                    if (stream.avail_in < 2) {
                        carried = stream.avail_in;
                        std::memmove(in.data(), stream.next_in, carried);
                        break;
                    }
                    if (stream.next_in[0] != 0x1f || stream.next_in[1] != 0x8b || inflateReset(&stream) != Z_OK) {
                        status = Z_STREAM_END;
                        break;
                    }
                    memberEnded = false;
                }
                stream.next_out = out.data();
                stream.avail_out = uInt(out.size());
                status = inflate(&stream, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END) break;
                const std::size_t length = std::min<std::uint64_t>(out.size() - stream.avail_out, PictureLimits::svgzInflatedBound - made);
                made += length;
                wanted = take(reinterpret_cast<const char*>(out.data()), length);
                if (status == Z_STREAM_END) {
                    memberEnded = true;
                    status = Z_OK;
                }
            } while (wanted && status == Z_OK && made < PictureLimits::svgzInflatedBound &&
                     (stream.avail_in > 0 || stream.avail_out == 0 || memberEnded));
        }
        inflateEnd(&stream);
        return whole;
    };
}

// The size attributes of the root element an SVG document is drawn at.
enum SizeAttribute { Width, Height, ViewBox, SizeAttributes };

// The root element of an SVG document and its size attributes, by a scan of the document's bytes
// from its start; or, asked for entities, their declarations in the document type's internal
// subset, which the scan reads up to the root. Whatever comes before the root (the XML declaration,
// comments, processing instructions, a document type and its internal subset) is skipped without
// being kept: the scan holds a few counters, and values of at most valueBound bytes (the root's
// width, height and view box, the entities asked for), so that its memory is the same whatever the
// document's length; it reads each byte once.
//
// The encoding is told from the first bytes as XML tells it: UTF-16 or UTF-32 of either order, else
// one whose markup takes a byte a character (UTF-8, the ISO 8859 encodings). Markup is ASCII in
// each; any other character is read as a byte that is no markup. Not a parser: a document that is not well formed
// gives what the scan found (its reader refuses it), and one whose start cannot be a prolog gives up.
class SvgRootScan {
public:
    static constexpr std::size_t valueBound = 1024;

    // A general entity asked for by its name: its value as the first declaration of the name gives
    // it; nothing when it is not declared, is external or is longer than valueBound.
    struct Entity {
        QByteArray name;
        std::optional<QByteArray> value;
        bool declared = false;
    };

    SvgRootScan() = default;
    explicit SvgRootScan(std::vector<Entity>& entities) : entities_(&entities) {}

    // Takes the document's next bytes; false once nothing more is needed.
    bool feed(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size && !ended(); ++i) {
            if (unitBytes_ != 1) {
                take(static_cast<unsigned char>(data[i]));
                continue;
            }
            // What nothing but one character can end (a comment, a literal) is passed over to it.
            if (const char until = skippedTo()) {
                const void* next = std::memchr(data + i, until, size - i);
                if (!next) return true;
                i = std::size_t(static_cast<const char*>(next) - data);
            }
            step(data[i]);
        }
        return !ended();
    }

    // The root element's start tag has ended and it is an SVG document's.
    bool foundSvg() const { return state_ == State::Root && svg_; }
    // A size attribute of the root as written: nothing where it is missing or too long.
    const std::optional<QByteArray>& attribute(SizeAttribute which) const { return attributes_[which]; }

private:
    enum class State {
        Prolog, Open, Bang, CommentOpen, Comment, Instruction, Declaration, Subset, Markup,
        RootName, RootTag, AttributeName, AfterAttributeName, BeforeValue, Value, Root, GaveUp
    };
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool ended() const { return state_ == State::Root || state_ == State::GaveUp; }

    // The one character the present state waits for, where every other passes without a change.
    char skippedTo() const {
        switch (state_) {
        case State::Prolog: return '<';
        case State::Comment: return dashes_ == 0 ? '-' : 0;
        case State::Instruction: return previous_ != '?' ? '?' : 0;
        case State::Declaration: return quote_;
        case State::Markup: return entity_ && entityValue_ ? 0 : quote_;
        case State::Value: return attribute_ >= 0 && attributes_[attribute_] ? 0 : quote_;
        default: return 0;
        }
    }

    // A byte of a document of more than one byte a character. The first four tell the encoding.
    void take(unsigned char byte) {
        if (unitBytes_ == 0) {
            head_[headLength_++] = byte;
            if (headLength_ < 4) return;
            const auto starts = [this](std::initializer_list<unsigned char> bytes) {
                return std::equal(bytes.begin(), bytes.end(), head_);
            };
            if (starts({0, 0, 0xFE, 0xFF}) || starts({0, 0, 0, '<'}))
                unitBytes_ = 4, bigEndian_ = true;
            else if (starts({0xFF, 0xFE, 0, 0}) || starts({'<', 0, 0, 0}))
                unitBytes_ = 4;
            else if (starts({0xFE, 0xFF}) || starts({0, '<'}))
                unitBytes_ = 2, bigEndian_ = true;
            else if (starts({0xFF, 0xFE}) || starts({'<', 0}))
                unitBytes_ = 2;
            else
                unitBytes_ = 1;
            for (const unsigned char headByte : head_) take(headByte);
            return;
        }
        if (unitBytes_ == 1) {
            step(char(byte));
            return;
        }
        unit_ = bigEndian_ ? unit_ << 8 | byte : unit_ | std::uint32_t(byte) << (8 * unitLength_);
        if (++unitLength_ < unitBytes_) return;
        step(unit_ < 0x80 ? char(unit_) : char(0x80));
        unit_ = 0;
        unitLength_ = 0;
    }

    void step(char c) {
        switch (state_) {
        case State::Prolog:
            if (c == '<') state_ = State::Open;
            return;
        case State::Open:
            if (c == '!') {
                state_ = State::Bang;
            } else if (c == '?') {
                state_ = State::Instruction;
                previous_ = 0;
            } else if (inSubset_) {
                state_ = State::Subset;
            } else if (isBlank(c) || c == '/' || c == '>' || c == '<' || c == '=') {
                state_ = State::GaveUp;
            } else if (entities_) {
                // The root: no declaration comes after it.
                state_ = State::Root;
            } else {
                state_ = State::RootName;
                step(c);
            }
            return;
        case State::Bang:
            if (c == '-') {
                state_ = State::CommentOpen;
                return;
            }
            declarationStarts(c);
            return;
        case State::CommentOpen:
            if (c == '-') {
                state_ = State::Comment;
                dashes_ = 0;
                return;
            }
            declarationStarts(c);
            return;
        case State::Comment:
            if (c == '>' && dashes_ >= 2) state_ = inSubset_ ? State::Subset : State::Prolog;
            dashes_ = c == '-' ? dashes_ + 1 : 0;
            return;
        case State::Instruction:
            if (c == '>' && previous_ == '?') state_ = inSubset_ ? State::Subset : State::Prolog;
            previous_ = c;
            return;
        case State::Declaration:
            if (quote_ != 0) {
                if (c == quote_) quote_ = 0;
            } else if (c == '"' || c == '\'') {
                quote_ = c;
            } else if (c == '[') {
                inSubset_ = true;
                state_ = State::Subset;
            } else if (c == '>') {
                state_ = State::Prolog;
            }
            return;
        case State::Subset:
            if (c == '<') {
                state_ = State::Open;
            } else if (c == ']') {
                // The document type's declaration goes on to its '>'.
                inSubset_ = false;
                state_ = State::Declaration;
            }
            return;
        case State::Markup:
            markup(c);
            return;
        case State::RootName:
            if (isBlank(c) || c == '/' || c == '>') {
                svg_ = localName_ == "svg";
                if (!svg_) {
                    state_ = State::Root;
                    return;
                }
                state_ = State::RootTag;
                step(c);
                return;
            }
            // A prefix: the local name follows.
            if (c == ':')
                localName_.clear();
            else if (localName_.size() < 4)
                localName_ += c;
            return;
        case State::RootTag:
            if (c == '>') {
                state_ = State::Root;
            } else if (!isBlank(c) && c != '/') {
                attributeName_.clear();
                state_ = State::AttributeName;
                step(c);
            }
            return;
        case State::AttributeName:
            if (c == '=' || isBlank(c)) {
                const char* const names[] = {"width", "height", "viewBox"};
                attribute_ = -1;
                for (int which = 0; which < SizeAttributes; ++which)
                    if (attributeName_ == names[which] && !seen_[which]) attribute_ = which;
                if (attribute_ >= 0) {
                    seen_[attribute_] = true;
                    attributes_[attribute_] = QByteArray();
                }
                state_ = c == '=' ? State::BeforeValue : State::AfterAttributeName;
            } else if (c == '>' || c == '/' || c == '"' || c == '\'') {
                state_ = State::GaveUp;
            } else if (attributeName_.size() < 8) {
                attributeName_ += c;
            }
            return;
        case State::AfterAttributeName:
            if (c == '=') state_ = State::BeforeValue;
            else if (!isBlank(c)) state_ = State::GaveUp;
            return;
        case State::BeforeValue:
            if (c == '"' || c == '\'') {
                quote_ = c;
                state_ = State::Value;
            } else if (!isBlank(c)) {
                state_ = State::GaveUp;
            }
            return;
        case State::Value:
            if (c == quote_) {
                quote_ = 0;
                state_ = State::RootTag;
            } else if (attribute_ >= 0 && attributes_[attribute_]) {
                if (attributes_[attribute_]->size() < qsizetype(valueBound))
                    attributes_[attribute_]->append(c);
                else
                    attributes_[attribute_].reset();
            }
            return;
        case State::Root:
        case State::GaveUp:
            return;
        }
    }

    // "<!" and a character that opens no comment: the document type in the prolog, a markup
    // declaration in the internal subset.
    void declarationStarts(char c) {
        quote_ = 0;
        if (!inSubset_) {
            state_ = State::Declaration;
        } else {
            state_ = State::Markup;
            token_ = Token::Keyword;
            keyword_.clear();
            entityName_.clear();
            entity_ = nullptr;
        }
        step(c);
    }

    // Within a markup declaration of the internal subset; with entities asked for, an entity's
    // declaration is read: "ENTITY", its name, and its value or the external identifier in its place.
    void markup(char c) {
        if (quote_ != 0) {
            if (c == quote_) {
                quote_ = 0;
                if (entity_) {
                    entity_->declared = true;
                    entity_->value = std::move(entityValue_);
                    entity_ = nullptr;
                }
            } else if (entity_ && entityValue_) {
                if (entityValue_->size() < qsizetype(valueBound))
                    entityValue_->append(c);
                else
                    entityValue_.reset();
            }
            return;
        }
        if (c == '>') {
            // One without its value is no declaration of it.
            entity_ = nullptr;
            state_ = State::Subset;
            return;
        }
        const bool quote = c == '"' || c == '\'';
        if (quote) quote_ = c;
        if (!entities_) return;
        switch (token_) {
        case Token::Keyword:
            if (isBlank(c))
                token_ = keyword_ == "ENTITY" ? Token::BeforeName : Token::Rest;
            else if (keyword_.size() < 8)
                keyword_ += c;
            return;
        case Token::BeforeName:
            // A parameter entity is another name's.
            if (c == '%')
                token_ = Token::Rest;
            else if (!isBlank(c)) {
                token_ = Token::Name;
                entityName_ += c;
            }
            return;
        case Token::Name:
            if (isBlank(c)) {
                token_ = Token::BeforeValue;
                for (Entity& entity : *entities_)
                    if (!entity.declared && entity.name == entityName_) entity_ = &entity;
            } else if (entityName_.size() <= qsizetype(valueBound)) {
                entityName_ += c;
            }
            return;
        case Token::BeforeValue:
            if (isBlank(c)) return;
            token_ = Token::Rest;
            if (!entity_) return;
            if (quote) {
                entityValue_ = QByteArray();
                return;
            }
            // An external entity: the renderer reads no file for it.
            entity_->declared = true;
            entity_ = nullptr;
            return;
        case Token::Rest:
            return;
        }
    }

    enum class Token { Keyword, BeforeName, Name, BeforeValue, Rest };

    std::vector<Entity>* entities_ = nullptr;
    State state_ = State::Prolog;
    // The encoding: bytes a character (0 until told), their order, the character being read.
    int unitBytes_ = 0;
    bool bigEndian_ = false;
    unsigned char head_[4] = {};
    int headLength_ = 0;
    std::uint32_t unit_ = 0;
    int unitLength_ = 0;
    // Within markup: the internal subset, the quote open, the dashes or character just before.
    bool inSubset_ = false;
    char quote_ = 0;
    int dashes_ = 0;
    char previous_ = 0;
    // The root's local name and its attribute being read (as far as the names looked for go).
    QByteArray localName_;
    QByteArray attributeName_;
    int attribute_ = -1;
    bool svg_ = false;
    bool seen_[SizeAttributes] = {};
    std::optional<QByteArray> attributes_[SizeAttributes];
    // An entity's declaration being read.
    Token token_ = Token::Rest;
    QByteArray keyword_;
    QByteArray entityName_;
    Entity* entity_ = nullptr;
    std::optional<QByteArray> entityValue_;
};

// The references of a root attribute's value to entities: of each "&name;", the name, character
// references ("&#...;") and the five entities every document has aside. Nothing where a reference
// is not closed.
std::optional<std::vector<QByteArray>> entityReferences(const QByteArray& value) {
    std::vector<QByteArray> names;
    for (qsizetype at = value.indexOf('&'); at >= 0; at = value.indexOf('&', at + 1)) {
        const qsizetype end = value.indexOf(';', at);
        if (end < 0) return std::nullopt;
        const QByteArray name = value.mid(at + 1, end - at - 1);
        static const char* const predefined[] = {"lt", "gt", "amp", "apos", "quot"};
        if (name.startsWith('#') || std::any_of(std::begin(predefined), std::end(predefined), [&name](const char* known) { return name == known; }))
            continue;
        names.push_back(name);
    }
    return names;
}

// The root's size attributes with the entities they refer to replaced by their values, as the
// renderer reads them: each round a pass over the document up to its root for the names still
// referred to (an entity's value may refer to others), a few rounds at most. A value that refers to
// an entity the document type does not declare, or one still after the rounds, or that grows past
// the scan's bound is dropped.
void expandEntities(std::optional<QByteArray> (&values)[SizeAttributes], const Source& document) {
    constexpr int rounds = 4;
    constexpr std::size_t namesARound = 8;
    for (int round = 0;; ++round) {
        std::vector<SvgRootScan::Entity> wanted;
        for (std::optional<QByteArray>& value : values) {
            if (!value) continue;
            const auto names = entityReferences(*value);
            if (!names || (!names->empty() && round == rounds)) {
                value.reset();
                continue;
            }
            for (const QByteArray& name : *names) {
                const bool asked = std::any_of(wanted.begin(), wanted.end(), [&name](const auto& entity) { return entity.name == name; });
                if (!asked && wanted.size() < namesARound) wanted.push_back({name, std::nullopt, false});
            }
        }
        if (wanted.empty()) return;
        SvgRootScan lookup(wanted);
        if (!document([&lookup](const char* data, std::size_t size) { return lookup.feed(data, size); })) {
            for (std::optional<QByteArray>& value : values) value.reset();
            return;
        }
        for (std::optional<QByteArray>& value : values) {
            if (!value) continue;
            QByteArray expanded;
            for (qsizetype at = 0; value && at < value->size();) {
                const qsizetype reference = value->indexOf('&', at);
                if (reference < 0) {
                    expanded += value->mid(at);
                    break;
                }
                const qsizetype end = value->indexOf(';', reference);
                expanded += value->mid(at, reference - at);
                const QByteArray name = value->mid(reference + 1, end - reference - 1);
                const auto entity = std::find_if(wanted.begin(), wanted.end(), [&name](const auto& entity) { return entity.name == name; });
                if (entity == wanted.end())
                    expanded += value->mid(reference, end + 1 - reference);
                else if (entity->value)
                    expanded += *entity->value;
                else
                    value.reset();
                at = end + 1;
            }
            if (value) value = expanded.size() <= qsizetype(SvgRootScan::valueBound) ? std::optional(expanded) : std::nullopt;
        }
    }
}

// An attribute's value as text: its character references and the five entities every document has
// read, any character of the document that is not ASCII left as one that is no digit or unit.
QString attributeText(const QByteArray& value) {
    QString text;
    for (qsizetype at = 0; at < value.size(); ++at) {
        const char c = value[at];
        if (c != '&') {
            text += uchar(c) < 0x80 ? QChar(QLatin1Char(c)) : QChar(QChar::ReplacementCharacter);
            continue;
        }
        const qsizetype end = value.indexOf(';', at);
        const QByteArray name = value.mid(at + 1, end - at - 1);
        at = end;
        static const std::pair<const char*, char> predefined[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        for (const auto& [known, character] : predefined)
            if (name == known) text += QLatin1Char(character);
        if (!name.startsWith('#')) continue;
        bool ok = false;
        const uint code = name.startsWith("#x") ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        text += ok && code < 0x80 ? QChar(QLatin1Char(char(code))) : QChar(QChar::ReplacementCharacter);
    }
    return text;
}

// The size an SVG document is drawn at, from its root element: its width and height, or its view
// box's where those are missing or relative.
QSize svgDeclaredSize(const SvgRootScan& root, const Source& document) {
    if (!root.foundSvg()) return {};
    std::optional<QByteArray> values[SizeAttributes];
    for (int which = 0; which < SizeAttributes; ++which) values[which] = root.attribute(SizeAttribute(which));
    expandEntities(values, document);
    const auto text = [&values](SizeAttribute which) { return values[which] ? attributeText(*values[which]) : QString(); };
    std::optional<double> width = svgLength(text(Width));
    std::optional<double> height = svgLength(text(Height));
    if (!width || !height) {
        const QStringList box = text(ViewBox).replace(u',', u' ').simplified().split(u' ');
        if (box.size() == 4) {
            if (!width) width = svgLength(box[2]);
            if (!height) height = svgLength(box[3]);
        }
    }
    if (!width || !height || *width >= INT32_MAX || *height >= INT32_MAX) return {};
    return QSize(int(std::lround(*width)), int(std::lround(*height)));
}

// A JPEG by the engine's decoder: the size of its frame, and what libjpeg holds beside the rows.
template <typename MakeDecoder>
DeclaredPicture declareJpeg(MakeDecoder&& makeDecoder) {
    DeclaredPicture picture;
    picture.kind = DeclaredPicture::Kind::Jpeg;
    picture.format = "jpeg";
    picture.mayHaveAlpha = false;
    try {
        velmora::image::jpeg::Decoder decoder = makeDecoder();
        decoder.readHeader();
        picture.size = QSize(decoder.width(), decoder.height());
        picture.decodedBytesPerPixel = decoder.components() == 1 ? 1 : 4;
        picture.libraryBytes = decoder.libraryBytes();
    } catch (const std::exception&) {
        // The decoding will say what is wrong with it.
    }
    return picture;
}

// An SVG document: how many bytes of it were read (a compressed one's inflated, as far as
// PictureLimits::svgzInflatedBound) and the size its root element declares, which is looked for
// past the bound in a plain document (the renderer reads it whole). A plain document is read no
// further than its root.
struct MeasuredDocument {
    std::uint64_t length = 0;
    QSize size;
};

MeasuredDocument measureDocument(const Source& document, bool wholeLength) {
    constexpr std::uint64_t bound = PictureLimits::svgzInflatedBound;
    MeasuredDocument measured;
    SvgRootScan root;
    bool rootWanted = true;
    const bool read = document([&](const char* data, std::size_t size) {
        measured.length += size;
        if (rootWanted) rootWanted = root.feed(data, size);
        return rootWanted || (wholeLength && measured.length < bound);
    });
    if (read) measured.size = svgDeclaredSize(root, document);
    return measured;
}

// Every picture that is neither JPEG nor HEIF, from the device's content (and a file's name, as
// the image readers choose).
DeclaredPicture declareByReaders(QIODevice& device, const ScanStop& stopped) {
    DeclaredPicture picture;
    const QByteArray format = QImageReader::imageFormat(&device);
    if (format.isEmpty()) {
        picture.recognised = false;
        return picture;
    }
    picture.format = format;
    if (isDrawingFormat(format)) {
        picture.kind = DeclaredPicture::Kind::Vector;
        // The renderer reads a compressed document inflated, and so is it measured.
        const bool plain = format == "svg";
        const MeasuredDocument document =
            plain ? measureDocument(plainDocument(device, stopped), false) : measureDocument(inflatedDocument(device, stopped), true);
        picture.size = document.size;
        picture.documentSize = plain ? std::uint64_t(std::max<qint64>(0, device.size())) : document.length;
        // The canvas and its hand-over, and the renderer's document: about eight bytes for each of
        // the document's (a drawing of 6000 paths in 6 MB held 45 MB).
        picture.documentBytes = saturatingProduct(picture.documentSize, 8);
        return picture;
    }
    const QSize screen = format == "gif" ? gifScreen(device) : QSize();
    QImageReader reader(&device, format);
    picture.size = reader.size();
    // A reader can answer with whatever its format field holds for a file cut short after its
    // header: only a format Qt knows is taken.
    const QImage::Format decoded = reader.imageFormat();
    if (decoded > QImage::Format_Invalid && decoded < QImage::NImageFormats) {
        const QPixelFormat pixel = QImage::toPixelFormat(decoded);
        picture.decodedBytesPerPixel = bytesPerPixel(decoded);
        picture.mayHaveAlpha = pixel.alphaUsage() == QPixelFormat::UsesAlpha || pixel.colorModel() == QPixelFormat::Indexed;
    }
    // The picture, its hand-over and what the decoder holds beside them.
    picture.readerBytesPerPixel = 2 * std::max(4, picture.decodedBytesPerPixel) + readerExtraBytesPerPixel(format);
    // The reader tells the size of the first frame; its picture is as large as the screen.
    if (picture.size.isValid() && screen.isValid()) picture.size = picture.size.expandedTo(screen);
    return picture;
}

DeclaredPicture heifPicture(const boost::optional<velmora::image::velheif::DeclaredSize>& size) {
    DeclaredPicture picture;
    picture.kind = DeclaredPicture::Kind::Heif;
    picture.format = "heif";
    // libheif's planes, its interleaved picture and the engine's copy (13.4 bytes a pixel measured
    // on a 24-megapixel photo), and the hand-over.
    picture.readerBytesPerPixel = 18;
    picture.recognised = bool(size);
    if (size) {
        picture.size = QSize(size->width, size->height);
        picture.mayHaveAlpha = size->alpha;
    }
    return picture;
}

}  // namespace

int bytesPerPixel(QImage::Format format) {
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats) return 4;
    return std::max(1, int(QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8);
}

DeclaredPicture declarePicture(const QString& path, FileFormat inputFormat, const ScanStop& stopped) {
    UserFile opened(path);
    if (!opened.isOpen()) {
        DeclaredPicture picture;
        picture.recognised = false;
        picture.unopened = opened.why();
        return picture;
    }
    if (inputFormat == Heic)
        return heifPicture(velmora::image::velheif::Codec::declaredSize(QFile::encodeName(opened.descriptorPath()).toStdString()));
    if (startsLikeJpeg(opened.file().peek(3))) {
        const auto stream = opened.stream();
        if (!stream) {
            DeclaredPicture picture;
            picture.kind = DeclaredPicture::Kind::Jpeg;
            picture.format = "jpeg";
            return picture;
        }
        return declareJpeg([&stream] { return velmora::image::jpeg::Decoder(stream.get()); });
    }
    return declareByReaders(opened.file(), stopped);
}

DeclaredPicture declarePicture(const QByteArray& data, const ScanStop& stopped) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (startsLikeJpeg(data.left(3)))
        return declareJpeg([&] { return velmora::image::jpeg::Decoder(bytes, std::size_t(data.size())); });
    if (auto size = velmora::image::velheif::Codec::declaredSize(bytes, std::size_t(data.size()))) return heifPicture(size);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return declareByReaders(buffer, stopped);
}

bool isDrawing(const QString& path, FileFormat inputFormat) {
    if (inputFormat == Heic) return false;
    UserFile opened(path);
    return opened.isOpen() && !startsLikeJpeg(opened.file().peek(3)) && isDrawingFormat(QImageReader::imageFormat(&opened.file()));
}

bool isDrawing(const QByteArray& data) {
    if (startsLikeJpeg(data.left(3))) return false;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return isDrawingFormat(QImageReader::imageFormat(&buffer));
}

std::optional<std::uint64_t> readerShare(const DeclaredPicture& picture) {
    if (!picture.size.isValid() || picture.size.isEmpty()) return std::nullopt;
    const std::uint64_t perPixel = std::max(8, picture.readerBytesPerPixel);
    return std::max(PictureLimits::readerLeastBytes,
                    saturatingSum(saturatingProduct(pixelsOf(picture.size), perPixel), picture.documentBytes));
}

std::chrono::seconds readerProcessorTime(const DeclaredPicture& picture) {
    if (picture.kind == DeclaredPicture::Kind::Vector)
        return PictureLimits::processorTimeBase() + std::chrono::seconds(drawingTime.load());
    const double megapixels = double(pixelsOf(picture.size)) / 1e6;
    double seconds = megapixels * (picture.kind == DeclaredPicture::Kind::Heif ? PictureLimits::heifSecondsPerMegapixel
                                                                                : PictureLimits::rasterSecondsPerMegapixel);
    // A raster picture's decoder and hand-over write every byte of it: pixels of 16 bits a channel
    // cost twice.
    if (picture.kind == DeclaredPicture::Kind::Raster) seconds *= std::max(1.0, double(picture.decodedBytesPerPixel) / 4);
    const double allowance = std::min(seconds, 24.0 * 3600);
    return PictureLimits::processorTimeBase() + std::chrono::seconds(std::int64_t(std::ceil(allowance)));
}

// What the encoder holds beside the engine's picture, per pixel: its own copy of the pixels in its
// layout, its working buffers and the coded output (several outputs in the search for a target
// size). Measured in the application on noisy 12-megapixel photos with and without alpha, rounded
// up: the quantiser of lossy PNG about 15, lossless WebP about 34, HEIC about 28 (lossy) and 38
// (lossless); JPEG, lossless PNG and lossy WebP stay below the conversion before them.
static int encoderBytesPerPixel(FileFormat outputFormat, bool lossless) {
    switch (outputFormat) {
    case Jpeg: return 4;
    case Png: return lossless ? 4 : 16;
    case Webp: return lossless ? 36 : 4;
    default: return lossless ? 40 : 28;
    }
}

std::uint64_t workBytes(QSize size, int decodedBytesPerPixel, bool alpha, FileFormat outputFormat, bool lossless) {
    // The engine takes grey or RGB for JPEG, and keeps an alpha channel for the others.
    const std::uint64_t engine = outputFormat != Jpeg && alpha ? 4 : 3;
    const std::uint64_t perPixel =
        std::max(std::uint64_t(std::max(1, decodedBytesPerPixel)) + engine, engine + encoderBytesPerPixel(outputFormat, lossless));
    return saturatingProduct(pixelsOf(size), perPixel);
}

std::uint64_t jpegBytes(const DeclaredPicture& picture, FileFormat outputFormat, bool lossless) {
    const std::uint64_t decoding = saturatingSum(saturatingProduct(pixelsOf(picture.size), std::uint64_t(picture.decodedBytesPerPixel)),
                                                 picture.libraryBytes);
    return std::max(decoding, workBytes(picture.size, picture.decodedBytesPerPixel, false, outputFormat, lossless));
}

namespace PictureLimits {

std::uint64_t memoryBudget(std::uint64_t whole) {
    if (const std::uint64_t set = budgetBytes; set != 0) return std::min(set, whole);
    const auto fraction = std::uint64_t(double(whole) * budgetOfWholeLimit);
    return std::min(whole, std::max(defaultMemoryBudget, fraction));
}

void setMemoryBudget(std::uint64_t bytes) {
    budgetBytes = bytes;
    // The image reader in the application (the comparison window's inputs and outputs) counts whole
    // megabytes, and 0 would mean no limit at all.
    const std::uint64_t allocation = bytes != 0 ? bytes : defaultMemoryBudget;
    QImageReader::setAllocationLimit(static_cast<int>(std::clamp<std::uint64_t>(allocation >> 20, 1, INT32_MAX)));
}

// 0.8 x (room - 200 MB): what a picture's process may take of a room, the rest left to the
// desktop and the other programs.
static std::uint64_t limitOfRoom(std::uint64_t room) {
    const std::uint64_t reserve = 200'000'000;
    return room > reserve ? (room - reserve) / 5 * 4 : 0;
}

std::uint64_t wholeMemoryLimitOf(const MemoryRoom& room, std::uint64_t held) {
    std::uint64_t limit = limitOfRoom(std::min(saturatingSum(room.machine, held), std::uint64_t{20} << 30));
    for (const MemoryRoom::Group& group : room.groups) limit = std::min(limit, limitOfRoom(saturatingSum(group.room(), held)));
    if (const std::uint64_t setting = memoryLimitSetting; setting != 0) limit = std::min(limit, setting);
    return limit;
}

std::uint64_t wholeMemoryLimit(std::uint64_t held) { return wholeMemoryLimitOf(readMemoryRoom(), held); }

void readSettings() {
    const QSettings settings;
    setMemoryLimitSetting(settings.value(QStringLiteral("PictureReader/memoryLimitMiB"), 0).toULongLong() << 20);
    setProcessorTimeBase(std::chrono::seconds(settings.value(QStringLiteral("PictureReader/processorTimeSeconds"), 0).toLongLong()));
}

void setMemoryLimitSetting(std::uint64_t bytes) { memoryLimitSetting = bytes; }

void setProcessorTimeBase(std::chrono::seconds base) {
    processorBase = base.count() > 0 ? base.count() : defaultProcessorTimeBase.count();
}

std::chrono::seconds processorTimeBase() { return std::chrono::seconds(processorBase.load()); }

void setDrawingProcessorTime(std::chrono::seconds time) {
    drawingTime = time.count() > 0 ? time.count() : drawingProcessorTime.count();
}

void applyAtStart() {
    setMemoryBudget(budgetBytes);
    // libtiff reads it whenever it sets up a JPEG decoder; a value the user gave stays.
    ::setenv("LIBTIFF_JPEG_MAX_ALLOWED_SCAN_NUMBER", std::to_string(tiffJpegScans).c_str(), 0);
}

}  // namespace PictureLimits

}  // namespace ViewModel
