// Rewrites of one detail of a URL text; everything else stays byte for byte. A URL to which the
// rule does not apply comes back unchanged. Comparisons are case-sensitive.
#pragma once

#include <string>

namespace velmora::http {

// "//host/x" becomes "https://host/x".
std::string addSchemeToUrl(std::string url);
// When the host begins with "m.", the first "m." of the text becomes "www.".
std::string replaceMobileSubdomainToGlobal(std::string url);
// When the host begins with "www.", the first "www." of the text becomes "m.".
std::string replaceGlobalSubdomainToMobile(std::string url);
std::string replaceHttpsSchemeToHttp(std::string url);
std::string replaceHttpSchemeToHttps(std::string url);

}  // namespace velmora::http
