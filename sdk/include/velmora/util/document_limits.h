// Bounds for documents that come from the network (the message, news, advertisement and update
// feeds). The XML feeds read through velmora/util/xml_reader.h, whose parser keeps them itself; the
// news feed (JSON) and the advertisement feed (Boost.PropertyTree's XML reader) are checked against
// them here before they are parsed, so that neither a huge nor a deeply nested document can take the
// parser's memory, time or stack: the checks themselves are linear passes without deep recursion.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// A feed larger than this is refused; its download stops at this many bytes. The XML reader refuses
// a feed that would expand past it as well.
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

}  // namespace velmora
