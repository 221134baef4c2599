// The error category "velmora.http": a code's value is an HTTP status, its message the status's
// reason phrase. 401 and 403 compare equal to errc::permission_denied, 404 to
// errc::no_such_file_or_directory.
// The categories "velmora.http.socks4" and "velmora.http.socks5" carry the refusals of SOCKS proxies:
// a value is the proxy's reply code.
#pragma once

#include <boost/system/error_category.hpp>
#include <boost/system/error_code.hpp>

namespace velmora::http {

const boost::system::error_category& get_http_error_category();

namespace error {
const boost::system::error_category& get_socks4_error_category();
const boost::system::error_category& get_socks5_error_category();
}  // namespace error

}  // namespace velmora::http
