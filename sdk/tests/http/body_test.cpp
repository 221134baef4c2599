// Body framing over plain TCP and TLS: lengths, chunks, the end of the connection (with and without
// a TLS close notification), bodies cut short, empty bodies, HEAD, an oversized header.
#include "download_support.h"
#include "log_capture.h"
#include "scripted_server.h"
#include "tls_peer.h"

#include "velmora/http/HttpError.h"

#include <boost/asio/error.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/beast/http/error.hpp>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using boost::system::error_code;
using velmora::http::HttpDownloaderEvent;
using velmora::test::TlsScriptedServer;

// How a body may end: eof when it is complete, partial when it is cut short over plain TCP,
// truncated when the same cut happens over TLS.
const error_code eof = boost::asio::error::eof;
const error_code partial = boost::beast::http::error::partial_message;
const error_code truncated = boost::asio::ssl::error::stream_truncated;

// One server response with what the downloader must report. It is served over both transports,
// which differ only in the code of the Finish event and the TLS warning.
struct Case {
  const char* name;
  std::string response;
  bool head;
  // Code of the Open event. An HTTP error status is reported here, and its body is still
  // delivered: the 404 row expects "nope" and eof.
  error_code open;
  std::string body;
  error_code plainFinish;
  error_code tlsFinish;  // the TLS server ends without a close notification
  bool tlsWarning;       // "server made force close ..." expected on TLS
};

// The chunked row joins 5 bytes "hello" and 6 bytes " world"; the chunk extension and the trailer
// stay out of the body. In the row cut mid-way, 5 of 100 announced bytes arrive and are kept. HEAD
// finishes without an error code, and the oversized header fails at Open, so its Finish says
// not_connected.
std::vector<Case> cases() {
  return {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, {}, "hello", eof, eof, false},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\nT: x\r\n\r\n",
       false, {}, "hello world", eof, eof, false},
      {"end of connection", "HTTP/1.1 200 OK\r\n\r\nuntil the end", false, {}, "until the end", eof, eof, true},
      {"length cut mid-way", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", false, {}, "short", partial,
       truncated, false},
      {"chunk cut mid-way", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", false, {}, "hel", partial,
       truncated, false},
      {"zero length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, {}, "", eof, eof, false},
      {"HEAD announces a length but sends no body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", true, {}, "", {},
       {}, false},
      {"404 with its body", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope", false,
       error_code(404, velmora::http::get_http_error_category()), "nope", eof, eof, false},
      {"header over 16 KiB", "HTTP/1.1 200 OK\r\nX-Big: " + std::string(17000, 'a') + "\r\n\r\n", false,
       boost::beast::http::error::buffer_overflow, "", boost::asio::error::not_connected,
       boost::asio::error::not_connected, false},
  };
}

// Checks what both transports share; the callers compare the Finish code, which depends on the
// transport. A failed ASSERT leaves this function only, and the caller carries on.
void check(const Case& c, const velmora::test::DownloadRun& run) {
  ASSERT_FALSE(run.events.empty());
  EXPECT_EQ(run.events.front(), std::make_pair(HttpDownloaderEvent::Open, c.open));
  EXPECT_EQ(run.count(HttpDownloaderEvent::Finish), 1);
  // A body cut short is written as far as it came, and its end is that failure, never eof.
  EXPECT_EQ(run.output->text, c.body);
}

// Captures head by value, since the returned function runs after this call has ended. With false
// it leaves the downloader's method alone.
velmora::test::Setup headSetup(bool head) {
  return [head](velmora::http::HttpDownloaderImpl& d) {
    if (head) d.method(boost::beast::http::verb::head);
  };
}

TEST(BodyFraming, PlainTcp) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    velmora::test::ScriptedServer server([&](velmora::test::ScriptedSession& session) {
      // The request is read before the answer goes out, so the response cannot precede it.
      session.readRequest();
      session.send(c.response);
      if (c.head) session.readUntilClosed();  // keeps the connection: HEAD must not wait for a body
      else session.close();
    });
    const auto run = velmora::test::download("http://127.0.0.1:" + std::to_string(server.port()) + "/",
                                             velmora::test::quickSettings(), headSetup(c.head));
    check(c, run);
    EXPECT_EQ(run.finish(), c.plainFinish);
  }
}

class BodyFramingTls : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. SSL_CERT_FILE is the variable from which
  // OpenSSL's default verify paths take their CA file, so it is set before any download. The
  // certificate is issued for "localhost", hence the host name in the TLS URLs instead of
  // 127.0.0.1.
  static void SetUpTestSuite() {
    ca = new velmora::test::TestCa();
    ::setenv("SSL_CERT_FILE", ca->caFile().c_str(), 1);
    files = ca->issue("localhost");
  }
  static void TearDownTestSuite() {
    delete ca;
    ca = nullptr;
  }
  static velmora::test::TestCa* ca;
  static velmora::test::CertificateFiles files;
};
velmora::test::TestCa* BodyFramingTls::ca = nullptr;
velmora::test::CertificateFiles BodyFramingTls::files;

TEST_F(BodyFramingTls, WithoutCloseNotify) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    TlsScriptedServer server(files, c.response, TlsScriptedServer::Ending::TcpClose);
    // A new capture for each case, so that one case's warning is not counted in the next.
    velmora::test::LogCapture log;
    const auto run = velmora::test::download("https://localhost:" + std::to_string(server.port()) + "/",
                                             velmora::test::quickSettings(), headSetup(c.head));
    check(c, run);
    EXPECT_EQ(run.finish(), c.tlsFinish);
    // Expected just for the body framed by the end of the connection: without a close notification
    // nothing else marks that end. Bodies with a length or chunks show by themselves whether they
    // are complete.
    EXPECT_EQ(log.count("server made force close"), c.tlsWarning ? 1u : 0u);
  }
}

// The same response as the "end of connection" row, but here the notification confirms the end, so
// eof comes without the warning.
TEST_F(BodyFramingTls, CloseNotifyEndsAConnectionFramedBodyQuietly) {
  TlsScriptedServer server(files, "HTTP/1.1 200 OK\r\n\r\nuntil the end", TlsScriptedServer::Ending::CloseNotify);
  velmora::test::LogCapture log;
  const auto run = velmora::test::download("https://localhost:" + std::to_string(server.port()) + "/");
  EXPECT_EQ(run.finish(), eof);
  EXPECT_EQ(run.output->text, "until the end");
  EXPECT_EQ(log.count("server made force close"), 0u);
}

}  // namespace
