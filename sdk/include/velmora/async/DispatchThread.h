// DispatchThread: one dedicated thread that runs posted events one after another, in the order they
// were posted, taking whatever has accumulated as one batch. An event that throws is logged and the
// next one runs. Stopping either still runs what is pending (ProcessPending, the destructor's
// choice) or discards it (DropPending); the first stop decides.
//
// The thread keeps its own reference to the shared state, so an owner that is destroyed by one of
// its own events (its last reference dropped there) stops the thread without joining itself: the
// thread then finishes on its own after that event.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velmora {

class DispatchThread {
 public:
  enum StopStrategy : std::uint32_t { ProcessPending = 0, DropPending = 1 };

  // Starts the thread; its log records carry the channel, the class name and the tag.
  DispatchThread(const char* channel, const std::string& className, void* tag);
  DispatchThread(const DispatchThread&) = delete;
  DispatchThread& operator=(const DispatchThread&) = delete;
  ~DispatchThread();

  // Queues f; dropped silently once the thread was told to stop. Any thread, this one included.
  void dispatch(std::function<void()> f);
  // Tells the thread to stop with the strategy (when it still runs) and joins it. Later calls, the
  // destructor's included, only wait for it.
  void stop(StopStrategy strategy);
  // False once a stop was requested.
  bool running() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The executor policy of the execution queue: one dispatch thread named after the queue's class.
class DispatchThreadExecutor {
 public:
  DispatchThreadExecutor(const char* channel, const char* className, void* tag)
      : thread_(channel, std::string(className) + "QueueHandlingThread", tag) {}

  void dispatch(std::function<void()> f) { thread_.dispatch(std::move(f)); }
  void stop(DispatchThread::StopStrategy strategy) { thread_.stop(strategy); }
  bool running() const { return thread_.running(); }

 private:
  DispatchThread thread_;
};

}  // namespace velmora
