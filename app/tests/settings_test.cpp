// Compression settings and toolbar options: preset seeding of the manual values, refused size
// targets, refused format and mode combinations, and everything back after a restart.
#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/Settings.h"
#include "gui/ListModelWithIndex.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QHash>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using ViewModel::AdvancedCompressingSettings;
using ViewModel::Settings;

namespace {

// Gives every test an empty settings store, so the defaults a test expects are not hidden by keys
// that an earlier test wrote.
class SettingsTest : public ::testing::Test {
protected:
    // This runs once per test and not once per table row, so tests that loop over rows clear the
    // store again themselves.
    void SetUp() override { QSettings().clear(); }
};

// One scenario: what is stored and selected before a single WebP write, and what the other
// formats' values must be after it.
struct SeedRow {
    const char* what;
    int storedPreset;         // -1: nothing stored
    bool manualKeysStored;    // the manual keys of an earlier "Manual" exist (all 40, lossless true)
    int selectPreset;         // preset chosen before the write (-1: none)
    int expectedWebp;         // after setWebpQuality(90): read back
    int expectedPng;
    bool expectedPngLossless;
    // An invalid QVariant means that the key must not exist at all, which is different from a
    // stored 0.
    QVariant storedJpegKey;   // "Settings/qualityJpeg" afterwards
};

TEST_F(SettingsTest, ManualValuesAreSeededFromThePresetLeft) {
    // In the first row Medium is left by writing WebP 90: PNG takes Medium's 75 and JPEG's key
    // becomes 50, while WebP keeps the written 90. In the third row the stored 40s win over Hard's
    // values. The last row is in Manual from the start, so no preset is left, nothing is seeded
    // and PNG reads as 0.
    const SeedRow rows[] = {
        {"from Medium, fresh", -1, false, Settings::Medium, 90, 75, false, 50.0},
        {"from Soft, fresh", -1, false, Settings::Soft, 90, 100, true, 75.0},
        {"from Hard, earlier manual values kept", -1, true, Settings::Hard, 90, 40, true, 40.0},
        {"stored Manual without keys: nothing seeded", Settings::Manual, false, -1, 90, 0, false, QVariant()},
    };
    for (const SeedRow& row : rows) {
        SCOPED_TRACE(row.what);
        QSettings().clear();
        if (row.storedPreset >= 0) QSettings().setValue(QStringLiteral("Settings/qualityPresetIndex"), row.storedPreset);
        if (row.manualKeysStored) {
            for (const char* key : {"qualityPng", "qualityJpeg", "qualityWebp", "qualityHeic", "qualityPdf"})
                QSettings().setValue(QStringLiteral("Settings/") + QLatin1String(key), 40.0);
            for (const char* key : {"pngIsLossless", "webpIsLossless", "heicIsLossless"})
                QSettings().setValue(QStringLiteral("Settings/") + QLatin1String(key), true);
        }
        // Built only after the row's keys are stored, so that it starts from them as a restarted
        // program would.
        Settings settings(nullptr);
        if (row.selectPreset >= 0) settings.qualityPresetsListModel()->setIndex(row.selectPreset);
        // This one write has to switch the preset to Manual (stored as index 3) and fill the other
        // manual values on the way.
        settings.setWebpQuality(90);
        EXPECT_EQ(settings.qualityPreset(), Settings::Manual);
        EXPECT_EQ(QSettings().value(QStringLiteral("Settings/qualityPresetIndex")).toInt(), 3);
        EXPECT_EQ(settings.webpQuality(), row.expectedWebp);
        EXPECT_EQ(settings.pngQuality(), row.expectedPng);
        EXPECT_EQ(settings.pngIsLossless(), row.expectedPngLossless);
        const QVariant jpegKey = QSettings().value(QStringLiteral("Settings/qualityJpeg"));
        if (row.storedJpegKey.isValid())
            EXPECT_EQ(jpegKey.toDouble(), row.storedJpegKey.toDouble());
        else
            EXPECT_FALSE(jpegKey.isValid());
    }
}

TEST_F(SettingsTest, FixedPresetsAndUsageErrors) {
    Settings settings(nullptr);
    EXPECT_EQ(settings.qualityPreset(), Settings::Soft);
    EXPECT_EQ(settings.jpegQuality(), 75);
    EXPECT_TRUE(settings.pngIsLossless());
    // The spies are attached before the preset changes, so each must count exactly one signal for
    // the move from Soft to Hard.
    QSignalSpy png(&settings, &Settings::qualityPngChanged);
    QSignalSpy heicLossless(&settings, &Settings::heicOptimizationChanged);
    settings.qualityPresetsListModel()->setIndex(Settings::Hard);
    EXPECT_EQ(png.count(), 1);
    EXPECT_EQ(heicLossless.count(), 1);
    EXPECT_EQ(settings.pdfQuality(), 50);
    EXPECT_FALSE(settings.webpIsLossless());
    // JPEG has no lossless flag and Undefined has no quality, so asking for them throws instead of
    // returning a made-up value.
    EXPECT_THROW(settings.lossless(ViewModel::Jpeg), std::out_of_range);
    EXPECT_THROW(settings.quality(ViewModel::Undefined), std::out_of_range);

    // A stored index outside the list needs a new Settings object to be read. The list then shows
    // no selection (-1), while the getters still return usable values.
    QSettings().setValue(QStringLiteral("Settings/qualityPresetIndex"), 7);
    Settings unknown(nullptr);
    EXPECT_EQ(unknown.qualityPresetsListModel()->index(), -1);
    EXPECT_EQ(unknown.pngQuality(), 100);  // read as "Soft"
}

TEST_F(SettingsTest, ToolbarRefusesInvalidTargetsAndCombinations) {
    AdvancedCompressingSettings toolbar;
    EXPECT_EQ(toolbar.outputFormat(), ViewModel::SameAsInput);
    EXPECT_TRUE(toolbar.autoOptimizationEnabled());
    EXPECT_TRUE(toolbar.sizeInPercentage());
    // The byte value exists even while the percentage is the selected unit.
    EXPECT_EQ(toolbar.fileSizeInByte(), 1024);

    toolbar.unitList()->setIndex(2);  // "MB"
    toolbar.setFileSize(0.3);
    // 0.3 * 1048576 is 314572.8, and the fraction of a byte is cut off, not rounded.
    EXPECT_EQ(toolbar.fileSizeInByte(), 314572);
    // Attached after the accepted 0.3, so its count must stay 0 through both loops of refused
    // values.
    QSignalSpy changed(&toolbar, &AdvancedCompressingSettings::fileSizeChanged);
    // NaN is unequal to everything and fails every ordered comparison, and 1e300 is finite but far
    // beyond any 64-bit byte count, so a plain check for positive values would not catch all of
    // these.
    for (double refused : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e300}) {
        toolbar.setFileSize(refused);
        EXPECT_EQ(toolbar.fileSize(), 0.3);
        EXPECT_EQ(QSettings().value(QStringLiteral("ToolBarSettings/fileSize")).toDouble(), 0.3);
    }
    // Both ends are refused too: a target must lie strictly between 0 and 100 percent. The 50 that
    // stays is the default, as nothing has set it here.
    for (int refused : {0, -10, 100, 250}) {
        toolbar.setFileSizePercent(refused);
        EXPECT_EQ(toolbar.fileSizePercent(), 50);
    }
    EXPECT_EQ(changed.count(), 0);
    toolbar.unitList()->setIndex(3);  // "%" keeps the last byte value
    EXPECT_EQ(toolbar.fileSizeInByte(), 314572);

