// SortFilterModel over a NotifyListModel: filters, sorters, order and reset, checked by Qt's model
// tester while they change.
#include "gui/Filter.h"
#include "gui/SortFilterModel.h"

#include "base/NotifyList.h"
#include "base/NotifyListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using Gui::SortFilterModel;
using Gui::Sorter;
using Gui::SwitchFilter;

namespace {

// Reads the number that the tests use to tell objects apart. An object without the property gives
// 0, and the pointer is used unchecked, so callers that may hold null test it first.
int numberOf(QObject* object) { return object->property("n").toInt(); }

// The fixture stacks the list, its list model and the model under test, so a change to `source`
// travels up to what `rows()` reads. GoogleTest builds a new fixture for each test, so filters and
// sorters never carry over.
class SortFilterModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order is neither ascending nor descending and mixes odd with even, so source order,
        // each sorting and each filter give different rows.
        for (int n : {5, 2, 8, 3, 6}) {
            auto item = QSharedPointer<QObject>::create();
            item->setProperty("n", n);
            source.append(item);
        }
        model.setSourceModel(&sourceModel);
        // Fatal mode aborts the whole test program at the first breach of the model rules, even
        // one that no expectation would notice. The tester comes after the source is set, so it
        // watches only the later changes.
        tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Appending puts the filter into the list, while `connectFilter` makes the model follow its
    // switch; a filter that is only appended needs `invalidate()` before it shows. The filter
    // comes back switched off.
    QSharedPointer<SwitchFilter> addFilter(const QString& name, std::function<bool(int)> accept, const QString& key = {}) {
        auto filter = QSharedPointer<SwitchFilter>::create(name, [accept](QObject* o) { return o && accept(numberOf(o)); }, key);
        model.filterList()->append(filter);
        model.connectFilter(filter);
        return filter;
    }

    void addSorters() {
        // The comparator works like operator<. Key 7 is arbitrary and only has to come back from
        // `selectedSorterKey()`; the second sorter gets no key, which reads as -1.
        model.sorterList()->append(QSharedPointer<Sorter>::create(
            QStringLiteral("by number"), [](QObject* a, QObject* b) { return numberOf(a) < numberOf(b); }, 7));
        // Compares remainders: for 5 and 2 it is 1 > 0, so 5 goes first. 5 and 3 tie, and so do
        // all even numbers.
        model.sorterList()->append(QSharedPointer<Sorter>::create(
            QStringLiteral("odd first"), [](QObject* a, QObject* b) { return numberOf(a) % 2 > numberOf(b) % 2; }));
    }

    QList<int> rows() const {
        QList<int> numbers;
        for (int row = 0; row < model.rowCount(); ++row) {
            // Goes through the model's public data role, as a view would. A row without an object
            // becomes -1, a number no test gives to an object.
            QObject* object = model.index(row, 0).data(Base::NotifyListModel::ObjectRole).value<QObject*>();
            numbers.append(object ? numberOf(object) : -1);
        }
        return numbers;
    }

    // Each of the next members points to the one before it. Members are destroyed in reverse, so
    // the tester goes first and the list last; keep this order.
    Base::NotifyList source;
    Base::NotifyListModel sourceModel{&source, {}};
    SortFilterModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

}  // namespace

TEST_F(SortFilterModelTest, NewModelShowsTheSourceAsItIs) {
    EXPECT_EQ(rows(), (QList<int>{5, 2, 8, 3, 6}));
    EXPECT_FALSE(model.isResetAvailable());
    EXPECT_EQ(model.selectedSorterIndex(), -1);
}

TEST_F(SortFilterModelTest, EnabledFiltersCombineAndResetShowsEverythingAgain) {
    auto even = addFilter(QStringLiteral("even"), [](int n) { return n % 2 == 0; }, QStringLiteral("even"));
    auto big = addFilter(QStringLiteral("big"), [](int n) { return n > 4; });
    EXPECT_EQ(rows().size(), 5);  // nothing enabled

    QSignalSpy changed(&model, &SortFilterModel::filtersChanged);
    even->setEnabled(true);
    // Of 5, 2, 8, 3, 6 the even ones stay, still in source order.
    EXPECT_EQ(rows(), (QList<int>{2, 8, 6}));
    EXPECT_EQ(model.filtersEnabledCount(), 1);
    EXPECT_TRUE(model.isResetAvailable());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(even->attributes(), (Gui::Filter::Attributes{{"even", "true"}}));
    EXPECT_TRUE(big->attributes().isEmpty());

    big->setEnabled(true);
    // A row must pass both filters: 2 is even but not above 4, and 5 is above 4 but odd.
    EXPECT_EQ(rows(), (QList<int>{8, 6}));

    // Source changes pass through the filters.
    auto item = QSharedPointer<QObject>::create();
    // The number is set before the object enters the list, so the filters find it when the new row
    // arrives.
    item->setProperty("n", 10);
    source.prepend(item);
    EXPECT_EQ(rows(), (QList<int>{10, 8, 6}));

    model.reset();
    EXPECT_EQ(model.filtersEnabledCount(), 0);
    // Without sorters the selected first sorter falls back to the source order.
    EXPECT_EQ(model.selectedSorterIndex(), 0);
    EXPECT_EQ(rows(), (QList<int>{10, 5, 2, 8, 3, 6}));
}

