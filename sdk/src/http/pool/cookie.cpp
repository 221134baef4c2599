// The cookie value type: one buffer, five texts addressed by 16-bit ranges, flags and a clock.
#include "velmora/http/pool/cookie.h"

#include "cookie_text.h"
#include "velmora/core/errors.h"

#include <arpa/inet.h>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

namespace velmora::http {

namespace detail {

// The parts are views into text. "a;;b" gives "a", "" and "b", while "a;b;" gives just "a" and
// "b". Exactly max parts fit; one more throws before anything is written past the array.
std::size_t split(boost::string_view text, char separator, boost::string_view* out, std::size_t max) {
  if (text.empty()) return 0;
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    // find() returns npos, the largest value, when no separator is left; min() turns that into the
    // end of the text.
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (count == max) VELMORA_THROW(std::range_error("can't split range"));
    out[count++] = text.substr(start, end - start);
    // A separator that is the last byte starts no further part.
    if (end + 1 >= text.size()) break;
    start = end + 1;
  }
  return count;
}

bool iequals_ascii(boost::string_view a, boost::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// Accepts an IPv6 address with or without brackets, such as "[::1]". inet_pton needs a terminated
// string, which a view is not, hence the copy; the 64-byte limit leaves room for the terminator.
bool is_ip_address(boost::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty() || host.size() > 64) return false;
  char text[65];
  std::memcpy(text, host.data(), host.size());
  text[host.size()] = '\0';
  unsigned char address[16];
  return ::inet_pton(AF_INET, text, address) == 1 || ::inet_pton(AF_INET6, text, address) == 1;
}

bool domain_matches(boost::string_view host, boost::string_view domain) {
  if (host == domain) return true;
  if (domain.empty() || host.size() <= domain.size() || !host.ends_with(domain)) return false;
  if (host[host.size() - domain.size() - 1] != '.') return false;
  return !is_ip_address(host);
}

}  // namespace detail

namespace {

boost::posix_time::ptime utc_now() { return boost::posix_time::second_clock::universal_time(); }

}  // namespace

cookie::cookie() : cookie(clock_type(&utc_now)) {}

cookie::cookie(clock_type utc) : clock_(std::move(utc)), expires_(boost::posix_time::min_date_time) {
  if (!clock_) VELMORA_THROW(std::invalid_argument("cookie: undefined utc getter"));
  buffer_.reserve(128);
}

// A cookie that is not persistent never expires, and the expiry moment itself already counts as
// expired.
bool cookie::expired() const { return persistent() && now() >= expires_; }

cookie& cookie::expires(const boost::posix_time::ptime& at) {
  expires_ = at;
  return *this;
}

cookie& cookie::flags(unsigned long value) {
  flags_ = value;
  return *this;
}

cookie& cookie::same_site(scope value) {
  // The & 3u keeps an out-of-range value from reaching other flags.
  flags_ = (flags_ & ~same_site_mask) | ((static_cast<unsigned long>(value) & 3u) << same_site_shift);
  return *this;
}

cookie& cookie::set_flag(unsigned long mask, bool on) {
  flags_ = on ? (flags_ | mask) : (flags_ & ~mask);
  return *this;
}

void cookie::throw_on_invalid_range(const range& r) const {
  if (r.first > r.second || r.first > buffer_.size() || r.second > buffer_.size())
    VELMORA_THROW(std::range_error("invalid range"));
}

void cookie::throw_on_data_overflow(std::size_t n) const {
  if (n > max_buffer_size) VELMORA_THROW(std::overflow_error("cookie overflow"));
}

// The view points into buffer_, so later appending or erasing can invalidate it.
cookie::view cookie::as_string_view(const range& r) const {
  throw_on_invalid_range(r);
  return view(buffer_.data() + r.first, r.second - r.first);
}

// The check comes before the insert, so an overflow leaves the buffer as it was. Adding 3 bytes to
// a buffer of 7 returns {7, 10}; the casts need max_buffer_size to fit in 16 bits.
cookie::range cookie::print(view text) {
  const std::size_t before = buffer_.size();
  throw_on_data_overflow(before + text.size());
  buffer_.insert(buffer_.end(), text.begin(), text.end());
  return {static_cast<unsigned short>(before), static_cast<unsigned short>(buffer_.size())};
}

cookie::range cookie::print(const char* text) { return text ? print(view(text)) : new_range(); }

// Texts behind the erased one move down with the buffer. With name [0,4), value [4,9) and domain
// [9,20), erasing the value makes the domain [4,15) and leaves the name alone.
void cookie::erase(range& r) {
  throw_on_invalid_range(r);
  const unsigned short b = r.first;
  const unsigned short e = r.second;
  const unsigned short n = static_cast<unsigned short>(e - b);
  if (n != 0) {
    buffer_.erase(buffer_.begin() + b, buffer_.begin() + e);
    for (range* text : {&name_, &value_, &domain_, &path_, &rdomain_}) {
      if (text != &r && text->first >= e) {
        text->first = static_cast<unsigned short>(text->first - n);
        text->second = static_cast<unsigned short>(text->second - n);
      }
    }
  }
  r = new_range();
}

// Drops one leading dot only. The domain's start stays and its end moves: ".example.com" at [9,21)
// becomes [9,20).
void cookie::normalize_domain() {
  throw_on_invalid_range(domain_);
  if (domain_.first == domain_.second || buffer_[domain_.first] != '.') return;
  buffer_.erase(buffer_.begin() + domain_.first);
  --domain_.second;
  // The domain is normally the last text; should one follow it, it moves down with the buffer.
  for (range* text : {&name_, &value_, &path_, &rdomain_}) {
    if (text->first > domain_.first) {
      --text->first;
      --text->second;
    }
  }
}

void cookie::update_rdomain() {
  if (rdomain_.first != rdomain_.second) erase(rdomain_);
  rdomain_ = new_range();
  throw_on_invalid_range(domain_);
  if (domain_.first == domain_.second) return;

  // The labels are views into the buffer: reserve first so that appending moves nothing.
  const std::size_t before = buffer_.size();
  buffer_.reserve(before + (domain_.second - domain_.first));
  std::array<view, 8> labels;
  // A domain of more than eight labels makes split() throw. A trailing dot adds no label.
  const std::size_t count = detail::split(domain(), '.', labels.data(), labels.size());
  for (std::size_t i = count; i > 0; --i) {
    if (i != count) buffer_.push_back('.');
    buffer_.insert(buffer_.end(), labels[i - 1].begin(), labels[i - 1].end());
  }
  // The buffer is cut back before the throw, and the range's end is set only after this check, so
  // an overflow leaves no half-written text behind.
  if (const std::size_t needed = buffer_.size(); needed > max_buffer_size) {
    buffer_.resize(before);
    throw_on_data_overflow(needed);
  }
  rdomain_.second = buffer_size();
}

}  // namespace velmora::http
