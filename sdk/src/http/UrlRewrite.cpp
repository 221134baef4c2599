#include "velmora/http/UrlRewrite.h"

#include <boost/url/parse.hpp>
#include <boost/url/url_view.hpp>

namespace velmora::http {

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The host of a URL that parses as a URI with an authority; nothing otherwise.
bool hostStartsWith(const std::string& url, const char* prefix) {
  const auto parsed = boost::urls::parse_uri(url);
  // A URL without a scheme, such as "//m.h/a", doesn't parse as a URI, so the host functions leave
  // it as it is.
  if (!parsed || !parsed->has_authority()) return false;
  const auto host = parsed->encoded_host();
  return std::string(host.data(), host.size()).rfind(prefix, 0) == 0;
}

std::string replaceFirst(std::string url, const std::string& from, const std::string& to) {
  const auto found = url.find(from);
  if (found != std::string::npos) url.replace(found, from.size(), to);
  return url;
}

}  // namespace

std::string addSchemeToUrl(std::string url) { return startsWith(url, "//") ? "https:" + url : url; }

std::string replaceMobileSubdomainToGlobal(std::string url) {
  return hostStartsWith(url, "m.") ? replaceFirst(std::move(url), "m.", "www.") : url;
}

std::string replaceGlobalSubdomainToMobile(std::string url) {
  return hostStartsWith(url, "www.") ? replaceFirst(std::move(url), "www.", "m.") : url;
}

std::string replaceHttpsSchemeToHttp(std::string url) {
  return startsWith(url, "https://") ? "http://" + url.substr(8) : url;
}

std::string replaceHttpSchemeToHttps(std::string url) {
  return startsWith(url, "http://") ? "https://" + url.substr(7) : url;
}

}  // namespace velmora::http
