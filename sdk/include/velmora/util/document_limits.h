// Bounds for documents that come from the network (the message, news, advertisement and update
// feeds). A reader checks a document against them before it parses it, so that neither a huge nor a
// deeply nested document, nor one whose entities expand, can take the parser's memory, time or
// stack: the checks themselves are linear passes without deep recursion.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// A feed larger than this is refused; its download stops at this many bytes. A reader that expands
// entities refuses a feed that would expand past it as well (xmlExpandedSize).
inline constexpr std::size_t feedDocumentMaxBytes = 4 * 1024 * 1024;
// Elements (XML) or arrays and objects (JSON) nested deeper than this are refused.
inline constexpr int feedDocumentMaxDepth = 64;

// Empty when the document keeps both bounds, else why it is refused ("document of 5000000 bytes is
// larger than 4194304 bytes", "document nests deeper than 64 levels").
//
// The XML form reads the document as the XML reader of Boost.PropertyTree does with no flags
// (scanXmlDocument): every construct ends where that reader ends it, and an empty element is a
// level too. A document that reader cannot read is refused as well ("document is not well-formed
// XML (unreadable at byte 12)"), never passed; `unreadable`, when given, tells that refusal from
// the others.
std::string checkXmlDocument(std::string_view document, std::size_t maxBytes = feedDocumentMaxBytes,
                             int maxDepth = feedDocumentMaxDepth, bool* unreadable = nullptr);
// The JSON form counts brackets and braces outside strings.
std::string checkJsonDocument(std::string_view document, std::size_t maxBytes = feedDocumentMaxBytes,
                              int maxDepth = feedDocumentMaxDepth);

// One pass over an XML document as the XML reader of Boost.PropertyTree (parse flags 0) makes it:
// the deepest element level reached (the root is level 1) and the byte at which that reader stops
// with an error (npos when it reads the whole document). The reader sees the document up to its
// first NUL byte. The pass stops once an element lies deeper than `stopAbove`.
struct XmlScan {
  int depth = 0;
  std::size_t errorAt = std::string_view::npos;
};
XmlScan scanXmlDocument(std::string_view document, int stopAbove);

// At least what an XML document becomes once a reader has replaced every reference to an entity
// its document type declares: the document's bytes plus, for each reference, the characters its
// entity adds (nested references, parameter entities, references spelled with character
// references in a value included; an external entity adds nothing: the readers here never read
// one). A reader that expands entities needs no more than this much text, so a document is
// refused before any reading when this passes the bound: a reader may build one text run or
// attribute value from any number of references before a caller sees it.
//
// The document is looked at in every encoding a reader may take it in (8-bit and UTF-8, UTF-16
// and UTF-32 of either byte order, also from any byte on, as after an encoding declaration), so no
// spelling hides a reference. A reference counts wherever it stands, also in a comment, and a
// declaration wherever it stands, the larger when a name is declared twice. A reference to an
// entity that refers to itself, that nests too deeply or one of whose declarations cannot be read,
// or, when some declaration cannot be read at all, to an entity not declared, counts as more than
// `stopAbove`. Counting stops once the total passes `stopAbove`; the result is then stopAbove + 1.
std::size_t xmlExpandedSize(std::string_view document, std::size_t stopAbove = feedDocumentMaxBytes);

}  // namespace velmora
