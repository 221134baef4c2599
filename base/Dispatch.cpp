// One relay object per thread that receives dispatched calls. A relay is made on first use for
// its thread, lives there until the thread finishes, and is found through a registry under a
// mutex, so a worker never posts to a relay that is being deleted.
#include "base/Dispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <atomic>
#include <unordered_map>

namespace Base::Dispatch::detail {

namespace {

// One queued call; its guarded pointer is tested only on the context's own thread.
class CallEvent : public QEvent {
public:
    static Type callType() {
        static const Type type = Type(QEvent::registerEventType());
        return type;
    }

    CallEvent(QPointer<QObject> context, std::function<void()> call)
        : QEvent(callType()), context_(std::move(context)), call_(std::move(call)) {}

    void run() {
        if (context_) call_();
    }

private:
    QPointer<QObject> context_;
    std::function<void()> call_;
};

// Receives the calls of one thread. A posting thread publishes each call with a release on
// `published` that the relay acquires before it reads an event: the hand-over is then explicit
// here rather than left to the event queue's locks inside Qt, which thread checkers cannot see.
class Relay : public QObject {
public:
    using QObject::QObject;
    ~Relay() override { published.load(std::memory_order_acquire); }

    bool event(QEvent* event) override {
        published.load(std::memory_order_acquire);
        if (event->type() != CallEvent::callType()) return QObject::event(event);
        static_cast<CallEvent*>(event)->run();
        return true;
    }

    std::atomic<unsigned> published{0};
};

struct Registry {
    QMutex mutex;
    std::unordered_map<QThread*, Relay*> relays;
};

Registry& registry() {
    // Never destroyed: dispatches may still arrive while static objects are destroyed.
    static Registry* instance = new Registry;
    return *instance;
}

// Called with the registry locked.
Relay* relayFor(Registry& reg, QThread* thread, bool create) {
    auto found = reg.relays.find(thread);
    if (found != reg.relays.end()) return found->second;
    if (!create) return nullptr;
    auto* relay = new Relay;
    relay->moveToThread(thread);
    reg.relays.emplace(thread, relay);
    // finished() is emitted from the finishing thread itself, the relay's own thread; the main
    // thread never finishes, and its relay stays for the life of the process.
    QObject::connect(thread, &QThread::finished, relay, [thread] {
        Registry& reg = registry();
        QMutexLocker lock(&reg.mutex);
        auto entry = reg.relays.find(thread);
        if (entry == reg.relays.end()) return;
        // Deleted once the finishing thread processes its deferred deletions; no post finds it now.
        entry->second->deleteLater();
        reg.relays.erase(entry);
    }, Qt::DirectConnection);
    return relay;
}

}  // namespace

QThread* threadOf(const QPointer<QObject>& context) {
    QObject* object = context.data();
    if (!object) return nullptr;
    QThread* thread = object->thread();
    if (!thread) return nullptr;
    // Make the relay now, while the thread is certainly alive and known.
    Registry& reg = registry();
    QMutexLocker lock(&reg.mutex);
    relayFor(reg, thread, true);
    return thread;
}

void post(QThread* thread, QPointer<QObject> context, std::function<void()> call) {
    Registry& reg = registry();
    QMutexLocker lock(&reg.mutex);
    Relay* relay = relayFor(reg, thread, false);
    if (!relay) return;  // the thread has finished
    auto* event = new CallEvent(std::move(context), std::move(call));
    relay->published.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(relay, event);
}

}  // namespace Base::Dispatch::detail
