// Stop states, their callbacks, and the process-wide registry whose one thread runs every
// callback and completion when its state's deadline comes.
//
// Lock order: the registry mutex, then a state's mutex. Callbacks and completions run with no lock
// held, so they may connect, dispose and request stops themselves.
#include "velmora/async/stop_token.h"

#include "velmora/core/errors.h"
#include "velmora/core/logger.h"

#include <boost/container/small_vector.hpp>
#include <boost/exception/diagnostic_information.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <list>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace velmora {

using clock = std::chrono::steady_clock;

namespace detail {

class stop_state_base {
 public:
  virtual ~stop_state_base() = default;
  virtual clock::time_point expiry() const = 0;
  virtual void call(const logger_t<true>& logger) = 0;
  virtual void dispose(unsigned long id) = 0;
  virtual void track(unsigned long id, std::weak_ptr<void> object) = 0;
  virtual bool release() = 0;
};

struct stop_callback {
  unsigned long id;
  std::function<void()> callback;
  boost::container::small_vector<std::weak_ptr<void>, 2> tracked;

  bool operator()() {
    boost::container::small_vector<std::shared_ptr<void>, 2> alive;
    for (auto& object : tracked) {
      alive.push_back(object.lock());
      if (!alive.back()) return false;
    }
    if (!callback) return false;
    callback();
    return true;
  }
};

class stop_state_registry {
 public:
  using entry = std::shared_ptr<stop_state_base>;
  using list = boost::container::small_vector<entry, 16>;

  static stop_state_registry& instance() {
    static stop_state_registry registry;
    return registry;
  }

  void push(entry state) {
    std::unique_lock lock(mutex_);
    logger_.write(log::trace, "push, ptr = 0x", address(state.get()));
    pending_.push_back(state);
    notify(lock, std::move(state));
  }

  void pop(const entry& state) {
    {
      std::lock_guard lock(mutex_);
      logger_.write(log::trace, "pop, ptr = 0x", address(state.get()));
      erase(state);
      ++changes_;
    }
    wake_.notify_one();
  }

  void notify(entry state) {
    std::unique_lock lock(mutex_);
    notify(lock, std::move(state));
  }

  // Files the state by its deadline; releases the lock itself.
  void notify(std::unique_lock<std::mutex>& lock, entry state) {
    erase(state);
    if (clock::now() < state->expiry()) {
      pending_.push_back(std::move(state));
      std::sort(pending_.begin(), pending_.end(), [](const entry& a, const entry& b) { return a->expiry() < b->expiry(); });
    } else {
      ready_.push_back(std::move(state));
    }
    ++changes_;
    lock.unlock();
    wake_.notify_one();
  }

 private:
  stop_state_registry() : logger_("stop_token", "state_registry", this) {
    // Written here, before the thread starts: the logging library's per-thread state is then made
    // before this registry and outlives it at process exit, and the thread writes nothing that
    // could come after the library's state is gone.
    logger_.write(log::trace, "poll thread started");
    thread_.emplace([this] { do_poll(); });
  }

  ~stop_state_registry() {
    {
      std::lock_guard lock(mutex_);
      for (auto& state : ready_) state->release();
      for (auto& state : pending_) state->release();
      ready_.clear();
      pending_.clear();
      stopping_ = true;
    }
    wake_.notify_one();
    // No records from here on: this runs at process exit, when the logging library's own
    // process-wide state may already be gone (writing then aborts the process).
    if (thread_ && thread_->joinable()) thread_->join();
  }

  static std::string address(const void* pointer) {
    std::ostringstream text;
    text << std::hex << reinterpret_cast<std::uintptr_t>(pointer);
    return text.str();
  }

  void erase(const entry& state) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), state), pending_.end());
    ready_.erase(std::remove(ready_.begin(), ready_.end(), state), ready_.end());
  }

  void do_poll() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      const auto now = clock::now();
      auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const entry& state) { return state->expiry() <= now; });
      ready_.insert(ready_.end(), pending_.begin(), due);
      pending_.erase(pending_.begin(), due);

      list local = ready_;
      const unsigned long seen = changes_;
      lock.unlock();
      for (auto& state : local) state->call(logger_);
      local.clear();
      lock.lock();
      if (stopping_) return;  // shutting down at process exit: see the destructor

      auto orphan = [](const entry& state) { return state.use_count() <= 1; };
      ready_.erase(std::remove_if(ready_.begin(), ready_.end(), orphan), ready_.end());
      pending_.erase(std::remove_if(pending_.begin(), pending_.end(), orphan), pending_.end());

      if (changes_ == seen) {
        auto wakeAt = clock::now() + std::chrono::nanoseconds(86'400'000'000'000);
        if (!pending_.empty()) wakeAt = std::min(wakeAt, pending_.front()->expiry());
        if (clock::now() < wakeAt) wake_.wait_until(lock, wakeAt);
      }
    }
  }

  std::mutex mutex_;
  list pending_;
  list ready_;
  std::condition_variable wake_;
  std::optional<std::thread> thread_;
  unsigned long changes_ = 0;
  bool stopping_ = false;
  logger_t<true> logger_;
};

