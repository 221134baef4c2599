// The outside parts of an offer's release notes and of a failed update's box, in the forms their
// measuring chose (base/OutsideText.h): the banner's minimum system version (plain), each
// description (rebuilt markup, else its plain text, else an excerpt) and the reason an update
// failed (plain). Descriptions fall back one by one, in order, while the notes as a whole are laid
// out within their budget; notes that cannot be show an excerpt of their text.
#pragma once

#include "softwareupdate/Patch.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace SoftwareUpdate {

// The outside parts of the release notes as they are shown, each markup of the allowed set: the
// banner's minimum system version, and each description (an empty one is left out).
struct ShownNotes {
    QString systemVersion;
    QStringList descriptions;
    // Shown so while they are measured, past the time the offer waits for them: the notes in the
    // forms chosen follow.
    bool early = false;
};

namespace ReleaseNotes {

// `done` gets the notes of `patch` as they are shown, once measured, unless `context` is gone; when
// that takes longer than an offer waits, or the measuring failed and is tried again while
// `stillShown` holds, first their excerpts (`early`), then the notes measured.
void measure(const Patch& patch, QPointer<QObject> context, std::function<void(const ShownNotes&)> done,
             std::function<bool()> stillShown = {});

// `done` gets the reason as the failure box shows it, once: markup of its plain text, or of an
// excerpt (also when measuring it takes longer than the box waits).
void measureReason(const QString& reason, QPointer<QObject> context, std::function<void(const QString&)> done);

// How long an offer or a failure waits for its outside text to be measured.
inline constexpr int patienceMs = 3000;

}  // namespace ReleaseNotes

}  // namespace SoftwareUpdate
