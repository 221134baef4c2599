#include "softwareupdate/ReleaseNotes.h"

#include "base/OutsideText.h"
#include "base/RichText.h"

#include <memory>
#include <utility>

namespace SoftwareUpdate::ReleaseNotes {

namespace {

namespace RichText = Base::RichText;
using Base::OutsideText::Field;

// A plain text as the notes' markup shows it, in a paragraph of its own.
QString paragraph(const QString& plain) { return QStringLiteral("<p>") + RichText::fromPlainText(plain) + QStringLiteral("</p>"); }

}  // namespace

void measure(const Patch& patch, QPointer<QObject> context, std::function<void(const ShownNotes&)> done) {
    const QString version = patch.version.left(64);
    QList<Field> fields;
    QStringList fallback;
    // The banner's version is written into it as text.
    Field system;
    system.name = QStringLiteral("minimum system version");
    if (!patch.minimumSystemVersion.isEmpty()) {
        const QString plain = patch.minimumSystemVersion.left(RichText::maxPlainLength);
        system.plain = RichText::fromPlainText(plain);
        system.excerpt = RichText::fromPlainText(RichText::excerpt(plain));
    }
    fields.append(system);
    fallback.append(system.excerpt);
    QStringList plainTexts;
    const qsizetype count = patch.descriptions.size();
    for (qsizetype i = 0; i < count; ++i) {
        const RichText::Rebuilt rebuilt = RichText::rebuild(patch.descriptions[i]);
        Field field;
        field.name = QStringLiteral("description %1 of %2").arg(i + 1).arg(count);
        if (rebuilt.rich() && !rebuilt.markup.isEmpty()) field.rich = rebuilt.markup;
        if (!rebuilt.rich()) {
            field.why = QStringLiteral("it has %1").arg(RichText::describe(rebuilt.past, rebuilt.measure));
            if (rebuilt.plainLength > RichText::maxPlainLength)
                field.why += QStringLiteral("; its %1 characters cut at a line within %2").arg(rebuilt.plainLength).arg(RichText::maxPlainLength);
        }
        if (!rebuilt.plain.isEmpty()) {
            field.plain = paragraph(RichText::cutPlainText(rebuilt.plain));
            field.excerpt = paragraph(RichText::excerpt(rebuilt.plain));
            if (plainTexts.size() < 16) plainTexts.append(rebuilt.plain.left(4096));
        }
        fields.append(field);
        fallback.append(QString());
    }
    // Notes that cannot be shown as chosen: the beginning of their text, in one excerpt.
    if (fallback.size() > 1 && !plainTexts.isEmpty()) fallback[1] = paragraph(RichText::excerpt(plainTexts.join(u'\n')));
    Base::OutsideText::Gauge::instance()->measure(
        Base::OutsideText::View::ReleaseNotes, fields, fallback, QStringLiteral("release notes of %1").arg(version), context,
        [done = std::move(done)](const Base::OutsideText::Verdict& verdict) {
            ShownNotes notes;
            notes.systemVersion = verdict.fields.value(0).value;
            for (qsizetype i = 1; i < verdict.fields.size(); ++i) notes.descriptions.append(verdict.fields[i].value);
            notes.early = verdict.early;
            done(notes);
        },
        {Base::OutsideText::Priority::Now, patienceMs});
}

void measureReason(const QString& reason, QPointer<QObject> context, std::function<void(const QString&)> done) {
    Field field;
    field.name = QStringLiteral("reason");
    const QString plain = RichText::cutPlainText(reason);
    field.plain = RichText::fromPlainText(plain);
    field.excerpt = RichText::fromPlainText(RichText::excerpt(plain));
    auto answered = std::make_shared<bool>(false);
    Base::OutsideText::Gauge::instance()->measure(
        Base::OutsideText::View::FailureReason, {field}, {field.excerpt}, QStringLiteral("the reason an update failed"), context,
        [done = std::move(done), answered](const Base::OutsideText::Verdict& verdict) {
            // The box shows once, in the forms of the first answer.
            if (std::exchange(*answered, true)) return;
            done(verdict.fields.value(0).value);
        },
        {Base::OutsideText::Priority::Now, patienceMs});
}

}  // namespace SoftwareUpdate::ReleaseNotes
