// The QML module "velmora.base" seen from C++: which singletons engines share, and the image
// provider cache and its proxy.
#include "base/CrashDump.h"
#include "base/ImageProvider.h"
#include "base/QmlMetaTypeInit.h"
#include "base/Screen.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Constructed before main() runs, so the module is registered by the time load() imports it. The
// engine test compares the singletons of two such loads, while the image provider and screen tests
// drive their C++ objects directly, without an engine.
const Base::Qml::MetaTypeInit registration;

// Member order matters: root is destroyed before engine, so the QML object never outlives the
// engine that created it.
struct Loaded {
    std::unique_ptr<QQmlEngine> engine = std::make_unique<QQmlEngine>();
    std::unique_ptr<QObject> root;
};

Loaded load() {
    Loaded loaded;
    Base::Qml::MetaTypeInit::addImportPath(*loaded.engine);
    QQmlComponent component(loaded.engine.get());
    component.setData(R"(import QtQml 2.15
import velmora.base 1.0 as Base
QtObject {
    property var fileSystem: Base.FileSystem
    property var crashDump: Base.CrashDump
    property var log: Base.Log
    property string joined: Base.String.countToString(2500000)
})", QUrl());
    loaded.root.reset(component.create());
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is only
    // recorded here. The caller must check root before using it.
    EXPECT_TRUE(loaded.root) << component.errorString().toStdString();
    return loaded;
}

TEST(QmlModule, EnginesShareProgramServicesAndOwnTheirOwnObjects) {
    // Declared outside the block to outlive both engines; QPointer turns null by itself once its
    // object is destroyed.
    QPointer<QObject> firstFileSystem;
    {
        Loaded first = load();
        Loaded second = load();
        ASSERT_TRUE(first.root && second.root);
        // Gives nullptr when the property does not hold a QObject, which is what the "log" check
        // expects.
        auto object = [](const Loaded& loaded, const char* name) { return loaded.root->property(name).value<QObject*>(); };
        firstFileSystem = object(first, "fileSystem");
        ASSERT_TRUE(firstFileSystem);
        EXPECT_NE(object(first, "fileSystem"), object(second, "fileSystem"));
        EXPECT_EQ(object(first, "crashDump"), object(second, "crashDump"));
        EXPECT_EQ(object(first, "crashDump"), Base::CrashDump::instance());
        EXPECT_EQ(object(first, "log"), nullptr);
        // 2500000 / 1000000 = 2.5, written with the suffix "m".
        EXPECT_EQ(first.root->property("joined").toString(), QStringLiteral("2.5m"));
        first.root.reset();
        second.root.reset();
    }
    // The engines are gone: their own objects with them, the program's service stays.
    EXPECT_TRUE(firstFileSystem.isNull());
    EXPECT_TRUE(Base::CrashDump::instance());
}

QPixmap filled(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::red);
    return pixmap;
}

TEST(ImageProvider, ServesStoredPixmapsScaledToTheRequest) {
    struct Case {
        Qt::AspectRatioMode mode;
        QSize requested;
        QSize expected;
    };
    // The source is 200x100. Keeping its ratio within 50x50 scales by min(50/200, 50/100) = 0.25,
    // giving 50x25. A zero height or a default QSize returns the pixmap unscaled.
    const Case cases[] = {
        {Qt::IgnoreAspectRatio, {50, 50}, {50, 50}},
        {Qt::KeepAspectRatio, {50, 50}, {50, 25}},
        {Qt::IgnoreAspectRatio, {50, 0}, {200, 100}},
        {Qt::IgnoreAspectRatio, {}, {200, 100}},
    };
    for (const Case& c : cases) {
        Base::Qml::ImageProvider provider(c.mode);
        provider.updatePixmap(QStringLiteral("k"), filled(200, 100));
        QSize size;
        EXPECT_EQ(provider.requestPixmap(QStringLiteral("k"), &size, c.requested).size(), c.expected);
        // The out-parameter reports the stored size, even when the returned pixmap is scaled.
        EXPECT_EQ(size, QSize(200, 100));
    }
    Base::Qml::ImageProvider provider(Qt::IgnoreAspectRatio);
    // Starts at 1x1 so that the check below shows that a miss overwrites it with the null pixmap's
    // size.
    QSize size(1, 1);
    EXPECT_TRUE(provider.requestPixmap(QStringLiteral("never"), &size, QSize(10, 10)).isNull());
    EXPECT_EQ(size, QPixmap().size());
    provider.removePixmap(QStringLiteral("never"));

    // The proxy answers what its target answers.
    provider.updatePixmap(QStringLiteral("k"), filled(20, 10));
    Base::Qml::ProxyImageProvider proxy(&provider);
    EXPECT_EQ(proxy.imageType(), QQuickImageProvider::Pixmap);
    EXPECT_EQ(proxy.requestPixmap(QStringLiteral("k"), &size, QSize(4, 4)).size(), QSize(4, 4));
}

