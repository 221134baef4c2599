// HTTP connection over a scripted loopback server: queued transactions in order with empty,
// string and file bodies, counters and their log line; every end other than a whole keep-alive
// response makes the connection unusable and fails the queued transactions; an idle connection
// past its old deadline; cancel through a stop token; destruction and shutdown.
#include "velmora/http/pool/connection.h"
#include "velmora/tcp/connection_impl.h"
#include "velmora/tcp/direct.h"

#include "log_capture.h"
#include "run_until.h"
#include "scripted_server.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/vector_body.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using boost::system::error_code;
using velmora::test::ScriptedServer;
using velmora::test::ScriptedSession;
namespace http = boost::beast::http;
namespace http_error = velmora::http::error;

// Holds the io_context and the connection under test. The context is declared first, so the
// connection and its socket are destroyed before the context they run on.
struct Client {
  boost::asio::io_context context;
  std::optional<velmora::http::connection> connection;

  // Returns after the TCP connect has finished, because the HTTP connection takes over a transport
  // that is already connected. The default timeout is the largest nanosecond count, for tests that
  // need no deadline; a sendBuffer of 0 leaves the socket option alone.
  explicit Client(std::uint16_t port, std::chrono::nanoseconds timeout = std::chrono::nanoseconds::max(),
                  int sendBuffer = 0) {
    auto tcp = std::make_unique<velmora::tcp::direct>(context.get_executor());
    // Empty until the handler has run, which keeps "still connecting" apart from a connect that
    // succeeded with a zero code.
    std::optional<error_code> connected;
    tcp->async_connect({boost::asio::ip::make_address_v4("127.0.0.1"), port}, "127.0.0.1",
                       [&](error_code ec, int) { connected = ec; });
    EXPECT_TRUE(run([&] { return connected.has_value(); }));
    EXPECT_FALSE(*connected) << connected->message();
    // Has to come before the move in the next line, after which the socket can no longer be
    // reached through tcp.
    if (sendBuffer > 0) tcp->get_impl()->socket.set_option(boost::asio::socket_base::send_buffer_size(sendBuffer));
    connection.emplace("127.0.0.1", std::to_string(port), false, std::move(tcp), timeout);
  }
  // Drives the client's context until the predicate holds. The tests run the context nowhere else,
  // so completions don't arrive between two calls and results can be read without a lock. Callers
  // check the returned value, as false means that the condition was not met.
  template <typename Predicate>
  bool run(Predicate done) {
    return velmora::test::runUntil(context, done);
  }
};

http::request<http::empty_body> get(const std::string& target) {
  // Version 11 is HTTP/1.1, where the connection stays open unless one side says otherwise.
  http::request<http::empty_body> request(http::verb::get, target, 11);
  request.set(http::field::host, "127.0.0.1");
  return request;
}

// Each field in extra has to bring its own line end, since the blank line that closes the header
// follows directly.
std::string response(const std::string& body, const std::string& extra = {}) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

std::filesystem::path tempFile(const std::string& name) {
  // The process id keeps test processes that run at the same time from using each other's files.
  return std::filesystem::temp_directory_path() / ("velmora-httppool-" + std::to_string(::getpid()) + "-" + name);
}

