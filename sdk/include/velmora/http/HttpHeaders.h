// An ordered list of HTTP header fields. Several fields may share a name; names keep their letter
// case and every lookup compares them ignoring the case of ASCII letters only (never the global
// locale), acting on the first matching field.
#pragma once

#include "velmora/http/HttpCookies.h"

#include <string>
#include <utility>
#include <vector>

namespace velmora::http {

struct HttpHeader {
  std::string name;
  std::string value;

  HttpHeader() = default;
  template <class Name, class Value>
  HttpHeader(Name&& name_, Value&& value_) : name(std::forward<Name>(name_)), value(std::forward<Value>(value_)) {}
};

class HttpHeaders : public std::vector<HttpHeader> {
 public:
  using std::vector<HttpHeader>::vector;
  using std::vector<HttpHeader>::operator[];

  iterator Find(const std::string& name);
  const_iterator Find(const std::string& name) const;
  // The first match; when there is none, a field with that name and an empty value is appended.
  HttpHeader& FindOrAdd(const std::string& name);
  std::string& operator[](const std::string& name) { return FindOrAdd(name).value; }

  template <class Name, class Value>
  HttpHeaders& SetHeader(const Name& name, Value&& value) {
    FindOrAdd(std::string(name)).value = std::forward<Value>(value);
    return *this;
  }
  HttpHeaders& SetUserAgent(const std::string& agent);

  // Each field of `other` in order sets the value of the first match here, or is appended.
  HttpHeaders& operator+=(const HttpHeaders& other);
  HttpHeaders operator+(const HttpHeaders& other) const;

  // The value of the first match, or an empty string.
  std::string GetHeader(const std::string& name) const;
  // The whole value of the first matching field in which capture group 1 of `pattern` matches at
  // least one character; an empty string when none does. A bad pattern throws the regex error.
  std::string GetHeaderRegex(const std::string& name, const std::string& pattern) const;
  // A copy whose "Cookie" field carries its old value and the cookies, joined with "; ". An empty
  // map leaves the copy as it is.
  HttpHeaders ApplyCookies(const HttpCookies& cookies) const;
};

std::string GetHttpHeaderValue(const HttpHeaders& headers, const std::string& name);
std::string GetHttpHeaderValueRegex(const HttpHeaders& headers, const std::string& name, const std::string& pattern);
HttpHeaders& ApplyHeaders(HttpHeaders& headers, const HttpHeaders& other);
HttpHeaders ApplyCookies(const HttpHeaders& headers, const HttpCookies& cookies);

}  // namespace velmora::http
