// The multi-part downloader against a scripted ranged server: cuts resumed byte-exact, cancel,
// answers that must not be appended (a 200 or a wrong 416 to a range), attempts without new
// bytes, and a full output.
#include "velmora/http/HttpDownloaderMulti.h"

#include "download_support.h"
#include "gzip.h"
#include "scripted_server.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

using namespace velmora::http;
namespace test = velmora::test;

namespace {

std::string pseudoRandom(std::size_t size) {
  std::mt19937_64 generator(7);
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const auto value = generator();
    std::memcpy(&bytes[i], &value, 8);
  }
  return bytes;
}

// How the scripted server answers the request of one connection.
// GzipCut: the gzip form of the body, cut half-way; GzipCutAfterIdentity: the same, its encoding
// given as "identity" in one Content-Encoding line and "gzip" in the next; Unsized: as Ranged,
// without a Content-Length, so that only the connection's end ends the body.
enum class Answer { Ranged, Unsized, WholeDocument, WrongUnsatisfiable, ResetAtOnce, GzipCut, GzipCutAfterIdentity };

// Serves `body`: connection k gets plan[k] (Ranged past the end), and a ranged answer is cut with
// a reset at cuts[k] when there is one (after its last byte for a cut at or past the end); without
// one, the connection is closed after the last byte.
class RangedServer {
 public:
  RangedServer(const std::string& body, std::vector<Answer> plan, std::vector<std::size_t> cuts)
      : body_(body), plan_(std::move(plan)), cuts_(std::move(cuts)),
        server_([this](test::ScriptedSession& session) { serve(session); }) {}
  std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.port()) + "/file.bin"; }
  // The gzip form of the body, for GzipCut answers.
  std::string gzipped;
  // Where the downloader writes: a reset after the last byte waits until it holds the whole body
  // (bytes still in flight when the reset comes are lost).
  boost::shared_ptr<test::LimitedOutput> output;
  std::vector<std::string> ranges() {
    std::lock_guard lock(mutex_);
    return ranges_;
  }

 private:
  void serve(test::ScriptedSession& session) {
    const std::string request = session.readRequest();
    if (request.empty()) return;
    const int k = session.index();
    const Answer answer = k < static_cast<int>(plan_.size()) ? plan_[k] : Answer::Ranged;
    std::size_t start = 0;
    const auto at = request.find("Range: bytes=");
    {
      std::lock_guard lock(mutex_);
      ranges_.push_back(at == std::string::npos ? "" : request.substr(at + 13, request.find("\r\n", at) - at - 13));
    }
    if (at != std::string::npos) start = std::stoull(request.substr(at + 13));
    const std::size_t size = body_.size();
    switch (answer) {
      case Answer::ResetAtOnce:
        return session.reset();
      case Answer::WrongUnsatisfiable:
        session.send("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(size + 5) +
                     "\r\nContent-Length: 0\r\n\r\n");
        return session.close();
      case Answer::WholeDocument:
        session.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n");
        session.send(body_);
        return session.close();
      case Answer::GzipCut:
      case Answer::GzipCutAfterIdentity:
        session.send(std::string("HTTP/1.1 200 OK\r\n") +
                     (answer == Answer::GzipCut ? "" : "Content-Encoding: identity\r\n") +
                     "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(gzipped.size()) + "\r\n\r\n");
        session.send(gzipped.substr(0, gzipped.size() / 2));
        return session.reset();
      case Answer::Ranged:
      case Answer::Unsized:
        break;
    }
    if (start >= size) {
      session.send("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(size) +
                   "\r\nContent-Length: 0\r\n\r\n");
      return session.close();
    }
    const bool cut = k < static_cast<int>(cuts_.size());
    const std::size_t end = cut ? std::min(std::max(cuts_[k], start), size) : size;
    const std::string length =
        answer == Answer::Unsized ? "" : "Content-Length: " + std::to_string(size - start) + "\r\n";
    if (at == std::string::npos) {
      session.send("HTTP/1.1 200 OK\r\n" + length + "\r\n");
    } else {
      session.send("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(start) + "-" +
                   std::to_string(size - 1) + "/" + std::to_string(size) + "\r\n" + length + "\r\n");
    }
    session.send(body_.substr(start, end - start));
    if (cut && end == size && output) {
      for (int waited = 0; output->text().size() < size && waited < 30000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (cut) return session.reset();
    session.close();
  }

  const std::string& body_;
  std::vector<Answer> plan_;
  std::vector<std::size_t> cuts_;
  std::mutex mutex_;
  std::vector<std::string> ranges_;
  test::ScriptedServer server_;
};

// What the caller saw, filled on the I/O thread.
struct Seen {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<DownloadFileEvent> events;
  std::vector<unsigned long long> positions;
  bool terminal = false;
  boost::function<void(DownloadFileEvent)> onEvent() {
    return [this](DownloadFileEvent event) {
      std::lock_guard lock(mutex);
      events.push_back(event);
      if (event >= Finish) terminal = true;
      changed.notify_all();
    };
  }
  boost::function<void(unsigned long long, unsigned long long)> onProgress() {
    return [this](unsigned long long position, unsigned long long) {
      std::lock_guard lock(mutex);
      positions.push_back(position);
    };
  }
  bool waitTerminal() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(30), [this] { return terminal; });
  }
  std::vector<DownloadFileEvent> eventsNow() {
    std::lock_guard lock(mutex);
    return events;
  }
};