TEST(HttpConnection, QueuedTransactionsRunInOrderWithEachBodyKindAndCountBytes) {
  velmora::test::LogCapture log;
  const std::string fileRequestBody = "file request body\n";
  const std::string fileResponseBody(40000, 'f');  // longer than the first buffer limit
  // Filled by the server's script while the client runs, so the test reads them after waitIdle()
  // and not before.
  std::string received, sent;
  std::vector<std::size_t> pendingBeforeAnswer;
  ScriptedServer server([&](ScriptedSession& session) {
    const std::string answers[] = {"HTTP/1.1 204 No Content\r\n\r\n", response("string body"),
                                   response(fileResponseBody, "X-Kind: file\r\n")};
    for (const auto& answer : answers) {
      const auto request = session.readRequest();
      received += request;
      std::this_thread::sleep_for(20ms);  // gives a pipelined request the time to show up
      // Bytes already waiting here would belong to the next request, sent before this one was
      // answered. The values are checked at the end and should all be 0.
      pendingBeforeAnswer.push_back(session.available());
      session.send(answer);
      sent += answer;
    }
  });
  Client client(server.port());
  auto& connection = *client.connection;
  EXPECT_TRUE(connection.is_idle());
  EXPECT_EQ(connection.buffer_limit(), 16384u);

  const auto upload = tempFile("upload");
  const auto download = tempFile("download");
  std::ofstream(upload, std::ios::binary) << fileRequestBody;

  auto first = get("/empty");
  http::response<http::empty_body> firstResponse;
  auto second = get("/string");
  http::response<http::string_body> secondResponse;
  http::request<http::file_body> third(http::verb::put, "/file", 11);
  error_code ec;
  third.body().open(upload.c_str(), boost::beast::file_mode::scan, ec);
  ASSERT_FALSE(ec);
  // Sets Content-Length from the size of the opened file, so it has to come after the open.
  third.prepare_payload();
  http::response<http::file_body> thirdResponse;
  thirdResponse.body().open(download.c_str(), boost::beast::file_mode::write, ec);
  ASSERT_FALSE(ec);

  std::vector<std::pair<int, error_code>> done;
  velmora::stop_token none;
  // Request and response stay in the caller's hands: the answer is written into the given object,
  // so both have to live until the handler has run. An empty stop token means that the transaction
  // can't be cancelled from outside.
  connection.async_transact(first, firstResponse, none, [&](error_code e) { done.emplace_back(1, e); });
  connection.async_transact(second, secondResponse, none, [&](error_code e) { done.emplace_back(2, e); });
  connection.async_transact(third, thirdResponse, none, [&](error_code e) { done.emplace_back(3, e); });
  EXPECT_TRUE(done.empty()) << "nothing completes inside the call";
  // The payload counts the transaction in progress as well as the two that wait.
  EXPECT_EQ(connection.payload(), 3u);
  ASSERT_TRUE(client.run([&] { return done.size() == 3; }));
  ASSERT_TRUE(server.waitIdle());

  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(done[i].first, i + 1);
    EXPECT_FALSE(done[i].second) << done[i].second.message();
  }
  EXPECT_EQ(pendingBeforeAnswer, (std::vector<std::size_t>{0, 0, 0})) << "a request was written before the previous answer";
  EXPECT_EQ(firstResponse.result(), http::status::no_content);
  EXPECT_EQ(secondResponse.body(), "string body");
  EXPECT_EQ(thirdResponse[http::field::content_length], std::to_string(fileResponseBody.size()));
  EXPECT_EQ(thirdResponse["X-Kind"], "file");
  // Closes the file before it is opened again for reading, so the comparison sees all that was
  // written.
  thirdResponse.body().close();
  std::ifstream in(download, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), fileResponseBody);
  EXPECT_NE(received.find("PUT /file HTTP/1.1\r\n"), std::string::npos);
  // The upload is the last request, so its body has to be the tail of everything the server
  // received.
  EXPECT_EQ(received.substr(received.size() - fileRequestBody.size()), fileRequestBody);
  EXPECT_LT(received.find("GET /empty"), received.find("GET /string"));

  EXPECT_TRUE(connection.is_idle());
  EXPECT_FALSE(connection.closing());
  velmora::http::connection_stat stat;
  connection.stat(&stat);
  // The counters cover whole messages, headers included, and so are compared with the full text
  // that passed in each direction.
  EXPECT_EQ(stat.bytes_written, received.size());
  EXPECT_EQ(stat.bytes_read, sent.size());
  EXPECT_EQ(stat.transactions, 3u);
  EXPECT_EQ(stat.transactions_ok, 3u);
  EXPECT_EQ(stat.max_payload, 3u);

  // Destroying the connection is what writes the line with its totals. Read bytes come first in
  // it, then written bytes, then successful transactions out of all that were started.
  client.connection.reset();
  ASSERT_TRUE(log.waitFor([](const auto& record) { return record.message.rfind("bytes (r/w) = ", 0) == 0; }));
  const auto lines = log.withPrefix("bytes (r/w) = ", "connection");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, "bytes (r/w) = " + std::to_string(sent.size()) + "/" + std::to_string(received.size()) +
                                  ", transactions = 3/3, max_payload = 3");
  EXPECT_EQ(lines[0].channel, "http");
  EXPECT_EQ(lines[0].level, velmora::log::trace);
  std::filesystem::remove(upload);
  std::filesystem::remove(download);
}

