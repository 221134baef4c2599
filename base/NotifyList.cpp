/*
 * Keeps the entries and wraps each change made through its methods in two signals. Every mutator
 * works out the indexes and the old and new entries first and then goes through change, which
 * emits listAboutToBeChanged, applies the edit and emits listChanged with equal values. Listeners
 * can therefore pair the two signals, and calls that would change nothing mostly return before
 * either is sent.
 */
#include "base/NotifyList.h"

namespace Base {

NotifyList::NotifyList(QObject* parent) : QObject(parent) {}

// Arguments are evaluated before apply runs, so they describe the list as it was: appending two
// entries to a list of three reports index 3 in both signals.
template <typename Change>
void NotifyList::change(ListChangedSignalArgs::Action action, int index, const Items& items, int oldIndex,
                        const Items& oldItems, Change&& apply) {
    emit listAboutToBeChanged(ListChangedSignalArgs(this, action, index, items, oldIndex, oldItems));
    apply();
    emit listChanged(ListChangedSignalArgs(this, action, index, items, oldIndex, oldItems));
}

void NotifyList::append(const Items& items) {
    if (items.isEmpty()) return;
    change(ListChangedSignalArgs::Add, count(), items, -1, {}, [&] { items_.append(items); });
}

void NotifyList::append(const QSharedPointer<QObject>& item) {
    change(ListChangedSignalArgs::Add, count(), {item}, -1, {}, [&] { items_.append(item); });
}

void NotifyList::prepend(const Items& items) {
    if (items.isEmpty()) return;
    // Keeps the given order: prepending x, y to a gives x, y, a.
    change(ListChangedSignalArgs::Add, 0, items, -1, {}, [&] { items_ = items + items_; });
}

void NotifyList::prepend(const QSharedPointer<QObject>& item) {
    change(ListChangedSignalArgs::Add, 0, {item}, -1, {}, [&] { items_.prepend(item); });
}

void NotifyList::insert(int index, const QSharedPointer<QObject>& item) {
    change(ListChangedSignalArgs::Add, index, {item}, -1, {}, [&] { items_.insert(index, item); });
}

void NotifyList::replace(int index, const QSharedPointer<QObject>& item) {
    const Items old{items_.at(index)};
    change(ListChangedSignalArgs::Replace, index, {item}, index, old, [&] { items_.replace(index, item); });
}

void NotifyList::remove(int index) {
    // This copy holds a strong reference, so the removed object outlives the second signal and
    // listeners can still disconnect from it.
    const Items old{items_.at(index)};
    change(ListChangedSignalArgs::Remove, -1, {}, index, old, [&] { items_.removeAt(index); });
}

NotifyList::iterator NotifyList::erase(iterator pos) {
    if (pos == items_.end()) return pos;
    const int index = int(pos - items_.begin());
    remove(index);
    // Removal invalidates pos, so the iterator is rebuilt from the index; it now points at the
    // entry that followed, or at end().
    return items_.begin() + index;
}

void NotifyList::move(int from, int to) {
    if (from == to || qMin(from, to) < 0 || qMax(from, to) >= count()) return;
    const Items item{items_.at(from)};
    // The target is the final position: moving 1 to 3 in a, b, c, d gives a, c, d, b.
    change(ListChangedSignalArgs::Move, to, item, from, item, [&] { items_.move(from, to); });
}

void NotifyList::swap(int i, int j) {
    if (i == j) return;
    // The new entry at j is the one from i, and the old entry is the one j held before; both are
    // read before the exchange.
    change(ListChangedSignalArgs::Swap, j, {items_.at(i)}, i, {items_.at(j)}, [&] { items_.swapItemsAt(i, j); });
}

void NotifyList::clear() {
    if (items_.isEmpty()) return;
    // The whole content is copied so that listeners can release every entry after the list is
    // empty.
    const Items old = items_;
    change(ListChangedSignalArgs::Clear, -1, {}, -1, old, [&] { items_.clear(); });
}

QSharedPointer<QObject> NotifyList::at(int index) const {
    if (index < 0 || index >= count()) return {};
    return items_.at(index);
}

int NotifyList::indexOf(const QObject* object, int from) const {
    // Compares addresses, so a null object finds the first null entry; a negative from starts at
    // 0.
    for (int i = qMax(from, 0); i < count(); ++i) {
        if (items_.at(i).data() == object) return i;
    }
    return -1;
}

int NotifyList::indexOf(const QSharedPointer<QObject>& item, int from) const { return indexOf(item.data(), from); }

}  // namespace Base
