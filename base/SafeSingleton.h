// Base templates of process-wide QObject services. The service class derives from the template
// instantiated on itself. Readers get the service through a guarded pointer, so they see null once
// it is gone; the service is deleted by a Qt post-routine when the application object is
// destroyed, before static destruction, and is never made a second time by instance().
//
// Creation, use and deletion of a service belong to the main thread; only the first construction
// of the holders is thread-safe.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include "velmora/core/MakeSharedHelper.h"

#include <utility>

namespace Base {

template <typename T>
class SafeSingleton : public QObject {
public:
    // Makes the service on the first call; afterwards the live service, or null once deleted.
    static T* instance() { return holder().data(); }

    static QPointer<T>& holder() {
        static Holder holder;
        return holder.pointer;
    }

    static void deleter() {
        if (T* service = holder().data()) delete service;
    }

protected:
    explicit SafeSingleton(QObject* parent = nullptr) : QObject(parent) {}

private:
    struct Holder {
        Holder() : pointer(new MakeSharedHelper<T>()) { qAddPostRoutine(&SafeSingleton::deleter); }
        // Process exit releases only the guard, never the service.
        QPointer<T> pointer;
    };
};

template <typename T>
class SafeSingletonWithArgs : public QObject {
public:
    // Makes the service unless a live one exists; then the arguments are dropped.
    template <typename... Arguments>
    static void initialize(Arguments&&... arguments) {
        if (holder()) return;
        holder() = new MakeSharedHelper<T>(std::forward<Arguments>(arguments)...);
        qAddPostRoutine(&SafeSingletonWithArgs::deleter);
    }

    static T* instance() { return holder().data(); }
    static bool isInitialized() { return !holder().isNull(); }

    static QPointer<T>& holder() {
        static QPointer<T> pointer;
        return pointer;
    }

    static void deleter() {
        if (T* service = holder().data()) delete service;
    }

protected:
    explicit SafeSingletonWithArgs(QObject* parent = nullptr) : QObject(parent) {}
};

}  // namespace Base
