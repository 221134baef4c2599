// Test helper: one table of XML documents made to cost a reader more than they hold, by family
// (entities that expand, parameter entities, names that decode alike, encodings, many attributes,
// namespace declarations, attribute-list declarations, entity fan-out, long messages, many small
// elements, deep nesting), beside a few documents a feed may well be and that must still be read.
// Every reader of a feed runs the whole table: each row makes its document for the reader's feed,
// at the size asked for, and says what the reader makes of it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

// A reader's feed with the places a row fills in: "{text}" in an element whose whole text the
// reader keeps, "{attribute}" in the value (in double quotes) of an attribute it keeps,
// "{attributes}" in the start tag of that attribute's element, after it, and "{elements}" where
// elements the reader passes over may stand. `root` names the document element.
struct FeedFrame {
  std::string root;
  std::string body;
};

// The message feed's frame: the title is the text kept, an action's title the attribute kept.
extern const FeedFrame kMessageFeedFrame;

// The longest outside rich text the window lays out (Base::RichText::maxLength), in characters: a
// row of markup stays just under it.
inline constexpr std::size_t kNotificationShownCharacters = 256 * 1024;

// Release notes as a message may carry them, at most `characters` long (ASCII): lists inside
// lists, a table inside a table, over and over.
std::string messageMarkup(std::size_t characters);

// What a reader makes of a document.
enum class XmlVerdict {
  Read,        // read whole: the kept text and attribute are the row's
  Refused,     // a bound of the reader: the reason starts with the row's `refusal`
  Unreadable,  // the parser cannot read it
  NotRead,     // refused or unreadable, which depends on the encoding or the size
  ReadOrRefused,  // at the largest sizes the parser's memory bound may refuse it
};

struct HostileDocument {
  std::string bytes;
  // What the reader keeps when it reads the document.
  std::string readText;
  std::string readAttribute;
};

struct HostileXml {
  std::string family;
  std::string what;
  // The document for a feed, at most about `size` bytes (rows of a fixed size ignore it).
  std::function<HostileDocument(const FeedFrame& frame, std::size_t size)> make;
  // Read from its bytes (its encoding declaration counts), and read as UTF-8 text.
  XmlVerdict verdict;
  XmlVerdict utf8Verdict;
  std::string refusal;
};

// The text in the named encoding; nullopt when the encoder does not know it or cannot encode the text.
using XmlEncoder = std::function<std::optional<std::string>(const std::string& encoding, const std::string& text)>;

// The table. The family of encodings has two rows for each name given: the declaration in ASCII with
// the rest of the document in that encoding, and the whole document in it; the payload is the
// element entity of the first family.
std::vector<HostileXml> hostileXml(const std::vector<std::string>& encodings = {}, const XmlEncoder& encode = {});

// The document of `frame` with the places filled in; a document type declaration with
// `declarations` as its internal subset comes first when they are not empty.
std::string feedDocument(const FeedFrame& frame, const std::string& declarations, const std::string& text,
                         const std::string& attribute, const std::string& attributes = {},
                         const std::string& elements = {});

}  // namespace velmora::test
