// The size, expansion and nesting bounds of network documents (velmora/util/document_limits.h) for
// the Qt readers of XML feeds: the message feed and the update feed.
#pragma once

#include <QByteArray>
#include <QString>

namespace Feedback {

// Empty when the XML document is at most velmora::feedDocumentMaxBytes long, delivers at most that
// much once its entities are expanded, and nests elements at most velmora::feedDocumentMaxDepth
// deep, else why it is refused ("document expands to more than 4194304 bytes" for the second). The
// document is read once by a streaming reader exactly as QDomDocument::setContent reads it
// (internal entities expanded, no namespace processing), and nothing is built. What the reader
// delivers counts at least as the markup that spells it: each element as "<name/>" with its
// attributes (defaults of the document type included), every character of text, attribute values
// and comments. Reading stops at the first bound passed, and a document whose entities alone
// would pass the size bound (velmora::xmlExpandedSize) is not read at all: a refusal costs no more
// than reading that much. What that reader cannot read is refused, never passed: the DOM reader
// would stop at the same place. `unreadable`, when given, tells such a document from one that is
// too large, expands too far or is too deep.
//
// This form is for a DOM reader given the bytes, which decodes them as their encoding declaration
// or byte-order mark says.
QString checkXmlDocument(const QByteArray& document, bool* unreadable = nullptr);
// This form is for a DOM reader given QString::fromUtf8(document): the text is read as UTF-8
// whatever the document declares, as that reader reads it.
QString checkUtf8XmlDocument(const QByteArray& document, bool* unreadable = nullptr);

}  // namespace Feedback
