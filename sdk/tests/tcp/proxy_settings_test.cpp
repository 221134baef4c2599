// Proxy settings and credentials: what each constructor makes of a domain text, equality in both
// directions, the Basic token, moving.
#include "velmora/tcp/proxy_settings.h"

#include <gtest/gtest.h>

namespace {

using velmora::proxy_credentials;
using velmora::proxy_settings;
using velmora::proxy_type;
namespace ip = boost::asio::ip;

TEST(ProxySettings, DomainTextBecomesEndpointOnlyWhenItIsAnAddress) {
  // Only a bare address literal becomes an endpoint, with or without an IPv6 scope. Brackets or an
  // appended port make the text a name to resolve. An empty text is neither: nothing to resolve,
  // and the endpoint stays at its default.
  struct Case {
    const char* domain;
    bool resolves;               // stays a domain to resolve
    const char* endpointAddress;  // otherwise, the endpoint's address
  } cases[] = {
      {"127.0.0.1", false, "127.0.0.1"}, {"::1", false, "::1"},      {"fe80::1%1", false, "fe80::1%1"},
      {"proxy.example", true, "0.0.0.0"}, {"[::1]", true, "0.0.0.0"}, {"", false, "0.0.0.0"},
      {"127.0.0.1:80", true, "0.0.0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.domain);
    proxy_settings settings(proxy_type::http, std::string(c.domain), 3128, {});
    EXPECT_EQ(settings.need_resolve(), c.resolves);
    // A text recognised as an address is not kept as a domain as well, so domain() is empty then.
    EXPECT_EQ(settings.domain(), c.resolves ? c.domain : "");
    EXPECT_EQ(settings.port(), 3128);
    EXPECT_EQ(settings.address().address(), ip::make_address(c.endpointAddress));
    // need_resolve() alone can't tell an address from an empty text, since both give false; hence
    // the test of the first character.
    const bool isAddress = !c.resolves && *c.domain;
    // port() holds 3128 in every case, but the endpoint receives it only together with an address.
    // For "proxy.example" the endpoint's port stays 0.
    EXPECT_EQ(settings.address().port(), isAddress ? 3128 : 0);
  }
}

TEST(ProxySettings, DefaultsAndAddressFormsKeepThePortInTheEndpoint) {
  proxy_settings none;
  EXPECT_EQ(none.type(), proxy_type::none);
  EXPECT_TRUE(none.address().address().is_v4());
  EXPECT_EQ(none.address(), proxy_settings::endpoint_type());
  EXPECT_FALSE(none.need_resolve());
  EXPECT_TRUE(none.credentials().empty());

  proxy_settings byAddress(proxy_type::socks5, ip::make_address("10.0.0.1"), 1080, {});
  // Unlike the constructor that takes a text, this one stores the port in the endpoint alone, so
  // port() stays 0.
  EXPECT_EQ(byAddress.port(), 0);
  EXPECT_EQ(byAddress.address().port(), 1080);

  proxy_settings named(proxy_type::http, "proxy.example", 8080, {});
  // Storing the result of a lookup doesn't clear the domain, so need_resolve() stays true and the
  // name can be looked up again.
  named.address({ip::make_address("10.0.0.2"), 8080});
  EXPECT_TRUE(named.need_resolve());
  EXPECT_EQ(named.domain(), "proxy.example");
}

TEST(ProxySettings, EqualityIsSymmetric) {
  const proxy_credentials alice("alice", "secret");
  proxy_settings named(proxy_type::http, "proxy.example", 8080, alice);
  proxy_settings resolved = named;
  // Now the two differ only in their endpoint. Settings with the same domain must still compare
  // equal, whether or not one has been resolved.
  resolved.address({ip::make_address("10.0.0.2"), 8080});
  proxy_settings byEndpoint(proxy_type::http, {ip::make_address("0.0.0.0"), 0}, alice);
  proxy_settings otherPassword(proxy_type::http, "proxy.example", 8080, proxy_credentials("alice", "other"));
  proxy_settings otherPort(proxy_type::http, "proxy.example", 8081, alice);
  proxy_settings otherType(proxy_type::socks5, "proxy.example", 8080, alice);

  struct Case {
    const proxy_settings* a;
    const proxy_settings* b;
    bool equal;
    const char* what;
  } cases[] = {
      {&named, &resolved, true, "a copy resolved later"},
      {&named, &byEndpoint, false, "only one has a domain (its endpoint matches the default)"},
      {&named, &otherPassword, false, "another password"},
      {&named, &otherPort, false, "another port"},
      {&named, &otherType, false, "another type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(*c.a == *c.b, c.equal);
    EXPECT_EQ(*c.b == *c.a, c.equal);
    EXPECT_EQ(*c.a != *c.b, !c.equal);
  }
}

TEST(ProxyCredentials, BasicTokenAndEmptiness) {
  // The token encodes the user name, a colon and the password, so two empty texts still encode
  // ":". A colon in the user name goes in unchanged: "a:b" and "c" encode "a:b:c". Emptiness
  // depends on the user name alone, which is why a lone password counts as empty.
  struct Case {
    const char* user;
    const char* password;
    const char* token;
    bool empty;
  } cases[] = {
      {"", "", "Basic Og==", true},
      {"", "pw", "Basic OnB3", true},
      {"Aladdin", "open sesame", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==", false},
      {"a:b", "c", "Basic YTpiOmM=", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    proxy_credentials credentials(c.user, c.password);
    EXPECT_EQ(credentials.as_basic_auth_token(), c.token);
    EXPECT_EQ(credentials.empty(), c.empty);
  }
  EXPECT_NE(proxy_credentials("a", "b"), proxy_credentials("a", "c"));
  EXPECT_EQ(proxy_credentials().user("a").password("b"), proxy_credentials("a", "b"));
}

// Reading the source after the move is deliberate. The language leaves a moved-from string valid
// but unspecified, so the checks for empty texts ask more of the class than std::string promises.
// Type, endpoint and port stay as they were.
TEST(ProxySettings, MovedFromKeepsTypeEndpointAndPort) {
  proxy_settings source(proxy_type::socks5, "proxy.example", 1080, proxy_credentials("u", "p"));
  source.address({ip::make_address("10.1.1.1"), 1080});
  proxy_settings target(std::move(source));
  EXPECT_EQ(source.type(), proxy_type::socks5);
  EXPECT_EQ(source.port(), 1080);
  EXPECT_EQ(source.address().port(), 1080);
  EXPECT_TRUE(source.domain().empty());
  EXPECT_TRUE(source.credentials().user().empty());
  EXPECT_EQ(target.domain(), "proxy.example");
  EXPECT_EQ(target.credentials().user(), "u");
}

}  // namespace
