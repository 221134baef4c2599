#include "velmora/http/HttpError.h"

#include <boost/beast/http/status.hpp>
#include <boost/system/error_condition.hpp>

#include <string>

namespace velmora::http {

namespace detail {

class http_category final : public boost::system::error_category {
 public:
  constexpr http_category() noexcept = default;

  const char* name() const noexcept override { return "velmora.http"; }

  std::string message(int value) const override {
    try {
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
        return boost::system::errc::make_error_condition(boost::system::errc::permission_denied);
      case status::not_found:
        return boost::system::errc::make_error_condition(boost::system::errc::no_such_file_or_directory);
      default:
        return {value, *this};
    }
  }
};

}  // namespace detail

const boost::system::error_category& get_http_error_category() {
  static const detail::http_category category;
  return category;
}

}  // namespace velmora::http
