#include "base/RichText.h"

#include <QColor>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>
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

// --- What a line's layout pays for ---

constexpr char16_t zeroWidthSpace = 0x200B;

// Writes the text of one line's flow (a block, or its part after a line break), piece after piece
// as the markup gives it, with what Qt's layout pays for it bounded: a run with no line-break
// opportunity gets one, a zero-width space, before the character that would make it longer than
// maxRun; a character keeps at most maxMarks code points after its first, and the rest are dropped.
// Opportunities and characters (a base with its marks) are those Qt finds. Each piece is read after
// the run that came before it, so that a run through inline elements is counted whole.
class RunBounder {
public:
    // Appends `piece`, bounded, to `out`.
    void append(QString& out, QStringView piece) {
        if (piece.isEmpty()) return;
        // A run this short can neither pass maxRun nor hold a character of more than maxMarks
        // marks: where its opportunities lie is asked when it grows.
        if (run_.size() + piece.size() <= std::min(maxRun, maxMarks + 1)) {
            out += piece;
            run_ += piece;
            return;
        }
        const qsizetype from = run_.size();
        const QString text = run_ + piece.toString();
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        qsizetype nextOpportunity = lines.toNextBoundary();
        qsizetype nextCharacter = 0;
        QString written;
        written.reserve(text.size() + text.size() / maxRun + 1);
        qsizetype runStart = 0;  // in `written`
        qsizetype marks = 0;
        // Code point by code point: no boundary falls within one.
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype width =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            if (i == nextOpportunity) {
                runStart = written.size();
                nextOpportunity = lines.toNextBoundary();
            }
            const bool characterStart = i == nextCharacter;
            if (characterStart) nextCharacter = characters.toNextBoundary();
            marks = characterStart ? 0 : marks + 1;
            if (i >= from) {
                if (marks > maxMarks) {
                    i += width;
                    continue;
                }
                // A zero-width space is followed by an opportunity of its own.
                if (characterStart && text[i] != QChar(zeroWidthSpace) && written.size() - runStart >= maxRun) {
                    written += QChar(zeroWidthSpace);
                    runStart = written.size();
                }
            }
            written.append(text.constData() + i, width);
            i += width;
        }
        out += QStringView(written).mid(from);
        run_ = written.mid(runStart);
    }

    // A new line starts: a block, or a line break.
    void newLine() { run_.clear(); }

private:
    QString run_;  // written since the last opportunity found or zero-width space written
};

// Counts the runs of text Qt lays out and draws each on its own: a run ends where the script of the
// letters changes (marks take their base's, digits, punctuation and blanks their neighbours', as Qt
// itemizes them), and where letters written right to left meet letters or digits written left to
// right. Fed UTF-16 code units.
class ScriptRuns {
public:
    // Whether `c` starts a run.
    bool add(QChar c) {
        if (c.isHighSurrogate()) {
            high_ = c.unicode();
            return false;
        }
        char32_t code = c.unicode();
        if (c.isLowSurrogate() && high_ != 0) code = QChar::surrogateToUcs4(high_, c.unicode());
        high_ = 0;
        return step(code);
    }
    void add(QStringView text) {
        for (const QChar c : text) add(c);
    }
    qsizetype count() const { return count_; }

private:
    enum Direction : quint8 { Neutral, LeftToRight, RightToLeft, Number };

    static Direction directionOf(char32_t code) {
        switch (QChar::direction(code)) {
            case QChar::DirL: return LeftToRight;
            case QChar::DirR:
            case QChar::DirAL: return RightToLeft;
            case QChar::DirEN:
            case QChar::DirAN: return Number;
            default: return Neutral;
        }
    }

    bool step(char32_t code) {
        const QChar::Category category = QChar::category(code);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            return false;
        bool starts = false;
        const QChar::Script script = QChar::script(code);
        if (script > QChar::Script_Common) {
            starts = script != script_;
            script_ = script;
        }
        const Direction direction = directionOf(code);
        if (direction != Neutral) {
            if (direction_ != Neutral && direction != direction_ && (direction == RightToLeft || direction_ == RightToLeft))
                starts = true;
            direction_ = direction;
        }
        if (starts) ++count_;
        return starts;
    }

    char16_t high_ = 0;
    QChar::Script script_ = QChar::Script_Common;
    Direction direction_ = Neutral;
    qsizetype count_ = 0;
};

// --- Attribute values ---

