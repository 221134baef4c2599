#include "base/RichText.h"

#include <QHash>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <vector>

namespace Base::RichText {

namespace {

// How Qt's markup reader lays an element out: within a line, as a block of its own, as a part of a
// table, or not at all (and nothing within it either).
enum class Display : quint8 { Inline, Block, Table, None };

// The elements the reader nests in a way of their own; every other element nests in the one open.
enum class Kind : quint8 {
    Other,
    Paragraph,  // ends the paragraph it stands in (and what is open within that)
    ListItem,   // ends a list item it stands right in
    Table,
    Section,    // thead, tbody, tfoot: only right in a table
    Caption,    // only right in a table
    Row,        // only right in a table or a section; outside any table the reader makes one
    Cell,       // td, th: only right in a row; outside any row the reader makes a table and a row
    List,       // dl
    ListTerm,   // dd, dt: only right in a dl
    Body,       // not in a head
    Head,
    LineBreak,  // br: holds nothing
    Empty,      // holds nothing: hr, img, meta
};

struct Element {
    QLatin1StringView name;
    Kind kind;
    Display display;
};

// The reader's own elements, by name (sorted); "qt" is its name for a body.
constexpr Element elements[] = {
    {QLatin1StringView("a"), Kind::Other, Display::Inline},
    {QLatin1StringView("address"), Kind::Other, Display::Inline},
    {QLatin1StringView("b"), Kind::Other, Display::Inline},
    {QLatin1StringView("big"), Kind::Other, Display::Inline},
    {QLatin1StringView("blockquote"), Kind::Other, Display::Block},
    {QLatin1StringView("body"), Kind::Body, Display::Block},
    {QLatin1StringView("br"), Kind::LineBreak, Display::Inline},
    {QLatin1StringView("caption"), Kind::Caption, Display::Block},
    {QLatin1StringView("center"), Kind::Other, Display::Block},
    {QLatin1StringView("cite"), Kind::Other, Display::Inline},
    {QLatin1StringView("code"), Kind::Other, Display::Inline},
    {QLatin1StringView("dd"), Kind::ListTerm, Display::Block},
    {QLatin1StringView("dfn"), Kind::Other, Display::Inline},
    {QLatin1StringView("div"), Kind::Other, Display::Block},
    {QLatin1StringView("dl"), Kind::List, Display::Block},
    {QLatin1StringView("dt"), Kind::ListTerm, Display::Block},
    {QLatin1StringView("em"), Kind::Other, Display::Inline},
    {QLatin1StringView("font"), Kind::Other, Display::Inline},
    {QLatin1StringView("h1"), Kind::Other, Display::Block},
    {QLatin1StringView("h2"), Kind::Other, Display::Block},
    {QLatin1StringView("h3"), Kind::Other, Display::Block},
    {QLatin1StringView("h4"), Kind::Other, Display::Block},
    {QLatin1StringView("h5"), Kind::Other, Display::Block},
    {QLatin1StringView("h6"), Kind::Other, Display::Block},
    {QLatin1StringView("head"), Kind::Head, Display::None},
    {QLatin1StringView("hr"), Kind::Empty, Display::Block},
    {QLatin1StringView("html"), Kind::Other, Display::Inline},
    {QLatin1StringView("i"), Kind::Other, Display::Inline},
    {QLatin1StringView("img"), Kind::Empty, Display::Inline},
    {QLatin1StringView("kbd"), Kind::Other, Display::Inline},
    {QLatin1StringView("li"), Kind::ListItem, Display::Block},
    {QLatin1StringView("link"), Kind::Other, Display::None},
    {QLatin1StringView("meta"), Kind::Empty, Display::None},
    {QLatin1StringView("nobr"), Kind::Other, Display::Inline},
    {QLatin1StringView("ol"), Kind::Other, Display::Block},
    {QLatin1StringView("p"), Kind::Paragraph, Display::Block},
    {QLatin1StringView("pre"), Kind::Other, Display::Block},
    {QLatin1StringView("qt"), Kind::Body, Display::Block},
    {QLatin1StringView("s"), Kind::Other, Display::Inline},
    {QLatin1StringView("samp"), Kind::Other, Display::Inline},
    {QLatin1StringView("script"), Kind::Other, Display::None},
    {QLatin1StringView("small"), Kind::Other, Display::Inline},
    {QLatin1StringView("span"), Kind::Other, Display::Inline},
    {QLatin1StringView("strong"), Kind::Other, Display::Inline},
    {QLatin1StringView("style"), Kind::Other, Display::None},
    {QLatin1StringView("sub"), Kind::Other, Display::Inline},
    {QLatin1StringView("sup"), Kind::Other, Display::Inline},
    {QLatin1StringView("table"), Kind::Table, Display::Table},
    {QLatin1StringView("tbody"), Kind::Section, Display::Table},
    {QLatin1StringView("td"), Kind::Cell, Display::Block},
    {QLatin1StringView("tfoot"), Kind::Section, Display::Table},
    {QLatin1StringView("th"), Kind::Cell, Display::Block},
    {QLatin1StringView("thead"), Kind::Section, Display::Table},
    {QLatin1StringView("title"), Kind::Other, Display::None},
    {QLatin1StringView("tr"), Kind::Row, Display::Table},
    {QLatin1StringView("tt"), Kind::Other, Display::Inline},
    {QLatin1StringView("u"), Kind::Other, Display::Inline},
    {QLatin1StringView("ul"), Kind::Other, Display::Block},
    {QLatin1StringView("var"), Kind::Other, Display::Inline},
};
constexpr int knownCount = int(std::size(elements));
constexpr int tableName = 47;
constexpr int rowName = 54;
static_assert(elements[tableName].kind == Kind::Table && elements[rowName].kind == Kind::Row);

// Names the markup gives other elements are told apart up to this many; any further one (and a
// name holding a character reference other than a plain character's number) is one no close tag
// is taken to end. That can only make the nesting read deeper than the reader's.
constexpr int maxOtherNames = 256;
constexpr int unmatchedName = -1;

// Whether an element of `kind` may stand right in one of `parent` (else the reader puts it in the
// nearest one it may stand in, ending those between, or at the top).
bool allowedIn(Kind kind, Kind parent) {
    switch (kind) {
        case Kind::ListTerm: return parent == Kind::List;
        case Kind::Row: return parent == Kind::Table || parent == Kind::Section;
        case Kind::Cell: return parent == Kind::Row;
        case Kind::Section:
        case Kind::Caption: return parent == Kind::Table;
        case Kind::Body: return parent != Kind::Head;
        default: return true;
    }
}

// One pass over markup that reads it as Qt's markup reader does and keeps the elements open at each
// point: how deep they nest and, when asked for, the text the markup shows with its blocks as line
// breaks (the rest of the markup left out, character references kept as they are).
class MarkupWalk {
public:
    // `stopPast`: without `text`, the walk ends at the first element opened past this depth.
    // `text`: where the shown text goes, as markup of text and line breaks only, up to `textLimit`
    // characters (the walk ends once it would hold more).
    MarkupWalk(QStringView markup, int stopPast, QString* text = nullptr, qsizetype textLimit = 0)
        : t_(markup), stopPast_(stopPast), text_(text), textLimit_(textLimit), counts_(knownCount, 0) {}

