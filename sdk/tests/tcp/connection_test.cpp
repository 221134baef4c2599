// TCP connection: concurrent read and write, refusals posted through the executor, deadlines
// that time an operation out without closing the socket, shutdown rules, connect failures, the
// "velmora.tcp" category and the protocol ids.
#include "velmora/tcp/connection_impl.h"
#include "velmora/tcp/direct.h"
#include "velmora/tcp/logger.h"

#include "log_capture.h"
#include "run_until.h"
#include "scripted_server.h"

#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace {

using namespace std::chrono_literals;
using boost::system::error_code;
using velmora::test::ScriptedServer;
using velmora::test::ScriptedSession;
namespace tcp_error = velmora::tcp::error;

boost::asio::ip::tcp::endpoint loopback(std::uint16_t port) {
  return {boost::asio::ip::make_address_v4("127.0.0.1"), port};
}

// True means the condition came to hold within the limit. One test relies on the false result as
// well: a write still unfinished after 100ms is taken as one that has to wait.
template <typename Predicate>
bool drive(boost::asio::io_context& context, Predicate done, std::chrono::milliseconds limit = 10s) {
  return velmora::test::runUntil(context, done, limit);
}

// Opens a connection to a scripted server before the test body starts. The context is declared
// before the connection because members are destroyed in reverse order, so the connection goes
// while its executor's context still exists.
struct Connected {
  boost::asio::io_context context;
  velmora::tcp::direct connection{context.get_executor()};

  explicit Connected(std::uint16_t port) {
    std::optional<error_code> result;
    int protocol = -1;
    connection.async_connect(loopback(port), "localhost", [&](error_code ec, int alp) {
      result = ec;
      protocol = alp;
    });
    EXPECT_FALSE(result) << "completed inside the call";
    EXPECT_TRUE(drive(context, [&] { return result.has_value(); }));
    EXPECT_FALSE(*result) << result->message();
    EXPECT_EQ(protocol, 0);
  }
};

// An empty ec means the handler has not run yet, which keeps "still pending" apart from "completed
// with success", where ec holds a zero code. Handlers capture the object by reference, so it has
// to outlive the operation.
struct ReadResult {
  std::optional<error_code> ec;
  std::size_t n = 0;
  bool done() const { return ec.has_value(); }
};

TEST(TcpConnection, ReadAndWritePendingTogetherSecondReadRefusedThroughTheExecutor) {
  // Holds back the server's "world" until the test has seen the first read still pending. Without
  // this gate the answer could complete that read during the first drive, and the later check
  // would depend on timing.
  std::promise<void> answer;
  auto answerNow = answer.get_future().share();
  ScriptedServer server([&](ScriptedSession& session) {
    EXPECT_EQ(session.readExactly(5), "hello");
    answerNow.wait();
    session.send("world");
    session.readUntilClosed();
  });
  Connected client(server.port());

  char in[16] = {};
  ReadResult first, second;
  client.connection.async_read_some(boost::asio::buffer(in), [&](error_code ec, std::size_t n) {
    first.ec = ec;
    first.n = n;
  });
  ReadResult written;
  // The view refers to a string literal, which has static storage, so the octets stay valid
  // however long the write takes.
  client.connection.async_write_some(boost::asio::buffer(std::string_view("hello")), [&](error_code ec, std::size_t n) {
    written.ec = ec;
    written.n = n;
  });
  // The refused read gets a buffer of its own, so the first read alone has `in` as its target.
  char other[4];
  client.connection.async_read_some(boost::asio::buffer(other), [&](error_code ec, std::size_t n) {
    second.ec = ec;
    second.n = n;
  });
  EXPECT_FALSE(second.done()) << "a refusal must be posted, never reported inside the call";
  // Waits for the write and the refusal, but not for the first read: the server sends nothing
  // before the gate opens, so waiting for that one would run into the limit.
  ASSERT_TRUE(drive(client.context, [&] { return written.done() && second.done(); }));
  EXPECT_FALSE(*written.ec);
  EXPECT_EQ(written.n, 5u);
  EXPECT_EQ(*second.ec, error_code(tcp_error::operation_pending));
  EXPECT_EQ(second.n, 0u);
  EXPECT_FALSE(first.done()) << "the pending read goes on";

  answer.set_value();
  ASSERT_TRUE(drive(client.context, [&] { return first.done(); }));
  EXPECT_FALSE(*first.ec);
  EXPECT_EQ(std::string(in, first.n), "world");
}