// A colour the markup gives as "#rgb", "#rrggbb" or a colour's name, as "#rrggbb"; empty for any
// other value.
QString colourOf(QStringView value) {
    value = value.trimmed();
    if (value.endsWith(QLatin1StringView("!important"), Qt::CaseInsensitive))
        value = value.chopped(10).trimmed();
    if (value.isEmpty() || value.size() > 24) return {};
    if (value[0] == u'#') {
        if (value.size() != 4 && value.size() != 7) return {};
        for (const QChar c : value.mid(1))
            if (!isHexDigit(c)) return {};
    } else {
        for (const QChar c : value)
            if (!isAsciiLetter(c)) return {};
        if (value.compare(QLatin1StringView("transparent"), Qt::CaseInsensitive) == 0) return {};
    }
    const QColor colour = QColor::fromString(value);
    return colour.isValid() ? colour.name(QColor::HexRgb) : QString();
}

// The colour of a style attribute's "color" declaration; its other declarations are dropped.
QString colourOfStyle(QStringView style) {
    QString colour;
    for (const QStringView declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0) continue;
        if (declaration.left(colon).trimmed().compare(QLatin1StringView("color"), Qt::CaseInsensitive) == 0)
            colour = colourOf(declaration.mid(colon + 1));
    }
    return colour;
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

// --- The rebuilder ---

class Rebuilder {
public:
    explicit Rebuilder(QStringView markup) : t_(markup) {}

    Rebuilt run() {
        while (pos_ < t_.size()) {
            const qsizetype lt = t_.indexOf(u'<', pos_);
            const qsizetype end = lt < 0 ? t_.size() : lt;
            if (end > pos_) text(t_.mid(pos_, end - pos_), true);
            pos_ = end;
            if (pos_ < t_.size()) tag();
        }
        if (rich_) closeTo(0);
        result_.past = past_;
        if (rich_) result_.markup = std::move(out_);
        return std::move(result_);
    }

private:
    struct Open {
        int element;   // the element whose end tag closes it
        Kind kind;
        QLatin1StringView output;
        int table;     // for a table: its index in tables_
        QString colour;  // for a list: the colour of its items' text
        int items = 0;   // for a list: its items so far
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
        plainBlock(e.kind);
        if (element == preElement && !selfClosed) ++preDepth_;
        if (!rich_) return;
        QString shownColour;
        if (e.kind != Kind::Table && e.kind != Kind::Row) {
            if (e.kind == Kind::Colour && !colour.isEmpty()) shownColour = colourOf(decoded(colour));
            if (!style.isEmpty()) {
                const QString fromStyle = colourOfStyle(decoded(style));
                if (!fromStyle.isEmpty()) shownColour = fromStyle;
            }
        }
        switch (e.kind) {
            case Kind::LineBreak:
                placeInline();
                write(QLatin1StringView("<br>"));
                afterBlockTag_ = false;
                runs_.newLine();
                return;
            case Kind::Rule:
                placeBlock();
                write(QLatin1StringView("<hr>"));
                afterBlockTag_ = true;
                runs_.newLine();
                return;
            case Kind::Colour:
                if (shownColour.isEmpty() || selfClosed) return;
                placeInline();
                openFont(element, shownColour);
                return;
            case Kind::Link: {
                const QString target = href.isEmpty() ? QString() : linkTarget(href);
                if (target.isEmpty() || selfClosed) return;
                placeInline();
                // A link in a link ends the first.
                for (qsizetype k = open_.size(); k > 0 && isInlineKind(open_[k - 1].kind); --k) {
                    if (open_[k - 1].kind == Kind::Link) {
                        closeTo(k - 1);
                        break;
                    }
                }
                if (!rich_) return;
                QString tagText = QStringLiteral("<a href=\"");
                appendEscaped(tagText, target);
                tagText += QLatin1StringView("\">");
                push(element, e.kind, e.output, tagText);
                if (!shownColour.isEmpty()) openFont(unknownElement, shownColour);
                return;
            }
            case Kind::Inline:
                if (selfClosed) return;
                placeInline();
                push(element, e.kind, e.output);
                if (!shownColour.isEmpty()) openFont(unknownElement, shownColour);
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
                if (rich_) openTable(element);
                if (selfClosed && rich_) endTag(element);
                return;
            case Kind::Row:
                placeRow();
                if (rich_) openRow(element);
                return;
            case Kind::Cell:
                placeCell();
                if (rich_) openCell(element, spanOf(colspan), spanOf(rowspan));
                if (rich_ && !shownColour.isEmpty()) openFont(unknownElement, shownColour);
                return;
            default:
                return;
        }
        if (!rich_) return;
        if (isItem(e.kind)) {
            pushItem(element, e.kind, e.output, shownColour);
        } else {
            push(element, e.kind, e.output);
            // A list holds items only: its colour is its items'.
            if (isList(e.kind) && rich_) {
                open_.back().colour = shownColour;
                shownColour.clear();
            }
        }
        if (selfClosed) {
            endTag(element);
            return;
        }
        if (!shownColour.isEmpty()) openFont(unknownElement, shownColour);
    }

