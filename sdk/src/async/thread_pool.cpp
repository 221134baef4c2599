// The worker pool: an io_context, a work guard that keeps idle workers waiting, a thread group and
// the descriptors that carry the removal marks.
#include "velmora/async/thread_pool.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <cstdint>
#include <iostream>
#include <list>
#include <optional>
#include <sstream>
#include <vector>

namespace velmora {

// Runs posted tasks on a group of threads that all sit in one io_context's run(). Shrinking is
// cooperative: descriptors are marked for removal, and a marked worker leaves after finishing a
// task by throwing interrupt_exeption out of run(). One mutex guards the descriptors, the retired
// list and the disposed flag. Disposal stops the context and joins both the current and the
// retired workers before the context is destroyed.
struct thread_pool::Impl {
  struct ThreadDesc {
    boost::thread* thread;
    bool remove;
  };

  explicit Impl(exception_handler h) : work(boost::asio::make_work_guard(context)), handler(std::move(h)) {}

  std::list<ThreadDesc> threads;
  // Must stay declared above work, whose guard is built from it in the constructor.
  boost::asio::io_context context;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
  boost::thread_group group;
  std::int64_t runningTasks = 0;
  mutable boost::mutex mutex;
  bool disposed = false;
  exception_handler handler;
  // Workers that left the group; joined by dispose() so none outlives the io_context.
  std::vector<std::unique_ptr<boost::thread>> retired;

  // Callers hold the mutex.
  void addThreadsLocked(std::size_t n) {
    if (disposed) return;
    for (std::size_t i = 0; i < n; ++i) {
      // The group owns the thread. The caller's mutex keeps a new worker out of check_remove()
      // until its descriptor is listed.
      boost::thread* thread = group.create_thread([this] { working_thread(); });
      threads.push_back({thread, false});
    }
  }
  void resetRemoveFlagsLocked() {
    for (auto& desc : threads) desc.remove = false;
  }
  void markRemoveLocked(std::size_t n) {
    // Marks from the front of the list. An idle worker does not notice its mark until it has run
    // another task.
    for (auto it = threads.begin(); it != threads.end() && n > 0; ++it, --n) it->remove = true;
  }

  void onStartTask() {
    boost::lock_guard<boost::mutex> lock(mutex);
    ++runningTasks;
  }

  void onEndTask() {
    boost::lock_guard<boost::mutex> lock(mutex);
    --runningTasks;
    check_remove(boost::this_thread::get_id());
  }

  void check_remove(const boost::thread::id& id) {
    // Once disposal has begun the group is being joined, so workers must no longer take themselves
    // out of it.
    if (disposed) return;
    for (auto it = threads.begin(); it != threads.end(); ++it) {
      if (it->remove && it->thread->get_id() == id) {
        boost::thread* thread = it->thread;
        // remove_thread() gives up ownership without deleting, so retired takes the pointer; a
        // thread cannot join itself here.
        group.remove_thread(thread);
        retired.emplace_back(thread);
        threads.erase(it);
        // Thrown right after the erase, so the dead iterator is not advanced; unwinding also
        // releases the mutex held by onEndTask().
        throw interrupt_exeption();
      }
    }
  }

  void working_thread() {
    for (;;) {
      try {
        // Returns once the context is stopped. After a task's exception the loop simply enters
        // run() again, so the worker survives.
        context.run();
        return;
      } catch (const interrupt_exeption&) {
        return;
      } catch (...) {
        std::ostringstream text;
        text << "Unexpected exception in working thread: "
             << boost::diagnostic_information(boost::current_exception(), true);
        std::cerr << text.str() << std::endl;
        // Called outside the try block, so the handler must not throw: that would escape the
        // thread function and end the process.
        if (handler) handler(boost::current_exception());
      }
    }
  }
};

thread_pool::thread_pool(std::size_t threads, exception_handler handler)
    : impl_(std::make_unique<Impl>(std::move(handler))) {
  boost::lock_guard<boost::mutex> lock(impl_->mutex);
  impl_->addThreadsLocked(threads);
}

thread_pool::~thread_pool() { dispose(); }

boost::asio::io_context& thread_pool::getIoContext() { return impl_->context; }

void thread_pool::postTask(detail::unique_task task) {
  Impl* impl = impl_.get();
  // The raw pointer holds because dispose() joins the workers before Impl is destroyed.
  boost::asio::post(impl->context, [impl, task = std::move(task)]() mutable {
    impl->onStartTask();
    task();
    impl->onEndTask();  // not reached when the task threw: the worker loop reports it
  });
}

// The pool's mutex is taken here too: a worker may be erasing its descriptor at the same moment.
void thread_pool::add_threads(std::size_t n) {
  boost::lock_guard<boost::mutex> lock(impl_->mutex);
  impl_->addThreadsLocked(n);
}

void thread_pool::reset_remove_flags() {
  boost::lock_guard<boost::mutex> lock(impl_->mutex);
  impl_->resetRemoveFlagsLocked();
}

void thread_pool::mark_remove(std::size_t n) {
  boost::lock_guard<boost::mutex> lock(impl_->mutex);
  impl_->markRemoveLocked(n);
}

void thread_pool::set_threads_count(std::size_t count) {
  boost::lock_guard<boost::mutex> lock(impl_->mutex);
  // Old marks are cleared first because marked workers still count in the group. Going from 4 to 2
  // marks two; asking for 3 before either has left clears both and marks one.
  impl_->resetRemoveFlagsLocked();
  const std::size_t size = impl_->group.size();
  if (size < count) {
    impl_->addThreadsLocked(count - impl_->group.size());
  } else if (size > count) {
    impl_->markRemoveLocked(size - count);
  }
}

// Includes marked workers that have not left yet.
std::size_t thread_pool::threads_count() const { return impl_->group.size(); }

void thread_pool::dispose() {
  {
    boost::lock_guard<boost::mutex> lock(impl_->mutex);
    if (impl_->disposed) return;
    // Set under the mutex, which is then released: workers need it to finish their tasks, so
    // joining while holding it would deadlock.
    impl_->disposed = true;
  }
  impl_->work.reset();
  // Tasks not yet started will not run; those in progress finish before the join returns. For that
  // reason disposal must not come from one of the pool's own tasks.
  impl_->context.stop();
  impl_->group.join_all();
  std::vector<std::unique_ptr<boost::thread>> retired;
  {
    boost::lock_guard<boost::mutex> lock(impl_->mutex);
    retired.swap(impl_->retired);
  }
  for (auto& thread : retired)
    if (thread->joinable()) thread->join();
}

}  // namespace velmora
