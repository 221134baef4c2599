// ExecutionQueue: an ordered list of elements (units of work of one entity type) started front to
// back with at most a fixed number active at once. Callers add elements and steer them by id
// through a controller: pause, resume, force (to the front and start now, past the limit), cancel,
// remove. Every change of the queue's data happens as an event on the queue's own dispatch thread,
// and every report of an element reaches its notifier there too, so the data needs no lock.
//
// Choices where the behaviour was left open:
// - A queue without limit (-1) resumes a paused element straight to Active.
// - One element whose creator or check throws does not hold up the others: it is reported to its
//   notifier as Error with Failure, logged, taken out, and the walk goes on with the next element.
//
// Queues are made through MakeSharedHelper and owned by a std::shared_ptr: every event holds only a
// weak reference. stop() and the destructor must not be called from the queue's own thread except
// by dropping the last reference there, which the dispatch thread survives.
#pragma once

#include "velmora/async/DispatchThread.h"
#include "velmora/async/ExecutionState.h"
#include "velmora/async/KeyValueMap.h"
#include "velmora/core/MakeSharedHelper.h"
#include "velmora/async/std_inheritable_enable_shared_from_this.h"
#include "velmora/core/format.h"
#include "velmora/core/logger.h"

#include <boost/exception/diagnostic_information.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmora {

struct ExecutionQueueParametersKeys {
  // Set to "1" in the creation parameters of an element created by a forced check.
  inline static const std::string FORCE = "__force__";
};

template <typename Entity, template <typename> class Ptr = std::shared_ptr>
struct ExecutionEntityFunctors {
  using Notifier = std::function<void(ExecutionOperationResult)>;

  // Makes and starts the entity, which reports its states through the notifier it is given.
  std::function<Ptr<Entity>(Notifier, KeyValueMap&&)> creator;
  Notifier notifier;
  std::vector<std::function<ExecutionOperationResult()>> preChecks;
  std::vector<std::function<ExecutionOperationResult(const Entity&)>> postChecks;
};

// A list in queue order with a hash index by key. Positions stay valid while elements move.
template <typename T, typename Key>
class IndexedQueue {
 public:
  struct Entity {
    Key key;
    T value;
  };
  using List = std::list<Entity>;
  using iterator = typename List::iterator;

  IndexedQueue() { index_.max_load_factor(1.0f); }

  // A key already in the index keeps its old position there.
  iterator push_back(Key key, T value) {
    auto position = list_.insert(list_.end(), Entity{key, std::move(value)});
    index_.emplace(key, position);
    return position;
  }
  iterator find(const Key& key) {
    auto found = index_.find(key);
    return found == index_.end() ? list_.end() : found->second;
  }
  iterator erase(iterator position) {
    auto found = index_.find(position->key);
    if (found != index_.end() && found->second == position) index_.erase(found);
    return list_.erase(position);
  }
  void moveToFront(iterator position) { list_.splice(list_.begin(), list_, position); }
  void moveToBack(iterator position) { list_.splice(list_.end(), list_, position); }
  void clear() {
    index_.clear();
    list_.clear();
  }

  iterator begin() { return list_.begin(); }
  iterator end() { return list_.end(); }
  std::size_t size() const { return list_.size(); }

 private:
  List list_;
  std::unordered_map<Key, iterator> index_;
};

class BaseExecutionQueue : public std_inheritable_enable_shared_from_this<BaseExecutionQueue> {
 public:
  virtual ~BaseExecutionQueue() = default;
  virtual void pause(unsigned long long id) = 0;
  virtual void resume(unsigned long long id) = 0;
  virtual void force(unsigned long long id) = 0;
  virtual void cancel(unsigned long long id) = 0;
  virtual void remove(unsigned long long id) = 0;
};

// The handle of one element; does nothing once its queue is gone.
class ExecutionController {
 public:
  ExecutionController(unsigned long long id, std::weak_ptr<BaseExecutionQueue> queue)
      : id_(id), queue_(std::move(queue)) {}

  unsigned long long id() const { return id_; }
  void pause() { call(&BaseExecutionQueue::pause); }
  void resume() { call(&BaseExecutionQueue::resume); }
  void force() { call(&BaseExecutionQueue::force); }
  void cancel() { call(&BaseExecutionQueue::cancel); }
  void remove() { call(&BaseExecutionQueue::remove); }

 private:
  void call(void (BaseExecutionQueue::*operation)(unsigned long long)) {
    if (auto queue = queue_.lock()) ((*queue).*operation)(id_);
  }

  unsigned long long id_;
  std::weak_ptr<BaseExecutionQueue> queue_;
};

