// The Set-Cookie parser: header, request host and channel in, the exact cookie or a refusal out.
#include "velmora/http/pool/cookie.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

using velmora::http::cookie;
using velmora::http::parse;
using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

// Picks which checks check() makes on the expiry. All kinds but session also need the cookie to be
// persistent.
enum class expiry { session, at_once, at, after, last };

// What an accepted header must yield, field by field. The flags leave out the persistent bit,
// because check() derives that from kind; a row that set it would fail.
struct expected {
  const char* name;
  const char* value;
  const char* domain;
  const char* rdomain;
  const char* path;
  unsigned long flags;  // the host-only, secure, HTTP-only and same-site bits
  expiry kind = expiry::session;
  const char* at = nullptr;  // for expiry::at
  long after = 0;            // seconds from the parse, for expiry::after
};

// One call of parse(). The default path is no field here, since check() passes dflt for every row.
struct row {
  std::string header;
  const char* host;
  bool secure;
  std::optional<expected> result;  // nothing: the header is refused
};

// Short names keep a row on one line.
constexpr unsigned long H = cookie::host_only_flag;
constexpr unsigned long S = cookie::secure_flag;
constexpr unsigned long O = cookie::http_only_flag;
// Same-site is a value within the flags rather than a single bit, so lax has to be shifted into
// its place. The rows for Strict and None expect no same-site bits at all.
constexpr unsigned long L = cookie::lax << cookie::same_site_shift;

// The path handed to parse() for headers that name none. It differs from "/", so a row can tell a
// path taken from the header from the default.
const char* const dflt = "/d";

// Cuts the header at 80 characters, so a failure message stays readable whatever the length of the
// header.
std::string describe(const row& r) { return "'" + r.header.substr(0, 80) + "' from " + r.host + (r.secure ? " (secure)" : ""); }

// Parses one row into a fresh cookie and compares everything the cookie reports. A failed ASSERT
// leaves only this function, so the loops in the tests go on with their next row.
void check(const row& r) {
  SCOPED_TRACE(describe(r));
  cookie c;
  // The clock is read on both sides of parse(), because the expiry of a Max-Age cookie depends on
  // a moment in between that the test can't know.
  const ptime before = boost::posix_time::second_clock::universal_time();
  const bool ok = parse(c, r.header, r.host, dflt, r.secure);
  const ptime after = boost::posix_time::second_clock::universal_time();
  // Has to be an ASSERT: if parse() accepted a header that should be refused, going on would
  // dereference an empty optional below.
  ASSERT_EQ(r.result.has_value(), ok);
  if (!ok) {
    EXPECT_EQ(0, c.buffer_size());
    return;
  }
  const expected& e = *r.result;
  // The expected texts are C strings. EXPECT_EQ compares contents here only while the accessors
  // return a string or view type; between two const char* it would compare addresses.
  EXPECT_EQ(e.name, c.name());
  EXPECT_EQ(e.value, c.value());
  EXPECT_EQ(e.domain, c.domain());
  EXPECT_EQ(e.rdomain, c.rdomain());
  EXPECT_EQ(e.path, c.path());
  // The persistent bit is masked out here and checked on the next line through kind.
  EXPECT_EQ(e.flags, c.flags() & ~cookie::persistent_flag);
  EXPECT_EQ(e.kind != expiry::session, c.persistent());
  switch (e.kind) {
    case expiry::session:
      EXPECT_FALSE(c.expired());
      break;
    case expiry::at_once:
      // Max-Age of zero or less gives the earliest date Boost can hold, not the time of the parse,
      // so the cookie counts as expired whatever the clock says.
      EXPECT_EQ(time_from_string("1400-01-01 00:00:00"), c.expires());
      EXPECT_TRUE(c.expired());
      break;
    case expiry::at:
      // expired() isn't checked here, as the answer depends on the day of the run: the rows use
      // dates in 2015 and in 2099.
      EXPECT_EQ(time_from_string(e.at), c.expires());
      break;
    case expiry::after:
      // With Max-Age=60, before at 12:00:00 and after at 12:00:01, any expiry from 12:01:00 to
      // 12:01:01 passes.
      EXPECT_LE(before + boost::posix_time::seconds(e.after), c.expires());
      EXPECT_GE(after + boost::posix_time::seconds(e.after), c.expires());
      break;
    case expiry::last:
      // The last time Boost can represent, at the end of the year 9999. It is an ordinary finite
      // time, not the special value for infinity.
      EXPECT_EQ(ptime(boost::posix_time::max_date_time), c.expires());
      EXPECT_FALSE(c.expired());
      break;
  }
}