TEST(TcpConnection, PassedDeadlineTimesOutKeepsTheSocketAndALaterReadWorks) {
  // Opened before the loop so that the timeout records of both rounds are counted.
  velmora::test::LogCapture log;
  std::promise<void> answer;
  auto answerNow = answer.get_future().share();
  ScriptedServer server([&](ScriptedSession& session) {
    answerNow.wait();
    session.send("late");
    session.readUntilClosed();
  });
  Connected client(server.port());

  // A deadline that runs out while the read waits, and one already passed before it starts.
  for (auto delay : {50ms, -1ms}) {
    SCOPED_TRACE(delay.count());
    // Each round sets a new deadline while no operation is pending. The server is still held by
    // the gate, so no data can end the read and the deadline has to do it.
    client.connection.expires_after(delay);
    char in[8];
    ReadResult read;
    client.connection.async_read_some(boost::asio::buffer(in), [&](error_code ec, std::size_t n) {
      read.ec = ec;
      read.n = n;
    });
    ASSERT_TRUE(drive(client.context, [&] { return read.done(); }));
    EXPECT_EQ(*read.ec, error_code(tcp_error::timeout));
    EXPECT_EQ(read.ec->category().name(), std::string("velmora.tcp"));
    EXPECT_EQ(read.ec->value(), 1);
    EXPECT_TRUE(client.connection.is_open());
  }
  // Two rounds time out, so at least two records are due. The lower bound lets the handler log
  // more than once in a round.
  EXPECT_GE(log.count("timeout handler: tick = ", "direct"), 2u);

  // Replaces the deadline of -1ms left by the last round. Adding nanoseconds::max() to a current
  // time directly would overflow the 64-bit count and could land in the past, which is why the
  // saturating case is worth a read of its own.
  client.connection.expires_after(std::chrono::nanoseconds::max());  // saturates: never
  char in[8];
  ReadResult read;
  client.connection.async_read_some(boost::asio::buffer(in), [&](error_code ec, std::size_t n) {
    read.ec = ec;
    read.n = n;
  });
  answer.set_value();
  ASSERT_TRUE(drive(client.context, [&] { return read.done(); }));
  EXPECT_FALSE(*read.ec) << read.ec->message();
  EXPECT_EQ(std::string(in, read.n), "late");
}

TEST(TcpConnection, ReadDeadlinePassingWhileAWriteWaitsAbortsTheWriteToo) {
  // Keeps the server's session alive without reading until the checks are over. If the script
  // returned early, the write could end for another reason than the deadline.
  std::promise<void> done;
  auto finished = done.get_future().share();
  ScriptedServer server([&](ScriptedSession&) { finished.wait(); }, 65536);  // reads nothing
  Connected client(server.port());
  // A bounded send buffer fills after fewer writes, so the loop below soon reaches a write that
  // has to wait.
  client.connection.get_impl()->socket.set_option(boost::asio::socket_base::send_buffer_size(65536));

  // Writes until one has to wait: the socket buffers are full and nobody reads.
  const std::string big(1 << 20, 'w');
  ReadResult written;
  // Each round offers 1 MiB, so at most 64 MiB are offered in all. A write that completes within
  // 100ms still found room in the buffers; the first that doesn't is the one the test needs.
  for (int attempt = 0; attempt < 64; ++attempt) {
    // Clears the result of the previous round. With the old code still in place done() would be
    // true at once, and the loop would never notice a waiting write.
    written = {};
    client.connection.async_write_some(boost::asio::buffer(big), [&](error_code ec, std::size_t n) {
      written.ec = ec;
      written.n = n;
    });
    // Leaves the loop with this write still pending. Its handler and buffer go on using `written`
    // and `big`, which is why both are declared outside the loop.
    if (!drive(client.context, [&] { return written.done(); }, 100ms)) break;
    ASSERT_FALSE(*written.ec) << written.ec->message();
  }
  // Fails here if all 64 writes completed, because the checks below mean nothing without a waiting
  // write.
  ASSERT_FALSE(written.done()) << "no write ever had to wait";
  // A deadline set now only reaches the idle read direction.
  client.connection.expires_after(50ms);
  char in[4];
  ReadResult read;
  client.connection.async_read_some(boost::asio::buffer(in), [&](error_code ec, std::size_t n) {
    read.ec = ec;
    read.n = n;
  });
  // The write was started before the deadline was set, so it has none of its own. It ends with
  // operation_aborted, Asio's code for a cancelled operation, while the read that timed out
  // reports timeout.
  ASSERT_TRUE(drive(client.context, [&] { return read.done() && written.done(); }));
  EXPECT_EQ(*read.ec, error_code(tcp_error::timeout));
  EXPECT_EQ(*written.ec, boost::asio::error::operation_aborted);
  EXPECT_TRUE(client.connection.is_open());
  // Lets the server's script return.
  done.set_value();
}

