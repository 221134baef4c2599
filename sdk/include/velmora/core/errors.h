// The SDK exception family and the SDK error category "velmora.zv".
// Throw with VELMORA_THROW(exception << boost::errinfo_api_function("call") ...): the location is
// the throw site as "sdk/src/<unit>" (no extension), the function and the line.
#pragma once

#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>
#include <boost/throw_exception.hpp>
#include <boost/system/error_category.hpp>
#include <boost/system/error_code.hpp>

#include <exception>
#include <string>

namespace velmora::errors {

class zv_error : public virtual std::exception, public virtual boost::exception {
 public:
  zv_error() : message_("velmora sdk error") {}
  explicit zv_error(const std::string& message) : message_(message) {}
  ~zv_error() override = default;
  const char* what() const noexcept override { return message_.c_str(); }

 protected:
  // The virtual base is built by the most-derived class (boost::throw_exception's wrapper too),
  // which never passes a member's text; members with a text of their own set it here, in the
  // bodies of their default and copy constructors.
  void setMessage(const std::string& message) { message_ = message; }

 private:
  std::string message_;
};

class error : public virtual zv_error {
 public:
  error() = default;
};

class invalid_operation : public virtual zv_error {
 public:
  invalid_operation() : zv_error("invalid operation") { setMessage("invalid operation"); }
  invalid_operation(const invalid_operation& other) : zv_error(other) { setMessage(other.what()); }
};

enum zv_errc {
  errorFileWrite = 1,
  errorNotEnoughSpace = 2,
};

class zv_category_ : public boost::system::error_category {
 public:
  constexpr zv_category_() noexcept : boost::system::error_category(0x76656c6d6f72617aULL) {}
  const char* name() const noexcept override;
  std::string message(int value) const override;
};

// Usable during the static initialisation of other units.
const boost::system::error_category& zv_category() noexcept;

inline boost::system::error_code make_error_code(zv_errc value) noexcept {
  return boost::system::error_code(static_cast<int>(value), zv_category());
}

// Interned "sdk/src/<unit>" text (no extension) for a __FILE__ value; lives until the process ends.
const char* throw_site(const char* file);

}  // namespace velmora::errors

#define VELMORA_THROW(exception)                                                                \
  ::boost::throw_exception((exception),                                                         \
                           ::boost::source_location(                                            \
                               ::velmora::errors::throw_site(__FILE__), __LINE__, BOOST_CURRENT_FUNCTION))

