// A file downloaded as a chain of range requests, one at a time: when a request ends early with a
// transport failure, the rest is asked for from the first missing byte, as long as the attempts
// bring new bytes. A ranged request is only continued by a 206 starting at the byte asked for, so
// nothing is ever appended at the wrong place; a response with a Content-Encoding is not resumed.
// The caller sees DownloadFileEvents (at most one terminal one, nothing after it) and progress
// reports (position, content size) on the HTTP context's executor, with no lock of the downloader
// held: a callback may wait for another thread that calls Pause, Resume or Cancel.
#pragma once
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpCookies.h"
#include "velmora/http/HttpDownloader.h"
#include "velmora/util/OutputStream.h"
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/enable_shared_from_this.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <cstdint>
#include <memory>
#include <ostream>

namespace velmora::http {

enum DownloadFileEvent : std::uint16_t {
  Download = 0,
  Pause = 1,
  Finish = 2,
  ErrorDownload = 3,
  ErrorFile = 4,
  ErrorNotEnoughSpace = 5,
  Cancel = 6,
};
std::ostream& operator<<(std::ostream& stream, DownloadFileEvent event);

constexpr unsigned long long MaxUint64 = ~0ull;

class HttpDownloaderMulti : public HttpDownloader, public boost::enable_shared_from_this<HttpDownloaderMulti> {
 public:
  using EventCallback = boost::function<void(DownloadFileEvent)>;
  using ProgressCallback = boost::function<void(unsigned long long, unsigned long long)>;
  static constexpr unsigned long long MaxUint64 = http::MaxUint64;

  // Shared by the downloader, its output notifier and the callbacks of its requests.
  struct AsyncToken {
    bool canceled = false;
    boost::recursive_mutex lock;
    EventCallback notify;
    // The range download whose bytes reach the notifier: the current one once its response was
    // accepted; 0 while none is.
    std::uint64_t writer = 0;
  };

  // Started when it returns. A length of MaxUint64 means up to the end of the file.
  static boost::shared_ptr<HttpDownloaderMulti> Create(const HttpApplicationContext& context, const std::string& url,
                                                       const HttpCookies& cookies, const HttpHeaders& headers,
                                                       boost::shared_ptr<OutputStream> output, EventCallback onEvent,
                                                       ProgressCallback onProgress, unsigned long long offset,
                                                       unsigned long long length, const void* tag);
  ~HttpDownloaderMulti() override;

  void Start();
  void Pause() override;
  void Resume() override;
  void Cancel() override;
  HttpHeaders GetParsedHeaders() const override;

  struct State;

 protected:
  HttpDownloaderMulti(const HttpApplicationContext& context, const std::string& url, const HttpCookies& cookies,
                      const HttpHeaders& headers, boost::shared_ptr<OutputStream> output, EventCallback onEvent,
                      ProgressCallback onProgress, unsigned long long offset, unsigned long long length,
                      const void* tag);

 private:
  void Init();
  void downloadRange(unsigned long long start, unsigned long long end);
  bool onEvent(HttpDownloaderEvent::Event event, const boost::system::error_code& ec);
  bool onDownloadEvent(const boost::system::error_code& ec);
  bool onFinishEvent(const boost::system::error_code& ec);
  void notify(DownloadFileEvent event);
  void onProgress(unsigned long long written);
  void progressReport();
  // Runs the caller's callbacks queued while the token was locked, with no lock held.
  void deliver();

  std::unique_ptr<State> state_;
};

boost::shared_ptr<HttpDownloader> CreateDownloaderMulti(HttpApplicationContext context, const std::string& url,
                                                        const HttpCookies& cookies, const HttpHeaders& headers,
                                                        boost::shared_ptr<OutputStream> output,
                                                        boost::function<void(DownloadFileEvent)> onEvent,
                                                        boost::function<void(unsigned long long, unsigned long long)> onProgress,
                                                        const void* tag, unsigned long long offset,
                                                        unsigned long long length);
boost::shared_ptr<HttpDownloader> CreateDownloaderMulti(HttpApplicationContext context, const std::string& url,
                                                        const HttpCookies& cookies, const HttpHeaders& headers,
                                                        boost::shared_ptr<OutputStream> output,
                                                        boost::function<void(DownloadFileEvent)> onEvent,
                                                        boost::function<void(unsigned long long, unsigned long long)> onProgress,
                                                        unsigned long long offset, unsigned long long length);

// The file is created, or cut to `offset`, only at the first write.
boost::shared_ptr<OutputStream> CreateFileStream(const std::string& path, unsigned long long offset);

}  // namespace velmora::http

namespace velmora {

// The sink behind every range request (each request writes through a gate that lets only the
// current range through, once its response was accepted): forwards to the caller's stream, counts
// what it took over all ranges, reports the count, and drops everything once the download is
// cancelled.
class OutputStreamNotifier : public OutputStream {
 public:
  OutputStreamNotifier(boost::shared_ptr<http::HttpDownloaderMulti::AsyncToken> token,
                       boost::shared_ptr<OutputStream> target, boost::function<void(unsigned long long)> written);
  std::size_t write(std::size_t n, char* data) override;
  void close() override;
  void flush() override;
  unsigned long long count() const;

 private:
  boost::shared_ptr<http::HttpDownloaderMulti::AsyncToken> token_;
  boost::shared_ptr<OutputStream> target_;
  boost::function<void(unsigned long long)> written_;
  unsigned long long counter_ = 0;
};

}  // namespace velmora
