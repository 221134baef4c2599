// For layers that extend the asynchronous context: a strand of their own over the context's pool,
// with the same exception capture and handler as the context's working strand. Pulls in Boost.Asio.
#pragma once

#include "velmora/async/AsyncContext.h"

#include <boost/asio/any_io_executor.hpp>

namespace velmora {

boost::asio::any_io_executor makeAsyncContextStrand(AsyncContext& context);
// The working strand (the one runAsync posts to). Throws std::runtime_error "AsyncContext: deadlock
// detected" while a dispose() holds the context.
boost::asio::any_io_executor asyncContextWorkingStrand(const AsyncContext& context);

}  // namespace velmora
