/*
 * Switch filters and sorters change state the same way: a new flag is stored first and then
 * signalled, while an equal one ends the call without a signal. That stops a binding from looping
 * when it writes back the value it just read.
 */
#include "gui/Filter.h"

namespace Gui {

Filter::Filter(const QString& name, const QString& key, QObject* parent) : QObject(parent), name_(name) {
    if (!key.isEmpty()) key_ = key;
}

const QString SwitchFilter::Type = QStringLiteral("switchfilter");

SwitchFilter::SwitchFilter(const QString& name, Predicate predicate, const QString& key, QObject* parent)
    : Filter(name, key, parent), predicate_(std::move(predicate)) {}

void SwitchFilter::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    emit filterChanged();
}

void SwitchFilter::reset() { setEnabled(false); }

Filter::Attributes SwitchFilter::attributes() const {
    // The key serves as the name in the pair, so a filter without one has nothing to report.
    if (!key()) return {};
    return {{key()->toStdString(), enabled_ ? "true" : "false"}};
}

Sorter::Sorter(const QString& name, Comparison comparison, std::optional<int> key, QObject* parent)
    : QObject(parent), name_(name), comparison_(std::move(comparison)), key_(key) {}

void Sorter::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    emit sorterChanged();
}

}  // namespace Gui
