// Helpers of the transport and downloader tests: outputs that collect the body, the events a
// downloader sent, and one download run to its end on a private io_context.
#pragma once

#include "velmora/http/HttpConnectionSettings.h"
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpDownloader.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velmora::test {

class StringOutput : public OutputStream {
 public:
  std::size_t write(std::size_t n, char* data) override {
    text.append(data, n);
    return n;
  }
  void close() override { ++closes; }
  void flush() override { ++flushes; }
  std::string text;
  int closes = 0;
  int flushes = 0;
};

// An output that keeps the bytes and takes at most `room` of them in all; the test's thread may
// read it while the I/O thread writes.
class LimitedOutput : public velmora::OutputStream {
 public:
  explicit LimitedOutput(std::size_t room = std::string::npos) : room_(room) {}
  std::size_t write(std::size_t n, char* data) override {
    std::lock_guard lock(mutex_);
    const std::size_t taken = std::min(n, room_ - std::min(room_, text_.size()));
    text_.append(data, taken);
    return taken;
  }
  void close() override {}
  void flush() override {}
  std::string text() {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  std::mutex mutex_;
  std::string text_;
  std::size_t room_;
};

struct DownloadRun {
  std::vector<std::pair<http::HttpDownloaderEvent::Event, boost::system::error_code>> events;
  boost::shared_ptr<StringOutput> output = boost::make_shared<StringOutput>();

  // The code of the one Finish event (the test fails elsewhere when there is not exactly one).
  boost::system::error_code finish() const {
    for (const auto& [event, ec] : events)
      if (event == http::HttpDownloaderEvent::Finish) return ec;
    return boost::system::errc::make_error_code(boost::system::errc::state_not_recoverable);
  }
  int count(http::HttpDownloaderEvent::Event wanted) const {
    int n = 0;
    for (const auto& entry : events) n += entry.first == wanted;
    return n;
  }
  std::vector<http::HttpDownloaderEvent::Event> names() const {
    std::vector<http::HttpDownloaderEvent::Event> result;
    for (const auto& entry : events) result.push_back(entry.first);
    return result;
  }
};

inline std::shared_ptr<http::HttpConnectionSettings> quickSettings() {
  auto settings = std::make_shared<http::HttpConnectionSettings>();
  settings->openTimeout = std::chrono::seconds(10);
  settings->readTimeout = std::chrono::seconds(10);
  return settings;
}

using Setup = std::function<void(http::HttpDownloaderImpl&)>;
using OnEvent = std::function<bool(http::HttpDownloaderImpl&, http::HttpDownloaderEvent::Event)>;

// Runs one download to its end on a fresh io_context on this thread.
inline DownloadRun download(const std::string& url, std::shared_ptr<http::HttpConnectionSettings> settings = quickSettings(),
                            const Setup& setup = {}, const OnEvent& onEvent = {},
                            boost::shared_ptr<OutputStream> output = nullptr) {
  boost::asio::io_context io;
  DownloadRun run;
  if (!output) output = run.output;
  http::HttpDownloaderImpl* raw = nullptr;
  auto downloader = boost::make_shared<http::HttpDownloaderImpl>(
      io.get_executor(), settings, url, output,
      [&](http::HttpDownloaderEvent::Event event, const boost::system::error_code& ec) {
        run.events.emplace_back(event, ec);
        return onEvent ? onEvent(*raw, event) : true;
      },
      nullptr);
  raw = downloader.get();
  if (setup) setup(*downloader);
  downloader->Start();
  io.run();
  return run;
}

// The application's one HTTP I/O thread, with a context on it.
struct IoThread {
  boost::asio::io_context io;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{io.get_executor()};
  std::thread thread{[this] { io.run(); }};
  http::HttpApplicationContext context{io.get_executor()};
  IoThread() { context.connectionSettings(quickSettings()); }
  ~IoThread() {
    work.reset();
    io.stop();
    thread.join();
  }
};

}  // namespace velmora::test
