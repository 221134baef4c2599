// Bounds for documents that come from the network (the message, news, advertisement and update
// feeds). A reader checks a document against them before it parses it, so that neither a huge nor a
// deeply nested document can take the parser's memory, time or stack: the check itself is one
// linear pass without recursion.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// A feed larger than this is refused; its download stops at this many bytes.
inline constexpr std::size_t feedDocumentMaxBytes = 4 * 1024 * 1024;
// Elements (XML) or arrays and objects (JSON) nested deeper than this are refused.
inline constexpr int feedDocumentMaxDepth = 64;

// Empty when the document keeps both bounds, else why it is refused ("document of 5000000 bytes is
// larger than 4194304 bytes", "document nests deeper than 64 levels").
//
// The XML form counts start and end tags as a reader that does not expand entities sees them:
// comments, CDATA sections, processing instructions, the document type declaration and quoted
// attribute values are skipped. A malformed document may pass; the parser refuses it later.
std::string checkXmlDocument(std::string_view document, std::size_t maxBytes = feedDocumentMaxBytes,
                             int maxDepth = feedDocumentMaxDepth);
// The JSON form counts brackets and braces outside strings.
std::string checkJsonDocument(std::string_view document, std::size_t maxBytes = feedDocumentMaxBytes,
                              int maxDepth = feedDocumentMaxDepth);

}  // namespace velmora
