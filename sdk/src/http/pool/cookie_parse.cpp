// The Set-Cookie parser: one header value into one cookie, after RFC 6265, with the cookie-name
// prefixes of its successor draft and the public suffix rule for Domain attributes.
#include "velmora/http/pool/cookie.h"

#include "cookie_text.h"
#include "public_suffix.h"
#include "velmora/async/concurrent_op.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <array>
#include <cstdint>
#include <locale>
#include <optional>
#include <sstream>

namespace velmora::http {

namespace {

using view = boost::string_view;

constexpr std::size_t max_parts = 16;
constexpr view host_prefix = "__Host-";
constexpr view secure_prefix = "__Secure-";

// The classic UTF-8 locale with the reader of HTTP dates ("Wed, 21 Oct 2015 07:28:00 GMT").
const std::locale& date_locale() {
  static const std::locale locale = [] {
    const std::locale& base = classic_utf8();
    using facet = boost::posix_time::time_input_facet;
    if (std::has_facet<facet>(base)) return base;
    return std::locale(base, new facet("%a, %d %b %Y %H:%M:%S GMT"));
  }();
  return locale;
}

view trim_left(view text, const std::locale& locale) {
  while (!text.empty() && std::isspace(text.front(), locale)) text.remove_prefix(1);
  return text;
}

view trim(view text, const std::locale& locale) {
  text = trim_left(text, locale);
  while (!text.empty() && std::isspace(text.back(), locale)) text.remove_suffix(1);
  return text;
}

bool iequal(char a, char b, const std::locale& locale) { return std::toupper(a, locale) == std::toupper(b, locale); }

bool iequal_ignore_space(view part, view word, const std::locale& locale) {
  part = trim(part, locale);
  if (part.size() != word.size()) return false;
  for (std::size_t i = 0; i < part.size(); ++i)
    if (!iequal(part[i], word[i], locale)) return false;
  return true;
}

bool icontains(view text, view word, const std::locale& locale) {
  if (word.size() > text.size()) return false;
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < word.size() && iequal(text[at + i], word[i], locale)) ++i;
    if (i == word.size()) return true;
  }
  return false;
}

// The value of an attribute part: from the first '=' at or after the attribute name's length to
// the end of the part; nothing when there is no such '=' or nothing after it.
std::optional<view> attribute_value(view part, view name, const std::locale& locale) {
  if (!icontains(part, name, locale)) return std::nullopt;
  const std::size_t eq = part.find('=', name.size());
  if (eq == view::npos || eq + 1 >= part.size()) return std::nullopt;
  return part.substr(eq + 1);
}

std::optional<boost::posix_time::ptime> read_expires(view text) {
  try {
    std::istringstream in{std::string(text)};
    in.imbue(date_locale());
    boost::posix_time::ptime time;
    in >> time;
    if (in.fail() || in.bad() || time.is_special()) return std::nullopt;
    return time;
  } catch (const std::exception&) {
    // An impossible date (the 31st of February) is an unreadable date.
    return std::nullopt;
  }
}

std::optional<std::int64_t> read_max_age(view text) {
  std::istringstream in{std::string(text)};
  in.imbue(date_locale());
  std::int64_t seconds = 0;
  in >> seconds;
  if (in.fail() || in.bad()) return std::nullopt;
  return seconds;
}

std::string lower(view text) {
  std::string result(text);
  for (char& c : result) c = detail::ascii_lower(c);
  return result;
}

