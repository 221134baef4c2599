// The observable list: every operation against the exact arguments of both signals, what a
// receiver sees before and after the change, and the operations that must stay silent.
#include "base/NotifyList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using Base::ListChangedSignalArgs;
using Base::NotifyList;

namespace {

// Items named by one letter, so lists and arguments read as strings ("abc").
struct Letters {
    std::map<char, QSharedPointer<QObject>> objects;

    QSharedPointer<QObject> operator()(char name) {
        // The map's operator[] adds a null pointer for a new letter, which is filled in just
        // below. A letter asked for again gives the same object, so tests can compare entries by
        // pointer, and "abca" holds one object twice.
        auto& item = objects[name];
        if (!item) {
            item = QSharedPointer<QObject>::create();
            item->setObjectName(QString(QChar(name)));
        }
        return item;
    }
    NotifyList::Items list(const std::string& names) {
        NotifyList::Items items;
        for (char name : names) items.append((*this)(name));
        return items;
    }
};

std::string names(const NotifyList::Items& items) {
    std::string text;
    // A null entry reads as "-", so it still takes up a place in the text.
    for (const auto& item : items) text += item ? item->objectName().toStdString() : "-";
    return text;
}

// Walks the list through its own iterators, so these are exercised by each comparison as well.
std::string names(const NotifyList& list) {
    std::string text;
    for (const auto& item : list) text += item ? item->objectName().toStdString() : "-";
    return text;
}

struct Seen {
    std::string before;  // the list as a receiver of listAboutToBeChanged sees it
    std::string after;   // the list as a receiver of listChanged sees it
    // The arguments are collected rather than overwritten, so a signal sent twice shows in the
    // size, while the two strings keep only the latest state.
    std::vector<ListChangedSignalArgs> aboutToBe;
    std::vector<ListChangedSignalArgs> changed;
};

// Both receivers hold the list and the record by reference and have no context object, so the
// record must outlive any further change to the list.
void watch(NotifyList& list, Seen& seen) {
    QObject::connect(&list, &NotifyList::listAboutToBeChanged, [&](ListChangedSignalArgs args) {
        seen.before = names(list);
        seen.aboutToBe.push_back(args);
    });
    QObject::connect(&list, &NotifyList::listChanged, [&](ListChangedSignalArgs args) {
        seen.after = names(list);
        seen.changed.push_back(args);
    });
}

struct Case {
    const char* name;
    std::string initial;
    std::function<void(NotifyList&, Letters&)> operation;
    ListChangedSignalArgs::Action action;
    // The position after the change, or -1 where there is none, as for a removal or a clear. The
    // old index mirrors this and is -1 for additions and a clear.
    int index;
    int oldIndex;
    std::string items;
    std::string oldItems;
    std::string result;
};

}  // namespace