    // Lossless is chosen while the format still allows it; the later change to JPEG then has to
    // push the mode back to Auto.
    toolbar.optimizationList()->setIndex(1);  // "Lossless"
    toolbar.extensionTypeList()->setIndex(2);  // "JPEG": no lossless JPEG
    EXPECT_TRUE(toolbar.autoOptimizationEnabled());
    EXPECT_EQ(toolbar.disabledOptimizationIndexes(), QList<int>{1});
    toolbar.optimizationList()->setIndex(2);  // "File Size" stays for JPEG ...
    toolbar.extensionTypeList()->setIndex(5);  // ... but not for PDF
    EXPECT_TRUE(toolbar.autoOptimizationEnabled());
    EXPECT_EQ(toolbar.disabledOptimizationIndexes(), (QList<int>{1, 2}));
    // The fallback to Auto is stored along with PDF, so the store does not keep the refused
    // combination.
    EXPECT_EQ(QSettings().value(QStringLiteral("ToolBarSettings/optimization")).toInt(), 0);
    EXPECT_EQ(QSettings().value(QStringLiteral("ToolBarSettings/extensionType")).toInt(), 5);
}

TEST_F(SettingsTest, EverythingSurvivesARestart) {
    {
        Settings settings(nullptr);
        settings.restore();
        EXPECT_EQ(settings.path(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
                                       QStringLiteral("/app-tests"));
        settings.setPath(QStringLiteral("/tmp/compressed"));
        settings.qualityPresetsListModel()->setIndex(Settings::Medium);
        // Leaves Medium for Manual, which seeds the untouched values: this is where the PNG
        // quality of 75 and the lossy WebP expected below come from.
        settings.setHeicLossless(true);
        // Already in Manual, so this replaces only JPEG's seeded 50 and seeds nothing again.
        settings.setJpegQuality(33);
        AdvancedCompressingSettings toolbar;
        toolbar.extensionTypeList()->setIndex(3);  // "WebP"
        toolbar.optimizationList()->setIndex(2);   // "File Size"
        toolbar.unitList()->setIndex(1);           // "KB"
        toolbar.setFileSize(1.5);
        toolbar.setFileSizePercent(30);
    }
    // The first objects are gone by now; what the new ones below report can come only from the
    // store.
    QSettings().sync();
    Settings settings(nullptr);
    settings.restore();
    EXPECT_EQ(settings.path(), QStringLiteral("/tmp/compressed"));
    EXPECT_EQ(settings.qualityPreset(), Settings::Manual);
    EXPECT_EQ(settings.jpegQuality(), 33);
    EXPECT_EQ(settings.pngQuality(), 75);
    EXPECT_TRUE(settings.heicIsLossless());
    EXPECT_FALSE(settings.webpIsLossless());
    AdvancedCompressingSettings toolbar;
    EXPECT_EQ(toolbar.outputFormat(), ViewModel::Webp);
    EXPECT_TRUE(toolbar.fileSizeOptimizationEnabled());
    EXPECT_EQ(toolbar.unitValue(), QStringLiteral("KB"));
    EXPECT_EQ(toolbar.fileSize(), 1.5);
    // 1.5 * 1024, so the unit and the number must both have come back.
    EXPECT_EQ(toolbar.fileSizeInByte(), 1536);
    EXPECT_EQ(toolbar.fileSizePercent(), 30);
}

// A catalogue of the shared context, as a language's catalogue translates it.
class GermanLabels : public QTranslator {
public:
    // A QTranslator without a loaded catalogue counts as empty, and installing an empty one
    // announces no language change.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QByteArray(context) != "QObject") return {};
        static const QHash<QByteArray, QString> labels = {{"Same as Input", QStringLiteral("Wie Eingabe")},
                                                          {"Auto", QStringLiteral("Automatisch")},
                                                          {"Lossless", QStringLiteral("Verlustfrei")},
                                                          {"File Size", QStringLiteral("Dateigr\u00f6\u00dfe")}};
        // An unknown label such as "JPEG" gives a null string, on which Qt falls back to the
        // source text.
        return labels.value(source);
    }
};

