// ListModelWithIndex selection rules and signals, the About record, selector entries as
// variants, and window centring.
#include "gui/About.h"
#include "gui/ComboBoxItemData.h"
#include "gui/ListModelWithIndex.h"
#include "gui/Screen.h"
#include "gui/Window.h"

#include <QApplication>
#include <QDate>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using Gui::ListModelWithIndex;

namespace {

// Both spies connect when this is constructed, so they count only what is emitted afterwards. The
// tests bring the model to its starting state first and build this next.
struct Spies {
    explicit Spies(ListModelWithIndex& model)
        : index(&model, &ListModelWithIndex::indexChanged), value(&model, &ListModelWithIndex::valueChanged) {}
    QSignalSpy index;
    QSignalSpy value;
};

const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};

}  // namespace

TEST(ListModelWithIndex, StartsWithoutSelection) {
    // Without a selection the index is -1 and the value is an invalid QVariant, even though the
    // list has rows.
    ListModelWithIndex model(three);
    EXPECT_EQ(model.index(), -1);
    EXPECT_FALSE(model.value().isValid());
    EXPECT_EQ(model.list(), three);
}

TEST(ListModelWithIndex, SetIndexAcceptsOnlyMinusOneAndRowsBelowTheCount) {
    struct Case {
        int start;
        int next;
        int expected;
        int emitted;
    };
    // With three rows the valid indices are -1 to 2. So -2 and 3 are ignored without a signal, 1
    // to 1 is no change and stays silent, and 1 to -1 clears the selection with one signal of each
    // kind.
    const Case cases[] = {{-1, -2, -1, 0}, {-1, 3, -1, 0}, {-1, 1, 1, 1}, {1, 1, 1, 0}, {1, -1, -1, 1}, {2, 0, 0, 1}};
    for (const Case& c : cases) {
        ListModelWithIndex model(three);
        // This may itself emit, so it has to run before the spies exist; otherwise the counts
        // would include it.
        model.setIndex(c.start);
        Spies spies(model);
        model.setIndex(c.next);
        EXPECT_EQ(model.index(), c.expected) << c.start << " -> " << c.next;
        EXPECT_EQ(spies.index.count(), c.emitted) << c.start << " -> " << c.next;
        EXPECT_EQ(spies.value.count(), c.emitted) << c.start << " -> " << c.next;
        if (c.emitted) {
            // The argument of indexChanged is the index being left, not the new one: going from 2
            // to 0 delivers 2.
            EXPECT_EQ(spies.index.first().first().toInt(), c.start);
        }
    }
}

TEST(ListModelWithIndex, SetValueSelectsTheFirstEqualElementOrNothing) {
    ListModelWithIndex model(QVariantList{1, 2, 2});
    // The value 2 sits in rows 1 and 2, and the lower row wins.
    model.setValue(2);
    EXPECT_EQ(model.index(), 1);
    Spies spies(model);
    model.setValue(9);
    EXPECT_EQ(model.index(), -1);
    EXPECT_EQ(spies.index.count(), 1);
    // The first 9 moved the index from 1 to -1. The second finds the selection already empty, so
    // the count stays at 1.
    model.setValue(9);
    EXPECT_EQ(spies.index.count(), 1);
}

TEST(ListModelWithIndex, SetListSignalsTheValueOncePerChange) {
    {  // Same index, different element: one valueChanged.
        ListModelWithIndex model(three);
        model.setIndex(1);
        Spies spies(model);
        // Row 1 stays selected while its element goes from "b" to "y", so a listener to
        // indexChanged alone would miss this change.
        model.setList({QStringLiteral("x"), QStringLiteral("y")}, 1);
        EXPECT_EQ(model.value().toString(), QStringLiteral("y"));
        EXPECT_EQ(spies.index.count(), 0);
        EXPECT_EQ(spies.value.count(), 1);
    }
    {  // New index and new value: twice.
        ListModelWithIndex model(three);
        model.setIndex(1);
        Spies spies(model);
        model.setList({QStringLiteral("x"), QStringLiteral("y")}, 0);
        EXPECT_EQ(spies.index.count(), 1);
        // The index goes from 1 to 0 and the value from "b" to "x". Handlers of valueChanged must
        // cope with being called twice for one setList.
        EXPECT_EQ(spies.value.count(), 2);
    }
    {  // An empty list drops the selection.
        ListModelWithIndex model(three);
        model.setIndex(2);
        QSignalSpy list(&model, &ListModelWithIndex::listChanged);
        // Row 2 is requested but no longer exists, so the index falls back to -1 instead of
        // keeping a stale row.
        model.setList({}, 2);
        EXPECT_EQ(model.index(), -1);
        EXPECT_FALSE(model.value().isValid());
        EXPECT_EQ(list.count(), 1);
    }
}

