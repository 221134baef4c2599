/*
 * Defines the Boost.System error categories through which HTTP statuses, SOCKS4 and SOCKS5 replies
 * and refused redirects travel as ordinary error codes. Each category turns a value into text for
 * logs and, where one fits, into a generic condition, so that callers can test for "permission
 * denied" without knowing which protocol said so. The accessor functions at the end each hand out
 * one shared category object. Codes must be built with these, since Boost tells such categories
 * apart by address.
 */
#include "velmora/http/HttpError.h"

#include <boost/beast/http/status.hpp>
#include <boost/system/error_condition.hpp>

#include <string>

namespace velmora::http {

namespace detail {

// The value of a code in this category is the HTTP status itself, for example 404 with the message
// "Not Found".
class http_category final : public boost::system::error_category {
 public:
  constexpr http_category() noexcept = default;

  const char* name() const noexcept override { return "velmora.http"; }

  std::string message(int value) const override {
    try {
      // A number that Beast does not know becomes status::unknown instead of an error, so it still
      // gets a text.
      const auto reason = boost::beast::http::obsolete_reason(boost::beast::http::int_to_status(
          static_cast<unsigned>(value)));
      return std::string(reason.data(), reason.size());
    } catch (...) {
      return "Unknown HTTP error";
    }
  }

  boost::system::error_condition default_error_condition(int value) const noexcept override {
    using boost::beast::http::status;
    switch (boost::beast::http::int_to_status(static_cast<unsigned>(value))) {
      case status::unauthorized:
      case status::forbidden:
        // Both 401 and 403 compare equal to errc::permission_denied.
        return boost::system::errc::make_error_condition(boost::system::errc::permission_denied);
      case status::not_found:
        return boost::system::errc::make_error_condition(boost::system::errc::no_such_file_or_directory);
      default:
        // Any other status stays a condition of this category, so a 500 equals no generic errc
        // value.
        return {value, *this};
    }
  }
};

class socks4_category final : public boost::system::error_category {
 public:
  constexpr socks4_category() noexcept = default;
  const char* name() const noexcept override { return "velmora.http.socks4"; }
  std::string message(int value) const override {
    switch (value) {
      case 90: return "request granted";
      case 91: return "request rejected or failed";
      case 92: return "server can't connect to identd on the client";
      case 93: return "client program and identd report different user-ids";
      default: return "general socks4 error";
    }
  }
  boost::system::error_condition default_error_condition(int value) const noexcept override {
    using boost::system::errc::make_error_condition;
    switch (value) {
      // In SOCKS4 the reply for success is 90, not 0. Comparing with errc::success recognises it,
      // while a plain test of the code as a bool sees a nonzero value and takes it for a failure.
      case 90: return make_error_condition(boost::system::errc::success);
      case 92:
      case 93: return make_error_condition(boost::system::errc::permission_denied);
      // A plain rejection, 91, has no closer generic meaning and keeps its own value.
      default: return {value, *this};
    }
  }
};

class socks5_category final : public boost::system::error_category {
 public:
  constexpr socks5_category() noexcept = default;
  const char* name() const noexcept override { return "velmora.http.socks5"; }
  std::string message(int value) const override {
    switch (value) {
      case 0: return "succeeded";
      case 1: return "general server failure";
      case 2: return "connection not allowed by ruleset";
      case 3: return "network unreachable";
      case 4: return "host unreachable";
      case 5: return "connection refused";
      case 6: return "TTL expired";
      case 7: return "command not supported";
      case 8: return "address type not supported";
      default: return "socks5 error";
    }
  }
  boost::system::error_condition default_error_condition(int value) const noexcept override {
    using boost::system::errc::make_error_condition;
    namespace errc = boost::system::errc;
    switch (value) {
      // Here success is 0, so the comparison with errc::success and the bool test agree.
      case 0: return make_error_condition(errc::success);
      case 2: return make_error_condition(errc::permission_denied);
      case 3: return make_error_condition(errc::network_unreachable);
      case 4: return make_error_condition(errc::host_unreachable);
      case 5: return make_error_condition(errc::connection_refused);
      // An expired TTL equals errc::stream_timeout and not errc::timed_out, so a caller testing
      // for timeouts has to name the former.
      case 6: return make_error_condition(errc::stream_timeout);
      case 7:
      case 8: return make_error_condition(errc::no_protocol_option);
      // Covers the general failure, 1, and values outside the list.
      default: return {value, *this};
    }
  }
};

class redirect_category final : public boost::system::error_category {
 public:
  constexpr redirect_category() noexcept = default;
  const char* name() const noexcept override { return "velmora.http.redirect"; }
  std::string message(int value) const override {
    switch (value) {
      case static_cast<int>(error::redirect::target_not_a_url):
        return "The server redirected to an address that is not a valid URL";
      default: return "The redirect was refused";
    }
  }
  boost::system::error_condition default_error_condition(int) const noexcept override {
    // Every redirect error means the same to generic code, whatever its value; only the message
    // tells them apart.
    return boost::system::errc::make_error_condition(boost::system::errc::operation_not_permitted);
  }
};

}  // namespace detail

namespace error {
const boost::system::error_category& get_redirect_error_category() {
  // A local static is built on the first call, and safely so when several threads make it. The
  // other accessors work the same way.
  static const detail::redirect_category category;
  return category;
}
boost::system::error_code make_error_code(redirect value) {
  return {static_cast<int>(value), get_redirect_error_category()};
}
const boost::system::error_category& get_socks4_error_category() {
  static const detail::socks4_category category;
  return category;
}
const boost::system::error_category& get_socks5_error_category() {
  static const detail::socks5_category category;
  return category;
}
}  // namespace error

const boost::system::error_category& get_http_error_category() {
  // The downloader builds its constant 206 and 416 codes from this category during static
  // initialization. Creating the object on demand makes that independent of the order in which
  // source files are initialized.
  static const detail::http_category category;
  return category;
}

}  // namespace velmora::http
