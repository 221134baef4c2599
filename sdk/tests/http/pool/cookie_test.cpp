// The cookie value type: texts in one bounded buffer, expiry against an injected clock, flags.
#include "velmora/http/pool/cookie.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using velmora::http::cookie;
using boost::posix_time::ptime;
using boost::posix_time::seconds;
using boost::posix_time::time_from_string;

// A clock the test sets by hand.
struct manual_clock {
  // The time sits behind a shared_ptr, so the test and every getter made from this clock read one
  // value. Changing *time moves the clock for a cookie that already holds the getter, and for its
  // copies.
  std::shared_ptr<ptime> time = std::make_shared<ptime>(time_from_string("2026-03-01 12:00:00"));
  cookie::clock_type function() const {
    // Captures the pointer by value, so the getter stays valid even after the manual_clock is
    // gone.
    return [time = time] { return *time; };
  }
};

// A failed parse is recorded against the test but does not stop it; the cookie is returned either
// way. The path is fixed at "/p", which the callers check later.
cookie parsed(const std::string& header, const std::string& host) {
  cookie c;
  EXPECT_TRUE(velmora::http::parse(c, header, host, "/p", false)) << header;
  return c;
}

// Exception is named by the caller and F is deduced. An exception of another type is not caught
// here and fails the test through GoogleTest.
template <class Exception, class F>
void expect_error(F&& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "no exception, expected " << message;
  } catch (const Exception& e) {
    EXPECT_EQ(message, e.what());
  }
}

TEST(Cookie, FreshCookieIsEmptyAndNeverExpires) {
  const cookie c;
  EXPECT_EQ("", c.name());
  EXPECT_EQ("", c.value());
  EXPECT_EQ("", c.domain());
  EXPECT_EQ("", c.path());
  EXPECT_EQ("", c.rdomain());
  EXPECT_EQ(0, c.buffer_size());
  EXPECT_EQ(0u, c.flags());
  EXPECT_FALSE(c.persistent());
  EXPECT_FALSE(c.expired());
  EXPECT_EQ(cookie::strict, c.same_site());
  // 1400-01-01 is the earliest date Boost's Gregorian calendar can hold. A fresh cookie has this
  // long past expiry and still does not count as expired, because it is not persistent.
  EXPECT_EQ(time_from_string("1400-01-01 00:00:00"), c.expires());
}

TEST(Cookie, ExpiryAgainstTheClock) {
  struct row {
    bool persistent;
    long offset;  // expiry minus the clock's time, in seconds
    bool expired;
  };
  const row rows[] = {
      {true, 0, true},         // reaching the expiry is expiring
      {true, 1, false},
      {true, -1, true},
      {false, -86400, false},  // only a persistent cookie expires
      {false, 0, false},
  };
  for (const row& r : rows) {
    manual_clock clock;
    cookie c(clock.function());
    c.expires(*clock.time + seconds(r.offset)).persistent(r.persistent);
    EXPECT_EQ(r.expired, c.expired()) << r.persistent << " " << r.offset;
    EXPECT_EQ(*clock.time, c.now());
  }

  // expired() asks the clock on every call.
  manual_clock clock;
  cookie c(clock.function());
  c.expires(*clock.time + seconds(10)).persistent(true);
  EXPECT_FALSE(c.expired());
  *clock.time += seconds(10);
  // The clock now equals the expiry exactly, the same boundary as the row with offset 0.
  EXPECT_TRUE(c.expired());
}

TEST(Cookie, EmptyClockIsRefused) {
  // The braces matter: with parentheses this would declare a function and construct nothing.
  expect_error<std::invalid_argument>([] { cookie c{cookie::clock_type()}; }, "cookie: undefined utc getter");
}

