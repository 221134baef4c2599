// The toolbar's compression options: the output format ("Same as Input" or a fixed format), the
// optimisation mode ("Auto", "Lossless", "File Size") and the size target with its unit ("B",
// "KB", "MB" or "%" of the input). Kept in QSettings; combinations the engine cannot produce are
// resolved towards "Auto".
#pragma once

#include "app/viewmodel/FileFormat.h"

#include <QList>
#include <QObject>
#include <QString>

namespace Gui {
class ListModelWithIndex;
}

namespace ViewModel {

class AdvancedCompressingSettings : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("gui/ListModelWithIndex.h")
    Q_PROPERTY(bool fileSizeOptimizationEnabled READ fileSizeOptimizationEnabled NOTIFY optimizationChanged)
    Q_PROPERTY(bool sizeInPercentage READ sizeInPercentage NOTIFY fileSizeChanged)
    Q_PROPERTY(bool sizeInBytes READ sizeInBytes NOTIFY fileSizeChanged)
    Q_PROPERTY(QList<int> disabledOptimizationIndexes READ disabledOptimizationIndexes NOTIFY extensionTypeChanged)
    Q_PROPERTY(double fileSize READ fileSize WRITE setFileSize NOTIFY fileSizeChanged)
    Q_PROPERTY(int fileSizePercent READ fileSizePercent WRITE setFileSizePercent NOTIFY fileSizeChanged)
    Q_PROPERTY(bool autoOptimizationEnabled READ autoOptimizationEnabled NOTIFY optimizationChanged)
    Q_PROPERTY(Gui::ListModelWithIndex* extensionTypeList READ extensionTypeList CONSTANT)
    Q_PROPERTY(Gui::ListModelWithIndex* optimizationList READ optimizationList CONSTANT)
    Q_PROPERTY(Gui::ListModelWithIndex* unitList READ unitList CONSTANT)
public:
    AdvancedCompressingSettings();
    ~AdvancedCompressingSettings() override;

    Gui::ListModelWithIndex* extensionTypeList() const { return extensionTypeList_; }
    Gui::ListModelWithIndex* optimizationList() const { return optimizationList_; }
    Gui::ListModelWithIndex* unitList() const { return unitList_; }

    QString outputExtension() const;
    FileFormat outputFormat() const;
    bool isLosslessOptimization() const;
    bool autoOptimizationEnabled() const;
    bool fileSizeOptimizationEnabled() const;
    bool sizeInPercentage() const;
    bool sizeInBytes() const;
    double fileSize() const { return fileSize_; }
    double fileSizeInByte() const { return fileSizeInByte_; }
    int fileSizePercent() const { return fileSizePercent_; }
    QString unitValue() const;
    bool losslessCompressionAvailable() const;
    bool fileSizeCompressionAvailable() const;
    QList<int> disabledOptimizationIndexes() const;

    // A size that is not a finite number above 0 (or too large to be a byte count) is refused and
    // nothing is stored.
    void setFileSize(double size);
    // A reduction outside 1..99 percent is refused and nothing is stored.
    void setFileSizePercent(int percent);

    static bool isValidFileSize(double size);
    static bool isValidFileSizePercent(int percent);

protected:
    // A language change rebuilds the translated labels and keeps the selections.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void extensionTypeChanged();
    void fileSizeChanged();
    void optimizationChanged();

private slots:
    void onExtensionTypeChanged();
    void onOptimizationChanged();
    void onUnitChanged();

private:
    QString selectedOptimization() const;
    void convertFileSize();
    void retranslate();

    Gui::ListModelWithIndex* extensionTypeList_ = nullptr;
    Gui::ListModelWithIndex* optimizationList_ = nullptr;
    Gui::ListModelWithIndex* unitList_ = nullptr;
    double fileSize_ = 1024;
    int fileSizePercent_ = 50;
    double fileSizeInByte_ = 1024;
};

}  // namespace ViewModel