    static bool isList(Kind kind) { return kind == Kind::List || kind == Kind::DefinitionList; }
    static bool isItem(Kind kind) { return kind == Kind::ListItem || kind == Kind::Term || kind == Kind::Definition; }

    // An item of the list open innermost, its text in `colour`, or else in the list's colour.
    void pushItem(int element, Kind kind, QLatin1StringView output, QString& colour) {
        const QString listColour = !open_.empty() && isList(topKind()) ? open_.back().colour : QString();
        if (kind == Kind::ListItem && !open_.empty() && topKind() == Kind::List) {
            const int items = ++open_.back().items;
            measure().items = std::max(measure().items, items);
            if (items > maxListItems) {
                pass(Bound::Items);
                return;
            }
        }
        push(element, kind, output);
        if (colour.isEmpty()) colour = listColour;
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

    void endTag(int element) {
        if (element == unknownElement) return;
        const Element& e = elements[element];
        if (!isBlockLike(e.kind) && !isInlineKind(e.kind)) return;
        plainBlock(e.kind);
        if (element == preElement && preDepth_ > 0) --preDepth_;
        if (!rich_) return;
        // The open element it closes, looked for no further than the kinds that bound it.
        for (qsizetype k = open_.size(); k > 0; --k) {
            const Open& o = open_[k - 1];
            if (o.element == element) {
                closeTo(k - 1);
                return;
            }
            if (isInlineKind(e.kind) && !isInlineKind(o.kind)) return;
            if (e.kind == Kind::Table) continue;
            if (o.kind == Kind::Table || (o.kind == Kind::Cell && e.kind != Kind::Row)) return;
            if (e.kind == Kind::ListItem && o.kind == Kind::List) return;
            if ((e.kind == Kind::Term || e.kind == Kind::Definition) && o.kind == Kind::DefinitionList) return;
        }
    }

    // --- Text ---

    // `raw`: the text as it stands in the markup (references are read), else as it is shown.
    void text(QStringView piece, bool raw) {
        QString decodedText;
        if (raw && piece.contains(u'&')) {
            decodedText = decoded(piece);
            piece = decodedText;
        }
        plainText(piece);
        if (!rich_) return;
        if (inPreformatted()) {
            if (piece.isEmpty()) return;
            placeInline();
            writeText(piece);
            return;
        }
        // White space collapses to one blank; none is written right after a block's tag or
        // between the parts of a table or a list.
        QString collapsed;
        bool space = false;
        for (const QChar c : piece) {
            if (isSpace(c)) {
                space = true;
                continue;
            }
            if (space && (!collapsed.isEmpty() || !afterBlockTag_)) collapsed += u' ';
            space = false;
            collapsed += c;
        }
        if (collapsed.isEmpty()) {
            if (!space || afterBlockTag_ || !takesText() || out_.endsWith(u' ')) return;
            writeText(QStringLiteral(" "));
            return;
        }
        if (collapsed.startsWith(u' ') && out_.endsWith(u' ')) collapsed.remove(0, 1);
        if (space) collapsed += u' ';
        placeInline();
        writeText(collapsed);
    }

    // Text as it is shown, its runs bounded, escaped.
    void writeText(QStringView shownText) {
        if (!rich_) return;
        // A text far past the bound passes it before its runs are bounded, which adds a zero-width
        // space for each maxRun characters and takes away only marks past their bound.
        if (out_.size() + shownText.size() > maxLength + maxLength / maxRun) {
            measure().length = out_.size() + shownText.size();
            pass(Bound::Length);
            return;
        }
        QString bounded;
        runs_.append(bounded, shownText);
        scriptRuns_.add(bounded);
        measure().runs = scriptRuns_.count();
        if (measure().runs > maxScriptRuns) {
            pass(Bound::Runs);
            return;
        }
        QString escaped;
        escaped.reserve(bounded.size());
        appendEscaped(escaped, bounded);
        write(escaped);
        afterBlockTag_ = false;
    }

    // Whether the text written now stands in a preformatted block (which holds inline elements only).
    bool inPreformatted() const {
        for (qsizetype k = open_.size(); k > 0; --k)
            if (!isInlineKind(open_[k - 1].kind)) return open_[k - 1].element == preElement;
        return false;
    }

    // Whether text may stand right in the innermost open element.
    bool takesText() const {
        if (open_.empty()) return true;
        const Kind kind = open_.back().kind;
        return kind != Kind::Table && kind != Kind::Row && kind != Kind::List && kind != Kind::DefinitionList;
    }

    // --- The plain text ---

    void plainBlock(Kind kind) {
        if (!isBlockLike(kind)) return;
        if (kind == Kind::LineBreak) {
            if (plainLength_ > 0) ++pendingBreaks_;
        } else if (plainLength_ > 0 && pendingBreaks_ == 0) {
            pendingBreaks_ = 1;
        }
        pendingSpace_ = false;
    }

    void plainText(QStringView piece) {
        for (const QChar c : piece) {
            if (preDepth_ > 0 && (c == u'\n' || c == u'\r')) {
                if (c == u'\n' && plainLength_ > 0) ++pendingBreaks_;
                pendingSpace_ = false;
                continue;
            }
            if (isSpace(c) && preDepth_ == 0) {
                if (plainLength_ > 0 && pendingBreaks_ == 0) pendingSpace_ = true;
                continue;
            }
            for (; pendingBreaks_ > 0; --pendingBreaks_) plainAppend(u'\n');
            if (pendingSpace_) plainAppend(u' ');
            pendingSpace_ = false;
            plainAppend(c);
        }
    }

    void plainAppend(QChar c) {
        ++plainLength_;
        if (result_.plain.size() <= maxPlainLength) result_.plain += c;
        result_.plainLength = plainLength_;
        plainRuns_.add(c);
        result_.plainRuns = plainRuns_.count();
    }

    // --- The rebuilt markup ---

    void write(QLatin1StringView piece) { write(QString(piece)); }
    void write(QStringView piece) {
        if (!rich_) return;
        if (out_.size() + piece.size() > maxLength) {
            measure().length = out_.size() + piece.size();
            pass(Bound::Length);
            return;
        }
        out_ += piece;
        measure().length = out_.size();
    }

    Measure& measure() { return result_.measure; }

    // A bound passed: only the plain text is gathered from here on.
    void pass(Bound bound) {
        if (!rich_) return;
        rich_ = false;
        past_ = bound;
        out_ = QString();
        open_ = {};
        tables_ = {};
    }

    void push(int element, Kind kind, QLatin1StringView output, const QString& startTag = {}) {
        if (!rich_) return;
        if (startTag.isEmpty()) {
            QString tagText = QStringLiteral("<");
            tagText += output;
            tagText += u'>';
            write(tagText);
        } else {
            write(startTag);
        }
        if (!rich_) return;
        open_.push_back({element, kind, output, -1, {}});
        afterBlockTag_ = !isInlineKind(kind);
        if (afterBlockTag_ && ++measure().blocks > maxBlocks) {
            pass(Bound::Blocks);
            return;
        }
        if (afterBlockTag_) runs_.newLine();
        measure().nesting = std::max(measure().nesting, int(open_.size()));
        if (int(open_.size()) > maxNesting) pass(Bound::Nesting);
    }

    void openFont(int element, const QString& colour) {
        push(element, Kind::Colour, QLatin1StringView("font"),
             QStringLiteral("<font color=\"%1\">").arg(colour));
    }

    // Closes the open elements from `index` on.
    void closeTo(qsizetype index) {
        while (rich_ && qsizetype(open_.size()) > index) {
            const Open o = open_.back();
            open_.pop_back();
            QString tagText = QStringLiteral("</");
            tagText += o.output;
            tagText += u'>';
            write(tagText);
            if (o.kind == Kind::Table) --openTables_;
            if (!isInlineKind(o.kind)) {
                afterBlockTag_ = true;
                runs_.newLine();
            }
        }
    }

    Kind topKind() const { return open_.empty() ? Kind::Block : open_.back().kind; }

    void closeInline() {
        qsizetype k = open_.size();
        while (k > 0 && isInlineKind(open_[k - 1].kind)) --k;
        closeTo(k);
    }

    // What inline content needs around it: a cell in a table or a row, an item in a list.
    void placeInline() {
        if (!rich_) return;
        switch (topKind()) {
            case Kind::Table:
            case Kind::Row:
                placeCell();
                if (rich_) openCell(cellElement, 1, 1);
                return;
            case Kind::List:
            case Kind::DefinitionList: {
                QString colour;
                if (topKind() == Kind::List)
                    pushItem(listItemElement, Kind::ListItem, L("li"), colour);
                else
                    pushItem(definitionElement, Kind::Definition, L("dd"), colour);
                if (rich_ && !colour.isEmpty()) openFont(unknownElement, colour);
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
        if (!rich_) return;
        endTextBlock();
        placeInline();
    }

    void placeListItem() {
        if (!rich_) return;
        endTextBlock();
        if (!open_.empty() && topKind() == Kind::ListItem) closeTo(open_.size() - 1);
        if (open_.empty() || topKind() != Kind::List) {
            placeInline();
            push(listElement, Kind::List, L("ul"));
        }
    }

    void placeTerm() {
        if (!rich_) return;
        endTextBlock();
        if (!open_.empty() && (topKind() == Kind::Term || topKind() == Kind::Definition)) closeTo(open_.size() - 1);
        if (open_.empty() || topKind() != Kind::DefinitionList) {
            placeInline();
            push(definitionListElement, Kind::DefinitionList, L("dl"));
        }
    }

    // The innermost open table, row or cell; -1 for none.
    qsizetype innermostTablePart() const {
        for (qsizetype k = open_.size(); k > 0; --k) {
            const Kind kind = open_[k - 1].kind;
            if (kind == Kind::Table || kind == Kind::Row || kind == Kind::Cell) return k - 1;
        }
        return -1;
    }

    qsizetype enclosingTable(qsizetype index) const {
        while (index >= 0 && open_[index].kind != Kind::Table) --index;
        return index;
    }

    // A row stands right in a table: the cell and row it ends are closed; outside one it gets one.
    void placeRow() {
        if (!rich_) return;
        closeInline();
        const qsizetype part = innermostTablePart();
        if (part < 0) {
            endTextBlock();
            placeInline();
            openTable(tableElement);
            return;
        }
        closeTo(enclosingTable(part) + 1);
    }

    // A cell stands right in a row: it ends the cell it stands in; outside a row it gets one, and
    // outside a table a table too.
    void placeCell() {
        if (!rich_) return;
        closeInline();
        const qsizetype part = innermostTablePart();
        if (part < 0) {
            endTextBlock();
            placeInline();
            openTable(tableElement);
            openRow(rowElement);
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

    // --- Tables and their grids ---

    void openTable(int element) {
        if (!rich_) return;
        push(element, Kind::Table, L("table"));
        if (!rich_) return;
        open_.back().table = int(tables_.size());
        tables_.emplace_back();
        ++openTables_;
        measure().tables = std::max(measure().tables, openTables_);
        if (openTables_ > maxTableNesting) pass(Bound::Tables);
    }

    Grid& grid() {
        const qsizetype table = enclosingTable(qsizetype(open_.size()) - 1);
        return tables_[open_[table].table];
    }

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

    void openRow(int element) {
        if (!rich_) return;
        push(element, Kind::Row, L("tr"));
        if (!rich_) return;
        Grid& g = grid();
        ++g.rows;
        g.inRow = 0;
        count(g, 0);
    }

    void openCell(int element, int colSpan, int rowSpan) {
        if (!rich_) return;
        measure().span = std::max({measure().span, colSpan, rowSpan});
        if (colSpan > maxSpan || rowSpan > maxSpan) {
            pass(Bound::Span);
            return;
        }
        Grid& g = grid();
        const int row = g.rows - 1;
        while (g.inRow < int(g.spans.size())) {
            const SpanAt& above = g.spans[g.inRow];
            if (above.row + above.rowSpan <= row) break;
            g.inRow += above.colSpan;
        }
        const int column = g.inRow;
        if (!count(g, column + colSpan)) return;
        g.inRow = column + colSpan;
        if (int(g.spans.size()) < g.inRow) g.spans.resize(g.inRow);
        for (int c = column; c < column + colSpan; ++c) g.spans[c] = {row, rowSpan, colSpan};
        QString tagText = QStringLiteral("<");
        tagText += elements[element].output;
        if (colSpan > 1) tagText += QStringLiteral(" colspan=\"%1\"").arg(colSpan);
        if (rowSpan > 1) tagText += QStringLiteral(" rowspan=\"%1\"").arg(rowSpan);
        tagText += u'>';
        push(element, Kind::Cell, elements[element].output, tagText);
    }

    const QStringView t_;
    qsizetype pos_ = 0;
    bool rich_ = true;
    Bound past_ = Bound::None;
    QString out_;
    std::vector<Open> open_;
    std::vector<Grid> tables_;
    int openTables_ = 0;
    int preDepth_ = 0;  // preformatted blocks open in the markup: their white space is kept in the plain text
    bool afterBlockTag_ = true;
    RunBounder runs_;  // of the text written since the last block's tag or line break
    ScriptRuns scriptRuns_;  // of the text written
    ScriptRuns plainRuns_;
    Rebuilt result_;
    qsizetype plainLength_ = 0;
    int pendingBreaks_ = 0;
    bool pendingSpace_ = false;
};

}  // namespace

Bound Measure::past() const {
    if (length > maxLength) return Bound::Length;
    if (cells > maxCells) return Bound::Cells;
    if (span > maxSpan) return Bound::Span;
    if (nesting > maxNesting) return Bound::Nesting;
    if (tables > maxTableNesting) return Bound::Tables;
    if (runs > maxScriptRuns) return Bound::Runs;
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
    runs += other.runs;
    items = std::max(items, other.items);
    blocks += other.blocks;
    return *this;
}

Rebuilt rebuild(QStringView markup) { return Rebuilder(markup).run(); }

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
        case Bound::Runs:
            return QStringLiteral("%1 runs of one script and direction, more than %2").arg(measure.runs).arg(maxScriptRuns);
        case Bound::Items:
            return QStringLiteral("a list of %1 items, more than %2").arg(measure.items).arg(maxListItems);
        case Bound::Blocks:
            return QStringLiteral("%1 blocks, more than %2").arg(measure.blocks).arg(maxBlocks);
        case Bound::None:
            break;
    }
    return {};
}

QString cutPlainText(const QString& plain, qsizetype limit, qsizetype runLimit) {
    qsizetype end = std::min(plain.size(), limit);
    ScriptRuns runs;
    qsizetype lines = 1;
    for (qsizetype i = 0; i < end; ++i) {
        if (plain[i] == u'\n' && ++lines > maxPlainLines) {
            end = i;
            break;
        }
        if (runs.add(plain[i]) && runs.count() > runLimit) {
            end = plain[i].isLowSurrogate() ? i - 1 : i;
            break;
        }
    }
    if (end == plain.size()) return plain;
    if (end > 0 && plain[end - 1].isHighSurrogate()) --end;
    const qsizetype lineEnd = plain.lastIndexOf(u'\n', end);
    QString cut = plain.left(lineEnd > 0 ? lineEnd : end);
    cut += QStringLiteral("\n\u2026");
    return cut;
}

QString fromPlainText(const QString& plain) {
    QString bounded;
    RunBounder().append(bounded, plain);
    return bounded.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QString head(QStringView rebuiltMarkup, qsizetype characters, int blocks) {
    // Stand-in until the rebuild's own lands: the markup whole.
    (void)characters;
    (void)blocks;
    return rebuiltMarkup.toString();
}

QString excerpt(const QString& plain) {
    // Stand-in until the bounded excerpt lands: the first 512 code units and 8 lines.
    qsizetype end = std::min<qsizetype>(plain.size(), 512);
    qsizetype lines = 1;
    for (qsizetype i = 0; i < end; ++i)
        if (plain[i] == u'\n' && ++lines > 8) end = i;
    if (end > 0 && end < plain.size() && plain[end - 1].isHighSurrogate()) --end;
    if (end == plain.size()) return plain;
    return plain.left(end) + QStringLiteral("\n\u2026");
}

Shown shown(QStringView markup) {
    Rebuilt rebuilt = rebuild(markup);
    Shown result;
    result.plainLength = rebuilt.plainLength;
    result.plainRuns = rebuilt.plainRuns;
    if (rebuilt.rich()) {
        result.markup = std::move(rebuilt.markup);
        return result;
    }
    result.why = describe(rebuilt.past, rebuilt.measure);
    const QString cut = cutPlainText(rebuilt.plain);
    result.form = rebuilt.plainLength > maxPlainLength || cut != rebuilt.plain ? Shown::Form::Cut : Shown::Form::Plain;
    result.markup = fromPlainText(cut);
    return result;
}

Shown shownInLabel(QStringView markup) {
    Rebuilt rebuilt = rebuild(markup);
    Shown result;
    result.plainLength = rebuilt.plainLength;
    result.plainRuns = rebuilt.plainRuns;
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
