#include "velmora/http/HttpCookies.h"

#include "ascii.h"

#include "velmora/http/HttpHeaders.h"

namespace velmora::http {

HttpCookies::HttpCookies(std::pair<std::string, std::string> cookie) { SetCookie(std::move(cookie)); }

std::string HttpCookies::GetValue(const std::string& name) const {
  const auto found = cookies_.find(name);
  return found == cookies_.end() ? std::string() : found->second;
}

boost::optional<std::string> HttpCookies::GetValueOpt(const std::string& name) const {
  const auto found = cookies_.find(name);
  if (found == cookies_.end()) return boost::none;
  return found->second;
}

void HttpCookies::SetCookie(std::string name, std::string value) {
  if (value.empty()) {
    cookies_.erase(name);
  } else {
    cookies_.insert_or_assign(std::move(name), std::move(value));
  }
}

void HttpCookies::SetCookie(std::pair<std::string, std::string> cookie) {
  SetCookie(std::move(cookie.first), std::move(cookie.second));
}

HttpCookies& HttpCookies::operator+=(const HttpCookies& other) {
  if (&other == this) return *this;
  for (const auto& [name, value] : other.cookies_) SetCookie(name, value);
  return *this;
}

HttpCookies HttpCookies::operator+(const HttpCookies& other) const {
  HttpCookies sum(*this);
  sum += other;
  return sum;
}

void MergeCookies(HttpCookies& target, const HttpCookies& source) { target += source; }

namespace {

// One "name=value" pair: leading white space, the name up to the first "=", blanks after the "=",
// the value up to the next ";" or the end of the text. The name keeps any blanks before the "="
// and any ";" before it ("flag; a=1" names "flag; a"); the value keeps its trailing blanks.
// A hand-written scan, linear in the text: values reach the 16 KiB header limit.
struct PairSpan {
  std::size_t nameBegin = 0, nameEnd = 0, valueBegin = 0, valueEnd = 0, next = 0;
};

bool findPair(const std::string& text, std::size_t from, PairSpan& span) {
  std::size_t p = from;
  while (p < text.size() && text[p] == '=') ++p;  // a pair needs at least one character of name
  const std::size_t equals = text.find('=', p);
  if (p >= text.size() || equals == std::string::npos) return false;
  std::size_t nameBegin = p;
  while (nameBegin < equals && detail::isSpace(text[nameBegin])) ++nameBegin;
  if (nameBegin == equals) nameBegin = equals - 1;  // a name of white space alone keeps its last blank
  std::size_t valueBegin = equals + 1;
  while (valueBegin < text.size() && detail::isSpace(text[valueBegin])) ++valueBegin;
  const std::size_t semicolon = text.find(';', equals + 1);
  const std::size_t valueEnd = semicolon == std::string::npos ? text.size() : semicolon;
  if (valueBegin > valueEnd) valueBegin = valueEnd;
  span = {nameBegin, equals, valueBegin, valueEnd, semicolon == std::string::npos ? text.size() : semicolon + 1};
  return true;
}

std::string trimCookie(std::string value) { return value == "\"\"" ? std::string() : value; }

std::pair<std::string, std::string> pairAt(const std::string& text, const PairSpan& span) {
  return {text.substr(span.nameBegin, span.nameEnd - span.nameBegin),
          trimCookie(text.substr(span.valueBegin, span.valueEnd - span.valueBegin))};
}

}  // namespace

std::pair<std::string, std::string> ExtractHttpCookie(const std::string& setCookieValue) {
  PairSpan span;
  if (!findPair(setCookieValue, 0, span)) return {};
  return pairAt(setCookieValue, span);
}

HttpCookies ExtractHttpCookies(const std::string& text) {
  HttpCookies cookies;
  PairSpan span;
  for (std::size_t from = 0; from < text.size() && findPair(text, from, span); from = span.next) {
    cookies.SetCookie(pairAt(text, span));
  }
  return cookies;
}

void ParseHttpCookies(const HttpHeaders& headers, HttpCookies& cookies) {
  for (const auto& header : headers) {
    if (detail::iequalsAscii(header.name, "Set-Cookie")) cookies.SetCookie(ExtractHttpCookie(header.value));
  }
}

HttpCookies ParseHttpCookies(const HttpHeaders& headers) {
  HttpCookies cookies;
  ParseHttpCookies(headers, cookies);
  return cookies;
}

std::string UseHttpCookies(const HttpCookies& cookies) {
  std::string text;
  for (const auto& [name, value] : cookies) {
    if (!text.empty()) text += "; ";
    text += name;
    text += '=';
    text += value;
  }
  return text;
}

}  // namespace velmora::http