TEST(TcpConnection, ShutdownRules) {
  ScriptedServer server([](ScriptedSession& session) { session.readUntilClosed(); });

  struct Case {
    const char* name;
    bool connect;
    bool closeFirst;
  };
  for (const Case c : {Case{"never opened", false, false}, Case{"closed after connecting", true, true}}) {
    SCOPED_TRACE(c.name);
    boost::asio::io_context context;
    // Exactly one of the two optionals is filled in each round. The context is declared before
    // them, so it is destroyed after the bare connection that uses its executor.
    std::optional<Connected> connected;
    std::optional<velmora::tcp::direct> bare;
    if (c.connect) connected.emplace(server.port());
    else bare.emplace(context.get_executor());
    auto& connection = c.connect ? connected->connection : *bare;
    // A connected client brings its own context. The handler is posted to the context of its
    // connection, so driving the other one would never run it.
    auto& io = c.connect ? connected->context : context;
    if (c.closeFirst) connection.close();
    EXPECT_FALSE(connection.is_open());
    std::optional<error_code> result;
    connection.async_shutdown(false, [&](error_code ec) { result = ec; });
    EXPECT_FALSE(result);
    ASSERT_TRUE(drive(io, [&] { return result.has_value(); }));
    EXPECT_FALSE(*result) << "shutting down a closed socket succeeds: " << result->message();
  }

  // On an open socket: a shutdown while a read is pending is refused; two in a row: the second is.
  Connected client(server.port());
  char in[4];
  ReadResult read;
  client.connection.async_read_some(boost::asio::buffer(in), [&](error_code ec, std::size_t n) {
    read.ec = ec;
    read.n = n;
  });
  // No data is due from the server, so the read stays pending and the refusal can't be the result
  // of a race.
  std::optional<error_code> refused;
  client.connection.async_shutdown(false, [&](error_code ec) { refused = ec; });
  ASSERT_TRUE(drive(client.context, [&] { return refused.has_value(); }));
  EXPECT_EQ(*refused, error_code(tcp_error::operation_pending));
  // Frees the read direction again; without this the shutdowns below would be refused for the same
  // reason as the one above.
  client.connection.cancel();
  ASSERT_TRUE(drive(client.context, [&] { return read.done(); }));
  EXPECT_EQ(*read.ec, boost::asio::error::operation_aborted);

  // Three operations are started without driving the context in between, so the first shutdown is
  // still unfinished when the others arrive. The codes differ: a second shutdown gets
  // shutdown_in_progress, a read gets operation_pending.
  std::optional<error_code> first, second;
  client.connection.async_shutdown(false, [&](error_code ec) { first = ec; });
  client.connection.async_shutdown(false, [&](error_code ec) { second = ec; });
  ReadResult during;
  client.connection.async_read_some(boost::asio::buffer(in), [&](error_code ec, std::size_t n) {
    during.ec = ec;
    during.n = n;
  });
  {
    // The capture covers this one call, so the count of 1 can't include records of other
    // operations.
    velmora::test::LogCapture log;
    client.connection.expires_after(1s);  // both directions are taken by the shutdown
    EXPECT_EQ(log.count("can't set expiry time when both read and write operations are active", "direct"), 1u);
  }
  ASSERT_TRUE(drive(client.context, [&] { return first && second && during.done(); }));
  EXPECT_FALSE(*first) << first->message();
  EXPECT_EQ(*second, error_code(tcp_error::shutdown_in_progress));
  EXPECT_EQ(*during.ec, error_code(tcp_error::operation_pending));
  EXPECT_TRUE(client.connection.is_open()) << "shutdown leaves the descriptor open";
}

