// Process-wide services: made once, null after deletion and never made again; the one with
// arguments keeps its first arguments; the library's meta types are registered.
#include "base/MetaTypeInit.h"
#include "base/SafeSingleton.h"

#include <QMetaType>

#include <gtest/gtest.h>

namespace {

int made = 0;

class Service : public Base::SafeSingleton<Service> {
protected:
    Service() { ++made; }
    friend class MakeSharedHelper<Service>;
};

class Configured : public Base::SafeSingletonWithArgs<Configured> {
public:
    QString name;
    int number;

protected:
    Configured(QString name, int number) : name(std::move(name)), number(number) {}
    friend class MakeSharedHelper<Configured>;
};

}  // namespace

TEST(SafeSingleton, MadeOnceAndNullAfterDeletion) {
    Service* first = Service::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Service::instance(), first);
    EXPECT_EQ(made, 1);
    Service::deleter();  // what the post-routine does when the application object goes
    EXPECT_EQ(Service::instance(), nullptr);
    EXPECT_EQ(Service::instance(), nullptr);
    EXPECT_EQ(made, 1);
    Service::deleter();  // harmless when already gone
}

TEST(SafeSingletonWithArgs, FirstInitializeWins) {
    EXPECT_EQ(Configured::instance(), nullptr);
    EXPECT_FALSE(Configured::isInitialized());
    Configured::initialize(QStringLiteral("first"), 1);
    Configured::initialize(QStringLiteral("second"), 2);
    ASSERT_TRUE(Configured::isInitialized());
    EXPECT_EQ(Configured::instance()->name, "first");
    EXPECT_EQ(Configured::instance()->number, 1);

    delete Configured::instance();  // any deletion empties the holder
    EXPECT_FALSE(Configured::isInitialized());
    Configured::initialize(QStringLiteral("third"), 3);
    ASSERT_TRUE(Configured::isInitialized());
    EXPECT_EQ(Configured::instance()->name, "third");
    Configured::deleter();
    EXPECT_EQ(Configured::instance(), nullptr);
}

TEST(MetaTypeInit, RegistersTheLibraryTypesOnce) {
    // The application object exists, so the routine runs at once.
    Base::MetaTypeInit first;
    Base::MetaTypeInit second;
    for (const char* name : {"Base::PropertyBinding::Mode", "Base::ListChangedSignalArgs",
                             "Base::ListChangedSignalArgs::Action", "Base::Platform::Architecture",
                             "Base::Platform::WindowsVersion", "Base::PropertyChangedSignalArgs", "Base::SignalArgs",
                             "Base::NotifyListModel::Role", "Base::NotifySelectionModel::NotifySelectionFlags",
                             "Base::Platform::MacVersion"}) {
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
    }
}
