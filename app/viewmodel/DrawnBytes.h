// What of an SVG document its renderer draws from, counted as the document's bytes go by (from a
// file, or as it is inflated): the start tags of its elements with their attributes, and the text of
// the elements whose text is drawn or styles the drawing (text, tspan, textArea, style). Nothing
// else earns a drawing time to be read in: its comments, its declarations (a DOCTYPE with its
// internal subset), processing instructions, end tags, the text between other elements, and
// whatever lies within its metadata, title and descriptions; a run of blanks counts as one byte.
//
// A scan of bytes, not a parser: it holds a few counters whatever the document's length or depth,
// and a document that is not well formed is counted as far as it goes (its reader refuses it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ViewModel {

class DrawnBytes {
public:
    void feed(const char* data, std::size_t size);
    std::uint64_t count() const { return count_; }

private:
    enum class State { Text, Open, Markup, Comment, CData, Declaration, Instruction, Name, Tag, Quoted, EndTag };
    // Which elements change what is counted inside them.
    enum class Kind { Plain, Unseen, Textual };

    void step(char c);
    void countByte(char c);
    void nameEnded();
    void startTagEnded(bool empty);
    void elementEnded();
    bool counting() const { return unseenFrom_ == 0; }

    std::uint64_t count_ = 0;
    State state_ = State::Text;
    bool lastCountedBlank_ = false;
    // The open elements, and the depth of the outermost one that is unseen or whose text counts.
    std::uint64_t depth_ = 0;
    std::uint64_t unseenFrom_ = 0;
    std::uint64_t textualFrom_ = 0;
    // The start tag being read: its local name (as far as the names looked for go), whether it is
    // counted, the last byte of it that is no blank.
    char name_[12] = {};
    std::size_t nameLength_ = 0;
    std::size_t nameBytes_ = 0;
    Kind kind_ = Kind::Plain;
    bool tagCounted_ = false;
    char lastInTag_ = 0;
    // Within markup: the quote open, which of "--" or "[CDATA[" is matched and how far, the
    // brackets open, the dashes, brackets or question mark just before a '>'.
    char quote_ = 0;
    bool cdata_ = false;
    std::size_t matched_ = 0;
    std::uint64_t brackets_ = 0;
    int closing_ = 0;
};

}  // namespace ViewModel