    void run() {
        while (pos_ < t_.size() && !done_) {
            const QChar c = t_[pos_++];
            if (c == u'<')
                tag();
            else
                shownCharacter(c);
        }
    }

    int nesting() const { return nesting_; }
    bool textTooLong() const { return textTooLong_; }

private:
    struct Name {
        int id = unmatchedName;
        Kind kind = Kind::Other;
        Display display = Display::Inline;
        bool empty = true;
    };
    struct Open {
        int name;
        Kind kind;
        Display display;  // as laid out: None within an element that is not laid out
        int nearestBlock;  // the index of the innermost open block at or below this one, or -1
    };

    bool has(QChar c, qsizetype ahead = 0) const { return pos_ + ahead < t_.size() && t_[pos_ + ahead] == c; }
    static bool isSpace(QChar c) { return c.isSpace() && c != QChar::ParagraphSeparator; }
    void eatSpace() {
        while (pos_ < t_.size() && isSpace(t_[pos_])) ++pos_;
    }

    // A character reference at `pos_` (just after its "&") as the reader reads it: whether the
    // reader takes it (else the "&" stands for itself), and the character of a number below 128.
    // Every other reference (a named one, a larger number) stands for a character that no element's
    // name holds; only its extent matters, which is the same whether the reader knows it or not.
    enum class Reference { NotTaken, Character, Other };
    Reference reference(QString* decoded) {
        qsizetype end = pos_;
        qsizetype length = 0;
        while (end < t_.size()) {
            const QChar c = t_[end++];
            if (c.isSpace() || end - pos_ > 9) return Reference::NotTaken;
            if (c == u';') break;
            ++length;
        }
        QStringView entity = t_.mid(pos_, length);
        if (entity.size() < 2 || entity[0] != u'#') return length > 0 ? Reference::Other : Reference::NotTaken;
        entity = entity.mid(1);
        int base = 10;
        if (entity[0].toLower() == u'x') {
            entity = entity.mid(1);
            base = 16;
        }
        bool ok = false;
        const uint code = entity.toUInt(&ok, base);
        if (!ok) return Reference::NotTaken;
        pos_ = end;
        if (code >= 0x80) return Reference::Other;
        if (decoded) *decoded += QChar(char16_t(code));
        return Reference::Character;
    }

