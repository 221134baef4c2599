// The formats the compressor's view models share: the output choices of the toolbar, how a label
// or a file extension reads as one of them, the engine's image format for an output, and the
// file-name wildcards of the inputs the application takes.
#pragma once

#include <QString>
#include <QStringList>

namespace ViewModel {

enum FileFormat : int { SameAsInput = 0, Png = 1, Jpeg = 2, Webp = 3, Heic = 4, Pdf = 5, Undefined = 6 };

namespace Extension {
inline constexpr const char* heif = "HEIF";
}

// "Same as Input" in the user interface's language (context "QObject").
QString sameAsInputStr();

// A toolbar label or a file extension without the dot, case ignored; only whole texts match.
FileFormat asFileFormat(const QString& name);

// The engine's image format number for an image job's output (0 JPEG, 1 PNG, 2 WebP, 3 HEIF);
// 4, which the engine refuses, for every format without one. The input extension is read only
// when the format is SameAsInput.
int asSdkImageFromat(FileFormat format, const QString& inputExtension);

// The wildcards of the inputs: "*.jpg", "*.jpeg", ... (14 entries).
extern const QStringList validExtensions;

}  // namespace ViewModel
