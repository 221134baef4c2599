// The cookie store: what find() hands out for a request, how updates store, replace and remove
// cookies, and which observers hear of them.
#include "velmora/http/pool/cookie_store.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using velmora::http::cookie;
using velmora::http::cookie_store;

// Builds a cookie through the real parser, with "/" as its path unless the header names another.
// Returning a value rules out ASSERT here, so a refused header is reported and an empty cookie
// comes back. A header with Secure needs secure set to true, or parse() refuses it.
cookie make(const std::string& header, const std::string& host, bool secure = false) {
  cookie c;
  EXPECT_TRUE(velmora::http::parse(c, header, host, "/", secure)) << header;
  return c;
}

std::vector<std::string> names(const cookie_store::range& found) {
  std::vector<std::string> result;
  for (const cookie& c : found) result.emplace_back(c.name());
  return result;
}

// Steps back before it reads, since end() refers to no cookie. On an empty range the loop doesn't
// run at all.
std::vector<std::string> names_backwards(const cookie_store::range& found) {
  std::vector<std::string> result;
  for (auto it = found.end(); it != found.begin();) result.emplace_back((--it)->name());
  return result;
}

// Cookies of a.b.c, its parents and its neighbours; the names say what each is.
cookie_store fixture() {
  // The order of these updates matters, because cookies of the same domain are found in the order
  // they were stored.
  cookie_store store;
  store.update(make("host=1", "a.b.c"));
  store.update(make("dom=1; Domain=b.c", "a.b.c"));
  // The last argument is the secure channel, without which Secure is refused.
  store.update(make("sec=1; Secure; Domain=b.c", "a.b.c", true));
  store.update(make("path=1; Path=/a; Domain=b.c", "b.c"));
  // Ends up under "b.c" like the others, as the parser lowers both host and domain.
  store.update(make("upper=1; Domain=B.C", "A.B.C"));
  store.update(make("sub=1", "x.a.b.c"));
  store.update(make("tld=1", "c"));
  store.update(make("long=1; Max-Age=3600; Domain=b.c", "b.c"));
  store.update(make("dir=1; Path=/a/", "a.b.c"));
  // "xb.c" ends in the text "b.c" but not at a label boundary, so it shows up any lookup that
  // compares plain suffixes.
  store.update(make("xb=1", "xb.c"));
  store.update(make("numeric=1; Domain=2.3.4", "2.3.4"));
  return store;
}

// Checks which cookies match and also their order. Cookies of the longer domain come first, and
// within a domain the order of storing holds: for a.b.c at "/a/x", "dir" precedes "dom" although
// it was stored much later.
TEST(CookieStore, FindTable) {
  struct row {
    const char* host;
    const char* path;
    bool secure;
    std::vector<std::string> expected;
  };
  const row rows[] = {
      {"a.b.c", "/", false, {"host", "dom", "upper", "long"}},
      {"a.b.c", "/", true, {"host", "dom", "sec", "upper", "long"}},
      {"A.B.C", "/", false, {"host", "dom", "upper", "long"}},  // hosts in any case
      {"x.a.b.c", "/", false, {"sub", "dom", "upper", "long"}},  // not the host-only cookie of a.b.c
      {"b.c", "/", false, {"dom", "upper", "long"}},
      {"b.c", "", false, {"dom", "upper", "long"}},  // an empty path is "/"
      {"b.c", "/a", false, {"dom", "path", "upper", "long"}},
      {"b.c", "/a/x", false, {"dom", "path", "upper", "long"}},
      {"b.c", "/ab", false, {"dom", "upper", "long"}},   // paths match on '/' boundaries
      {"b.c", "/A/x", false, {"dom", "upper", "long"}},  // and in their case
      {"a.b.c", "/a/x", false, {"host", "dir", "dom", "path", "upper", "long"}},
      {"a.b.c", "/a", false, {"host", "dom", "path", "upper", "long"}},
      {"c", "/", false, {"tld"}},
      {"xb.c", "/", false, {"xb"}},  // nothing of b.c
      {"2.3.4", "/", false, {"numeric"}},
      {"1.2.3.4", "/", false, {}},  // an address only gets the cookies of itself
      {"z.c", "/", false, {}},
      {"", "/", true, {}},
  };
  const cookie_store store = fixture();
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.host) + " " + r.path + (r.secure ? " secure" : ""));
    const auto found = store.find(boost::string_view(r.host), boost::string_view(r.path), r.secure);
    EXPECT_EQ(r.expected, names(found));
    // Walking back must skip the cookies that don't match just as walking forward does, and give
    // the exact reverse.
    EXPECT_EQ(std::vector<std::string>(r.expected.rbegin(), r.expected.rend()), names_backwards(found));
    // Owned texts give the same answer, and the result keeps them after the caller's are gone.
    const auto owned = store.find(std::string(r.host), std::string(r.path), r.secure);
    EXPECT_EQ(r.expected, names(owned));
  }
}

