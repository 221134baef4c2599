// The native types of "velmora.gui" as QML sees them: the range functions, the uncreatable types
// with their reasons, which singletons are per engine and which are shared, the pointer's place
// on a window as its events give it, and which item the window shows under the pointer.
#include "gui/Translator.h"
#include "gui/qml/RangeFunction.h"
#include "gui/qml/WindowPointer.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Gui::Qml::LinearFunc;
using Gui::Qml::SlowGrowthHyperbole;

namespace {

std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml, QString* errors = nullptr) {
    QQmlComponent component(&engine);
    // A local address: a remote one would load the component asynchronously.
    component.setData(qml, QUrl(QStringLiteral("qrc:/gui-tests/test.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (errors) *errors = component.errorString();
    return object;
}

}  // namespace

TEST(RangeFunctions, LinearMapsBothWays) {
    LinearFunc f(10, 20);
    EXPECT_DOUBLE_EQ(f.map(50), 15);
    EXPECT_DOUBLE_EQ(f.reverse(15), 50);
    EXPECT_DOUBLE_EQ(f.map(0), 10);
    EXPECT_DOUBLE_EQ(f.map(100), 20);
    LinearFunc flat(3, 3);
    EXPECT_FALSE(std::isfinite(flat.reverse(3)));

    QSignalSpy a(&f, &LinearFunc::aChanged);
    f.setA(10 + 1e-17);
    EXPECT_EQ(a.count(), 0);
    f.setA(11);
    EXPECT_EQ(a.count(), 1);
}

TEST(RangeFunctions, SlowGrowthHyperboleGrowsSlowlyFirst) {
    SlowGrowthHyperbole f(0, 100, 1);
    EXPECT_NEAR(f.map(0), 0, 1e-9);
    EXPECT_NEAR(f.map(100), 100, 1e-9);
    EXPECT_LT(f.map(50), 50);
    for (double x : {0.0, 12.5, 50.0, 99.0}) EXPECT_NEAR(f.reverse(f.map(x)), x, 1e-9) << x;

    SlowGrowthHyperbole unset;
    EXPECT_TRUE(std::isnan(unset.m()));
    EXPECT_TRUE(std::isnan(unset.map(10)));
    QSignalSpy b(&unset, &SlowGrowthHyperbole::bChanged);
    unset.setB(100);
    EXPECT_EQ(b.count(), 1);
    EXPECT_NEAR(unset.map(100), 100, 1e-9);
}

TEST(GuiQmlModule, CreatableAndUncreatableTypes) {
    QQmlEngine engine;
    auto object = create(engine, "import QtQml 2.15\nimport velmora.gui 1.0\nQtObject {\n"
                                 "  property LinearFunc f: LinearFunc { a: 10; b: 20 }\n"
                                 "  property real mapped: f.map(50)\n"
                                 "  property UnicodeFontConverter converter: UnicodeFontConverter { text: 'ab' }\n"
                                 "  property string bold: converter.text\n"
                                 "  Component.onCompleted: converter.weight = UnicodeFontConverter.BoldWeight\n}\n");
    ASSERT_TRUE(object);
    EXPECT_DOUBLE_EQ(object->property("mapped").toDouble(), 15);
    EXPECT_EQ(object->property("bold").toString(), QStringLiteral("𝐚𝐛"));

    struct Case {
        QByteArray qml;
        QString reason;
    };
    const Case cases[] = {
        {"import QtQml 2.15\nimport velmora.gui 1.0\nQAction {}\n", QStringLiteral("Cant'create QAction!")},
        {"import QtQml 2.15\nimport velmora.base 1.0\nListModelWithIndex {}\n", QStringLiteral("Cant'create ListModelWithIndex!")},
    };
    for (const Case& c : cases) {
        QString errors;
        EXPECT_FALSE(create(engine, c.qml, &errors));
        EXPECT_TRUE(errors.contains(c.reason)) << errors.toStdString();
    }
}

TEST(GuiQmlModule, SingletonsPerEngineAndShared) {
    Gui::Translator::initialize(QStringLiteral("testapp"), QString());
    const QByteArray qml = "import QtQml 2.15\nimport velmora.gui 1.0\nQtObject {\n"
                           "  property QtObject mouse: GlobalMouse\n"
                           "  property QtObject extras: MacExtras\n"
                           "  property QtObject scroll: MacScrollStyle\n"
                           "  property QtObject translator: Translator\n"
                           "  property string language: Translator.currentLanguage + Translator.emptyStr\n}\n";
    std::unique_ptr<QObject> first, second;
    {
        QQmlEngine one;
        QQmlEngine two;
        QString errors;
        first = create(one, qml, &errors);
        ASSERT_TRUE(first) << errors.toStdString();
        second = create(two, qml, &errors);
        ASSERT_TRUE(second) << errors.toStdString();
        EXPECT_NE(first->property("mouse").value<QObject*>(), second->property("mouse").value<QObject*>());
        EXPECT_NE(first->property("extras").value<QObject*>(), second->property("extras").value<QObject*>());
        EXPECT_NE(first->property("scroll").value<QObject*>(), second->property("scroll").value<QObject*>());
        EXPECT_NE(first->property("scroll").value<QObject*>(), nullptr);
        EXPECT_EQ(first->property("translator").value<QObject*>(), Gui::Translator::instance());
        EXPECT_EQ(second->property("translator").value<QObject*>(), Gui::Translator::instance());
        first.reset();
        second.reset();
    }
    // The engines are gone; the native translator is not theirs to delete.
    ASSERT_NE(Gui::Translator::instance(), nullptr);
    Gui::Translator::deleter();
}

// The pointer's place follows the window's events in the order they come, with or without a frame
// drawn: entering, moving, a button held while the pointer goes past the window's edge, a wheel
// turn, leaving; another window starts from nothing.
TEST(WindowPointer, FollowsTheWindowsPointerEvents) {
    QWindow window;
    window.resize(200, 100);
    Gui::Qml::WindowPointer pointer;
    pointer.setWindow(&window);
    EXPECT_FALSE(pointer.inside());

    const auto mouse = [](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        return std::make_unique<QMouseEvent>(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                                             Qt::NoModifier);
    };
    struct Step {
        const char* what;
        std::unique_ptr<QEvent> event;
        bool inside;
        QPointF position;
    };
    Step steps[] = {
        {"enter", std::make_unique<QEnterEvent>(QPointF(10, 20), QPointF(10, 20), QPointF(10, 20)), true, {10, 20}},
        {"move", mouse(QEvent::MouseMove, {30, 40}, Qt::NoButton), true, {30, 40}},
        {"press", mouse(QEvent::MouseButtonPress, {31, 40}, Qt::LeftButton), true, {31, 40}},
        {"drag past the edge", mouse(QEvent::MouseMove, {-5, 40}, Qt::LeftButton), false, {-5, 40}},
        {"release back inside", mouse(QEvent::MouseButtonRelease, {199, 99}, Qt::NoButton), true, {199, 99}},
        {"wheel", std::make_unique<QWheelEvent>(QPointF(60, 70), QPointF(60, 70), QPoint(), QPoint(0, -120), Qt::NoButton,
                                                Qt::NoModifier, Qt::NoScrollPhase, false),
         true, {60, 70}},
        {"leave", std::make_unique<QEvent>(QEvent::Leave), false, {60, 70}},
        {"move in again", mouse(QEvent::MouseMove, {5, 5}, Qt::NoButton), true, {5, 5}},
    };
    QSignalSpy changed(&pointer, &Gui::Qml::WindowPointer::changed);
    for (Step& step : steps) {
        QCoreApplication::sendEvent(&window, step.event.get());
        EXPECT_EQ(pointer.inside(), step.inside) << step.what;
        EXPECT_EQ(pointer.position(), step.position) << step.what;
    }
    EXPECT_EQ(changed.count(), int(std::size(steps)));

    QWindow other;
    pointer.setWindow(&other);
    EXPECT_FALSE(pointer.inside());
    QCoreApplication::sendEvent(&window, steps[1].event.get());
    EXPECT_FALSE(pointer.inside()) << "the first window is no longer watched";
}

namespace {

// A list clipped to its rectangle with two rows, a part drawn in the first; over it a mouse area
// as wide as the window, two toasts with a gap between them, a rectangle that draws only its
// border, one hidden and one fully transparent; below it, of lower z though made after it, a
// rectangle the list covers. A second window holds an item of its own.
const QByteArray coveredScene = R"(
import QtQuick
Item {
    property Window first: Window {
        width: 400; height: 300
        Item {
            width: 300; height: 200; clip: true
            Rectangle {
                objectName: "row"; width: 300; height: 100; color: "white"
                Rectangle { objectName: "rowPart"; x: 10; y: 10; width: 20; height: 20; color: "red" }
            }
            Rectangle { objectName: "lowerRow"; y: 100; width: 300; height: 200; color: "white" }
        }
        MouseArea { anchors.fill: parent; hoverEnabled: true }
        Item {
            x: 200; y: 20; width: 100; height: 160
            Rectangle { objectName: "toast"; width: 100; height: 60; color: "white"; border.color: "gray" }
            Rectangle { y: 80; width: 100; height: 80; color: "white" }
        }
        Rectangle { x: 20; y: 40; width: 60; height: 40; color: "transparent"; border.width: 2; border.color: "black" }
        Rectangle { x: 100; y: 40; width: 40; height: 40; color: "black"; visible: false }
        Rectangle { x: 140; y: 40; width: 40; height: 40; color: "black"; opacity: 0 }
        Rectangle { objectName: "under"; z: -1; width: 60; height: 30; color: "black" }
    }
    property Window second: Window {
        width: 400; height: 300
        Rectangle { objectName: "elsewhere"; width: 400; height: 300; color: "white" }
    }
}
)";

}  // namespace

// The item under the pointer is the one the window draws there: a toast over a row hides the row,
// the gap between two toasts does not; neither do items that draw nothing there, hidden or fully
// transparent items, nor parts clipped away. A point off the window, or another window's item, is
// never under the pointer.
TEST(WindowPointer, TellsWhetherTheWindowShowsTheItemUnderThePointer) {
    QQmlEngine engine;
    QString errors;
    const std::unique_ptr<QObject> scene = create(engine, coveredScene, &errors);
    ASSERT_TRUE(scene) << errors.toStdString();
    auto* window = qobject_cast<QQuickWindow*>(scene->property("first").value<QObject*>());
    auto* second = qobject_cast<QQuickWindow*>(scene->property("second").value<QObject*>());
    ASSERT_TRUE(window && second);
    const auto item = [window, second](const char* name) {
        auto* found = window->findChild<QQuickItem*>(QLatin1String(name));
        return found ? found : second->findChild<QQuickItem*>(QLatin1String(name));
    };
    Gui::Qml::WindowPointer pointer;
    pointer.setWindow(window);
    EXPECT_FALSE(pointer.uncovered(item("row"))) << "no pointer on the window yet";

    struct Case {
        const char* what;
        QPointF at;
        const char* item;
        bool uncovered;
    };
    const Case cases[] = {
        {"on the row", {150, 50}, "row", true},
        {"on a part the row draws", {20, 20}, "row", true},
        {"the part itself", {20, 20}, "rowPart", true},
        {"on a toast over the row", {250, 50}, "row", false},
        {"the toast itself", {250, 50}, "toast", true},
        {"in the gap between the toasts", {250, 90}, "row", true},
        {"inside a rectangle that draws only its border", {50, 60}, "row", true},
        {"on that rectangle's border", {21, 60}, "row", false},
        {"under a hidden rectangle", {120, 60}, "row", true},
        {"under a fully transparent rectangle", {160, 60}, "row", true},
        {"on the second row, a toast beside", {150, 150}, "lowerRow", true},
        {"on the first row, not the second", {150, 50}, "lowerRow", false},
        {"on the second row's part clipped away by the list", {150, 250}, "lowerRow", false},
        {"on the row over a rectangle of lower z made after the list", {30, 15}, "row", true},
        {"that rectangle, covered by the row", {30, 15}, "under", false},
        {"an item of another window", {150, 50}, "elsewhere", false},
    };
    for (const Case& c : cases) {
        QMouseEvent move(QEvent::MouseMove, c.at, c.at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        ASSERT_TRUE(item(c.item)) << c.item;
        EXPECT_EQ(pointer.uncovered(item(c.item)), c.uncovered) << c.what;
    }
    EXPECT_FALSE(pointer.uncovered(nullptr));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
    EXPECT_FALSE(pointer.uncovered(item("row"))) << "the pointer has left the window";
}
