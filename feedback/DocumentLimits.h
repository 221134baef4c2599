// The size and nesting bounds of network documents (velmora/util/document_limits.h) for the Qt
// readers of XML feeds: the message feed and the update feed.
#pragma once

#include <QByteArray>
#include <QString>

namespace Feedback {

// Empty when the XML document is at most velmora::feedDocumentMaxBytes long and nests elements at
// most velmora::feedDocumentMaxDepth deep, else why it is refused. The document is read once by a
// streaming reader, as the DOM reader will see it (internal entities expanded), and nothing is
// built; what is not well-formed is left to the DOM reader to refuse.
QString checkXmlDocument(const QByteArray& document);

}  // namespace Feedback
