#include "base/RichText.h"

#include <QColor>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <string_view>
#include <vector>

namespace Base::RichText {

namespace {

// --- The elements the tokenizer knows ---

enum class Kind : quint8 {
    Inline,          // emphasis, code, sub- and superscripts: written as `output`
    Colour,          // font, span: written only as the colour they give
    Link,            // a: written with an http, https or mailto target, else its text only
    LineBreak,       // br
    Rule,            // hr
    TextBlock,       // p, h1-h6, pre: hold text and inline elements only
    Block,           // blockquote, div, and the blocks written as div
    List,            // ul, ol
    ListItem,        // li
    DefinitionList,  // dl
    Term,            // dt: holds text only
    Definition,      // dd
    Table,
    Row,
    Cell,            // td, th
    Transparent,     // tags passed over, their contents shown
    Hidden,          // nothing within them is shown
    RawText,         // their contents are text up to their end tag, never shown
    Void,            // hold nothing and show nothing: pictures, inputs, meta data
};

struct Element {
    QLatin1StringView name;
    Kind kind;
    QLatin1StringView output;  // the name written, for the kinds written as an element
};

using L = QLatin1StringView;

// By name, sorted. Names not here are passed over, their contents shown.
constexpr Element elements[] = {
    {L("a"), Kind::Link, L("a")},
    {L("abbr"), Kind::Transparent, {}},
    {L("address"), Kind::Block, L("div")},
    {L("area"), Kind::Void, {}},
    {L("article"), Kind::Block, L("div")},
    {L("aside"), Kind::Block, L("div")},
    {L("audio"), Kind::Hidden, {}},
    {L("b"), Kind::Inline, L("b")},
    {L("base"), Kind::Void, {}},
    {L("blockquote"), Kind::Block, L("blockquote")},
    {L("br"), Kind::LineBreak, L("br")},
    {L("canvas"), Kind::Hidden, {}},
    {L("caption"), Kind::Block, L("div")},
    {L("center"), Kind::Block, L("div")},
    {L("cite"), Kind::Inline, L("i")},
    {L("code"), Kind::Inline, L("code")},
    {L("col"), Kind::Void, {}},
    {L("datalist"), Kind::Hidden, {}},
    {L("dd"), Kind::Definition, L("dd")},
    {L("del"), Kind::Inline, L("s")},
    {L("details"), Kind::Block, L("div")},
    {L("dfn"), Kind::Inline, L("i")},
    {L("dialog"), Kind::Block, L("div")},
    {L("dir"), Kind::List, L("ul")},
    {L("div"), Kind::Block, L("div")},
    {L("dl"), Kind::DefinitionList, L("dl")},
    {L("dt"), Kind::Term, L("dt")},
    {L("em"), Kind::Inline, L("em")},
    {L("embed"), Kind::Void, {}},
    {L("fieldset"), Kind::Block, L("div")},
    {L("figcaption"), Kind::Block, L("div")},
    {L("figure"), Kind::Block, L("div")},
    {L("font"), Kind::Colour, L("font")},
    {L("footer"), Kind::Block, L("div")},
    {L("form"), Kind::Block, L("div")},
    {L("frame"), Kind::Void, {}},
    {L("h1"), Kind::TextBlock, L("h1")},
    {L("h2"), Kind::TextBlock, L("h2")},
    {L("h3"), Kind::TextBlock, L("h3")},
    {L("h4"), Kind::TextBlock, L("h4")},
    {L("h5"), Kind::TextBlock, L("h5")},
    {L("h6"), Kind::TextBlock, L("h6")},
    {L("header"), Kind::Block, L("div")},
    {L("hgroup"), Kind::Block, L("div")},
    {L("hr"), Kind::Rule, L("hr")},
    {L("i"), Kind::Inline, L("i")},
    {L("iframe"), Kind::RawText, {}},
    {L("img"), Kind::Void, {}},
    {L("input"), Kind::Void, {}},
    {L("ins"), Kind::Inline, L("u")},
    {L("kbd"), Kind::Inline, L("code")},
    {L("keygen"), Kind::Void, {}},
    {L("legend"), Kind::Block, L("div")},
    {L("li"), Kind::ListItem, L("li")},
    {L("link"), Kind::Void, {}},
    {L("main"), Kind::Block, L("div")},
    {L("math"), Kind::Hidden, {}},
    {L("menu"), Kind::List, L("ul")},
    {L("meta"), Kind::Void, {}},
    {L("nav"), Kind::Block, L("div")},
    {L("noembed"), Kind::RawText, {}},
    {L("noframes"), Kind::RawText, {}},
    {L("object"), Kind::Hidden, {}},
    {L("ol"), Kind::List, L("ol")},
    {L("p"), Kind::TextBlock, L("p")},
    {L("param"), Kind::Void, {}},
    {L("pre"), Kind::TextBlock, L("pre")},
    {L("s"), Kind::Inline, L("s")},
    {L("samp"), Kind::Inline, L("code")},
    {L("script"), Kind::RawText, {}},
    {L("section"), Kind::Block, L("div")},
    {L("select"), Kind::Hidden, {}},
    {L("source"), Kind::Void, {}},
    {L("span"), Kind::Colour, L("font")},
    {L("strike"), Kind::Inline, L("s")},
    {L("strong"), Kind::Inline, L("strong")},
    {L("style"), Kind::RawText, {}},
    {L("sub"), Kind::Inline, L("sub")},
    {L("summary"), Kind::Block, L("div")},
    {L("sup"), Kind::Inline, L("sup")},
    {L("svg"), Kind::Hidden, {}},
    {L("table"), Kind::Table, L("table")},
    {L("td"), Kind::Cell, L("td")},
    {L("template"), Kind::Hidden, {}},
    {L("textarea"), Kind::RawText, {}},
    {L("th"), Kind::Cell, L("th")},
    {L("title"), Kind::RawText, {}},
    {L("tr"), Kind::Row, L("tr")},
    {L("track"), Kind::Void, {}},
    {L("tt"), Kind::Inline, L("code")},
    {L("u"), Kind::Inline, L("u")},
    {L("ul"), Kind::List, L("ul")},
    {L("var"), Kind::Inline, L("i")},
    {L("video"), Kind::Hidden, {}},
    {L("wbr"), Kind::Void, {}},
};

constexpr int unknownElement = -1;

constexpr bool before(QLatin1StringView a, QLatin1StringView b) {
    return std::string_view(a.data(), std::size_t(a.size())) < std::string_view(b.data(), std::size_t(b.size()));
}

constexpr bool sorted() {
    for (std::size_t i = 1; i < std::size(elements); ++i)
        if (!before(elements[i - 1].name, elements[i].name)) return false;
    return true;
}
static_assert(sorted(), "the elements are looked up by halving");

int lookUp(QStringView lowerName) {
    const auto* found = std::lower_bound(std::begin(elements), std::end(elements), lowerName,
                                         [](const Element& e, QStringView n) { return e.name < n; });
    return found != std::end(elements) && found->name == lowerName ? int(found - std::begin(elements)) : unknownElement;
}

int idOf(QLatin1StringView name) {
    const int id = lookUp(QString(name));
    Q_ASSERT(id != unknownElement);
    return id;
}

// The elements written where the markup leaves them out.
const int tableElement = idOf(L("table"));
const int rowElement = idOf(L("tr"));
const int cellElement = idOf(L("td"));
const int listElement = idOf(L("ul"));
const int listItemElement = idOf(L("li"));
const int definitionListElement = idOf(L("dl"));
const int definitionElement = idOf(L("dd"));
const int preElement = idOf(L("pre"));

bool isBlockLike(Kind kind) {
    switch (kind) {
        case Kind::LineBreak:
        case Kind::Rule:
        case Kind::TextBlock:
        case Kind::Block:
        case Kind::List:
        case Kind::ListItem:
        case Kind::DefinitionList:
        case Kind::Term:
        case Kind::Definition:
        case Kind::Table:
        case Kind::Row:
        case Kind::Cell:
            return true;
        default:
            return false;
    }
}

bool isInlineKind(Kind kind) { return kind == Kind::Inline || kind == Kind::Colour || kind == Kind::Link; }

// --- Character references ---

struct Entity {
    QLatin1StringView name;
    char16_t character;
};

// The named references a message or a changelog uses: the markup characters, the Latin-1 letters
// and signs, typographic punctuation and a few signs; sorted. Any other name stands for itself.
constexpr Entity entities[] = {
    {L("AElig"), 0xC6},   {L("Aacute"), 0xC1},  {L("Acirc"), 0xC2},   {L("Agrave"), 0xC0},  {L("Aring"), 0xC5},
    {L("Atilde"), 0xC3},  {L("Auml"), 0xC4},    {L("Ccedil"), 0xC7},  {L("Dagger"), 0x2021}, {L("ETH"), 0xD0},
    {L("Eacute"), 0xC9},  {L("Ecirc"), 0xCA},   {L("Egrave"), 0xC8},  {L("Euml"), 0xCB},    {L("Iacute"), 0xCD},
    {L("Icirc"), 0xCE},   {L("Igrave"), 0xCC},  {L("Iuml"), 0xCF},    {L("Ntilde"), 0xD1},  {L("OElig"), 0x152},
    {L("Oacute"), 0xD3},  {L("Ocirc"), 0xD4},   {L("Ograve"), 0xD2},  {L("Oslash"), 0xD8},  {L("Otilde"), 0xD5},
    {L("Ouml"), 0xD6},    {L("Prime"), 0x2033}, {L("Scaron"), 0x160}, {L("THORN"), 0xDE},   {L("Uacute"), 0xDA},
    {L("Ucirc"), 0xDB},   {L("Ugrave"), 0xD9},  {L("Uuml"), 0xDC},    {L("Yacute"), 0xDD},  {L("Yuml"), 0x178},
    {L("aacute"), 0xE1},  {L("acirc"), 0xE2},   {L("acute"), 0xB4},   {L("aelig"), 0xE6},   {L("agrave"), 0xE0},
    {L("amp"), u'&'},     {L("apos"), u'\''},   {L("aring"), 0xE5},   {L("atilde"), 0xE3},  {L("auml"), 0xE4},
    {L("bdquo"), 0x201E}, {L("brvbar"), 0xA6},  {L("bull"), 0x2022},  {L("ccedil"), 0xE7},  {L("cedil"), 0xB8},
    {L("cent"), 0xA2},    {L("check"), 0x2713}, {L("circ"), 0x2C6},   {L("copy"), 0xA9},    {L("curren"), 0xA4},
    {L("dagger"), 0x2020}, {L("darr"), 0x2193}, {L("deg"), 0xB0},     {L("divide"), 0xF7},  {L("eacute"), 0xE9},
    {L("ecirc"), 0xEA},   {L("egrave"), 0xE8},  {L("emsp"), 0x2003},  {L("ensp"), 0x2002},  {L("eth"), 0xF0},
    {L("euml"), 0xEB},    {L("euro"), 0x20AC},  {L("frac12"), 0xBD},  {L("frac14"), 0xBC},  {L("frac34"), 0xBE},
    {L("ge"), 0x2265},    {L("gt"), u'>'},      {L("harr"), 0x2194},  {L("hellip"), 0x2026}, {L("iacute"), 0xED},
    {L("icirc"), 0xEE},   {L("iexcl"), 0xA1},   {L("igrave"), 0xEC},  {L("infin"), 0x221E}, {L("iquest"), 0xBF},
    {L("iuml"), 0xEF},    {L("laquo"), 0xAB},   {L("larr"), 0x2190},  {L("ldquo"), 0x201C}, {L("le"), 0x2264},
    {L("lrm"), 0x200E},   {L("lsaquo"), 0x2039}, {L("lsquo"), 0x2018}, {L("lt"), u'<'},     {L("macr"), 0xAF},
    {L("mdash"), 0x2014}, {L("micro"), 0xB5},   {L("middot"), 0xB7},  {L("minus"), 0x2212}, {L("nbsp"), 0xA0},
    {L("ndash"), 0x2013}, {L("ne"), 0x2260},    {L("not"), 0xAC},     {L("ntilde"), 0xF1},  {L("oacute"), 0xF3},
    {L("ocirc"), 0xF4},   {L("oelig"), 0x153},  {L("ograve"), 0xF2},  {L("ordf"), 0xAA},    {L("ordm"), 0xBA},
    {L("oslash"), 0xF8},  {L("otilde"), 0xF5},  {L("ouml"), 0xF6},    {L("para"), 0xB6},    {L("permil"), 0x2030},
    {L("plusmn"), 0xB1},  {L("pound"), 0xA3},   {L("prime"), 0x2032}, {L("quot"), u'"'},    {L("raquo"), 0xBB},
    {L("rarr"), 0x2192},  {L("rdquo"), 0x201D}, {L("reg"), 0xAE},     {L("rlm"), 0x200F},   {L("rsaquo"), 0x203A},
    {L("rsquo"), 0x2019}, {L("sbquo"), 0x201A}, {L("scaron"), 0x161}, {L("sect"), 0xA7},    {L("shy"), 0xAD},
    {L("sup1"), 0xB9},    {L("sup2"), 0xB2},    {L("sup3"), 0xB3},    {L("szlig"), 0xDF},   {L("thinsp"), 0x2009},
    {L("thorn"), 0xFE},   {L("tilde"), 0x2DC},  {L("times"), 0xD7},   {L("trade"), 0x2122}, {L("uacute"), 0xFA},
    {L("uarr"), 0x2191},  {L("ucirc"), 0xFB},   {L("ugrave"), 0xF9},  {L("uml"), 0xA8},     {L("uuml"), 0xFC},
    {L("yacute"), 0xFD},  {L("yen"), 0xA5},     {L("yuml"), 0xFF},    {L("zwj"), 0x200D},   {L("zwnj"), 0x200C},
};

constexpr bool entitiesSorted() {
    for (std::size_t i = 1; i < std::size(entities); ++i)
        if (!before(entities[i - 1].name, entities[i].name)) return false;
    return true;
}
static_assert(entitiesSorted(), "the references are looked up by halving");

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
// White space as markup knows it.
bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Reads the reference that starts at `text[at]` ("&"): appends what it stands for to `out` and
// returns the position after it; a "&" that starts none stands for itself.
qsizetype readReference(QStringView text, qsizetype at, QString& out) {
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == u'#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
        if (hex) ++i;
        const qsizetype digits = i;
        char32_t code = 0;
        bool tooLarge = false;
        while (i < text.size() && (hex ? isHexDigit(text[i]) : isAsciiDigit(text[i]))) {
            const int digit = isAsciiDigit(text[i]) ? text[i].unicode() - u'0' : (text[i].unicode() | 0x20) - u'a' + 10;
            code = code * (hex ? 16 : 10) + char32_t(digit);
            if (code > 0x10FFFF) {
                tooLarge = true;
                code = 0x10FFFF;
            }
            ++i;
        }
        if (i == digits) {
            out += u'&';
            return at + 1;
        }
        if (i < text.size() && text[i] == u';') ++i;
        if (tooLarge || code == 0 || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        out += QString::fromUcs4(&code, 1);
        return i;
    }
    while (i < text.size() && i - at <= 8 && (isAsciiLetter(text[i]) || isAsciiDigit(text[i]))) ++i;
    if (i < text.size() && text[i] == u';' && i > at + 1) {
        const QStringView name = text.mid(at + 1, i - at - 1);
        const auto* found = std::lower_bound(std::begin(entities), std::end(entities), name,
                                             [](const Entity& e, QStringView n) { return e.name < n; });
        if (found != std::end(entities) && found->name == name) {
            out += QChar(found->character);
            return i + 1;
        }
    }
    out += u'&';
    return at + 1;
}

QString decoded(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'&') {
            i = readReference(text, i, out);
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

void appendEscaped(QString& out, QStringView text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&': out += QLatin1StringView("&amp;"); break;
            case u'<': out += QLatin1StringView("&lt;"); break;
            case u'>': out += QLatin1StringView("&gt;"); break;
            case u'"': out += QLatin1StringView("&quot;"); break;
            default: out += c;
        }
    }
}

// White space of shown text, as Qt's markup reader collapses it outside preformatted text: every
// blank and line end but the no-break space, and the paragraph separator, which it reads as the
// end of a block.
bool isBlank(QChar c) {
    if (c.unicode() < 0x80) return c == u' ' || (c >= u'\t' && c <= u'\r');
    return c.isSpace() && c.unicode() != 0xA0 && c.unicode() != 0x2029;
}

// --- Attribute values ---

// A colour the markup gives as "#rgb", "#rrggbb" or a colour's name, opaque; 0 for any other value.
QRgb colourOf(QStringView value) {
    value = value.trimmed();
    if (value.endsWith(QLatin1StringView("!important"), Qt::CaseInsensitive))
        value = value.chopped(10).trimmed();
    if (value.isEmpty() || value.size() > 24) return 0;
    if (value[0] == u'#') {
        if (value.size() != 4 && value.size() != 7) return 0;
        for (const QChar c : value.mid(1))
            if (!isHexDigit(c)) return 0;
    } else {
        for (const QChar c : value)
            if (!isAsciiLetter(c)) return 0;
        if (value.compare(QLatin1StringView("transparent"), Qt::CaseInsensitive) == 0) return 0;
    }
    const QColor colour = QColor::fromString(value);
    return colour.isValid() ? colour.rgb() : 0;
}

QString colourName(QRgb colour) { return QColor(colour).name(QColor::HexRgb); }

// What a style attribute gives that is kept: the colour of its "color" declaration, and whether
// its "white-space" is "pre-wrap" (kept on a span, which the plain text shown as rich text is).
// Its other declarations are dropped.
struct Style {
    QRgb colour = 0;
    bool keepsSpace = false;
};

Style styleOf(QStringView style) {
    Style found;
    for (const QStringView declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0) continue;
        const QStringView property = declaration.left(colon).trimmed();
        if (property.compare(QLatin1StringView("color"), Qt::CaseInsensitive) == 0)
            found.colour = colourOf(declaration.mid(colon + 1));
        else if (property.compare(QLatin1StringView("white-space"), Qt::CaseInsensitive) == 0)
            found.keepsSpace = declaration.mid(colon + 1).trimmed().compare(QLatin1StringView("pre-wrap"), Qt::CaseInsensitive) == 0;
    }
    return found;
}

