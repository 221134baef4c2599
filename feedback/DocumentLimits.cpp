#include "feedback/DocumentLimits.h"

#include "velmora/util/document_limits.h"

#include <QXmlStreamReader>

namespace Feedback {

namespace {

QString tooLarge(const QByteArray& document) {
    if (static_cast<std::size_t>(document.size()) <= velmora::feedDocumentMaxBytes)
        return {};
    return QStringLiteral("document of %1 bytes is larger than %2 bytes")
        .arg(document.size())
        .arg(velmora::feedDocumentMaxBytes);
}

// `reader` is set up over the same input, and the same way, as the DOM reader's own.
QString check(QXmlStreamReader& reader, bool* unreadable) {
    reader.setNamespaceProcessing(false);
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
    if (reader.hasError()) {
        if (unreadable)
            *unreadable = true;
        return QStringLiteral("document is not readable XML (line %1, column %2: %3)")
            .arg(reader.lineNumber())
            .arg(reader.columnNumber())
            .arg(reader.errorString());
    }
    return {};
}

}  // namespace

QString checkXmlDocument(const QByteArray& document, bool* unreadable) {
    if (unreadable)
        *unreadable = false;
    QString refusal = tooLarge(document);
    if (!refusal.isEmpty())
        return refusal;
    QXmlStreamReader reader(document);
    return check(reader, unreadable);
}

QString checkUtf8XmlDocument(const QByteArray& document, bool* unreadable) {
    if (unreadable)
        *unreadable = false;
    QString refusal = tooLarge(document);
    if (!refusal.isEmpty())
        return refusal;
    // A reader over a text ignores the document's encoding declaration, as the DOM reader over the
    // same text does.
    QXmlStreamReader reader(QString::fromUtf8(document));
    return check(reader, unreadable);
}

}  // namespace Feedback
