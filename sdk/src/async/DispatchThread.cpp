// The dispatch thread's loop, batch runner and stop.
#include "velmora/async/DispatchThread.h"

#include "velmora/core/logger.h"

#include <boost/exception/diagnostic_information.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora {

// Runs queued functions one after another on a single background thread. dispatch() appends to a
// queue, and the loop swaps the whole queue out under the mutex and runs it unlocked, so an event
// may itself call dispatch(). stop() clears the running flag, wakes the loop and joins the thread.
// The thread holds its own reference to the shared state, so that state outlives the owner when
// the thread is detached.
struct DispatchThread::State {
  State(const char* channel, const std::string& className, void* tag) : logger(channel, className, tag) {}

  logger_t<true> logger;
  std::atomic<bool> running{true};
  StopStrategy strategy = ProcessPending;
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<std::function<void()>> pending;
  std::mutex joinMutex;  // stop() may be called from several threads; only one joins
  std::thread thread;

  void handleEvents(std::vector<std::function<void()>>&& events) {
    for (auto& event : events) {
      // Caught per event, so one that throws neither ends the thread nor keeps the rest of the
      // batch from running.
      try {
        event();
      } catch (...) {
        logger.warning_f("Error occurred while processing event. Error: %1%",
                         boost::current_exception_diagnostic_information(true));
      }
    }
  }

  void threadFunc() {
    logger.write(log::info, "started");
    while (running) {
      std::vector<std::function<void()>> batch;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !running || !pending.empty(); });
        batch.swap(pending);
      }
      handleEvents(std::move(batch));
    }
    logger.write(log::info, "finishing");
    for (;;) {
      std::vector<std::function<void()>> batch;
      {
        std::lock_guard lock(mutex);
        // Repeats because a drained event can leave more work behind only until stop() clears
        // running; after that dispatch() adds nothing, so the queue does run empty.
        if (strategy != ProcessPending || pending.empty()) break;
        batch.swap(pending);
      }
      handleEvents(std::move(batch));
    }
    std::vector<std::function<void()>> dropped;
    {
      std::lock_guard lock(mutex);
      // Leftovers are moved out first, so the destructors of what they captured run without the
      // mutex held.
      dropped.swap(pending);
    }
    dropped.clear();
    logger.write(log::info, "finished");
  }
};

DispatchThread::DispatchThread(const char* channel, const std::string& className, void* tag)
    : state_(std::make_shared<State>(channel, className, tag)) {
  state_->thread = std::thread([state = state_] { state->threadFunc(); });
}

DispatchThread::~DispatchThread() { stop(ProcessPending); }

void DispatchThread::dispatch(std::function<void()> f) {
  {
    std::lock_guard lock(state_->mutex);
    // Read under the mutex that stop() writes it under, so nothing is queued after the final
    // drain.
    if (!state_->running) return;
    state_->pending.push_back(std::move(f));
  }
  state_->wake.notify_one();
}

void DispatchThread::stop(StopStrategy strategy) {
  {
    std::lock_guard lock(state_->mutex);
    // Only the first stop() sets the strategy; later calls just go on to the join.
    if (state_->running) {
      state_->strategy = strategy;
      state_->running = false;
    }
  }
  state_->wake.notify_one();
  std::lock_guard lock(state_->joinMutex);
  if (!state_->thread.joinable()) return;
  if (state_->thread.get_id() == std::this_thread::get_id()) {
    state_->thread.detach();  // stopped from one of its own events: it ends after that event
  } else {
    state_->thread.join();
  }
}

bool DispatchThread::running() const { return state_->running; }

}  // namespace velmora
