/*
 * Turns text from outside into fields, hands them to the shared Gauge for measuring and passes the
 * verdict on to the caller's callback. Fields, fallbacks and the verdict's fields are matched by
 * position, so their order must stay the same on both sides. For release notes, position 0 is the
 * minimum system version and the descriptions follow in feed order.
 */
#include "softwareupdate/ReleaseNotes.h"

#include "base/OutsideText.h"
#include "base/RichText.h"

#include <memory>
#include <utility>

namespace SoftwareUpdate::ReleaseNotes {

namespace {

namespace RichText = Base::RichText;
using Base::OutsideText::Field;
using Base::OutsideText::Shape;

}  // namespace

void measure(const Patch& patch, QPointer<QObject> context, std::function<void(const ShownNotes&)> done,
             std::function<bool()> stillShown) {
    // Used in the measuring label alone, so a long version is cut to 64 characters.
    const QString version = patch.version.left(64);
    // The banner's version is written into it as text; one of blanks only is none, as the offer has
    // no banner for it.
    QList<Field> fields{Base::OutsideText::fieldOf(QStringLiteral("minimum system version"),
                                                   hasMinimumSystemVersion(patch) ? patch.minimumSystemVersion : QString(),
                                                   Shape::PlainInMarkup)};
    // Grows in step with the fields: entry i is the fallback of field i.
    QStringList fallback{fields.first().excerpt};
    QStringList plainTexts;
    const qsizetype count = patch.descriptions.size();
    for (qsizetype i = 0; i < count; ++i) {
        fields.append(Base::OutsideText::fieldOf(QStringLiteral("description %1 of %2").arg(i + 1).arg(count),
                                                 patch.descriptions[i], Shape::Paragraph));
        // Left empty because one excerpt stands for all the notes: with three descriptions the
        // fallback becomes version, excerpt, empty, empty.
        fallback.append(QString());
        // Bounds the joined text to 16 x 4096 = 65536 characters plus 15 line breaks; descriptions
        // without plain text don't use up a place.
        if (plainTexts.size() < 16 && !fields.last().plain.isEmpty())
            plainTexts.append(RichText::rebuild(patch.descriptions[i]).plain.left(4096));
    }
    // Notes that cannot be shown as chosen: the beginning of their text, in one excerpt.
    if (fallback.size() > 1 && !plainTexts.isEmpty())
        fallback[1] = QStringLiteral("<p>") + RichText::fromPlainText(RichText::excerpt(plainTexts.join(u'\n'))) + QStringLiteral("</p>");
    Base::OutsideText::Gauge::instance()->measure(
        Base::OutsideText::View::ReleaseNotes, fields, fallback, QStringLiteral("release notes of %1").arg(version), context,
        [done = std::move(done)](const Base::OutsideText::Verdict& verdict) {
            ShownNotes notes;
            notes.systemVersion = verdict.fields.value(0).value;
            // Starts at 1 to pass over the system version.
            for (qsizetype i = 1; i < verdict.fields.size(); ++i) notes.descriptions.append(verdict.fields[i].value);
            notes.early = verdict.early;
            done(notes);
        },
        {Base::OutsideText::Priority::Now, patienceMs, std::move(stillShown)});
}

void measureReason(const QString& reason, QPointer<QObject> context, std::function<void(const QString&)> done) {
    const Field field = Base::OutsideText::fieldOf(QStringLiteral("reason"), reason, Shape::PlainInMarkup);
    // Shared, because a std::function may be copied and all copies must see the same flag.
    auto answered = std::make_shared<bool>(false);
    Base::OutsideText::Gauge::instance()->measure(
        Base::OutsideText::View::FailureReason, {field}, {field.excerpt}, QStringLiteral("the reason an update failed"), context,
        [done = std::move(done), answered](const Base::OutsideText::Verdict& verdict) {
            // The box shows once, in the forms of the first answer.
            if (std::exchange(*answered, true)) return;
            done(verdict.fields.value(0).value);
        },
        {Base::OutsideText::Priority::Now, patienceMs, {}});
}

}  // namespace SoftwareUpdate::ReleaseNotes
