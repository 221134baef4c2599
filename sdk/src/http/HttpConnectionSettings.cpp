/*
 * Compares proxy settings field by field and copies connection settings.
 */
#include "velmora/http/HttpConnectionSettings.h"

namespace velmora::http {

bool HttpProxySettings::equal(const HttpProxySettings& other) const {
  return type == other.type && host == other.host && port == other.port && user == other.user &&
         password == other.password;
}

// The fields are listed by hand, so a new one must be added here too, or copies would not carry
// its value.
HttpConnectionSettings::HttpConnectionSettings(const HttpConnectionSettings& other)
    : proxy(other.proxy), openTimeout(other.openTimeout), readTimeout(other.readTimeout),
      limiterTimeout(other.limiterTimeout), tcpTimeout(other.tcpTimeout), maxRedirects(other.maxRedirects) {}

HttpConnectionSettings::~HttpConnectionSettings() = default;

}  // namespace velmora::http