// Over a secure channel a bare "a=b" gets the secure flag by itself. As soon as a second part
// follows, even an empty one as in "a=b;;", only a Secure attribute sets it.
TEST(CookieParse, NameValueAndFlags) {
  // The pair is split at its first '=', so "a==b=" has the value "=b=". Blanks around name and
  // value go, and so does a pair of quotes, but a lone quote stays. A header without '=' in its
  // first part, or with a blank name, is refused; an empty value is fine.
  const row rows[] = {
      {"a=b", "x.y", false, expected{"a", "b", "x.y", "y.x", dflt, H}},
      {"a=b", "x.y", true, expected{"a", "b", "x.y", "y.x", dflt, H | S}},
      {"a=b; Path=/", "x.y", true, expected{"a", "b", "x.y", "y.x", "/", H}},
      {"a=b;", "x.y", true, expected{"a", "b", "x.y", "y.x", dflt, H | S}},  // one part
      {"a=b;;", "x.y", true, expected{"a", "b", "x.y", "y.x", dflt, H}},     // two parts: attributes
      {" \t a  =  b c \t", "x.y", false, expected{"a", "b c", "x.y", "y.x", dflt, H}},
      {"a=\"b c\"", "x.y", false, expected{"a", "b c", "x.y", "y.x", dflt, H}},
      {"a=\"\"", "x.y", false, expected{"a", "", "x.y", "y.x", dflt, H}},
      {"a=\"", "x.y", false, expected{"a", "\"", "x.y", "y.x", dflt, H}},
      {"a==b=", "x.y", false, expected{"a", "=b=", "x.y", "y.x", dflt, H}},
      {"a=", "x.y", false, expected{"a", "", "x.y", "y.x", dflt, H}},
      {"a=b", "X.Y", false, expected{"a", "b", "x.y", "y.x", dflt, H}},  // hosts in lower case
      {"a=b", "", false, expected{"a", "b", "", "", dflt, H}},
      {"a=b; Foo=bar; x", "x.y", false, expected{"a", "b", "x.y", "y.x", dflt, H}},
      {"", "x.y", false, std::nullopt},
      {"ab", "x.y", false, std::nullopt},
      {";a=b", "x.y", false, std::nullopt},
      {" =b", "x.y", false, std::nullopt},
  };
  for (const row& r : rows) check(r);
}

// Attribute names match in any case, and unknown ones are skipped. A value that can't be used
// doesn't undo an earlier good one: after SameSite=Lax, SameSite=bogus changes nothing. Of several
// paths the last counts, and an empty one means the default. Blanks before a ';' belong to the
// path, so "/x  " keeps both of its own.
TEST(CookieParse, Attributes) {
  const row rows[] = {
      {"a=b; Secure", "x.y", false, std::nullopt},  // Secure only over a secure channel
      {"a=b; Secure", "x.y", true, expected{"a", "b", "x.y", "y.x", dflt, H | S}},
      {"a=b;secure ;HTTPONLY", "x.y", true, expected{"a", "b", "x.y", "y.x", dflt, H | S | O}},
      {"a=b; Secure=no", "x.y", true, expected{"a", "b", "x.y", "y.x", dflt, H}},
      {"a=b; HttpOnly", "x.y", false, expected{"a", "b", "x.y", "y.x", dflt, H | O}},
      {"a=b; SameSite=LAX", "x.y", false, expected{"a", "b", "x.y", "y.x", dflt, H | L}},
      {"a=b; samesite=Strict", "x.y", false, expected{"a", "b", "x.y", "y.x", dflt, H}},
      {"a=b; SameSite=None", "x.y", false, expected{"a", "b", "x.y", "y.x", dflt, H}},
      {"a=b; SameSite=Lax; SameSite=bogus", "x.y", false, expected{"a", "b", "x.y", "y.x", dflt, H | L}},
      {"a=b; path=/x", "x.y", false, expected{"a", "b", "x.y", "y.x", "/x", H}},
      {"a=b; PATH=/x  ; Path=/y/z", "x.y", false, expected{"a", "b", "x.y", "y.x", "/y/z", H}},
      {"a=b; Path=/x  ;Secure", "x.y", true, expected{"a", "b", "x.y", "y.x", "/x  ", H | S}},
      {"a=b; Path=", "x.y", false, expected{"a", "b", "x.y", "y.x", dflt, H}},
      {"a=b; Path", "x.y", false, expected{"a", "b", "x.y", "y.x", dflt, H}},
  };
  for (const row& r : rows) check(r);
}

