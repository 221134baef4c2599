// thread_pool: the SDK's general worker pool, an io_context served by a group of worker threads
// whose number can be changed while tasks run. A task that throws is reported on standard error and
// to the optional handler, and its worker goes back to work.
//
// Shrinking is cooperative: the oldest workers are marked and each leaves after it finishes its
// next task. A worker that left is joined by dispose() (or the destructor), so no thread of the
// pool ever outlives its io_context.
//
// Every member may be called from any thread except a worker of this pool for dispose() and the
// destructor (they join the workers).
#pragma once

#include "velmora/async/detail/unique_task.h"

#include <boost/exception_ptr.hpp>
#include <boost/function.hpp>

#include <cstddef>
#include <memory>
#include <utility>

namespace boost::asio {
class io_context;
}

namespace velmora {

class thread_pool {
 public:
  // The exception that ends a worker marked for removal (the name is part of the SDK's interface).
  class interrupt_exeption {};

  using exception_handler = boost::function<void(boost::exception_ptr)>;

  // Starts `threads` workers (none for 0: tasks then wait until workers are added).
  // The handler, when given, must not throw; it runs on the worker that caught the exception.
  explicit thread_pool(std::size_t threads, exception_handler handler = {});
  thread_pool(const thread_pool&) = delete;
  thread_pool& operator=(const thread_pool&) = delete;
  ~thread_pool();

  // Queues a task; tasks start in the order the io_context hands them out. After dispose() a
  // task is accepted and never runs.
  template <typename F>
  void post(F&& f) {
    postTask(detail::unique_task(std::forward<F>(f)));
  }

  boost::asio::io_context& getIoContext();

  // Starts n more workers (none once disposed).
  void add_threads(std::size_t n);
  // Converges on `count` workers: adds the missing ones at once, or marks the oldest surplus ones,
  // which leave after their next task. A call forgets the marks of an earlier reduction.
  void set_threads_count(std::size_t count);
  // The two steps of a reduction, exposed for callers that steer the marks themselves.
  void reset_remove_flags();
  void mark_remove(std::size_t n);
  // Workers that belong to the pool now (marked ones included until they leave).
  std::size_t threads_count() const;

  // Stops the pool once: tasks not yet started never run, running ones finish, every worker is
  // joined. Later calls return at once.
  void dispose();

 private:
  void postTask(detail::unique_task task);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
