// The appcast selection: reads the feed's XML and decides which update, if any, this installation
// is offered. One pass per call; the manager runs the regular pass and, with beta access, the beta
// pass (see Manager::parse).
#pragma once

#include "softwareupdate/Patch.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace SoftwareUpdate {

struct AppcastInputs {
    QString appVersion;
    QString buildPlatform;  // compared with "sparkle:os"
    QString runPlatform;    // compared with "sparkle:run_os"
    QString skipVersion;    // "SoftwareUpdate/skipVersion"; honoured by silent passes only
    // The A/B segment 0..9; when unknown, an enclosure limited to segments is never offered.
    std::optional<int> segment;
    bool silent = false;
    bool beta = false;
    // The installation folder is not writable and the user has no administrator rights: every
    // patch must be fetched by hand.
    bool installNeedsRights = false;
    // The feed's own URL: package and page links are taken only over https, or over http when
    // the feed itself is plain http on 127.0.0.1 (local test servers).
    QString feedUrl;
};

// The error texts of a failed pass.
inline constexpr const char* cantReadXml = "can't read xml data";
inline constexpr const char* invalidXml = "invalid xml data";
inline constexpr const char* xmlParseException = "xml parse exception";

// One selection pass. Returns whether a patch was taken; `patch` is replaced only then. On failure
// `error` gets one of the texts above (it is never cleared here).
bool selectPatch(const QByteArray& data, const AppcastInputs& inputs, Patch& patch, QString& error);

// Whether `url` may be used for a link taken from the feed at `feedUrl` (see AppcastInputs).
bool isAllowedFeedLink(const QString& url, const QString& feedUrl);

}  // namespace SoftwareUpdate
