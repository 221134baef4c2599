#include "feedback/DocumentLimits.h"

#include "velmora/util/document_limits.h"

#include <QXmlStreamReader>

namespace Feedback {

namespace {

QString expands() { return QStringLiteral("document expands to more than %1 bytes").arg(velmora::feedDocumentMaxBytes); }

// Refuses what is too large as it stands, and what its entities would make too large: the reader
// builds a text or an attribute value from all its references before it hands it over, so that
// is bounded before it reads.
QString tooLarge(const QByteArray& document) {
    if (static_cast<std::size_t>(document.size()) > velmora::feedDocumentMaxBytes)
        return QStringLiteral("document of %1 bytes is larger than %2 bytes")
            .arg(document.size())
            .arg(velmora::feedDocumentMaxBytes);
    if (velmora::xmlExpandedSize(std::string_view(document.constData(), std::size_t(document.size()))) >
        velmora::feedDocumentMaxBytes)
        return expands();
    return {};
}

// What the reader delivers with the current token, at least as much as the markup that spells it
// shortest: an element is "<name/>" with " name=\"value\"" for each of its attributes (the defaults
// of the document type included), text and comments count every character. A document that
// spells none of it through entities or attribute defaults delivers no more than its own size.
qint64 delivered(const QXmlStreamReader& reader) {
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement: {
        qint64 size = reader.qualifiedName().size() + 3;
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            size += attribute.qualifiedName().size() + attribute.value().size() + 4;
        return size;
    }
    case QXmlStreamReader::Characters:
        return reader.text().size();
    case QXmlStreamReader::Comment:
        return reader.text().size() + 7;
    case QXmlStreamReader::ProcessingInstruction:
        return reader.processingInstructionTarget().size() + reader.processingInstructionData().size() + 4;
    case QXmlStreamReader::EntityReference:
        return reader.name().size() + 2;
    case QXmlStreamReader::DTD:
        return reader.text().size();
    default:
        return 0;
    }
}

// `reader` is set up over the same input, and the same way, as the DOM reader's own. It stops at
// the first bound passed, having read no more than that.
QString check(QXmlStreamReader& reader, bool* unreadable) {
    reader.setNamespaceProcessing(false);
    int depth = 0;
    qint64 total = 0;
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
        total += delivered(reader);
        if (total > qint64(velmora::feedDocumentMaxBytes))
            return expands();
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