TEST(About, CompanyFallsBackToTheOrganisationAndTheStageFollowsTheVersion) {
    // The version is global to the process, so it stays set for tests that run later.
    QCoreApplication::setApplicationVersion(QStringLiteral("26.1.0"));
    Gui::About about;
    EXPECT_EQ(about.company(), QCoreApplication::organizationName());
    EXPECT_EQ(about.version(), QStringLiteral("26.1.0"));
    EXPECT_EQ(about.years(), QString::number(QDate::currentDate().year()));
    about.setCompany(QStringLiteral("Maker"));
    about.setStage(QStringLiteral("beta"));
    EXPECT_EQ(about.company(), QStringLiteral("Maker"));
    EXPECT_EQ(about.version(), QStringLiteral("26.1.0 beta"));
    // QML reads it through its properties.
    EXPECT_EQ(Gui::About::staticMetaObject.property(Gui::About::staticMetaObject.indexOfProperty("stage")).readOnGadget(&about),
              QStringLiteral("beta"));
}

namespace {

QVariant entry(const QString& label, int data) {
    Gui::ComboBoxItemData item;
    item.label = label;
    item.userData = data;
    return QVariant::fromValue(item);
}

}  // namespace

TEST(ComboBoxItemData, AVariantConvertsToTheLabel) {
    const QVariant medium = entry(QStringLiteral("Medium"), 1);
    EXPECT_TRUE(medium.canConvert<QString>());
    EXPECT_EQ(medium.toString(), QStringLiteral("Medium"));
    Gui::ListModelWithIndex presets(QVariantList{medium, entry(QStringLiteral("Hard"), 2)});
    // This entry is built separately from the one in the list, yet it selects row 1: entries match
    // by content, not by identity.
    presets.setValue(entry(QStringLiteral("Hard"), 2));
    EXPECT_EQ(presets.index(), 1);
    EXPECT_EQ(presets.list(), (QStringList{QStringLiteral("Medium"), QStringLiteral("Hard")}));
}

TEST(Window, CentresOverTheActiveWindowOrNowhere) {
    QWidget box;
    box.resize(100, 50);
    box.move(7, 9);
    // No window has been shown here, so there is nothing to centre over: the call returns false
    // and the box keeps its position.
    EXPECT_FALSE(Gui::Window::centerInActiveWindow(&box, false));
    EXPECT_EQ(box.pos(), QPoint(7, 9));

    QWidget target;
    target.setGeometry(200, 100, 401, 301);
    target.show();
    QWidget unshown;
    unshown.resize(100, 50);
    ASSERT_TRUE(Gui::Window::centerInActiveWindow(&unshown, false));
    // The expectation uses the frame, which includes any window decoration. Without one, left is
    // 200 and right is 600, since QRect::right() is left + width - 1; the centre 400 less half the
    // width of 100 gives x = 350, and likewise y = 250 - 25 = 225.
    const QRect frame = target.frameGeometry();
    EXPECT_EQ(unshown.pos(), QPoint((frame.left() + frame.right()) / 2 - 50, (frame.top() + frame.bottom()) / 2 - 25));
}

TEST(Window, CentreInDesktopMovesOnlyWhenOffScreenOrForced) {
    const QRect screen = Gui::Screen().geometry();
    ASSERT_FALSE(screen.isEmpty());
    QWidget widget;
    widget.setGeometry(10, 10, 100, 80);
    Gui::Window::centerInDesktop(&widget, false);
    EXPECT_EQ(widget.pos(), QPoint(10, 10));
    Gui::Window::centerInDesktop(&widget, true);
    // The 99 and 79 are the widget's size less one, again from QRect's inclusive edges. On a
    // screen 800 by 600 this gives (799 - 99) / 2 = 350 and (599 - 79) / 2 = 260.
    EXPECT_EQ(widget.pos(), QPoint((screen.width() - 1 - 99) / 2, (screen.height() - 1 - 79) / 2));
    // The left edge now lies beyond the right edge of the screen, so the widget is moved even
    // without force.
    widget.move(screen.right() + 50, 0);
    Gui::Window::centerInDesktop(&widget, false);
    EXPECT_EQ(widget.pos(), QPoint((screen.width() - 1 - 99) / 2, (screen.height() - 1 - 79) / 2));
}

TEST(Screen, AnswersThroughItsImplementation) {
    // The fixed answers make the result independent of the real display; Screen takes ownership of
    // the object through the unique_ptr.
    struct Fixed : Gui::Screen::Impl {
        QRect geometry() const override { return {0, 0, 640, 480}; }
        std::uint8_t dpi() const override { return 96; }
    };
    Gui::Screen screen(std::make_unique<Fixed>());
    EXPECT_EQ(screen.geometry(), QRect(0, 0, 640, 480));
    EXPECT_EQ(screen.dpi(), 96);
}
