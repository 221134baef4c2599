// Toolbar compression options and their persistence.
#include "app/viewmodel/AdvancedCompressingSettings.h"

#include "app/viewmodel/Analytics.h"
#include "feedback/Analytics.h"
#include "gui/ListModelWithIndex.h"
#include "notification/Center.h"
#include "notification/Notification.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>

#include <cmath>
#include <cstdint>

namespace ViewModel {

namespace {

// The three list keys hold positions in their lists, not labels, so a saved choice survives a
// change of language. The two size keys hold the numbers themselves.
const QString extensionTypeKey = QStringLiteral("ToolBarSettings/extensionType");
const QString optimizationKey = QStringLiteral("ToolBarSettings/optimization");
const QString unitSizeKey = QStringLiteral("ToolBarSettings/unitSize");
const QString fileSizeKey = QStringLiteral("ToolBarSettings/fileSize");
const QString fileSizePercentKey = QStringLiteral("ToolBarSettings/fileSizePercent");

// Translated anew on each call, so the result follows the language installed at that moment.
QString autoText() { return QCoreApplication::translate("QObject", "Auto"); }
QString losslessText() { return QCoreApplication::translate("QObject", "Lossless"); }
QString fileSizeText() { return QCoreApplication::translate("QObject", "File Size"); }

QString selectedText(const Gui::ListModelWithIndex* list) {
    return list ? list->value().toString() : QString();
}

// The position of an entry is what gets saved. Reordering or inserting entries would make an
// existing setting select another format; index 0 is also the default.
QVariantList extensionLabels() {
    return {sameAsInputStr(),        QStringLiteral("PNG"),  QStringLiteral("JPEG"),
            QStringLiteral("WebP"), QStringLiteral("HEIC"), QStringLiteral("PDF")};
}

QVariantList optimizationLabels() { return {autoText(), losslessText(), fileSizeText()}; }

}  // namespace

AdvancedCompressingSettings::AdvancedCompressingSettings() {
    QSettings settings;
    extensionTypeList_ = new Gui::ListModelWithIndex(extensionLabels());
    connect(extensionTypeList_, &Gui::ListModelWithIndex::indexChanged, this,
            &AdvancedCompressingSettings::onExtensionTypeChanged);
    // The handler is already connected, so an index change here runs it while optimizationList_ is
    // still null. That is why the handler checks that pointer.
    extensionTypeList_->setIndex(settings.value(extensionTypeKey, 0).toInt());

    optimizationList_ = new Gui::ListModelWithIndex(optimizationLabels());
    connect(optimizationList_, &Gui::ListModelWithIndex::indexChanged, this,
            &AdvancedCompressingSettings::onOptimizationChanged);
    optimizationList_->setIndex(settings.value(optimizationKey, 0).toInt());

    // Unit labels are not translated: they are compared with literals, and retranslate() leaves
    // this list alone. The default index 3 is "%".
    unitList_ = new Gui::ListModelWithIndex(
        QVariantList{QStringLiteral("B"), QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("%")});
    connect(unitList_, &Gui::ListModelWithIndex::indexChanged, this, &AdvancedCompressingSettings::onUnitChanged);
    unitList_->setIndex(settings.value(unitSizeKey, 3).toInt());

    // A stored target that is not valid (an older file, or one edited by hand) leaves the default.
    const double storedSize = settings.value(fileSizeKey, fileSize_).toDouble();
    if (isValidFileSize(storedSize)) fileSize_ = storedSize;
    // A stored fraction is truncated before the check: 50.7 becomes 50, while 0.5 becomes 0 and is
    // refused.
    const int storedPercent = static_cast<int>(settings.value(fileSizePercentKey, fileSizePercent_).toDouble());
    if (isValidFileSizePercent(storedPercent)) fileSizePercent_ = storedPercent;
    // Run after the unit is restored, since the byte count is derived from both the size and the
    // selected unit.
    setFileSize(fileSize_);

    // The modes are told apart by their labels, so the labels follow the interface's language.
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

// A filter on the application object also sees events bound for other objects, hence the check of
// watched. The event is passed on, not consumed.
bool AdvancedCompressingSettings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange) retranslate();
    return QObject::eventFilter(watched, event);
}

void AdvancedCompressingSettings::retranslate() {
    // Same entries in the same order: the selections, and the indexes stored in the settings, hold.
    extensionTypeList_->setList(extensionLabels(), extensionTypeList_->index());
    optimizationList_->setList(optimizationLabels(), optimizationList_->index());
    // The list pointers are constant properties, so these signals are what make bindings read the
    // mode flags and the disabled indexes again.
    emit extensionTypeChanged();
    emit optimizationChanged();
}

// The lists are created without a parent, so they are owned and freed here.
AdvancedCompressingSettings::~AdvancedCompressingSettings() {
    delete unitList_;
    delete optimizationList_;
    delete extensionTypeList_;
}

QString AdvancedCompressingSettings::outputExtension() const { return selectedText(extensionTypeList_); }

FileFormat AdvancedCompressingSettings::outputFormat() const { return asFileFormat(outputExtension()); }

QString AdvancedCompressingSettings::selectedOptimization() const { return selectedText(optimizationList_); }

// Compares the label in the list with a fresh translation, so it holds only while both are in the
// same language; retranslate() brings them back together after a switch.
bool AdvancedCompressingSettings::isLosslessOptimization() const { return selectedOptimization() == losslessText(); }

