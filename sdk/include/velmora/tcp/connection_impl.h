// velmora::tcp::connection::impl: the state every job and connector of one TCP connection shares:
// the socket, a deadline timer and state word per direction, the shutdown flag, the condition
// variable and the mutex that guards all of it. Admission hooks decide what may run at once and
// arm the deadlines; completion hooks disarm them and turn an operation that outlived its deadline
// into `timeout`. Every member except the destructor expects the caller to hold the mutex.
// For connectors only; callers use velmora/tcp/connection.h.
#pragma once

#include "velmora/core/MakeSharedHelper.h"
#include "velmora/tcp/connection.h"
#include "velmora/tcp/logger.h"

#include <boost/asio/steady_timer.hpp>

#include <condition_variable>
#include <cstdint>

namespace velmora::tcp {

class connection::impl : public std::enable_shared_from_this<connection::impl> {
 public:
  struct op_state {
    static constexpr std::uint64_t pending = 1;
    static constexpr std::uint64_t timeout = 2;
    static constexpr std::uint64_t tick_step = 4;

    explicit op_state(const executor_type& executor) : timer(executor) {
      timer.expires_at(std::chrono::steady_clock::time_point::max());
    }
    bool is_pending() const { return (word & pending) != 0; }
    bool timed_out() const { return (word & timeout) != 0; }
    std::uint64_t tick() const { return word >> 2; }
    bool has_deadline() const { return timer.expiry() != std::chrono::steady_clock::time_point::max(); }

    boost::asio::steady_timer timer;
    std::uint64_t word = 0;  // bit 0 pending, bit 1 timeout, the rest counts completions (tick)
  };

  // One wait on a direction's timer.
  struct timeout_handler {
    op_state& state;
    std::weak_ptr<impl> self;
    std::uint64_t expected;
    executor_type work;
    void operator()(boost::system::error_code ec);
  };

  template <std::size_t N>
  impl(const char (&kind)[N], executor_type&& executor)
      : logger(tcp_logger_t<false>::scope, kind, this),
        socket(std::move(executor)),
        read_state(socket.get_executor()),
        write_state(socket.get_executor()) {}
  impl(const impl&) = delete;
  impl& operator=(const impl&) = delete;
  virtual ~impl();

  // Makes an impl owned by a std::shared_ptr, as the hooks need.
  template <std::size_t N>
  static std::shared_ptr<impl> make(const char (&kind)[N], executor_type executor);

  executor_type get_executor() { return socket.get_executor(); }
  void expires_at(std::chrono::steady_clock::time_point deadline);
  void expires_after(std::chrono::nanoseconds delay);
  void expires_never() { expires_at(std::chrono::steady_clock::time_point::max()); }
  bool is_idle() const { return !read_state.is_pending() && !write_state.is_pending(); }
  void cancel();
  void cancel_and_wait(std::unique_lock<std::mutex>& lock);
  void close();

  void before_connect_initiated(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec);
  void before_read_initiated(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec) {
    before_transfer_initiated(lock, ec, read_state);
  }
  void before_write_initiated(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec) {
    before_transfer_initiated(lock, ec, write_state);
  }
  void before_shutdown_initiated(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec, bool force);

  void before_connect_handler_invoked(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec);
  void before_read_handler_invoked(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec) {
    before_transfer_handler_invoked(lock, ec, read_state);
  }
  void before_write_handler_invoked(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec) {
    before_transfer_handler_invoked(lock, ec, write_state);
  }
  void before_shutdown_handler_invoked(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec);

  tcp_logger_t<false> logger;
  boost::asio::ip::tcp::socket socket;
  op_state read_state;
  op_state write_state;
  std::condition_variable state_changed;
  bool shutting_down = false;
  std::mutex mutex;

 private:
  void before_transfer_initiated(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec, op_state& state);
  void before_transfer_handler_invoked(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec,
                                       op_state& state);
  // Steps 1 and 2 of every completion hook: counts the completion and turns a passed deadline
  // into `timeout`. False when the lock owns nothing (a refused operation, never marked).
  bool settle_deadline(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec, op_state& state);
  void arm(op_state& state);
  bool refused(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec);
};

template <std::size_t N>
std::shared_ptr<connection::impl> connection::impl::make(const char (&kind)[N], executor_type executor) {
  return std::make_shared<MakeSharedHelper<impl>>(kind, std::move(executor));
}

}  // namespace velmora::tcp
