// What of an SVG document its renderer draws from, counted as the document's bytes go by (from a
// file, or as it is inflated):
// - the start tags of the elements the renderer makes something of (shapes, text, groups, uses,
//   gradients and their stops, patterns, masks, markers, clip paths, filters, fonts, animations),
//   with only the attributes it reads: geometry, paint, text, style and class, and references; an
//   element it does not know counts nothing of its own, though what is inside it does;
// - the text of the elements whose text is drawn or styles the drawing (text, tspan, textArea,
//   style), a style sheet's and a style attribute's without their comments;
// - an embedded picture (<image> with an href, a width and a height) by the part of the canvas it is
//   drawn on, never by its data, which is neither counted nor decoded here: wholeCanvasPictureBytes
//   for the whole canvas (its own width and height against the root element's view box, or else its
//   size, however it is transformed, and no more than the whole);
// - what lies in <defs> (each of its children whole is a definition) or in an element not
//   displayed (display="none", as an attribute or in its style attribute, and shown by none of
//   them), that element with it, only when an id in it is referenced (by url(#id) or an href of "#id") from what
//   draws, or from a definition so reached, before or after it; a style sheet or font there counts
//   as anywhere else, as it applies to the whole drawing.
// Nothing else earns a drawing time to be read in: its comments, its declarations (a DOCTYPE with
// its internal subset), processing instructions, end tags, the text between other elements, the
// attributes the renderer does not read, and whatever lies within its metadata, title and
// descriptions; a run of blanks counts as one byte.
//
// A scan of bytes, not a parser: it holds a few counters and fixed tables whatever the document's
// length or depth, and a document that is not well formed is counted as far as it goes (its reader
// refuses it); one that ends within its DOCTYPE, where the scan can no longer tell what of it the
// renderer reads, counts as `unmeasured`. The internal subset is read as XML reads it: its
// comments and processing instructions end only at their own ends, and quotes open literals only
// within its markup declarations. Its encoding is told from its first bytes as XML tells it: UTF-16
// or UTF-32 of either order, whose characters count as one byte each (one that is no ASCII as a byte
// that is no markup), else one whose markup takes a byte a character (UTF-8, the ISO 8859
// encodings). The tables hold at most `definitionsTracked` definitions,
// `idsTracked` ids in them and `referencesTracked` references to and between them; past any of
// those, every definition counts, as if it were drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ViewModel {

class DrawnBytes {
public:
    // Scaling a picture of 2400 x 1600 onto a canvas of 16000 x 11200 took 0.4 s beyond the canvas
    // itself; what a picture covering the whole canvas counts gives that many times over, and room to
    // decode a picture as fine as the canvas (0.3 s for those 3.8 megapixels), at the drawing's
    // allowance per megabyte and megapixel.
    static constexpr std::uint64_t wholeCanvasPictureBytes = 64 << 10;
    static constexpr std::size_t definitionsTracked = 8192;
    static constexpr std::size_t idsTracked = 16384;
    static constexpr std::size_t referencesTracked = 16384;
    // The count of a document not measured, above any a drawing can earn: given the ceiling.
    static constexpr std::uint64_t unmeasured = UINT64_MAX;

    DrawnBytes();
    ~DrawnBytes();
    DrawnBytes(const DrawnBytes&) = delete;
    DrawnBytes& operator=(const DrawnBytes&) = delete;

    void feed(const char* data, std::size_t size);
    std::uint64_t count() const;

private:
    enum class State {
        Text, Open, Markup, Comment, CData, Declaration, Subset, MarkupDeclaration, Instruction, Name, Tag,
        AttributeName, BeforeEquals, BeforeValue, Value, EndTag
    };
    // Which elements change what is counted inside them.
    enum class Kind { Unknown, Drawn, Unseen, Textual };
    static constexpr std::uint32_t none = UINT32_MAX;

    // CSS as it goes by: what is not a comment is handed on.
    struct Css {
        enum class At { Rule, Slash, Comment, Star, String, Escape } at = At::Rule;
        char quote = 0;
        template <typename Emit> void step(char c, Emit emit);
    };
    // A reference as "url(#id)" (its id hashed), in a paint, clip, mask, filter or marker
    // attribute, in a style attribute and in a style sheet.
    struct UrlReference {
        int matched = 0;
        std::size_t length = 0;
        std::uint64_t hash = 0;
        // True, with `hash`, when a reference has just ended.
        bool step(char c);
    };
    struct Definitions;
    // A length or list of numbers of an attribute, as far as it is kept.
    struct Captured {
        char text[48] = {};
        std::size_t length = 0;
        bool present = false;
    };

