// Marketing parameters added to the web links the application opens (source, medium, affiliate,
// language, A/B segment), and the persistent client and affiliate identifiers.
#pragma once

#include "base/SafeSingleton.h"

#include <QFlags>
#include <QString>

namespace Feedback {

class UrlParams : public Base::SafeSingletonWithArgs<UrlParams> {
    Q_OBJECT
public:
    enum Option { LocaleOption = 1, DownloadOption = 2 };
    Q_ENUM(Option)
    Q_DECLARE_FLAGS(Options, Option)
    Q_FLAG(Options)

    // An empty locale takes the system locale's name.
    UrlParams(const QString& source, const QString& locale, const QString& affiliate);

    QString language() const { return language_; }

    // The URL with the parameters before its fragment; empty before the instance exists. Values
    // are inserted as they are.
    Q_INVOKABLE static QString addParams(const QString& url, Feedback::UrlParams::Options options = {});

    // Whether an address from the network is a web address (http or https, any letter case): the
    // only kind that is opened, or loaded as a picture.
    static bool isWebAddress(const QString& url);

    // Addresses that come from the network are opened only when they are web pages (http or https);
    // the parameters are added first. Returns whether the page was handed to the desktop.
    static bool openWebLink(const QString& url, Feedback::UrlParams::Options options = {});

private:
    QString source_;
    QString language_;
    QString affiliate_;
};

struct User {
    // The anonymous client id ("Analytics/clientId"): a UUID without braces, made on first need.
    static QString identifier();
};

struct Affiliate {
    // The affiliate id ("Analytics/affiliateId"), read once; never written here.
    static QString identifier();
};

}  // namespace Feedback

Q_DECLARE_OPERATORS_FOR_FLAGS(Feedback::UrlParams::Options)