std::string printed(DownloadFileEvent event) {
  std::ostringstream stream;
  stream << event;
  return stream.str();
}

TEST(DownloaderMulti, EventNamesAndAnUnexpectedValue) {
  EXPECT_EQ(printed(Finish), "Finish");
  EXPECT_EQ(printed(ErrorNotEnoughSpace), "ErrorNotEnoughSpace");
  EXPECT_EQ(printed(static_cast<DownloadFileEvent>(7)), "unexpected=7");
}

TEST(DownloaderMulti, CutsAtThreePointsEndByteIdenticalWithOneFinishAndRisingProgress) {
  const std::string body = pseudoRandom(64u << 20);
  RangedServer server(body, {}, {5u << 20, 23u << 20, 47u << 20});
  const auto dir = std::filesystem::temp_directory_path() / ("multi-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "file.bin";
  const auto expected = dir / "expected.bin";
  std::ofstream(expected, std::ios::binary) << body;
  test::IoThread io;
  Seen seen;
  {
    auto downloader = CreateDownloaderMulti(io.context, server.url(), HttpCookies(), HttpHeaders(),
                                            CreateFileStream(path.string(), 0), seen.onEvent(), seen.onProgress(), 0,
                                            MaxUint64);
    ASSERT_TRUE(seen.waitTerminal());
  }
  const auto events = seen.eventsNow();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), Download);
  EXPECT_EQ(events.back(), Finish);
  EXPECT_EQ(std::count(events.begin(), events.end(), Finish), 1);
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto e) { return e >= Finish; }), 1);
  {
    std::lock_guard lock(seen.mutex);
    EXPECT_TRUE(std::is_sorted(seen.positions.begin(), seen.positions.end()));
    ASSERT_FALSE(seen.positions.empty());
    EXPECT_EQ(seen.positions.back(), body.size());
  }
  const auto ranges = server.ranges();
  ASSERT_GE(ranges.size(), 4u);
  EXPECT_EQ(ranges[0], "");  // the first request asks for the whole file
  for (std::size_t i = 1; i < ranges.size(); ++i) EXPECT_FALSE(ranges[i].empty());
  const std::string command = "cmp -s '" + path.string() + "' '" + expected.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::filesystem::remove_all(dir);
}

