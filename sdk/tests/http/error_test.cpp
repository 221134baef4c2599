/*
 * Checks the error category that turns an HTTP status into a boost error_code: first the texts it
 * gives for known and unknown values, then how its codes compare with portable errc conditions.
 * Both tests walk a table of cases and stream the status into each failure message, so a broken
 * row can be told from the others.
 */
#include "velmora/http/HttpError.h"

#include <gtest/gtest.h>

#include <boost/system/errc.hpp>

#include <vector>

using namespace velmora::http;

TEST(HttpErrorCategory, NameAndReasonPhrases) {
  const auto& category = get_http_error_category();
  EXPECT_STREQ(category.name(), "velmora.http");
  // Boost compares categories without an id by address, so the getter has to hand out the same
  // object on each call.
  EXPECT_EQ(&category, &get_http_error_category());
  struct Case {
    int value;
    const char* message;
  };
  const std::vector<Case> cases = {
      {200, "OK"},
      {206, "Partial Content"},
      {301, "Moved Permanently"},
      {404, "Not Found"},
      {407, "Proxy Authentication Required"},
      {416, "Range Not Satisfiable"},
      {429, "Too Many Requests"},
      {503, "Service Unavailable"},
      {0, "<unknown-status>"},
      {306, "<unknown-status>"},
      {419, "<unknown-status>"},
      {420, "<unknown-status>"},
      {-1, "<unknown-status>"},
      {1000, "<unknown-status>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(category.message(c.value), c.message) << c.value;
    EXPECT_EQ(boost::system::error_code(c.value, category).message(), c.message) << c.value;
  }
}

TEST(HttpErrorCategory, PortableConditions) {
  namespace errc = boost::system::errc;
  const auto& category = get_http_error_category();
  struct Case {
    int value;
    bool denied;
    bool missing;
  };
  const std::vector<Case> cases = {{401, true, false}, {403, true, false}, {404, false, true},
                                   {500, false, false}, {200, false, false}};
  for (const auto& c : cases) {
    const boost::system::error_code code(c.value, category);
    EXPECT_EQ(code == errc::make_error_condition(errc::permission_denied), c.denied) << c.value;
    EXPECT_EQ(code == errc::make_error_condition(errc::no_such_file_or_directory), c.missing) << c.value;
    // Holds for 200 as well: a code of this category can't be tested for HTTP success by its truth
    // value.
    EXPECT_TRUE(code.failed()) << c.value;
  }
  EXPECT_EQ(boost::system::error_code(404, get_http_error_category()),
            boost::system::error_code(404, get_http_error_category()));
  // The number alone doesn't decide equality; the category has to match too.
  EXPECT_NE(boost::system::error_code(404, get_http_error_category()),
            boost::system::error_code(404, boost::system::system_category()));
}