TEST(NotifyList, EveryOperationAnnouncesExactlyWhatChanges) {
    // For a swap, the items hold what arrives at the index and the old items what leaves it:
    // swap(0, 2) on "abc" gives index 2 with "a" in and "c" out. A move names the same entry in
    // both, as nothing enters or leaves the list.
    const std::vector<Case> cases = {
        {"append list", "x", [](NotifyList& l, Letters& o) { l.append(o.list("ab")); },
         ListChangedSignalArgs::Add, 1, -1, "ab", "", "xab"},
        {"append one", "xy", [](NotifyList& l, Letters& o) { l.append(o('a')); },
         ListChangedSignalArgs::Add, 2, -1, "a", "", "xya"},
        {"prepend list", "x", [](NotifyList& l, Letters& o) { l.prepend(o.list("ab")); },
         ListChangedSignalArgs::Add, 0, -1, "ab", "", "abx"},
        {"prepend one", "xy", [](NotifyList& l, Letters& o) { l.prepend(o('a')); },
         ListChangedSignalArgs::Add, 0, -1, "a", "", "axy"},
        {"insert", "xy", [](NotifyList& l, Letters& o) { l.insert(1, o('a')); },
         ListChangedSignalArgs::Add, 1, -1, "a", "", "xay"},
        {"insert at end", "xy", [](NotifyList& l, Letters& o) { l.insert(2, o('a')); },
         ListChangedSignalArgs::Add, 2, -1, "a", "", "xya"},
        {"replace", "abc", [](NotifyList& l, Letters& o) { l.replace(1, o('d')); },
         ListChangedSignalArgs::Replace, 1, 1, "d", "b", "adc"},
        {"remove", "abc", [](NotifyList& l, Letters&) { l.remove(1); },
         ListChangedSignalArgs::Remove, -1, 1, "", "b", "ac"},
        {"erase", "abc", [](NotifyList& l, Letters&) { l.erase(l.begin() + 2); },
         ListChangedSignalArgs::Remove, -1, 2, "", "c", "ab"},
        {"move forward", "abc", [](NotifyList& l, Letters&) { l.move(0, 2); },
         ListChangedSignalArgs::Move, 2, 0, "a", "a", "bca"},
        {"move backward", "abc", [](NotifyList& l, Letters&) { l.move(2, 0); },
         ListChangedSignalArgs::Move, 0, 2, "c", "c", "cab"},
        {"swap", "abc", [](NotifyList& l, Letters&) { l.swap(0, 2); },
         ListChangedSignalArgs::Swap, 2, 0, "a", "c", "cba"},
        {"clear", "ab", [](NotifyList& l, Letters&) { l.clear(); },
         ListChangedSignalArgs::Clear, -1, -1, "", "ab", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Letters objects;
        NotifyList list;
        // The list is filled before the receivers are connected; otherwise these appends would be
        // counted with the operation under test.
        for (const auto& item : objects.list(c.initial)) list.append(item);
        Seen seen;
        watch(list, seen);
        c.operation(list, objects);

        ASSERT_EQ(seen.aboutToBe.size(), 1u);
        ASSERT_EQ(seen.changed.size(), 1u);
        // The first signal must go out while the list is still untouched and the second once the
        // change is complete, so a receiver can read both states from the list itself.
        EXPECT_EQ(seen.before, c.initial);
        EXPECT_EQ(seen.after, c.result);
        EXPECT_EQ(names(list), c.result);
        // Both signals must carry equal arguments, so a receiver of the first already knows the
        // indexes and entries of the coming change.
        for (const auto& args : {seen.aboutToBe.front(), seen.changed.front()}) {
            EXPECT_EQ(args.action(), c.action);
            EXPECT_EQ(args.index(), c.index);
            EXPECT_EQ(args.oldIndex(), c.oldIndex);
            EXPECT_EQ(names(args.items()), c.items);
            EXPECT_EQ(names(args.oldItems()), c.oldItems);
            EXPECT_EQ(args.sender(), &list);
        }
    }
}

TEST(NotifyList, OperationsThatChangeNothingStaySilent) {
    // Each runs on "abc". Index 3 is one past the last entry, which insert() accepts as a position
    // but move() must ignore.
    const std::vector<std::pair<const char*, std::function<void(NotifyList&)>>> cases = {
        {"append empty", [](NotifyList& l) { l.append(NotifyList::Items{}); }},
        {"prepend empty", [](NotifyList& l) { l.prepend(NotifyList::Items{}); }},
        {"move past end", [](NotifyList& l) { l.move(1, 3); }},
        {"move negative", [](NotifyList& l) { l.move(-1, 1); }},
        {"move onto itself", [](NotifyList& l) { l.move(1, 1); }},
        {"swap with itself", [](NotifyList& l) { l.swap(2, 2); }},
        {"erase end", [](NotifyList& l) { EXPECT_EQ(l.erase(l.end()), l.end()); }},
    };
    for (const auto& [name, operation] : cases) {
        SCOPED_TRACE(name);
        Letters objects;
        NotifyList list;
        list.append(objects.list("abc"));
        Seen seen;
        watch(list, seen);
        operation(list);
        EXPECT_TRUE(seen.aboutToBe.empty());
        EXPECT_TRUE(seen.changed.empty());
        EXPECT_EQ(names(list), "abc");
    }
    // Clearing an empty list needs its own check, because the cases above start from three
    // entries, where a clear does announce itself.
    NotifyList empty;
    Seen seen;
    watch(empty, seen);
    empty.clear();
    EXPECT_TRUE(seen.changed.empty());
}

TEST(NotifyList, ReadingOperations) {
    Letters objects;
    NotifyList list;
    list.append(objects.list("abca"));
    EXPECT_EQ(list.count(), 4);
    EXPECT_FALSE(list.isEmpty());
    // Indexes on either side of the range, -1 and 4 for four entries, give a null pointer.
    EXPECT_TRUE(list.at(-1).isNull());
    EXPECT_TRUE(list.at(4).isNull());
    EXPECT_EQ(list.at(1), objects('b'));
    EXPECT_EQ(list.indexOf(objects('a').data(), 0), 0);
    // The search starts at the given index: from 1 it passes over the entry at 0 and finds the
    // same object at 3. A start of 4, equal to the count, finds nothing.
    EXPECT_EQ(list.indexOf(objects('a'), 1), 3);
    EXPECT_EQ(list.indexOf(objects('z')), -1);
    EXPECT_EQ(list.indexOf(objects('a'), 4), -1);

    // A null entry is accepted like any other.
    list.append(QSharedPointer<QObject>());
    EXPECT_EQ(list.count(), 5);
    EXPECT_TRUE(list.at(4).isNull());
}

TEST(NotifyList, EraseReturnsTheFollowingEntry) {
    Letters objects;
    NotifyList list;
    list.append(objects.list("abc"));
    // The returned iterator is the one to go on with: after "a" is erased it points to "b".
    // Erasing "c", the last entry, then gives end().
    auto next = list.erase(list.begin());
    ASSERT_NE(next, list.end());
    EXPECT_EQ(*next, objects('b'));
    const auto last = list.erase(list.begin() + 1);
    EXPECT_EQ(last, list.end());
    EXPECT_EQ(names(list), "b");
}

TEST(NotifyList, RemovedItemLivesUntilTheReceiversHaveReturned) {
    NotifyList list;
    // A QPointer does not keep the object alive and turns null when it is destroyed, so it shows
    // the moment of destruction.
    QPointer<QObject> watched;
    {
        // This pointer ends with the block, which leaves the list as the only owner before the
        // removal.
        auto item = QSharedPointer<QObject>::create();
        watched = item.data();
        list.append(item);
    }
    bool aliveInReceiver = false;
    QObject::connect(&list, &NotifyList::listChanged, [&](ListChangedSignalArgs args) {
        // The null check comes first, since a destroyed object and an empty list of old items
        // would both give null and compare equal. While the signal is delivered, the old items in
        // its arguments keep the entry alive.
        aliveInReceiver = !watched.isNull() && args.oldItems().value(0).data() == watched.data();
    });
    list.remove(0);
    EXPECT_TRUE(aliveInReceiver);
    // Once remove() has returned, no copy of the arguments may be left holding the item, so it is
    // gone.
    EXPECT_TRUE(watched.isNull());
}