    // One word as the reader reads it: in double quotes (references read), in single quotes, or up
    // to a blank, "<", ">", "=" or "/>". Whether it holds anything; `name`, when given, gets what
    // the word names (`trim`: as a close tag's name, without blanks around it).
    bool word(Name* name = nullptr, bool trim = false) {
        QString& text = nameText_;  // kept between words: a name costs no allocation
        text.clear();
        qsizetype characters = 0;
        bool plain = true;  // no reference other than a plain character's number
        const auto take = [&](QChar c) {
            ++characters;
            if (!name) return;
            if (c != u'&') {
                text += c;
                return;
            }
            // A name holding any other character than a plain number's is one no close tag is taken
            // to end; it keeps the "&" so that it is not taken for no name.
            if (reference(&text) == Reference::Character) return;
            plain = false;
            text += c;
        };
        if (has(u'"')) {
            ++pos_;
            while (pos_ < t_.size()) {
                const QChar c = t_[pos_++];
                if (c == u'"') break;
                take(c);
            }
        } else if (has(u'\'')) {
            ++pos_;
            while (pos_ < t_.size()) {
                const QChar c = t_[pos_++];
                if (c == u'\'' && t_[pos_ - 2] != u'\\') break;
                // No references are read in single quotes.
                ++characters;
                if (name) text += c;
            }
        } else {
            while (pos_ < t_.size()) {
                const QChar c = t_[pos_++];
                if (c == u'>' || (c == u'/' && has(u'>')) || c == u'<' || c == u'=' || c.isSpace()) {
                    --pos_;
                    break;
                }
                take(c);
            }
        }
        if (name) {
            bool ascii = true;
            for (QChar& c : text) {
                if (c.unicode() >= 0x80) ascii = false;
                else if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
            }
            if (!ascii) text = text.toLower();
            *name = lookUp(trim ? QStringView(text).trimmed() : QStringView(text), plain);
        }
        return characters > 0;
    }

