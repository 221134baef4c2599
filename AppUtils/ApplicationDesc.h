// How a product describes itself to the start-up chain: names, version, identifiers, the version
// of its end-user agreement and the keys other services need. A plain value; nothing checks it.
#pragma once

#include <QString>
#include <QStringList>

namespace AppUtils {

struct ApplicationDesc {
    QString organizationName;    // names the organisation's settings
    QString applicationName;
    QString applicationVersion;
    QString applicationId;       // identifier of the update manager and of the agreement
    QString feedAppName;         // product name of the message and advertisement feeds
    QString translationName;     // base name of the translation catalogues
    QString urlAppName;          // product name of the web-link parameters
    QString instanceKey;         // key of the single-instance guard
    QString versionSuffix;       // "/<suffix>" is added to the version reported to statistics
    QString iconPath;
    quint32 agreementVersion = 0;
    QString installerGuid;       // product identifier handed to the installer in install mode
    QString urlScheme;           // custom URL scheme of the product
    QStringList versionedFiles;  // the installed tree's files named "<path>-<version>", by <path>:
                                 // an update removes those of other versions (TreeReplace.h)
};

}  // namespace AppUtils