template <typename Entity, template <typename> class Ptr = std::shared_ptr, typename Executor = DispatchThreadExecutor>
class ExecutionQueue : public BaseExecutionQueue {
 public:
  using Functors = ExecutionEntityFunctors<Entity, Ptr>;
  using Notifier = typename Functors::Notifier;
  enum ForceQueueCheck { Yes = 0, No = 1 };

  ~ExecutionQueue() override { stop(DispatchThread::DropPending); }

  std::shared_ptr<ExecutionController> add(Functors&& functors) {
    const unsigned long long id = ++lastId_;
    functors.notifier = createNotifier(id, std::move(functors.notifier));
    dispatchEvent(id, [functors = std::move(functors)](ExecutionQueue& queue, unsigned long long id) mutable {
      queue.elements_.push_back(id, QueueEntity{std::move(functors), nullptr, ExecutionState::Initial});
      queue.checkQueue(ExecutionState::Initial, No);
      queue.checkQueue(ExecutionState::Pending, No);
    });
    return std::make_shared<ExecutionController>(id, weak_from_this());
  }

  // Wraps an element's notifier: reports travel to the queue thread, final ones take the element
  // out and let the next start, and the element's own notifier sees them with its id set.
  Notifier createNotifier(unsigned long long id, Notifier&& notifier) {
    return [weak = weakSelf(), id, notifier = std::move(notifier)](ExecutionOperationResult result) {
      auto queue = weak.lock();
      if (!queue) return;
      queue->dispatchEvent(id, [notifier, result = std::move(result)](ExecutionQueue& queue, unsigned long long id) mutable {
        queue.logger_.write(log::debug, aux::format_safe("notify element:%1% state:%2%", id,
                                                         executionStateToString(result.state)));
        switch (result.state) {
          case ExecutionState::Canceled:
          case ExecutionState::Removed:
          case ExecutionState::Finished:
          case ExecutionState::Error:
            queue.onElementFinished(id);
            break;
          case ExecutionState::Paused:
            queue.sendCheckQueue();
            break;
          default:
            break;
        }
        if (notifier) {
          result.elementId = id;
          notifier(std::move(result));
        }
      });
    };
  }

  void pause(unsigned long long id) override {
    dispatchEvent(id, [](ExecutionQueue& queue, unsigned long long id) { queue.onPause(id); });
  }
  void resume(unsigned long long id) override {
    dispatchEvent(id, [](ExecutionQueue& queue, unsigned long long id) { queue.onResume(id); });
  }
  void force(unsigned long long id) override {
    dispatchEvent(id, [](ExecutionQueue& queue, unsigned long long id) { queue.onForce(id); });
  }
  void cancel(unsigned long long id) override {
    dispatchEvent(id, [](ExecutionQueue& queue, unsigned long long id) {
      queue.onCancelOrRemove(id, ExecutionState::Canceled, "cancel", true);
    });
  }
  void remove(unsigned long long id) override {
    dispatchEvent(id, [](ExecutionQueue& queue, unsigned long long id) {
      queue.onCancelOrRemove(id, ExecutionState::Removed, "remove", false);
    });
  }

  // Stops the queue thread without running what is still pending (whatever the strategy), then
  // drops every element without a notification. Later operations have no effect.
  // Safe from several threads at once: the thread is stopped once and the list cleared under a
  // lock of its own.
  void stop(DispatchThread::StopStrategy /*strategy*/) {
    executor_.stop(DispatchThread::DropPending);
    std::lock_guard lock(stopMutex_);
    elements_.clear();
  }

 protected:
  struct QueueEntity {
    Functors functors;
    Ptr<Entity> instance;
    ExecutionState state;
  };

  ExecutionQueue(const char* channel, const char* className, std::int64_t maximumActive)
      : logger_(channel, className, this), executor_(channel, className, this), maximumActive_(maximumActive) {}

  void sendCheckQueue() {
    dispatchEvent(0, [](ExecutionQueue& queue, unsigned long long) {
      queue.checkQueue(ExecutionState::Initial, No);
      queue.checkQueue(ExecutionState::Pending, No);
    });
  }

  void onElementFinished(unsigned long long id) {
    dispatchEvent(id, [](ExecutionQueue& queue, unsigned long long id) {
      auto position = queue.elements_.find(id);
      if (position != queue.elements_.end()) queue.elements_.erase(position);
      queue.checkQueue(ExecutionState::Initial, No);
      queue.checkQueue(ExecutionState::Pending, No);
    });
  }