TEST_F(SortFilterModelTest, SortersOrderAndKeys) {
    addSorters();
    QSignalSpy index(&model, &SortFilterModel::selectedSorterIndexChanged);
    model.setSelectedSorterIndex(-5);
    EXPECT_EQ(index.count(), 0);

    model.setSelectedSorterIndex(0);
    EXPECT_EQ(rows(), (QList<int>{2, 3, 5, 6, 8}));
    EXPECT_EQ(model.selectedSorterKey(), 7);
    // The first sorter in ascending order is the state that `reset()` returns to, so there is
    // nothing to reset.
    EXPECT_FALSE(model.isResetAvailable());
    // Selecting the same sorter again must not signal, so the count stays at one.
    model.setSelectedSorterIndex(0);
    EXPECT_EQ(index.count(), 1);

    model.setSortOrder(Qt::DescendingOrder);
    EXPECT_EQ(rows(), (QList<int>{8, 6, 5, 3, 2}));
    EXPECT_TRUE(model.isResetAvailable());
    model.setSortOrder(Qt::AscendingOrder);

    model.setSelectedSorterIndex(1);
    EXPECT_TRUE(model.isResetAvailable());
    EXPECT_EQ(model.selectedSorterKey(), -1);  // no key
    const QList<int> oddFirst = rows();
    // Only the parity is checked, since the sorter leaves the order among equals open. The two odd
    // numbers, 5 and 3, take rows 0 and 1.
    for (int i = 0; i < oddFirst.size(); ++i) EXPECT_EQ(oddFirst[i] % 2, i < 2 ? 1 : 0) << i;

    // Beyond the sorters: stored, rows fall back to the source order.
    model.setSelectedSorterIndex(9);
    EXPECT_EQ(model.selectedSorterIndex(), 9);
    EXPECT_EQ(model.selectedSorterKey(), -1);
    EXPECT_EQ(rows(), (QList<int>{5, 2, 8, 3, 6}));

    model.setSortOrder(Qt::DescendingOrder);
    model.reset();
    EXPECT_EQ(model.selectedSorterIndex(), 0);
    EXPECT_EQ(model.sortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(rows(), (QList<int>{2, 3, 5, 6, 8}));
    EXPECT_FALSE(model.isResetAvailable());
}

TEST_F(SortFilterModelTest, RowsWithoutAnObjectSortByPosition) {
    addSorters();
    // The sorter passes its objects to `numberOf` unchecked, so the model must order this row
    // without calling the sorter on null.
    source.insert(1, QSharedPointer<QObject>());
    model.setSelectedSorterIndex(0);
    EXPECT_EQ(model.rowCount(), 6);
    int empty = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (!model.index(row, 0).data(Base::NotifyListModel::ObjectRole).value<QObject*>()) ++empty;
    }
    EXPECT_EQ(empty, 1);
}

TEST_F(SortFilterModelTest, FilterViewsSplitSwitchFiltersFromTheRest) {
    // A filter that is not a `SwitchFilter` and cannot be turned off, which puts it in the
    // advanced view.
    class RangeFilter : public Gui::Filter {
    public:
        RangeFilter() : Gui::Filter(QStringLiteral("range"), QString()) {}
        QString type() const override { return QStringLiteral("range"); }
        bool isEnabled() const override { return true; }
        bool filter(QObject* object) const override { return object && numberOf(object) < 6; }
        void reset() override {}
        Attributes attributes() const override { return {}; }
    };
    addFilter(QStringLiteral("even"), [](int n) { return n % 2 == 0; });
    auto range = QSharedPointer<RangeFilter>::create();
    // Appended without `connectFilter`, which is why the rows are filtered again by hand below.
    model.filterList()->append(range);
    addFilter(QStringLiteral("big"), [](int n) { return n > 4; });

    EXPECT_EQ(model.basicFilters()->rowCount(), 2);
    EXPECT_EQ(model.advancedFilters()->rowCount(), 1);
    // The range filter is second in the full list but row 0 here, as each view numbers its own
    // rows.
    EXPECT_EQ(model.advancedFilters()->index(0, 0).data(Base::NotifyListModel::ObjectRole).value<QObject*>(), range.data());
    EXPECT_EQ(model.filtersCount(), 3);
    // The always-enabled advanced filter applies once the model filters again.
    model.invalidate();
    // Both switch filters are off, so only the range filter decides: 8 and 6 are not below 6.
    EXPECT_EQ(rows(), (QList<int>{5, 2, 3}));
    EXPECT_EQ(model.filtersEnabledCount(), 1);
}
