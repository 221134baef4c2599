// The command object view models hand to QML: a button binds to `enabled` and calls trigger().
#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace Base {

class Action : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY enabledChanged)
public:
    explicit Action(QObject* parent = nullptr);
    template <typename Handler, typename = std::enable_if_t<std::is_invocable_v<Handler&>>>
    explicit Action(Handler&& handler, QObject* parent = nullptr)
        : QObject(parent), handler_(std::forward<Handler>(handler)) {}

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

public slots:
    // Runs the handler, then emits triggered(); does nothing at all while disabled.
    void trigger();

signals:
    void enabledChanged();
    void triggered();

private:
    bool enabled_ = true;
    std::function<void()> handler_;
};

}  // namespace Base
