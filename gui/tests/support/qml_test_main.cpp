// main() of the Qt Quick tests of the QML control libraries: the import paths of the compiled
// modules, and, when VELMORA_TEST_THEME names a theme file, that theme published as the
// "themeContext" every window gets from the window manager; when VELMORA_TEST_DATA_CONTEXT names a
// QML file, an object made from it published as the "dataContext" (a stand-in main view model).
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class QmlTestSetup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/base/qml"));
        engine->addImportPath(QStringLiteral("qrc:/gui/qml"));
        engine->addImportPath(QStringLiteral("qrc:/Nesko/Qml"));
        engine->addImportPath(QStringLiteral("qrc:/AppUtils/Qml"));
        publish(engine, "VELMORA_TEST_DATA_CONTEXT", QStringLiteral("dataContext"));
        const QByteArray theme = qgetenv("VELMORA_TEST_THEME");
        if (theme.isEmpty())
            return;
        QQmlComponent component(engine, QUrl(QString::fromUtf8(theme)));
        QObject* themeObject = component.create();
        if (!themeObject)
            qFatal("theme %s: %s", theme.constData(), qPrintable(component.errorString()));
        themeObject->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("themeContext"), themeObject);
    }

private:
    static void publish(QQmlEngine* engine, const char* variable, const QString& name) {
        const QByteArray file = qgetenv(variable);
        if (file.isEmpty())
            return;
        QQmlComponent component(engine, QUrl::fromLocalFile(QString::fromUtf8(file)));
        QObject* object = component.create();
        if (!object)
            qFatal("%s: %s", file.constData(), qPrintable(component.errorString()));
        object->setParent(engine);
        engine->rootContext()->setContextProperty(name, object);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(velmora_qml, QmlTestSetup)

#include "qml_test_main.moc"
