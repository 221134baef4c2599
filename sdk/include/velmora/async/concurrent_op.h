// concurrent_op_impl: the shared core of one asynchronous operation run as a group of concurrent
// steps. It counts the steps in flight (whoever releases the last one calls finalize()), collects
// the failures the steps report into slots the owner provides, and can be cancelled, which requests
// a stop on the group's own stop source so every step connected to its token is told.
//
// Also here: classic_utf8(), the process-wide UTF-8 locale of the cookie code that runs such groups.
#pragma once

#include "velmora/async/stop_token.h"
#include "velmora/core/logger.h"

#include <boost/system/error_code.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <locale>

namespace velmora {

class concurrent_op_impl {
 public:
  // The slots [first, last) belong to the owner and must outlive the group.
  concurrent_op_impl(::velmora::stop_token parent, boost::system::error_code* first, boost::system::error_code* last);
  concurrent_op_impl(const concurrent_op_impl&) = delete;
  concurrent_op_impl& operator=(const concurrent_op_impl&) = delete;

  // Called once, by the caller of the release() that returned true.
  virtual void finalize() = 0;
  virtual ~concurrent_op_impl();

  void acquire();
  // True when this released the last step.
  bool release();
  bool cancelled() const;
  // Cancels once for good; the stop callbacks run later on the stop registry's thread.
  void cancel();
  // Records a step's failure (at most one per slot; after cancellation, or once something is
  // recorded, an operation-aborted result is not recorded again). Returns what the step should go
  // on with: success for a success, operation-aborted once cancelled, else the code itself.
  boost::system::error_code store(boost::system::error_code ec);
  // The most recent recorded failure; meant for finalize(), after every step was released.
  boost::system::error_code last_ec() const;
  ::velmora::stop_token stop_token() const;

 private:
  ::velmora::stop_token parent_;
  stop_source source_;
  scoped_stop_action_registration registration_;
  boost::system::error_code* first_;
  boost::system::error_code* last_;
  std::atomic<std::size_t> next_{0};  // slots claimed so far, counted from first_
  std::atomic<std::uint32_t> steps_{0};
  std::atomic<bool> cancelled_{false};
  logger_t<true> logger_;
};

const std::locale& classic_utf8();

}  // namespace velmora
