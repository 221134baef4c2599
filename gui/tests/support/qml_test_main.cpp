// main() of the Qt Quick tests of the QML control libraries: the import paths of the compiled
// modules, and, when VELMORA_TEST_THEME names a theme file, that theme published as the
// "themeContext" every window gets from the window manager.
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
};

QUICK_TEST_MAIN_WITH_SETUP(velmora_qml, QmlTestSetup)

#include "qml_test_main.moc"