// A link's target, decoded, as it is written: only http and https addresses with a host, and mailto
// addresses; empty for any other. Blanks around it are dropped and tabs and line breaks within it
// are read as nothing, as a browser reads them, so that none hides its scheme.
QString linkTarget(QStringView value) {
    QString target = decoded(value);
    target.removeIf([](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; });
    qsizetype from = 0;
    qsizetype to = target.size();
    while (from < to && target[from].unicode() <= 0x20) ++from;
    while (to > from && target[to - 1].unicode() <= 0x20) --to;
    target = target.mid(from, to - from);
    const qsizetype colon = target.indexOf(u':');
    if (colon <= 0) return {};
    const QString scheme = target.left(colon).toLower();
    if (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https") &&
        scheme != QLatin1StringView("mailto"))
        return {};
    const QUrl url(target, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme() != scheme) return {};
    if (scheme != QLatin1StringView("mailto") && url.host().isEmpty()) return {};
    return url.toString(QUrl::FullyEncoded);
}

// A span's figure: 1 for a value that is no whole number or below 1.
int spanOf(QStringView value) {
    value = value.trimmed();
    qsizetype digits = 0;
    while (digits < value.size() && isAsciiDigit(value[digits])) ++digits;
    if (digits == 0) return 1;
    const QStringView number = value.left(std::min<qsizetype>(digits, 9));
    return std::max(1, number.toInt());
}