class stop_state_impl final : public stop_state_base {
 public:
  stop_action_registration connect(std::function<void()>&& callback, std::shared_ptr<stop_state_base> self) {
    if (released_) return {};
    unsigned long id;
    {
      std::lock_guard lock(mutex_);
      id = ++lastId_;
      callbacks_.push_back(stop_callback{id, std::move(callback), {}});
    }
    return stop_action_registration(
        std::make_unique<stop_action_registration::impl>(stop_action_registration::impl{self, id}));
  }

  // False when the state no longer accepts requests (the completion is then dropped).
  bool request_stop(std::function<void(unsigned long)>&& completion, clock::time_point deadline,
                    std::shared_ptr<stop_state_base> self) {
    if (released_) return false;
    {
      std::lock_guard lock(mutex_);
      if (completion) completions_.push_back(std::move(completion));
      deadline_ = deadline;
    }
    stop_state_registry::instance().notify(std::move(self));
    return true;
  }

  clock::time_point expiry() const override {
    std::lock_guard lock(mutex_);
    return deadline_;
  }

  // Runs on the registry thread only. The callbacks taken for this run stay reachable in `taken_`
  // until their turn, so a dispose() meanwhile still removes them; the one running is `running_`.
  void call(const logger_t<true>& logger) override {
    boost::container::small_vector<std::function<void(unsigned long)>, 2> completions;
    {
      std::lock_guard lock(mutex_);
      taken_.splice(taken_.end(), callbacks_);
      completions.swap(completions_);
    }
    unsigned long ran = 0;
    for (;;) {
      std::list<stop_callback> next;
      {
        std::lock_guard lock(mutex_);
        if (taken_.empty()) break;
        next.splice(next.end(), taken_, taken_.begin());
        running_ = next.front().id;
        runner_ = std::this_thread::get_id();
      }
      try {
        if (next.front()()) ++ran;
      } catch (...) {
        logger.write(log::error, "exception while invoking stop callback, ",
                     boost::current_exception_diagnostic_information(true));
      }
      next.clear();  // what the callback holds goes before a waiting dispose() returns
      {
        std::lock_guard lock(mutex_);
        running_ = 0;
      }
      idle_.notify_all();
    }
    for (auto& completion : completions) {
      try {
        completion(ran);
      } catch (...) {
        logger.write(log::error, "exception while invoking notify callback",
                     boost::current_exception_diagnostic_information(true));
      }
    }
  }

  // Once this returns the callback never runs again, and has finished if it was running, except
  // when called from the registry thread itself (from inside a callback), where waiting would
  // wait for ourselves.
  void dispose(unsigned long id) override {
    std::unique_lock lock(mutex_);
    auto match = [id](const stop_callback& callback) { return callback.id == id; };
    callbacks_.remove_if(match);
    taken_.remove_if(match);
    if (runner_ == std::this_thread::get_id()) return;
    idle_.wait(lock, [&] { return running_ != id; });
  }

  void track(unsigned long id, std::weak_ptr<void> object) override {
    std::lock_guard lock(mutex_);
    for (auto& callback : callbacks_)
      if (callback.id == id) {
        callback.tracked.push_back(std::move(object));
        return;
      }
  }

  bool release() override { return released_.exchange(true); }

 private:
  mutable std::mutex mutex_;
  unsigned long lastId_ = 0;
  std::list<stop_callback> callbacks_;
  std::list<stop_callback> taken_;  // taken by the running call(), not yet run
  unsigned long running_ = 0;       // id of the callback running now; ids start at 1
  std::thread::id runner_;          // the thread that runs callbacks (the registry thread)
  std::condition_variable idle_;
  clock::time_point deadline_ = clock::time_point::max();
  boost::container::small_vector<std::function<void(unsigned long)>, 2> completions_;
  std::atomic<bool> released_{false};
};

}  // namespace detail

class stop_state {
 public:
  stop_state() : impl_(std::make_shared<detail::stop_state_impl>()) {
    detail::stop_state_registry::instance().push(impl_);
  }
  ~stop_state() { detail::stop_state_registry::instance().pop(impl_); }
  stop_state(const stop_state&) = delete;
  stop_state& operator=(const stop_state&) = delete;