// The modes are recognised by their labels: after a language switch while running, the lists speak
// the new language and every selection still means what the user chose.
TEST_F(SettingsTest, ToolbarFollowsALanguageSwitch) {
    // The first two fields are the selection made before the switch; the rest is what it must
    // still mean afterwards.
    struct Row {
        int extension;
        int optimization;
        ViewModel::FileFormat format;
        bool lossless;
        bool autoMode;
        bool fileSize;
    };
    const Row rows[] = {
        {0, 1, ViewModel::SameAsInput, true, false, false},
        {0, 0, ViewModel::SameAsInput, false, true, false},
        {3, 2, ViewModel::Webp, false, false, true},
    };
    for (const Row& row : rows) {
        // Makes a readable number of the row: format 3 with mode 2 is traced as 32.
        SCOPED_TRACE(row.extension * 10 + row.optimization);
        QSettings().clear();
        // Built before the translator is installed, so its lists start with the source labels and
        // have to be relabelled in place.
        AdvancedCompressingSettings toolbar;
        toolbar.extensionTypeList()->setIndex(row.extension);
        toolbar.optimizationList()->setIndex(row.optimization);
        // Attached after the selections, so it counts only index moves caused by the relabelling,
        // of which there must be none.
        QSignalSpy indexMoved(toolbar.extensionTypeList(), &Gui::ListModelWithIndex::indexChanged);

        GermanLabels german;
        QCoreApplication::installTranslator(&german);
        QCoreApplication::processEvents();  // the language change is posted

        EXPECT_EQ(toolbar.extensionTypeList()->list().first(), QStringLiteral("Wie Eingabe"));
        EXPECT_EQ(toolbar.optimizationList()->list(),
                  (QStringList{QStringLiteral("Automatisch"), QStringLiteral("Verlustfrei"),
                               QStringLiteral("Dateigr\u00f6\u00dfe")}));
        EXPECT_EQ(toolbar.extensionTypeList()->index(), row.extension);
        EXPECT_EQ(toolbar.optimizationList()->index(), row.optimization);
        EXPECT_EQ(indexMoved.count(), 0);
        EXPECT_EQ(toolbar.outputFormat(), row.format);
        EXPECT_EQ(toolbar.isLosslessOptimization(), row.lossless);
        EXPECT_EQ(toolbar.autoOptimizationEnabled(), row.autoMode);
        EXPECT_EQ(toolbar.fileSizeOptimizationEnabled(), row.fileSize);
        // The stored keys keep their indexes.
        EXPECT_EQ(QSettings().value(QStringLiteral("ToolBarSettings/extensionType")).toInt(), row.extension);

        // Taking the translator away is a second language switch, back to the source labels, and
        // the selected format must survive that as well.
        QCoreApplication::removeTranslator(&german);
        QCoreApplication::processEvents();
        EXPECT_EQ(toolbar.extensionTypeList()->list().first(), QStringLiteral("Same as Input"));
        EXPECT_EQ(toolbar.outputFormat(), row.format);
    }
}

}  // namespace
