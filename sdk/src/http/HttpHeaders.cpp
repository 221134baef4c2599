/*
 * Keeps HTTP headers as an ordered list whose names match without regard to ASCII case. GetHeader
 * and FindOrAdd both build on Find, which stops at the first match, so a write replaces the value
 * of the first header with that name or appends a new one at the end. The free functions at the
 * bottom only forward to the members.
 */
#include "velmora/http/HttpHeaders.h"

#include "ascii.h"

#include "velmora/util/regex.h"

#include <algorithm>

namespace velmora::http {

HttpHeaders::iterator HttpHeaders::Find(const std::string& name) {
  return std::find_if(begin(), end(), [&name](const HttpHeader& h) { return detail::iequalsAscii(h.name, name); });
}

HttpHeaders::const_iterator HttpHeaders::Find(const std::string& name) const {
  return std::find_if(begin(), end(), [&name](const HttpHeader& h) { return detail::iequalsAscii(h.name, name); });
}

HttpHeader& HttpHeaders::FindOrAdd(const std::string& name) {
  const auto found = Find(name);
  if (found != end()) return *found;
  return emplace_back(name, std::string());
}

HttpHeaders& HttpHeaders::SetUserAgent(const std::string& agent) {
  FindOrAdd("User-Agent").value = agent;
  return *this;
}

HttpHeaders& HttpHeaders::operator+=(const HttpHeaders& other) {
  // `other` may be this very list: walk a copy then.
  if (&other == this) return *this += HttpHeaders(other);
  // Duplicates in the other list collapse and the last one wins: merging "A: 1" and "a: 2" into an
  // empty list leaves "A: 2".
  for (const auto& header : other) FindOrAdd(header.name).value = header.value;
  return *this;
}

HttpHeaders HttpHeaders::operator+(const HttpHeaders& other) const {
  HttpHeaders sum(*this);
  sum += other;
  return sum;
}

std::string HttpHeaders::GetHeader(const std::string& name) const {
  const auto found = Find(name);
  return found == end() ? std::string() : found->value;
}

std::string HttpHeaders::GetHeaderRegex(const std::string& name, const std::string& pattern) const {
  for (const auto& header : *this) {
    if (!detail::iequalsAscii(header.name, name)) continue;
    const auto group = SearchRegexOpt(header.value, pattern, 1);
    // The first capture group only decides whether a header qualifies; the whole value is
    // returned. If it does not match or the group is empty, the next header of that name is tried.
    if (group && !group->empty()) return header.value;
  }
  return {};
}

HttpHeaders HttpHeaders::ApplyCookies(const HttpCookies& cookies) const {
  HttpHeaders copy(*this);
  // Without this return, a list that has no cookies would gain an empty Cookie header.
  if (cookies.empty()) return copy;
  const std::string old = copy.GetHeader("cookie");
  const std::string added = UseHttpCookies(cookies);
  std::string value;
  // The separator goes only between two non-empty parts: "a=1" and "b=2" give "a=1; b=2".
  if (!old.empty() && !added.empty()) {
    value = old + "; " + added;
  } else {
    value = old.empty() ? added : old;
  }
  copy.FindOrAdd("Cookie").value = std::move(value);
  return copy;
}

std::string GetHttpHeaderValue(const HttpHeaders& headers, const std::string& name) { return headers.GetHeader(name); }

std::string GetHttpHeaderValueRegex(const HttpHeaders& headers, const std::string& name, const std::string& pattern) {
  return headers.GetHeaderRegex(name, pattern);
}

HttpHeaders& ApplyHeaders(HttpHeaders& headers, const HttpHeaders& other) { return headers += other; }

HttpHeaders ApplyCookies(const HttpHeaders& headers, const HttpCookies& cookies) { return headers.ApplyCookies(cookies); }

}  // namespace velmora::http
