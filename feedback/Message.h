// The values of the in-app message centre.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace Feedback {

struct MessageCenterLaunchParams {
    QString url;                 // the feed; an empty one switches the centre off
    QString applicationName;     // carried, not used by the centre
    QString applicationVersion;  // against "version"
    QString platform;            // against "platforms"
    QString countryCode;         // against "countries"
    int runCount = 0;            // this run included; against "launch"
};

struct MessageAction {
    QString title;
    QString url;
    bool operator==(const MessageAction&) const = default;
};

struct Message {
    QString id;
    QString title;
    QString content;
    QString analyticsId;
    bool permanent = false;
    QList<MessageAction> actions;
    QMap<QString, QString> attributes;
};

struct MessageProcessParams {
    QByteArray body;
    MessageCenterLaunchParams launchParams;
    QDateTime now;  // the current local date and time
};

// Registers the meta types of the library when the application object is made.
struct MetaTypeInit {
    MetaTypeInit();
};

}  // namespace Feedback

Q_DECLARE_METATYPE(Feedback::MessageAction)
Q_DECLARE_METATYPE(Feedback::Message)
