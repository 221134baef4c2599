// Cookies as plain name/value pairs, and the helpers that move them between header texts and a
// cookie map. No attribute (domain, path, expiry, flags) is kept.
#pragma once

#include <boost/optional.hpp>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

namespace velmora::http {

class HttpHeaders;

class HttpCookies {
 public:
  using map_type = std::unordered_map<std::string, std::string>;
  using const_iterator = map_type::const_iterator;

  HttpCookies() = default;
  HttpCookies(std::pair<std::string, std::string> cookie);

  // The value, or an empty string when the name is absent.
  std::string GetValue(const std::string& name) const;
  boost::optional<std::string> GetValueOpt(const std::string& name) const;

  // A non-empty value inserts or replaces; an empty value removes the cookie of that name.
  void SetCookie(std::string name, std::string value);
  void SetCookie(std::pair<std::string, std::string> cookie);

  HttpCookies& operator+=(const HttpCookies& other);
  HttpCookies operator+(const HttpCookies& other) const;

  bool empty() const { return cookies_.empty(); }
  std::size_t size() const { return cookies_.size(); }
  const_iterator begin() const { return cookies_.begin(); }
  const_iterator end() const { return cookies_.end(); }
  const map_type& map() const { return cookies_; }

 private:
  map_type cookies_;
};

// The same as target += source.
void MergeCookies(HttpCookies& target, const HttpCookies& source);

// Name and value of the first "name=value" pair of a Set-Cookie value (the attributes after it are
// ignored); two empty strings when there is none. A value of exactly two double quotes is empty.
std::pair<std::string, std::string> ExtractHttpCookie(const std::string& setCookieValue);
// Every pair of a "a=1; b=2" text, set one after the other into a new map.
HttpCookies ExtractHttpCookies(const std::string& text);
// The cookies of all Set-Cookie headers, in header order: for a name set by several headers the
// later header wins, and an empty value removes the cookie.
HttpCookies ParseHttpCookies(const HttpHeaders& headers);
void ParseHttpCookies(const HttpHeaders& headers, HttpCookies& cookies);
// "name=value" entries joined with "; ", in the map's order; nothing is quoted or escaped.
std::string UseHttpCookies(const HttpCookies& cookies);

}  // namespace velmora::http
