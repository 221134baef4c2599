// The downloader against nginx and scripted servers: a large file byte-identical at the end, gzip
// decoded, redirect chains, loops and refused targets, time-outs, pause, resume and cancel,
// exactly one Finish on every path, and nothing opened or written after it.
#include "download_support.h"
#include "gzip.h"
#include "log_capture.h"
#include "nginx_server.h"
#include "scripted_server.h"

#include "velmora/core/errors.h"
#include "velmora/http/HttpBandwidth.h"
#include "velmora/http/HttpDownloaderMulti.h"
#include "velmora/http/HttpError.h"
#include "velmora/http/HttpRequest.h"
#include "velmora/util/FileStream.h"

#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using boost::system::error_code;
using velmora::http::HttpDownloaderEvent;
using velmora::test::gzipped;
using E = HttpDownloaderEvent;
// A body that was read to its end finishes with this code, not with a default-constructed one, so
// a complete download is recognised by finish() == eof.
const error_code eof = boost::asio::error::eof;

// Puts the number in the HTTP category. error_code equality compares category as well as value, so
// a system error with the same number does not match.
error_code status(int value) { return error_code(value, velmora::http::get_http_error_category()); }

// Gives the same bytes for the same seed, so expected contents can be made again instead of
// stored. Only whole 8-byte words are filled: a size of 12 would leave the last four bytes zero.
// The sizes used here, 300000 and 4 MiB, are multiples of 8.
std::string pseudoRandom(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::mt19937_64 generator(seed);
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const auto value = generator();
    std::memcpy(&bytes[i], &value, 8);
  }
  return bytes;
}

// One nginx and its files serve all tests of the suite, so a test may add a file under the root
// but must not change the shared ones. The static members are filled once, before the first test
// runs.
class Downloader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // /r1 leads through /r2 and /r3 to /small.bin, with a different status at each hop (302, 301,
    // 307), so a test can tell from the code which hop a download stopped at. /r2 names an
    // absolute URL and takes the port from nginx's own variable.
    nginx = new velmora::test::NginxServer(
        "types { text/plain txt; }\n"
        "gzip on; gzip_types text/plain; gzip_min_length 1;\n"
        "location = /r1 { return 302 /r2; }\n"
        "location = /r2 { return 301 http://127.0.0.1:$server_port/r3; }\n"
        "location = /r3 { return 307 /small.bin; }\n"
        "location = /loop { return 302 /loop; }\n"
        "location = /tofile { return 302 file:///etc/hostname; }\n"
        "location = /slow.bin { limit_rate 2m; }\n");
    // The size matters beyond this line: the bandwidth test expects exactly 300 reads of 1000
    // bytes from this file.
    small = pseudoRandom(300000, 1);
    std::ofstream(nginx->root() / "small.bin", std::ios::binary) << small;
    // 4 MiB at the configured 2 MiB per second takes about two seconds, which leaves time to
    // cancel while the body is still arriving.
    std::ofstream(nginx->root() / "slow.bin", std::ios::binary) << pseudoRandom(4 << 20, 3);
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + " of a text that compresses well\n";
    std::ofstream(nginx->root() / "text.txt", std::ios::binary) << text;
    plainText = text;
  }
  static void TearDownTestSuite() {
    delete nginx;
    // Cleared so that no later use finds the pointer to the deleted server.
    nginx = nullptr;
  }
  // Reads the port from the running server, so it can be called only between SetUpTestSuite and
  // TearDownTestSuite.
  static std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(nginx->port()) + path; }

  static velmora::test::NginxServer* nginx;
  static std::string small;
  static std::string plainText;
};
velmora::test::NginxServer* Downloader::nginx = nullptr;
std::string Downloader::small;
std::string Downloader::plainText;

