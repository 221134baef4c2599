#include "velmora/http/HttpError.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/http/HttpSimpleRequest.h"
#include "velmora/http/Uri.h"

#include <gtest/gtest.h>

#include <boost/asio/ssl/error.hpp>

#include <vector>

using namespace velmora::http;

namespace {
boost::system::error_code http(int status) { return {status, get_http_error_category()}; }

HttpSimpleResponse response(boost::system::error_code error) {
  HttpSimpleResponse r;
  r.error = error;
  return r;
}
}  // namespace

TEST(HttpResponseTests, StatusTestsReadOnlyCodesOfTheHttpCategory) {
  struct Case {
    const char* what;
    boost::system::error_code error;
    bool ok, created, redirect, notFound, tooMany;
  };
  const auto system = [](int value) { return boost::system::error_code(value, boost::system::system_category()); };
  const auto generic = [](int value) { return boost::system::error_code(value, boost::system::generic_category()); };
  const std::vector<Case> cases = {
      {"no failure", {}, true, false, false, false, false},
      {"200", http(200), true, false, false, false, false},
      {"201", http(201), false, true, false, false, false},
      {"204", http(204), false, false, false, false, false},
      {"206", http(206), false, false, false, false, false},
      {"301", http(301), false, false, true, false, false},
      {"302", http(302), false, false, true, false, false},
      {"303", http(303), false, false, true, false, false},
      {"307", http(307), false, false, true, false, false},
      {"308", http(308), false, false, true, false, false},
      {"304", http(304), false, false, false, false, false},
      {"305", http(305), false, false, false, false, false},
      {"306", http(306), false, false, false, false, false},
      {"404", http(404), false, false, false, true, false},
      {"429", http(429), false, false, false, false, true},
      {"system 200", system(200), false, false, false, false, false},
      {"system 404", system(404), false, false, false, false, false},
      {"generic 301", generic(301), false, false, false, false, false},
      {"system 429", system(429), false, false, false, false, false},
  };
  for (const auto& c : cases) {
    const auto r = response(c.error);
    EXPECT_EQ(IsOk(r), c.ok) << c.what;
    EXPECT_EQ(IsCreated(r), c.created) << c.what;
    EXPECT_EQ(IsRedirect(r), c.redirect) << c.what;
    EXPECT_EQ(IsNotFound(r), c.notFound) << c.what;
    EXPECT_EQ(IsTooManyRequests(r), c.tooMany) << c.what;
  }
}

TEST(HttpResponseTests, ErrorMessageAndHeaderDump) {
  auto r = response(http(404));
  r.url = "http://h/x";
  EXPECT_EQ(ErrorMessage(r), "Request to 'http://h/x' failed with error: velmora.http:404 (Not Found).");
  r.httpError = http(503);
  EXPECT_EQ(ErrorMessage(r),
            "Request to 'http://h/x' failed with error: velmora.http:404 (Not Found). http error: "
            "velmora.http:503 (Service Unavailable)");
  auto timeout = response(boost::system::errc::make_error_code(boost::system::errc::timed_out));
  timeout.url = "u";
  EXPECT_EQ(ErrorMessage(timeout), "Request to 'u' failed with error: generic:110 (Connection timed out).");

  EXPECT_EQ(dbgFormatHeaders(r), "");
  r.headers.emplace_back("A", "1");
  r.headers.emplace_back("b", "");
  r.headers.emplace_back("set-cookie", "sid=secret");
  r.headers.emplace_back("Proxy-Authorization", "Basic c2VjcmV0");
  EXPECT_EQ(dbgFormatHeaders(r), "A : 1\nb : \nset-cookie : <hidden>\nProxy-Authorization : <hidden>\n");
}

TEST(HttpResponseTests, RedirectLocationTakesTheFirstLocationHeader) {
  HttpHeaders headers;
  EXPECT_EQ(redirectLocation(headers), "");
  headers.emplace_back("X", "/x");
  headers.emplace_back("LOCATION", "/a");
  headers.emplace_back("location", "/b");
  EXPECT_EQ(redirectLocation(headers), "/a");
}

// RFC 3986 section 5.4: the normal and the abnormal examples.
TEST(HttpResponseTests, ResolutionFollowsRfc3986Examples) {
  const std::string base = "http://a/b/c/d;p?q";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"g;x", "http://a/b/c/g;x"},
      {"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../", "http://a/"},
      {"../../g", "http://a/g"},
      // abnormal
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"},
      {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"g#s/./x", "http://a/b/c/g#s/./x"},
      {"g#s/../x", "http://a/b/c/g#s/../x"},
      {"http:g", "http:g"},
  };
  for (const auto& [href, expected] : cases) {
    EXPECT_EQ(BuildUrlFromHref(base, href), expected) << href;
    EXPECT_EQ(GetRedirectLocationUrl(base, href), expected) << href;
  }
}

TEST(HttpResponseTests, RedirectTargets) {
  const std::string base = "scheme://host/a/b/c.html?q=1#f";
  struct Case {
    std::string base;
    std::string href;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {base, "/x/y.html?k=v#z", "scheme://host/x/y.html?k=v#z"},
      {base, "/", "scheme://host/"},
      {base, "/x/../y", "scheme://host/y"},
      {base, "//other/p", "scheme://other/p"},
      {base, "d.html", "scheme://host/a/b/d.html"},
      {base, "../d.html", "scheme://host/a/d.html"},
      {base, "?k=v", "scheme://host/a/b/c.html?k=v"},
      {base, "#z", "scheme://host/a/b/c.html?q=1#z"},
      {base, "", "scheme://host/a/b/c.html?q=1"},
      {base, "ftp://x/y", "ftp://x/y"},
      {base, "/p?b=2;a=1&b=3&=x&&c", "scheme://host/p?b=2;a=1&b=3&=x&&c"},  // the query verbatim
      {base, "https://other/x/../y", "https://other/x/../y"},                 // complete URLs unchanged
      {"scheme://host/a/b/", "d", "scheme://host/a/b/d"},
      {"scheme://host", "d", "scheme://host/d"},
      {"scheme://host:8080", "/d?x", "scheme://host:8080/d?x"},
      {"", "http://x/y", "http://x/y"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildUrlFromHref(c.base, c.href), c.expected) << c.base << " + " << c.href;

  try {
    BuildUrlFromHref("", "d");
    ADD_FAILURE() << "no exception";
  } catch (const UriException& error) {
    EXPECT_STREQ(error.what(), "Url is empty");
  }

  // Non-ASCII bytes of both texts are percent-encoded first; ASCII, blanks included, stays.
  EXPECT_EQ(GetRedirectLocationUrl("http://h/caf\xC3\xA9/", "\xC3\xBC x?q=\xC3\xA9"),
            "http://h/caf%C3%A9/%C3%BC x?q=%C3%A9");
  EXPECT_EQ(GetRedirectLocationUrl("http://h/a", "https://g/\xC3\xA9"), "https://g/%C3%A9");
}

TEST(HttpResponseTests, SslShortRead) {
  EXPECT_TRUE(isSslShortRead(boost::asio::ssl::error::stream_truncated));
  EXPECT_FALSE(isSslShortRead({}));
  EXPECT_FALSE(isSslShortRead(boost::system::error_code(1, boost::system::system_category())));
  EXPECT_FALSE(isSslShortRead(boost::system::error_code(1, boost::system::generic_category())));
}
