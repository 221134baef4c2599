// Format vocabulary of the compressor's view models.
#include "app/viewmodel/FileFormat.h"

#include <QCoreApplication>

namespace ViewModel {

namespace {

// Output choices and file extensions are matched by name to a format, which is then mapped to the
// engine's own numbering; this helper does the fixed-name comparisons, on whole texts, so ".png"
// with its dot does not match.
bool equalCaseInsensitive(const QString& text, const char* other) {
    return text.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

}  // namespace

const QStringList validExtensions = {
    QStringLiteral("*.jpg"),  QStringLiteral("*.jpeg"), QStringLiteral("*.png"), QStringLiteral("*.webp"),
    QStringLiteral("*.heic"), QStringLiteral("*.heif"), QStringLiteral("*.pdf"), QStringLiteral("*.bmp"),
    QStringLiteral("*.jfif"), QStringLiteral("*.raw"),  QStringLiteral("*.gif"), QStringLiteral("*.ico"),
    QStringLiteral("*.svg"),  QStringLiteral("*.eps")};

QString sameAsInputStr() {
    return QCoreApplication::translate("QObject", "Same as Input");
}

FileFormat asFileFormat(const QString& name) {
    if (equalCaseInsensitive(name, "PNG")) return Png;
    if (equalCaseInsensitive(name, "JPG")) return Jpeg;
    if (equalCaseInsensitive(name, "JPEG")) return Jpeg;
    if (equalCaseInsensitive(name, "WebP")) return Webp;
    if (equalCaseInsensitive(name, "PDF")) return Pdf;
    if (equalCaseInsensitive(name, "HEIC") || equalCaseInsensitive(name, Extension::heif)) return Heic;
    // Compared with the label as translated at this call, so a label kept from another interface
    // language can fall through to Undefined.
    if (name.compare(sameAsInputStr(), Qt::CaseInsensitive) == 0) return SameAsInput;
    return Undefined;
}

int asSdkImageFromat(FileFormat format, const QString& inputExtension) {
    // Resolved once, before the switch: "jpeg" gives Jpeg and so 0, while "gif" gives Undefined
    // and so 4.
    if (format == SameAsInput) format = asFileFormat(inputExtension);
    // The enum's values differ from the engine's (Jpeg is 2 here, 0 there), so a cast cannot
    // replace this mapping.
    switch (format) {
    case Png: return 1;
    case Jpeg: return 0;
    case Webp: return 2;
    case Heic: return 3;
    default: return 4;
    }
}

}  // namespace ViewModel
