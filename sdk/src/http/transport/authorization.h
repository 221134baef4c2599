// Basic credentials for proxies: "Basic " and the RFC 4648 base64 of "user:password".
#pragma once

#include "velmora/util/base64.h"

#include <string>

namespace velmora::http::detail::authorization {

// No escaping: a colon inside the user name goes into the encoded text unchanged.
std::string createBasicToken(const std::string& user, const std::string& password);

}  // namespace velmora::http::detail::authorization
