// The records of one simple request and its response.
#pragma once

#include "velmora/http/HttpCookies.h"
#include "velmora/http/HttpHeaders.h"

#include <boost/beast/http/verb.hpp>
#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>

#include <cstdint>
#include <string>

namespace velmora::http {

struct HttpSimpleRequest {
  std::string url;
  HttpCookies cookies;
  HttpHeaders headers;
  boost::beast::http::verb method = boost::beast::http::verb::get;
  std::string content;  // the body to send; empty for none
  int version = 11;     // 10 or 11
  // The body is read up to this many bytes; a longer one ends the request with
  // boost::beast::http::error::body_limit. 0: no limit.
  std::uint64_t maxContentSize = 0;
};

struct HttpSimpleResponse {
  // Success, the transport's error, or the HTTP status in the category "velmora.http".
  boost::system::error_code error;
  // A failing HTTP status recorded apart from the error.
  boost::optional<boost::system::error_code> httpError;
  HttpCookies cookies;
  HttpHeaders headers;  // in the order received
  std::string content;
  std::string url;  // the final URL after redirects
};

}  // namespace velmora::http
