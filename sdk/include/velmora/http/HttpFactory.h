// The factory through which an HTTP context makes the objects that perform its requests. The
// default factory is shared by a context and its copies.
#pragma once
#include <boost/function.hpp>
#include <memory>
#include <string>

namespace velmora::http {

class HttpApplicationContext;
class HttpHeaders;
class HttpRequestPerform;

class HttpFactory {
 public:
  using RedirectFilter = boost::function<bool(const std::string&, const HttpHeaders&)>;
  virtual ~HttpFactory() = default;
  static std::shared_ptr<HttpFactory> create();
  // The context must outlive the performer.
  virtual std::shared_ptr<HttpRequestPerform> createHttpRequestPerformer(HttpApplicationContext& context,
                                                                         const RedirectFilter& redirectFilter,
                                                                         bool interruptOnHeaders);
};

}  // namespace velmora::http
