// The error category "velmora.tcp" of the pooled transport layer, and the application-layer
// protocol ids of TLS negotiation.
#pragma once

#include <boost/system/error_code.hpp>

#include <string>
#include <type_traits>

namespace velmora::tcp {

namespace error {

enum tcp_errors {
  timeout = 1,
  operation_pending = 2,
  lock_required = 3,
  user_name_too_long = 4,
  password_too_long = 5,
  unsupported_protocol_option = 6,
  bad_credentials = 7,
  shutdown_in_progress = 8,
  already_closed = 9,
};

const boost::system::error_category& tcp_category();
// "velmora.tcp.http": the status of a proxy that refused a CONNECT tunnel (the value is the status).
const boost::system::error_category& tcp_http_category();
// "velmora.tcp.socks5": the reply code of a SOCKS5 proxy that refused a CONNECT.
const boost::system::error_category& tcp_socks5_category();

inline boost::system::error_code make_error_code(tcp_errors code) {
  return boost::system::error_code(static_cast<int>(code), tcp_category());
}

}  // namespace error

// Protocol ids double as bits of a set; 0 is no protocol.
namespace alp {
constexpr int http_1_1 = 1;
constexpr int h2 = 2;

// The wire form of a protocol list (each name after one length byte), in id order.
std::string to_string(int ids);
// The id of a selected protocol name (no length byte); 0 for anything but an exact name.
int from_string(const char* name, unsigned length);
}  // namespace alp

}  // namespace velmora::tcp

namespace boost::system {
template <>
struct is_error_code_enum<velmora::tcp::error::tcp_errors> : std::true_type {};
}  // namespace boost::system
