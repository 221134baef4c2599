// One download: HttpDownloaderImpl opens a URL (file, http or https), reports the stages to an event
// callback and writes the body into an output stream, through a Content-Encoding decoder when the
// response is encoded. Open and read time-outs, waits while a shared bandwidth meter is over its
// limit, pause, resume and cancel from any thread, and an early stop after the headers or after a
// number of body bytes. Every event runs on the executor given at construction, `Finish` exactly
// once.
#pragma once

#include "velmora/http/HttpConnectionSettings.h"
#include "velmora/http/HttpHeaders.h"
#include "velmora/util/OutputStream.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/beast/http/verb.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/enable_shared_from_this.hpp>
#include <boost/system/error_code.hpp>

#include <atomic>
#include <memory>
#include <string>

namespace velmora {

// Tags of downloaders made without one: 1, 2, 3, ...
struct LoggerTagPool {
  static const void* next();
};

namespace http {

class HttpBandwidth;
class HttpSessionEmulator;

class HttpDownloader {
 public:
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Cancel() = 0;
  virtual HttpHeaders GetParsedHeaders() const = 0;
  virtual ~HttpDownloader() = default;
};

class HttpDownloaderEvent {
 public:
  enum Event { Open = 0, Download = 1, Pause = 2, Redirect = 3, Finish = 4 };
  using Callback = boost::function<bool(Event, const boost::system::error_code&)>;

  HttpDownloaderEvent() = default;
  explicit HttpDownloaderEvent(Callback callback) : callback(std::move(callback)) {}
  void clear() { callback.clear(); }
  static const char* name(Event event);

  Callback callback;
};

// Error codes of a download: operation_aborted (cancelled), timed_out, invalid_argument (the URL is
// not a URI), no_protocol_option (unknown Content-Encoding), velmora.zv 2 (the output took fewer
// bytes) and 1 (writing failed), bad_address (anything else thrown while writing), eof (the body
// ended, or an early stop), operation_not_permitted (a redirect that may not be followed) or, for a
// redirect to an address that is no URL, redirect::target_not_a_url ("velmora.http.redirect", equal
// to the condition operation_not_permitted). A download that ends mid-body, whatever ends it, has
// first written every body byte it had read.
class HttpDownloaderImpl : public HttpDownloader, public boost::enable_shared_from_this<HttpDownloaderImpl> {
 public:
  HttpDownloaderImpl(boost::asio::any_io_executor executor, const std::shared_ptr<HttpConnectionSettings>& settings,
                     const std::string& url, boost::shared_ptr<OutputStream> output,
                     const HttpDownloaderEvent::Callback& callback,
                     const boost::shared_ptr<HttpSessionEmulator>& session, const void* tag);
  HttpDownloaderImpl(boost::asio::any_io_executor executor, const std::shared_ptr<HttpConnectionSettings>& settings,
                     const std::string& url, boost::shared_ptr<OutputStream> output,
                     const HttpDownloaderEvent::Callback& callback,
                     const boost::shared_ptr<HttpSessionEmulator>& session);
  HttpDownloaderImpl(const HttpDownloaderImpl&) = delete;
  HttpDownloaderImpl& operator=(const HttpDownloaderImpl&) = delete;
  ~HttpDownloaderImpl() override;

  // Before Start().
  void SetContent(const std::string& content);
  void SetHeaders(const HttpHeaders& headers);
  void method(boost::beast::http::verb method);
  boost::beast::http::verb method() const;
  void setHttpVersion(int version);
  int getHttpVersion() const;
  // Any string option, for example "interruptOnHeaders" = "1" or "interruptOnFinishRange" = "1024".
  void setOption(const std::string& name, const std::string& value);
  void setBandwidth(std::shared_ptr<HttpBandwidth> bandwidth);
  const void* tag() const;

  // The object must be owned by a boost::shared_ptr.
  void Start();
  void Pause() override;
  void Resume() override;
  void Cancel() override;
  HttpHeaders GetParsedHeaders() const override;
  // "name: value\n" per response field.
  std::string GetHeaders();
  bool canceled() const;
  bool paused() const;
  void close();
  bool doEventNotify(HttpDownloaderEvent::Event event, const boost::system::error_code& ec);

 private:
  struct State;
  void handleOpen(boost::system::error_code ec);
  void handleRead(boost::system::error_code ec, std::size_t n);
  void handleResume(boost::system::error_code ec, std::size_t n, boost::system::error_code timerResult);
  void handleTimeout(boost::system::error_code timerResult);
  void handleCancel(boost::system::error_code timerResult);
  bool handleRedirect(const std::string& currentUrl, const std::string& target);
  void finish(boost::system::error_code ec);
  // Writes the bytes of the last read when the download ends for another reason.
  void keepReceived(std::size_t n);
  void closeUnsafe();
  bool doEventNotifyUnsafe(HttpDownloaderEvent::Event event, const boost::system::error_code& ec);
  std::size_t calculateBufferSize() const;

  std::unique_ptr<State> state_;
};

}  // namespace http
}  // namespace velmora
