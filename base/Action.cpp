/*
 * Lets a command run its handler only while its flag is set.
 */
#include "base/Action.h"

namespace Base {

Action::Action(QObject* parent) : QObject(parent) {}

void Action::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    emit enabledChanged();
}

void Action::trigger() {
    if (!enabled_) return;
    // An empty std::function would throw if called; triggered() still goes out.
    if (handler_) handler_();
    emit triggered();
}

}  // namespace Base