// Stores a pixmap a millisecond after the previous access, so that access times are distinct.
void storeLater(Base::Qml::ImageProvider& provider, const QString& key) {
    QThread::msleep(2);
    provider.updatePixmap(key, filled(2, 2));
}

TEST(ImageProvider, TrimsToTheLimitByLastUse) {
    Base::Qml::ImageProvider provider(Qt::IgnoreAspectRatio);
    // With six stores, the fifth may leave five entries, one over the limit, until the sixth trims
    // again.
    provider.setCacheLimit(4);  // trims every second store after the first two
    for (const char* key : {"a", "b", "c", "d", "e"}) storeLater(provider, QString::fromLatin1(key));
    // "a" is used again just before the sixth store's trim and survives it.
    QThread::msleep(2);
    // A request counts as a use, and the size pointer may be null. The order of last use becomes
    // b, c, d, e, a.
    provider.requestPixmap(QStringLiteral("a"), nullptr, QSize());
    storeLater(provider, QStringLiteral("f"));
    QStringList kept;
    for (const char* key : {"a", "b", "c", "d", "e", "f"}) {
        if (provider.containsPixmap(QString::fromLatin1(key))) kept << QString::fromLatin1(key);
    }
    // Storing "f" makes six entries, so the two least recently used, "b" and "c", go.
    EXPECT_EQ(kept, (QStringList{"a", "d", "e", "f"}));

    // Lowering the limit trims at once, without waiting for a store. From d, e, a, f only the last
    // two stay. This also relies on containsPixmap() not counting as a use, since the loop above
    // asked for "a" first.
    provider.setCacheLimit(2);
    kept.clear();
    for (const char* key : {"a", "b", "c", "d", "e", "f"}) {
        if (provider.containsPixmap(QString::fromLatin1(key))) kept << QString::fromLatin1(key);
    }
    EXPECT_EQ(kept, (QStringList{"a", "f"}));
    // A negative limit turns trimming off: "a", the oldest entry, survives two more stores.
    provider.setCacheLimit(-1);
    storeLater(provider, QStringLiteral("g"));
    storeLater(provider, QStringLiteral("h"));
    EXPECT_TRUE(provider.containsPixmap(QStringLiteral("a")));
    EXPECT_TRUE(provider.containsPixmap(QStringLiteral("h")));
}

TEST(QmlScreen, FollowsItsWindowAndFallsBackToTheApplication) {
    Base::Qml::Screen screen;
    EXPECT_DOUBLE_EQ(screen.devicePixelRatio(), qGuiApp->devicePixelRatio());
    QWindow window;
    QSignalSpy windowChanged(&screen, &Base::Qml::Screen::windowChanged);
    QSignalSpy ratioChanged(&screen, &Base::Qml::Screen::devicePixelRatioChanged);
    screen.setWindow(&window);
    // Setting the same window again must emit nothing, so both counts stay at 1.
    screen.setWindow(&window);
    EXPECT_EQ(windowChanged.count(), 1);
    EXPECT_EQ(ratioChanged.count(), 1);
    EXPECT_DOUBLE_EQ(screen.devicePixelRatio(), window.screen()->devicePixelRatio());
    // The window's screen changing is announced.
    emit window.screenChanged(window.screen());
    // The signal was emitted by hand with the same screen, so no second monitor is needed. The
    // count rises from 1 to 2 although the ratio has not changed.
    EXPECT_EQ(ratioChanged.count(), 2);
}

}  // namespace