// An expiry that can't be read is ignored, not a reason to refuse the header: the cookie stays a
// session cookie or keeps the expiry read before.
TEST(CookieParse, Expiry) {
  const char* const date = "Wed, 21 Oct 2015 07:28:00 GMT";
  // Starts with "; ", so it can be appended straight to the pair or to another attribute.
  const std::string expires = std::string("; Expires=") + date;
  auto at = [](const char* time) { return expected{"a", "b", "x.y", "y.x", dflt, H, expiry::at, time}; };
  // Leaves at null, which is fine because check() reads it for expiry::at alone.
  auto after = [](long s) { return expected{"a", "b", "x.y", "y.x", dflt, H, expiry::after, nullptr, s}; };
  const expected at_once{"a", "b", "x.y", "y.x", dflt, H, expiry::at_once};
  const expected session{"a", "b", "x.y", "y.x", dflt, H};
  // Max-Age is read up to the first character that is no digit, so "10x" means 10 seconds.
  // 9000000000000 seconds are some 285,000 years, far past the year 9999, and must end at the last
  // time. A well-formed date that doesn't exist, such as 31 Feb, is ignored like any other
  // unreadable one.
  const row rows[] = {
      {"a=b" + expires, "x.y", false, at("2015-10-21 07:28:00")},
      {"a=b; expires=Thu, 01 Jan 2099 00:00:01 GMT", "x.y", false, at("2099-01-01 00:00:01")},
      {"a=b; Max-Age=60" + expires, "x.y", false, after(60)},  // Max-Age wins wherever it stands
      {"a=b" + expires + "; Max-Age=60", "x.y", false, after(60)},
      {"a=b; max-age=10x", "x.y", false, after(10)},
      {"a=b; Max-Age=0", "x.y", false, at_once},
      {"a=b; Max-Age=-5" + expires, "x.y", false, at_once},
      {"a=b; Max-Age=9000000000000", "x.y", false,
       expected{"a", "b", "x.y", "y.x", dflt, H, expiry::last}},  // no wrap to an early expiry
      {"a=b; Max-Age=x", "x.y", false, session},
      {"a=b; Max-Age=", "x.y", false, session},
      {"a=b; Max-Age=60; Max-Age=junk", "x.y", false, after(60)},
      {"a=b; Expires=2015-10-21 07:28:00", "x.y", false, session},
      {"a=b; Expires=Wed, 31 Feb 2015 07:28:00 GMT", "x.y", false, session},
      {"a=b; Expires=Wed, 21 Foo 2015 07:28:00 GMT", "x.y", false, session},
      {"a=b; Expires=tomorrow", "x.y", false, session},
      {"a=b" + expires + "; Expires=never", "x.y", false, at("2015-10-21 07:28:00")},
  };
  for (const row& r : rows) check(r);
}

