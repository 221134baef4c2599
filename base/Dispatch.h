// Hands a call to the thread of a QObject and drops it when that object no longer exists.
// Results computed on worker threads reach their QObjects this way.
//
// A call is posted to the context object itself, so it is delivered on whatever thread the object
// lives on when the call runs: an object moved to another thread gets its later calls there, and
// calls for an object on a stopped thread wait in that thread's queue until it runs again. Qt
// drops the calls still queued for an object when it is deleted. The object is never touched on a
// worker while it may be deleted: each context has an anchor that its destruction clears under a
// lock, and a worker posts only under that lock while the anchor still holds the object.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Base::Dispatch {

namespace detail {

class Anchor;

// The anchor of a live context object; call it where the object cannot be deleted meanwhile.
std::shared_ptr<Anchor> anchorOf(QObject* context);
// Queues `call` for the anchored object, unless the object is gone; thread-safe.
void post(const std::shared_ptr<Anchor>& anchor, std::function<void()> call);

}  // namespace detail

// Queues the callable on the context's thread; it runs there only if the context is still alive.
// Nothing is queued when the context is already gone. Queued even from the context's own thread.
// Call this where the context cannot be deleted concurrently (its own thread); worker threads use
// the callable of executableInContextThread instead.
template <typename Callable>
void executeInContextThread(QPointer<QObject> context, Callable&& callable) {
    QObject* object = context.data();
    if (!object) return;
    detail::post(detail::anchorOf(object), std::function<void()>(std::forward<Callable>(callable)));
}

// A copyable callable that may be called with any arguments on any thread: it copies the
// arguments and queues the bound call on the thread the context lives on at that moment, where it
// runs only while the context is alive. Make it where the context is alive (usually on the
// context's own thread).
template <typename Callable>
auto executableInContextThread(QObject* context, Callable&& callable) {
    std::shared_ptr<detail::Anchor> anchor = context ? detail::anchorOf(context) : nullptr;
    return [anchor, callable = std::decay_t<Callable>(std::forward<Callable>(callable))](auto&&... arguments) {
        if (!anchor) return;
        detail::post(anchor,
                     [callable, bound = std::make_tuple(std::decay_t<decltype(arguments)>(arguments)...)]() mutable {
                         std::apply(callable, std::move(bound));
                     });
    };
}

// A callable that calls the member function on the object with the arguments it is given.
template <typename T, typename Result, typename Class, typename... Parameters>
auto bind(Result (Class::*member)(Parameters...), T* object) {
    return [member, object](auto&&... arguments) {
        return (object->*member)(std::forward<decltype(arguments)>(arguments)...);
    };
}

template <typename T, typename Result, typename Class, typename... Parameters>
auto bind(Result (Class::*member)(Parameters...) const, T* object) {
    return [member, object](auto&&... arguments) {
        return (object->*member)(std::forward<decltype(arguments)>(arguments)...);
    };
}

}  // namespace Base::Dispatch
