// The one entry through which the application performs simple HTTP requests: asynchronously (the
// callback runs on the context's executor) or blocking (the callback runs on the calling thread
// before performRequest returns). At most a fixed number of requests run at once; a blocking one
// starts at once, past the limit.
#pragma once
#include "velmora/http/HttpRequestsPerformerQueue.h"
#include <chrono>
#include <memory>

namespace velmora::http {

class HttpApplicationContext;

class HttpRequestsPool : public std::enable_shared_from_this<HttpRequestsPool> {
 public:
  using Callback = boost::function<void(HttpSimpleResponse&&)>;
  static constexpr std::chrono::milliseconds defaultStopLimit{5000};

  // The context must outlive the pool. The largest unsigned long means no limit.
  static std::shared_ptr<HttpRequestsPool> create(HttpApplicationContext& context, unsigned long maxActiveRequests,
                                                  std::chrono::milliseconds stopLimit = defaultStopLimit);
  ~HttpRequestsPool();

  // The blocking form must not run on a thread of the context's executor.
  void performRequest(const HttpSimpleRequest& request, bool async, Callback callback);
  std::unique_ptr<HttpRequestsPerformerQueue::Controller> performRequestAsync(const HttpSimpleRequest& request,
                                                                             Callback callback);
  Callback makeAsioContextHandler(Callback callback);
  std::weak_ptr<HttpRequestsPool> weakFromThis() { return weak_from_this(); }
  // Refuses new requests, cancels the others and waits for their answers at most the stop limit.
  void stop() const;

 protected:
  HttpRequestsPool(HttpApplicationContext& context, unsigned long maxActiveRequests, std::chrono::milliseconds stopLimit);

 private:
  HttpApplicationContext& context_;
  HttpRequestsPerformerQueue requestsQueue_;
  std::chrono::milliseconds stopLimit_;
};

}  // namespace velmora::http
