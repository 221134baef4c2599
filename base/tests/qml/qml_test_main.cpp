// main() of the QML tests of "velmora.base": every tst_*.qml file runs in an engine of its own,
// with the module registered and "qrc:/base/qml" on the import path.
#include "base/QmlMetaTypeInit.h"

#include <QQmlEngine>
#include <QtQuickTest>

namespace {

const Base::Qml::MetaTypeInit registration;

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) { Base::Qml::MetaTypeInit::addImportPath(*engine); }
};

}  // namespace

QUICK_TEST_MAIN_WITH_SETUP(base_qml, Setup)

#include "qml_test_main.moc"