TEST(CookieStore, FindRefusesHostsBeyondTheLimits) {
  const cookie_store store = fixture();
  // The same limit on labels as in parse(): nine are refused.
  EXPECT_THROW(store.find("a.b.c.d.e.f.g.h.i", "/", false), std::range_error);
  // Written out instead of EXPECT_THROW, so that the message can be checked as well.
  try {
    store.find(std::string(256, 'a'), "/", false);
    ADD_FAILURE() << "a host of 256 bytes";
  } catch (const std::length_error& e) {
    EXPECT_STREQ("host name exceeds limit", e.what());
  }
  // 250 + 4 = 254 bytes pass. The three cookies are "dom", "upper" and "long": "sec" needs a
  // secure request and "path" another path.
  EXPECT_TRUE(names(store.find(std::string(250, 'a') + ".b.c", "/", false)).size() == 3);
}

// Expiry is judged when cookies are looked up; nothing takes them out of the store as time passes.
TEST(CookieStore, ExpiredCookiesStayStoredButAreNotFound) {
  cookie_store store;
  store.update(make("soon=1; Max-Age=1", "b.c"));
  store.update(make("later=1; Max-Age=3600", "b.c"));
  // The cookies read the real UTC clock, so wait for it to pass the first expiry.
  const auto expiry = store.begin()->expires();
  // Leaves as soon as the clock equals the expiry, so find() must already treat a cookie as
  // expired in that very second, not only after it.
  while (boost::posix_time::second_clock::universal_time() < expiry)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(std::vector<std::string>{"later"}, names(store.find("b.c", "/", false)));
  // size() and the store's own iterators cover all stored cookies, the expired one too.
  EXPECT_EQ(2u, store.size());
  std::vector<std::string> all;
  for (auto it = store.begin(); it != store.end(); ++it) all.emplace_back(it->name());
  EXPECT_EQ((std::vector<std::string>{"soon", "later"}), all);
}

// Records what the observers of a store are told.
struct journal {
  std::vector<std::string> lines;
  // The callback keeps a pointer to this journal, so the journal must stay where it is and live
  // for as long as a store may call it. The name is copied into the callback.
  cookie_store::callback note(const std::string& who) {
    return [this, who](const cookie& c) {
      lines.push_back(who + " " + std::string(c.name()) + "=" + std::string(c.value()));
    };
  }
};

