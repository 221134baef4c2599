// The once-only registration of the QML module "velmora.base" 1.0: its singletons, the types QML
// may hold but not create, and "Screen". The script libraries "Graphics", "String" and
// "DateUtils" come with the module's qmldir under "qrc:/base/qml/velmora/base/"; views import the
// module after "qrc:/base/qml" is added to the engine's import paths (addImportPath below).
//
// Construct one (a static object of the application's registration unit) before the first engine
// loads the module; Qt runs the registration when the application object is made, or at once.
#pragma once

class QQmlEngine;

namespace Base::Qml {

class MetaTypeInit {
public:
    MetaTypeInit();
    // Adds "qrc:/base/qml" to the engine's import paths.
    static void addImportPath(QQmlEngine& engine);
};

}  // namespace Base::Qml
