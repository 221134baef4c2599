/*
 * Reports the reachability that Qt's network information gives and turns its change signal into
 * this object's two signals. Without a back end the object still works, but isReachable stays
 * false and nothing is emitted.
 */
#include "base/NetworkReachability.h"

#include "base/Dispatch.h"

#include <QCoreApplication>
#include <QNetworkInformation>

namespace Base {

NetworkReachability::NetworkReachability(const QList<QString>&) {
    // instance() is null until a back end has been loaded, so it is asked for again afterwards.
    if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
    QNetworkInformation* information = QNetworkInformation::instance();
    if (!information) return;
    QPointer<NetworkReachability> self(this);
    auto report = Dispatch::executableInContextThread(QCoreApplication::instance(), [self] {
        // The guarded pointer turns a report that runs after this object's destruction into a
        // no-op.
        if (!self) return;
        emit self->reachableChanged();
        emit self->reachableUpdated();
    });
    connect(information, &QNetworkInformation::reachabilityChanged, this, [report] { report(); });
}

NetworkReachability::~NetworkReachability() = default;

bool NetworkReachability::isReachable() const {
    QNetworkInformation* information = QNetworkInformation::instance();
    return information && information->reachability() == QNetworkInformation::Reachability::Online;
}

}  // namespace Base
