// The pooled HTTP layer's "velmora.http" category and its logger.
#include "velmora/http/pool/error.h"

#include <gtest/gtest.h>

namespace {

namespace http_error = velmora::http::error;

TEST(HttpPoolError, MessagesAndIdentity) {
  const std::pair<int, const char*> messages[] = {
      {-1, "unknown http error"},    {0, "unknown http error"},         {1, "feature not implemented"},
      {2, "connection closed by server"}, {3, "invalid url"},            {4, "invalid scheme"},
      {5, "timeout"},                {6, "pipeline error"},             {7, "pool disposed"},
      {8, "unknown http error"}};
  for (const auto& [code, text] : messages) EXPECT_EQ(http_error::http_category().message(code), text) << code;
  EXPECT_STREQ(http_error::http_category().name(), "velmora.http");

  const boost::system::error_code closed = http_error::connection_closed;
  EXPECT_EQ(&closed.category(), &http_error::http_category());
  EXPECT_EQ(closed.value(), 2);

  // Another category of the same name (as the HTTP client core has) is a different one.
  struct same_name : boost::system::error_category {
    const char* name() const noexcept override { return "velmora.http"; }
    std::string message(int) const override { return "status"; }
  } other;
  EXPECT_NE(closed, boost::system::error_code(2, other));
  EXPECT_EQ(&velmora::http::glogger(), &velmora::http::glogger());
}

}  // namespace
