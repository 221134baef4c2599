/*
 * Splits registration into two steps: constructors queue a function with qAddPreRoutine, and Qt
 * runs it from the QCoreApplication constructor. The objects hold no state; two atomic flags
 * shared by the whole process make sure each function is queued once. They should therefore be
 * constructed before the application object. Asking for the QML types also brings in the meta
 * types.
 */
#include "gui/MetaTypeInit.h"

#include "gui/About.h"
#include "gui/ComboBoxItemData.h"
#include "gui/Filter.h"
#include "gui/ListModelWithIndex.h"
#include "gui/RangeModel.h"
#include "gui/SliderModel.h"
#include "gui/SortFilterModel.h"
#include "gui/Translator.h"

#include "base/MacDock.h"
#include "base/MetaTypeInit.h"
#include "base/QmlMetaTypeInit.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QtQml/qqml.h>

#include <atomic>

// Made by qt_add_qml_module: registers the native types of "velmora.gui".
void qml_register_types_velmora_gui();

namespace Gui {

namespace {

void registerMetaTypes() {
    qRegisterMetaType<Gui::About>("Gui::About");
    qRegisterMetaType<Gui::AdvancedFilters*>("AdvancedFilters *");
    qRegisterMetaType<Gui::BasicFilters*>("BasicFilters *");
    qRegisterMetaType<Gui::SwitchFilter*>("Gui::Filter *");
    qRegisterMetaType<Gui::FilterDescription>("Gui::FilterDescription");
    qRegisterMetaType<Gui::ListModelWithIndex*>("Gui::ListModelWithIndex *");
    // The string is the name under which the type can be looked up and need not match the C++
    // name, so changing it breaks lookups by that name.
    qRegisterMetaType<Gui::RangeModel*>("Gui::RangeSliderModel");
    qRegisterMetaType<Gui::SliderModel*>("Gui::SliderModel *");
    qRegisterMetaType<Gui::Sorter*>("Gui::Sorter *");
    qRegisterMetaType<Gui::SortFilterModel*>("Gui::SortFilterModel *");
    qRegisterMetaType<Gui::Translator*>("Gui::Translator *");
    qRegisterMetaType<Gui::ComboBoxItemData>("Gui::ComboBoxItemData");
    // Makes QVariant::toString() yield the label. ListModelWithIndex::list() depends on this, as
    // entries of this type would otherwise turn into empty strings.
    QMetaType::registerConverter<Gui::ComboBoxItemData, QString>(&Gui::ComboBoxItemData::toString);
    qRegisterMetaType<Gui::OSX::MacScrollStyle::Style>("Gui::OSX::MacScrollStyle::Style");
}

void registerQmlTypes() {
    qml_register_types_velmora_gui();
    // One scroll-style object per engine, owned by it.
    qmlRegisterSingletonType<Gui::OSX::MacScrollStyle>("velmora.gui", 1, 0, "MacScrollStyle",
                                                       [](QQmlEngine*, QJSEngine*) -> QObject* { return new Gui::OSX::MacScrollStyle; });
    // QML may name the type and use instances handed over by native code, but creating one there
    // fails with this message.
    qmlRegisterUncreatableType<Gui::ListModelWithIndex>("velmora.base", 1, 0, "ListModelWithIndex",
                                                         QStringLiteral("Cant'create ListModelWithIndex!"));
}

std::atomic<bool> metaTypesQueued{false};
std::atomic<bool> qmlTypesQueued{false};

}  // namespace

MetaTypeInit::MetaTypeInit() {
    Base::MetaTypeInit base;
    // The exchange sets the flag and reads its old value in one step, so of several threads
    // arriving together just one goes on to queue.
    if (metaTypesQueued.exchange(true)) return;
    qAddPreRoutine(&registerMetaTypes);
}

Qml::MetaTypeInit::MetaTypeInit() {
    Base::MetaTypeInit base;
    Gui::MetaTypeInit gui;
    Base::Qml::MetaTypeInit baseQml;
    if (qmlTypesQueued.exchange(true)) return;
    qAddPreRoutine(&registerQmlTypes);
}

}  // namespace Gui
