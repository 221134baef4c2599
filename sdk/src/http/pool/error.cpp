// The pooled HTTP layer's "velmora.http" category and its process-wide logger.
#include "velmora/http/pool/error.h"

namespace velmora::http {

namespace error {
namespace {

// Turns the pooled HTTP layer's error codes into texts, and hands out one category and one logger
// for the whole process, each built on its first use.
class http_category_t : public boost::system::error_category {
 public:
  const char* name() const noexcept override { return "velmora.http"; }
  std::string message(int code) const override {
    switch (code) {
      case not_implemented: return "feature not implemented";
      case connection_closed: return "connection closed by server";
      case invalid_url: return "invalid url";
      case invalid_scheme: return "invalid scheme";
      case timeout: return "timeout";
      case pipeline_error: return "pipeline error";
      case pool_disposed: return "pool disposed";
      default: return "unknown http error";
    }
  }
};

}  // namespace

// The category sets no id, so error codes compare it by address: all callers must get this one
// object.
const boost::system::error_category& http_category() {
  static const http_category_t category;
  return category;
}

}  // namespace error

// The static's initialization is thread-safe, so concurrent first calls build one logger.
http_logger_t<true>& glogger() {
  static http_logger_t<true> logger(http_logger_t<true>::scope);
  return logger;
}

}  // namespace velmora::http