const int spanElement = idOf(L("span"));
const int linkElement = idOf(L("a"));
const QLatin1StringView keepingSpanTag("<span style=\"white-space:pre-wrap\">");

// --- The plain text ---

// Where the plain text stands: a line break is held back until a character follows it, so that
// the text neither starts nor ends with one, and blocks in a row make one; a blank of collapsed
// text likewise, and none after a line break.
struct PlainState {
    qsizetype length = 0;
    int breaks = 0;
    bool space = false;

    // A block starts or ends.
    void block() {
        if (length > 0 && breaks == 0) breaks = 1;
        space = false;
    }
    // A line break, or a new line of preformatted text.
    void lineBreak() {
        if (length > 0) ++breaks;
        space = false;
    }
    // One code unit of text as it is written (its blanks collapsed to one space unless it
    // `keepsSpace`): the characters the plain text grows by (the line breaks and the blank held
    // back before it, and itself); 0 for one it holds back or drops.
    qsizetype take(QChar c, bool keepsSpace) {
        if (keepsSpace && (c == u'\n' || c == u'\r')) {
            if (c == u'\n') lineBreak();
            return 0;
        }
        if (!keepsSpace && c == u' ') {
            if (length > 0 && breaks == 0) space = true;
            return 0;
        }
        const qsizetype grown = breaks + (space ? 1 : 0) + 1;
        length += grown;
        breaks = 0;
        space = false;
        return grown;
    }
};

// Whether `at` falls between the halves of a surrogate pair: Qt 6.4 finds a boundary of characters
// there after a Thai letter.
bool withinPair(QStringView text, qsizetype at) {
    return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
}

// The start of the character (Qt's grapheme cluster) that `text[at]` stands in, found from the
// start of `text` up to it.
qsizetype characterStart(QStringView text, qsizetype at) {
    if (at <= 0) return 0;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.left(at + 1));
    characters.setPosition(at);
    qsizetype start = characters.isAtBoundary() ? at : characters.toPreviousBoundary();
    while (start > 0 && withinPair(text, start)) start = characters.toPreviousBoundary();
    return std::max<qsizetype>(0, start);
}

// --- The rebuilder ---

constexpr int kindCount = int(Kind::Void) + 1;

