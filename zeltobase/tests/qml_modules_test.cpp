// The family's QML modules load, and the family theme holds its colours and extra sizes.
#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace {

// Loads the family's QML from the program's resources and checks it at three depths: the listed
// files compile, the theme yields the expected values, and the item control picks the right action
// for its state. Each test gets a fresh engine with the import paths already added. The last two
// tests compile a small inline document, create its root object and read it back through the
// meta-object system. The engine belongs to the fixture, so it outlives the components and objects
// made in a test body.
struct ZeltoQmlFixture : ::testing::Test {
    ZeltoQmlFixture() {
        for (const char* path : {"qrc:/base/qml", "qrc:/gui/qml", "qrc:/AppUtils/Qml", "qrc:/zeltobase/Qml"})
            engine.addImportPath(QString::fromLatin1(path));
    }
    QQmlEngine engine;
};

TEST_F(ZeltoQmlFixture, EveryFamilyViewLoads) {
    for (const char* name : {"velmora/zelto/MainCommon", "velmora/zelto/MediaBatchItemControl",
                             "velmora/zelto/MediaItemControl", "velmora/zelto/MediaItemThumbnail",
                             "velmora/zelto/MediaPlaylistThumbnail", "velmora/zelto/MediaPlayerControls",
                             "velmora/zelto/MediaPlayerTimeLine", "velmora/zelto/gui/Palette", "velmora/zelto/gui/Theme"}) {
        SCOPED_TRACE(name);
        // The names are paths below the import root, so velmora/zelto/MainCommon becomes
        // qrc:/zeltobase/Qml/velmora/zelto/MainCommon.qml. No object is created; ready means the
        // file and the types it uses were resolved.
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/zeltobase/Qml/%1.qml").arg(QLatin1String(name))));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    }
}

TEST_F(ZeltoQmlFixture, TheFamilyThemeHasItsColoursAndSizes) {
    QQmlComponent component(&engine);
    // The base property lets QML add up the two metrics itself. The URL gives the inline text a
    // base for relative lookups and a name in error messages.
    component.setData("import QtQml\nimport velmora.zelto.gui 1.0 as Z\n"
                      "Z.Theme { property int base: textMetrics.pixelSize + textMetrics.pixelSizeCorrection }",
                      QUrl(QStringLiteral("qrc:/test/Theme.qml")));
    std::unique_ptr<QObject> theme(component.create());
    ASSERT_TRUE(theme) << component.errorString().toStdString();
    QObject* palette = theme->property("palette").value<QObject*>();
    QObject* metrics = theme->property("textMetrics").value<QObject*>();
    // A missing property converts to a null pointer, so stop before the reads below dereference
    // it.
    ASSERT_TRUE(palette && metrics);
    EXPECT_EQ(palette->property("linkColor").value<QColor>(), QColor(QStringLiteral("#4090db")));
    EXPECT_EQ(palette->property("dangerColor").value<QColor>(), QColor(QStringLiteral("#ff2b00")));
    EXPECT_NEAR(palette->property("overlayWindowColor").value<QColor>().alphaF(), 0.65, 0.01);
    const int base = theme->property("base").toInt();
    // Sizes are checked relative to base, so the actual font size doesn't matter: a base of 13
    // needs a title of 15 and a smaller size of 9.
    EXPECT_EQ(metrics->property("titlePixelSize").toInt(), base + 2);
    EXPECT_EQ(metrics->property("smallerPixelSize").toInt(), base - 4);
}

TEST_F(ZeltoQmlFixture, TheItemControlsButtonFollowsTheState) {
    QQmlComponent component(&engine);
    // Setting the state and reading currentAction in one call shows that the action follows at
    // once; an empty string stands for no action.
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport velmora.zelto 1.0 as Z\n"
                      "Z.MediaItemControl {\n"
                      "  cancelAction: Action { objectName: 'cancel' }\n"
                      "  downloadAction: Action { objectName: 'download' }\n"
                      "  restartAction: Action { objectName: 'restart' }\n"
                      "  pauseAction: Action { objectName: 'pause' }\n"
                      "  playAction: Action { objectName: 'play' }\n"
                      "  function actionFor(s) { itemState = s; return currentAction ? currentAction.objectName : '' }\n"
                      "}",
                      QUrl(QStringLiteral("qrc:/test/Item.qml")));
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    // The states in their declared order: prepare, busy, download, restart, error, playing, paused,
    // idle, primary.
    const QStringList expected{"cancel", "cancel", "download", "restart", "restart", "pause", "play", "play", "play"};
    for (int state = 0; state < expected.size(); ++state) {
        QVariant result;
        // Untyped QML parameters and results appear as QVariant, hence the wrapping on both sides;
        // invokeMethod returns false if no method matches.
        ASSERT_TRUE(QMetaObject::invokeMethod(item.get(), "actionFor", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, state)));
        EXPECT_EQ(result.toString(), expected[state]) << "state " << state;
    }
}

}  // namespace
