// The anchors of dispatch contexts: one per live context object, found through a registry and
// cleared by the object's destruction, so that no worker posts to an object being deleted.
#include "base/Dispatch.h"

#include <QMetaObject>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace Base::Dispatch::detail {

class Anchor {
public:
    explicit Anchor(QObject* object) : object_(object) {}

    // Posts under the lock that the object's destruction takes first: the object is alive here.
    void post(std::function<void()> call, const std::shared_ptr<Anchor>& self) {
        std::lock_guard lock(mutex_);
        if (!object_) return;
        published_.fetch_add(1, std::memory_order_release);
        QMetaObject::invokeMethod(object_, Call{self, std::move(call)}, Qt::QueuedConnection);
    }

    void clear() {
        std::lock_guard lock(mutex_);
        object_ = nullptr;
    }

    bool alive() {
        std::lock_guard lock(mutex_);
        return object_ != nullptr;
    }

private:
    // The queued call. A posting thread publishes each call with a release that the receiving side
    // acquires before it runs or destroys the call: the hand-over is then explicit here rather
    // than left to the event queue's locks inside Qt, which thread checkers cannot see.
    struct Call {
        std::shared_ptr<Anchor> anchor;
        std::function<void()> call;

        Call(std::shared_ptr<Anchor> a, std::function<void()> c) : anchor(std::move(a)), call(std::move(c)) {}
        Call(const Call& other) : anchor(other.anchor), call(other.call) { acquire(); }
        Call(Call&& other) noexcept : anchor(std::move(other.anchor)), call(std::move(other.call)) {}
        Call& operator=(const Call&) = delete;
        Call& operator=(Call&&) = delete;
        ~Call() { acquire(); }

        void acquire() const {
            if (anchor) anchor->published_.load(std::memory_order_acquire);
        }
        void operator()() {
            acquire();
            if (anchor && anchor->alive()) call();
        }
    };

    std::mutex mutex_;
    QObject* object_;
    std::atomic<unsigned> published_{0};
};

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<const QObject*, std::shared_ptr<Anchor>> anchors;
};

Registry& registry() {
    // Never destroyed: objects may still be deleted while static objects are destroyed.
    static Registry* instance = new Registry;
    return *instance;
}

}  // namespace

std::shared_ptr<Anchor> anchorOf(QObject* context) {
    Registry& reg = registry();
    {
        std::lock_guard lock(reg.mutex);
        auto found = reg.anchors.find(context);
        if (found != reg.anchors.end()) return found->second;
    }
    // Connected outside the registry's lock: the destruction handler takes that lock.
    auto anchor = std::make_shared<Anchor>(context);
    QObject::connect(context, &QObject::destroyed, [anchor, context] {
        anchor->clear();
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        auto entry = reg.anchors.find(context);
        if (entry != reg.anchors.end() && entry->second == anchor) reg.anchors.erase(entry);
    });
    std::lock_guard lock(reg.mutex);
    // Two threads may make an anchor for one object at once; the first one stays registered and
    // the other serves the callables made with it (each is cleared by the object's destruction).
    return reg.anchors.emplace(context, anchor).first->second;
}

void post(const std::shared_ptr<Anchor>& anchor, std::function<void()> call) {
    if (anchor) anchor->post(std::move(call), anchor);
}

}  // namespace Base::Dispatch::detail