// Where a rebuild stops: the characters of its plain text and the blocks written; -1 for no limit.
struct Limits {
    qsizetype characters = -1;
    int blocks = -1;
};

// Reads markup once and writes it anew. The elements it opens are kept as the markup Qt reads
// nests them, whether or not the markup is still written past a bound, so that the plain text is
// that of the markup written either way; each step finds what it needs of them in constant time
// (the innermost open element of each name and of each kind), so that no markup, however deep
// it nests, costs more than reading it.
class Rebuilder {
public:
    explicit Rebuilder(QStringView markup, Limits limits = {}) : t_(markup), limits_(limits) {
        topOf_.fill(-1);
        topOfKind_.fill(-1);
        // What is written takes about as much as what is read: its buffers are taken once.
        out_.reserve(std::min<qsizetype>(t_.size() + t_.size() / 4 + 64, maxLength));
        result_.plain.reserve(std::min<qsizetype>(t_.size(), maxPlainLength + 1));
    }

    Rebuilt run() {
        while (pos_ < t_.size() && !stopped_) {
            const qsizetype lt = t_.indexOf(u'<', pos_);
            const qsizetype end = lt < 0 ? t_.size() : lt;
            if (end > pos_) text(t_.mid(pos_, end - pos_), true);
            pos_ = end;
            if (pos_ < t_.size() && !stopped_) tag();
        }
        closeTo(0);
        result_.past = past_;
        if (rich_) result_.markup = std::move(out_);
        result_.plainLength = plain_.length;
        return std::move(result_);
    }

private:
    // An open element: as small as it can be, since past a bound markup may open one for each
    // few characters it holds.
    struct Open {
        qint16 element;   // the element whose end tag closes it; unknownElement for none
        Kind kind;
        bool keepsSpace;  // preformatted text, or a span that keeps white space
        int below;        // the open element of the same name below it; -1 for none
        int belowKind;    // and of the same kind
        int table;        // for a table: its index in tables_
    };
    static_assert(sizeof(Open) == 16 && std::size(elements) < 0x7FFF);
    // What an open list holds, innermost last.
    struct ListOpen {
        int items = 0;    // its items so far
        QRgb colour = 0;  // the colour of its items' text
    };
    struct SpanAt {
        int row = 0;
        int rowSpan = 0;
        int colSpan = 1;
    };
    struct Grid {
        int rows = 0;
        int columns = 0;
        int inRow = 0;  // columns taken in the current row
        std::vector<SpanAt> spans;  // for each column, the last cell that covered it
        qint64 counted = 0;         // rows x columns, as added to the text's cells
    };

    // --- Tokens ---

    bool has(qsizetype at, QChar c) const { return at < t_.size() && t_[at] == c; }

    // After "<" at pos_.
    void tag() {
        const qsizetype at = pos_;
        if (has(at + 1, u'!')) {
            if (t_.mid(at + 2, 2) == QLatin1StringView("--")) {
                // A comment, up to "-->" ("<!-->" and "<!--->" are empty ones); left open, the rest.
                qsizetype from = at + 4;
                if (has(from, u'>')) {
                    pos_ = from + 1;
                    return;
                }
                if (has(from, u'-') && has(from + 1, u'>')) {
                    pos_ = from + 2;
                    return;
                }
                const qsizetype close = t_.indexOf(QLatin1StringView("-->"), from);
                pos_ = close < 0 ? t_.size() : close + 3;
                return;
            }
            if (t_.mid(at + 2, 7) == QLatin1StringView("[CDATA[")) {
                // Its contents are text, up to "]]>"; left open, the rest.
                const qsizetype from = at + 9;
                const qsizetype close = t_.indexOf(QLatin1StringView("]]>"), from);
                const qsizetype end = close < 0 ? t_.size() : close;
                text(t_.mid(from, end - from), false);
                pos_ = close < 0 ? t_.size() : close + 3;
                return;
            }
            skipPast(at + 2, u'>');  // a declaration
            return;
        }
        if (has(at + 1, u'?')) {
            skipPast(at + 2, u'>');  // a processing instruction
            return;
        }
        if (has(at + 1, u'/')) {
            if (at + 2 < t_.size() && isAsciiLetter(t_[at + 2])) {
                qsizetype i = at + 2;
                const int element = name(i);
                skipPast(i, u'>');
                endTag(element);
            } else {
                skipPast(at + 2, u'>');  // "</>" and the like are passed over
            }
            return;
        }
        if (at + 1 < t_.size() && isAsciiLetter(t_[at + 1])) {
            startTag();
            return;
        }
        // A "<" that starts no tag is text.
        pos_ = at + 1;
        text(t_.mid(at, 1), false);
    }

    void skipPast(qsizetype from, QChar c) {
        const qsizetype found = t_.indexOf(c, from);
        pos_ = found < 0 ? t_.size() : found + 1;
    }

    // The element named at `i` (a letter), and `i` past the name.
    int name(qsizetype& i) const {
        const qsizetype from = i;
        while (i < t_.size() && !isSpace(t_[i]) && t_[i] != u'/' && t_[i] != u'>') ++i;
        if (i - from > 10) return unknownElement;
        char16_t lower[10];
        for (qsizetype k = from; k < i; ++k) {
            const char16_t c = t_[k].unicode();
            lower[k - from] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        }
        return lookUp(QStringView(lower, i - from));
    }

