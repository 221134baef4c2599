// Whether the internet is reachable, with a signal for every change the system reports. The
// desktop side is Qt's network information back end (NetworkManager over D-Bus, or the kernel's
// netlink routes).
#pragma once

#include "base/SafeSingleton.h"

#include <QList>
#include <QString>

namespace Base {

class NetworkReachability : public SafeSingletonWithArgs<NetworkReachability> {
    Q_OBJECT
    Q_PROPERTY(bool reachable READ isReachable NOTIFY reachableChanged)
public:
    // The hosts are not used on this desktop: reachability is that of the default route.
    explicit NetworkReachability(const QList<QString>& hosts = {});
    ~NetworkReachability() override;

    virtual bool isReachable() const;
    Q_INVOKABLE virtual void checkNow() {}

    // Makes the given object the process-wide instance, replacing an earlier one.
    static void initializeWith(NetworkReachability* reachability) { holder() = reachability; }

signals:
    void reachableChanged();
    void reachableUpdated();
};

}  // namespace Base