  // On the queue thread: starts the elements in `state` from the front while slots are free;
  // with `firstOnly` it looks at the front element alone.
  void checkQueue(ExecutionState state, ForceQueueCheck force, bool firstOnly = false) {
    logger_.write(log::debug, aux::format_safe("Checking queue: state: %1%; force: %2%; size: %3%",
                                               executionStateToString(state), force == Yes ? "yes" : "no",
                                               elements_.size()));
    std::int64_t active = countActive();
    std::size_t examined = 0;
    for (auto position = elements_.begin(); position != elements_.end(); force = No) {
      if (firstOnly && examined++ > 0) break;
      if (force == No && maximumActive_ != -1 && active >= maximumActive_) break;
      QueueEntity& element = position->value;
      const unsigned long long id = position->key;
      if (element.state != state) {
        ++position;
        continue;
      }
      if (!element.instance) {
        bool started = false;
        try {
          started = create(id, element, force);
        } catch (...) {
          logger_.warning_f("Queue element:%1% failed to start: %2%", id,
                            boost::current_exception_diagnostic_information(true));
          element.instance = nullptr;
          notify(element, ExecutionOperationResult(element.state, ExecutionState::Error, ExecutionOperationResult::Failure));
        }
        if (!started) {
          position = elements_.erase(position);
          continue;
        }
      }
      if (element.state == ExecutionState::Pending)
        logger_.write(log::info, aux::format_safe("Queue element:%1% was pended, resume it", id));
      element.state = ExecutionState::Active;
      ++active;
      ++position;
    }
  }

  // Runs the checks and the creator of one element; false when the element is to be taken out
  // (its notifier has then been told why).
  bool create(unsigned long long id, QueueEntity& element, ForceQueueCheck force) {
    for (auto& check : element.functors.preChecks) {
      if (!check) continue;
      ExecutionOperationResult result = check();
      if (result.result != ExecutionOperationResult::Success) {
        failCheck(id, element, std::move(result), "Queue element:%1% failed pre-check function");
        return false;
      }
    }
    if (element.functors.creator) {
      logger_.write(log::info, aux::format_safe("Creating queue element:%1%", id));
      KeyValueMap parameters;
      if (force == Yes) parameters.set(ExecutionQueueParametersKeys::FORCE, "1");
      element.instance = element.functors.creator(element.functors.notifier, std::move(parameters));
      if (element.instance)
        logger_.write(log::info, aux::format_safe("Queue element:%1% was created", id));
      else
        logger_.warning_f("Queue element:%1% was NOT created", id);
    }
    if (!element.instance) {
      logger_.warning_f("Queue element:%1% was NOT created", id);
      notify(element, ExecutionOperationResult(element.state, ExecutionState::Error, ExecutionOperationResult::Failure));
      return false;
    }
    for (auto& check : element.functors.postChecks) {
      if (!check) continue;
      ExecutionOperationResult result = check(*element.instance);
      if (result.result != ExecutionOperationResult::Success) {
        failCheck(id, element, std::move(result), "Queue element:%1% failed post-check function");
        element.instance = nullptr;
        return false;
      }
    }
    return true;
  }

  void failCheck(unsigned long long id, QueueEntity& element, ExecutionOperationResult result, const char* line) {
    result.oldState = element.state;
    result.state = element.state;
    logger_.warning_f(line, id);
    notify(element, std::move(result));
  }

  void notify(QueueEntity& element, ExecutionOperationResult result) {
    if (element.functors.notifier) element.functors.notifier(std::move(result));
  }

  std::int64_t countActive() {
    std::int64_t active = 0;
    for (auto& entry : elements_)
      if (entry.value.state == ExecutionState::Active) ++active;
    return active;
  }

  void onPause(unsigned long long id) {
    auto position = elements_.find(id);
    if (position == elements_.end()) {
      logger_.warning_f("pause: element:%1% is not found", id);
      return;
    }
    QueueEntity& element = position->value;
    switch (element.state) {
      case ExecutionState::Initial:
        info("pause: element:%1% is paused and was not started", id);
        element.state = ExecutionState::InitialPaused;
        notify(element, ExecutionOperationResult(ExecutionState::Initial, ExecutionState::InitialPaused));
        break;
      case ExecutionState::Pending:
        info("pause: element:%1% is paused and was pended", id);
        element.state = ExecutionState::Paused;
        notify(element, ExecutionOperationResult(ExecutionState::Pending, ExecutionState::Paused));
        break;
      case ExecutionState::Active:
        info("pause: element:%1% is paused", id);
        element.state = ExecutionState::Paused;
        break;
      case ExecutionState::Paused:
      case ExecutionState::InitialPaused:
      case ExecutionState::Canceled:
      case ExecutionState::Removed:
      case ExecutionState::Finished:
      case ExecutionState::Error:
        info("pause: element:%1% was in '%2%' state", id, executionStateToString(element.state));
        break;
      default:
        info("pause: element:%1% is in unknown state", id);
    }
  }

