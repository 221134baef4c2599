/*
 * Registers the view model types and the feedback services with Qt's meta-type system and with
 * QML. Constructing a MetaTypeInit queues registerTypes(), which Qt runs when the application
 * object is created, before the program can load any QML through it.
 */
#include "AppUtils/Qml/MetaTypeInit.h"

#include "AppUtils/Qml/ProxyViewModel.h"
#include "base/MetaTypeInit.h"
#include "base/QmlMetaTypeInit.h"
#include "feedback/Analytics.h"
#include "feedback/Communication.h"
#include "feedback/Message.h"
#include "feedback/NewsCenter.h"
#include "feedback/NewsItems.h"
#include "gui/MetaTypeInit.h"
#include "mvvm/MetaTypeInit.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QtQml/qqml.h>

namespace AppUtils::Qml {

namespace {

const Base::MetaTypeInit baseMetaTypeInit;
const Base::Qml::MetaTypeInit baseQmlMetaTypeInit;
const Gui::MetaTypeInit guiMetaTypeInit;
const Gui::Qml::MetaTypeInit guiQmlMetaTypeInit;
const Mvvm::Qml::MetaTypeInit mvvmQmlMetaTypeInit;
const Feedback::MetaTypeInit feedbackMetaTypeInit;

constexpr const char* feedbackUri = "velmora.feedback";

// A service of the program as a script value: QML reads it and never deletes it, and reads null
// when it does not exist.
QJSValue programOwned(QJSEngine* engine, QObject* object) {
    if (!object)
        return QJSValue(QJSValue::NullValue);
    // Without this call the script engine could take a parentless object for its own and delete it
    // at garbage collection.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return engine->newQObject(object);
}

void registerTypes() {
    // The callback makes a new object for each QML engine that uses the type, and that engine owns
    // it, unlike the shared services below.
    qmlRegisterSingletonType<Feedback::Communication>(
        feedbackUri, 1, 0, "Communication",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new Feedback::Communication; });
    qRegisterMetaType<AppUtils::Qml::ProxyViewModel::ProxyType>("AppUtils::Qml::ProxyViewModel::ProxyType");
    qRegisterMetaType<AppUtils::Qml::ProxyViewModel*>("AppUtils::Qml::ProxyViewModel *");
    qRegisterMetaType<AppUtils::Qml::SetupProxyViewModel*>("AppUtils::Qml::SetupProxyViewModel *");
    // QML calls this when an engine first uses the name and keeps the value, so the service must
    // exist by then, or that engine goes on reading null.
    qmlRegisterSingletonType(feedbackUri, 1, 0, "Analytics", [](QQmlEngine*, QJSEngine* engine) -> QJSValue {
        return programOwned(engine, Feedback::Analytics::instance());
    });
    qmlRegisterSingletonType(feedbackUri, 1, 0, "NewsCenter",
        [](QQmlEngine*, QJSEngine* engine) -> QJSValue { return programOwned(engine, Feedback::NewsCenter::instance()); });
    qmlRegisterUncreatableType<Feedback::NewsContentAbstractItem>(feedbackUri, 1, 0, "NewsContentAbstractItem",
                                                                  QStringLiteral("Cant'create NewsContentAbstractItem!"));
}

}  // namespace

bool MetaTypeInit::initialized = false;

MetaTypeInit::MetaTypeInit() {
    if (initialized)
        return;
    // Several source files hold such an object, and this flag lets one of them register. It is
    // constant-initialized, so it is already false before any of their constructors runs, whatever
    // their order.
    initialized = true;
    qAddPreRoutine(&registerTypes);
}

}  // namespace AppUtils::Qml
