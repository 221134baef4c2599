// The stream objects on their own: refused opens, a direct connection, reads before a header,
// closes in every state.
#include "log_capture.h"
#include "scripted_server.h"

#include "transport/HttpStream.h"

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace {

using boost::system::error_code;
using velmora::http::iptree;
using velmora::http::detail::HttpStream;
using velmora::http::detail::StreamLock;

// Runs one open to its end and returns the code its handler received. asyncOpen has to give up the
// lock before it returns and must not call the handler inline, so the result can only appear while
// io runs. If io runs out of work first, state_not_recoverable comes back, a code that none of the
// tests expects.
error_code openOnce(boost::asio::io_context& io, HttpStream& stream, const std::string& service) {
  std::optional<error_code> result;
  StreamLock lock(stream.mutex());
  stream.asyncOpen(lock, "127.0.0.1", service, "/", [&](error_code ec) { result = ec; });
  EXPECT_FALSE(lock.owns_lock());
  EXPECT_FALSE(result) << "completed inside asyncOpen";
  // An io_context that ran out of work stays stopped, and run_one() would return 0 at once. The
  // restart lets several operations share one context.
  io.restart();
  // Handlers run one at a time, and the loop ends with the one that sets result. Work still queued
  // is left for a later call.
  while (!result && io.run_one()) {
  }
  return result.value_or(make_error_code(boost::system::errc::state_not_recoverable));
}

// The closing counterpart of openOnce. Here the lock may or may not still be held after the call,
// so it is released only if owned, and before any handler runs on this thread.
error_code closeOnce(boost::asio::io_context& io, HttpStream& stream) {
  std::optional<error_code> result;
  StreamLock lock(stream.mutex());
  stream.asyncClose(lock, [&](error_code ec) { result = ec; });
  if (lock.owns_lock()) lock.unlock();
  EXPECT_FALSE(result) << "completed inside asyncClose";
  io.restart();
  while (!result && io.run_one()) {
  }
  return result.value_or(make_error_code(boost::system::errc::state_not_recoverable));
}

TEST(HttpStream, OpensOnceDirectlyAndClosesInOrder) {
  // The script runs on the server side: one request, then a complete two-byte response whose
  // length matches the header checked below.
  velmora::test::ScriptedServer server([](velmora::test::ScriptedSession& session) {
    session.readRequest();
    session.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    // Ends when the client's orderly close has half-closed the connection.
    session.readUntilClosed();
  });
  boost::asio::io_context io;
  velmora::test::LogCapture log;
  auto stream = HttpStream::make(io.get_executor(), iptree(), nullptr);
  EXPECT_EQ(openOnce(io, *stream, std::to_string(server.port())), error_code());
  EXPECT_TRUE(stream->isOpen());
  EXPECT_EQ(stream->headers().at(boost::beast::http::field::content_length), "2");
  // A second open on an open stream is refused through its handler like other failures, and the
  // stream stays usable: the close after it still succeeds.
  EXPECT_EQ(openOnce(io, *stream, std::to_string(server.port())), boost::asio::error::already_open);
  EXPECT_EQ(closeOnce(io, *stream), error_code());
  EXPECT_FALSE(stream->isOpen());
  // The session can only end once readUntilClosed() returns, so an idle server shows that the
  // close reached the other side.
  EXPECT_TRUE(server.waitIdle());
}

TEST(HttpStream, RefusedOpens) {
  boost::asio::io_context io;
  struct Case {
    const char* name;
    std::function<void(iptree&)> options;
    error_code expected;
  };
  const Case cases[] = {
      {"proxy nobody listens on",
       [](iptree& o) {
         o.put("proxy", true);
         o.put("proxy.address", "127.0.0.1");
         o.put("proxy.port", velmora::test::unusedLoopbackPort());
       },
       boost::asio::error::connection_refused},
      {"unknown proxy type", [](iptree& o) { o.put("proxy", true), o.put("proxy.type", 3); },
       boost::asio::error::operation_not_supported},
      {"port nobody listens on", [](iptree&) {}, boost::asio::error::connection_refused},
  };
  // Each case gets a new stream, so no state from a refused open can reach the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    iptree options;
    c.options(options);
    auto stream = HttpStream::make(io.get_executor(), options, nullptr);
    EXPECT_EQ(openOnce(io, *stream, std::to_string(velmora::test::unusedLoopbackPort())), c.expected);
  }
  // A stream not owned through make() has no owner for its operations.
  HttpStream loose(io.get_executor(), iptree(), nullptr);
  EXPECT_EQ(openOnce(io, loose, "80"), boost::asio::error::bad_descriptor);
}

TEST(HttpStream, ReadsAndClosesBeforeAnyExchange) {
  boost::asio::io_context io;
  velmora::test::LogCapture log;
  {
    auto stream = HttpStream::make(io.get_executor(), iptree(), nullptr);
    char byte;
    std::optional<std::pair<error_code, std::size_t>> read;
    StreamLock lock(stream->mutex());
    // The lock object lives to the end of the block while closeOnce locks the same mutex on this
    // thread. With a non-recursive mutex, that works only because asyncReadSome releases the lock.
    stream->asyncReadSome(lock, boost::asio::buffer(&byte, 1), [&](error_code ec, std::size_t n) { read.emplace(ec, n); });
    EXPECT_FALSE(read);
    // run() returns once nothing is left to do, which leaves the context stopped. closeOnce can
    // still use it because it calls restart() first.
    io.run();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first, boost::asio::error::not_connected);
    EXPECT_EQ(closeOnce(io, *stream), error_code());
    // Starting from an error makes the check below meaningful: close() has to overwrite ec with
    // success, not merely leave it alone.
    error_code ec = make_error_code(boost::system::errc::state_not_recoverable);
    stream->close(ec);
    EXPECT_FALSE(ec);
  }
  // Counted after the inner block, because the message is logged when the stream is destroyed and
  // the last owner goes at the closing brace.
  EXPECT_EQ(log.count("destroying closed stream", "HttpStream"), 1u);
}

}  // namespace
