/*
 * Turns a catalogue into a list of messages in one forward pass over its XML. The context name is
 * kept and copied into each message that starts after it, while the message's child elements fill
 * it until its end tag appends it. A file that cannot be opened returns at once with the error
 * set. Malformed XML also sets the error but keeps the messages completed before it, so check the
 * error before trusting the list.
 */
#include "catalogue_reader.h"

#include <QFile>
#include <QXmlStreamReader>

namespace i18n_test {

Catalogue read(const QString& path) {
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = file.errorString();
        return catalogue;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"TS") {
                catalogue.language = xml.attributes().value("language").toString();
            } else if (name == u"name") {
                context = xml.readElementText();
            } else if (name == u"message") {
                message = Message{context, {}, {}, xml.attributes().value("numerus") == u"yes", {}, {}};
            } else if (name == u"source") {
                message.source = xml.readElementText();
            } else if (name == u"comment") {
                message.comment = xml.readElementText();
            } else if (name == u"translation") {
                message.type = xml.attributes().value("type").toString();
                // A plural message holds numerusform children here, and readElementText() would
                // raise an error on them; they are collected by their own branch.
                if (!message.numerus) message.translations << xml.readElementText();
            } else if (name == u"numerusform") {
                message.translations << xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            catalogue.messages << message;
        }
    }
    if (xml.hasError()) catalogue.error = xml.errorString();
    return catalogue;
}

}  // namespace i18n_test
