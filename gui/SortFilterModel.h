// A proxy model that filters and sorts a list model whose rows carry an object in the "object"
// role (NotifyListModel). It owns observable lists of filters and sorters that QML can show: the
// switch filters and the other filters as two views of the filter list, the sorters as a model
// from which one is selected. A row passes when every enabled filter accepts its object.
#pragma once

#include "base/NotifyListModel.h"

#include <QSharedPointer>
#include <QSortFilterProxyModel>

namespace Gui {

class Filter;

// The switch filters of a filter list model.
class BasicFilters : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

// Every filter of a filter list model that is no switch filter.
class AdvancedFilters : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

class SortFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(Gui::BasicFilters* filters READ basicFilters CONSTANT)
    Q_PROPERTY(Gui::AdvancedFilters* advancedFilters READ advancedFilters CONSTANT)
    Q_PROPERTY(Base::NotifyListModel* sorters READ sorters CONSTANT)
    Q_PROPERTY(int filtersCount READ filtersCount NOTIFY filtersCountChanged)
    Q_PROPERTY(int sortersCount READ sortersCount NOTIFY sortersCountChanged)
    Q_PROPERTY(int selectedSorterIndex READ selectedSorterIndex WRITE setSelectedSorterIndex NOTIFY selectedSorterIndexChanged)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(int filtersEnabledCount READ filtersEnabledCount NOTIFY filtersChanged)
    Q_PROPERTY(bool resetAvailable READ isResetAvailable NOTIFY filtersChanged)
public:
    explicit SortFilterModel(QObject* parent = nullptr);
    ~SortFilterModel() override;

    // Entries are Gui::Filter objects; whoever adds one connects it with connectFilter.
    Base::NotifyList* filterList() const { return filterList_; }
    // Entries are Gui::Sorter objects.
    Base::NotifyList* sorterList() const { return sorterList_; }

    BasicFilters* basicFilters() const { return basicFilters_; }
    AdvancedFilters* advancedFilters() const { return advancedFilters_; }
    Base::NotifyListModel* sorters() const { return sorterListModel_; }
    int filtersCount() const;
    int sortersCount() const;
    int filtersEnabledCount() const;

    int selectedSorterIndex() const { return selectedSorterIndex_; }
    // Negative values and the current value are ignored; no upper bound is enforced.
    void setSelectedSorterIndex(int index);
    // -1 when the index lies outside the sorter list or the sorter has no key.
    int selectedSorterKey() const;
    void setSortOrder(Qt::SortOrder order);

    virtual bool isResetAvailable() const;
    // Every filter off, the first sorter, ascending.
    Q_INVOKABLE virtual void reset();
    virtual void connectFilter(const QSharedPointer<Gui::Filter>& filter);
    virtual void disconnectFilter(const QSharedPointer<Gui::Filter>& filter);

signals:
    void filtersCountChanged();
    void sortersCountChanged();
    void selectedSorterIndexChanged();
    void sortOrderChanged();
    void filtersChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

    virtual bool customFilter(QObject* object) const;
    virtual bool defaultSorting(const QModelIndex& left, const QModelIndex& right) const;
    virtual void sorterChanged() {}
    virtual void sortOrderWasChanged() {}

protected slots:
    virtual void filtersHaveChanged();

private:
    void applySorterIndex(int index);
    void applySortOrder(Qt::SortOrder order);

    Base::NotifyList* filterList_;
    Base::NotifyListModel* filterListModel_;
    Base::NotifyList* sorterList_;
    Base::NotifyListModel* sorterListModel_;
    BasicFilters* basicFilters_;
    AdvancedFilters* advancedFilters_;
    int selectedSorterIndex_ = -1;
};

}  // namespace Gui
