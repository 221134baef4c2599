// The compressor's persistent compression settings: the output folder, the quality preset, one
// quality per output format and the lossless switches of PNG, WebP and HEIC, written to QSettings
// the moment they change. It also owns the compression engine's service for the whole run, so that
// every per-file item compresses through one service.
#pragma once

#include "AppUtils/Qml/SettingsViewModel.h"
#include "app/viewmodel/FileFormat.h"
#include "app/viewmodel/ImageJobQueue.h"
#include "app/viewmodel/PictureJob.h"
#include "app/viewmodel/PictureReaders.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <memory>

class QSettings;

namespace Gui {
class ListModelWithIndex;
}
namespace SoftwareUpdate {
class Manager;
}
namespace velmora::compressor {
class ApplicationContext;
}

namespace ViewModel {

class Settings : public AppUtils::Qml::SettingsViewModel {
    Q_OBJECT
    Q_MOC_INCLUDE("gui/ListModelWithIndex.h")
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(Gui::ListModelWithIndex* qualityPresetsListModel READ qualityPresetsListModel CONSTANT)
    Q_PROPERTY(double pngQuality READ pngQuality WRITE setPngQuality NOTIFY qualityPngChanged)
    Q_PROPERTY(double jpegQuality READ jpegQuality WRITE setJpegQuality NOTIFY qualityJpegChanged)
    Q_PROPERTY(double pdfQuality READ pdfQuality WRITE setPdfQuality NOTIFY qualityPdfChanged)
    Q_PROPERTY(double webpQuality READ webpQuality WRITE setWebpQuality NOTIFY qualityWebpChanged)
    Q_PROPERTY(double heicQuality READ heicQuality WRITE setHeicQuality NOTIFY qualityHeicChanged)
    Q_PROPERTY(bool webpIsLossless READ webpIsLossless WRITE setWebpLossless NOTIFY webpOptimizationChanged)
    Q_PROPERTY(bool pngIsLossless READ pngIsLossless WRITE setPngLossless NOTIFY pngOptimizationChanged)
    Q_PROPERTY(bool heicIsLossless READ heicIsLossless WRITE setHeicLossless NOTIFY heicOptimizationChanged)
public:
    enum QualityPreset { Soft = 0, Medium = 1, Hard = 2, Manual = 3 };
    Q_ENUM(QualityPreset)

    // After the base's keys, the output folder.
    class Restorer : public AppUtils::Qml::SettingsViewModel::Restorer {
    public:
        Restorer(QSettings& settings, Settings& viewModel);
    };

    explicit Settings(const QSharedPointer<SoftwareUpdate::Manager>& updateManager);
    ~Settings() override;

    std::unique_ptr<AppUtils::Qml::SettingsViewModel::Restorer> cascadeRestore(QSettings& settings) override;

    std::shared_ptr<velmora::compressor::ApplicationContext> context() const { return context_; }
    // Where the items' drawings are declared (PictureJob.h).
    DrawingScans& drawingScans() const { return *drawingScans_; }
    // Where the items' image jobs wait for their turn to decode (ImageJobQueue.h).
    ImageJobQueue& imageJobQueue() const { return *imageJobQueue_; }
    // The picture reader processes that decode the items' pictures (PictureReaders.h).
    PictureReaders& pictureReaders() const { return *pictureReaders_; }
    Gui::ListModelWithIndex* qualityPresetsListModel() const { return presets_; }
    QualityPreset qualityPreset() const;

    QString path() const { return path_; }
    // An empty path stands for the writable Pictures folder with the application name.
    void setPath(const QString& path);

    // Only the five output formats; any other value throws std::out_of_range.
    int quality(FileFormat format) const;
    void setQuality(FileFormat format, double value, bool switchToManual);
    // Only PNG, WebP and HEIC; any other value throws std::out_of_range.
    bool lossless(FileFormat format) const;
    void setLossless(FileFormat format, bool value, bool switchToManual);

    int pngQuality() const { return quality(Png); }
    int jpegQuality() const { return quality(Jpeg); }
    int pdfQuality() const { return quality(Pdf); }
    int webpQuality() const { return quality(Webp); }
    int heicQuality() const { return quality(Heic); }
    void setPngQuality(double value) { setQuality(Png, value, true); }
    void setJpegQuality(double value) { setQuality(Jpeg, value, true); }
    void setPdfQuality(double value) { setQuality(Pdf, value, true); }
    void setWebpQuality(double value) { setQuality(Webp, value, true); }
    void setHeicQuality(double value) { setQuality(Heic, value, true); }
    bool pngIsLossless() const { return lossless(Png); }
    bool webpIsLossless() const { return lossless(Webp); }
    bool heicIsLossless() const { return lossless(Heic); }
    void setPngLossless(bool value) { setLossless(Png, value, true); }
    void setWebpLossless(bool value) { setLossless(Webp, value, true); }
    void setHeicLossless(bool value) { setLossless(Heic, value, true); }

signals:
    void pathChanged();
    void qualityPngChanged();
    void qualityJpegChanged();
    void qualityWebpChanged();
    void qualityHeicChanged();
    void qualityPdfChanged();
    void webpOptimizationChanged();
    void pngOptimizationChanged();
    void heicOptimizationChanged();

private slots:
    void onQualityPresetChanged(int previousPresetIndex);

private:
    void emitQualityChanged(FileFormat format);
    void emitLosslessChanged(FileFormat format);

    Gui::ListModelWithIndex* presets_ = nullptr;
    std::shared_ptr<velmora::compressor::ApplicationContext> context_;
    std::unique_ptr<ImageJobQueue> imageJobQueue_;
    std::unique_ptr<PictureReaders> pictureReaders_;
    std::unique_ptr<DrawingScans> drawingScans_;
    QString path_;
};

}  // namespace ViewModel
