// TLS verification and versions against openssl s_server with a test CA: the right host, another
// host's certificate, an untrusted certificate, a TLS 1.2-only server (the open retries with TLS
// 1.2), and a server that drops the connection during the handshake.
#include "download_support.h"
#include "log_capture.h"
#include "tls_peer.h"

#include <boost/asio/error.hpp>
#include <boost/asio/ssl/error.hpp>

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cstdlib>

namespace {

using boost::system::error_code;
using velmora::http::HttpDownloaderEvent;

// Extracts the OpenSSL reason from an error code, or gives -1 when the code belongs to another
// category, so that a socket error can't pass for a TLS one. The value goes through unsigned int
// first: a packed code with the top bit set is a negative int, and widening it directly to
// unsigned long would fill the upper bits with ones.
int sslReason(const error_code& ec) {
  if (ec.category() != boost::asio::error::get_ssl_category()) return -1;
  return ERR_GET_REASON(static_cast<unsigned long>(static_cast<unsigned int>(ec.value())));
}

class Tls : public ::testing::Test {
 protected:
  // One test CA serves the whole suite. OpenSSL's default certificate lookup reads SSL_CERT_FILE,
  // so the variable has to be set before a download loads its trusted roots. Certificates issued
  // by this CA then verify, while a self-signed one does not.
  static void SetUpTestSuite() {
    ca = new velmora::test::TestCa();
    ::setenv("SSL_CERT_FILE", ca->caFile().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete ca;
    ca = nullptr;
  }
  static velmora::test::TestCa* ca;
};
velmora::test::TestCa* Tls::ca = nullptr;

TEST_F(Tls, VerificationAndVersions) {
  struct Case {
    const char* name;
    velmora::test::CertificateFiles files;
    std::vector<std::string> options;
    int reason;  // 0: the open succeeds
    std::size_t handshakes;  // TLS streams made for the open
  };
  // The table uses ca, so it has to be built inside the test body, after SetUpTestSuite has run.
  // The last row expects two streams: the first attempt fails against a server limited to TLS 1.2,
  // and the retry makes a new stream.
  const Case cases[] = {
      {"right host, TLS 1.3", ca->issue("localhost"), {"-tls1_3"}, 0, 1},
      {"certificate of another host", ca->issue("other.example"), {}, SSL_R_CERTIFICATE_VERIFY_FAILED, 1},
      {"untrusted self-signed certificate", ca->selfSigned("localhost"), {}, SSL_R_CERTIFICATE_VERIFY_FAILED, 1},
      {"server speaks TLS 1.2 only", ca->issue("localhost"), {"-tls1_2"}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    velmora::test::OpenSslServer server(c.files, c.options);
    velmora::test::LogCapture log;
    const auto run = velmora::test::download("https://localhost:" + std::to_string(server.port()) + "/");
    ASSERT_FALSE(run.events.empty());
    // Open is the first event whether it worked or not; the code paired with it tells the two
    // apart.
    EXPECT_EQ(run.events.front().first, HttpDownloaderEvent::Open);
    if (c.reason == 0) {
      EXPECT_FALSE(run.events.front().second) << run.events.front().second.message();
      // A download that ran to the end of the body finishes with eof, not with an empty code.
      EXPECT_EQ(run.finish(), boost::asio::error::eof);
      EXPECT_NE(run.output->text.find("s_server"), std::string::npos);
    } else {
      EXPECT_EQ(sslReason(run.events.front().second), c.reason) << run.events.front().second.message();
      EXPECT_TRUE(run.output->text.empty());
    }
    // Each TLS attempt logs one new stream, so the count reveals a retry that the events don't
    // show. The capture has to exist before the download starts.
    EXPECT_EQ(log.count("new stream", "HttpSStream"), c.handshakes);
    EXPECT_EQ(run.count(HttpDownloaderEvent::Finish), 1);
  }
}

TEST_F(Tls, RedirectFromHttpsDownToHttpIsRefused) {
  velmora::test::TlsScriptedServer server(
      ca->issue("localhost"), "HTTP/1.1 302 Found\r\nLocation: http://localhost/\r\nContent-Length: 0\r\n\r\n",
      velmora::test::TlsScriptedServer::Ending::CloseNotify);
  const auto run = velmora::test::download("https://localhost:" + std::to_string(server.port()) + "/");
  using E = HttpDownloaderEvent;
  // The refused redirect produces no Redirect event. It surfaces as the error of Open, and Finish
  // still follows exactly once.
  EXPECT_EQ(run.count(E::Redirect), 0);
  ASSERT_FALSE(run.events.empty());
  EXPECT_EQ(run.events.front(), std::make_pair(E::Open, make_error_code(boost::system::errc::operation_not_permitted)));
  EXPECT_EQ(run.count(E::Finish), 1);
}

TEST_F(Tls, ServerClosingInTheHandshakeLooksLikeAnUnsupportedVersion) {
  // The response text is empty because the connection ends before HTTP could begin.
  velmora::test::TlsScriptedServer server(ca->issue("localhost"), "",
                                          velmora::test::TlsScriptedServer::Ending::CloseInHandshake);
  velmora::test::LogCapture log;
  const auto run = velmora::test::download("https://localhost:" + std::to_string(server.port()) + "/");
  ASSERT_FALSE(run.events.empty());
  // The server merely closes, yet the reported reason is the one for a protocol version alert: the
  // client treats a close at this stage as an unsupported version.
  EXPECT_EQ(sslReason(run.events.front().second), SSL_R_TLSV1_ALERT_PROTOCOL_VERSION) << run.events.front().second;
  // The first attempt (TLS 1.3) and the TLS 1.2 retry both met the close.
  EXPECT_EQ(log.count("probably unsupported tls version"), 2u);
  EXPECT_EQ(run.count(HttpDownloaderEvent::Finish), 1);
}

}  // namespace