TEST_F(Downloader, LargeFileArrivesByteIdentical) {
  const auto source = nginx->root() / "large.bin";
  {
    // Sixteen parts of 4 MiB make the 64 MiB checked below. Each part has its own seed, 100 to
    // 115, so parts that were swapped or repeated on the way would show as a difference. The inner
    // block closes the stream, which flushes the file before nginx serves it.
    std::ofstream out(source, std::ios::binary);
    for (unsigned part = 0; part < 16; ++part) out << pseudoRandom(4 << 20, 100 + part);
  }
  const auto target = nginx->root().parent_path() / "large.out";
  auto file = boost::make_shared<velmora::FileStream>(target.string(), 0);
  const auto run = velmora::test::download(url("/large.bin"), velmora::test::quickSettings(), {}, {}, file);
  // Closed before the size and the contents are read back through the path, so that the checks
  // look at the finished file.
  file->close();
  EXPECT_EQ(run.names(), (std::vector<E::Event>{E::Open, E::Finish}));
  EXPECT_EQ(run.finish(), eof);
  EXPECT_EQ(fs::file_size(target), 64u << 20);
  // cmp exits with 0 only when both files are identical, and neither 64 MiB file has to be loaded
  // into the test for it.
  EXPECT_EQ(std::system(("cmp -s " + source.string() + " " + target.string()).c_str()), 0);
}

TEST_F(Downloader, GzipResponseIsDecoded) {
  std::string encoding;
  const auto run = velmora::test::download(url("/text.txt"), velmora::test::quickSettings(), {},
                                           [&](velmora::http::HttpDownloaderImpl& d, E::Event event) {
                                             // Shows that the server really sent gzip. Without
                                             // this check the test would also pass on an
                                             // uncompressed answer, since the text compared at the
                                             // end is the same.
                                             if (event == E::Open) encoding = GetHttpHeaderValue(d.GetParsedHeaders(), "content-encoding");
                                             return true;
                                           });
  EXPECT_EQ(encoding, "gzip");
  EXPECT_EQ(run.finish(), eof);
  EXPECT_EQ(run.output->text, plainText);
}