bool AdvancedCompressingSettings::autoOptimizationEnabled() const { return selectedOptimization() == autoText(); }

bool AdvancedCompressingSettings::fileSizeOptimizationEnabled() const {
    return selectedOptimization() == fileSizeText();
}

QString AdvancedCompressingSettings::unitValue() const { return selectedText(unitList_); }

bool AdvancedCompressingSettings::sizeInPercentage() const { return unitValue() == QLatin1String("%"); }

// True for KB and MB as well as B: it means an absolute size rather than a percentage.
bool AdvancedCompressingSettings::sizeInBytes() const { return !sizeInPercentage(); }

bool AdvancedCompressingSettings::losslessCompressionAvailable() const {
    const FileFormat format = outputFormat();
    return format != Jpeg && format != Pdf;
}

bool AdvancedCompressingSettings::fileSizeCompressionAvailable() const { return outputFormat() != Pdf; }

// With the list's order of Auto, Lossless, File Size, PDF gives 1 and 2, and JPEG gives 1. The
// same format rules appear in the two availability methods and in onExtensionTypeChanged(), so
// change them together.
QList<int> AdvancedCompressingSettings::disabledOptimizationIndexes() const {
    QList<int> result;
    const FileFormat format = outputFormat();
    const QStringList modes = optimizationList_ ? optimizationList_->list() : QStringList();
    for (int i = 0; i < modes.size(); ++i) {
        if (modes[i] == losslessText() && (format == Jpeg || format == Pdf)) result << i;
        if (modes[i] == fileSizeText() && format == Pdf) result << i;
    }
    return result;
}

// The bound treats the number as megabytes whatever the unit, so a size accepted as B still fits
// after a switch to MB. It comes to about 1.7e13.
bool AdvancedCompressingSettings::isValidFileSize(double size) {
    // The largest unit is MB; its byte count must fit in 64 bits.
    return std::isfinite(size) && size > 0 && size * 1024.0 * 1024.0 < 1.8e19;
}

bool AdvancedCompressingSettings::isValidFileSizePercent(int percent) { return percent >= 1 && percent <= 99; }

void AdvancedCompressingSettings::setFileSize(double size) {
    if (!isValidFileSize(size)) return;
    QSettings().setValue(fileSizeKey, size);
    fileSize_ = size;
    // Converted before the signal, so listeners that read the byte count get the new one.
    convertFileSize();
    emit fileSizeChanged();
}

// The percentage does not enter the byte count, so no conversion is needed.
void AdvancedCompressingSettings::setFileSizePercent(int percent) {
    if (!isValidFileSizePercent(percent)) return;
    QSettings().setValue(fileSizePercentKey, percent);
    fileSizePercent_ = percent;
    emit fileSizeChanged();
}

// KB and MB drop the fraction of a byte: 0.3 KB is 307.2 and becomes 307, and 1.5 MB becomes
// 1572864. Under "%" the previous byte count stays as it was.
void AdvancedCompressingSettings::convertFileSize() {
    const QString unit = unitValue();
    if (unit == QLatin1String("B"))
        fileSizeInByte_ = fileSize_;
    else if (unit == QLatin1String("KB"))
        fileSizeInByte_ = static_cast<double>(static_cast<std::uint64_t>(fileSize_ * 1024));
    else if (unit == QLatin1String("MB"))
        fileSizeInByte_ = static_cast<double>(static_cast<std::uint64_t>(fileSize_ * 1024 * 1024));
}

void AdvancedCompressingSettings::onExtensionTypeChanged() {
    const FileFormat format = outputFormat();
    // Relies on the order of the enumerators: Undefined and whatever follows it count as formats
    // not yet offered.
    if (format >= Undefined) {
        const QString text = outputExtension();
        Feedback::Analytics::addEvent<Analytics::ExtensionType::Selection>(text, {}, {}, true);
        Notification::Params params;
        params.type = Notification::NotificationType::Information;
        params.title = tr("Coming Soon");
        params.description = tr("Sorry, we don't support %1 yet but we will add it in the future.").arg(text);
        if (Notification::Center* center = Notification::Center::instance())
            center->pushNotification(QSharedPointer<Notification::Notification>::create(std::move(params)));
        // The key is written only at the end of this handler, for an accepted format, so it still
        // holds the choice to go back to. Changing the index enters this handler again for that
        // format.
        extensionTypeList_->setIndex(QSettings().value(extensionTypeKey, 0).toInt());
        return;
    }
    emit extensionTypeChanged();
    // Leaves a mode the new format cannot have. For PDF with File Size selected, the index goes
    // from 2 to 0, and onOptimizationChanged() then saves and announces it.
    if (optimizationList_ && (((format == Jpeg || format == Pdf) && isLosslessOptimization()) ||
                              (format == Pdf && fileSizeOptimizationEnabled())))
        optimizationList_->setIndex(optimizationList_->list().indexOf(autoText()));
    QSettings().setValue(extensionTypeKey, extensionTypeList_->index());
}

void AdvancedCompressingSettings::onOptimizationChanged() {
    QSettings().setValue(optimizationKey, optimizationList_->index());
    emit optimizationChanged();
}

void AdvancedCompressingSettings::onUnitChanged() {
    QSettings().setValue(unitSizeKey, unitList_->index());
    // The same number means another byte count under the new unit: 2 is 2048 in KB and 2097152 in
    // MB. The signal also covers the unit flags.
    convertFileSize();
    emit fileSizeChanged();
}

}  // namespace ViewModel
