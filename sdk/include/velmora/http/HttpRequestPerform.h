// A request performer runs one HttpSimpleRequest on the context's executor and hands its callback
// one HttpSimpleResponse: status and error, headers, cookies, the whole body and the final URL.
#pragma once
#include "velmora/http/HttpFactory.h"
#include "velmora/http/HttpSimpleRequest.h"
#include <boost/core/noncopyable.hpp>
#include <boost/function.hpp>
#include <memory>

namespace velmora::http {

class HttpApplicationContext;

class HttpRequestPerform : private boost::noncopyable {
 public:
  using Callback = boost::function<void(HttpSimpleResponse&&)>;
  virtual ~HttpRequestPerform() = default;
  // Starts the request and returns at once; the callback runs once, later, on the context's
  // executor. The performer must be owned by a std::shared_ptr.
  virtual void perform(const HttpSimpleRequest& request, const Callback& callback, bool interruptOnHeaders) = 0;
  // Cancels the running request, if any; its callback then gets operation_aborted.
  virtual void cancel() = 0;
};

class HttpRequestPerformImpl : public HttpRequestPerform, public std::enable_shared_from_this<HttpRequestPerformImpl> {
 public:
  static std::shared_ptr<HttpRequestPerformImpl> create(HttpApplicationContext& context,
                                                        const HttpFactory::RedirectFilter& redirectFilter,
                                                        bool interruptOnHeaders);
  ~HttpRequestPerformImpl() override;
  void perform(const HttpSimpleRequest& request, const Callback& callback, bool interruptOnHeaders) override;
  void perform(HttpApplicationContext& context, const HttpSimpleRequest& request, const Callback& callback,
               bool interruptOnHeaders);
  void cancel() override;

  struct Impl;

 protected:
  HttpRequestPerformImpl(HttpApplicationContext& context, const HttpFactory::RedirectFilter& redirectFilter,
                         bool interruptOnHeaders);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::http