TEST_F(Downloader, Redirects) {
  // `open` is the code expected with the Open event. The body is compared only when that code is
  // success, so the page of a redirect that was not followed is not looked at.
  struct Case {
    const char* name;
    std::string path;
    std::int64_t maxRedirects;
    int redirectEvents;
    error_code open;
    std::string body;
  };
  // A redirect that exceeds the limit is still announced, so the number of Redirect events is the
  // limit plus one. With a limit of 1, the 302 of /r1 is followed and the 301 of /r2 is announced
  // but not followed, which gives two events and an Open with 301. The 21 events of the loop fit a
  // default limit of 20. The file URL is turned down before any Redirect event.
  const Case cases[] = {
      {"chain of three", "/r1", -1, 3, {}, small},
      {"loop ends at the default limit", "/loop", -1, 21, status(302), ""},
      {"limit of one", "/r1", 1, 2, status(301), ""},
      {"no redirect followed at 0", "/r1", 0, 1, status(302), ""},
      {"to a file URL is refused", "/tofile", -1, 0, make_error_code(boost::system::errc::operation_not_permitted), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = velmora::test::quickSettings();
    settings->maxRedirects = c.maxRedirects;
    const auto run = velmora::test::download(url(c.path), settings);
    EXPECT_EQ(run.count(E::Redirect), c.redirectEvents);
    // Stops the case here if there are too few events, because the next line indexes the last but
    // one.
    ASSERT_GE(run.events.size(), 2u);
    // Open comes directly before Finish, after all redirects, so one Open reports the outcome of
    // the whole chain.
    EXPECT_EQ(run.events[run.events.size() - 2], std::make_pair(E::Open, c.open));
    EXPECT_EQ(run.count(E::Finish), 1);
    if (!c.open) EXPECT_EQ(run.output->text, c.body);
  }
}

TEST_F(Downloader, RedirectRefusedByTheCallbackStopsAtTheRedirect) {
  // Answering false to Redirect makes the 302 itself the result, so Open still follows. Answering
  // false to Open as well ends the run there, and Finish carries the 302 rather than the end of a
  // body.
  const auto run = velmora::test::download(url("/r1"), velmora::test::quickSettings(), {},
                                           [](velmora::http::HttpDownloaderImpl&, E::Event event) { return event != E::Redirect && event != E::Open; });
  EXPECT_EQ(run.names(), (std::vector<E::Event>{E::Redirect, E::Open, E::Finish}));
  EXPECT_EQ(run.finish(), status(302));
}

TEST_F(Downloader, PauseHoldsTheReadAndResumeGoesOn) {
  int pauses = 0;
  const auto run = velmora::test::download(
      url("/small.bin"), velmora::test::quickSettings(), {},
      [&](velmora::http::HttpDownloaderImpl& d, E::Event event) {
        // Pausing inside Open, before any of the body is delivered, fixes the place of the Pause
        // event: it must come before the first Download event.
        if (event == E::Open) d.Pause();
        if (event == E::Pause) {
          ++pauses;
          // Resume from another thread, racing with the downloader's own wait.
          auto self = d.shared_from_this();
          // The captured shared pointer keeps the downloader alive until Resume has returned, as
          // nothing joins this thread.
          std::thread([self] { self->Resume(); }).detach();
        }
        return true;
      });
  EXPECT_EQ(pauses, 1);
  const auto names = run.names();
  // Guards the range of three names taken on the next line; the fourth event is at least the
  // Finish.
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ((std::vector<E::Event>(names.begin(), names.begin() + 3)), (std::vector<E::Event>{E::Open, E::Pause, E::Download}));
  EXPECT_EQ(run.finish(), eof);
  EXPECT_EQ(run.output->text, small);
}

// Ending a download from the Pause event is a deliberate stop: Finish carries a default
// error_code, neither eof nor operation_aborted, and nothing of the body has been written.
TEST_F(Downloader, PauseAnsweredFalseFinishesWithSuccess) {
  const auto run = velmora::test::download(url("/small.bin"), velmora::test::quickSettings(), {},
                                           [](velmora::http::HttpDownloaderImpl& d, E::Event event) {
                                             if (event == E::Open) d.Pause();
                                             return event != E::Pause;
                                           });
  EXPECT_EQ(run.names(), (std::vector<E::Event>{E::Open, E::Pause, E::Finish}));
  EXPECT_EQ(run.finish(), error_code());
  EXPECT_TRUE(run.output->text.empty());
}

TEST_F(Downloader, CancelAtAnyStageGivesOneFinish) {
  // From inside the Open notification.
  const auto atOpen = velmora::test::download(url("/slow.bin"), velmora::test::quickSettings(), {},
                                              [](velmora::http::HttpDownloaderImpl& d, E::Event event) {
                                                // Cancels from within the callback and still answers
                                                // true, so the end comes from Cancel and not from a
                                                // refusal.
                                                if (event == E::Open) d.Cancel();
                                                return true;
                                              });
  EXPECT_EQ(atOpen.names(), (std::vector<E::Event>{E::Open, E::Finish}));
  EXPECT_EQ(atOpen.finish(), boost::asio::error::operation_aborted);

  // From another thread while the body streams in (the server sends 2 MB/s).
  boost::asio::io_context io;
  // Filled by the callback on the runner thread and read here only after join(), so it needs no
  // lock.
  std::vector<std::pair<E::Event, error_code>> events;
  auto output = boost::make_shared<velmora::test::StringOutput>();
  // A promise can be set only once and a second set_value throws. That fits here because /slow.bin
  // gives a single Open.
  std::promise<void> opened;
  auto downloader = boost::make_shared<velmora::http::HttpDownloaderImpl>(
      io.get_executor(), velmora::test::quickSettings(), url("/slow.bin"), output,
      [&](E::Event event, const error_code& ec) {
        events.emplace_back(event, ec);
        if (event == E::Open) opened.set_value();
        return true;
      },
      nullptr);
  // Start comes before the thread calls run(), because run() returns at once on a context that has
  // no work.
  downloader->Start();
  std::thread runner([&] { io.run(); });
  // Waits for Open, so that the cancel falls into the body and not into the connecting.
  opened.get_future().wait();
  downloader->Cancel();
  // run() returns once the context has no work left, so after the join the events are complete.
  runner.join();
  downloader->Cancel();  // after Finish: nothing visible
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events.back(), std::make_pair(E::Finish, error_code(boost::asio::error::operation_aborted)));
  // Less than the full 4 MiB shows that the cancel cut the body short instead of arriving after
  // its end.
  EXPECT_LT(output->text.size(), 4u << 20);

  // Before Start: the open ends cancelled.
  boost::asio::io_context io2;
  int finishes = 0;
  error_code finished;
  auto early = boost::make_shared<velmora::http::HttpDownloaderImpl>(
      io2.get_executor(), velmora::test::quickSettings(), url("/small.bin"), output,
      [&](E::Event event, const error_code& ec) {
        // The comma joins both assignments into one statement, so both depend on the if.
        if (event == E::Finish) ++finishes, finished = ec;
        return true;
      },
      nullptr);
  early->Cancel();
  // Even a download cancelled beforehand has to be started and run, and it then reports its single
  // Finish like the others.
  early->Start();
  io2.run();
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(finished, boost::asio::error::operation_aborted);
}