view without_trailing_dots(view text) {
  while (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return text;
}

struct attributes {
  std::optional<std::string> domain;  // lower case, one leading dot dropped
  std::optional<view> path;
  std::optional<boost::posix_time::ptime> expires;
  std::optional<std::int64_t> max_age;
  std::optional<cookie::scope> same_site;
  bool secure = false;
  bool http_only = false;
};

void read_attribute(view part, attributes& seen, const std::locale& locale) {
  part = trim_left(part, locale);
  if (part.empty()) return;
  switch (detail::ascii_lower(part.front())) {
    case 'd':
      if (auto value = attribute_value(part, "domain", locale)) {
        if (value->front() == '.') value->remove_prefix(1);
        seen.domain = lower(*value);
      }
      break;
    case 'e':
      if (auto value = attribute_value(part, "expires", locale))
        if (auto time = read_expires(trim(*value, locale))) seen.expires = time;
      break;
    case 'h':
      if (iequal_ignore_space(part, "httponly", locale)) seen.http_only = true;
      break;
    case 'm':
      if (auto value = attribute_value(part, "max-age", locale))
        if (auto seconds = read_max_age(trim(*value, locale))) seen.max_age = seconds;
      break;
    case 'p':
      if (auto value = attribute_value(part, "path", locale)) seen.path = value;
      break;
    case 's':
      if (iequal_ignore_space(part, "secure", locale)) {
        seen.secure = true;
      } else if (auto value = attribute_value(part, "samesite", locale)) {
        const view scope = trim(*value, locale);
        if (iequal_ignore_space(scope, "strict", locale)) seen.same_site = cookie::strict;
        else if (iequal_ignore_space(scope, "lax", locale)) seen.same_site = cookie::lax;
      }
      break;
    default:
      break;
  }
}

boost::posix_time::ptime expiry_after(const boost::posix_time::ptime& now, std::int64_t seconds) {
  if (seconds <= 0) return boost::posix_time::ptime(boost::posix_time::min_date_time);
  // Far-off expiries stop at the last representable time instead of wrapping round.
  const boost::posix_time::ptime last(boost::posix_time::max_date_time);
  if (seconds >= (last - now).total_seconds()) return last;
  return now + boost::posix_time::seconds(seconds);
}

}  // namespace

bool parse(cookie& target, view header, view host, view default_path, bool secure) {
  const std::locale& locale = classic_utf8();

  std::array<view, max_parts> parts;
  const std::size_t count = detail::split(header, ';', parts.data(), parts.size());
  if (count == 0) return false;
  const std::size_t eq = parts[0].find('=');
  if (eq == view::npos) return false;
  const view name = trim(parts[0].substr(0, eq), locale);
  if (name.empty()) return false;
  const bool wants_host_prefix = name.starts_with(host_prefix);
  const bool wants_secure_prefix = name.starts_with(secure_prefix);

  view value = trim(parts[0].substr(eq + 1), locale);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);

  cookie fresh;
  fresh.name_ = fresh.print(name);
  fresh.value_ = fresh.print(value);

  // The domain is appended last of the texts so that normalize_domain() moves nothing else.
  auto store_domain = [&fresh](view domain) {
    fresh.domain_ = fresh.print(domain);
    for (auto i = fresh.domain_.first; i < fresh.domain_.second; ++i)
      fresh.buffer_[i] = detail::ascii_lower(fresh.buffer_[i]);
    fresh.normalize_domain();
    fresh.update_rdomain();
  };

  if (count == 1) {
    // Without attributes a prefixed name can meet none of its prefix's conditions.
    if (wants_host_prefix || wants_secure_prefix) return false;
    store_domain(host);
    fresh.path_ = fresh.print(default_path);
    fresh.flags_ = cookie::host_only_flag | (secure ? cookie::secure_flag : 0);
  } else {
    attributes seen;
    for (std::size_t i = 1; i < count; ++i) read_attribute(parts[i], seen, locale);

    if (seen.expires) fresh.expires(*seen.expires).persistent(true);
    if (seen.max_age) fresh.expires(expiry_after(fresh.now(), *seen.max_age)).persistent(true);

    // "Domain=" with nothing left after its dot counts as no Domain attribute.
    if (seen.domain && seen.domain->empty()) seen.domain.reset();
    bool host_only = !seen.domain;
    if (seen.domain) {
      const std::string request_host = lower(host);
      if (detail::public_suffix_list::system().is_public_suffix(without_trailing_dots(*seen.domain))) {
        // Nobody sets a cookie for a whole public suffix; a host that is one keeps it to itself.
        if (*seen.domain != request_host) return false;
        host_only = true;
      } else if (!detail::domain_matches(request_host, *seen.domain)) {
        return false;
      }
    }
    store_domain(host_only ? host : view(*seen.domain));
    fresh.host_only(host_only);

    fresh.path_ = fresh.print(seen.path ? *seen.path : default_path);

    if (seen.secure) {
      if (!secure) return false;
      fresh.secure(true);
    }
    if (seen.http_only) fresh.http_only(true);
    if (seen.same_site) fresh.same_site(*seen.same_site);

    if (wants_secure_prefix && !seen.secure) return false;
    if (wants_host_prefix && (!seen.secure || seen.domain || !seen.path || *seen.path != "/")) return false;
  }

  using std::swap;
  swap(target, fresh);
  return true;
}

}  // namespace velmora::http
