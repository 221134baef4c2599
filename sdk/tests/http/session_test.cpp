#include "velmora/http/HttpSessionEmulator.h"
#include "velmora/http/HttpSimpleRequest.h"
#include "velmora/http/pool/cookie.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <vector>

using namespace velmora::http;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields fields(const HttpHeaders& headers) {
  Fields result;
  for (const auto& h : headers) result.emplace_back(h.name, h.value);
  return result;
}

// A session that adds the cookie a=1 to every request and records what it was shown.
class RecordingSession : public HttpSessionEmulator {
 public:
  std::vector<HttpSimpleResponse> responses;
  std::vector<HttpSimpleRequest> requests;
  std::vector<std::string> added;
  int resets = 0;

 protected:
  void processResponseImpl(const HttpSimpleResponse& response) override { responses.push_back(response); }
  void updateRequestImpl(HttpSimpleRequest& request) override {
    requests.push_back(request);
    request.cookies.SetCookie("a", "1");
    request.headers.emplace_back("X-Dropped", "1");
  }
  void resetImpl() override { ++resets; }
  void addCookieImpl(cookie c) override { added.emplace_back(c.name().data(), c.name().size()); }
  void updateCookiesImpl(const std::string& url, std::vector<cookie>& cookies) override {
    cookie c;
    if (parse(c, "s=1", url, "/", false)) cookies.push_back(std::move(c));
  }
};

cookie parsed(const std::string& header, const std::string& host) {
  cookie c;
  EXPECT_TRUE(parse(c, header, host, "/", false)) << header;
  return c;
}

}  // namespace

TEST(HttpSession, WithoutASessionNothingChanges) {
  HttpHeaders headers;
  headers.emplace_back("B", "2");
  headers.emplace_back("A", "1");
  headers.emplace_back("Cookie", "x=0");
  const boost::shared_ptr<HttpSessionEmulator> none;
  EXPECT_EQ(fields(HttpSessionUpdateHeaders(none, "http://h/", headers)), fields(headers));
  EXPECT_NO_THROW(HttpSessionProcessHeaders(none, "http://h/", headers));
}

TEST(HttpSession, DefaultHooksGoThroughRequestAndResponse) {
  const auto session = boost::make_shared<RecordingSession>();
  const boost::shared_ptr<HttpSessionEmulator> base = session;

  EXPECT_EQ(fields(HttpSessionUpdateHeaders(base, "http://h/x", {})), (Fields{{"Cookie", "a=1"}}));
  ASSERT_EQ(session->requests.size(), 1u);
  const HttpSimpleRequest& request = session->requests[0];
  EXPECT_EQ(request.url, "http://h/x");
  EXPECT_EQ(request.method, boost::beast::http::verb::get);
  EXPECT_EQ(request.version, 11);
  EXPECT_TRUE(request.cookies.empty() && request.headers.empty() && request.content.empty());

  HttpHeaders headers;
  headers.emplace_back("cookie", "x=0");
  headers.emplace_back("A", "1");
  EXPECT_EQ(fields(HttpSessionUpdateHeaders(base, "http://h/x", headers)), (Fields{{"cookie", "x=0; a=1"}, {"A", "1"}}));
  session->updateHeaders("http://h/y", headers);
  EXPECT_EQ(headers.GetHeader("Cookie"), "x=0; a=1");

  const HttpCookies simple = session->getSimpleCookies("http://h/z");
  EXPECT_EQ(simple.map(), (HttpCookies::map_type{{"a", "1"}}));
  EXPECT_EQ(session->requests.back().url, "http://h/z");

  HttpHeaders response;
  response.emplace_back("Set-Cookie", "b=2");
  HttpSessionProcessHeaders(base, "http://h/r", response);
  session->processHeaders("http://h/s", response);
  ASSERT_EQ(session->responses.size(), 2u);
  EXPECT_EQ(session->responses[0].url, "http://h/r");
  EXPECT_EQ(fields(session->responses[0].headers), fields(response));
  EXPECT_FALSE(session->responses[0].error);
  EXPECT_FALSE(session->responses[0].httpError);
  EXPECT_TRUE(session->responses[0].content.empty() && session->responses[0].cookies.empty());
  EXPECT_EQ(session->responses[1].url, "http://h/s");

  EXPECT_TRUE(session->processRedirect("http://h/", response));
  session->reset();
  EXPECT_EQ(session->resets, 1);
}

TEST(HttpSession, CookiesNeedANameAndADomain) {
  RecordingSession session;
  EXPECT_FALSE(session.addCookie(cookie()));
  EXPECT_FALSE(session.addCookie(parsed("a=1", "")));  // a name without a domain
  EXPECT_TRUE(session.addCookie(parsed("a=1", "example.com")));
  EXPECT_EQ(session.added, (std::vector<std::string>{"a"}));

  const auto cookies = session.getCookies("example.com");
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].name(), "s");
  EXPECT_EQ(cookies[0].domain(), "example.com");
}
