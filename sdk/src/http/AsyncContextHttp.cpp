// The HTTP context of every asynchronous context. Linking this unit (through any of its accessors)
// installs the factory that gives each AsyncContext its HttpApplicationContext on a strand of its own.
#include "velmora/http/AsyncContextHttp.h"

#include "velmora/async/AsyncContextStrand.h"

#include <boost/throw_exception.hpp>

#include <stdexcept>

namespace velmora::http {

namespace {

struct HttpExtension : AsyncContextExtension {
  explicit HttpExtension(boost::asio::any_io_executor strand) : context(std::move(strand)) {}
  HttpApplicationContext context;
};

const bool installed = [] {
  AsyncContext::setExtensionFactory([](AsyncContext& context) -> std::unique_ptr<AsyncContextExtension> {
    return std::make_unique<HttpExtension>(makeAsyncContextStrand(context));
  });
  return true;
}();

HttpApplicationContext& httpContext(const AsyncContext& context, const char* accessor, int line) {
  auto* extension = dynamic_cast<HttpExtension*>(context.extension(accessor));
  if (!extension)
    boost::throw_exception(std::logic_error("AsyncContext: no HTTP context"),
                           boost::source_location("sdk/src/http/AsyncContextHttp", line, accessor));
  return extension->context;
}

}  // namespace

boost::asio::any_io_executor getHttpService(const AsyncContext& context) {
  (void)installed;
  return httpContext(context, "getHttpService", __LINE__).executor();
}

boost::asio::any_io_executor getWorkingService(const AsyncContext& context) {
  return asyncContextWorkingStrand(context);
}

HttpApplicationContext& getHttpContext(AsyncContext& context) {
  (void)installed;
  return httpContext(context, "getHttpContext", __LINE__);
}

}  // namespace velmora::http