  stop_action_registration connect(std::function<void()>&& callback) {
    const bool stopped = requested_;
    auto registration = impl_->connect(std::move(callback), impl_);
    // Connected to a state already stopped: run it now rather than never.
    if (stopped) impl_->request_stop({}, clock::now(), impl_);
    return registration;
  }

  bool request_stop(std::function<void(unsigned long)>&& completion, clock::time_point deadline) {
    requested_ = true;
    return impl_->request_stop(std::move(completion), deadline, impl_);
  }

  bool requested() const { return requested_; }

 private:
  std::shared_ptr<detail::stop_state_impl> impl_;
  std::atomic<bool> requested_{false};
};

// --- registrations -----------------------------------------------------------------------------

stop_action_registration::stop_action_registration() noexcept = default;
stop_action_registration::stop_action_registration(std::unique_ptr<impl>&& handle) noexcept : impl_(std::move(handle)) {}
stop_action_registration::stop_action_registration(stop_action_registration&& other) noexcept
    : impl_(std::move(other.impl_)) {}
stop_action_registration& stop_action_registration::operator=(stop_action_registration&& other) noexcept {
  impl_.swap(other.impl_);
  return *this;
}
stop_action_registration::~stop_action_registration() = default;

void stop_action_registration::dispose() {
  if (!impl_) return;
  if (auto state = impl_->state.lock(); state && impl_->id != not_connected) state->dispose(impl_->id);
  impl_->id = not_connected;
}

bool stop_action_registration::connected() const { return impl_ && impl_->id != not_connected; }

stop_action_registration& stop_action_registration::track(std::weak_ptr<void> object) {
  if (!impl_) return *this;
  if (auto state = impl_->state.lock()) {
    state->track(impl_->id, std::move(object));
  } else {
    impl_->id = not_connected;
  }
  return *this;
}

scoped_stop_action_registration::scoped_stop_action_registration(stop_action_registration&& registration) noexcept
    : registration_(std::move(registration)), disposed_(false) {}

scoped_stop_action_registration::scoped_stop_action_registration(scoped_stop_action_registration&& other) noexcept
    : registration_(std::move(other.registration_)), disposed_(other.disposed_) {
  other.disposed_ = true;
}

scoped_stop_action_registration& scoped_stop_action_registration::operator=(
    scoped_stop_action_registration&& other) noexcept {
  registration_ = std::move(other.registration_);  // swaps
  std::swap(disposed_, other.disposed_);
  return *this;
}

scoped_stop_action_registration::~scoped_stop_action_registration() {
  if (!disposed_) {
    registration_.dispose();
    disposed_ = true;
  }
}

scoped_stop_action_registration& scoped_stop_action_registration::track(std::weak_ptr<void> object) {
  registration_.track(std::move(object));
  return *this;
}

// --- tokens and sources --------------------------------------------------------------------------

bool stop_token::stop_requested() const noexcept { return state_ && state_->requested(); }

stop_action_registration stop_token::connect(std::function<void()> callback) const {
  if (!state_) return {};
  return state_->connect(std::move(callback));
}

stop_source::stop_source() : state_(std::make_shared<stop_state>()) {}

stop_source::stop_source(int nostopstate) {
  if (nostopstate != 0) VELMORA_THROW(std::logic_error("stop_source: nostopstate"));
}

stop_source& stop_source::operator=(stop_source&& other) noexcept {
  state_ = std::move(other.state_);
  return *this;
}

stop_source::~stop_source() = default;

bool stop_source::stop_requested() const noexcept { return state_ && state_->requested(); }

void stop_source::request_stop(completion done, clock::time_point deadline) {
  if (!state_) {
    done(0);
    return;
  }
  state_->request_stop(std::move(done), deadline);
}

namespace {
// now + delay without overflow: a delay beyond the clock's range means never (or at once, for a
// negative one).
clock::time_point deadline_after(clock::duration delay) {
  const auto now = clock::now();
  const auto since = now.time_since_epoch();
  const auto zero = clock::duration::zero();
  if (delay > zero && since > zero && delay > clock::duration::max() - since) return clock::time_point::max();
  if (delay < zero && since < zero && delay < clock::duration::min() - since) return clock::time_point::min();
  return now + delay;
}
}  // namespace

void stop_source::request_stop(completion done, clock::duration delay) {
  request_stop(std::move(done), deadline_after(delay));
}

unsigned long stop_source::request_stop(clock::time_point deadline) {
  if (!state_) return 0;
  auto ran = std::make_shared<std::promise<unsigned long>>();
  auto result = ran->get_future();
  if (!state_->request_stop([ran](unsigned long count) { ran->set_value(count); }, deadline)) return 0;
  return result.get();
}

unsigned long stop_source::request_stop(clock::duration delay) { return request_stop(deadline_after(delay)); }

}  // namespace velmora