// The steps build on each other in a single store, so each starts from what the step before left;
// moving or dropping one changes the results of those after it.
TEST(CookieStore, UpdateStoresReplacesAndRemoves) {
  struct step {
    const char* header;
    const char* host;
    std::vector<std::string> told;
    std::vector<std::string> stored;  // names and values in store order
  };
  // A replaced cookie gives up its place: "a=3" takes out "a=1" and goes to the end, behind "b=1",
  // while "a=2" stays because its path is "/x". That "a=1" was host-only and "a=3" is not makes no
  // difference. An expired cookie is never stored; it removes its match, and the observers are
  // shown the incoming cookie, hence "remove a=gone" and not "remove a=3".
  const step steps[] = {
      {"a=1", "b.c", {"update a=1"}, {"a=1"}},
      {"a=2; Path=/x", "b.c", {"update a=2"}, {"a=1", "a=2"}},  // another path: side by side
      {"b=1; Domain=b.c", "a.b.c", {"update b=1"}, {"a=1", "a=2", "b=1"}},
      // Same domain, name and path: replaced whatever the flags, value or expiry.
      {"a=3; Domain=b.c; Max-Age=600", "b.c", {"update a=3"}, {"a=2", "b=1", "a=3"}},
      {"a=gone; Max-Age=0", "b.c", {"remove a=gone"}, {"a=2", "b=1"}},
      {"a=gone; Max-Age=0", "b.c", {}, {"a=2", "b=1"}},  // nothing left to remove
      {"n=gone; Expires=Wed, 21 Oct 2015 07:28:00 GMT", "b.c", {}, {"a=2", "b=1"}},
      {"b=gone; Max-Age=0", "x.b.c", {}, {"a=2", "b=1"}},  // another domain: host-only x.b.c
      {"b=gone; Domain=b.c; Max-Age=-1", "x.b.c", {"remove b=gone"}, {"a=2"}},
  };
  cookie_store store;
  journal seen;
  // An empty filter takes in cookies of every domain, although subdomains is false.
  store.attach_on_update_impl(seen.note("update"), "", false);
  store.attach_on_remove_impl(seen.note("remove"), "", false);
  for (const step& s : steps) {
    SCOPED_TRACE(s.header);
    // Forgets the step before, so that told holds only what this update caused.
    seen.lines.clear();
    store.update(make(s.header, s.host));
    EXPECT_EQ(s.told, seen.lines);
    std::vector<std::string> stored;
    for (const cookie& c : boost::make_iterator_range(store.begin(), store.end()))
      stored.push_back(std::string(c.name()) + "=" + std::string(c.value()));
    EXPECT_EQ(s.stored, stored);
    EXPECT_EQ(s.stored.size(), store.size());
  }
}

// An exception from an observer passes through update() to the caller, and the store must then
// hold what it held before, for a replacement as for a removal.
TEST(CookieStore, ObserverThatThrowsLeavesTheStoreAsItWas) {
  cookie_store store;
  store.update(make("a=1", "b.c"));
  // Attached only after "a=1" is stored; earlier, the first update would throw as well.
  store.attach_on_update_impl([](const cookie&) { throw std::runtime_error("no"); }, "", false);
  store.attach_on_remove_impl([](const cookie&) { throw std::runtime_error("no"); }, "", false);
  EXPECT_THROW(store.update(make("a=2", "b.c")), std::runtime_error);
  EXPECT_THROW(store.update(make("a=3; Max-Age=0", "b.c")), std::runtime_error);
  // An ASSERT, because begin() of an empty store must not be dereferenced.
  ASSERT_EQ(1u, store.size());
  EXPECT_EQ("1", store.begin()->value());
}

// The filter is compared without regard to case and, with subdomains, at label boundaries only:
// "b.c" takes in a.b.c but neither xb.c nor its parent c. An empty filter hears everything,
// whatever subdomains says.
TEST(CookieStore, ObserverDomainFilters) {
  struct row {
    const char* filter;
    bool subdomains;
    const char* host;  // of a host-only cookie
    bool told;
  };
  const row rows[] = {
      {"b.c", true, "b.c", true},    {"b.c", true, "a.b.c", true},   {"B.C", true, "b.c", true},
      {"b.c", true, "xb.c", false},  {"b.c", true, "c", false},      {"b.c", true, "a.xb.c", false},
      {"b.c", false, "b.c", true},   {"B.c", false, "b.c", true},    {"b.c", false, "a.b.c", false},
      {"xb.c", true, "a.b.c", false}, {"", false, "a.b.c", true},    {"", true, "c", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.filter) + (r.subdomains ? " and below, " : " only, ") + r.host);
    // A new store for each row, so no observer or cookie of an earlier row has a say.
    cookie_store store;
    journal seen;
    store.attach_on_update_impl(seen.note("update"), r.filter, r.subdomains);
    store.attach_on_remove_impl(seen.note("remove"), r.filter, r.subdomains);
    store.update(make("a=1", r.host));
    // Same host, name and path as the cookie just stored, so it removes that one, and a single row
    // covers both kinds of observer.
    store.update(make("a=2; Max-Age=0", r.host));
    const std::vector<std::string> expected =
        r.told ? std::vector<std::string>{"update a=1", "remove a=2"} : std::vector<std::string>{};
    EXPECT_EQ(expected, seen.lines);
  }

  cookie_store store;
  store.attach_on_update_impl(cookie_store::callback(), "", false);  // no function: hears nothing
  store.update(make("a=1", "b.c"));
  EXPECT_EQ(1u, store.size());
}

