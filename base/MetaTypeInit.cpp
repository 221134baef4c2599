/*
 * Registers the library's value types with Qt's meta-type system, once per process. The
 * constructor only queues registerMetaTypes, and the atomic flag lets just the first constructed
 * object do so, even when several are constructed at the same time.
 */
#include "base/MetaTypeInit.h"

#include "base/NotifyListModel.h"
#include "base/NotifySelectionModel.h"
#include "base/Platform.h"
#include "base/PropertyBinding.h"
#include "base/SignalArgs.h"

#include <QCoreApplication>
#include <QMetaType>

#include <atomic>

namespace Base {

namespace {

void registerMetaTypes() {
    // The names are spelled fully qualified, as in signal signatures such as
    // listChanged(Base::ListChangedSignalArgs), because Qt looks types up by that exact text.
    qRegisterMetaType<Base::PropertyBinding::Mode>("Base::PropertyBinding::Mode");
    qRegisterMetaType<Base::ListChangedSignalArgs>("Base::ListChangedSignalArgs");
    qRegisterMetaType<Base::ListChangedSignalArgs::Action>("Base::ListChangedSignalArgs::Action");
    qRegisterMetaType<Base::Platform::Architecture>("Base::Platform::Architecture");
    qRegisterMetaType<Base::Platform::WindowsVersion>("Base::Platform::WindowsVersion");
    qRegisterMetaType<Base::PropertyChangedSignalArgs>("Base::PropertyChangedSignalArgs");
    qRegisterMetaType<Base::SignalArgs>("Base::SignalArgs");
    qRegisterMetaType<Base::NotifyListModel::Role>("Base::NotifyListModel::Role");
    qRegisterMetaType<Base::NotifySelectionModel::NotifySelectionFlags>(
        "Base::NotifySelectionModel::NotifySelectionFlags");
    qRegisterMetaType<Base::Platform::MacVersion>("Base::Platform::MacVersion");
}

// Initialized at compile time, so a static MetaTypeInit in another unit can use it however early
// it is constructed.
std::atomic<bool> queued{false};

}  // namespace

MetaTypeInit::MetaTypeInit() {
    // exchange returns the previous value: the first caller gets false and goes on, later ones get
    // true and leave.
    if (queued.exchange(true)) return;
    qAddPreRoutine(&registerMetaTypes);
}

}  // namespace Base
