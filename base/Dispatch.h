// Hands a call to the thread of a QObject and drops it when that object no longer exists.
// Results computed on worker threads reach their QObjects this way.
//
// The target object is never touched on the calling thread: its thread is recorded when the
// callable is made (executableInContextThread, on a thread where the object is known to be
// alive), the call is posted to a relay object that lives on that thread for as long as the
// thread runs, and the guarded pointer is tested only there, right before the call. A call for an
// object deleted in the meantime is dropped; a call for a thread that has finished is dropped.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

class QThread;

namespace Base::Dispatch {

namespace detail {

// Queues `call` on `thread`; there, `call` runs only while `context` still exists.
void post(QThread* thread, QPointer<QObject> context, std::function<void()> call);
QThread* threadOf(const QPointer<QObject>& context);

}  // namespace detail

// Queues the callable on the context's thread; it runs there only if the context is still alive.
// Nothing is queued when the context is already gone. Queued even from the context's own thread.
// The context's thread is read here: call this where the context cannot be deleted concurrently
// (its own thread); worker threads use the callable of executableInContextThread instead.
template <typename Callable>
void executeInContextThread(QPointer<QObject> context, Callable&& callable) {
    QThread* thread = detail::threadOf(context);
    if (!thread) return;
    detail::post(thread, std::move(context), std::function<void()>(std::forward<Callable>(callable)));
}

// A copyable callable that may be called with any arguments on any thread: it copies the
// arguments and queues the bound call on the context's thread, where it runs only while the
// context is alive. Make it where the context is alive (usually on the context's own thread).
template <typename Callable>
auto executableInContextThread(QObject* context, Callable&& callable) {
    QPointer<QObject> guard(context);
    QThread* thread = detail::threadOf(guard);
    return [guard, thread, callable = std::decay_t<Callable>(std::forward<Callable>(callable))](auto&&... arguments) {
        if (!thread) return;
        detail::post(thread, guard,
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
