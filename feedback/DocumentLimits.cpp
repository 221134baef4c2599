#include "feedback/DocumentLimits.h"

#include "velmora/util/document_limits.h"

#include <QXmlStreamReader>

namespace Feedback {

QString checkXmlDocument(const QByteArray& document) {
    if (static_cast<std::size_t>(document.size()) > velmora::feedDocumentMaxBytes)
        return QStringLiteral("document of %1 bytes is larger than %2 bytes")
            .arg(document.size())
            .arg(velmora::feedDocumentMaxBytes);
    QXmlStreamReader reader(document);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > velmora::feedDocumentMaxDepth)
                return QStringLiteral("document nests deeper than %1 levels").arg(velmora::feedDocumentMaxDepth);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return {};
}

}  // namespace Feedback
