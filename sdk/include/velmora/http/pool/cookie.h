// One HTTP cookie of the pooled HTTP stack, and the parser of a Set-Cookie header value into one.
//
// The five texts of a cookie (name, value, domain, path and the reversed domain) share one buffer
// of at most 65535 bytes; each text is a pair of 16-bit offsets into it, and the accessors hand out
// views into the buffer, valid until the cookie is next changed, moved or destroyed. The reversed
// domain (the domain's labels in reverse order: "a.b.c" gives "c.b.a") is what the cookie store
// orders and looks up by.
#pragma once

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/utility/string_view.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::http {

class cookie;

// Reads one Set-Cookie header value (without the header name) that came with the response to a
// request for `host`. `default_path` is stored when the header has no usable Path attribute;
// `secure` tells whether the response came over a secure channel. On success the target is replaced
// as a whole (its clock becomes the default one) and the result is true; when the header gives no
// cookie the result is false and the target is untouched. Throws std::range_error "can't split
// range" (more than 16 parts, or a domain of more than 8 labels) and std::overflow_error "cookie
// overflow" (the texts need more than 65535 bytes); the target is then untouched as well.
bool parse(cookie& target, boost::string_view header, boost::string_view host, boost::string_view default_path,
           bool secure);

class cookie {
 public:
  using view = boost::string_view;
  // Offsets of the first byte and one past the last byte of a text inside the buffer.
  using range = std::pair<unsigned short, unsigned short>;
  using clock_type = std::function<boost::posix_time::ptime()>;

  // The same-site scope, kept in bits 4-5 of the flags.
  enum scope : unsigned long { strict = 0, lax = 1 };

  static constexpr unsigned long persistent_flag = 1;
  static constexpr unsigned long host_only_flag = 2;
  static constexpr unsigned long secure_flag = 4;
  static constexpr unsigned long http_only_flag = 8;
  static constexpr unsigned long same_site_mask = 0x30;
  static constexpr unsigned same_site_shift = 4;

  static constexpr std::size_t max_buffer_size = 65535;

  // The default clock: the current UTC time in whole seconds.
  cookie();
  // `utc` returns the current UTC time; an empty function throws std::invalid_argument.
  explicit cookie(clock_type utc);
  cookie(const cookie&) = default;
  // The source keeps its ranges over an empty buffer: assign to it or destroy it, nothing else.
  cookie(cookie&& other) noexcept = default;
  cookie& operator=(const cookie& other) = default;
  cookie& operator=(cookie&& other) noexcept = default;
  ~cookie() = default;

  view name() const { return as_string_view(name_); }
  view value() const { return as_string_view(value_); }
  view domain() const { return as_string_view(domain_); }
  view path() const { return as_string_view(path_); }
  view rdomain() const { return as_string_view(rdomain_); }

  const boost::posix_time::ptime& expires() const { return expires_; }
  boost::posix_time::ptime now() const { return clock_(); }
  // Only a persistent cookie expires; it has expired once now() reaches expires().
  bool expired() const;

  bool persistent() const { return (flags_ & persistent_flag) != 0; }
  bool host_only() const { return (flags_ & host_only_flag) != 0; }
  bool secure() const { return (flags_ & secure_flag) != 0; }
  bool http_only() const { return (flags_ & http_only_flag) != 0; }
  unsigned long flags() const { return flags_; }
  scope same_site() const { return static_cast<scope>((flags_ & same_site_mask) >> same_site_shift); }

  // Setters chain. expires() leaves the persistent bit alone.
  cookie& expires(const boost::posix_time::ptime& at);
  cookie& persistent(bool on) { return set_flag(persistent_flag, on); }
  cookie& host_only(bool on) { return set_flag(host_only_flag, on); }
  cookie& secure(bool on) { return set_flag(secure_flag, on); }
  cookie& http_only(bool on) { return set_flag(http_only_flag, on); }
  cookie& flags(unsigned long value);
  cookie& same_site(scope value);

  // The buffer. Appending keeps the invariants: every range lies inside the buffer and the texts do
  // not overlap. An append that would take the buffer to 65536 bytes or more throws
  // std::overflow_error "cookie overflow" and changes nothing.
  unsigned short buffer_size() const { return static_cast<unsigned short>(buffer_.size()); }
  range new_range() const { return {buffer_size(), buffer_size()}; }
  range print(std::nullptr_t) { return new_range(); }
  range print(view text);
  range print(const char* text);
  view as_string_view(const range& r) const;
  // Throws std::range_error "invalid range" unless the range lies inside the buffer.
  void throw_on_invalid_range(const range& r) const;
  // Throws std::overflow_error "cookie overflow" when n exceeds 65535.
  void throw_on_data_overflow(std::size_t n) const;
  // Removes the bytes of one of this cookie's own ranges; the texts after it move down, and the
  // range becomes the empty range at the new end of the buffer.
  void erase(range& r);
  // Removes one leading dot from the domain (the domain must be the last text in the buffer).
  void normalize_domain();
  // Rebuilds the reversed domain from the domain. Throws std::range_error "can't split range" for a
  // domain of more than 8 labels and "cookie overflow" when the buffer would outgrow its limit; the
  // reversed domain is then empty.
  void update_rdomain();

 private:
  friend bool parse(cookie&, boost::string_view, boost::string_view, boost::string_view, bool);

  cookie& set_flag(unsigned long mask, bool on);

  clock_type clock_;
  std::vector<char> buffer_;
  range name_{0, 0};
  range value_{0, 0};
  range domain_{0, 0};
  range path_{0, 0};
  range rdomain_{0, 0};
  boost::posix_time::ptime expires_;
  unsigned long flags_ = 0;
};

}  // namespace velmora::http
