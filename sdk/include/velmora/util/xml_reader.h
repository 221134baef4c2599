// The reader of XML documents that come from the network (the message feed and the update feed): an
// event reader over expat that builds nothing itself. The caller's handler sees each element with its
// attributes, and the text between markup, in document order, and keeps what it needs, so what a
// document costs is what the handler keeps plus what the parser's own limits allow:
// - Entities: internal general entities are expanded; the parser refuses a document once the text it
//   has processed passes the size bound and is more than twice what the document itself gave
//   (expat's amplification limit). Parameter entities and external entities are never read: a
//   reference to one reads as nothing.
// - Size: a document larger than the size bound is not read, and reading stops once the characters
//   handed over (element and attribute names, attribute values, text, comments, processing
//   instructions) pass it.
// - Nesting: reading stops at an element deeper than the depth bound (the root is level 1).
// - Declared attributes: at each start tag the parser walks every attribute the document type
//   declares for that element, those without a default and each repeated declaration included,
//   whether the tag uses them or not. Reading stops once these walks together pass their bound.
// - Memory: the parser's own allocations are bounded, and so is what the reader keeps of the
//   declarations.
// The parser reads UTF-8, UTF-16, ISO-8859-1 and US-ASCII; a document in any other encoding cannot be
// read. No namespace processing: names are passed as they are spelled, prefix included, and namespace
// declarations are attributes like any other. The version in the XML declaration is not looked at.
//
// A document type that refers to a parameter entity (or to an external subset) is not read past that
// reference: later declarations do not exist, and a reference in text to an entity declared only
// there reads as nothing (in an attribute value as well, where the parser does not report it). The
// outcome of a reading notes both, for the caller to log.
#pragma once

#include "velmora/util/document_limits.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::xml {

// The attributes of one start tag, in document order (those the document type gives as defaults
// after those written). A view into the parser's memory, valid during the handler's call.
class Attributes {
 public:
  Attributes(const char* const* pairs, std::size_t count) : pairs_(pairs), count_(count) {}

  std::size_t size() const { return count_; }
  std::string_view name(std::size_t i) const { return pairs_[2 * i]; }
  std::string_view value(std::size_t i) const { return pairs_[2 * i + 1]; }
  // The value of the attribute spelled `name`; nullopt when the tag has none.
  std::optional<std::string_view> find(std::string_view name) const;

 private:
  const char* const* pairs_;
  std::size_t count_;
};

// What a document holds, in document order. Names and text are UTF-8. An exception thrown by a
// handler ends the reading and leaves read() once the parser is gone.
class Handler {
 public:
  virtual ~Handler() = default;
  // `depth` is the element's level: 1 for the document element.
  virtual void startElement(int depth, std::string_view name, const Attributes& attributes) = 0;
  virtual void endElement(int depth, std::string_view name) = 0;
  // Character data, entities and character references replaced, in one or more pieces per run of
  // text between two pieces of markup (tags, comments, processing instructions, CDATA sections). A
  // run outside CDATA made only of white space (the Unicode space separators, tab to carriage
  // return, next line) is not passed at all, as Qt's DOM drops it; a CDATA section is always passed.
  virtual void text(std::string_view piece) = 0;
};

// How the bytes are taken: as their byte-order mark or encoding declaration says (UTF-8 when they
// say nothing), or as UTF-8 whatever they declare or begin with.
enum class Input { Declared, Utf8 };

struct Limits {
  std::size_t maxBytes = feedDocumentMaxBytes;
  int maxDepth = feedDocumentMaxDepth;
  // What the parser may hold allocated at once: its buffers, the names and values it has seen, the
  // declarations of the document type. A feed at the size bound needs a few MiB; one made of
  // hundreds of thousands of attribute or element names needs several times its size.
  std::size_t maxParserMemory = 16 * 1024 * 1024;
  // The attributes declared for an element, counted at each of its start tags, over the whole
  // document. A few declarations for an element a feed uses a few thousand times stay far below.
  std::size_t maxDeclaredAttributeSteps = feedDocumentMaxBytes;
};

struct Outcome {
  enum class Status {
    Read,
    // A bound was passed: `reason` says which ("document of 5000000 bytes is larger than 4194304
    // bytes", "document expands to more than 4194304 bytes", "document nests deeper than 64
    // levels", "document takes more than 16777216 bytes of memory to read", "document's start tags
    // walk more than 4194304 declared attributes").
    Refused,
    // Not well-formed, or in an encoding the parser does not read: "document is not readable XML
    // (line 1, column 5: not well-formed (invalid token))".
    Unreadable,
  };
  Status status = Status::Read;
  std::string reason;
  // What the document says that was not read, in document order: once "declarations after a
  // parameter-entity reference are not read", then "skipped a reference to an undeclared entity:
  // &name;" for each reference in text, at most maxNotes lines in all (the last then gives the
  // number left out). Names are cut at 64 characters.
  std::vector<std::string> notes;
  static constexpr std::size_t maxNotes = 10;
};

// Reads the document through `handler`. What the handler was given before a refusal or an error
// stands; the caller decides whether to use it.
Outcome read(std::string_view document, Input input, Handler& handler, const Limits& limits = {});

}  // namespace velmora::xml
