// Test helper: runs an io_context's handlers on the calling thread until a condition holds.
#pragma once

#include <boost/asio/io_context.hpp>

#include <chrono>

namespace velmora::test {

template <typename Predicate>
bool runUntil(boost::asio::io_context& context, Predicate done,
              std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    context.restart();
    context.run_one_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace velmora::test
