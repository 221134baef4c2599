/*
 * Filters and sorts the rows of a source model by asking the Filter and Sorter objects kept in two
 * lists. A change in a connected filter arrives in filtersHaveChanged, which refilters; a new
 * sorter or order goes through applySorterIndex or applySortOrder, which sort again. The proxy
 * then calls back filterAcceptsRow and lessThan, and both read the lists and the selected index
 * afresh. Subclasses add their own rules through customFilter, defaultSorting and the two change
 * hooks.
 */
#include "gui/SortFilterModel.h"

#include "gui/Filter.h"

#include "base/NotifyList.h"
#include "base/NotifyListModel.h"

namespace Gui {

namespace {

constexpr int objectRole = Base::NotifyListModel::ObjectRole;

// Gives null for a missing model, an invalid index or a role that holds no QObject, so callers
// have to expect null.
QObject* rowObject(const QAbstractItemModel* model, int row, const QModelIndex& parent) {
    if (!model) return nullptr;
    return model->index(row, 0, parent).data(objectRole).value<QObject*>();
}

// False also for a row whose object is no Filter, so such a row lands in AdvancedFilters, which
// negates this test.
bool isSwitchFilter(const QAbstractItemModel* model, int row, const QModelIndex& parent) {
    const auto* filter = qobject_cast<Filter*>(rowObject(model, row, parent));
    return filter && filter->type() == SwitchFilter::Type;
}

Filter* filterAt(const Base::NotifyList* list, int index) { return qobject_cast<Filter*>(list->at(index).data()); }

}  // namespace

bool BasicFilters::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return isSwitchFilter(sourceModel(), sourceRow, sourceParent);
}

bool AdvancedFilters::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return !isSwitchFilter(sourceModel(), sourceRow, sourceParent);
}

SortFilterModel::SortFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent),
      filterList_(new Base::NotifyList),
      filterListModel_(new Base::NotifyListModel(filterList_, {})),
      sorterList_(new Base::NotifyList),
      sorterListModel_(new Base::NotifyListModel(sorterList_, {})),
      basicFilters_(new BasicFilters),
      advancedFilters_(new AdvancedFilters) {
    basicFilters_->setSourceModel(filterListModel_);
    advancedFilters_->setSourceModel(filterListModel_);
    basicFilters_->invalidate();
    advancedFilters_->invalidate();
    // QSortFilterProxyModel builds its row mapping lazily; asking for the row count makes both
    // proxies build it now.
    basicFilters_->rowCount();
    advancedFilters_->rowCount();
}

SortFilterModel::~SortFilterModel() {
    // The entries are shared pointers, so a filter may outlive the model and is disconnected
    // first.
    for (const QSharedPointer<QObject>& entry : *filterList_) {
        const QSharedPointer<Filter> filter = entry.objectCast<Filter>();
        if (filter) disconnectFilter(filter);
    }
    // Each proxy goes before its source model, and each list model before the list it was made
    // with.
    delete advancedFilters_;
    delete basicFilters_;
    delete sorterListModel_;
    delete sorterList_;
    delete filterListModel_;
    delete filterList_;
}

int SortFilterModel::filtersCount() const { return filterList_->count(); }

int SortFilterModel::sortersCount() const { return sorterList_->count(); }

int SortFilterModel::filtersEnabledCount() const {
    int count = 0;
    for (int i = 0; i < filterList_->count(); ++i) {
        const Filter* filter = filterAt(filterList_, i);
        if (filter && filter->isEnabled()) ++count;
    }
    return count;
}

bool SortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    QObject* object = rowObject(sourceModel(), sourceRow, sourceParent);
    for (int i = 0; i < filterList_->count(); ++i) {
        const Filter* filter = filterAt(filterList_, i);
        // One refusal by an enabled filter ends the test, so customFilter is asked only about rows
        // that passed all of them.
        if (filter && filter->isEnabled() && !filter->filter(object)) return false;
    }
    return customFilter(object);
}

bool SortFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    QObject* leftObject = left.data(objectRole).value<QObject*>();
    QObject* rightObject = right.data(objectRole).value<QObject*>();
    // A sorter needs both objects; without them the source row order decides.
    if (!leftObject || !rightObject) return left.row() < right.row();
    if (selectedSorterIndex_ >= 0 && selectedSorterIndex_ < sorterList_->count()) {
        if (const auto* sorter = qobject_cast<Sorter*>(sorterList_->at(selectedSorterIndex_).data())) {
            return sorter->lessThen(leftObject, rightObject);
        }
    }
    return defaultSorting(left, right);
}

bool SortFilterModel::customFilter(QObject*) const { return true; }

bool SortFilterModel::defaultSorting(const QModelIndex& left, const QModelIndex& right) const { return left.row() < right.row(); }

void SortFilterModel::applySorterIndex(int index) {
    selectedSorterIndex_ = index;
    emit selectedSorterIndexChanged();
    emit filtersChanged();
    sorterChanged();
    sort(0, sortOrder());
    // sort() can return early when column and order are the same as before, so this is what makes
    // a new sorter take effect.
    invalidate();
}

void SortFilterModel::applySortOrder(Qt::SortOrder order) {
    // Comes before the signals because sortOrder() reads the order stored by sort(), and handlers
    // are to see the new value.
    sort(0, order);
    emit sortOrderChanged();
    emit filtersChanged();
    sortOrderWasChanged();
    invalidate();
}

void SortFilterModel::setSelectedSorterIndex(int index) {
    if (index < 0 || index == selectedSorterIndex_) return;
    applySorterIndex(index);
}

int SortFilterModel::selectedSorterKey() const {
    if (selectedSorterIndex_ < 0 || selectedSorterIndex_ >= sorterList_->count()) return -1;
    const auto* sorter = qobject_cast<Sorter*>(sorterList_->at(selectedSorterIndex_).data());
    return sorter && sorter->key() ? *sorter->key() : -1;
}

void SortFilterModel::setSortOrder(Qt::SortOrder order) {
    if (order == sortOrder()) return;
    applySortOrder(order);
}

bool SortFilterModel::isResetAvailable() const {
    if (filtersEnabledCount() > 0) return true;
    // The starting index -1 counts as unchanged, just like 0.
    if (!sorterList_->isEmpty() && selectedSorterIndex_ > 0) return true;
    return sortOrder() == Qt::DescendingOrder;
}

void SortFilterModel::reset() {
    for (int i = 0; i < filterList_->count(); ++i) {
        if (Filter* filter = filterAt(filterList_, i)) filter->reset();
    }
    // Moves -1 to 0 as well, even with an empty sorter list; lessThan then finds the index out of
    // range and uses defaultSorting.
    if (selectedSorterIndex_ != 0) applySorterIndex(0);
    if (sortOrder() == Qt::DescendingOrder) applySortOrder(Qt::AscendingOrder);
}

void SortFilterModel::connectFilter(const QSharedPointer<Filter>& filter) {
    // UniqueConnection keeps a filter that is connected twice from refiltering twice per change.
    if (filter) connect(filter.data(), &Filter::filterChanged, this, &SortFilterModel::filtersHaveChanged, Qt::UniqueConnection);
}

void SortFilterModel::disconnectFilter(const QSharedPointer<Filter>& filter) {
    if (filter) disconnect(filter.data(), &Filter::filterChanged, this, &SortFilterModel::filtersHaveChanged);
}

void SortFilterModel::filtersHaveChanged() {
    emit filtersChanged();
    // Refiltering is enough here, since neither the selected sorter nor the sort order has
    // changed.
    invalidateFilter();
}

}  // namespace Gui
