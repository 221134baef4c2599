/*
 * Moves the index only through setIndex(), which checks the range and signals after storing, so
 * handlers read the new state.
 */
#include "gui/ListModelWithIndex.h"

namespace Gui {

ListModelWithIndex::ListModelWithIndex(const QVariantList& list) : list_(list) {}

ListModelWithIndex::~ListModelWithIndex() = default;

void ListModelWithIndex::setIndex(int index) {
    if (index < -1) return;
    if (index == index_ || index >= list_.size()) return;
    const int previous = index_;
    index_ = index;
    emit indexChanged(previous);
    emit valueChanged();
}

QVariant ListModelWithIndex::value() const {
    // The upper check matters while setList() runs: the list is already replaced but the index
    // still belongs to the old one.
    if (index_ < 0 || index_ >= list_.size()) return {};
    return list_.at(index_);
}

QStringList ListModelWithIndex::list() const {
    QStringList texts;
    texts.reserve(list_.size());
    for (const QVariant& element : list_) texts.append(element.toString());
    return texts;
}

void ListModelWithIndex::setValue(const QVariant& value) { setIndex(list_.indexOf(value)); }

void ListModelWithIndex::setList(const QVariantList& list, int index) {
    const QVariant before = value();
    list_ = list;
    emit listChanged();
    emit variantListChanged();
    if (list_.isEmpty()) index = -1;
    setIndex(index);
    // Covers an index that stays put while its element changes: going from [a, b] to [c, b] at
    // index 0, setIndex() returns early without a signal.
    if (value() != before) emit valueChanged();
}

}  // namespace Gui
