// Stop sources and tokens: one side requests a stop, the others observe it over a shared state.
// Unlike the standard pair, callbacks never run on the requesting thread: they run on one
// process-wide registry thread, when the stop's deadline comes (now, or a time point / delay
// given by the requester). A request may carry a completion told how many callbacks ran; the
// blocking form waits for them and returns that number.
//
// A connected callback stays connected until dispose() (or a scoped registration's destruction);
// destroying a plain registration handle leaves it connected. When dispose() (or the scoped
// registration's destructor) returns, the callback is not running and never runs again: a call from
// another thread waits for a callback already running; one from inside a callback does not wait.
// A delay beyond the clock's range means never. track() ties a callback to other
// objects: it is skipped once any of them has died.
//
// Choice where the behaviour was left open: a blocking request_stop on a state that no longer
// accepts requests (after the registry shut down at process exit) returns 0 at once instead of
// waiting for a completion that would never come. Never call the blocking form from a callback or
// a completion: it would wait for the thread it runs on.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace velmora {

class stop_state;

namespace detail {
class stop_state_base;
}

class stop_action_registration {
 public:
  struct impl {
    std::weak_ptr<detail::stop_state_base> state;
    unsigned long id;
  };
  static constexpr unsigned long not_connected = ~0ul;

  stop_action_registration() noexcept;
  explicit stop_action_registration(std::unique_ptr<impl>&& handle) noexcept;
  stop_action_registration(stop_action_registration&& other) noexcept;
  stop_action_registration& operator=(stop_action_registration&& other) noexcept;  // swaps
  ~stop_action_registration();  // the callback stays connected

  // Disconnects the callback; waits for it when it is running on the registry thread, unless
  // called from the registry thread (from inside a callback).
  void dispose();
  bool connected() const;
  stop_action_registration& track(std::weak_ptr<void> object);

 private:
  std::unique_ptr<impl> impl_;
};

class scoped_stop_action_registration {
 public:
  scoped_stop_action_registration() noexcept = default;
  scoped_stop_action_registration(stop_action_registration&& registration) noexcept;
  scoped_stop_action_registration(scoped_stop_action_registration&& other) noexcept;
  scoped_stop_action_registration& operator=(scoped_stop_action_registration&& other) noexcept;  // swaps
  ~scoped_stop_action_registration();  // disposes what it holds

  scoped_stop_action_registration& track(std::weak_ptr<void> object);

 private:
  stop_action_registration registration_;
  bool disposed_ = true;
};

class stop_token {
 public:
  stop_token() noexcept = default;
  explicit stop_token(const std::shared_ptr<stop_state>& state) noexcept : state_(state) {}

  bool stop_requested() const noexcept;
  bool stop_possible() const noexcept { return state_ != nullptr; }
  // Empty registration (the callback never runs) for a token without a state. Connecting to a
  // stopped state runs the callback soon, on the registry thread.
  stop_action_registration connect(std::function<void()> callback) const;

 private:
  std::shared_ptr<stop_state> state_;
};

class stop_source {
 public:
  using clock = std::chrono::steady_clock;
  using completion = std::function<void(unsigned long)>;

  stop_source();
  // Only 0 is accepted: a source without a state. Anything else throws "stop_source: nostopstate".
  explicit stop_source(int nostopstate);
  stop_source(const stop_source& other) = default;
  stop_source& operator=(const stop_source& other) = default;
  // Shares the state: the moved-from source keeps it too.
  stop_source(stop_source&& other) noexcept : state_(other.state_) {}
  stop_source& operator=(stop_source&& other) noexcept;
  ~stop_source();

  bool stop_requested() const noexcept;
  bool stop_possible() const noexcept { return state_ != nullptr; }
  stop_token get_token() const noexcept { return stop_token(state_); }

  // Marks the stop at once; callbacks and then `done` run on the registry thread at the deadline.
  // The last request's deadline wins. Without a state, done(0) runs here and now.
  void request_stop(completion done, clock::time_point deadline);
  void request_stop(completion done, clock::duration delay);
  // Blocking forms: the number of callbacks that ran.
  unsigned long request_stop(clock::time_point deadline);
  unsigned long request_stop(clock::duration delay);

 private:
  std::shared_ptr<stop_state> state_;
};

}  // namespace velmora
