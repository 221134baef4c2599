// The native types of "velmora.gui" as QML sees them: the range functions, the uncreatable types
// with their reasons, and which singletons are per engine and which are shared.
#include "gui/Translator.h"
#include "gui/qml/RangeFunction.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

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