// Both kinds of observer draw on one sequence of identifiers. After 2 is detached, the next
// observer gets 2 again; after 1 is detached with 2 and 3 still there, the next gets 4. An
// identifier must therefore not be used again after detaching, as it may by then belong to someone
// else.
TEST(CookieStore, ObserverIdentifiersAndDetaching) {
  cookie_store store;
  journal seen;
  EXPECT_EQ(1u, store.attach_on_update_impl(seen.note("u1"), "", false));
  EXPECT_EQ(2u, store.attach_on_remove_impl(seen.note("r2"), "", false));
  store.detach(2);
  EXPECT_EQ(2u, store.attach_on_remove_impl(seen.note("r2"), "", false));
  EXPECT_EQ(3u, store.attach_on_update_impl(seen.note("u3"), "", false));
  store.detach(1);
  store.detach(42);  // nobody has it
  EXPECT_EQ(4u, store.attach_on_remove_impl(seen.note("r4"), "", false));

  store.update(make("a=1", "b.c"));
  store.update(make("a=2; Max-Age=0", "b.c"));
  // "u1" is gone, and the two remove observers are told in the order they were attached.
  EXPECT_EQ((std::vector<std::string>{"u3 a=1", "r2 a=2", "r4 a=2"}), seen.lines);

  store.clear();  // observers stay, none hears of it
  EXPECT_EQ(0u, store.size());
  // Still the three lines from above: clear() adds no "remove" line, though updates that remove a
  // cookie do.
  EXPECT_EQ(3u, seen.lines.size());
  store.update(make("a=3", "b.c"));
  EXPECT_EQ("u3 a=3", seen.lines.back());

  store.detach_all();
  seen.lines.clear();
  store.update(make("a=4", "b.c"));
  store.update(make("a=5; Max-Age=0", "b.c"));
  EXPECT_TRUE(seen.lines.empty());
  EXPECT_EQ(0u, store.size());
  // With no observers left, the numbering starts again at 1.
  EXPECT_EQ(1u, store.attach_on_update_impl(seen.note("again"), "", false));
}

TEST(CookieStore, CopiesMovesAndSwaps) {
  cookie_store original;
  journal seen;
  original.attach_on_update_impl(seen.note("update"), "b.c", false);
  original.attach_on_remove_impl(seen.note("remove"), "", false);
  original.update(make("a=1", "b.c"));

  // Takes over the observers along with the cookies. The copied callbacks still write to the same
  // journal, which is why "update b=1" turns up there.
  cookie_store copy(original);
  copy.update(make("b=1", "b.c"));
  EXPECT_EQ(1u, original.size());
  EXPECT_EQ(2u, copy.size());
  EXPECT_EQ(3u, copy.attach_on_update_impl(seen.note("copy"), "", false));  // identifiers came along
  // Reaches only the original: the "copy" observer was attached to the other store and hears
  // nothing.
  original.update(make("c=1", "b.c"));
  EXPECT_EQ((std::vector<std::string>{"update a=1", "update b=1", "update c=1"}), seen.lines);

  cookie_store assigned;
  assigned = copy;
  // Assigning a store to itself through a const reference must not empty it.
  assigned = static_cast<const cookie_store&>(assigned);
  EXPECT_EQ(2u, assigned.size());

  cookie_store moved(std::move(assigned));
  EXPECT_EQ(2u, moved.size());
  // The store that was moved from must still be able to take a new value.
  assigned = std::move(moved);
  EXPECT_EQ(2u, assigned.size());

  // Both stores hold two cookies, so the sizes can't show an exchange; the names below do.
  swap(assigned, original);
  EXPECT_EQ(2u, original.size());
  EXPECT_EQ(2u, assigned.size());
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), names(assigned.find("b.c", "/", false)));
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), names(original.find("b.c", "/", false)));
}

}  // namespace
