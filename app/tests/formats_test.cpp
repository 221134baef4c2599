// Labels and extensions read as formats, and the engine's image format of each output.
#include "app/viewmodel/FileFormat.h"

#include <gtest/gtest.h>

using namespace ViewModel;

TEST(Formats, LabelsAndExtensions) {
    // Letter case is ignored, but the whole text must match: ".png" with its dot and "jpg " with
    // its blank give Undefined.
    const std::pair<const char*, FileFormat> rows[] = {
        {"jpg", Jpeg},     {"JPG", Jpeg},        {"Jpeg", Jpeg},      {"heif", Heic},      {"HEIC", Heic},
        {"webp", Webp},    {"PNG", Png},         {"pdf", Pdf},        {"same as input", SameAsInput},
        {"tif", Undefined}, {"bmp", Undefined},  {"", Undefined},     {".png", Undefined}, {"jpg ", Undefined},
    };
    for (const auto& [text, format] : rows) EXPECT_EQ(asFileFormat(QString::fromLatin1(text)), format) << text;
}

TEST(Formats, EngineImageFormats) {
    // With SameAsInput the input's extension decides, in either case: "png" gives 1, "JPG" 0.
    EXPECT_EQ(asSdkImageFromat(SameAsInput, QStringLiteral("png")), 1);
    EXPECT_EQ(asSdkImageFromat(SameAsInput, QStringLiteral("JPG")), 0);
    EXPECT_EQ(asSdkImageFromat(SameAsInput, QStringLiteral("gif")), 4);
    // A named output format wins over the extension: Pdf with "png" gives 4, not 1.
    EXPECT_EQ(asSdkImageFromat(Pdf, QStringLiteral("png")), 4);
    EXPECT_EQ(asSdkImageFromat(Jpeg, QStringLiteral("png")), 0);
    EXPECT_EQ(asSdkImageFromat(Webp, QString()), 2);
    EXPECT_EQ(asSdkImageFromat(Heic, QString()), 3);
    // Adding or removing a pattern fails here until the count is changed too.
    EXPECT_EQ(validExtensions.size(), 14);
    EXPECT_EQ(validExtensions.at(1), QStringLiteral("*.jpeg"));
}
