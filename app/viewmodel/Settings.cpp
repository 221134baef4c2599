// Compression settings: presets, manual per-format values, output folder, engine service.
#include "app/viewmodel/Settings.h"

#include "app/viewmodel/MemoryRoom.h"
#include "app/viewmodel/PictureCost.h"
#include "base/FileSystem.h"
#include "gui/ComboBoxItemData.h"
#include "gui/ListModelWithIndex.h"
#include "softwareupdate/Manager.h"
#include "velmora/compressor/CompressionService.h"

#include <QSettings>

#include <map>

namespace ViewModel {

namespace {

// Holds the row in the preset list, not the enum value. The two agree because the constructor
// appends the entries in enum order, so reordering them would give stored numbers another meaning.
const QString presetIndexKey = QStringLiteral("Settings/qualityPresetIndex");
const QString pathKey = QStringLiteral("Settings/path");

// Also decides which formats quality() and setQuality() accept: at() throws std::out_of_range for
// a format without a key here.
const std::map<FileFormat, QString> qualitySettingsMap = {
    {Png, QStringLiteral("Settings/qualityPng")},   {Jpeg, QStringLiteral("Settings/qualityJpeg")},
    {Webp, QStringLiteral("Settings/qualityWebp")}, {Heic, QStringLiteral("Settings/qualityHeic")},
    {Pdf, QStringLiteral("Settings/qualityPdf")}};

const std::map<FileFormat, QString> losslessSettingsMap = {{Png, QStringLiteral("Settings/pngIsLossless")},
                                                           {Webp, QStringLiteral("Settings/webpIsLossless")},
                                                           {Heic, QStringLiteral("Settings/heicIsLossless")}};

using Preset = Settings::QualityPreset;

// Manual has no row, so quality() must branch to the stored values before it looks here. A format
// needs an entry in each row as well as a key above, since at() throws on either gap.
const std::map<Preset, std::map<FileFormat, int>> qualityValuesMap = {
    {Settings::Soft, {{Png, 100}, {Jpeg, 75}, {Webp, 100}, {Heic, 100}, {Pdf, 75}}},
    {Settings::Medium, {{Png, 75}, {Jpeg, 50}, {Webp, 75}, {Heic, 75}, {Pdf, 50}}},
    {Settings::Hard, {{Png, 50}, {Jpeg, 50}, {Webp, 50}, {Heic, 50}, {Pdf, 50}}}};

// The formats must match those of losslessSettingsMap: the preset slot walks a row of this table
// and looks up the key of each format it finds.
const std::map<Preset, std::map<FileFormat, bool>> losslessValuesMap = {
    {Settings::Soft, {{Png, true}, {Webp, true}, {Heic, true}}},
    {Settings::Medium, {{Png, false}, {Webp, false}, {Heic, false}}},
    {Settings::Hard, {{Png, false}, {Webp, false}, {Heic, false}}}};

// The label is translated here, when the entry is built. The number in userData is what
// qualityPreset() later reads back as the enum value.
Gui::ComboBoxItemData presetEntry(const char* label, int preset) {
    Gui::ComboBoxItemData entry;
    entry.label = Settings::tr(label);
    entry.userData = preset;
    return entry;
}

}  // namespace

Settings::Settings(const QSharedPointer<SoftwareUpdate::Manager>& updateManager)
    : SettingsViewModel(updateManager),
      context_(velmora::compressor::ApplicationContext::create()),
      imageJobQueue_(std::make_unique<ImageJobQueue>(ImageJobQueue::defaultCapacity, [](std::uint64_t held) {
          // The room is read again on each call, so the limits follow the memory situation of the
          // moment. The first two take the held bytes into account, the third leaves them out.
          const MemoryRoom room = readMemoryRoom();
          const std::uint64_t whole = PictureLimits::wholeMemoryLimitOf(room, held);
          return ImageJobQueue::Limits{PictureLimits::memoryBudget(whole), whole, PictureLimits::wholeMemoryLimitOf(room)};
      })),
      pictureReaders_(std::make_unique<PictureReaders>()), drawingScans_(std::make_unique<DrawingScans>()) {
    // The drawings' readers stop while other rows are worked on.
    imageJobQueue_->watchRows(pictureReaders_->holdGivingWay());
    QVariantList entries;
    entries << QVariant::fromValue(presetEntry(QT_TR_NOOP("Soft"), Soft))
            << QVariant::fromValue(presetEntry(QT_TR_NOOP("Medium"), Medium))
            << QVariant::fromValue(presetEntry(QT_TR_NOOP("Hard"), Hard))
            << QVariant::fromValue(presetEntry(QT_TR_NOOP("Manual"), Manual));
    // Created without a parent and held by a raw pointer; the destructor deletes it.
    presets_ = new Gui::ListModelWithIndex(entries);
    // Connected before the stored index is set, so that a change made by the restore already
    // reaches the slot. With nothing stored the index is 0, Soft.
    connect(presets_, &Gui::ListModelWithIndex::indexChanged, this, &Settings::onQualityPresetChanged);
    presets_->setIndex(QSettings().value(presetIndexKey, 0).toInt());
}

Settings::~Settings() {
    // Drawings being declared are given up, jobs still waiting for their turn never start, pictures
    // being read are given up (their readers killed), queued jobs are dropped and running ones end
    // before the service goes, so no output is left half-written. This waits without handling any
    // event: the view models around this one are being destroyed, and the window is already gone.
    drawingScans_->shutdown();
    imageJobQueue_->close();
    pictureReaders_->shutdown();
    context_->dispose();
    // Gives up this object's share only. context() hands out shared pointers, so another holder
    // can keep the object alive, which is why dispose() is called explicitly first.
    context_.reset();
    delete presets_;
}

Settings::Restorer::Restorer(QSettings& settings, Settings& viewModel)
    : SettingsViewModel::Restorer(settings, viewModel) {
    // With no stored path this passes an empty string, which setPath() turns into the default
    // folder and stores.
    viewModel.setPath(settings.value(pathKey, QString()).toString());
}

std::unique_ptr<AppUtils::Qml::SettingsViewModel::Restorer> Settings::cascadeRestore(QSettings& settings) {
    return std::make_unique<Restorer>(settings, *this);
}

Settings::QualityPreset Settings::qualityPreset() const {
    const QVariant value = presets_->value();
    if (!value.canConvert<Gui::ComboBoxItemData>()) return Soft;
    bool ok = false;
    const int preset = value.value<Gui::ComboBoxItemData>().userData.toInt(&ok);
    // The range check keeps the cast within the enum: a userData of 4, or one that is no number,
    // gives Soft.
    return ok && preset >= Soft && preset <= Manual ? static_cast<QualityPreset>(preset) : Soft;
}

void Settings::setPath(const QString& path) {
    // The resolved folder is what gets stored, so a default chosen once is read back as an
    // ordinary path on the next start.
    path_ = path.isEmpty() ? Base::FileSystem::location(QStandardPaths::PicturesLocation, true, false) : path;
    emit pathChanged();
    QSettings().setValue(pathKey, path_);
}

int Settings::quality(FileFormat format) const {
    // Looked up before the preset is considered, so an unsupported format throws under every
    // preset, not just under Manual.
    const QString& key = qualitySettingsMap.at(format);
    const QualityPreset preset = qualityPreset();
    // The stored double is cut, not rounded: 79.6 gives 79. A key never written reads as 0, hence
    // the filling in onQualityPresetChanged().
    if (preset == Manual) return static_cast<int>(QSettings().value(key).toDouble());
    return qualityValuesMap.at(preset).at(format);
}

void Settings::setQuality(FileFormat format, double value, bool switchToManual) {
    const QString& key = qualitySettingsMap.at(format);
    // The switch runs onQualityPresetChanged(), which fills the missing manual keys, before the
    // new value is written. From Medium with nothing stored, setting JPEG to 60 first stores PNG
    // 75, JPEG 50, WebP 75, HEIC 75 and PDF 50, then replaces the JPEG value with 60.
    if (switchToManual && qualityPreset() != Manual) presets_->setIndex(Manual);
    QSettings().setValue(key, value);
    emitQualityChanged(format);
}

bool Settings::lossless(FileFormat format) const {
    const QString& key = losslessSettingsMap.at(format);
    const QualityPreset preset = qualityPreset();
    if (preset == Manual) return QSettings().value(key).toBool();
    return losslessValuesMap.at(preset).at(format);
}

void Settings::setLossless(FileFormat format, bool value, bool switchToManual) {
    const QString& key = losslessSettingsMap.at(format);
    // As in setQuality(), the other formats first take over the values of the preset left, then
    // this one is written.
    if (switchToManual && qualityPreset() != Manual) presets_->setIndex(Manual);
    QSettings().setValue(key, value);
    emitLosslessChanged(format);
}

void Settings::onQualityPresetChanged(int previousPresetIndex) {
    QSettings().setValue(presetIndexKey, presets_->index());
    // Manual keys never written take the values of the preset left; earlier manual values stay.
    const auto previous = static_cast<QualityPreset>(previousPresetIndex);
    // A negative index means there is no preset to copy from, and count() rules out Manual itself,
    // which has no row in the table.
    if (previousPresetIndex >= 0 && qualityPreset() == Manual && qualityValuesMap.count(previous)) {
        // Passing false keeps setQuality() from touching the preset index from within its own
        // change handler. Leaving Hard with only JPEG stored, at 80, writes 50 for the other four
        // and keeps the 80.
        for (const auto& [format, value] : qualityValuesMap.at(previous))
            if (!QSettings().contains(qualitySettingsMap.at(format))) setQuality(format, value, false);
        for (const auto& [format, value] : losslessValuesMap.at(previous))
            if (!QSettings().contains(losslessSettingsMap.at(format))) setLossless(format, value, false);
    }
    // Every quality and lossless value depends on the preset, so all are announced even when no
    // key was written.
    emit qualityPngChanged();
    emit qualityJpegChanged();
    emit qualityWebpChanged();
    emit qualityHeicChanged();
    emit qualityPdfChanged();
    emit webpOptimizationChanged();
    emit pngOptimizationChanged();
    emit heicOptimizationChanged();
}

void Settings::emitQualityChanged(FileFormat format) {
    switch (format) {
    case Png: emit qualityPngChanged(); break;
    case Jpeg: emit qualityJpegChanged(); break;
    case Webp: emit qualityWebpChanged(); break;
    case Heic: emit qualityHeicChanged(); break;
    case Pdf: emit qualityPdfChanged(); break;
    default: break;
    }
}

void Settings::emitLosslessChanged(FileFormat format) {
    switch (format) {
    case Png: emit pngOptimizationChanged(); break;
    case Webp: emit webpOptimizationChanged(); break;
    case Heic: emit heicOptimizationChanged(); break;
    // JPEG and PDF have no lossless switch; setLossless() has already thrown for them at its key
    // lookup.
    default: break;
    }
}

}  // namespace ViewModel
