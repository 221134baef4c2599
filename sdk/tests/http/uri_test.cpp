/*
 * Covers the path from URL text to separate parts and back. A builder takes whole URLs or single
 * parts, merging each call into what it already holds; calling it gives a Uri, and calling the Uri
 * gives text. A handler wraps the same steps for editing an existing URL. Calling a non-const
 * builder also empties it, so tests that want the const overload cast the builder first.
 */
#include "velmora/http/Uri.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velmora::http;

using Segments = std::vector<std::string>;

TEST(Uri, UrlTakesAUrlApart) {
  const Uri uri = UriBuilder().url("scheme://host:8080/a/b/c.html?x=1&y=2#top")();
  EXPECT_EQ(uri.scheme, "scheme");
  EXPECT_EQ(uri.authority, "host:8080");
  // The text after the last slash becomes the resource, so only "a" and "b" are path segments.
  EXPECT_EQ(uri.path, (Segments{"a", "b"}));
  EXPECT_EQ(uri.resource, "c.html");
  EXPECT_EQ(uri.query, (UriQuery{{"x", "1"}, {"y", "2"}}));
  EXPECT_EQ(uri.fragment, "top");
  const std::string text = uri();
  // The query has no fixed order, so both orders of the two parameters are accepted.
  EXPECT_TRUE(text == "scheme://host:8080/a/b/c.html?x=1&y=2#top" || text == "scheme://host:8080/a/b/c.html?y=2&x=1#top")
      << text;
  EXPECT_TRUE(uri.isValid());
  EXPECT_FALSE(Uri("s", "", {}, "", {}, "").isValid());
}

TEST(Uri, MergeTable) {
  struct Case {
    std::vector<std::string> urls;  // merged one after the other into one builder
    std::string text;
    std::string authority;
    Segments path;
    std::string resource;
  };
  // Without a scheme, the first segment is taken as the authority ("host/a"), unless the text
  // starts with a slash or the builder already has an authority; then "other/a" extends the path.
  // Dot segments collapse only within the path: a closing ".." is the resource and stays. In the
  // last row the second URL has no query, so q=1 from the first survives.
  const std::vector<Case> cases = {
      {{"scheme://host/a/b/"}, "scheme://host/a/b/", "host", {"a", "b"}, ""},
      {{"scheme://host"}, "scheme://host/", "host", {}, ""},
      {{"host/a"}, "host/a", "host", {}, "a"},
      {{"/a/b"}, "/a/b", "", {"a"}, "b"},
      {{"scheme://host", "other/a"}, "scheme://host/other/a", "host", {"other"}, "a"},
      {{"scheme://host/a/../b/./c"}, "scheme://host/b/c", "host", {"b"}, "c"},
      {{"scheme://host/x/y/.."}, "scheme://host/x/y/..", "host", {"x", "y"}, ".."},
      {{"scheme://host/a//b"}, "scheme://host/a/b", "host", {"a"}, "b"},
      {{"scheme://host/a?q=1", "scheme://other/b#f"}, "scheme://other/b?q=1#f", "other", {}, "b"},
  };
  for (const auto& c : cases) {
    UriBuilder builder;
    for (const auto& url : c.urls) builder.url(url);
    const Uri uri = static_cast<const UriBuilder&>(builder)();
    EXPECT_EQ(uri(), c.text) << c.urls[0];
    EXPECT_EQ(uri.authority, c.authority) << c.urls[0];
    EXPECT_EQ(uri.path, c.path) << c.urls[0];
    EXPECT_EQ(uri.resource, c.resource) << c.urls[0];
  }
}

TEST(Uri, UrlRejectsMalformedTexts) {
  struct Case {
    std::string url;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "Url is empty"},
      {"scheme://host/p?u=scheme://x", "Uri part 'scheme://host/p?u=scheme://x' is incorrect"},
      {"a#b#c", "Uri part 'a#b#c' is incorrect"},
      {"://host", "Uri part '://host' is incorrect"},
      {"s://h/p?a?b", "Uri part 'h/p?a?b' is incorrect"},
  };
  for (const auto& c : cases) {
    UriBuilder builder;
    try {
      builder.url(c.url);
      ADD_FAILURE() << c.url;
    } catch (const UriException& error) {
      EXPECT_EQ(error.what(), c.message) << c.url;
    }
  }
  // A failed url() does not roll back. Code that catches the exception and goes on with the same
  // builder keeps the parts merged so far.
  UriBuilder partial;
  EXPECT_THROW(partial.url("s://h#a#b"), UriException);
  EXPECT_EQ(static_cast<const UriBuilder&>(partial)().scheme, "s");  // merged before the throw
}

TEST(Uri, QueryParsingAndText) {
  // Both '&' and ';' separate parameters. Empty pieces and the nameless "=7" are dropped, "b" gets
  // an empty value, and of two values for "a" the first one stays.
  const Uri uri = UriBuilder().query("a=1&b;c=3&&a=9&=7")();
  EXPECT_EQ(uri.query, (UriQuery{{"a", "1"}, {"b", ""}, {"c", "3"}}));
  const std::string text = formUriQueryString(uri.query);
  // Order is open here too, so the length and the presence of each part stand in for comparing the
  // text.
  EXPECT_EQ(text.size(), std::string("a=1&b&c=3").size());
  for (const char* part : {"a=1", "b", "c=3"}) EXPECT_NE(text.find(part), std::string::npos) << text;

  UriBuilder builder;
  // Across calls the later value wins, a=5 over a=1, unlike duplicates within one text.
  builder.query("a=1&b=2").query("a=5").removeQueryParameter("b");
  EXPECT_EQ(static_cast<const UriBuilder&>(builder)().query, (UriQuery{{"a", "5"}}));

  EXPECT_EQ(buildParamString("", "v"), "");
  EXPECT_EQ(buildParamString("k", ""), "k");
  EXPECT_EQ(buildParamString("k", "v"), "k=v");
  EXPECT_EQ(formUriQueryString(UriQuery{{"", "v"}}), "");
}

TEST(Uri, SimplifyPathAndBuilderLifecycle) {
  // The empty and "." segments vanish and ".." removes "b", which leaves "a".
  EXPECT_EQ(Uri::simplifyPath({"a", "", ".", "b", ".."}), (Segments{"a"}));
  // The first ".." has nothing to remove and stays. The second cancels "a", and the third again
  // finds no ordinary segment before it.
  EXPECT_EQ(Uri::simplifyPath({"..", "a", "..", ".."}), (Segments{"..", ".."}));
  EXPECT_EQ(Uri()(), "/");

  UriBuilder builder;
  builder.scheme("s").authority("h").path("/x//y/").resource("r").fragment("f");
  EXPECT_EQ(builder()(), "s://h/x/y/r#f");
  EXPECT_EQ(builder()(), "/");  // the first call emptied the builder

  builder.url("s://h/a/b/c");
  builder.clearPath().clearResource().clearFragment().clearQuery();
  EXPECT_EQ(builder()(), "s://h/");

  UriHandler handler("s://h/a/b.html?x=1#f");
  EXPECT_EQ(handler.clearQuery().clearFragment()(), "s://h/a/b.html");
  EXPECT_EQ(handler(), "s://h/a/b.html");  // unchanged by reading
  // The new URL is resolved against the old one: "c" joins the path after "a", "d.html" takes the
  // place of "b.html", and clearing the resource leaves the closing slash.
  EXPECT_EQ(handler.addUrl("c/d.html").clearResource()(), "s://h/a/c/");
  EXPECT_THROW(UriHandler(""), UriException);
}