// Allows 1000 bytes per tenth of a second and reports the limit exceeded after every read that
// brought bytes, so each read is followed by one wait.
struct AlternatingMeter : velmora::http::HttpBandwidth {
  void start() override {}
  void stop() override {}
  // The flag reflects the last call only: 1000 bytes set it, a call with 0 bytes clears it again.
  void notifyReceivedBytes(unsigned long long bytes) override { exceeded = bytes > 0; }
  void setMaxBandwidthBitPerSec(double) override {}
  // 80000 bits per second are 10000 bytes per second, which is 1000 bytes in a tenth of a second.
  // The value is fixed; setMaxBandwidthBitPerSec has no effect on it.
  double getMaxBandwidthBitPerSec() const override { return 8 * 1000 * 10; }
  bool doesExceedBandwidth() const override { return exceeded; }
  bool exceeded = false;
};

TEST_F(Downloader, EarlyStopsAndBandwidthWaits) {
  // The byte bounds are inclusive. They are equal where the amount is exact, and apart where the
  // stop may come somewhat after the requested count.
  struct Case {
    const char* name;
    velmora::test::Setup setup;
    std::vector<E::Event> events;
    std::size_t minBytes, maxBytes;
  };
  auto slowSettings = velmora::test::quickSettings();
  // The bandwidth case goes through 299 waits, so a short limiter time-out keeps the test quick.
  slowSettings->limiterTimeout = std::chrono::milliseconds(1);
  // All three cases end with eof, also the two that stop early on request. The stop after 100000
  // bytes may overshoot by up to 32768, so between 100000 and 132768 bytes are accepted.
  const Case cases[] = {
      {"stop after the headers", [](auto& d) { d.setOption("interruptOnHeaders", "1"); }, {E::Open, E::Finish}, 0, 0},
      {"stop after a byte count", [](auto& d) { d.setOption("interruptOnFinishRange", "100000"); }, {E::Open, E::Finish},
       100000, 100000 + 32768},
      {"bandwidth limit: reads of a tenth of a second's worth, a wait after each, all bytes arrive",
       [](auto& d) { d.setBandwidth(std::make_shared<AlternatingMeter>()); },
       {E::Open, E::Finish}, 300000, 300000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the counts apart. They rely on the exact wording of the
    // downloader's handleRead log lines, so a change to that message has to be made here too.
    velmora::test::LogCapture log;
    const auto run = velmora::test::download(url("/small.bin"), slowSettings, c.setup);
    // Reads resumed after a bandwidth wait (the open's first call aside); reads of 1000 bytes.
    const auto resumed = log.count("handleRead length=0, system:0");
    // The branch is chosen by the start of the case's name, so renaming the bandwidth case would
    // send it to the other branch.
    const bool limited = std::string(c.name).rfind("bandwidth", 0) == 0;
    if (limited) {
      // 300000 bytes in reads of 1000 make 300 reads. A wait follows each of the first 299, and
      // the open's own first call adds one more.
      EXPECT_EQ(resumed, 1u + 299u);  // the last read ends the body before the meter is asked
      EXPECT_EQ(log.count("handleRead length=1000,"), 300u);
    } else {
      EXPECT_LE(resumed, 1u);
    }
    EXPECT_EQ(run.names(), c.events);
    EXPECT_EQ(run.finish(), eof);
    EXPECT_GE(run.output->text.size(), c.minBytes);
    EXPECT_LE(run.output->text.size(), c.maxBytes);
    // Whatever amount arrived must be exactly the beginning of the file, so a gap or a repeated
    // block fails even in the cases that stop early.
    EXPECT_EQ(run.output->text, small.substr(0, run.output->text.size()));
  }
}

// Outputs that fail the way a full disk or a broken file does.
struct ShortOutput : velmora::OutputStream {
  // Reports half of what it was given, so 2 of the 5 bytes of "hello". A count below n is the sign
  // of a full disk, and the download is expected to end with errorNotEnoughSpace.
  std::size_t write(std::size_t n, char*) override { return n / 2; }
  void close() override {}
  void flush() override {}
};
struct ThrowingOutput : velmora::OutputStream {
  // The exception must not leave the downloader; it is expected to come back as errorFileWrite in
  // Finish.
  std::size_t write(std::size_t, char*) override { BOOST_THROW_EXCEPTION(velmora::errors::invalid_operation()); }
  void close() override {}
  void flush() override {}
};

// `lines` holds zero or more complete header lines, each ending in CRLF, since the Content-Length
// line follows directly. The length is that of the encoded body, as sent, not of the decoded text.
std::string withEncodings(const std::string& lines, const std::string& body) {
  return "HTTP/1.1 200 OK\r\n" + lines + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(DownloaderFailures, OutputsAndEncodings) {
  // A null `output` leaves the download to write into its own string output, whose text is
  // compared with `body`. With one of the failing outputs that string stays empty.
  struct Case {
    const char* name;
    std::string response;
    boost::shared_ptr<velmora::OutputStream> output;
    error_code finish;
    std::string body;  // what the downloader's own output got
  };
  const std::string body = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
  // The cut gzip body is complete as HTTP, with all 12 announced bytes sent, so only the decoder
  // can notice the missing rest. The "h" decoded until then is kept. The explicit length of that
  // string is needed because it contains zero bytes. For the layers, 2 + 1 + 1 = 4 is accepted,
  // while 2 + 2 + 1 = 5 is refused before any body is written.
  const Case cases[] = {
      {"output takes fewer bytes", body, boost::make_shared<ShortOutput>(),
       velmora::errors::make_error_code(velmora::errors::errorNotEnoughSpace), ""},
      {"output write fails", body, boost::make_shared<ThrowingOutput>(),
       velmora::errors::make_error_code(velmora::errors::errorFileWrite), ""},
      {"unknown Content-Encoding", "HTTP/1.1 200 OK\r\nContent-Encoding: br\r\nContent-Length: 5\r\n\r\nhello",
       nullptr, boost::asio::error::no_protocol_option, ""},
      {"gzip body cut inside its compressed data",
       std::string("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 12\r\n\r\n") +
           std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\x48", 12),
       nullptr, make_error_code(boost::system::errc::bad_address), "h"},
      // Several Content-Encoding lines are one list: every layer is undone, and all of them count
      // toward the limit of four.
      {"gzip in two lines", withEncodings("Content-Encoding: gzip\r\nContent-Encoding: gzip\r\n", gzipped("hello", 2)),
       nullptr, eof, "hello"},
      {"identity, then gzip in another line",
       withEncodings("Content-Encoding: identity\r\nContent-Encoding: gzip\r\n", gzipped("hello", 1)), nullptr, eof,
       "hello"},
      {"four layers over three lines",
       withEncodings("Content-Encoding: gzip, gzip\r\nContent-Encoding: gzip\r\nContent-Encoding: gzip\r\n",
                     gzipped("hello", 4)),
       nullptr, eof, "hello"},
      {"five layers over three lines",
       withEncodings("Content-Encoding: gzip, gzip\r\nContent-Encoding: gzip, gzip\r\nContent-Encoding: gzip\r\n",
                     gzipped("hello", 5)),
       nullptr, boost::asio::error::no_protocol_option, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // After the response the server keeps the connection open until the client closes it, so the
    // body must end by its Content-Length and not by a closed socket.
    velmora::test::ScriptedServer server([&](velmora::test::ScriptedSession& session) {
      session.readRequest();
      session.send(c.response);
      session.readUntilClosed();
    });
    const auto run = velmora::test::download("http://127.0.0.1:" + std::to_string(server.port()) + "/",
                                             velmora::test::quickSettings(), {}, {}, c.output);
    // Open is reported in the failing cases too: a bad encoding or output shows only in the code
    // of Finish.
    EXPECT_EQ(run.names(), (std::vector<E::Event>{E::Open, E::Finish}));
    EXPECT_EQ(run.finish(), c.finish) << run.finish().message();
    EXPECT_EQ(run.output->text, c.body);
  }
}

// What the Open event, the end and the body make of the answers a server may give, through the
// downloader and through the synchronous request (which returns the Open code): interim answers
// before the final one, a status the library does not list, a protocol switch, and file URLs that
// are no readable file.
TEST(DownloaderStatuses, InterimUnknownSwitchAndUnreadableFiles) {
  // `open` and `finish` are the codes of the downloader's two events; what the synchronous request
  // should return is derived from them below.
  struct Case {
    const char* name;
    std::vector<std::string> pieces;  // sent one by one by a server; none: `url` is a file URL
    std::string url;
    error_code open;
    error_code finish;
    std::string body;
  };
  const error_code protocolError = make_error_code(boost::system::errc::protocol_error);
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const fs::path folder = fs::temp_directory_path() / ("velmora-statuses-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // In the second case a piece ends inside the head of the 199 answer and the next one begins with
  // its blank line, so the parser must carry an unfinished head over to the next read. An HTTP
  // error status such as 404 or 520 still delivers its page and ends with eof, whereas a protocol
  // error ends with not_connected and no body.
  const Case cases[] = {
      {"103 then 200",
       {"HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n\r\n"
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"},
       "", {}, eof, "hello"},
      {"100, 102 and 199 in pieces, then 200",
       {"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 199 Other\r\n",
        "\r\nHTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"},
       "", {}, eof, "hello"},
      {"520 with a page", {"HTTP/1.1 520 Origin Error\r\nContent-Length: 10\r\n\r\nerror page"}, "", status(520),
       eof, "error page"},
      {"103 then 404", {"HTTP/1.1 103 Early Hints\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"}, "",
       status(404), eof, "gone"},
      {"101 nobody asked for",
       {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: other\r\nConnection: upgrade\r\n\r\nnot http"}, "",
       protocolError, boost::asio::error::not_connected, ""},
      // No status has the class 0: "000" must not read as success, nor "099" as a status.
      {"000 with a page", {"HTTP/1.1 000 Zero\r\nContent-Length: 5\r\n\r\nhello"}, "", protocolError,
       boost::asio::error::not_connected, ""},
      {"099 with a page", {"HTTP/1.1 099 Odd\r\nContent-Length: 5\r\n\r\nhello"}, "", protocolError,
       boost::asio::error::not_connected, ""},
      {"file URL of a folder", {}, "file://" + folder.string(), make_error_code(boost::system::errc::no_such_file_or_directory),
       boost::asio::error::not_connected, ""},
      // Reading the process's own memory from address 0 fails with EIO on Linux.
      {"file whose read fails", {}, "file:///proc/self/mem", {}, make_error_code(boost::system::errc::io_error), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty for the file URLs, which need no server.
    std::optional<velmora::test::ScriptedServer> server;
    std::string url = c.url;
    if (!c.pieces.empty()) {
      server.emplace([&](velmora::test::ScriptedSession& session) {
        session.readRequest();
        for (const auto& piece : c.pieces) {
          session.send(piece);
          // The short pause makes it likely that the pieces arrive in separate reads instead of
          // being joined into one.
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        session.readUntilClosed();
      });
      url = "http://127.0.0.1:" + std::to_string(server->port()) + "/";
    }
    const auto run = velmora::test::download(url);
    EXPECT_EQ(run.names(), (std::vector<E::Event>{E::Open, E::Finish}));
    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.events.front().second, c.open) << run.events.front().second.message();
    EXPECT_EQ(run.finish(), c.finish) << run.finish().message();
    EXPECT_EQ(run.output->text, c.body);

    // Fetches the same URL a second time, over a connection of its own, so the two ways of loading
    // are compared on the same answer.
    velmora::http::HttpRequest request(velmora::test::quickSettings(), {}, url, nullptr, false);
    const error_code performed = request.Perform();
    // The request returns one code where the downloader reports two. A failed Open wins, so 404 is
    // returned although its body ended with eof. After a good Open, eof becomes success, and
    // another code, such as the I/O error of the unreadable file, is returned as it is.
    EXPECT_EQ(performed, c.open.failed() ? c.open : c.finish == eof ? error_code() : c.finish) << performed.message();
  }
  EXPECT_EQ(status(520).message(), "<unknown-status>");
  fs::remove_all(folder);
}

// A read time-out mid-body keeps the bytes that came before it.
TEST(DownloaderTimeouts, OpenAndReadTimeouts) {
  // An empty `response` means that the server reads the request and stays silent.
  struct Case {
    const char* name;
    std::string response;  // sent after the request; the server then waits
    std::vector<E::Event> events;
    std::string body;
  };
  // Without a response head there is no Open, only Finish. In the second case the head is complete
  // and 3 of the 100 announced bytes arrive, so Open is reported and the time-out falls into the
  // body.
  const Case cases[] = {
      {"server never answers", "", {E::Finish}, ""},
      {"body stops mid-way", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", {E::Open, E::Finish}, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    velmora::test::ScriptedServer server([&](velmora::test::ScriptedSession& session) {
      session.readRequest();
      if (!c.response.empty()) session.send(c.response);
      session.readUntilClosed();
    });
    auto settings = velmora::test::quickSettings();
    settings->openTimeout = std::chrono::milliseconds(300);
    settings->readTimeout = std::chrono::milliseconds(300);
    const auto run = velmora::test::download("http://127.0.0.1:" + std::to_string(server.port()) + "/", settings);
    EXPECT_EQ(run.names(), c.events);
    EXPECT_EQ(run.finish(), boost::asio::error::timed_out);
    EXPECT_EQ(run.output->text, c.body);
  }
}

TEST(DownloaderTimeouts, CancelWhileTheServerNeverAnswers) {
  velmora::test::ScriptedServer server([](velmora::test::ScriptedSession& session) {
    session.readRequest();
    session.readUntilClosed();
  });
  boost::asio::io_context io;
  std::vector<std::pair<E::Event, error_code>> events;
  auto downloader = boost::make_shared<velmora::http::HttpDownloaderImpl>(
      io.get_executor(), velmora::test::quickSettings(), "http://127.0.0.1:" + std::to_string(server.port()) + "/",
      boost::make_shared<velmora::test::StringOutput>(),
      [&](E::Event event, const error_code& ec) {
        events.emplace_back(event, ec);
        return true;
      },
      nullptr);
  downloader->Start();
  std::thread runner([&] { io.run(); });
  // Wait until the request has arrived, then cancel from this thread.
  while (server.accepted() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  downloader->Cancel();
  runner.join();
  // The server sent nothing, so there must be no Open before the Finish.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front(), std::make_pair(E::Finish, error_code(boost::asio::error::operation_aborted)));
}

// A server that answers 302 to a second server and then keeps its socket open, so the close of
// the redirect's connection waits; the second server serves a small document and counts the
// connections it gets.
class HeldRedirect {
 public:
  HeldRedirect()
      : target_([](velmora::test::ScriptedSession& session) {
          // A connection that ends without sending a request gets no answer.
          if (session.readRequest().empty()) return;
          session.send("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world");
          session.readUntilClosed();
        }),
        first_([this](velmora::test::ScriptedSession& session) {
          if (session.readRequest().empty()) return;
          session.send("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(target_.port()) +
                       "/doc\r\nContent-Length: 0\r\n\r\n");
          std::unique_lock lock(mutex_);
          // Holds the socket open until the destructor sets the flag. The predicate covers a
          // release that came before the wait as well as spurious wake-ups, and the 30 seconds
          // bound the wait.
          released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
        }) {}
  // Releases the handler before the members are destroyed; otherwise it would sit out the rest of
  // its 30 seconds.
  ~HeldRedirect() {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex, so the change cannot slip in between the handler's check of the flag
      // and its going to sleep, where the notification would be lost.
      release_ = true;
    }
    released_.notify_all();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(first_.port()) + "/"; }
  // Counts connections, not requests, so even a connect to the target without a request would
  // show.
  int redirected() const { return target_.accepted(); }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  velmora::test::ScriptedServer target_;
  // Declared last, so it is built after and destroyed before the mutex, the flag and target_, all
  // of which its handler uses.
  velmora::test::ScriptedServer first_;
};

// After Finish nothing is opened, read or written: neither a time-out nor a cancel that comes
// while the redirect's connection is being closed lets the download go on to the redirect target.
TEST(DownloaderEnds, NothingHappensAfterFinish) {
  // Events are kept as text because the single and the multi-part downloader report different
  // event types.
  struct Outcome {
    std::vector<std::string> events;
    std::string output;
  };
  struct Case {
    const char* name;
    std::function<Outcome(const std::string& url)> run;
    std::vector<std::string> events;
  };
  const auto printed = [](const velmora::test::DownloadRun& run) {
    std::vector<std::string> names;
    // Adds the message only when the code is an error, so a followed redirect prints as "Redirect"
    // and a cancelled end as "Finish " plus the message.
    for (const auto& [event, ec] : run.events)
      names.push_back(std::string(E::name(event)) + (ec ? " " + ec.message() : ""));
    return names;
  };
  // Taken from the codes themselves, since the wording of these messages differs between
  // platforms.
  const std::string timedOut = error_code(boost::asio::error::timed_out).message();
  const std::string aborted = error_code(boost::asio::error::operation_aborted).message();
  const Case cases[] = {
      {"open time-out while the redirect's connection closes",
       [&](const std::string& url) {
         auto settings = velmora::test::quickSettings();
         // Far shorter than the 30 seconds for which the server holds the socket, so the time-out
         // strikes while the redirect's connection is still closing.
         settings->openTimeout = std::chrono::milliseconds(1000);
         const auto run = velmora::test::download(url, settings);
         return Outcome{printed(run), run.output->text};
       },
       {"Redirect", "Finish " + timedOut}},
      {"cancel from the Redirect event",
       [&](const std::string& url) {
         const auto run = velmora::test::download(url, velmora::test::quickSettings(), {},
                                                  [](velmora::http::HttpDownloaderImpl& d, E::Event event) {
                                                    // The answer stays true, so the redirect itself is
                                                    // accepted and only the cancel can keep the target
                                                    // from being opened.
                                                    if (event == E::Redirect) d.Cancel();
                                                    return true;
                                                  });
         return Outcome{printed(run), run.output->text};
       },
       {"Redirect", "Finish " + aborted}},
      {"multi-part: each range download times out, none writes, the third ends it",
       [&](const std::string& url) {
         std::mutex mutex;
         std::condition_variable changed;
         Outcome outcome;
         bool ended = false;
         auto output = boost::make_shared<velmora::test::LimitedOutput>();
         // Stopped before what its callbacks touch goes away.
         velmora::test::IoThread io;
         auto settings = velmora::test::quickSettings();
         settings->openTimeout = std::chrono::milliseconds(1000);
         io.context.connectionSettings(settings);
         auto downloader = velmora::http::CreateDownloaderMulti(
             io.context, url, velmora::http::HttpCookies(), velmora::http::HttpHeaders(), output,
             [&](velmora::http::DownloadFileEvent event) {
               // The callback runs while the test's own thread waits, so the event list and
               // `ended` are shared and touched under the mutex.
               std::lock_guard lock(mutex);
               std::ostringstream text;
               text << event;
               outcome.events.push_back(text.str());
               // Finish and the event values after it count as an end. Once set, the flag stays
               // set whatever event follows.
               ended = ended || event >= velmora::http::Finish;
               changed.notify_all();
             },
             {}, 0, velmora::http::MaxUint64);
         {
           std::unique_lock lock(mutex);
           // Three time-outs of one second, one after another, fit well into the ten seconds, and
           // a download that never ends still lets the test go on.
           changed.wait_for(lock, std::chrono::seconds(10), [&] { return ended; });
         }
         downloader->Cancel();
         // Leaves time for an event or a write that wrongly comes after the end; it would then
         // appear in the outcome and fail the comparison.
         std::this_thread::sleep_for(std::chrono::milliseconds(200));
         std::lock_guard lock(mutex);
         outcome.output = output->text();
         return outcome;
       },
       {"ErrorDownload"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New servers for each case, so the connection count starts at 0. They outlive the run, which
    // keeps the first socket held for its whole duration.
    HeldRedirect servers;
    const Outcome outcome = c.run(servers.url());
    EXPECT_EQ(outcome.events, c.events);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(servers.redirected(), 0) << "the redirect target was opened after the end";
  }
}

}  // namespace
