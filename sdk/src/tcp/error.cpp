// The "velmora.tcp" category, the protocol ids of TLS negotiation and the layer's process-wide logger.
#include "velmora/tcp/error.h"
#include "velmora/tcp/logger.h"

#include <cstring>

namespace velmora::tcp {

namespace error {
namespace {

class tcp_category_t : public boost::system::error_category {
 public:
  const char* name() const noexcept override { return "velmora.tcp"; }
  std::string message(int code) const override {
    switch (code) {
      case timeout: return "timeout";
      case operation_pending: return "operation pending";
      case lock_required: return "lock required";
      case user_name_too_long: return "user name length exceeds limit";
      case password_too_long: return "password length exceeds limit";
      case unsupported_protocol_option: return "unsupported protocol option";
      case bad_credentials: return "bad credentials";
      case shutdown_in_progress: return "shutdown in progress";
      case already_closed: return "already closed";
      default: return "unknown tcp error";
    }
  }
};

}  // namespace

const boost::system::error_category& tcp_category() {
  // Error codes compare their categories by identity, so one shared instance is needed for equal
  // codes to compare equal.
  static const tcp_category_t category;
  return category;
}

}  // namespace error

namespace alp {

namespace {
constexpr const char http_1_1_name[] = "http/1.1";
constexpr const char h2_name[] = "h2";

void append(std::string& wire, const char* name) {
  // The length goes out as a single octet ahead of the name, so a name must fit in 255 octets;
  // both names used here do.
  wire.push_back(static_cast<char>(std::strlen(name)));
  wire += name;
}
}  // namespace

// Builds the ALPN wire form from a set of bits, http/1.1 first. With both bits set the result has
// 12 octets: 8, "http/1.1", 2, "h2". With neither set it is empty.
std::string to_string(int ids) {
  std::string wire;
  if (ids & http_1_1) append(wire, http_1_1_name);
  if (ids & h2) append(wire, h2_name);
  return wire;
}

int from_string(const char* name, unsigned length) {
  // The name needs no terminating zero. Comparing the length first keeps memcmp within the input:
  // "http/1.1" must come with length 8. An unknown name gives 0, which is no protocol bit.
  if (length == sizeof(http_1_1_name) - 1 && std::memcmp(name, http_1_1_name, length) == 0) return http_1_1;
  if (length == sizeof(h2_name) - 1 && std::memcmp(name, h2_name, length) == 0) return h2;
  return 0;
}

}  // namespace alp

tcp_logger_t<true>& glogger() {
  // Built on first use, so code that runs during static initialisation can log too.
  static tcp_logger_t<true> logger(tcp_logger_t<true>::scope);
  return logger;
}

}  // namespace velmora::tcp