    Name lookUp(QStringView text, bool plain) {
        Name name;
        name.empty = text.isEmpty();
        const auto* known = std::lower_bound(std::begin(elements), std::end(elements), text,
                                             [](const Element& e, QStringView n) { return e.name < n; });
        if (known != std::end(elements) && known->name == text) {
            name.id = int(known - std::begin(elements));
            name.kind = known->kind;
            name.display = known->display;
            return name;
        }
        if (!plain || name.empty) return name;
        const QString key = text.toString();
        auto found = otherNames_.constFind(key);
        if (found != otherNames_.constEnd()) {
            name.id = *found;
        } else if (otherNames_.size() < maxOtherNames) {
            name.id = knownCount + int(otherNames_.size());
            otherNames_.insert(key, name.id);
            counts_.push_back(0);
        }
        return name;
    }

    // After "<".
    void tag() {
        eatSpace();
        if (has(u'!')) {
            ++pos_;
            if (has(u'-') && has(u'-', 1)) {
                pos_ += 2;
                const qsizetype end = t_.indexOf(QLatin1StringView("-->"), pos_);
                pos_ = end >= 0 ? end + 3 : t_.size();
            } else {
                skipPast(u'>');
            }
            eatSpace();
            return;
        }
        if (has(u'/')) {
            ++pos_;
            Name name;
            word(&name, true);
            skipPast(u'>');
            close(name);
            return;
        }
        Name name;
        word(&name);
        if (pos_ < t_.size() && t_[pos_].isSpace()) attributes();
        bool closed = false;
        while (pos_ < t_.size() && t_[pos_] != u'>') {
            if (t_[pos_] == u'/') closed = true;
            ++pos_;
        }
        ++pos_;
        open(name, closed);
    }

    void attributes() {
        while (pos_ < t_.size()) {
            eatSpace();
            if (has(u'>') || has(u'/')) return;
            if (!word()) return;
            eatSpace();
            if (has(u'=')) {
                ++pos_;
                eatSpace();
                word();
            }
        }
    }

    void skipPast(QChar c) {
        while (pos_ < t_.size())
            if (t_[pos_++] == c) return;
    }

    bool shown() const { return hidden_ == 0; }

    void open(const Name& name, bool closed) {
        if (name.empty) return;  // the reader keeps no element without a name open
        if (name.kind == Kind::Cell && counts_[rowName] == 0) {
            push(tableName, Kind::Table, Display::Table);
            push(rowName, Kind::Row, Display::Table);
        } else if (name.kind == Kind::Row && counts_[tableName] == 0) {
            push(tableName, Kind::Table, Display::Table);
        }
        if (done_) return;
        if (name.kind == Kind::Paragraph) {
            const int block = open_.empty() ? -1 : open_.back().nearestBlock;
            if (block >= 0 && open_[block].kind == Kind::Paragraph) popTo(block);
        } else if (name.kind == Kind::ListItem && !open_.empty() && open_.back().kind == Kind::ListItem) {
            popTo(open_.size() - 1);
        }
        while (!open_.empty() && !allowedIn(name.kind, open_.back().kind)) popTo(open_.size() - 1);
        if (name.kind == Kind::Empty || name.kind == Kind::LineBreak || closed) {
            if (name.display == Display::Block || name.kind == Kind::LineBreak) lineBreak();
            return;
        }
        push(name.id, name.kind, name.display);
    }

    void push(int id, Kind kind, Display display) {
        const bool hiddenHere = !shown() || display == Display::None;
        const Display laid = hiddenHere ? Display::None : display;
        const int index = int(open_.size());
        const int block = laid == Display::Block ? index : (open_.empty() ? -1 : open_.back().nearestBlock);
        open_.push_back({id, kind, laid, block});
        if (id >= 0) ++counts_[id];
        if (laid == Display::None) ++hidden_;
        if (laid == Display::Block || laid == Display::Table) lineBreak();
        const int depth = int(open_.size());
        if (depth > nesting_) nesting_ = depth;
        if (depth > stopPast_ && !text_) done_ = true;
    }

