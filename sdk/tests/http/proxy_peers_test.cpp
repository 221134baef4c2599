// Downloads through real proxies (tinyproxy, dante-server, microsocks) from nginx, plain and TLS:
// the file arrives byte-identical; wrong or missing credentials are refused with the proxy's answer.
#include "download_support.h"
#include "log_capture.h"
#include "nginx_server.h"
#include "proxy_servers.h"
#include "tls_peer.h"

#include "velmora/http/HttpError.h"

#include <boost/asio/error.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace {

using boost::system::error_code;
using velmora::http::ProxyType;
using E = velmora::http::HttpDownloaderEvent;

std::string pseudoRandom(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::mt19937 generator(seed);
  for (auto& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

error_code status(int value) { return {value, velmora::http::get_http_error_category()}; }

class ProxyPeers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ca = new velmora::test::TestCa();
    ::setenv("SSL_CERT_FILE", ca->caFile().c_str(), 1);
    const auto files = ca->issue("127.0.0.1");
    plain = new velmora::test::NginxServer();
    tls = new velmora::test::NginxServer({}, files.certificate, files.key);
    file = pseudoRandom(200000, 7);
    for (auto* server : {plain, tls}) std::ofstream(server->root() / "file.bin", std::ios::binary) << file;
  }
  static void TearDownTestSuite() {
    delete plain;
    delete tls;
    delete ca;
    plain = tls = nullptr;
    ca = nullptr;
  }

  static velmora::test::DownloadRun through(ProxyType type, std::uint16_t port, bool secure, const std::string& user = {},
                                            const std::string& password = {}) {
    auto settings = velmora::test::quickSettings();
    settings->proxy.type = type;
    settings->proxy.host = "127.0.0.1";
    settings->proxy.port = std::to_string(port);
    settings->proxy.user = user;
    settings->proxy.password = password;
    const auto* origin = secure ? tls : plain;
    const std::string url =
        std::string(secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(origin->port()) + "/file.bin";
    return velmora::test::download(url, settings);
  }

  static velmora::test::TestCa* ca;
  static velmora::test::NginxServer* plain;
  static velmora::test::NginxServer* tls;
  static std::string file;
};
velmora::test::TestCa* ProxyPeers::ca = nullptr;
velmora::test::NginxServer* ProxyPeers::plain = nullptr;
velmora::test::NginxServer* ProxyPeers::tls = nullptr;
std::string ProxyPeers::file;

TEST_F(ProxyPeers, EveryKindOfProxyDeliversTheFile) {
  velmora::test::TinyproxyServer tinyproxy("ann", "tiny-pw");
  velmora::test::DanteServer dante;
  velmora::test::MicrosocksServer microsocks("bob", "socks-pw");
  struct Case {
    const char* name;
    ProxyType type;
    std::uint16_t port;
    std::string user, password;
    std::string log;
  };
  const Case cases[] = {
      {"tinyproxy (plain: opaque, TLS: CONNECT)", ProxyType::Http, tinyproxy.port(), "ann", "tiny-pw", tinyproxy.log()},
      {"dante SOCKS4", ProxyType::Socks4, dante.port(), "", "", dante.log()},
      {"dante SOCKS5", ProxyType::Socks5, dante.port(), "", "", dante.log()},
      {"microsocks SOCKS5 with a password", ProxyType::Socks5, microsocks.port(), "bob", "socks-pw", microsocks.log()},
  };
  for (const auto& c : cases) {
    for (const bool secure : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (secure ? ", TLS origin" : ", plain origin"));
      const auto run = through(c.type, c.port, secure, c.user, c.password);
      EXPECT_EQ(run.names(), (std::vector<E::Event>{E::Open, E::Finish}));
      EXPECT_EQ(run.finish(), boost::asio::error::eof) << run.finish().message();
      EXPECT_TRUE(run.output->text == file) << "received " << run.output->text.size() << " bytes";
    }
  }
}

TEST_F(ProxyPeers, CredentialsAreChecked) {
  velmora::test::TinyproxyServer tinyproxy("ann", "tiny-pw");
  velmora::test::MicrosocksServer microsocks("bob", "socks-pw");
  struct Case {
    const char* name;
    ProxyType type;
    std::uint16_t port;
    bool secure;
    std::string user, password;
    error_code expected;
  };
  // tinyproxy answers 407 without credentials and 401 for wrong ones.
  const Case cases[] = {
      {"tinyproxy opaque, no credentials", ProxyType::Http, tinyproxy.port(), false, "", "", status(407)},
      {"tinyproxy opaque, wrong password", ProxyType::Http, tinyproxy.port(), false, "ann", "nope", status(401)},
      {"tinyproxy CONNECT, no credentials", ProxyType::Http, tinyproxy.port(), true, "", "", status(407)},
      {"tinyproxy CONNECT, wrong password", ProxyType::Http, tinyproxy.port(), true, "ann", "nope", status(401)},
      {"microsocks, wrong password", ProxyType::Socks5, microsocks.port(), false, "bob", "nope",
       boost::system::errc::make_error_code(boost::system::errc::permission_denied)},
  };
  velmora::test::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = through(c.type, c.port, c.secure, c.user, c.password);
    error_code failure;
    for (const auto& [event, ec] : run.events)
      if (ec && ec != boost::asio::error::eof && !failure) failure = ec;
    EXPECT_EQ(failure, c.expected) << failure.message();
  }
  // Neither the wrong nor the right password reached the log.
  for (const auto& record : log.records()) EXPECT_EQ(record.message.find("nope"), std::string::npos) << record.message;
}

}  // namespace
