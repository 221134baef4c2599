// Developer tool, not part of the product: shows the Nesko controls in one window for a look at
// both themes. "--dark" gives the application a dark palette, as a dark desktop would.
#include <QGuiApplication>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const bool dark = app.arguments().contains(QStringLiteral("--dark"));
    if (dark) {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0x29, 0x29, 0x29));
        palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        palette.setColor(QPalette::Base, QColor(0x1f, 0x1f, 0x1f));
        palette.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
        palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
        palette.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
        palette.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        palette.setColor(QPalette::Midlight, QColor(0x44, 0x44, 0x44));
        palette.setColor(QPalette::Highlight, QColor(0x3F, 0x66, 0xFF));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        QGuiApplication::setPalette(palette);
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/base/qml"));
    engine.addImportPath(QStringLiteral("qrc:/gui/qml"));
    engine.addImportPath(QStringLiteral("qrc:/Nesko/Qml"));
    QQmlComponent themeComponent(&engine, QUrl(QStringLiteral("qrc:/Nesko/Qml/velmora/gui/nesko/Theme.qml")));
    QObject* theme = themeComponent.create();
    if (!theme) {
        qWarning("%s", qPrintable(themeComponent.errorString()));
        return 1;
    }
    // The product's own theme sets its primary colour this way.
    theme->property("palette").value<QObject*>()->setProperty("primaryColor", QColor(0x3F, 0x66, 0xFF));
    engine.rootContext()->setContextProperty(QStringLiteral("themeContext"), theme);
    engine.load(QUrl::fromLocalFile(QStringLiteral(GALLERY_QML)));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
