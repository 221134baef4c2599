// What the shell offers QML: the names of "velmora.feedback" and the window base of
// "velmora.view.apputils" with its menus and title.
#include "AppUtils/Qml/MetaTypeInit.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QImage>
#include <QQuickItem>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Queues the shell's registrations before the test's application object is made.
const AppUtils::Qml::MetaTypeInit registrar;

struct QmlFixture : ::testing::Test {
    QmlFixture() {
        for (const char* path : {"qrc:/base/qml", "qrc:/gui/qml", "qrc:/mvvm/qml", "qrc:/AppUtils/Qml"})
            engine.addImportPath(QString::fromLatin1(path));
    }

    std::unique_ptr<QObject> create(const QByteArray& qml, QString* errors = nullptr) {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Test.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (errors)
            *errors = component.errorString();
        else
            EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    QQmlEngine engine;
};

TEST_F(QmlFixture, FeedbackNamesReachTheProgramsServices) {
    auto object = create("import QtQml\nimport velmora.feedback 1.0 as F\n"
                         "QtObject { property bool hasCommunication: !!F.Communication\n"
                         "           property bool noAnalytics: F.Analytics.addEvent === undefined }");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->property("hasCommunication").toBool());
    // The statistics sender was not made: reading the name is no error, and there is nothing to
    // send through (this Qt gives its type object where a singleton is null).
    EXPECT_TRUE(object->property("noAnalytics").toBool());

    QString errors;
    auto item = create("import QtQml\nimport velmora.feedback 1.0 as F\nF.NewsContentAbstractItem {}", &errors);
    EXPECT_FALSE(item);
    EXPECT_TRUE(errors.contains(QStringLiteral("Cant'create NewsContentAbstractItem!"))) << errors.toStdString();
}

TEST_F(QmlFixture, TheWindowBasePlacesTheGivenMenusAndTakesItsTitle) {
    auto window = create("import QtQuick\nimport QtQuick.Controls\nimport velmora.view.apputils 1.0 as A\n"
                         "A.Main { windowTooltip: Item {}\n"
                         "         helpMenu: Menu { title: \"Help\" }\n"
                         "         A.MainCommon { dialogTitle: \"Given Title\" } }");
    ASSERT_TRUE(window);
    // Outside macOS the window menu stays out of the bar: the help menu alone.
    QObject* menuBar = window->property("menuBar").value<QObject*>();
    ASSERT_TRUE(menuBar);
    EXPECT_EQ(menuBar->property("count").toInt(), 1);
    EXPECT_EQ(window->property("dialogTitle").toString(), QStringLiteral("Given Title"));
    // Without a view model the update check is off; preferences stay on.
    EXPECT_FALSE(window->property("softwareUpdateAction").value<QObject*>()->property("enabled").toBool());
    EXPECT_TRUE(window->property("preferencesAction").value<QObject*>()->property("enabled").toBool());

    // The folder the log action shows: the application's local data folder, as QML asks for it.
    auto logs = create("import QtQml\nimport velmora.base 1.0 as Base\n"
                       "QtObject { property string folder: Base.FileSystem.location(9) }");
    ASSERT_TRUE(logs);
    EXPECT_EQ(logs->property("folder").toString(),
              QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(0));
}

TEST(ShellImages, TheApplicationIconsAreInTheResources) {
    for (const char* path : {":/image/application-logo.png", ":/image/application-logo@2x.png",
                             ":/image/osx-messagebox-icon.png", ":/image/osx-messagebox-icon@2x.png"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(QImage(QString::fromLatin1(path)).isNull());
    }
    EXPECT_FALSE(QImage(QStringLiteral(":/image/application-icon.ico"), "ico").isNull());
}

}  // namespace