TEST(Cookie, BufferHoldsAtMost65535Bytes) {
  cookie c;
  // Leaves exactly one free byte, so the next print ends on the limit: 65534 + 1 = 65535, the
  // largest 16-bit unsigned value.
  const auto first = c.print(std::string(65534, 'x'));
  EXPECT_EQ(cookie::range(0, 65534), first);
  const auto last = c.print("y");
  EXPECT_EQ(cookie::range(65534, 65535), last);
  EXPECT_EQ(65535, c.buffer_size());
  EXPECT_EQ("y", c.as_string_view(last));

  // One byte too many throws, and the size checked next shows that the refused print changed
  // nothing.
  expect_error<std::overflow_error>([&] { c.print("z"); }, "cookie overflow");
  EXPECT_EQ(65535, c.buffer_size());
  // A null pointer adds no bytes, so it is accepted even by a full buffer and gives the empty
  // range at its end.
  EXPECT_EQ(cookie::range(65535, 65535), c.print(nullptr));
  EXPECT_EQ(cookie::range(65535, 65535), c.new_range());

  cookie fresh;
  // 65536 becomes 0 when cut to 16 bits, so the length has to be checked at full width for this to
  // throw.
  expect_error<std::overflow_error>([&] { fresh.print(std::string(65536, 'x')); }, "cookie overflow");
  EXPECT_EQ(0, fresh.buffer_size());
}

TEST(Cookie, RangesOutsideTheBufferAreRefused) {
  cookie c;
  c.print("abcd");
  // With 4 bytes in the buffer these are a reversed range, an end past the buffer, an empty range
  // starting past it, and a reversed one from the highest offset.
  const cookie::range bad[] = {{2, 1}, {0, 5}, {5, 5}, {65535, 0}};
  for (const auto& r : bad)
    expect_error<std::range_error>([&] { c.as_string_view(r); }, "invalid range");
  EXPECT_EQ("bc", c.as_string_view({1, 3}));
  // An empty range exactly at the end, 4 of 4, is still inside.
  EXPECT_EQ("", c.as_string_view({4, 4}));
}

TEST(Cookie, ErasingMovesTheLaterTextsDown) {
  cookie c = parsed("name=value", "a.b.c");
  const unsigned short before = c.buffer_size();
  cookie::range middle{4, 8};  // "name" is 0-4; erase "valu" without touching the later texts
  c.erase(middle);
  EXPECT_EQ(before - 4, c.buffer_size());
  // erase() rewrites its argument: the erased range becomes the empty range at the new end of the
  // buffer.
  EXPECT_EQ(c.new_range(), middle);
  // These texts lie behind the gap, so their stored ranges must move down by 4 as well, or they
  // would read from the wrong offset.
  EXPECT_EQ("a.b.c", c.domain());
  EXPECT_EQ("c.b.a", c.rdomain());
  EXPECT_EQ("/p", c.path());

  cookie::range outside{3, 200};
  expect_error<std::range_error>([&] { c.erase(outside); }, "invalid range");
  EXPECT_EQ(before - 4, c.buffer_size());
}

TEST(Cookie, ReversedDomainFromTheLabels) {
  struct row {
    const char* host;
    const char* domain;
    const char* rdomain;
  };
  const row rows[] = {
      {"a.b.c", "a.b.c", "c.b.a"},
      {"b.c.", "b.c.", "c.b"},  // a trailing dot adds no label
      {"a..b", "a..b", "b..a"},
      {"abc", "abc", "abc"},
      {".b.c", "b.c", "c.b"},     // one leading dot goes
      {"..b.c", ".b.c", "c.b."},  // only one
      {"a.b.c.d.e.f.g.h", "a.b.c.d.e.f.g.h", "h.g.f.e.d.c.b.a"},
      {"", "", ""},
  };
  for (const row& r : rows) {
    cookie c = parsed("n=v", r.host);
    EXPECT_EQ(r.domain, c.domain()) << r.host;
    EXPECT_EQ(r.rdomain, c.rdomain()) << r.host;
    // Kept to show that a second rebuild replaces the reversed text: a leftover copy would make
    // the buffer grow.
    const unsigned short size = c.buffer_size();
    c.update_rdomain();  // the old result goes before the new one is appended
    EXPECT_EQ(r.rdomain, c.rdomain()) << r.host;
    EXPECT_EQ(size, c.buffer_size()) << r.host;
    EXPECT_EQ("/p", c.path()) << r.host;
  }

  cookie c;
  // Nine labels, one more than the longest row above, which still passes with eight.
  expect_error<std::range_error>([&] { velmora::http::parse(c, "n=v", "a.b.c.d.e.f.g.h.i", "/", false); },
                                 "can't split range");
}

