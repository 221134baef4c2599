// The bytes of an SVG document that draw, by a scan of its markup.
#include "app/viewmodel/DrawnBytes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace ViewModel {

namespace {

// The four characters XML counts as white space. Others, such as a form feed, are ordinary
// characters here.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Puts a name list in the order the binary search of listed() needs, so that the lists below can
// be grouped by subject and a name added anywhere in them.
template <std::size_t N>
std::array<std::string_view, N> sorted(std::array<std::string_view, N> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Exact and case-sensitive, as XML names are: "viewbox" is not "viewBox". The empty name is in
// neither list, which is how nameEnded() and attributeNamed() turn away a name too long for its
// buffer.
bool listed(const auto& names, std::string_view name) { return std::binary_search(names.begin(), names.end(), name); }

// The attributes the renderer reads, by qualified name as it looks them up (a prefixed "x:d" is not
// a path's data): geometry, paint, text, style and class, references, and those of gradients,
// patterns, masks, markers, filters, fonts and animations. A picture's href is not among them.
const auto drawnAttributes = sorted(std::to_array<std::string_view>({
    // Geometry and placement.
    "d", "points", "x", "y", "width", "height", "r", "rx", "ry", "cx", "cy", "fx", "fy", "fr", "x1", "y1", "x2", "y2",
    "dx", "dy", "rotate", "transform", "viewBox", "preserveAspectRatio", "pathLength", "textLength", "lengthAdjust",
    "overflow", "offset", "gradientTransform", "gradientUnits", "spreadMethod", "patternTransform", "patternUnits",
    "patternContentUnits", "maskUnits", "maskContentUnits", "clipPathUnits", "filterUnits", "primitiveUnits",
    "markerWidth", "markerHeight", "markerUnits", "refX", "refY", "orient",
    // Filters.
    "stdDeviation", "edgeMode", "in", "in2", "result", "operator", "k1", "k2", "k3", "k4", "mode", "values", "type",
    "flood-color", "flood-opacity",
    // Paint.
    "fill", "fill-rule", "fill-opacity", "stroke", "stroke-width", "stroke-opacity", "stroke-dasharray",
    "stroke-dashoffset", "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "opacity", "color", "color-opacity",
    "solid-color", "solid-opacity", "stop-color", "stop-opacity", "comp-op", "mix-blend-mode", "display", "visibility",
    "vector-effect", "image-rendering", "clip-path", "clip-rule", "mask", "filter", "marker", "marker-start",
    "marker-mid", "marker-end",
    // Text and fonts.
    "font", "font-family", "font-size", "font-style", "font-weight", "font-variant", "font-stretch", "text-anchor",
    "text-decoration", "letter-spacing", "word-spacing", "xml:space", "horiz-adv-x", "units-per-em", "unicode",
    "glyph-name",
    // Animations.
    "attributeName", "from", "to", "by", "begin", "dur", "end", "repeatCount", "additive", "calcMode", "keyTimes",
    "keySplines", "keyPoints", "path",
    // Style, and references.
    "style", "class", "href", "xlink:href"}));

// The elements the renderer makes something of, by local name (it looks at no namespace); those
// whose local name starts with "fe" (filter primitives) too.
const auto drawnElements = sorted(std::to_array<std::string_view>({
    "svg", "g", "defs", "symbol", "use", "switch", "marker", "mask", "pattern", "filter", "clipPath", "path", "rect",
    "circle", "ellipse", "line", "polyline", "polygon", "text", "tspan", "textArea", "tbreak", "image", "video",
    "linearGradient", "radialGradient", "solidColor", "stop", "font", "font-face", "glyph", "missing-glyph", "hkern",
    "animate", "animateColor", "animateMotion", "animateTransform", "set", "mpath", "style"}));

// The 64-bit FNV-1a hash, taken a byte at a time, so that an id is hashed as it streams past, in
// whatever pieces it arrives, and need not be stored. Two ids whose hashes collide are taken for
// one.
constexpr std::uint64_t hashStart = 14695981039346656037ull;
std::uint64_t hashed(std::uint64_t hash, char c) { return (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull; }
// 0 marks an empty slot.
std::uint64_t key(std::uint64_t hash) { return hash == 0 ? 1 : hash; }

// Usable only where `ok` is set: for an unknown unit lengthOf() leaves a number in `value` all the
// same. A percentage keeps its number as written (50 for "50%"), for the caller to apply to its
// side of the canvas.
struct Length {
    double value = 0;
    bool percent = false;
    bool ok = false;
};

// "12", "12.5px", "3mm", "50%": in user units (pixels), or a percentage.
Length lengthOf(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // std::from_chars takes a leading '-' but no '+'.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    Length length;
    // Takes the longest number the text starts with: "2em" gives 2 and leaves "em", as an 'e'
    // without digits after it is no exponent.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length.value);
    // std::from_chars reads "inf" and "nan" too; they are no lengths.
    if (error != std::errc() || !std::isfinite(length.value)) return length;
    // The rest must be a unit exactly: "12 px" leaves " px", which matches none, and so is not ok.
    const std::string_view unit(end, std::size_t(text.data() + text.size() - end));
    struct Unit {
        std::string_view name;
        double pixels;
    };
    // Pixels to the unit, at 96 to the inch: "3mm" is 3 * 96 / 25.4, about 11.34. "em" and "ex"
    // are fixed at 16 and 8, whatever font size applies where the length is written.
    static constexpr Unit units[] = {{"", 1},       {"px", 1},         {"pt", 4.0 / 3}, {"pc", 16}, {"mm", 96 / 25.4},
                                     {"cm", 96 / 2.54}, {"in", 96}, {"em", 16},       {"ex", 8}};
    if (unit == "%") {
        length.percent = true;
        length.ok = true;
        return length;
    }
    for (const Unit& known : units)
        if (unit == known.name) {
            length.value *= known.pixels;
            length.ok = true;
        }
    return length;
}

}  // namespace

// Open addressing tables of a fixed size: the definitions with their bytes and the references made
// within each, the ids of the definitions (an id may name more than one), and the references made
// from what draws.
struct DrawnBytes::Definitions {
    // Twice as many slots as entries keeps a table at most half full, so a probe always meets an
    // empty slot and ends.
    static constexpr std::size_t idSlots = 2 * idsTracked;
    static constexpr std::size_t referenceSlots = 2 * referencesTracked;

    // Indexed by definition, and grown together with firstEdge: the definition's own bytes,
    // without those of what it refers to.
    std::vector<std::uint64_t> bytes;
    // The slot of the definition's latest reference in the edge tables, from which edgeNext leads
    // to the earlier ones; `none` ends the list.
    std::vector<std::uint32_t> firstEdge;
    std::vector<std::uint64_t> idKey = std::vector<std::uint64_t>(idSlots);
    std::vector<std::uint32_t> idDefinition = std::vector<std::uint32_t>(idSlots);
    std::size_t ids = 0;
    // References are kept as hashes of ids, not as definitions, since a reference may come before
    // the definition it names. They are matched only in reachedBytes().
    std::vector<std::uint64_t> rootKey = std::vector<std::uint64_t>(referenceSlots);
    std::size_t roots = 0;
    // The three edge arrays share their slots, and the lists link entries by slot number. An entry
    // must therefore stay where it was put: rehashing would break the lists.
    std::vector<std::uint64_t> edgeKey = std::vector<std::uint64_t>(referenceSlots);
    std::vector<std::uint32_t> edgeFrom = std::vector<std::uint32_t>(referenceSlots);
    std::vector<std::uint32_t> edgeNext = std::vector<std::uint32_t>(referenceSlots);
    std::size_t edges = 0;

    Definitions() {
        bytes.reserve(definitionsTracked);
        firstEdge.reserve(definitionsTracked);
    }

    // Each returns false when its table is full.
    bool addId(std::uint64_t hash, std::uint32_t definition) {
        if (ids == idsTracked) return false;
        std::size_t slot = hash % idSlots;
        // An entry with the same id but another definition is passed by, not taken as a match, so
        // an id used twice gets two entries, and a lookup that probes on finds both.
        for (; idKey[slot] != 0; slot = (slot + 1) % idSlots)
            if (idKey[slot] == hash && idDefinition[slot] == definition) return true;
        idKey[slot] = hash;
        idDefinition[slot] = definition;
        ++ids;
        return true;
    }
    bool addRoot(std::uint64_t hash) {
        std::size_t slot = hash % referenceSlots;
        for (; rootKey[slot] != 0; slot = (slot + 1) % referenceSlots)
            if (rootKey[slot] == hash) return true;
        // Asked only after the search, so that repeating a known reference succeeds even when the
        // table is full.
        if (roots == referencesTracked) return false;
        rootKey[slot] = hash;
        ++roots;
        return true;
    }
    bool addEdge(std::uint32_t from, std::uint64_t hash) {
        // Mixing in the definition spreads the references many definitions make to one id; by the
        // id alone they would all start at one slot and form a long run. `from` must be an index
        // newDefinition() gave, as it selects the list in firstEdge.
        std::size_t slot = (hash ^ (std::uint64_t(from) * 0x9e3779b97f4a7c15ull)) % referenceSlots;
        for (; edgeKey[slot] != 0; slot = (slot + 1) % referenceSlots)
            if (edgeKey[slot] == hash && edgeFrom[slot] == from) return true;
        if (edges == referencesTracked) return false;
        edgeKey[slot] = hash;
        edgeFrom[slot] = from;
        edgeNext[slot] = firstEdge[from];
        firstEdge[from] = std::uint32_t(slot);
        ++edges;
        return true;
    }
    // What the references from what draws reach, through the references within what they reach.
    std::uint64_t reachedBytes() const {
        // Walks the references as a graph. With a root reference to #a (100 bytes), #a referring
        // to #b (50 bytes) and nothing referring to #c (30 bytes), the total is 150. An id that no
        // definition has adds nothing.
        std::vector<bool> reached(bytes.size());
        std::vector<std::uint32_t> pending;
        std::uint64_t total = 0;
        const auto reach = [&](std::uint64_t hash) {
            for (std::size_t slot = hash % idSlots; idKey[slot] != 0; slot = (slot + 1) % idSlots) {
                const std::uint32_t definition = idDefinition[slot];
                // The probe goes on after a match, as further definitions may have the same id.
                // The mark makes a definition count once however often it is used, and ends the
                // walk where definitions refer to each other in a circle.
                if (idKey[slot] != hash || reached[definition]) continue;
                reached[definition] = true;
                total += bytes[definition];
                pending.push_back(definition);
            }
        };
        for (std::uint64_t root : rootKey)
            if (root != 0) reach(root);
        // A list of its own instead of recursion, so that a long chain of references does not use
        // up the stack.
        while (!pending.empty()) {
            const std::uint32_t definition = pending.back();
            pending.pop_back();
            for (std::uint32_t edge = firstEdge[definition]; edge != none; edge = edgeNext[edge]) reach(edgeKey[edge]);
        }
        return total;
    }
};

// Both are defined here, where Definitions is a complete type, as destroying the owned object
// requires.
DrawnBytes::DrawnBytes() = default;
DrawnBytes::~DrawnBytes() = default;

// Can be asked between two feeds: nothing is changed, and the references are resolved anew each
// time. A start tag not yet ended is not in the sum, as its bytes are added at its end.
std::uint64_t DrawnBytes::count() const {
    // The flag is needed beside the state: within the internal subset the state may also be that
    // of a comment, an instruction or a markup declaration.
    if (inSubset_ || state_ == State::Declaration) return unmeasured;
    // After an overflow count_ already holds the definitions' bytes.
    if (overflowed_ || !definitions_) return count_;
    return count_ + definitions_->reachedBytes();
}

template <typename Emit>
void DrawnBytes::Css::step(char c, Emit emit) {
    switch (at) {
    case At::Rule:
        // Held back until the next character tells whether a comment opens.
        if (c == '/') {
            at = At::Slash;
            return;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            at = At::String;
        }
        emit(c);
        return;
    case At::Slash:
        if (c == '*') {
            at = At::Comment;
            return;
        }
        at = At::Rule;
        emit('/');
        step(c, emit);
        return;
    case At::Comment:
        if (c == '*') at = At::Star;
        return;
    case At::Star:
        if (c == '/')
            at = At::Rule;
        else if (c != '*')
            at = At::Comment;
        return;
    case At::String:
        emit(c);
        if (c == '\\')
            at = At::Escape;
        else if (c == quote)
            at = At::Rule;
        return;
    // The character after a backslash is passed on unexamined, so an escaped quote does not end
    // the string.
    case At::Escape:
        emit(c);
        at = At::String;
        return;
    }
}

// Finds "url(#id)" in a stream of characters. `matched` counts the characters of "url(" seen; 4
// waits for the '#', 5 reads the id. Returns true on the character that ends a non-empty id, and
// `hash` is then ready for the tables. An id still open at the end of an attribute's value is left
// to valueEnded().
bool DrawnBytes::UrlReference::step(char c) {
    static constexpr char opening[] = "url(";
    if (matched < 4) {
        // After a mismatch only a 'u' can begin a new match, as the opening has no other 'u': in
        // "uurl(#a)" the second 'u' starts again at 1.
        matched = c == opening[matched] ? matched + 1 : c == 'u' ? 1 : 0;
        return false;
    }
    if (matched == 4) {
        // The renderer takes "url(#id)" alone; blanks and quotes around the id are let by here.
        if (isBlank(c) || c == '"' || c == '\'') return false;
        if (c == '#') {
            matched = 5;
            length = 0;
            hash = hashStart;
            return false;
        }
        // Anything but a '#' here names no id of this document, so the match is dropped.
        matched = c == 'u' ? 1 : 0;
        return false;
    }
    if (c == ')' || c == '"' || c == '\'' || c == ';' || isBlank(c)) {
        matched = 0;
        // Made non-zero as the hashes of the ids are, or the two would not compare equal.
        hash = key(hash);
        return length > 0;
    }
    hash = hashed(hash, c);
    ++length;
    return false;
}

// Takes the document in pieces of any size. The first bytes are held in head_ until it is full and
// the width of a character is known; encodingTold() then plays them back, so none is lost.
void DrawnBytes::feed(const char* data, std::size_t size) {
    for (; unitBytes_ == 0 && size > 0; ++data, --size) {
        head_[headLength_++] = static_cast<unsigned char>(*data);
        if (headLength_ == sizeof head_) encodingTold();
    }
    if (unitBytes_ == 1) {
        feedBytes(data, size);
        return;
    }
    for (std::size_t i = 0; i < size; ++i) unitByte(static_cast<unsigned char>(data[i]));
}

void DrawnBytes::encodingTold() {
    const auto starts = [this](std::initializer_list<unsigned char> bytes) {
        return std::equal(bytes.begin(), bytes.end(), head_);
    };
    // The four-byte forms are tried first, because the little-endian ones begin like the two-byte
    // ones: FF FE 00 00 also starts with FF FE. Each form is known by its byte order mark or by
    // how it writes the first '<'.
    if (starts({0, 0, 0xFE, 0xFF}) || starts({0, 0, 0, '<'})) {
        unitBytes_ = 4;
        bigEndian_ = true;
    } else if (starts({0xFF, 0xFE, 0, 0}) || starts({'<', 0, 0, 0})) {
        unitBytes_ = 4;
    } else if (starts({0xFE, 0xFF}) || starts({0, '<'})) {
        unitBytes_ = 2;
        bigEndian_ = true;
    } else if (starts({0xFF, 0xFE}) || starts({'<', 0})) {
        unitBytes_ = 2;
    } else {
        unitBytes_ = 1;
        feedBytes(reinterpret_cast<const char*>(head_), sizeof head_);
        return;
    }
    for (const unsigned char byte : head_) unitByte(byte);
}

void DrawnBytes::unitByte(unsigned char byte) {
    // Big-endian bytes push the earlier ones up; little-endian ones are placed above them. So 00
    // 3C and 3C 00 both give 0x3C, the '<'.
    unit_ = bigEndian_ ? unit_ << 8 | byte : unit_ | std::uint32_t(byte) << (8 * unitLength_);
    if (++unitLength_ < unitBytes_) return;
    step(unit_ < 0x80 ? char(unit_) : char(0x80));
    unit_ = 0;
    unitLength_ = 0;
}

// Gives the same result as calling step() for each byte, only faster. A condition for skipping
// must therefore keep to what textByte() and valueByte() would have ignored or counted.
void DrawnBytes::feedBytes(const char* data, std::size_t size) {
    const char* const end = data + size;
    while (data != end) {
        // The runs most of a document is: text between elements, which is passed over, and an
        // attribute's value that is counted whole or not at all.
        if (state_ == State::Text && (!counting() || textualFrom_ == 0)) {
            const void* open = std::memchr(data, '<', std::size_t(end - data));
            if (!open) return;
            data = static_cast<const char*>(open);
        } else if (state_ == State::Value && plainValue_) {
            // The run may end with the data rather than with the quote; the state stays Value and
            // the next piece goes on from there.
            const void* quote = std::memchr(data, quote_, std::size_t(end - data));
            const char* const runEnd = quote ? static_cast<const char*>(quote) : end;
            if (valueCounted_) countValue(data, runEnd);
            // Kept for values that are not counted too: valueEnded() tells by it whether a
            // picture's href holds anything.
            valueBytes_ += std::uint64_t(runEnd - data);
            data = runEnd;
            if (data == end) return;
        }
        step(*data++);
    }
}

// Does for a run what countInTag() and valueUrl_ do for single characters. Blanks in a row count
// once, so "M 0  0" counts 5 of its 6 characters.
void DrawnBytes::countValue(const char* from, const char* to) {
    std::uint64_t counted = 0;
    bool lastBlank = lastCountedBlank_;
    for (; from != to; ++from) {
        const char c = *from;
        const bool blank = isBlank(c);
        if (!(blank && lastBlank)) ++counted;
        lastBlank = blank;
        // With no match begun, a character other than 'u' would leave the matcher as it is, so the
        // call is spared.
        if ((valueUrl_.matched != 0 || c == 'u') && valueUrl_.step(c)) reference(tagDefinition_, valueUrl_.hash);
    }
    lastCountedBlank_ = lastBlank;
    tagBytes_ += counted;
}

// After an overflow a definition's index may still be in use while its table is gone; the flag
// then sends the bytes to the common count.
void DrawnBytes::add(std::uint32_t definition, std::uint64_t bytes) {
    if (definition != none && !overflowed_)
        definitions_->bytes[definition] += bytes;
    else
        count_ += bytes;
}

// Gives up telling what is used from what is not: every definition counts as drawn from here on,
// so the result errs towards too much. There is no way back, and further calls do nothing.
void DrawnBytes::overflow() {
    if (overflowed_) return;
    overflowed_ = true;
    if (definitions_)
        for (std::uint64_t bytes : definitions_->bytes) count_ += bytes;
    definitions_.reset();
}

// `none` stands for what draws by itself. A reference that finds no room must not be dropped, as
// what it reaches would go uncounted; the overflow counts everything instead.
void DrawnBytes::reference(std::uint32_t from, std::uint64_t hash) {
    if (overflowed_) return;
    if (!definitions_) definitions_ = std::make_unique<Definitions>();
    if (!(from != none ? definitions_->addEdge(from, hash) : definitions_->addRoot(hash))) overflow();
}

// Returns `none` where no definition can be tracked any more, and the caller then counts the
// element as drawn where it stands. The tables are made only once a definition or a reference
// needs them.
std::uint32_t DrawnBytes::newDefinition() {
    if (overflowed_) return none;
    if (!definitions_) definitions_ = std::make_unique<Definitions>();
    if (definitions_->bytes.size() == definitionsTracked) {
        overflow();
        return none;
    }
    definitions_->bytes.push_back(0);
    definitions_->firstEdge.push_back(none);
    return std::uint32_t(definitions_->bytes.size() - 1);
}

// Collected in tagBytes_ and not added at once: whether the tag starts a definition may depend on
// its last attribute.
void DrawnBytes::countInTag(char c) {
    const bool blank = isBlank(c);
    if (blank && lastCountedBlank_) return;
    lastCountedBlank_ = blank;
    ++tagBytes_;
}

void DrawnBytes::countText(char c) {
    const bool blank = isBlank(c);
    if (blank && lastCountedBlank_) return;
    lastCountedBlank_ = blank;
    add(current(), 1);
}

void DrawnBytes::textByte(char c) {
    if (!counting() || textualFrom_ == 0) return;
    if (cssFrom_ == 0) {
        countText(c);
        return;
    }
    // Only what is left of a style sheet without its comments is counted and searched for
    // references.
    textCss_.step(c, [this](char d) {
        countText(d);
        if (textUrl_.step(d)) reference(current(), textUrl_.hash);
    });
}

// Reads the markup one character at a time, with all it must remember in members, so a tag may be
// split between feeds anywhere. Where a character both ends one state and means something in the
// next, the state is changed first and step() called again with it.
void DrawnBytes::step(char c) {
    switch (state_) {
    case State::Text:
        if (c == '<')
            state_ = State::Open;
        else
            textByte(c);
        return;
    case State::Open:
        if (c == '!') {
            state_ = State::Markup;
            matched_ = 0;
        } else if (c == '?') {
            state_ = State::Instruction;
            closing_ = 0;
        } else if (inSubset_) {
            // No markup declaration, which the reader refuses: read to its end as one.
            state_ = State::MarkupDeclaration;
            quote_ = 0;
            step(c);
        } else if (c == '/') {
            state_ = State::EndTag;
        } else {
            state_ = State::Name;
            nameLength_ = 0;
            nameBytes_ = 0;
            step(c);
        }
        return;
    case State::Markup: {
        // "<!--" opens a comment, "<![CDATA[" text (not in the internal subset), anything else a
        // declaration.
        if (matched_ == 0) cdata_ = c == '[' && !inSubset_;
        const char* opening = cdata_ ? "[CDATA[" : "--";
        // On a mismatch the character is read again as part of the declaration, where it may
        // already be a quote or the closing '>'.
        if (c == opening[matched_]) {
            if (opening[++matched_] == '\0') {
                state_ = cdata_ ? State::CData : State::Comment;
                closing_ = 0;
            }
            return;
        }
        state_ = inSubset_ ? State::MarkupDeclaration : State::Declaration;
        quote_ = 0;
        step(c);
        return;
    }
    case State::Comment:
        // Two or more '-' must stand directly before the '>', so "--->" closes too. The count
        // starts at 0 after the opening, whose own dashes therefore do not close "<!-->".
        if (c == '>' && closing_ >= 2) state_ = inSubset_ ? State::Subset : State::Text;
        closing_ = c == '-' ? closing_ + 1 : 0;
        return;
    case State::CData:
        if (c == '>' && closing_ >= 2) {
            state_ = State::Text;
            return;
        }
        closing_ = c == ']' ? closing_ + 1 : 0;
        textByte(c);
        return;
    case State::Declaration:
        // A DOCTYPE: its literals, its internal subset, its end.
        if (quote_) {
            if (c == quote_) quote_ = 0;
        } else if (c == '"' || c == '\'') {
            quote_ = c;
        } else if (c == '[') {
            inSubset_ = true;
            state_ = State::Subset;
        } else if (c == '>') {
            state_ = State::Text;
        }
        return;
    case State::Subset:
        // Between the markup of the internal subset, whose ']' ends it.
        if (c == '<') {
            state_ = State::Open;
        } else if (c == ']') {
            // Back to the DOCTYPE, which still has its '>' to come.
            inSubset_ = false;
            state_ = State::Declaration;
            quote_ = 0;
        }
        return;
    case State::MarkupDeclaration:
        // An entity, element, attribute list or notation declared: only here do quotes open literals.
        if (quote_) {
            // A '>' inside an entity's quoted text must not end the declaration.
            if (c == quote_) quote_ = 0;
        } else if (c == '"' || c == '\'') {
            quote_ = c;
        } else if (c == '>') {
            state_ = State::Subset;
        }
        return;
    case State::Instruction:
        if (c == '>' && closing_) state_ = inSubset_ ? State::Subset : State::Text;
        closing_ = c == '?';
        return;
    case State::Name:
        // The character is read again in the tag, where the '/' of "<g/>" or the '>' still has its
        // say.
        if (isBlank(c) || c == '/' || c == '>') {
            nameEnded();
            state_ = State::Tag;
            step(c);
            return;
        }
        // Counts the prefix and the colon as well, while nameLength_ starts over after them:
        // "svg:path" has 8 name bytes and the local name "path".
        ++nameBytes_;
        // A prefix: the local name follows.
        if (c == ':') {
            nameLength_ = 0;
            return;
        }
        // The length goes on past the buffer, so that nameEnded() can tell a name that was cut
        // short.
        if (nameLength_ < sizeof name_) name_[nameLength_] = c;
        ++nameLength_;
        return;
    case State::Tag:
        if (c == '>') {
            startTagEnded(lastInTag_ == '/');
            return;
        }
        if (isBlank(c)) return;
        // Blanks do not change it, and an attribute's closing quote replaces it, so at the '>' a
        // '/' here means an element without content.
        lastInTag_ = c;
        if (c == '/') return;
        state_ = State::AttributeName;
        attributeLength_ = 0;
        step(c);
        return;
    case State::AttributeName:
        if (c == '=' || isBlank(c) || c == '/' || c == '>') {
            attributeNamed();
            state_ = c == '=' ? State::BeforeValue : State::BeforeEquals;
            if (c == '/' || c == '>') {
                state_ = State::Tag;
                step(c);
            }
            return;
        }
        if (attributeLength_ < sizeof attribute_) attribute_[attributeLength_] = c;
        ++attributeLength_;
        return;
    case State::BeforeEquals:
        if (isBlank(c)) return;
        if (c == '=') {
            state_ = State::BeforeValue;
            return;
        }
        // A name without '=': the character begins the next attribute or ends the tag, and is read
        // again there.
        state_ = State::Tag;
        step(c);
        return;
    case State::BeforeValue:
        if (isBlank(c)) return;
        if (c == '"' || c == '\'') {
            quote_ = c;
            valueStarted();
            state_ = State::Value;
            return;
        }
        state_ = State::Tag;
        step(c);
        return;
    case State::Value:
        // Only the opening quote's twin ends the value; a '>' or the other quote belongs to it.
        if (c == quote_) {
            valueEnded();
            lastInTag_ = c;
            state_ = State::Tag;
            return;
        }
        valueByte(c);
        return;
    case State::EndTag:
        // The name of the end tag is not compared: elements are matched by depth alone.
        if (c == '>') {
            elementEnded();
            state_ = State::Text;
        }
        return;
    }
}

// Sorts the element by its name and resets what is gathered per tag, before any attribute is read.
// depth_ is still the parent's here, as startTagEnded() raises it.
void DrawnBytes::nameEnded() {
    const std::string_view name(name_, nameLength_ <= sizeof name_ ? nameLength_ : 0);
    const auto is = [&name](std::string_view other) { return name == other; };
    // The textual names stand in drawnElements too, so they must be tested before it.
    kind_ = is("metadata") || is("title") || is("desc")                      ? Kind::Unseen
            : is("text") || is("tspan") || is("textArea") || is("style") ? Kind::Textual
            : listed(drawnElements, name) || name.starts_with("fe")          ? Kind::Drawn
                                                                              : Kind::Unknown;
    tagCounted_ = counting() && (kind_ == Kind::Drawn || kind_ == Kind::Textual);
    root_ = !rootSeen_ && depth_ == 0 && is("svg");
    picture_ = is("image");
    defs_ = is("defs");
    // What applies to the whole drawing wherever it is written.
    global_ = is("style") || is("font");
    displayNone_ = false;
    displayShown_ = false;
    pictureData_ = false;
    tagBytes_ = 0;
    idCount_ = 0;
    width_ = {};
    height_ = {};
    viewBox_ = {};
    lastInTag_ = 0;
    // Where the tag's references go: into the definition it is in, or starts, or to what draws
    // (its bytes follow it into a definition it starts by not being displayed).
    tagDefinition_ = none;
    startsDefinition_ = false;
    if (counting() && kind_ != Kind::Unseen && !global_) {
        // Direct children of a counted <defs> each start a definition of their own: with <svg> at
        // depth 1 and <defs> at 2, defsFrom_ is 2, and so is depth_ when a child's name ends. What
        // is deeper belongs to the child's definition.
        if (definition_ != none && globalFrom_ == 0) {
            tagDefinition_ = definition_;
        } else if (definition_ == none && defsFrom_ != 0 && depth_ == defsFrom_) {
            tagDefinition_ = newDefinition();
            startsDefinition_ = tagDefinition_ != none;
        }
    }
    if (!tagCounted_) return;
    // The '<' and the name.
    tagBytes_ = 1 + nameBytes_;
    lastCountedBlank_ = false;
}

// Settles which uses the coming value has; valueStarted() and valueByte() go by these flags. A
// picture's href is not counted by its length, as pictureBytes() weighs the picture by its area.
void DrawnBytes::attributeNamed() {
    const std::string_view name(attribute_, attributeLength_ <= sizeof attribute_ ? attributeLength_ : 0);
    const bool href = name == "href" || name == "xlink:href";
    valuePicture_ = tagCounted_ && picture_ && href;
    valueCounted_ = tagCounted_ && listed(drawnAttributes, name) && !(picture_ && href);
    valueHref_ = valueCounted_ && href;
    valueCss_ = valueCounted_ && name == "style";
    valueDisplay_ = tagCounted_ && name == "display";
    valueId_ = tagCounted_ && (name == "id" || name == "xml:id");
    capture_ = nullptr;
    // Sizes matter only for the root, which gives the canvas, and for pictures, which are measured
    // against it.
    if (tagCounted_ && (root_ || picture_)) {
        if (name == "width") capture_ = &width_;
        if (name == "height") capture_ = &height_;
        if (name == "viewBox" && root_) capture_ = &viewBox_;
    }
    // A blank before it, its name, '=' and the quotes.
    if (valueCounted_) tagBytes_ += name.size() + 4;
}

void DrawnBytes::valueStarted() {
    lastCountedBlank_ = false;
    valueBytes_ = 0;
    idHash_ = hashStart;
    valueCssState_ = {};
    valueUrl_ = {};
    href_ = 0;
    hrefHash_ = hashStart;
    hrefLength_ = 0;
    propertyLength_ = 0;
    propertyValueLength_ = 0;
    // A display attribute has no property name: its whole value is that of the property.
    inPropertyValue_ = valueDisplay_;
    if (capture_) *capture_ = {};
    // Nothing needs to see such a value byte by byte, so feedBytes() may pass over it in one run.
    // This includes a picture's href, which can be very long.
    plainValue_ = !valueCss_ && !valueHref_ && !valueId_ && !valueDisplay_ && !capture_;
}

void DrawnBytes::valueByte(char c) {
    ++valueBytes_;
    if (valueId_) idHash_ = hashed(idHash_, c);
    if (capture_) {
        // Set by the first byte, so an empty value counts as absent. The length goes on past the
        // buffer, which tells readers that the text was cut.
        capture_->present = true;
        if (capture_->length < sizeof capture_->text) capture_->text[capture_->length] = c;
        ++capture_->length;
    }
    // "display: none", in the display attribute or among a style attribute's declarations.
    const auto property = [this](char d) {
        // Blanks are dropped, so "display : none !important" is compared as "none!important".
        if (isBlank(d)) return;
        if (valueCss_ && d == ';') {
            declarationEnded();
        } else if (valueCss_ && d == ':' && !inPropertyValue_) {
            inPropertyValue_ = true;
        } else if (inPropertyValue_) {
            if (propertyValueLength_ < sizeof propertyValue_) propertyValue_[propertyValueLength_] = d;
            ++propertyValueLength_;
        } else {
            if (propertyLength_ < sizeof property_) property_[propertyLength_] = d;
            ++propertyLength_;
        }
    };
    if (valueDisplay_) property(c);
    if (!valueCounted_) return;
    if (valueCss_) {
        valueCssState_.step(c, [&](char d) {
            countInTag(d);
            if (valueUrl_.step(d)) reference(tagDefinition_, valueUrl_.hash);
            property(d);
        });
        return;
    }
    countInTag(c);
    if (!valueHref_) {
        if (valueUrl_.step(c)) reference(tagDefinition_, valueUrl_.hash);
        return;
    }
    // "#id", blanks around it.
    if (href_ == 0 && !isBlank(c)) {
        // 0 is before the value's first character, 1 inside "#id", 2 past the id or in a reference
        // to something else.
        href_ = c == '#' ? 1 : 2;
    } else if (href_ == 1) {
        if (isBlank(c)) {
            if (hrefLength_ > 0) reference(tagDefinition_, key(hrefHash_));
            href_ = 2;
        } else {
            hrefHash_ = hashed(hrefHash_, c);
            ++hrefLength_;
        }
    }
}

void DrawnBytes::declarationEnded() {
    const std::string_view property(property_, std::min(propertyLength_, sizeof property_));
    const std::string_view value(propertyValue_, std::min(propertyValueLength_, sizeof propertyValue_));
    // The renderer takes the last of them, the style attribute's after the attribute; which it
    // takes does not matter here, as an element any of them shows is counted where it is.
    if (valueDisplay_ || (property == "display" && propertyLength_ <= sizeof property_)) {
        // A name or value longer than its buffer is not compared, as its beginning alone might
        // look like a match. An empty declaration, as after a last ';', says neither shown nor
        // hidden.
        if (propertyValueLength_ <= sizeof propertyValue_ && (value == "none" || value == "none!important"))
            displayNone_ = true;
        else if (propertyLength_ + propertyValueLength_ > 0)
            displayShown_ = true;
    }
    propertyLength_ = 0;
    propertyValueLength_ = 0;
    inPropertyValue_ = valueDisplay_;
}

// Finishes what only the closing quote ends: the last declaration of a style, which needs no ';',
// an id, and a reference that runs up to the end, as the one in href="#a" does.
void DrawnBytes::valueEnded() {
    if (valueDisplay_ || valueCss_) declarationEnded();
    if (valueId_ && idCount_ < std::size(ids_)) ids_[idCount_++] = key(idHash_);
    if (valuePicture_ && valueBytes_ > 0) pictureData_ = true;
    // A reference the value ends in.
    if (valueCounted_ && !valueHref_ && valueUrl_.matched == 5 && valueUrl_.length > 0)
        reference(tagDefinition_, key(valueUrl_.hash));
    if (valueHref_ && href_ == 1 && hrefLength_ > 0) reference(tagDefinition_, key(hrefHash_));
}

std::uint64_t DrawnBytes::pictureBytes() const {
    // Without a canvas no share can be worked out, so the picture counts as covering all of it.
    if (canvasWidth_ <= 0 || canvasHeight_ <= 0) return wholeCanvasPictureBytes;
    const auto side = [](const Captured& captured, double canvas) {
        // A size that is missing, cut short or unreadable gives 0, and the picture then counts
        // nothing.
        if (!captured.present || captured.length > sizeof captured.text) return 0.0;
        const Length length = lengthOf(std::string_view(captured.text, captured.length));
        if (!length.ok) return 0.0;
        return length.percent ? length.value / 100 * canvas : length.value;
    };
    // The renderer draws no picture without a width and a height (nor without data, or with data
    // that is no picture, which is not looked into).
    const double width = side(width_, canvasWidth_);
    const double height = side(height_, canvasHeight_);
    if (!(width > 0 && height > 0)) return 0;
    // The share of the canvas's area, at most 1. On a canvas of 200 by 100 a picture 50% wide and
    // 50 high covers 100/200 * 50/100, a quarter, and counts a quarter of wholeCanvasPictureBytes.
    const double share = std::min(1.0, width / canvasWidth_ * (height / canvasHeight_));
    return std::uint64_t(std::ceil(share * double(wholeCanvasPictureBytes)));
}

void DrawnBytes::startTagEnded(bool empty) {
    // Completes the tag's count: <path d="M0 0"/> gives 5 for "<path", 5 for the blank, name, '='
    // and quotes, 4 for the value and 1 for '>', so 15. The '/' is not counted.
    if (tagCounted_) countInTag('>');
    state_ = State::Text;
    ++depth_;
    // Each of these marks holds the depth of the outermost element that began such a stretch, 0
    // for none. Elements of the same kind inside leave it alone, and elementEnded() clears it at
    // the same depth.
    if (unseenFrom_ == 0 && kind_ == Kind::Unseen) unseenFrom_ = depth_;
    if (textualFrom_ == 0 && kind_ == Kind::Textual) textualFrom_ = depth_;
    if (depth_ == 1) rootSeen_ = true;
    // Both conditions together are met by <style> alone, as <font> is not textual. Each style
    // sheet starts with fresh comment and reference states.
    if (tagCounted_ && cssFrom_ == 0 && global_ && kind_ == Kind::Textual) {
        cssFrom_ = depth_;
        textCss_ = {};
        textUrl_ = {};
    }
    if (root_) {
        // The canvas in user units: the view box, or else the size.
        double box[4] = {};
        int numbers = 0;
        if (viewBox_.present && viewBox_.length <= sizeof viewBox_.text) {
            std::string_view text(viewBox_.text, viewBox_.length);
            while (numbers < 4) {
                while (!text.empty() && (isBlank(text.front()) || text.front() == ',')) text.remove_prefix(1);
                // A number that cannot be read ends the loop, and with fewer than four the size is
                // tried instead. "0 0 200 100" gives a canvas of 200 by 100.
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), box[numbers]);
                if (error != std::errc()) break;
                text.remove_prefix(std::size_t(end - text.data()));
                ++numbers;
            }
        }
        if (numbers == 4 && box[2] > 0 && box[3] > 0 && std::isfinite(box[2]) && std::isfinite(box[3])) {
            canvasWidth_ = box[2];
            canvasHeight_ = box[3];
        } else if (width_.length <= sizeof width_.text && height_.length <= sizeof height_.text) {
            const Length width = lengthOf(std::string_view(width_.text, width_.length));
            const Length height = lengthOf(std::string_view(height_.text, height_.length));
            // A percentage on the root has nothing here to be a part of, so it gives no canvas.
            if (width.ok && height.ok && !width.percent && !height.percent && width.value > 0 && height.value > 0) {
                canvasWidth_ = width.value;
                canvasHeight_ = height.value;
            }
        }
    }
    if (defs_ && tagCounted_ && defsFrom_ == 0 && definition_ == none) defsFrom_ = depth_;
    if (startsDefinition_) {
        definition_ = tagDefinition_;
        definitionFrom_ = depth_;
    } else if (definition_ == none && displayNone_ && !displayShown_ && !root_ && tagCounted_) {
        // Not displayed: what is inside draws only where it is used.
        definition_ = newDefinition();
        if (definition_ != none) definitionFrom_ = depth_;
    }
    if (definition_ != none && globalFrom_ == 0 && !global_ && !overflowed_)
        for (std::size_t i = 0; i < idCount_; ++i)
            if (!definitions_->addId(ids_[i], definition_)) overflow();
    if (definition_ != none && global_ && globalFrom_ == 0) globalFrom_ = depth_;
    // Only now is it settled whether the tag started a definition, so its bytes can be put where
    // they belong.
    add(current(), tagBytes_);
    if (picture_ && pictureData_) add(current(), pictureBytes());
    // No end tag will follow, so the depth and the marks are taken back at once.
    if (empty) elementEnded();
}

void DrawnBytes::elementEnded() {
    // An end tag without a start is ignored; depth_ would otherwise wrap below 0.
    if (depth_ == 0) return;
    // The marks are compared before depth_ goes down, as they were set after it went up.
    if (unseenFrom_ == depth_) unseenFrom_ = 0;
    if (textualFrom_ == depth_) textualFrom_ = 0;
    if (cssFrom_ == depth_) cssFrom_ = 0;
    if (definitionFrom_ == depth_) {
        definition_ = none;
        definitionFrom_ = 0;
    }
    if (globalFrom_ == depth_) globalFrom_ = 0;
    if (defsFrom_ == depth_) defsFrom_ = 0;
    --depth_;
}

}  // namespace ViewModel
