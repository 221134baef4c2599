/*
 * Queues the Mvvm type registrations once per process, after constructing the initializers of the
 * layers beneath.
 */
#include "mvvm/MetaTypeInit.h"

#include "mvvm/Dialog.h"

#include "gui/MetaTypeInit.h"

#include "base/MetaTypeInit.h"
#include "base/QmlMetaTypeInit.h"

#include <QCoreApplication>
#include <QMetaType>

#include <atomic>

// Made by qt_add_qml_module: registers the native types of "velmora.mvvm".
void qml_register_types_velmora_mvvm();

namespace Mvvm::Qml {

namespace {

void registerTypes() {
    qRegisterMetaType<Mvvm::Qml::Dialog::IconType>("Mvvm::Qml::Dialog::IconType");
    qRegisterMetaType<Mvvm::Qml::Dialog::DialogType>("Mvvm::Qml::Dialog::DialogType");
    qml_register_types_velmora_mvvm();
}

std::atomic<bool> queued{false};

}  // namespace

MetaTypeInit::MetaTypeInit() {
    Base::MetaTypeInit base;
    Gui::MetaTypeInit gui;
    Base::Qml::MetaTypeInit baseQml;
    Gui::Qml::MetaTypeInit guiQml;
    // The atomic exchange lets just the first construction through, even when several threads
    // race; later ones still construct the four lower initializers but add no second routine.
    if (queued.exchange(true)) return;
    qAddPreRoutine(&registerTypes);
}

}  // namespace Mvvm::Qml
