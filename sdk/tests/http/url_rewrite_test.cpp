/*
 * Runs small URL rewriting functions over one table: adding a missing scheme, swapping the mobile
 * and the global subdomain, and switching between http and https. They are plain string functions
 * with no shared state, so the rows are independent and may stand in any order. Text that does not
 * fit a function's pattern has to come back exactly as it went in.
 */
#include "velmora/http/UrlRewrite.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velmora::http;

TEST(UrlRewrite, Table) {
  struct Case {
    // A function pointer in each row lets one loop serve all the functions. The parameter is taken
    // by value, so the row's url stays intact for the failure message.
    std::string (*function)(std::string);
    std::string url;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {addSchemeToUrl, "//host/x.js", "https://host/x.js"},
      {addSchemeToUrl, "/x", "/x"},
      {addSchemeToUrl, "x//y", "x//y"},
      {addSchemeToUrl, "", ""},
      {replaceMobileSubdomainToGlobal, "https://m.host/a", "https://www.host/a"},
      {replaceMobileSubdomainToGlobal, "https://m.host:8080/m.html", "https://www.host:8080/m.html"},
      {replaceMobileSubdomainToGlobal, "https://mobile.host/a", "https://mobile.host/a"},
      {replaceMobileSubdomainToGlobal, "m.host/a", "m.host/a"},  // no scheme, so no host
      {replaceMobileSubdomainToGlobal, "https://M.host/a", "https://M.host/a"},
      {replaceMobileSubdomainToGlobal, "https://host/m.html", "https://host/m.html"},
      // The first occurrence is replaced, even in the user information before the host.
      {replaceMobileSubdomainToGlobal, "https://tom.x@m.host/a", "https://towww.x@m.host/a"},
      {replaceMobileSubdomainToGlobal, "https://m.host/a b", "https://m.host/a b"},  // not a URI
      {replaceGlobalSubdomainToMobile, "https://www.host/www.html", "https://m.host/www.html"},
      {replaceGlobalSubdomainToMobile, "https://host/www.html", "https://host/www.html"},
      {replaceGlobalSubdomainToMobile, "https://WWW.host/", "https://WWW.host/"},
      {replaceGlobalSubdomainToMobile, "www.host/a", "www.host/a"},
      {replaceHttpsSchemeToHttp, "https://a/https://b", "http://a/https://b"},
      {replaceHttpsSchemeToHttp, "Https://a", "Https://a"},
      {replaceHttpsSchemeToHttp, "http://a", "http://a"},
      {replaceHttpSchemeToHttps, "http://a", "https://a"},
      {replaceHttpSchemeToHttps, "https://a", "https://a"},
      {replaceHttpSchemeToHttps, "HTTP://a", "HTTP://a"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.function(c.url), c.expected) << c.url;
}
