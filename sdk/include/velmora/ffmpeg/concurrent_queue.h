// A blocking FIFO for several threads; a capacity of the largest size_t means unbounded.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
#include <mutex>
#include <utility>

namespace velmora::utils {

template <typename T>
class concurrent_queue {
 public:
  explicit concurrent_queue(size_t capacity = std::numeric_limits<size_t>::max()) : capacity_(capacity) {}

  void push(const T& value) {
    {
      std::unique_lock lock(mutex_);
      not_full_.wait(lock, [&] { return queue_.size() < capacity_; });
      queue_.push_back(value);
    }
    not_empty_.notify_one();
  }

  void wait_and_pop(T& out) {
    {
      std::unique_lock lock(mutex_);
      not_empty_.wait(lock, [&] { return !queue_.empty(); });
      out = std::move(queue_.front());
      queue_.pop_front();
    }
    not_full_.notify_one();
  }

  size_t size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

  // The removed elements are destroyed after the lock is released.
  void clear() {
    std::deque<T> removed;
    {
      std::lock_guard lock(mutex_);
      removed.swap(queue_);
    }
    not_full_.notify_one();
  }

 private:
  std::deque<T> queue_;
  mutable std::mutex mutex_;
  std::condition_variable not_full_;
  std::condition_variable not_empty_;
  size_t capacity_;
};

}  // namespace velmora::utils
