// Addresses of the application's own URL scheme ("<scheme>://<word>...") turned into their word.
// On this desktop the system starts the program with the address as a command-line argument (the
// installed .desktop file declares "x-scheme-handler/<scheme>"); the single instance hands a
// second start's command line to the running one, whose messages are matched here, as are this
// process's own arguments and file-open events of the application object.
#pragma once

#include "base/SafeSingleton.h"

#include <QString>

namespace Base {

class UrlScheme : public SafeSingletonWithArgs<UrlScheme> {
    Q_OBJECT
public:
    UrlScheme(const QString& scheme, const QString& applicationName);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Declaring the scheme is the install's .desktop file: nothing to do at run time.
    void registerUrlScheme(const QString&, const QString&) const {}

public slots:
    void onMessageAvailable(const QString& inputData);

signals:
    void urlDataExtracted(const QString& data);

private:
    QString scheme_;
};

}  // namespace Base