    void feedBytes(const char* data, std::size_t size);
    void encodingTold();
    void unitByte(unsigned char byte);
    void step(char c);
    void countInTag(char c);
    void countValue(const char* from, const char* to);
    void countText(char c);
    void textByte(char c);
    void add(std::uint32_t definition, std::uint64_t bytes);
    void reference(std::uint32_t from, std::uint64_t hash);
    std::uint32_t current() const { return globalFrom_ == 0 ? definition_ : none; }
    std::uint32_t newDefinition();
    void overflow();
    void nameEnded();
    void attributeNamed();
    void valueStarted();
    void valueByte(char c);
    void declarationEnded();
    void valueEnded();
    void startTagEnded(bool empty);
    void elementEnded();
    std::uint64_t pictureBytes() const;
    bool counting() const { return unseenFrom_ == 0; }

    std::uint64_t count_ = 0;
    // The encoding: bytes a character (0 until the first four bytes tell it), their order, the
    // character being read.
    int unitBytes_ = 0;
    bool bigEndian_ = false;
    unsigned char head_[4] = {};
    std::size_t headLength_ = 0;
    std::uint32_t unit_ = 0;
    int unitLength_ = 0;
    State state_ = State::Text;
    bool lastCountedBlank_ = false;
    // The open elements, and the depth of the outermost one that is unseen, whose text counts, that
    // holds a style sheet, whose children are definitions, that is a definition (or not displayed),
    // and that is a style sheet or font within one.
    std::uint64_t depth_ = 0;
    std::uint64_t unseenFrom_ = 0;
    std::uint64_t textualFrom_ = 0;
    std::uint64_t cssFrom_ = 0;
    std::uint64_t defsFrom_ = 0;
    std::uint64_t definitionFrom_ = 0;
    std::uint64_t globalFrom_ = 0;
    std::uint32_t definition_ = none;
    bool rootSeen_ = false;
    // The canvas in user units, from the root element's view box or size; 0 when unknown.
    double canvasWidth_ = 0;
    double canvasHeight_ = 0;

    // The start tag being read: its local name (as far as the names looked for go), what it is,
    // where its bytes go, the last byte of it that is no blank.
    char name_[20] = {};
    std::size_t nameLength_ = 0;
    std::size_t nameBytes_ = 0;
    Kind kind_ = Kind::Unknown;
    bool tagCounted_ = false;
    bool root_ = false;
    bool picture_ = false;
    bool defs_ = false;
    bool global_ = false;
    bool startsDefinition_ = false;
    // What its display attribute and the declarations of its style attribute say.
    bool displayNone_ = false;
    bool displayShown_ = false;
    // A picture's href with something in it.
    bool pictureData_ = false;
    std::uint32_t tagDefinition_ = none;
    std::uint64_t tagBytes_ = 0;
    char lastInTag_ = 0;
    std::uint64_t ids_[2] = {};
    std::size_t idCount_ = 0;
    Captured width_, height_, viewBox_;

    // The attribute being read: its qualified name (as far as the names looked for go) and what of
    // its value is counted, looked into or kept.
    char attribute_[24] = {};
    std::size_t attributeLength_ = 0;
    bool valueCounted_ = false;
    bool valueCss_ = false;
    bool valueHref_ = false;
    bool valueId_ = false;
    bool valueDisplay_ = false;
    bool valuePicture_ = false;
    std::uint64_t valueBytes_ = 0;
    // Counted whole (with the references in it), or passed over: none of the above.
    bool plainValue_ = false;
    Captured* capture_ = nullptr;
    std::uint64_t idHash_ = 0;
    Css valueCssState_;
    UrlReference valueUrl_;
    // An href: 0 before its '#', 1 in the id, 2 no reference.
    int href_ = 0;
    std::uint64_t hrefHash_ = 0;
    std::size_t hrefLength_ = 0;
    // The display attribute's value, or a style attribute's declaration, without blanks.
    char property_[8] = {};
    std::size_t propertyLength_ = 0;
    char propertyValue_[16] = {};
    std::size_t propertyValueLength_ = 0;
    bool inPropertyValue_ = false;

    // A style sheet's text.
    Css textCss_;
    UrlReference textUrl_;

    // Within markup: the quote open, which of "--" or "[CDATA[" is matched and how far, whether it
    // is in a DOCTYPE's internal subset, the dashes, brackets or question mark just before a '>'.
    char quote_ = 0;
    bool cdata_ = false;
    std::size_t matched_ = 0;
    bool inSubset_ = false;
    int closing_ = 0;

    // The definitions, their ids and the references to them, made on the first that is met.
    std::unique_ptr<Definitions> definitions_;
    bool overflowed_ = false;
};

}  // namespace ViewModel
