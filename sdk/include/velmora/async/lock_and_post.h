// lock_and_post: starts one step of a concurrent operation on an executor. The step is acquired
// before the post; when it runs on a cancelled group it is released instead (finalizing the group
// when it was the last), otherwise it belongs to f, whose continuation releases it.
#pragma once

#include "velmora/async/concurrent_op.h"

#include <boost/asio/post.hpp>

#include <memory>
#include <utility>

namespace velmora {

template <typename Executor, typename Function>
void lock_and_post(const Executor& executor, const std::shared_ptr<concurrent_op_impl>& op, Function&& f) {
  if (!op || op->cancelled()) return;
  op->acquire();
  boost::asio::post(executor, [op, f = std::forward<Function>(f)]() mutable {
    if (!op->cancelled()) {
      f();
      return;
    }
    if (op->release()) op->finalize();
  });
}

}  // namespace velmora
