/*
 * Pins down a connection-settings value type: its defaults, which proxy fields count in a
 * comparison, and what a copy takes along. Nothing here opens a connection. The tests set plain
 * fields, copy the object and fire its change signal by hand, so a failure points at the settings
 * type itself and not at the transport that uses it.
 */
#include "velmora/http/HttpConnectionSettings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velmora::http;

TEST(HttpConnectionSettings, Defaults) {
  const HttpConnectionSettings settings;
  // count() yields bare ticks. The copy test below stores milliseconds(5) and reads back 5, so the
  // tick is a millisecond and 120000 means two minutes.
  EXPECT_EQ(settings.openTimeout.count(), 120000);
  EXPECT_EQ(settings.readTimeout.count(), 120000);
  EXPECT_EQ(settings.limiterTimeout.count(), 600);
  EXPECT_EQ(settings.tcpTimeout, 16);
  EXPECT_EQ(settings.maxRedirects, -1);
  EXPECT_EQ(settings.proxy.type, ProxyType::Http);
  EXPECT_EQ(settings.proxy.host, "");
  EXPECT_EQ(settings.proxy.port, "https");
  EXPECT_TRUE(settings.proxy.enabled);
  // The numbers are checked as well as the names, because a proxy type can also be given as a
  // plain integer option.
  EXPECT_EQ(static_cast<int>(ProxyType::Socks4), 1);
  EXPECT_EQ(static_cast<int>(ProxyType::Socks5), 2);
}

TEST(HttpConnectionSettings, ProxyEqualityIgnoresEnabled) {
  HttpProxySettings base;
  base.host = "proxy";
  base.port = "3128";
  base.user = "u";
  base.password = "p";
  struct Case {
    const char* what;
    void (*change)(HttpProxySettings&);
    bool equal;
  };
  const std::vector<Case> cases = {
      {"enabled", [](HttpProxySettings& p) { p.enabled = false; }, true},
      {"type", [](HttpProxySettings& p) { p.type = ProxyType::Socks5; }, false},
      {"host", [](HttpProxySettings& p) { p.host = "Proxy"; }, false},
      {"port", [](HttpProxySettings& p) { p.port = "3129"; }, false},
      {"user", [](HttpProxySettings& p) { p.user = "v"; }, false},
      {"password", [](HttpProxySettings& p) { p.password = "q"; }, false},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps the difference to the one field that change() touches.
    HttpProxySettings other(base);
    c.change(other);
    EXPECT_EQ(base.equal(other), c.equal) << c.what;
    // Asked both ways round, so a comparison that favoured one side would show.
    EXPECT_EQ(other.equal(base), c.equal) << c.what;
  }
}

TEST(HttpConnectionSettings, CopyTakesValuesButNotSignalConnections) {
  HttpConnectionSettings settings;
  settings.proxy.host = "proxy";
  settings.proxy.type = ProxyType::Socks4;
  settings.openTimeout = std::chrono::milliseconds(5);
  settings.readTimeout = std::chrono::milliseconds(6);
  settings.limiterTimeout = std::chrono::milliseconds(7);
  settings.tcpTimeout = 8;
  settings.maxRedirects = 3;
  int calls = 0;
  settings.onProxyChanged.connect([&calls](const HttpProxySettings&) { ++calls; });

  const HttpConnectionSettings copy(settings);
  EXPECT_TRUE(copy.proxy.equal(settings.proxy));
  EXPECT_EQ(copy.openTimeout.count(), 5);
  EXPECT_EQ(copy.readTimeout.count(), 6);
  EXPECT_EQ(copy.limiterTimeout.count(), 7);
  EXPECT_EQ(copy.tcpTimeout, 8);
  EXPECT_EQ(copy.maxRedirects, 3);
  EXPECT_TRUE(copy.onProxyChanged.empty());
  // Had the copy inherited the slot, this call would raise calls to 1.
  copy.onProxyChanged(copy.proxy);
  EXPECT_EQ(calls, 0);
  settings.onProxyChanged(settings.proxy);
  EXPECT_EQ(calls, 1);
}
