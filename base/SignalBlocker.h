// Blocks an object's signals for a scope. The destructor always unblocks, also when the object
// was already blocked before the guard: callers rely on a guarded write leaving signals on.
#pragma once

#include <QObject>
#include <QPointer>

namespace Base {

class SignalBlocker {
public:
    explicit SignalBlocker(QObject* object) : object_(object) {
        if (object_) object_->blockSignals(true);
    }
    virtual ~SignalBlocker() {
        if (object_) object_->blockSignals(false);
    }
    SignalBlocker(const SignalBlocker&) = delete;
    SignalBlocker& operator=(const SignalBlocker&) = delete;

private:
    QPointer<QObject> object_;
};

}  // namespace Base