    // Ends the open elements from index `index` on.
    void popTo(std::size_t index) {
        while (open_.size() > index) {
            const Open& last = open_.back();
            if (last.name >= 0) --counts_[last.name];
            if (last.display == Display::None) --hidden_;
            const bool block = last.display == Display::Block || last.display == Display::Table;
            open_.pop_back();
            if (block) lineBreak();
        }
    }

    void close(const Name& name) {
        if (name.id == unmatchedName || counts_[name.id] == 0) return;
        std::size_t index = open_.size();
        while (index > 0 && open_[index - 1].name != name.id) --index;
        if (index > 0) popTo(index - 1);
    }

    // --- The shown text ---

    // White space runs collapse to one blank, as the reader collapses them; none is kept at the
    // start of a line.
    void shownCharacter(QChar c) {
        if (!text_ || !shown()) return;
        if (c.isSpace()) {
            pendingSpace_ = !text_->isEmpty() && !afterBreak_;
            return;
        }
        if (pendingSpace_) append(QStringView(u" "));
        pendingSpace_ = false;
        afterBreak_ = false;
        append(QStringView(&c, 1));
    }

    // Blocks that follow one another, or stand empty, make one line break.
    void lineBreak() {
        if (!text_ || !shown() || text_->isEmpty() || afterBreak_) return;
        pendingSpace_ = false;
        afterBreak_ = true;
        append(QStringView(u"<br>"));
    }

    void append(QStringView piece) {
        if (text_->size() + piece.size() > textLimit_) {
            textTooLong_ = true;
            done_ = true;
            return;
        }
        *text_ += piece;
    }

    const QStringView t_;
    const int stopPast_;
    QString* const text_;
    const qsizetype textLimit_;
    qsizetype pos_ = 0;
    bool done_ = false;
    std::vector<Open> open_;
    std::vector<int> counts_;  // open elements by name
    QHash<QString, int> otherNames_;
    QString nameText_;
    int hidden_ = 0;  // open elements that are not laid out
    int nesting_ = 0;
    bool pendingSpace_ = false;
    bool afterBreak_ = false;
    bool textTooLong_ = false;
};

// A document that loads nothing a text refers to (a style sheet, a picture): reading outside
// markup never fetches anything, from the network or from the disk.
class InertDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// How deep tables nest below `frame`, read up to `stopPast` + 1.
int tableDepth(const QTextFrame* frame, int stopPast) {
    int deepest = 0;
    for (const QTextFrame* child : frame->childFrames()) {
        deepest = std::max(deepest, 1 + (stopPast > 0 ? tableDepth(child, stopPast - 1) : 0));
        if (deepest > stopPast) break;
    }
    return deepest;
}

}  // namespace

Check check(QStringView markup) {
    Check result;
    result.length = markup.size();
    if (result.tooLong()) return result;
    MarkupWalk walk(markup, maxNesting);
    walk.run();
    result.nesting = walk.nesting();
    if (result.tooDeep()) return result;
    // Within both bounds the reader's work is small; the document is never laid out.
    InertDocument document;
    document.setHtml(markup.toString());
    result.tables = tableDepth(document.rootFrame(), maxTableNesting);
    return result;
}

std::optional<QString> plainText(QStringView markup) {
    // The text and its line breaks, as markup that nests nothing: each shown character takes at most
    // ten characters there (a character reference), so a longer one shows more than maxLength.
    QString flat;
    MarkupWalk walk(markup, maxNesting, &flat, 10 * maxLength);
    walk.run();
    if (walk.textTooLong()) return std::nullopt;
    InertDocument document;
    document.setHtml(flat);
    QString plain = document.toPlainText();
    plain.remove(QChar::ObjectReplacementCharacter);
    plain = plain.trimmed();
    if (plain.size() > maxLength) return std::nullopt;
    return plain;
}

QString fromPlainText(const QString& plain) {
    return plain.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

}  // namespace Base::RichText