TEST(Cookie, NormalizingTheDomainKeepsTheOtherTexts) {
  cookie c = parsed("n=v", "..b.c");
  // Parsing took one of the two leading dots; the one left gives normalize_domain() something to
  // remove.
  ASSERT_EQ(".b.c", c.domain());
  c.normalize_domain();
  EXPECT_EQ("b.c", c.domain());
  EXPECT_EQ("n", c.name());
  EXPECT_EQ("v", c.value());
  EXPECT_EQ("/p", c.path());
  EXPECT_EQ("c.b.", c.rdomain());  // rebuilt only on request
  c.update_rdomain();
  EXPECT_EQ("c.b", c.rdomain());
  // No leading dot is left, so a second call changes nothing.
  c.normalize_domain();
  EXPECT_EQ("b.c", c.domain());
}

TEST(Cookie, FlagBits) {
  cookie c;
  // Sets the low six bits: four single flags in bits 0 to 3 and the same-site scope in bits 4 and
  // 5, which reads back as 3.
  c.flags(0x3F);
  EXPECT_TRUE(c.persistent());
  EXPECT_TRUE(c.host_only());
  EXPECT_TRUE(c.secure());
  EXPECT_TRUE(c.http_only());
  EXPECT_EQ(3, c.same_site());

  // 5 is binary 101 and only its low two bits are kept, giving 1, which is lax. Bits 4 and 5 go
  // from 11 to 01, so the flags fall from 0x3F to 0x1F.
  c.same_site(static_cast<cookie::scope>(5));
  EXPECT_EQ(cookie::lax, c.same_site());
  EXPECT_EQ(0x1Fu, c.flags());

  c.secure(false).persistent(false);
  // 0x1F without the secure and persistent bits, 0x05 together, leaves 0x1A.
  EXPECT_EQ(0x1Au, c.flags());
  // flags() replaces the whole value: bits without an accessor, such as 0x100, are kept, while
  // host_only from before is gone.
  c.flags(0x100 | cookie::http_only_flag);
  EXPECT_EQ(0x108u, c.flags());
  EXPECT_TRUE(c.http_only());
  EXPECT_FALSE(c.host_only());
}

TEST(Cookie, CopiesAreIndependent) {
  manual_clock clock;
  cookie original(clock.function());
  original.print("abc");
  original.flags(cookie::secure_flag).expires(*clock.time);
  const cookie copy = original;
  cookie::range all{0, 3};
  // The original is changed after the copy was made, so a shared buffer or shared flags would show
  // in the checks on the copy.
  original.erase(all);
  original.flags(0);
  EXPECT_EQ(3, copy.buffer_size());
  EXPECT_EQ("abc", copy.as_string_view({0, 3}));
  EXPECT_TRUE(copy.secure());
  // The clock is copied too: the copy reports the manual time.
  EXPECT_EQ(*clock.time, copy.now());

  cookie assigned;
  assigned = copy;
  // Self-assignment has to leave the text intact.
  assigned = assigned;
  EXPECT_EQ("abc", assigned.as_string_view({0, 3}));
  cookie moved = std::move(assigned);
  EXPECT_EQ("abc", moved.as_string_view({0, 3}));
  EXPECT_EQ(*clock.time, moved.now());
}

}  // namespace