    // At pos_ ("<" and a letter). A tag left open at the end of the text is dropped.
    void startTag() {
        qsizetype i = pos_ + 1;
        const int element = name(i);
        QStringView href, colour, style, colspan, rowspan;
        bool selfClosed = false;
        while (true) {
            while (i < t_.size() && (isSpace(t_[i]) || t_[i] == u'/')) {
                selfClosed = t_[i] == u'/';
                ++i;
            }
            if (i >= t_.size()) {
                pos_ = t_.size();
                return;
            }
            if (t_[i] == u'>') {
                ++i;
                break;
            }
            selfClosed = false;
            const qsizetype nameFrom = i;
            ++i;  // an attribute's name may start with "="
            while (i < t_.size() && !isSpace(t_[i]) && t_[i] != u'/' && t_[i] != u'>' && t_[i] != u'=') ++i;
            const QStringView attribute = t_.mid(nameFrom, i - nameFrom);
            while (i < t_.size() && isSpace(t_[i])) ++i;
            QStringView value;
            if (i < t_.size() && t_[i] == u'=') {
                ++i;
                while (i < t_.size() && isSpace(t_[i])) ++i;
                if (i < t_.size() && (t_[i] == u'"' || t_[i] == u'\'')) {
                    const QChar quote = t_[i];
                    const qsizetype close = t_.indexOf(quote, i + 1);
                    if (close < 0) {
                        pos_ = t_.size();
                        return;
                    }
                    value = t_.mid(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    const qsizetype from = i;
                    while (i < t_.size() && !isSpace(t_[i]) && t_[i] != u'>') ++i;
                    value = t_.mid(from, i - from);
                }
            }
            if (attribute.size() > 7) continue;
            if (attribute.compare(QLatin1StringView("href"), Qt::CaseInsensitive) == 0) href = value;
            else if (attribute.compare(QLatin1StringView("color"), Qt::CaseInsensitive) == 0) colour = value;
            else if (attribute.compare(QLatin1StringView("style"), Qt::CaseInsensitive) == 0) style = value;
            else if (attribute.compare(QLatin1StringView("colspan"), Qt::CaseInsensitive) == 0) colspan = value;
            else if (attribute.compare(QLatin1StringView("rowspan"), Qt::CaseInsensitive) == 0) rowspan = value;
        }
        pos_ = i;
        if (element == unknownElement) return;
        const Element& e = elements[element];
        switch (e.kind) {
            case Kind::RawText: {
                skipRawText(e.name);
                return;
            }
            case Kind::Hidden:
                if (!selfClosed) skipHidden(element);
                return;
            case Kind::Void:
            case Kind::Transparent:
                return;
            default:
                break;
        }
        // What decides the elements opened is read whether or not the markup is still written.
        QRgb shownColour = 0;
        bool keepsSpace = false;
        if (e.kind != Kind::Table && e.kind != Kind::Row) {
            if (e.kind == Kind::Colour && !colour.isEmpty()) shownColour = colourOf(decoded(colour));
            if (!style.isEmpty()) {
                const Style given = styleOf(decoded(style));
                if (given.colour != 0) shownColour = given.colour;
                keepsSpace = element == spanElement && given.keepsSpace;
            }
        }
        switch (e.kind) {
            case Kind::LineBreak:
                placeInline();
                if (stopped_) return;
                write(QLatin1StringView("<br>"));
                afterBlockTag_ = false;
                plain_.lineBreak();
                return;
            case Kind::Rule:
                placeBlock();
                if (stopped_) return;
                write(QLatin1StringView("<hr>"));
                afterBlockTag_ = true;
                plain_.block();
                return;
            case Kind::Colour:
                if (selfClosed || (shownColour == 0 && !keepsSpace)) return;
                placeInline();
                if (keepsSpace) {
                    if (push(spanElement, Kind::Inline, true, keepingSpanTag) && shownColour != 0)
                        openFont(unknownElement, shownColour);
                    return;
                }
                openFont(element, shownColour);
                return;
            case Kind::Link: {
                const QString target = href.isEmpty() ? QString() : linkTarget(href);
                if (target.isEmpty() || selfClosed) return;
                placeInline();
                // A link in a link ends the first.
                const int link = topOf_[linkElement];
                if (link >= blockDepth_) closeTo(link);
                QString tagText;
                if (rich_) {
                    tagText = QStringLiteral("<a href=\"");
                    appendEscaped(tagText, target);
                    tagText += QLatin1StringView("\">");
                }
                if (push(element, e.kind, false, tagText) && shownColour != 0) openFont(unknownElement, shownColour);
                return;
            }
            case Kind::Inline:
                if (selfClosed) return;
                placeInline();
                if (push(element, e.kind) && shownColour != 0) openFont(unknownElement, shownColour);
                return;
            case Kind::TextBlock:
            case Kind::Block:
            case Kind::List:
            case Kind::DefinitionList:
                placeBlock();
                break;
            case Kind::ListItem:
                placeListItem();
                break;
            case Kind::Term:
            case Kind::Definition:
                placeTerm();
                break;
            case Kind::Table:
                placeBlock();
                if (openTable(element) && selfClosed) endTag(element);
                return;
            case Kind::Row:
                placeRow();
                openRow(element);
                return;
            case Kind::Cell:
                placeCell();
                if (openCell(element, spanOf(colspan), spanOf(rowspan)) && shownColour != 0)
                    openFont(unknownElement, shownColour);
                return;
            default:
                return;
        }
        if (isItem(e.kind)) {
            if (!pushItem(element, e.kind, shownColour)) return;
        } else {
            if (!push(element, e.kind, element == preElement)) return;
            // A list holds items only: its colour is its items'.
            if (isList(e.kind)) {
                lists_.back().colour = shownColour;
                shownColour = 0;
            }
        }
        if (selfClosed) {
            endTag(element);
            return;
        }
        if (shownColour != 0) openFont(unknownElement, shownColour);
    }

    static bool isList(Kind kind) { return kind == Kind::List || kind == Kind::DefinitionList; }
    static bool isItem(Kind kind) { return kind == Kind::ListItem || kind == Kind::Term || kind == Kind::Definition; }

    // An item of the list open innermost, its text in `colour`, or else in the list's colour.
    bool pushItem(int element, Kind kind, QRgb& colour) {
        const QRgb listColour = !open_.empty() && isList(topKind()) ? lists_.back().colour : 0;
        if (kind == Kind::ListItem && !open_.empty() && topKind() == Kind::List) {
            const int items = ++lists_.back().items;
            if (rich_) {
                measure().items = std::max(measure().items, items);
                if (items > maxListItems) pass(Bound::Items);
            }
        }
        if (!push(element, kind)) return false;
        if (colour == 0) colour = listColour;
        return true;
    }

    // Past the end tag of the raw-text element `tagName` (its text never shown); the rest of the
    // text when it has none.
    void skipRawText(QLatin1StringView tagName) {
        qsizetype from = pos_;
        while (true) {
            const qsizetype close = t_.indexOf(QLatin1StringView("</"), from);
            if (close < 0) {
                pos_ = t_.size();
                return;
            }
            const qsizetype after = close + 2 + tagName.size();
            if (t_.mid(close + 2, tagName.size()).compare(tagName, Qt::CaseInsensitive) == 0 &&
                (after >= t_.size() || isSpace(t_[after]) || t_[after] == u'>' || t_[after] == u'/')) {
                skipPast(after, u'>');
                return;
            }
            from = close + 2;
        }
    }

    // Past the end tag of the hidden element `element` that matches its start (the same elements
    // within it counted), with nothing within shown; the rest of the text when it has none.
    void skipHidden(int element) {
        int depth = 1;
        while (pos_ < t_.size()) {
            const qsizetype lt = t_.indexOf(u'<', pos_);
            if (lt < 0) {
                pos_ = t_.size();
                return;
            }
            pos_ = lt;
            if (has(lt + 1, u'!') && t_.mid(lt + 2, 2) == QLatin1StringView("--")) {
                const qsizetype close = t_.indexOf(QLatin1StringView("-->"), lt + 4);
                pos_ = close < 0 ? t_.size() : close + 3;
                continue;
            }
            const bool end = has(lt + 1, u'/');
            qsizetype i = lt + (end ? 2 : 1);
            if (i >= t_.size() || !isAsciiLetter(t_[i])) {
                pos_ = lt + 1;
                continue;
            }
            const int found = name(i);
            if (found == element) {
                depth += end ? -1 : 1;
                if (depth == 0) {
                    skipPast(i, u'>');
                    return;
                }
            } else if (!end && found != unknownElement && elements[found].kind == Kind::RawText) {
                skipPast(i, u'>');
                skipRawText(elements[found].name);
                continue;
            }
            pos_ = i;
        }
    }

    // Closes the innermost open `element` unless an element that bounds it stands in between: an
    // inline element closes within the inline elements only, a table anywhere, anything else within
    // its table or cell (a row within its table), an item within its list.
    void endTag(int element) {
        if (element == unknownElement) return;
        const Element& e = elements[element];
        if (!isBlockLike(e.kind) && !isInlineKind(e.kind)) return;
        const int found = topOf_[element];
        if (found < 0) return;
        if (isInlineKind(e.kind)) {
            if (found >= blockDepth_) closeTo(found);
            return;
        }
        if (e.kind != Kind::Table) {
            int bound = topOfKind(Kind::Table);
            if (e.kind != Kind::Row) bound = std::max(bound, topOfKind(Kind::Cell));
            if (e.kind == Kind::ListItem) bound = std::max(bound, topOfKind(Kind::List));
            if (e.kind == Kind::Term || e.kind == Kind::Definition) bound = std::max(bound, topOfKind(Kind::DefinitionList));
            if (found < bound) return;
        }
        closeTo(found);
    }

    // --- Text ---

    // `raw`: the text as it stands in the markup (references are read), else as it is shown.
    void text(QStringView piece, bool raw) {
        if (stopped_) return;
        QString decodedText;
        if (raw && piece.contains(u'&')) {
            decodedText = decoded(piece);
            piece = decodedText;
        }
        if (piece.isEmpty()) return;
        if (inPreformatted()) {
            placeInline();
            // Qt's reader drops a new line right after the start tag of preformatted text.
            writeText(piece, true, atPreStart_ && piece.front() == u'\n' ? 1 : 0);
            return;
        }
        // White space collapses to one blank; none is written right after a block's tag or
        // between the parts of a table or a list.
        collapsed_.resize(piece.size() + 1);
        char16_t* const out = reinterpret_cast<char16_t*>(collapsed_.data());
        qsizetype length = 0;
        bool space = false;
        for (const QChar c : piece) {
            if (isBlank(c)) {
                space = true;
                continue;
            }
            if (space && (length > 0 || !afterBlockTag_)) out[length++] = u' ';
            space = false;
            out[length++] = c.unicode();
        }
        if (length == 0) {
            if (!space || afterBlockTag_ || !takesText() || endsWithSpace_) return;
            writeText(u" ", false);
            return;
        }
        if (space) out[length++] = u' ';
        QStringView collapsed(out, length);
        if (collapsed.front() == u' ' && endsWithSpace_) collapsed = collapsed.mid(1);
        placeInline();
        writeText(collapsed, false);
    }

    // Text as it is shown, escaped; its plain text from `plainFrom` on. Within a limit of
    // characters, as much of it as keeps the plain text within it, in whole characters.
    void writeText(QStringView shownText, bool keepsSpace, qsizetype plainFrom = 0) {
        if (stopped_ || shownText.isEmpty()) return;
        qsizetype take = shownText.size();
        if (limits_.characters >= 0) {
            PlainState state = plain_;
            for (qsizetype i = plainFrom; i < take; ++i) {
                state.take(shownText[i], keepsSpace);
                if (state.length > limits_.characters) {
                    take = characterStart(shownText, i);
                    break;
                }
            }
        }
        if (take > 0) {
            for (qsizetype i = plainFrom; i < take; ++i) {
                const int breaks = plain_.breaks;
                const bool space = plain_.space;
                if (plain_.take(shownText[i], keepsSpace) == 0) continue;
                for (int b = 0; b < breaks; ++b) plainAppend(u'\n');
                if (space) plainAppend(u' ');
                plainAppend(shownText[i]);
            }
            if (rich_) writeEscaped(shownText.left(take));
            wrote(shownText[take - 1] == u' ');
            afterBlockTag_ = false;
        }
        if (take < shownText.size()) stopped_ = true;
    }

    void plainAppend(QChar c) {
        if (result_.plain.size() <= maxPlainLength) result_.plain += c;
    }

    // Whether the text written now stands in preformatted text (a pre holds inline elements only).
    bool inPreformatted() const {
        return keepingSpans_ > 0 || (blockDepth_ > 0 && open_[blockDepth_ - 1].keepsSpace);
    }

    // Whether text may stand right in the innermost open element.
    bool takesText() const {
        if (open_.empty()) return true;
        const Kind kind = open_.back().kind;
        return kind != Kind::Table && kind != Kind::Row && kind != Kind::List && kind != Kind::DefinitionList;
    }

    // --- The rebuilt markup ---

    // Writes `piece` (a QStringView or a QLatin1StringView) while the markup is written; past
    // maxLength, only the plain text is gathered.
    template <typename Piece>
    void write(Piece piece) {
        wrote(false);
        if (!rich_) return;
        if (out_.size() + piece.size() > maxLength) {
            measure().length = out_.size() + piece.size();
            pass(Bound::Length);
            return;
        }
        out_ += piece;
        measure().length = out_.size();
    }

    // `text`, escaped.
    void writeEscaped(QStringView text) {
        qsizetype length = text.size();
        for (const QChar c : text) {
            switch (c.unicode()) {
                case u'&': length += 4; break;
                case u'<':
                case u'>': length += 3; break;
                case u'"': length += 5; break;
                default: break;
            }
        }
        if (out_.size() + length > maxLength) {
            measure().length = out_.size() + length;
            pass(Bound::Length);
            return;
        }
        const qsizetype at = out_.size();
        out_.resize(at + length);
        char16_t* out = reinterpret_cast<char16_t*>(out_.data()) + at;
        const auto put = [&out](const char* entity) {
            while (*entity) *out++ = char16_t(*entity++);
        };
        for (const QChar c : text) {
            switch (c.unicode()) {
                case u'&': put("&amp;"); break;
                case u'<': put("&lt;"); break;
                case u'>': put("&gt;"); break;
                case u'"': put("&quot;"); break;
                default: *out++ = c.unicode();
            }
        }
        measure().length = out_.size();
    }

    // Something was written (or would have been, past a bound): what white space and new lines
    // that follow make depends on it.
    void wrote(bool endsWithSpace) {
        endsWithSpace_ = endsWithSpace;
        atPreStart_ = false;
    }

    Measure& measure() { return result_.measure; }

    // A bound passed: from here on, only the plain text is gathered.
    void pass(Bound bound) {
        if (!rich_) return;
        rich_ = false;
        past_ = bound;
        out_ = QString();
        tables_ = {};
    }

    int topOfKind(Kind kind) const { return topOfKind_[int(kind)]; }

    // The name an open element is written with.
    static QLatin1StringView outputOf(int element, Kind kind, bool keepsSpace) {
        if (element == unknownElement) return L("font");
        if (keepsSpace && isInlineKind(kind)) return L("span");
        return elements[element].output;
    }

    // Opens an element, written as `startTag` or else by its name. False when nothing is opened:
    // the rebuild stopped at its limit of blocks. Past a bound it is opened all the same.
    bool push(int element, Kind kind, bool keepsSpace = false, QStringView startTag = {}) {
        if (stopped_) return false;
        const bool block = !isInlineKind(kind);
        Q_ASSERT(!block || blockDepth_ == int(open_.size()));
        if (block && limits_.blocks >= 0 && blocks_ >= limits_.blocks) {
            stopped_ = true;
            return false;
        }
        if (!rich_) {
            wrote(false);
        } else if (!startTag.isEmpty()) {
            write(startTag);
        } else {
            tag_.clear();
            tag_ += u'<';
            tag_ += outputOf(element, kind, keepsSpace);
            tag_ += u'>';
            write(tag_);
        }
        const int index = int(open_.size());
        open_.push_back({qint16(element), kind, keepsSpace, element == unknownElement ? -1 : topOf_[element], topOfKind_[int(kind)], -1});
        if (isList(kind)) lists_.emplace_back();
        if (element != unknownElement) topOf_[element] = index;
        topOfKind_[int(kind)] = index;
        afterBlockTag_ = block;
        if (block) {
            ++blockDepth_;
            ++blocks_;
            plain_.block();
            atPreStart_ = keepsSpace;
        } else if (keepsSpace) {
            ++keepingSpans_;
        }
        if (kind == Kind::Table) ++openTables_;
        if (rich_) {
            if (block && ++measure().blocks > maxBlocks) {
                pass(Bound::Blocks);
            } else {
                measure().nesting = std::max(measure().nesting, int(open_.size()));
                if (int(open_.size()) > maxNesting) pass(Bound::Nesting);
            }
        }
        return true;
    }
    bool push(int element, Kind kind, bool keepsSpace, QLatin1StringView startTag) {
        return push(element, kind, keepsSpace, rich_ ? QString(startTag) : QString());
    }

    bool openFont(int element, QRgb colour) {
        return push(element, Kind::Colour, false,
                    rich_ ? QStringLiteral("<font color=\"%1\">").arg(colourName(colour)) : QString());
    }

    // Closes the open elements from `index` on.
    void closeTo(qsizetype index) {
        while (qsizetype(open_.size()) > index) {
            const Open o = open_.back();
            open_.pop_back();
            if (o.element != unknownElement) topOf_[o.element] = o.below;
            topOfKind_[int(o.kind)] = o.belowKind;
            if (rich_) {
                tag_.clear();
                tag_ += QLatin1StringView("</");
                tag_ += outputOf(o.element, o.kind, o.keepsSpace);
                tag_ += u'>';
                write(tag_);
            } else {
                wrote(false);
            }
            if (o.kind == Kind::Table) --openTables_;
            if (isList(o.kind)) lists_.pop_back();
            if (!isInlineKind(o.kind)) {
                --blockDepth_;
                afterBlockTag_ = true;
                plain_.block();
            } else if (o.keepsSpace) {
                --keepingSpans_;
            }
        }
    }

    Kind topKind() const { return open_.empty() ? Kind::Block : open_.back().kind; }

    // The inline elements stand above every block open.
    void closeInline() { closeTo(blockDepth_); }

    // What inline content needs around it: a cell in a table or a row, an item in a list, the
    // colour of the list's items.
    void placeInline() { placeContent(true); }

    // What content needs around it: a cell in a table or a row, an item in a list. A block gets
    // no colour of the list's items, which stands within the blocks it colours.
    void placeContent(bool isInline) {
        switch (topKind()) {
            case Kind::Table:
            case Kind::Row:
                placeCell();
                openCell(cellElement, 1, 1);
                return;
            case Kind::List:
            case Kind::DefinitionList: {
                QRgb colour = 0;
                const bool placed = topKind() == Kind::List ? pushItem(listItemElement, Kind::ListItem, colour)
                                                            : pushItem(definitionElement, Kind::Definition, colour);
                if (placed && isInline && colour != 0) openFont(unknownElement, colour);
                return;
            }
            default:
                return;
        }
    }

    // A block ends the inline elements and the paragraph it stands in.
    void endTextBlock() {
        closeInline();
        const Kind top = topKind();
        if (!open_.empty() && (top == Kind::TextBlock || top == Kind::Term)) closeTo(open_.size() - 1);
    }

    void placeBlock() {
        endTextBlock();
        placeContent(false);
    }

    void placeListItem() {
        endTextBlock();
        if (!open_.empty() && topKind() == Kind::ListItem) closeTo(open_.size() - 1);
        if (open_.empty() || topKind() != Kind::List) {
            placeContent(false);
            push(listElement, Kind::List);
        }
    }

    void placeTerm() {
        endTextBlock();
        if (!open_.empty() && (topKind() == Kind::Term || topKind() == Kind::Definition)) closeTo(open_.size() - 1);
        if (open_.empty() || topKind() != Kind::DefinitionList) {
            placeContent(false);
            push(definitionListElement, Kind::DefinitionList);
        }
    }

    // The innermost open table, row or cell; -1 for none.
    int innermostTablePart() const {
        return std::max({topOfKind(Kind::Table), topOfKind(Kind::Row), topOfKind(Kind::Cell)});
    }

    // A row stands right in a table: the cell and row it ends are closed; outside one it gets one.
    void placeRow() {
        closeInline();
        if (innermostTablePart() < 0) {
            endTextBlock();
            placeContent(false);
            openTable(tableElement);
            return;
        }
        closeTo(topOfKind(Kind::Table) + 1);
    }

    // A cell stands right in a row: it ends the cell it stands in; outside a row it gets one, and
    // outside a table a table too.
    void placeCell() {
        closeInline();
        const int part = innermostTablePart();
        if (part < 0) {
            endTextBlock();
            placeContent(false);
            if (openTable(tableElement)) openRow(rowElement);
            return;
        }
        switch (open_[part].kind) {
            case Kind::Table:
                closeTo(part + 1);
                openRow(rowElement);
                return;
            case Kind::Row:
                closeTo(part + 1);
                return;
            default:
                closeTo(part);
                return;
        }
    }

    // --- Tables and their grids, counted while the markup is written ---

    bool openTable(int element) {
        if (!push(element, Kind::Table)) return false;
        if (rich_) {
            open_.back().table = int(tables_.size());
            tables_.emplace_back();
            measure().tables = std::max(measure().tables, openTables_);
            if (openTables_ > maxTableNesting) pass(Bound::Tables);
        }
        return true;
    }

    Grid& grid() { return tables_[open_[topOfKind(Kind::Table)].table]; }

    // The grid of a table as Qt reads it: a row for each row, as many columns as its widest row
    // takes, a cell starting at the first column that no cell of the rows above spans.
    bool count(Grid& g, int columns) {
        const qint64 cells = qint64(g.rows) * std::max(g.columns, columns);
        const qint64 total = qint64(measure().cells) - g.counted + cells;
        if (total > maxCells) {
            measure().cells = int(std::min<qint64>(total, INT_MAX));
            pass(Bound::Cells);
            return false;
        }
        measure().cells = int(total);
        g.counted = cells;
        g.columns = std::max(g.columns, columns);
        return true;
    }

    bool openRow(int element) {
        if (!push(element, Kind::Row)) return false;
        if (rich_) {
            Grid& g = grid();
            ++g.rows;
            g.inRow = 0;
            count(g, 0);
        }
        return true;
    }

    bool openCell(int element, int colSpan, int rowSpan) {
        if (stopped_) return false;
        QString tagText;
        if (rich_) {
            measure().span = std::max({measure().span, colSpan, rowSpan});
            if (colSpan > maxSpan || rowSpan > maxSpan) pass(Bound::Span);
        }
        if (rich_) {
            Grid& g = grid();
            const int row = g.rows - 1;
            while (g.inRow < int(g.spans.size())) {
                const SpanAt& above = g.spans[g.inRow];
                if (above.row + above.rowSpan <= row) break;
                g.inRow += above.colSpan;
            }
            const int column = g.inRow;
            if (count(g, column + colSpan)) {
                g.inRow = column + colSpan;
                if (int(g.spans.size()) < g.inRow) g.spans.resize(g.inRow);
                for (int c = column; c < column + colSpan; ++c) g.spans[c] = {row, rowSpan, colSpan};
                tagText = QStringLiteral("<");
                tagText += elements[element].output;
                if (colSpan > 1) tagText += QStringLiteral(" colspan=\"%1\"").arg(colSpan);
                if (rowSpan > 1) tagText += QStringLiteral(" rowspan=\"%1\"").arg(rowSpan);
                tagText += u'>';
            }
        }
        return push(element, Kind::Cell, false, tagText);
    }

    const QStringView t_;
    const Limits limits_;
    qsizetype pos_ = 0;
    bool rich_ = true;
    bool stopped_ = false;  // at a limit
    Bound past_ = Bound::None;
    QString out_;
    QString tag_;      // a tag being written
    QString collapsed_;  // text being written, its white space collapsed
    std::vector<Open> open_;
    std::vector<ListOpen> lists_;
    std::array<int, std::size(elements)> topOf_{};    // the innermost open element of each name
    std::array<int, kindCount> topOfKind_{};          // and of each kind
    int blockDepth_ = 0;    // the open elements that are no inline ones: all inline ones stand above them
    int keepingSpans_ = 0;  // open spans that keep white space
    int blocks_ = 0;        // blocks opened
    std::vector<Grid> tables_;
    int openTables_ = 0;
    bool afterBlockTag_ = true;  // nothing written since a block's tag
    bool endsWithSpace_ = false;  // what was written last ends with a blank
    bool atPreStart_ = false;     // nothing written since the start tag of preformatted text
    PlainState plain_;
    Rebuilt result_;
};

}  // namespace

