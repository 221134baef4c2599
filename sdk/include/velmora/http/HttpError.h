// The error category "velmora.http": a code's value is an HTTP status, its message the status's
// reason phrase. 401 and 403 compare equal to errc::permission_denied, 404 to
// errc::no_such_file_or_directory.
#pragma once

#include <boost/system/error_category.hpp>
#include <boost/system/error_code.hpp>

namespace velmora::http {

const boost::system::error_category& get_http_error_category();

}  // namespace velmora::http
