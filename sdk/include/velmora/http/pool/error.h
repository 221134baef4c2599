// Failures and log lines of the pooled HTTP layer (connections, transactions, the pool): the error
// category "velmora.http" with the codes velmora::http::error::errc, and the loggers of channel
// "http". This category is a distinct object from the HTTP client core's category of the same
// name (whose values are HTTP statuses): codes of the two never compare equal.
#pragma once

#include "velmora/core/logger.h"

#include <boost/system/error_code.hpp>

#include <type_traits>

namespace velmora::http {

namespace error {

enum errc {
  not_implemented = 1,
  connection_closed = 2,
  invalid_url = 3,
  invalid_scheme = 4,
  timeout = 5,
  pipeline_error = 6,
  pool_disposed = 7,
};

const boost::system::error_category& http_category();

inline boost::system::error_code make_error_code(errc code) {
  return boost::system::error_code(static_cast<int>(code), http_category());
}

}  // namespace error

template <bool ThreadSafe>
class http_logger_t : public logger_t<ThreadSafe> {
 public:
  static constexpr const char* scope = "http";
  using logger_t<ThreadSafe>::logger_t;
};

// The process-wide logger of the layer; its one attribute is "Channel" = "http".
http_logger_t<true>& glogger();

}  // namespace velmora::http

namespace boost::system {
template <>
struct is_error_code_enum<velmora::http::error::errc> : std::true_type {};
}  // namespace boost::system