Bound Measure::past() const {
    if (length > maxLength) return Bound::Length;
    if (cells > maxCells) return Bound::Cells;
    if (span > maxSpan) return Bound::Span;
    if (nesting > maxNesting) return Bound::Nesting;
    if (tables > maxTableNesting) return Bound::Tables;
    if (items > maxListItems) return Bound::Items;
    if (blocks > maxBlocks) return Bound::Blocks;
    return Bound::None;
}

Measure& Measure::operator+=(const Measure& other) {
    length += other.length;
    cells = int(std::min<qint64>(qint64(cells) + other.cells, INT_MAX));
    span = std::max(span, other.span);
    nesting = std::max(nesting, other.nesting);
    tables = std::max(tables, other.tables);
    items = std::max(items, other.items);
    blocks += other.blocks;
    return *this;
}

Rebuilt rebuild(QStringView markup) { return Rebuilder(markup).run(); }

QString head(QStringView rebuiltMarkup, qsizetype characters, int blocks) {
    return Rebuilder(rebuiltMarkup, {std::max<qsizetype>(characters, 0), std::max(blocks, 0)}).run().markup;
}

QString describe(Bound bound, const Measure& measure) {
    switch (bound) {
        case Bound::Length:
            return QStringLiteral("%1 characters of rich text, more than %2").arg(measure.length).arg(maxLength);
        case Bound::Cells:
            return QStringLiteral("tables of %1 cells, more than %2").arg(measure.cells).arg(maxCells);
        case Bound::Span:
            return QStringLiteral("a cell spanning %1 columns or rows, more than %2").arg(measure.span).arg(maxSpan);
        case Bound::Nesting:
            return QStringLiteral("elements nested %1 deep, more than %2").arg(measure.nesting).arg(maxNesting);
        case Bound::Tables:
            return QStringLiteral("tables nested %1 deep, more than %2").arg(measure.tables).arg(maxTableNesting);
        case Bound::Items:
            return QStringLiteral("a list of %1 items, more than %2").arg(measure.items).arg(maxListItems);
        case Bound::Blocks:
            return QStringLiteral("%1 blocks, more than %2").arg(measure.blocks).arg(maxBlocks);
        case Bound::None:
            break;
    }
    return {};
}

