// Registration of the compressor's view-model types.
#include "app/viewmodel/MetaTypeInit.h"

#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/Main.h"
#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/Settings.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QtQml/qqml.h>

#include <atomic>

namespace {

// Gives the meta-object system and QML the view-model types by way of a queued start-up routine.
// The types registered as uncreatable can be named in QML and their enums used, but instances must
// come from C++; creating one in QML fails with the message given.
void registerTypes() {
    const char* uri = "velmora.application";
    qRegisterMetaType<ViewModel::MediaItem*>("MediaItem *");
    qmlRegisterUncreatableType<ViewModel::MediaItem>(uri, 1, 0, "MediaItemViewModel",
                                                     QStringLiteral("Cant'create MediaItemViewModel!"));
    qRegisterMetaType<ViewModel::MediaItem::State>();
    qRegisterMetaType<ViewModel::MediaItem::Error>();
    qRegisterMetaType<ViewModel::Settings*>("Settings *");
    qmlRegisterUncreatableType<ViewModel::Settings>(uri, 1, 0, "SettingsViewModel",
                                                    QStringLiteral("Cant'create SettingsViewModel!"));
    qRegisterMetaType<ViewModel::AdvancedCompressingSettings*>("AdvancedCompressingSettings *");
    qmlRegisterUncreatableType<ViewModel::AdvancedCompressingSettings>(
        uri, 1, 0, "AdvancedCompressingSettings", QStringLiteral("Cant'create AdvancedCompressingSettings!"));
    qRegisterMetaType<ViewModel::MediaFilter*>();
    qRegisterMetaType<ViewModel::Main*>();
}

// Constant-initialised, so it already holds false when a static MetaTypeInit in another
// translation unit is constructed first.
std::atomic<bool> queued{false};

}  // namespace

MetaTypeInit::MetaTypeInit() {
    // Reads and sets in one atomic step: the first construction gets false and goes on, a second
    // gets true and returns.
    if (queued.exchange(true)) return;
    qAddPreRoutine(&registerTypes);
}
