// Dispatch to an object's thread: results reach live objects on the thread they live on when the
// call is made (also after a move, or a restart of that thread), calls for objects deleted before
// or after queuing are dropped, and a worker racing the deletion of its target never reaches the
// deleted object (run under AddressSanitizer and ThreadSanitizer).
#include "base/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <functional>
#include <set>
#include <thread>

namespace Dispatch = Base::Dispatch;

namespace {

// Objects alive right now; touched only on the main thread.
std::set<const QObject*> live;
int callsAfterDeletion = 0;

class Target : public QObject {
public:
    Target() { live.insert(this); }
    ~Target() override { live.erase(this); }

    void hit(int value) {
        if (!live.count(this)) ++callsAfterDeletion;
        sum += value;
        ++calls;
        thread = QThread::currentThread();
    }

    int sum = 0;
    int calls = 0;
    QThread* thread = nullptr;
};

void drainEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace

TEST(Dispatch, ResultOfAWorkerReachesTheObjectOnItsThread) {
    Target target;
    auto handler = Dispatch::executableInContextThread(&target, Dispatch::bind(&Target::hit, &target));
    std::thread worker([handler] {
        handler(2);
        handler(3);
    });
    worker.join();
    EXPECT_EQ(target.calls, 0);  // queued, not run on the worker
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.calls == 2; }, 5000));
    EXPECT_EQ(target.sum, 5);
    EXPECT_EQ(target.thread, QThread::currentThread());
}

TEST(Dispatch, CallIsQueuedEvenOnTheContextsOwnThread) {
    Target target;
    bool ran = false;
    Dispatch::executeInContextThread(&target, [&] { ran = true; });
    EXPECT_FALSE(ran);
    drainEvents();
    EXPECT_TRUE(ran);
}

TEST(Dispatch, ObjectGoneBeforeTheCallDropsIt) {
    auto* target = new Target;
    auto handler = Dispatch::executableInContextThread(target, Dispatch::bind(&Target::hit, target));
    delete target;
    std::thread([handler] { handler(1); }).join();
    drainEvents();
    EXPECT_EQ(callsAfterDeletion, 0);

    bool ran = false;
    QPointer<QObject> gone;
    Dispatch::executeInContextThread(gone, [&] { ran = true; });
    drainEvents();
    EXPECT_FALSE(ran);
}

TEST(Dispatch, ObjectDeletedAfterQueuingSkipsTheCall) {
    auto* target = new Target;
    auto handler = Dispatch::executableInContextThread(target, Dispatch::bind(&Target::hit, target));
    std::thread([handler] { handler(1); }).join();
    delete target;
    drainEvents();
    EXPECT_EQ(callsAfterDeletion, 0);
}

TEST(Dispatch, ArgumentsAreCopiedIntoTheCall) {
    Target target;
    std::string received;
    auto handler = Dispatch::executableInContextThread(&target, [&](const std::string& text) { received = text; });
    {
        std::string text = "result";
        std::thread([&handler, &text] { handler(text); }).join();
        text = "changed";
    }
    drainEvents();
    EXPECT_EQ(received, "result");
}

TEST(Dispatch, ObjectOnAnotherThreadIsCalledThere) {
    QThread thread;
    thread.start();
    auto* target = new Target;
    target->moveToThread(&thread);
    std::atomic<QThread*> ranOn{nullptr};
    auto handler = Dispatch::executableInContextThread(target, [&] { ranOn = QThread::currentThread(); });
    std::thread([handler] { handler(); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ranOn.load() != nullptr; }, 5000));
    EXPECT_EQ(ranOn.load(), &thread);
    thread.quit();
    thread.wait();
    delete target;
    // The thread has finished: later calls are dropped, not queued to a dead thread.
    handler();
    drainEvents();
}

// The thread is the object's thread when the call is made, not when the callable was made.
TEST(Dispatch, ObjectMovedAfterTheCallableWasMadeIsCalledOnItsNewThread) {
    QThread thread;
    thread.start();
    auto* target = new Target;
    std::atomic<QThread*> ranOn{nullptr};
    auto handler = Dispatch::executableInContextThread(target, [&] { ranOn = QThread::currentThread(); });
    target->moveToThread(&thread);
    std::thread([handler] { handler(); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ranOn.load() != nullptr; }, 5000));
    EXPECT_EQ(ranOn.load(), &thread);

    // Moved back to this thread: the next call follows it.
    ranOn = nullptr;
    QMetaObject::invokeMethod(target, [target] { target->moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    std::thread([handler] { handler(); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ranOn.load() != nullptr; }, 5000));
    EXPECT_EQ(ranOn.load(), QThread::currentThread());
    delete target;
    thread.quit();
    thread.wait();
}

TEST(Dispatch, WorkerThreadStoppedAndStartedAgainStillGetsTheCalls) {
    QThread thread;
    thread.start();
    auto* target = new Target;
    target->moveToThread(&thread);
    std::atomic<int> calls{0};
    std::atomic<QThread*> ranOn{nullptr};
    auto handler = Dispatch::executableInContextThread(target, [&](int value) {
        ranOn = QThread::currentThread();
        calls += value;
    });
    std::thread([handler] { handler(1); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.load() == 1; }, 5000));

    thread.quit();
    thread.wait();
    // Made while the thread is stopped: delivered once it runs again.
    std::thread([handler] { handler(10); }).join();
    QTest::qWait(50);
    EXPECT_EQ(calls.load(), 1);
    thread.start();
    std::thread([handler] { handler(100); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.load() == 111; }, 5000)) << calls.load();
    EXPECT_EQ(ranOn.load(), &thread);

    thread.quit();
    thread.wait();
    delete target;
    // Deleted: later calls are dropped.
    std::thread([handler] { handler(1000); }).join();
    thread.start();
    QTest::qWait(50);
    EXPECT_EQ(calls.load(), 111);
    thread.quit();
    thread.wait();
}

// A worker dispatches to an object that the main thread deletes at the same moment, many times.
TEST(Dispatch, WorkerRacingTheDeletionNeverReachesADeletedObject) {
    constexpr int rounds = 3000;
    std::function<void(int)> handler;
    std::barrier sync(2);
    std::atomic<bool> stop{false};

    std::thread worker([&] {
        for (;;) {
            sync.arrive_and_wait();  // a new target and handler are ready
            if (stop) return;
            for (int i = 0; i < 4; ++i) handler(1);
            sync.arrive_and_wait();  // done with this round's handler
        }
    });

    int delivered = 0;
    for (int round = 0; round < rounds; ++round) {
        auto* target = new Target;
        handler = Dispatch::executableInContextThread(target, Dispatch::bind(&Target::hit, target));
        sync.arrive_and_wait();
        if (round % 2) {
            // Deleted while the worker is dispatching.
            delete target;
            sync.arrive_and_wait();
        } else {
            // Every other round the calls are all queued first and must all arrive.
            sync.arrive_and_wait();
            drainEvents();
            delivered += target->calls;
            delete target;
        }
        drainEvents();
    }
    stop = true;
    sync.arrive_and_wait();
    worker.join();
    drainEvents();
    EXPECT_EQ(callsAfterDeletion, 0);
    EXPECT_EQ(delivered, 4 * rounds / 2);
}