QString cutPlainText(const QString& plain, qsizetype limit) {
    if (plain.size() <= limit) return plain;
    qsizetype end = std::max<qsizetype>(limit, 0);
    if (end > 0 && plain[end - 1].isHighSurrogate()) --end;
    // A line break early in the text would throw away nearly all of it: the cut keeps a whole
    // line only when that still leaves at least half of what fits.
    const qsizetype lineEnd = plain.lastIndexOf(u'\n', end);
    QString cut = plain.left(lineEnd > 0 && 2 * lineEnd >= end ? lineEnd : end);
    cut += QStringLiteral("\n\u2026");
    return cut;
}

QString fromPlainText(const QString& plain) {
    if (plain.isEmpty()) return {};
    QString text;
    text.reserve(plain.size() + 48);
    text += keepingSpanTag;
    qsizetype from = 0;
    // Line ends of every kind as new lines: Qt shows a carriage return alone as nothing.
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain[i] != u'\r') continue;
        appendEscaped(text, QStringView(plain).mid(from, i - from));
        if (i + 1 >= plain.size() || plain[i + 1] != u'\n') text += u'\n';
        from = i + 1;
    }
    appendEscaped(text, QStringView(plain).mid(from));
    text += QLatin1StringView("</span>");
    return text;
}