// The host must equal the domain or end in a dot followed by it. One leading dot is dropped first:
// ".b.c" becomes "b.c", while "..b.c" still starts with a dot and matches nothing.
TEST(CookieParse, Domain) {
  // A Domain attribute that takes effect gives flags 0, even if it equals the host; H marks the
  // rows where the cookie stays with its host alone.
  auto cookie_of = [](const char* domain, const char* rdomain, unsigned long flags) {
    return expected{"a", "b", domain, rdomain, dflt, flags};
  };
  const row rows[] = {
      {"a=b; Domain=.b.c", "a.b.c", false, cookie_of("b.c", "c.b", 0)},
      {"a=b; Domain=.b.c", "b.c", false, cookie_of("b.c", "c.b", 0)},
      {"a=b; domain=b.c", "x.a.b.c", false, cookie_of("b.c", "c.b", 0)},
      {"a=b; Domain=B.C", "A.b.C", false, cookie_of("b.c", "c.b", 0)},  // lower case
      {"a=b; Domain=.b.c", "c", false, std::nullopt},
      {"a=b; Domain=b.c", "xb.c", false, std::nullopt},  // only on label boundaries
      {"a=b; Domain=..b.c", "a.b.c", false, std::nullopt},
      {"a=b; Domain=a.b.c", "b.c", false, std::nullopt},
      {"a=b; Domain= b.c", "a.b.c", false, std::nullopt},  // the blank belongs to the value
      {"a=b; Domain=.", "x.y", false, cookie_of("x.y", "y.x", H)},  // empty: as if absent
      {"a=b; Domain=", "x.y", false, cookie_of("x.y", "y.x", H)},
      {"a=b; Domain=x.y; Domain=other.z", "a.x.y", false, std::nullopt},  // the last one counts
      // Public suffixes: refused, unless the host is the suffix itself, which keeps it to itself.
      {"a=b; Domain=c", "a.b.c", false, std::nullopt},
      {"a=b; Domain=com", "shop.com", false, std::nullopt},
      {"a=b; Domain=.COM.", "shop.com.", false, std::nullopt},
      {"a=b; Domain=co.uk", "shop.co.uk", false, std::nullopt},
      {"a=b; Domain=co.uk", "co.uk", false, cookie_of("co.uk", "uk.co", H)},
      {"a=b; Domain=shop.co.uk", "www.shop.co.uk", false, cookie_of("shop.co.uk", "uk.co.shop", 0)},
      {"a=b; Domain=x.ck", "www.x.ck", false, std::nullopt},  // under the wildcard "*.ck"
      {"a=b; Domain=www.ck", "a.www.ck", false, cookie_of("www.ck", "ck.www", 0)},  // its exception
      // Addresses match only themselves.
      {"a=b; Domain=10.0.0.1", "10.0.0.1", false, cookie_of("10.0.0.1", "1.0.0.10", 0)},
      {"a=b; Domain=0.0.1", "10.0.0.1", false, std::nullopt},
  };
  for (const row& r : rows) check(r);
}

// The prefixes ask for what the header itself says. "__Secure-" needs a written Secure; the secure
// channel that is enough for a plain "a=b" doesn't count. "__Host-" also needs Path=/ exactly and
// no Domain, not even one equal to the host. The prefixes are matched in their case, so "__host-a"
// is an ordinary name.
TEST(CookieParse, NamePrefixes) {
  const row rows[] = {
      {"__Host-a=b", "x.y", true, std::nullopt},
      {"__Secure-a=b", "x.y", true, std::nullopt},
      {"__host-a=b", "x.y", false, expected{"__host-a", "b", "x.y", "y.x", dflt, H}},
      {"__Secure-a=b; Secure", "x.y", true, expected{"__Secure-a", "b", "x.y", "y.x", dflt, H | S}},
      {"__Secure-a=b; Secure; Domain=x.y", "w.x.y", true, expected{"__Secure-a", "b", "x.y", "y.x", dflt, S}},
      {"__Secure-a=b; Path=/", "x.y", true, std::nullopt},
      {"__Host-a=b; Secure; Path=/", "x.y", true, expected{"__Host-a", "b", "x.y", "y.x", "/", H | S}},
      {"__Host-a=b; Secure; Path=/; Domain=x.y", "x.y", true, std::nullopt},
      {"__Host-a=b; Secure", "x.y", true, std::nullopt},
      {"__Host-a=b; Secure; Path=/x", "x.y", true, std::nullopt},
      {"__Host-a=b; Path=/", "x.y", true, std::nullopt},
  };
  for (const row& r : rows) check(r);
}

