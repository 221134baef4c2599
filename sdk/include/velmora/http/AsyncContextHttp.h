// The HTTP context of every velmora::AsyncContext: a program that uses these accessors links the
// HTTP layer, which then gives each asynchronous context, as it is built, an HttpApplicationContext
// of its own on a strand of the context's pool (with the context's exception handler). dispose()
// destroys it before the pool's threads are joined.
//
// Each accessor try-locks the context and throws std::runtime_error "AsyncContext: deadlock
// detected" while a dispose() holds it; after dispose() the HTTP accessors throw
// std::logic_error "AsyncContext: no HTTP context".
#pragma once

#include "velmora/async/AsyncContext.h"
#include "velmora/http/HttpApplicationContext.h"

#include <boost/asio/any_io_executor.hpp>

namespace velmora::http {

// The executor of the context's HTTP context.
boost::asio::any_io_executor getHttpService(const AsyncContext& context);
// The context's working strand (the one runAsync posts to).
boost::asio::any_io_executor getWorkingService(const AsyncContext& context);
HttpApplicationContext& getHttpContext(AsyncContext& context);

}  // namespace velmora::http
