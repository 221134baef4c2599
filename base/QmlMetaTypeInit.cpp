/*
 * Registers the C++ types and singletons that QML sees under one module name. Constructing a
 * MetaTypeInit hands registerTypes() to Qt, and the engine later calls the singleton callbacks
 * when QML first uses a name. Two kinds of singleton are kept apart: services reached through
 * instance() stay with the program, while plain helper objects are created for the engine and
 * belong to it.
 */
#include "base/QmlMetaTypeInit.h"

#include "base/Action.h"
#include "base/AutoStart.h"
#include "base/CrashDump.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/MacDock.h"
#include "base/NetworkReachability.h"
#include "base/NotifyListModel.h"
#include "base/NotifySelectionModel.h"
#include "base/Platform.h"
#include "base/Sandbox.h"
#include "base/Screen.h"
#include "base/SystemSleep.h"
#include "base/Transform.h"
#include "base/Url.h"
#include "base/Version.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include <atomic>

namespace Base::Qml {

namespace {

constexpr const char* uri = "velmora.base";

// A service the program owns: the engine must never delete it.
QObject* programOwned(QObject* object) {
    // An object returned from a singleton callback belongs to the engine unless told otherwise, so
    // without this the engine would delete the shared instance when it goes.
    if (object) QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

template <typename T>
void registerEngineOwned(const char* name) {
    // Each engine calls this for itself and gets its own T, so T must be default-constructible and
    // its members are not shared between engines.
    qmlRegisterSingletonType<T>(uri, 1, 0, name, [](QQmlEngine*, QJSEngine*) -> QObject* { return new T(); });
}

void registerTypes() {
    qRegisterMetaType<QQuickImageProvider*>("QQuickImageProvider*");
    qRegisterMetaType<Base::FileSystem::Location>("Base::FileSystem::Location");

    qmlRegisterSingletonType<Base::AutoStart>(uri, 1, 0, "AutoStart", [](QQmlEngine*, QJSEngine*) -> QObject* {
        return programOwned(Base::AutoStart::instance());
    });
    registerEngineOwned<Base::Platform>("Platform");
    registerEngineOwned<Base::Sandbox>("Sandbox");
    qmlRegisterSingletonType<Base::SystemSleep>(uri, 1, 0, "SystemSleep", [](QQmlEngine*, QJSEngine*) -> QObject* {
        return programOwned(Base::SystemSleep::instance());
    });
    registerEngineOwned<Base::Version>("Version");
    registerEngineOwned<Base::FileSystem>("FileSystem");
    registerEngineOwned<Base::Transform>("Transform");
    qmlRegisterSingletonType<Base::CrashDump>(uri, 1, 0, "CrashDump", [](QQmlEngine*, QJSEngine*) -> QObject* {
        return programOwned(Base::CrashDump::instance());
    });
    qmlRegisterSingletonType<Base::NetworkReachability>(
        uri, 1, 0, "NetworkReachability",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return programOwned(Base::NetworkReachability::instance()); });
    qmlRegisterSingletonType<Base::Log>(uri, 1, 0, "Log", [](QQmlEngine*, QJSEngine*) -> QObject* {
        return programOwned(Base::Log::instance());
    });
    registerEngineOwned<Base::Url>("Url");
    // The desktop's dark preference, read by the theme's palette.
    qmlRegisterSingletonType<Gui::OSX::MacDock>(uri, 1, 0, "MacDock", [](QQmlEngine*, QJSEngine*) -> QObject* {
        return programOwned(Gui::OSX::MacDock::instance());
    });

    qmlRegisterUncreatableType<Base::Action>(uri, 1, 0, "Action", QStringLiteral("Cant'create Base::Action!"));
    qmlRegisterUncreatableType<Base::NotifyListModel>(uri, 1, 0, "NotifyListModel",
                                                      QStringLiteral("Cant'create Base::NotifyListModel!"));
    qmlRegisterUncreatableType<Base::NotifySelectionModel>(uri, 1, 0, "NotifySelectionModel",
                                                           QStringLiteral("Cant'create Base::NotifySelectionModel!"));
    qmlRegisterType<Base::Qml::Screen>(uri, 1, 0, "Screen");
}

// Constant-initialised, so it is already false when a static MetaTypeInit in another unit is
// constructed during start-up.
std::atomic<bool> queued{false};

}  // namespace

MetaTypeInit::MetaTypeInit() {
    // exchange() sets the flag and returns its old value in one step, so just the first
    // constructor goes on; letting a second one through would register the types twice.
    if (queued.exchange(true)) return;
    qAddPreRoutine(&registerTypes);
}

// Import paths belong to one engine, so every engine that loads the module needs this call.
void MetaTypeInit::addImportPath(QQmlEngine& engine) { engine.addImportPath(QStringLiteral("qrc:/base/qml")); }

}  // namespace Base::Qml