// Answers that would put bytes at the wrong place end the download; nothing is appended.
TEST(DownloaderMulti, AnswersThatCannotContinueTheRangeEndWithoutAppending) {
  const std::string body = pseudoRandom(256 << 10);
  struct Case {
    const char* name;
    std::vector<Answer> plan;
  };
  const Case cases[] = {
      {"whole document to a range", {Answer::Ranged, Answer::WholeDocument}},
      {"416 with another total", {Answer::Ranged, Answer::WrongUnsatisfiable}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RangedServer server(body, c.plan, {100000});
    test::IoThread io;
    Seen seen;
    auto output = boost::make_shared<test::LimitedOutput>();
    auto downloader = CreateDownloaderMulti(io.context, server.url(), HttpCookies(), HttpHeaders(), output,
                                            seen.onEvent(), seen.onProgress(), 0, MaxUint64);
    ASSERT_TRUE(seen.waitTerminal());
    EXPECT_EQ(seen.eventsNow().back(), ErrorDownload);
    const std::string written = output->text();
    EXPECT_LE(written.size(), 100000u);
    EXPECT_EQ(written, body.substr(0, written.size()));
  }
}

// A resumed download whose answer reached the last byte of the total holds the whole file: it
// finishes without asking for what follows, which a server that ignores an unsatisfiable range
// answers with the whole document (here, any request after the rows' own), whether the answer's
// body ends at its length (the connection then closed or reset) or at the connection's close. Cut
// before its last byte, it is resumed again. A download whose caller holds the whole file already
// asks from its end and finishes at the 416.
TEST(DownloaderMulti, AResumedDownloadHoldingTheWholeTotalFinishesWithoutAskingAgain) {
  const std::string body = pseudoRandom(256 << 10);
  struct Case {
    const char* name;
    std::vector<Answer> plan;
    std::vector<std::size_t> cuts;
    unsigned long long offset;
    std::size_t requests;
    bool accepted = true;  // an answer with a body came: Download before Finish
  };
  const Case cases[] = {
      {"answer with a length, then a close", {Answer::Ranged, Answer::Ranged}, {100000}, 0, 2},
      {"answer with a length, then a reset", {Answer::Ranged, Answer::Ranged}, {100000, body.size()}, 0, 2},
      {"answer ended by a close", {Answer::Ranged, Answer::Unsized}, {100000}, 0, 2},
      {"answer cut before its last byte, then resumed", {Answer::Ranged, Answer::Unsized, Answer::Unsized},
       {100000, 200000}, 0, 3},
      {"the whole file held before the start: 416", {Answer::Ranged}, {}, body.size(), 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Answer> plan = c.plan;
    plan.push_back(Answer::WholeDocument);
    RangedServer server(body, plan, c.cuts);
    test::IoThread io;
    Seen seen;
    auto output = boost::make_shared<test::LimitedOutput>();
    server.output = output;
    auto downloader = CreateDownloaderMulti(io.context, server.url(), HttpCookies(), HttpHeaders(), output,
                                            seen.onEvent(), seen.onProgress(), c.offset, MaxUint64);
    ASSERT_TRUE(seen.waitTerminal());
    const std::vector<DownloadFileEvent> events =
        c.accepted ? std::vector<DownloadFileEvent>{Download, Finish} : std::vector<DownloadFileEvent>{Finish};
    EXPECT_EQ(seen.eventsNow(), events);
    // Bytes in flight at a reset are lost, so a resumed range starts at or before the cut.
    const auto ranges = server.ranges();
    ASSERT_EQ(ranges.size(), c.requests);
    EXPECT_EQ(ranges.front(), c.offset == 0 ? "" : std::to_string(c.offset) + "-");
    for (std::size_t i = 1; i < ranges.size(); ++i) {
      const std::string& range = ranges[i];
      EXPECT_TRUE(range.size() > 1 && range.back() == '-' &&
                  range.find_first_not_of("0123456789") == range.size() - 1) << range;
    }
    EXPECT_TRUE(output->text() == body.substr(c.offset)) << output->text().size() << " bytes written";
    std::lock_guard lock(seen.mutex);
    ASSERT_FALSE(seen.positions.empty());
    EXPECT_EQ(seen.positions.back(), body.size());
  }
}

// The bytes written are decoded ones; no range of the encoded document continues them, however
// the encoding is spelt.
TEST(DownloaderMulti, AnEncodedResponseThatIsCutIsNotResumed) {
  const std::string body = pseudoRandom(200000) + std::string(200000, 'a');
  const std::string gzipped = velmora::test::gzipped(body);
  for (const Answer answer : {Answer::GzipCut, Answer::GzipCutAfterIdentity}) {
    SCOPED_TRACE(answer == Answer::GzipCut ? "gzip" : "identity, then gzip in another line");
    RangedServer server(body, {answer}, {});
    server.gzipped = gzipped;
    test::IoThread io;
    Seen seen;
    auto output = boost::make_shared<test::LimitedOutput>();
    auto downloader = CreateDownloaderMulti(io.context, server.url(), HttpCookies(), HttpHeaders(), output,
                                            seen.onEvent(), seen.onProgress(), 0, MaxUint64);
    ASSERT_TRUE(seen.waitTerminal());
    EXPECT_EQ(seen.eventsNow(), (std::vector<DownloadFileEvent>{Download, ErrorDownload}));
    EXPECT_EQ(server.ranges().size(), 1u);
    const std::string written = output->text();
    EXPECT_EQ(written, body.substr(0, written.size()));
  }
}

TEST(DownloaderMulti, ThreeAttemptsWithoutNewBytesEndInErrorDownload) {
  const std::string body = pseudoRandom(1000);
  RangedServer server(body, {Answer::ResetAtOnce, Answer::ResetAtOnce, Answer::ResetAtOnce, Answer::Ranged}, {});
  test::IoThread io;
  Seen seen;
  auto downloader = CreateDownloaderMulti(io.context, server.url(), HttpCookies(), HttpHeaders(),
                                          boost::make_shared<test::LimitedOutput>(), seen.onEvent(), seen.onProgress(), 0,
                                          MaxUint64);
  ASSERT_TRUE(seen.waitTerminal());
  EXPECT_EQ(seen.eventsNow(), std::vector<DownloadFileEvent>{ErrorDownload});
  EXPECT_EQ(server.ranges().size(), 3u);
}

TEST(DownloaderMulti, AnOutputThatTakesFewerBytesEndsInNotEnoughSpace) {
  const std::string body = pseudoRandom(300000);
  RangedServer server(body, {}, {});
  test::IoThread io;
  Seen seen;
  auto output = boost::make_shared<test::LimitedOutput>(1000);
  auto downloader = CreateDownloaderMulti(io.context, server.url(), HttpCookies(), HttpHeaders(), output,
                                          seen.onEvent(), seen.onProgress(), 0, MaxUint64);
  ASSERT_TRUE(seen.waitTerminal());
  EXPECT_EQ(seen.eventsNow(), (std::vector<DownloadFileEvent>{Download, ErrorNotEnoughSpace}));
  EXPECT_EQ(output->text(), body.substr(0, 1000));
}

TEST(DownloaderMulti, CancelGivesOneCancelAndNoByteAfterIt) {
  const std::string body = pseudoRandom(64u << 20);
  RangedServer server(body, {}, {});
  test::IoThread io;
  Seen seen;
  auto output = boost::make_shared<test::LimitedOutput>();
  auto downloader = CreateDownloaderMulti(io.context, server.url(), HttpCookies(), HttpHeaders(), output,
                                          seen.onEvent(), seen.onProgress(), 0, MaxUint64);
  for (int i = 0; i < 1000 && output->text().size() < (1u << 20); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  downloader->Cancel();
  const std::size_t atCancel = output->text().size();
  ASSERT_TRUE(seen.waitTerminal());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(output->text().size(), atCancel);
  EXPECT_LT(atCancel, body.size());
  EXPECT_EQ(seen.eventsNow(), (std::vector<DownloadFileEvent>{Download, Cancel}));
}

// The caller's callbacks run with no lock of the downloader held: one that waits for another
// thread calling Pause, Resume or Cancel goes on.
TEST(DownloaderMulti, ACallbackMayWaitForAThreadThatPausesResumesOrCancels) {
  const std::string body = pseudoRandom(8u << 20);
  RangedServer server(body, {}, {});
  test::IoThread io;
  Seen seen;
  std::promise<boost::shared_ptr<HttpDownloader>> made;
  const auto downloader = made.get_future().share();
  std::atomic<int> blocked{0};
  // Runs `step` on a thread of its own and waits for it, at most 5 s.
  const auto waitFor = [&](std::function<void(HttpDownloader&)> step) {
    auto done = std::make_shared<std::promise<void>>();
    std::thread([d = downloader.get(), step, done] {
      step(*d);
      done->set_value();
    }).detach();
    if (done->get_future().wait_for(std::chrono::seconds(5)) != std::future_status::ready) ++blocked;
  };
  bool paused = false, canceled = false;
  auto onEvent = [&, forward = seen.onEvent()](DownloadFileEvent event) {
    if (event == Download && !paused) {
      paused = true;
      waitFor([](HttpDownloader& d) {
        d.Pause();
        d.Resume();
      });
    }
    forward(event);
  };
  auto onProgress = [&](unsigned long long position, unsigned long long) {
    if (position < (256u << 10) || canceled) return;
    canceled = true;
    waitFor([](HttpDownloader& d) { d.Cancel(); });
  };
  made.set_value(CreateDownloaderMulti(io.context, server.url(), HttpCookies(), HttpHeaders(),
                                       boost::make_shared<test::LimitedOutput>(), onEvent, onProgress, 0, MaxUint64));
  ASSERT_TRUE(seen.waitTerminal());
  EXPECT_EQ(blocked, 0);
  EXPECT_EQ(seen.eventsNow(), (std::vector<DownloadFileEvent>{Download, Cancel}));
}

}  // namespace
