// Loggers of the pooled transport layer: channel "tcp".
#pragma once

#include "velmora/core/logger.h"

namespace velmora::tcp {

template <bool ThreadSafe>
class tcp_logger_t : public logger_t<ThreadSafe> {
 public:
  static constexpr const char* scope = "tcp";
  using logger_t<ThreadSafe>::logger_t;
};

// The process-wide logger of the layer; its one attribute is "Channel" = "tcp".
tcp_logger_t<true>& glogger();

}  // namespace velmora::tcp