  void onResume(unsigned long long id) {
    auto position = elements_.find(id);
    if (position == elements_.end()) {
      logger_.write(log::error, aux::format_safe("resume: element:%1% is not found", id));
      return;
    }
    QueueEntity& element = position->value;
    switch (element.state) {
      case ExecutionState::InitialPaused:
        info("resume: element:%1% is resumed but was not started", id);
        element.state = ExecutionState::Initial;
        notify(element, ExecutionOperationResult(ExecutionState::InitialPaused, ExecutionState::Initial));
        break;
      case ExecutionState::Paused:
        if (maximumActive_ == -1 || countActive() < maximumActive_) {
          info("resume: element:%1% is resumed", id);
          element.state = ExecutionState::Active;
        } else {
          info("resume: element:%1% is pended to start", id);
          element.state = ExecutionState::Pending;
          elements_.moveToBack(position);
          notify(element, ExecutionOperationResult(ExecutionState::Paused, ExecutionState::Pending));
        }
        break;
      case ExecutionState::Initial:
      case ExecutionState::Pending:
      case ExecutionState::Active:
      case ExecutionState::Canceled:
      case ExecutionState::Removed:
      case ExecutionState::Finished:
      case ExecutionState::Error:
        info("resume: element:%1% is in '%2%' state", id, executionStateToString(element.state));
        break;
      default:
        info("resume: element:%1% is in unknown state", id);
    }
  }

  void onForce(unsigned long long id) {
    auto position = elements_.find(id);
    if (position == elements_.end()) {
      logger_.warning_f("force: element:%1% was't put to front, it is not found", id);
      return;
    }
    elements_.moveToFront(position);
    info("force: element:%1% was put to front", id);
    const ExecutionState state = position->value.state;
    if (isStarted(state)) return;
    // A forced paused element leaves its pause alone: the other paused elements, which a walk
    // over that state would meet next, stay paused.
    checkQueue(state, Yes, state == ExecutionState::InitialPaused);
  }

  void onCancelOrRemove(unsigned long long id, ExecutionState target, const char* operation, bool cancelEntity) {
    const std::string name(operation);
    auto position = elements_.find(id);
    if (position == elements_.end()) {
      logger_.write(log::error, aux::format_safe(name + ": element:%1% is not found", id));
      return;
    }
    QueueEntity& element = position->value;
    const ExecutionState old = element.state;
    const std::string done = cancelEntity ? ": element:%1% is canceled and was in '%2%' state"
                                          : ": element:%1% is removed and was in '%2%' state";
    switch (old) {
      case ExecutionState::Initial:
      case ExecutionState::InitialPaused:
        info((name + done).c_str(), id, executionStateToString(old));
        element.state = target;
        notify(element, ExecutionOperationResult(old, target));
        break;
      case ExecutionState::Pending:
      case ExecutionState::Active:
      case ExecutionState::Paused:
        info((name + done).c_str(), id, executionStateToString(old));
        if (cancelEntity && element.instance) element.instance->cancel();
        element.state = target;
        break;
      case ExecutionState::Canceled:
      case ExecutionState::Removed:
      case ExecutionState::Finished:
      case ExecutionState::Error:
        info((name + ": element:%1% is in '%2%' state").c_str(), id, executionStateToString(old));
        break;
      default:
        info((name + ": element:%1% is in unknown state").c_str(), id);
    }
  }

  template <typename... Arguments>
  void info(const char* pattern, Arguments&&... arguments) {
    logger_.write(log::info, aux::format_safe(pattern, std::forward<Arguments>(arguments)...));
  }

  std::weak_ptr<ExecutionQueue> weakSelf() {
    return std::static_pointer_cast<ExecutionQueue>(weak_from_this().lock());
  }

  // Every event first makes sure the queue still exists and keeps it alive while it runs.
  template <typename Body>
  void dispatchEvent(unsigned long long id, Body&& body) {
    executor_.dispatch([weak = weakSelf(), id, body = std::forward<Body>(body)]() mutable {
      if (auto queue = weak.lock()) body(*queue, id);
    });
  }

  logger_t<true> logger_;
  Executor executor_;
  IndexedQueue<QueueEntity, unsigned long long> elements_;
  std::int64_t maximumActive_;
  std::atomic<unsigned long long> lastId_{0};
  std::mutex stopMutex_;
};

}  // namespace velmora
