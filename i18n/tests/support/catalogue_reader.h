// Reads a source catalogue (.ts) of i18n/ for the tests: its language and every message with its
// translation or plural forms.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace i18n_test {

struct Message {
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
    QString type;              // "unfinished", "vanished", "obsolete" or empty
    QStringList translations;  // one entry, or one per plural form
};

struct Catalogue {
    QString language;  // the attribute of the file, such as "de_DE"
    QList<Message> messages;
    QString error;
};

// Reads the file; the error is set when it cannot be read or is no well-formed catalogue.
Catalogue read(const QString& path);

}  // namespace i18n_test