TEST(CookieParse, LimitsOfPartsAndSize) {
  std::string header = "a=b";
  // Counts from 1 because "a=b" is the first part: with fifteen times "; x" the header has 16
  // parts, the most that parse() takes.
  for (int i = 1; i < 16; ++i) header += "; x";
  check({header, "x.y", false, expected{"a", "b", "x.y", "y.x", dflt, H}});
  cookie c;
  EXPECT_THROW(parse(c, header + "; x", "x.y", dflt, false), std::range_error);
  // Nine labels are too many for a host, and this throws instead of returning false.
  EXPECT_THROW(parse(c, "a=b", "a.b.c.d.e.f.g.h.i", dflt, false), std::range_error);

  // "a" + value + "x.y" + "y.x" + "/d" fill the 65535 bytes exactly.
  const std::string fits(65535 - 1 - 3 - 3 - 2, 'v');
  // The value has 65535 - 9 = 65526 bytes.
  ASSERT_TRUE(parse(c, "a=" + fits, "x.y", dflt, false));
  EXPECT_EQ(65535, c.buffer_size());
  EXPECT_EQ(fits, c.value());
  // A cookie of its own, so that the last check of this test can show that neither failed parse
  // left any text in it.
  cookie other;
  try {
    parse(other, "a=" + fits + "v", "x.y", dflt, false);
    // Without this line the test would pass silently if nothing were thrown.
    ADD_FAILURE() << "a cookie of 65536 bytes";
  } catch (const std::overflow_error& e) {
    EXPECT_STREQ("cookie overflow", e.what());
  }
  // Here the value alone is over the limit. The total is 65536 + 1 + 3 + 3 + 1 = 65544 bytes,
  // which would be just 8 if the size were cut to sixteen bits, so the check has to come before
  // any such narrowing.
  EXPECT_THROW(parse(other, "a=" + std::string(64 * 1024, 'v') + "; Path=/", "x.y", dflt, false),
               std::overflow_error);
  EXPECT_EQ(0, other.buffer_size());
}

// The injected clock serves as a marker: it stands in 2001, so now() tells whether the cookie is
// still the one the test built or has been replaced as a whole.
TEST(CookieParse, TargetIsReplacedOnlyOnSuccess) {
  const ptime fixed = time_from_string("2001-01-01 00:00:00");
  cookie with_clock([fixed] { return fixed; });
  ASSERT_TRUE(parse(with_clock, "old=1", "x.y", dflt, false));
  EXPECT_NE(fixed, with_clock.now());  // the default clock came with the new cookie

  cookie kept([fixed] { return fixed; });
  // Further marks that a refused parse must leave alone.
  kept.flags(cookie::http_only_flag).expires(fixed);
  // Each header fails for another reason: no '=', Secure on a plain channel, a domain that isn't
  // the host's, and a prefix without what it demands.
  const char* const refused[] = {"nothing", "a=b; Secure", "a=b; Domain=other.z", "__Host-a=b"};
  for (const char* header : refused) {
    EXPECT_FALSE(parse(kept, header, "x.y", dflt, false)) << header;
    EXPECT_EQ(fixed, kept.now()) << header;
    EXPECT_EQ(cookie::http_only_flag, kept.flags()) << header;
    EXPECT_EQ(0, kept.buffer_size()) << header;
  }
  // Failure by exception must keep the target just as a plain refusal does.
  EXPECT_THROW(parse(kept, "a=" + std::string(70000, 'v'), "x.y", dflt, false), std::overflow_error);
  EXPECT_EQ(fixed, kept.now());

  EXPECT_TRUE(parse(kept, "a=b", "x.y", dflt, false));
  EXPECT_EQ("a", kept.name());
  EXPECT_NE(fixed, kept.now());
  // Exactly this flag: the HTTP-only bit set by hand above must not carry over into the new
  // cookie.
  EXPECT_EQ(cookie::host_only_flag, kept.flags());
}

}  // namespace
