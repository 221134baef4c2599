// The requests queue: runs simple requests through performers with a bound on how many run at
// once, and answers every request it is given exactly once: with the performer's response, with
// operation_canceled when it is refused (after stop), cancelled before it started or dropped by a
// stop whose time ran out.
#pragma once
#include "velmora/http/HttpRequestPerform.h"
#include "velmora/http/HttpSimpleRequest.h"
#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <functional>
#include <memory>

namespace velmora::http {

class HttpRequestsPerformerQueue {
 public:
  using Callback = boost::function<void(HttpSimpleResponse&&)>;

  class Controller {
   public:
    virtual ~Controller() = default;  // dropping it neither cancels nor forces
    virtual void cancel() = 0;
    // To the front of the queue and started now, even past the limit.
    virtual void force() = 0;
  };

  // maxActive -1: no limit.
  HttpRequestsPerformerQueue(std::function<std::shared_ptr<HttpRequestPerform>()> performerCreator, long long maxActive);
  HttpRequestsPerformerQueue(const HttpRequestsPerformerQueue&) = delete;
  HttpRequestsPerformerQueue& operator=(const HttpRequestsPerformerQueue&) = delete;
  // Stops without a time limit.
  ~HttpRequestsPerformerQueue();

  // An empty pointer when refused; the callback has then run on this thread. Otherwise the
  // callback runs later on the queue thread.
  std::unique_ptr<Controller> perform(HttpSimpleRequest request, Callback&& callback, bool interruptOnHeaders) const;
  void cancelAll() const;
  // Refuses new requests, cancels all, waits for their answers (at most timeoutMs when given) and
  // stops the queue thread. Requests still unanswered then get operation_canceled on this thread.
  // Must not be called from a callback of this queue.
  void stop(boost::optional<unsigned long> timeoutMs) const;

  class Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace velmora::http
