// One offered update as the appcast describes it: what the update dialogs show and what the
// manager downloads. A plain value, passed through queued signals as "SoftwareUpdate::Patch".
#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

namespace SoftwareUpdate {

class Patch {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QStringList descriptions MEMBER descriptions CONSTANT)
    Q_PROPERTY(QDateTime date MEMBER date CONSTANT)
    Q_PROPERTY(QString version MEMBER version CONSTANT)
    Q_PROPERTY(bool manual MEMBER manual CONSTANT)
    Q_PROPERTY(QString manualUrl MEMBER manualUrl CONSTANT)
    Q_PROPERTY(QString autoUrl MEMBER autoUrl CONSTANT)
    Q_PROPERTY(QString compression MEMBER compression CONSTANT)
    Q_PROPERTY(QString hash MEMBER hash CONSTANT)
    Q_PROPERTY(QString minimumSystemVersion MEMBER minimumSystemVersion CONSTANT)
public:
    QString title;
    QStringList descriptions;  // of every matching item, feed order
    QDateTime date;
    QString version;
    bool manual = false;  // fetched by hand from manualUrl
    QString manualUrl;
    QString autoUrl;      // the package the manager downloads
    QString compression;  // "lzma" (7z) or "zip"
    QString hash;         // the feed's MD5 text of the package
    QString minimumSystemVersion;
};

// Whether the patch names a minimum system version: one of blanks only names none, as the manager
// compares versions (it reads no number in it).
inline bool hasMinimumSystemVersion(const Patch& patch) { return !patch.minimumSystemVersion.trimmed().isEmpty(); }

}  // namespace SoftwareUpdate

Q_DECLARE_METATYPE(SoftwareUpdate::Patch)