// The first of three queued transactions ends in each listed way; the other two must fail with
// connection_closed without being written, and the connection takes no new transaction.
TEST(HttpConnection, AnyEndButAWholeKeepAliveResponseRetiresTheConnection) {
  struct Case {
    const char* name;
    std::function<void(ScriptedSession&)> answer;
    // A predicate and not a plain code, because the parse error row checks the category alone
    // while the other rows ask for an exact code.
    std::function<bool(const error_code&)> expected;
    std::string body;  // of the first response, when it succeeds
  };
  // Called with {} it wants the zero code, that is success: the response may be whole and the
  // connection still be of no further use.
  auto is = [](error_code wanted) { return [wanted](const error_code& ec) { return ec == wanted; }; };
  const Case cases[] = {
      {"Connection: close", [](ScriptedSession& s) { s.send(response("bye", "Connection: close\r\n")); }, is({}), "bye"},
      {"HTTP/1.0 without keep-alive", [](ScriptedSession& s) { s.send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"); },
       is({}), "ok"},
      {"body up to the end of the connection",
       [](ScriptedSession& s) {
         // With neither a length nor chunked coding, the body runs to the end of the connection,
         // so the close completes the response and is no error.
         s.send("HTTP/1.1 200 OK\r\n\r\nuntil the end");
         s.close();
       },
       is({}), "until the end"},
      {"bytes beyond the response", [](ScriptedSession& s) { s.send(response("ok") + "HTTP/1.1 200 OK\r\n"); }, is({}), "ok"},
      {"cut response",
       [](ScriptedSession& s) {
         // Announces 10 bytes and sends 4. Here the same close cuts the response short and has to
         // surface as eof.
         s.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n1234");
         s.close();
       },
       is(boost::asio::error::eof), ""},
      {"reset", [](ScriptedSession& s) { s.reset(); }, is(http_error::connection_closed), ""},
      {"parse error", [](ScriptedSession& s) { s.send("HTTP/1.1 abc\r\n\r\n"); },
       [](const error_code& ec) { return ec.category() == http::make_error_code(http::error::bad_status).category(); },
       ""},
      {"string body over the limit", [](ScriptedSession& s) { s.send(response(std::string(64, 'x'))); },
       is(http::error::body_limit), ""},
      {"time-out", [](ScriptedSession& s) { s.readUntilClosed(); }, is(velmora::tcp::error::timeout), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted on the server's side and read by the test, hence atomic.
    std::atomic<int> requests{0};
    ScriptedServer server([&](ScriptedSession& session) {
      // Keeps reading after the first answer, so that a queued request written by mistake would be
      // counted. An empty request means that the client is gone.
      while (!session.readRequest().empty()) {
        if (++requests == 1) c.answer(session);
      }
    });
    // The time-out row waits for this deadline, as its server never answers; the other rows should
    // end well before it.
    Client client(server.port(), 200ms);
    auto& connection = *client.connection;
    // Low enough for the 64-byte body to go over it, while the longest body that should pass,
    // "until the end", has 13 bytes.
    connection.string_body_limit(32);
    auto request = get("/");
    http::response<http::string_body> responses[4];
    std::vector<std::optional<error_code>> results(4);
    for (int i = 0; i < 3; ++i)
      connection.async_transact(request, responses[i], {}, [&, i](error_code ec) { results[i] = ec; });
    ASSERT_TRUE(client.run([&] { return results[0] && results[1] && results[2]; }));
    EXPECT_TRUE(c.expected(*results[0])) << results[0]->category().name() << ":" << results[0]->value() << " "
                                         << results[0]->message();
    // A failed response may be partly filled, so the body is compared for the rows that succeed.
    if (!*results[0]) {
      EXPECT_EQ(responses[0].body(), c.body);
    }
    EXPECT_EQ(*results[1], error_code(http_error::connection_closed));
    EXPECT_EQ(*results[2], error_code(http_error::connection_closed));
    EXPECT_TRUE(connection.closing());
    // A retired connection is idle too, so is_idle() alone doesn't tell whether it can take more
    // work; closing() has to be asked as well.
    EXPECT_TRUE(connection.is_idle());

    connection.async_transact(request, responses[3], {}, [&](error_code ec) { results[3] = ec; });
    // Even a refusal that is known at once comes through the context and not from inside the call,
    // so callers meet one order of events in both cases.
    EXPECT_FALSE(results[3]);
    ASSERT_TRUE(client.run([&] { return results[3].has_value(); }));
    EXPECT_EQ(*results[3], error_code(http_error::connection_closed));
    EXPECT_EQ(requests.load(), 1) << "only the first request may reach the server";
  }
}

// Response shapes the read loop must get right, each on a fresh connection followed by a second
// transaction that shows whether the connection is still in step.
TEST(HttpConnection, ResponseShapesHeadLargeHeadersAndUnservedBodies) {
  // The two fields sit on either side of the largest buffer. 20000 bytes don't fit the first limit
  // of 16384, which then grows to 32768 and is enough; 40000 bytes don't fit that either and end
  // in header_limit.
  const std::string bigField = "X-Big: " + std::string(20000, 'h') + "\r\n";
  const std::string hugeField = "X-Big: " + std::string(40000, 'h') + "\r\n";
  struct Case {
    const char* name;
    bool head;
    std::string answer;
    error_code expected;
    std::size_t bufferLimit;
    // False where the second transaction should fail because the first one left the connection
    // unusable.
    bool reusable;
  };
  const Case cases[] = {
      {"HEAD: the length announces no body bytes", true, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", {}, 16384, true},
      {"20000-byte header", false, response("ok", bigField), {}, 32768, true},
      {"header over 32768 bytes", false, response("ok", hugeField), http::error::header_limit, 32768, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> requests{0};
    ScriptedServer server([&](ScriptedSession& session) {
      while (!session.readRequest().empty()) session.send(++requests == 1 ? c.answer : response("next"));
    });
    Client client(server.port());
    auto request = get("/");
    // The answer to a HEAD names a length of 5 but carries no body. A client that waited for those
    // 5 bytes would take them from the answer to the next request.
    if (c.head) request.method(http::verb::head);
    auto next = get("/next");
    http::response<http::string_body> first, second;
    std::optional<error_code> firstResult, secondResult;
    client.connection->async_transact(request, first, {}, [&](error_code ec) { firstResult = ec; });
    // Queued before the first has finished, so it runs on whatever state the first response leaves
    // behind.
    client.connection->async_transact(next, second, {}, [&](error_code ec) { secondResult = ec; });
    ASSERT_TRUE(client.run([&] { return firstResult && secondResult; }));
    EXPECT_EQ(*firstResult, c.expected) << firstResult->message();
    // For the rows with a large header this shows that the limit has grown, and that it stops at
    // 32768 even when the header needs more.
    EXPECT_EQ(client.connection->buffer_limit(), c.bufferLimit);
    if (c.reusable) {
      EXPECT_FALSE(*secondResult) << secondResult->message();
      EXPECT_EQ(second.body(), "next");
    } else {
      EXPECT_EQ(*secondResult, error_code(http_error::connection_closed));
    }
  }

  // A body type without a dispatcher fails before anything is written.
  std::atomic<int> requests{0};
  ScriptedServer server([&](ScriptedSession& session) {
    while (!session.readRequest().empty()) ++requests;
  });
  Client client(server.port());
  http::request<http::vector_body<char>> unserved(http::verb::post, "/", 11);
  http::response<http::string_body> answer;
  std::optional<error_code> result;
  client.connection->async_transact(unserved, answer, {}, [&](error_code ec) { result = ec; });
  ASSERT_TRUE(client.run([&] { return result.has_value(); }));
  EXPECT_EQ(*result, error_code(http_error::not_implemented));
  // Ends the session, so the server's loop gets an empty request and finishes. Only after
  // waitIdle() is a count of 0 final, as until then a request could still be on its way.
  client.connection.reset();
  ASSERT_TRUE(server.waitIdle());
  EXPECT_EQ(requests.load(), 0);
}

// Interim answers before the final one are read past, whatever the body type, and the connection
// stays in step; a status the library does not list stays as sent; a 101 nobody asked for, or a
// status below 100, ends the transaction and the connection.
TEST(HttpConnection, InterimAnswersAreReadPastAndASwitchFails) {
  const error_code protocolError = make_error_code(boost::system::errc::protocol_error);
  struct Case {
    const char* name;
    // Sent one by one with a pause between them. In the second row the head of the 199 is cut
    // before its blank line, so the client has to carry an unfinished interim answer over to the
    // next read.
    std::vector<std::string> pieces;
    error_code expected;
    // Status and body are compared when the transaction succeeds; the failing rows fill in 0 and
    // an empty text.
    unsigned status;
    std::string body;
  };
  const Case cases[] = {
      {"103 then 200", {"HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n\r\n" + response("hello")}, {}, 200,
       "hello"},
      {"100, 102 and 199 in pieces, then 200",
       {"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 199 Other\r\n", "\r\n" + response("hello")},
       {}, 200, "hello"},
      {"103 then 520 with a page",
       {"HTTP/1.1 103 Early Hints\r\n\r\nHTTP/1.1 520 Origin Error\r\nContent-Length: 10\r\n\r\nerror page"}, {}, 520,
       "error page"},
      {"101 nobody asked for", {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: other\r\nConnection: upgrade\r\n\r\n"},
       protocolError, 0, ""},
      // No status has the class 0: "000" must not read as a final answer.
      {"000 with a page", {"HTTP/1.1 000 Zero\r\nContent-Length: 5\r\n\r\nhello"}, protocolError, 0, ""},
  };
  // Runs each row with both body types, since an interim answer has to be skipped without touching
  // the place where the final body goes, be it a string or an open file.
  for (const bool toFile : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (toFile ? " into a file" : " into a string"));
      std::atomic<int> requests{0};
      ScriptedServer server([&](ScriptedSession& session) {
        while (!session.readRequest().empty()) {
          // The first request gets the scripted pieces. Later ones get a plain answer, which
          // arrives intact if the first exchange has used up exactly its own bytes.
          if (++requests > 1) {
            session.send(response("next"));
            continue;
          }
          for (const auto& piece : c.pieces) {
            session.send(piece);
            // Gives the client time to read a piece before the next one is sent; without the pause
            // the pieces could arrive as one.
            std::this_thread::sleep_for(20ms);
          }
        }
      });
      Client client(server.port(), 2s);
      auto request = get("/");
      auto next = get("/next");
      http::response<http::string_body> asString, second;
      http::response<http::file_body> asFile;
      const auto path = tempFile("interim");
      error_code opened;
      // Write mode empties an existing file, so a row doesn't see the body of the row before. The
      // file is opened in the string runs too, where it stays empty.
      asFile.body().open(path.c_str(), boost::beast::file_mode::write, opened);
      ASSERT_FALSE(opened);
      std::optional<error_code> firstResult, secondResult;
      auto done = [&](error_code ec) { firstResult = ec; };
      if (toFile) client.connection->async_transact(request, asFile, {}, done);
      else client.connection->async_transact(request, asString, {}, done);
      client.connection->async_transact(next, second, {}, [&](error_code ec) { secondResult = ec; });
      ASSERT_TRUE(client.run([&] { return firstResult && secondResult; }));
      EXPECT_EQ(*firstResult, c.expected) << firstResult->message();
      if (!c.expected) {
        // Uses the plain number because 520 isn't in the library's status list, where result()
        // would give just "unknown".
        EXPECT_EQ(toFile ? asFile.result_int() : asString.result_int(), c.status);
        std::string body = asString.body();
        if (toFile) {
          // Has to happen before the file is read back below, so that the body is complete on
          // disk.
          asFile.body().close();
          std::ifstream in(path, std::ios::binary);
          body.assign(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_EQ(body, c.body);
        EXPECT_FALSE(*secondResult) << secondResult->message();
        EXPECT_EQ(second.body(), "next");
      } else {
        EXPECT_EQ(*secondResult, error_code(http_error::connection_closed));
        // The queued request must not go out on a connection whose protocol state is no longer
        // known.
        EXPECT_EQ(requests.load(), 1);
      }
      // Needed for the string runs and the failed rows, where the file is still open; where it was
      // closed above, closing it again has no effect.
      asFile.body().close();
      std::filesystem::remove(path);
    }
  }
}

// Checks that a write on a connection taken back into use gets a fresh deadline. The first round
// leaves an old one behind, the pause lets it pass, and the second round would fail if it still
// applied.
TEST(HttpConnection, IdleConnectionUsedAgainAfterItsOldDeadline) {
  std::atomic<std::size_t> bodyBytes{0};
  ScriptedServer server(
      [&](ScriptedSession& session) {
        for (;;) {
          std::this_thread::sleep_for(100ms);  // the client's write fills the socket buffers and waits
          const auto request = session.readRequest();
          if (request.empty()) break;
          // The search gives the start of the blank line and the 4 is its length: with a header
          // whose "\r\n\r\n" starts at 100, the body starts at 104, and the rest of the request is
          // counted.
          bodyBytes += request.size() - request.find("\r\n\r\n") - 4;
          session.send(response("again"));
        }
      },
      65536);
  // Small socket buffers and a larger body, so the write has to wait for the server: under a
  // deadline that passed while the connection sat idle it would time out.
  Client client(server.port(), 1s, 65536);
  http::request<http::string_body> request(http::verb::put, "/", 11);
  // 1 MiB, sixteen times the 65536 bytes asked for each socket buffer, so it can't go out in one
  // step while the server sleeps.
  request.body() = std::string(1 << 20, 'b');
  request.prepare_payload();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Has to be longer than the client's timeout of 1s. The context isn't run in the meantime, so
    // an expired timer from the first round would be met when the second one starts.
    if (round == 1) std::this_thread::sleep_for(1200ms);  // the deadline of the last read passes meanwhile
    http::response<http::string_body> answer;
    std::optional<error_code> result;
    client.connection->async_transact(request, answer, {}, [&](error_code ec) { result = ec; });
    ASSERT_TRUE(client.run([&] { return result.has_value(); }));
    EXPECT_FALSE(*result) << result->message();
    EXPECT_EQ(answer.body(), "again");
  }
  // Both bodies arrived whole: 2 times 1048576 bytes.
  EXPECT_EQ(bodyBytes.load(), 2u * request.body().size());
}

TEST(HttpConnection, StopTokenCancelsWaitingAndActiveTransactions) {
  std::promise<void> release;
  auto released = release.get_future().share();
  ScriptedServer server([&](ScriptedSession& session) {
    session.readRequest();
    // The server sends no answer, so the first transaction stays active for the whole test. The
    // promise set in the last line lets the script go on and finish.
    released.wait();
    session.readUntilClosed();
  });
  Client client(server.port());
  auto& connection = *client.connection;
  auto request = get("/");
  http::response<http::string_body> responses[3];
  // One source for each transaction, so that each can be stopped without the others.
  velmora::stop_source active, waiting, last;
  std::vector<std::optional<error_code>> results(3);
  connection.async_transact(request, responses[0], active.get_token(), [&](error_code ec) { results[0] = ec; });
  connection.async_transact(request, responses[1], waiting.get_token(), [&](error_code ec) { results[1] = ec; });
  connection.async_transact(request, responses[2], last.get_token(), [&](error_code ec) { results[2] = ec; });

  // The return value counts the stop actions that were run: 1 while the transaction is queued.
  EXPECT_EQ(waiting.request_stop(std::chrono::steady_clock::now()), 1u);
  ASSERT_TRUE(client.run([&] { return results[1].has_value(); }));
  EXPECT_EQ(*results[1], boost::asio::error::operation_aborted);
  EXPECT_FALSE(results[0]) << "the active transaction goes on";
  // The cancelled transaction has left the queue; the active one and the last one remain.
  EXPECT_EQ(connection.payload(), 2u);

  // Stopping the active transaction breaks off an exchange that is half done, so the connection
  // can't be used further. The last one fails with connection_closed although nobody stopped it.
  EXPECT_EQ(active.request_stop(std::chrono::steady_clock::now()), 1u);
  ASSERT_TRUE(client.run([&] { return results[0] && results[2]; }));
  EXPECT_EQ(*results[0], boost::asio::error::operation_aborted);
  EXPECT_EQ(*results[2], error_code(http_error::connection_closed));
  // The jobs are gone with their completions, and so are their stop actions.
  EXPECT_EQ(last.request_stop(std::chrono::steady_clock::now()), 0u);
  EXPECT_EQ(active.request_stop(std::chrono::steady_clock::now()), 0u);
  // Lets the server's script leave its wait, so the session can end when the client goes away.
  release.set_value();
}

TEST(HttpConnection, NewAndMovedConnections) {
  velmora::test::LogCapture log;
  std::promise<void> answer;
  // Holds the answer back until the connection has been moved, so the response can't arrive before
  // the move.
  auto answerNow = answer.get_future().share();
  ScriptedServer server([&](ScriptedSession& session) {
    session.readRequest();
    answerNow.wait();
    session.send(response("moved"));
    session.readUntilClosed();
  });
  Client client(server.port(), 5s);
  auto& fresh = *client.connection;
  velmora::http::connection_stat stat;
  // A value that doesn't belong here, to show that stat() overwrites the struct and doesn't add to
  // it.
  stat.bytes_read = 99;
  fresh.stat(&stat);
  EXPECT_EQ(std::vector<std::uint64_t>({stat.bytes_read, stat.bytes_written, stat.transactions, stat.transactions_ok,
                                        stat.max_payload}),
            std::vector<std::uint64_t>(5, 0));
  EXPECT_TRUE(fresh.is_idle());
  EXPECT_EQ(fresh.payload(), 0u);
  EXPECT_EQ(fresh.host(), "127.0.0.1");
  EXPECT_FALSE(fresh.secure());
  EXPECT_EQ(fresh.tcp_timeout(), 5s);
  // 8 shifted left by 20 is 8388608 bytes, 8 MiB.
  EXPECT_EQ(fresh.string_body_limit(), 8u << 20);

  auto request = get("/");
  http::response<http::string_body> reply;
  std::optional<error_code> result;
  // Started before the move, so its pending work has to follow the connection to the new object
  // and still reach this handler.
  fresh.async_transact(request, reply, {}, [&](error_code ec) { result = ec; });
  // Declared after client and so destroyed before it, while the io_context that client holds still
  // exists.
  velmora::http::connection moved(std::move(fresh));
  EXPECT_EQ(moved.payload(), 1u);
  // The moved-from object stays usable for such questions: the transaction is gone from it, the
  // host name is still there.
  EXPECT_EQ(fresh.payload(), 0u);
  EXPECT_EQ(fresh.host(), "127.0.0.1");
  EXPECT_EQ(moved.tcp_timeout(), 5s);
  answer.set_value();
  ASSERT_TRUE(client.run([&] { return result.has_value(); }));
  EXPECT_FALSE(*result) << result->message();
  EXPECT_EQ(reply.body(), "moved");
  EXPECT_TRUE(moved.is_idle());

  client.connection.reset();  // the moved-from one: it never carried a transaction
  ASSERT_TRUE(log.waitFor([](const auto& record) { return record.message.rfind("bytes (r/w) = ", 0) == 0; }));
  // The object that did the work is still alive and hasn't written its totals, so the first line
  // belongs to the moved-from one. Its zeros show that the running transaction was counted
  // elsewhere.
  EXPECT_EQ(log.withPrefix("bytes (r/w) = ", "connection")[0].message,
            "bytes (r/w) = 0/0, transactions = 0/0, max_payload = 0");
}

TEST(HttpConnection, DestroyingTheConnectionAbortsEveryQueuedTransaction) {
  // Never answers, so none of the three can finish by itself before the connection is destroyed.
  ScriptedServer server([](ScriptedSession& session) { session.readUntilClosed(); });
  Client client(server.port());
  auto request = get("/");
  http::response<http::string_body> responses[3];
  std::vector<std::optional<error_code>> results(3);
  for (int i = 0; i < 3; ++i)
    client.connection->async_transact(request, responses[i], {}, [&, i](error_code ec) { results[i] = ec; });
  ASSERT_TRUE(client.run([&] { return server.accepted() == 1; }));
  client.connection.reset();
  // The destructor doesn't call the handlers itself. They wait in the context, which outlives the
  // connection, and run in the next call of run(); until then, what they refer to has to stay
  // alive.
  EXPECT_FALSE(results[0] || results[1] || results[2]) << "completions are posted";
  ASSERT_TRUE(client.run([&] { return results[0] && results[1] && results[2]; }));
  // The waiting ones get operation_aborted like the active one, not the connection_closed they
  // would get if the exchange before them had failed.
  for (const auto& result : results) EXPECT_EQ(*result, boost::asio::error::operation_aborted);
}

// Shutdown drops the waiting transactions but leaves the active one running and tries again while
// its read is pending. It succeeds if that transaction ends in time and otherwise gives up with
// operation_pending.
TEST(HttpConnection, ShutdownAbortsTheWaitingAndRetriesWhileTheActiveOneRuns) {
  struct Case {
    const char* name;
    bool answer;  // the server answers the active transaction after a while; else never
    std::function<bool(const error_code&)> shutdownResult;
  };
  const Case cases[] = {
      {"active transaction ends", true, [](const error_code& ec) { return !ec; }},
      {"active transaction never ends", false,
       [](const error_code& ec) { return ec == error_code(velmora::tcp::error::operation_pending); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set by the server once the request is there and polled by the test, hence atomic.
    std::atomic<bool> requested{false};
    ScriptedServer server([&](ScriptedSession& session) {
      session.readRequest();
      requested = true;
      if (c.answer) {
        std::this_thread::sleep_for(300ms);  // the first shutdown tries meet the pending read
        session.send(response("last"));
      }
      session.readUntilClosed();
    });
    Client client(server.port());
    auto request = get("/");
    http::response<http::string_body> responses[3];
    std::vector<std::optional<error_code>> results(3);
    for (int i = 0; i < 3; ++i)
      client.connection->async_transact(request, responses[i], {}, [&, i](error_code ec) { results[i] = ec; });
    // Without this wait, shutdown might start before the first request has been written, and the
    // pending read that the test is about wouldn't be there.
    ASSERT_TRUE(client.run([&] { return requested.load(); }));  // the active one now waits for its answer
    std::optional<error_code> shutdown;
    {
      // The caller locks the connection's mutex and passes the lock in. The call gives it back
      // unlocked, so the state must not be taken as protected afterwards.
      std::unique_lock lock(client.connection->mutex());
      velmora::http::connection::run_shutdown{}([&](error_code ec) { shutdown = ec; }, &*client.connection, lock);
      EXPECT_FALSE(lock.owns_lock());
    }
    ASSERT_TRUE(client.run([&] { return results[1] && results[2]; }));
    EXPECT_EQ(*results[1], boost::asio::error::operation_aborted);
    EXPECT_EQ(*results[2], boost::asio::error::operation_aborted);
    ASSERT_TRUE(client.run([&] { return shutdown.has_value(); }));
    EXPECT_TRUE(c.shutdownResult(*shutdown)) << shutdown->message();
    // Success means that the active transaction had finished before the shutdown did, so its
    // result is there without running the context again.
    if (c.answer) {
      ASSERT_TRUE(results[0]);
      EXPECT_FALSE(*results[0]);
      EXPECT_EQ(responses[0].body(), "last");
    }
    EXPECT_TRUE(client.connection->closing());
    // In the row without an answer the first transaction is still pending, and destroying the
    // connection is what ends it. The run() that follows delivers its handler while results still
    // exists; in the other row the result is already set.
    client.connection.reset();
    ASSERT_TRUE(client.run([&] { return results[0].has_value(); }));
  }
}

}  // namespace
