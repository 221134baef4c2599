// The error category "velmora.http": a code's value is an HTTP status, its message the status's
// reason phrase. 401 and 403 compare equal to errc::permission_denied, 404 to
// errc::no_such_file_or_directory.
// The categories "velmora.http.socks4" and "velmora.http.socks5" carry the refusals of SOCKS proxies:
// a value is the proxy's reply code.
// The category "velmora.http.redirect" says why a redirect was refused where its reason is not a
// plain refusal; each of its codes compares equal to errc::operation_not_permitted, as every refused
// redirect does.
#pragma once

#include <boost/system/error_category.hpp>
#include <boost/system/error_code.hpp>

namespace velmora::http {

const boost::system::error_category& get_http_error_category();

namespace error {
const boost::system::error_category& get_socks4_error_category();
const boost::system::error_category& get_socks5_error_category();

enum class redirect {
  // The Location, resolved against the URL that answered, is no URL a request can be made to (a raw
  // space or another character a URL may not hold, say).
  target_not_a_url = 1,
};
const boost::system::error_category& get_redirect_error_category();
boost::system::error_code make_error_code(redirect value);
}  // namespace error

}  // namespace velmora::http

template <>
struct boost::system::is_error_code_enum<velmora::http::error::redirect> : std::true_type {};