TEST(TcpConnection, ConnectFailuresAndRefusals) {
  velmora::test::LogCapture log;
  // Nobody listens: the system's refusal reaches the handler and the socket is closed.
  {
    boost::asio::io_context context;
    velmora::tcp::direct connection(context.get_executor());
    std::optional<error_code> result;
    connection.async_connect(loopback(velmora::test::unusedLoopbackPort()), "", [&](error_code ec, int) { result = ec; });
    ASSERT_TRUE(drive(context, [&] { return result.has_value(); }));
    EXPECT_EQ(*result, boost::asio::error::connection_refused);
    EXPECT_FALSE(connection.is_open());
    // The text stops at the colon because the port differs from run to run.
    EXPECT_EQ(log.count("can't establish connection: host = 127.0.0.1:", "direct"), 1u);
  }

  // Refused at admission (no lock; another operation pending): reported without touching the
  // connected socket.
  ScriptedServer server([](ScriptedSession& session) { session.readUntilClosed(); });
  Connected client(server.port());
  struct Case {
    const char* name;
    bool readPending;
    tcp_error::tcp_errors expected;
  };
  for (const Case c : {Case{"without the lock", false, tcp_error::lock_required},
                       Case{"while a read is pending", true, tcp_error::operation_pending}}) {
    SCOPED_TRACE(c.name);
    char in[4];
    ReadResult read;
    if (c.readPending)
      client.connection.async_read_some(boost::asio::buffer(in), [&](error_code ec, std::size_t) { read.ec = ec; });
    std::optional<error_code> result;
    auto handler = [&](error_code ec, int) { result = ec; };
    if (c.readPending) {
      client.connection.async_connect(loopback(server.port()), "", handler);
    } else {
      // A default-constructed lock owns no mutex, which is the state initiate_connect has to
      // refuse. The test calls it directly in order to pass such a lock.
      std::unique_lock<std::mutex> none;
      using job = velmora::tcp::connection::connect_job<decltype(handler)>;
      // The job is allocated here and handed over; the test neither keeps the pointer nor deletes
      // it.
      client.connection.initiate_connect(none, new job(std::move(handler), &client.connection, loopback(server.port()), ""));
    }
    EXPECT_FALSE(result);
    ASSERT_TRUE(drive(client.context, [&] { return result.has_value(); }));
    EXPECT_EQ(*result, error_code(c.expected));
    EXPECT_TRUE(client.connection.is_open());
    if (c.readPending) {
      // Ends the read before the round does, because its handler writes to `read` and its buffer
      // is `in`, both local to the loop body.
      client.connection.cancel();
      ASSERT_TRUE(drive(client.context, [&] { return read.done(); }));
    }
  }
  // An error_code prints as category and value, so this text matches refusals from the library's
  // own category. The two rounds give one each; the earlier connection_refused carries another
  // category and does not count.
  EXPECT_EQ(log.count("before_connect_initiated completed with ec = velmora.tcp:"), 2u);
}

TEST(TcpConnection, CategoryMessagesAndProtocolIds) {
  // Codes 1 to 9 have texts of their own. 0 and 10 lie just outside that range on either side and
  // share the fallback text.
  const std::pair<int, const char*> messages[] = {
      {0, "unknown tcp error"},          {1, "timeout"},
      {2, "operation pending"},          {3, "lock required"},
      {4, "user name length exceeds limit"}, {5, "password length exceeds limit"},
      {6, "unsupported protocol option"}, {7, "bad credentials"},
      {8, "shutdown in progress"},       {9, "already closed"},
      {10, "unknown tcp error"}};
  for (const auto& [code, text] : messages) EXPECT_EQ(tcp_error::tcp_category().message(code), text) << code;
  EXPECT_STREQ(tcp_error::tcp_category().name(), "velmora.tcp");

  using velmora::tcp::alp::from_string;
  using velmora::tcp::alp::to_string;
  EXPECT_EQ(to_string(0), "");
  EXPECT_EQ(to_string(2), std::string("\x02h2", 3));
  // Ids are bits, and each name is preceded by its length. 3 is 1 | 2, so both names appear,
  // http/1.1 first: 1 + 8 and 1 + 2 octets make 12.
  EXPECT_EQ(to_string(3), std::string("\x08http/1.1\x02h2", 12));
  // Bit 4 stands for no name and is ignored, so 5 gives the same 9 octets as 1.
  EXPECT_EQ(to_string(4 | 1), std::string("\x08http/1.1", 9));
  // Only an exact match counts: a prefix, a longer text, a trailing space and another letter case
  // all give 0.
  const std::pair<std::string, int> names[] = {{"h2", 2},  {"http/1.1", 1}, {"h", 0}, {"h2x", 0},
                                               {"http/1.1 ", 0}, {"", 0},     {"H2", 0}};
  for (const auto& [name, id] : names) EXPECT_EQ(from_string(name.data(), name.size()), id) << name;

  // Both calls have to return the same object, not equal copies.
  EXPECT_EQ(&velmora::tcp::glogger(), &velmora::tcp::glogger());
}

}  // namespace