QString excerpt(const QString& plain) {
    // A character this long ends the excerpt anyway: the prefix read holds every character that
    // may end within the excerpt, and one more code unit.
    const QStringView prefix = QStringView(plain).left(maxExcerptLength + maxExcerptCharacter + 1);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, prefix);
    qsizetype end = 0;
    int lines = 1;
    for (qsizetype at = 0, next = 0; (next = characters.toNextBoundary()) > 0; at = next) {
        while (withinPair(prefix, next)) next = characters.toNextBoundary();
        if (next - at > maxExcerptCharacter) {
            if (at == 0) end = prefix[0].isHighSurrogate() && prefix.size() > 1 && prefix[1].isLowSurrogate() ? 2 : 1;
            break;
        }
        if (next > maxExcerptLength) break;
        const QChar last = prefix[next - 1];
        if ((last == u'\n' || last == QChar(0x2028) || last == QChar(0x2029)) && ++lines > maxExcerptLines) break;
        end = next;
    }
    if (end == plain.size()) return plain;
    QString cut = plain.left(end);
    cut += QStringLiteral("\n\u2026");
    return cut;
}

Shown shown(QStringView markup) {
    Rebuilt rebuilt = rebuild(markup);
    Shown result;
    result.plainLength = rebuilt.plainLength;
    if (rebuilt.rich()) {
        result.markup = std::move(rebuilt.markup);
        return result;
    }
    result.why = describe(rebuilt.past, rebuilt.measure);
    result.form = rebuilt.plainLength > maxPlainLength ? Shown::Form::Cut : Shown::Form::Plain;
    result.markup = fromPlainText(cutPlainText(rebuilt.plain));
    return result;
}

Shown shownInLabel(QStringView markup) {
    Rebuilt rebuilt = rebuild(markup);
    Shown result;
    result.plainLength = rebuilt.plainLength;
    if (rebuilt.rich() && rebuilt.plainLength <= maxLabelLength) {
        result.markup = std::move(rebuilt.markup);
        return result;
    }
    result.why = rebuilt.rich() ? QStringLiteral("%1 characters for a label, more than %2").arg(rebuilt.plainLength).arg(maxLabelLength)
                                : describe(rebuilt.past, rebuilt.measure);
    QString line = rebuilt.plain.left(maxLabelLength + 1).replace(u'\n', u' ');
    if (line.size() > maxLabelLength) {
        result.form = Shown::Form::Cut;
        line.truncate(line[maxLabelLength - 1].isHighSurrogate() ? maxLabelLength - 1 : maxLabelLength);
        line += QChar(0x2026);
    } else {
        result.form = Shown::Form::Plain;
    }
    result.markup = fromPlainText(line);
    return result;
}

}  // namespace Base::RichText
