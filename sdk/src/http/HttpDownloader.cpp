// The downloader: open through the download stream, events, time-outs, bandwidth waits, pause,
// resume, cancel, body writing through the Content-Encoding decoder.
#include "velmora/http/HttpDownloader.h"

#include "DownloadStream.h"
#include "url_for_log.h"
#include "velmora/core/errors.h"
#include "velmora/core/logger.h"
#include "velmora/http/HttpBandwidth.h"
#include "velmora/http/HttpDecompressor.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/http/HttpSessionEmulator.h"

#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>

namespace velmora {

// Tags are numbers cast to pointers, starting at 1, so they serve only for identity and must not
// be dereferenced. The atomic increment gives concurrent callers different tags.
const void* LoggerTagPool::next() {
  static std::atomic<std::uintptr_t> counter{1};
  return reinterpret_cast<const void*>(counter.fetch_add(1));
}

namespace http {

namespace asio = boost::asio;
namespace bhttp = boost::beast::http;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

const char* HttpDownloaderEvent::name(Event event) {
  switch (event) {
    case Open: return "Open";
    case Download: return "Download";
    case Pause: return "Pause";
    case Redirect: return "Redirect";
    case Finish: return "Finish";
  }
  return "Unknown";
}

namespace {

// Both the size of State::buffer and the ceiling calculateBufferSize clamps to, so a read can't
// run past the array.
constexpr std::size_t readBufferSize = 32768;
// A limit of -1 in the settings: redirects still end (a loop must not run for ever).
constexpr unsigned long long defaultRedirectLimit = 20;

// Boost streams an error_code as category name and number, for example "system:110"; the log lines
// pair this with the message text.
std::string codeText(const error_code& ec) {
  std::ostringstream text;
  text << ec;
  return text.str();
}

// The failure after which the whole open is started again (a server that answered the TLS hello
// with an unexpected record).
bool isRestartableTlsFailure(const error_code& ec) {
  // The value is a packed OpenSSL error only in this category; in another one the macros below
  // would take apart an unrelated number.
  if (ec.category() != asio::error::get_ssl_category()) return false;
  // Going through unsigned int first keeps a negative value from being sign-extended where
  // unsigned long has 64 bits, which would set high bits that OpenSSL never packed.
  const auto value = static_cast<unsigned long>(static_cast<unsigned int>(ec.value()));
  return ERR_GET_LIB(value) == ERR_LIB_SSL && ERR_GET_REASON(value) == SSL_R_UNEXPECTED_RECORD;
}

}  // namespace

// Everything the asynchronous handlers share. Handlers hold the downloader through a shared
// pointer, so this state and its buffer outlive each pending wait or read. stateLock guards the
// flags, the timers and the closing of the stream; eventLock serialises the callback. Where both
// are needed, eventLock is taken first, because a callback may call Pause, Resume or Cancel, which
// lock stateLock.
struct HttpDownloaderImpl::State {
  State(asio::any_io_executor executor_, const std::shared_ptr<HttpConnectionSettings>& settings_, std::string url_,
        boost::shared_ptr<OutputStream> output_, const HttpDownloaderEvent::Callback& callback,
        boost::shared_ptr<HttpSessionEmulator> session_, const void* tag_)
      : executor(executor_),
        stream(DownloadStream::make(executor_, tag_)),
        timeoutTimer(executor_),
        pauseTimer(executor_),
        bandwidthTimer(executor_),
        cancelTimer(executor_),
        restartTimer(executor_),
        settings(settings_),
        url(std::move(url_)),
        output(std::move(output_)),
        event(callback),
        session(std::move(session_)),
        logger("http", "HttpDownloaderImpl", tag_) {}

  asio::any_io_executor executor;
  boost::shared_ptr<DownloadStream> stream;
  asio::steady_timer timeoutTimer, pauseTimer, bandwidthTimer, cancelTimer, restartTimer;
  std::shared_ptr<HttpConnectionSettings> settings;
  std::string url;
  boost::shared_ptr<OutputStream> output;
  // Set once handleOpen has replaced output with a decoder. At the end of the body handleRead then
  // closes output, which checks completeness; an output without a decoder is only flushed.
  bool decoding = false;
  HttpDownloaderEvent event;
  // Recursive because holders call helpers that lock it again: handleRead arms the pause timer
  // through startTimer while it already holds the lock.
  mutable boost::recursive_mutex stateLock;
  // Held while the callback runs, and not recursive: finish() or doEventNotify() called from
  // inside a callback on the same thread would deadlock.
  boost::mutex eventLock;
  bool paused = false;
  bool canceled = false;
  // Set by the first finish: from then on no handler opens, reads, writes or notifies.
  std::atomic<bool> finished{false};
  // A read's bytes not written yet: its completion is awaited, or a pause holds them. A time-out
  // or a cancel then closes the stream and leaves the end to that read, which writes its bytes
  // first; `ended` is the time-out's code for it.
  bool holding = false;
  // Stays empty when a cancel closed the stream; the canceled flag tells the read about that case.
  error_code ended;
  // One buffer for the one read in flight. During a pause it still holds the unwritten bytes, so
  // no new read may start before they are dealt with.
  std::array<char, readBufferSize> buffer{};
  std::int32_t restarts = 0;
  std::shared_ptr<HttpBandwidth> bandwidth;
  // Counts bytes as they came from the stream, before any decoding, so rangeLimit is measured in
  // transferred bytes and not in decoded ones.
  std::int64_t written = 0;
  // Zero or less means no limit.
  std::int64_t rangeLimit = 0;
  bool stopAfterHeaders = false;
  boost::shared_ptr<HttpSessionEmulator> session;
  logger_t<true> logger;

  // Arms a timer; the expiry saturates at the largest time point.
  template <class Handler>
  void startTimer(asio::steady_timer& timer, std::chrono::milliseconds duration, Handler handler) {
    // Timers are not thread-safe, and Cancel or Resume may come from another thread than the
    // handlers.
    boost::lock_guard<boost::recursive_mutex> lock(stateLock);
    const auto now = Clock::now();
    // Compares against the time left on the clock instead of adding first: now +
    // milliseconds::max() would overflow. With that duration the test below holds and the timer
    // gets the largest time point, in effect a wait that only a cancel ends.
    const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now);
    // Setting the expiry also cancels a wait still pending on this timer; its handler then runs
    // with operation_aborted, so handlers must tolerate that code.
    timer.expires_at(duration >= room ? Clock::time_point::max() : now + duration);
    timer.async_wait(std::move(handler));
  }

  // Turns a throwing cancel into a code. Cancelling can't recall a handler already queued, which
  // is one reason the handlers check finished first.
  error_code cancelTimer_(asio::steady_timer& timer) {
    boost::lock_guard<boost::recursive_mutex> lock(stateLock);
    try {
      timer.cancel();
    } catch (const boost::system::system_error& e) {
      return e.code();
    }
    return {};
  }
};

// The settings pointer is dereferenced here and again in Start, so it must not be null. The stream
// and the logger share one tag, which ties their log lines together.
HttpDownloaderImpl::HttpDownloaderImpl(asio::any_io_executor executor,
                                       const std::shared_ptr<HttpConnectionSettings>& settings, const std::string& url,
                                       boost::shared_ptr<OutputStream> output,
                                       const HttpDownloaderEvent::Callback& callback,
                                       const boost::shared_ptr<HttpSessionEmulator>& session, const void* tag)
    : state_(std::make_unique<State>(std::move(executor), settings, url, std::move(output), callback, session, tag)) {
  auto& stream = *state_->stream;
  const HttpProxySettings& proxy = settings->proxy;
  // Both conditions are needed: an enabled proxy without a host counts as no proxy, and the option
  // is then set to false explicitly. Credentials are passed on only when there is a user name.
  if (proxy.enabled && !proxy.host.empty()) {
    stream.setOption("proxy", true);
    stream.setOption("proxy.type", static_cast<int>(proxy.type));
    stream.setOption("proxy.address", proxy.host);
    stream.setOption("proxy.port", proxy.port);
    if (!proxy.user.empty()) {
      stream.setOption("proxy.user", proxy.user);
      stream.setOption("proxy.password", proxy.password);
    }
  } else {
    stream.setOption("proxy", false);
  }
  // A negative setting becomes the default and others pass unchanged: -1 gives 20, 0 gives 0, 5
  // gives 5. Testing the sign before the cast matters, as -1 cast directly would be a huge limit.
  const unsigned long long limit =
      settings->maxRedirects < 0 ? defaultRedirectLimit : static_cast<unsigned long long>(settings->maxRedirects);
  stream.setOption("max_redirects", limit);
}

HttpDownloaderImpl::HttpDownloaderImpl(asio::any_io_executor executor,
                                       const std::shared_ptr<HttpConnectionSettings>& settings, const std::string& url,
                                       boost::shared_ptr<OutputStream> output,
                                       const HttpDownloaderEvent::Callback& callback,
                                       const boost::shared_ptr<HttpSessionEmulator>& session)
    : HttpDownloaderImpl(std::move(executor), settings, url, std::move(output), callback, session,
                         LoggerTagPool::next()) {}

// Defined here, where State is complete; the unique_ptr to it can't be destroyed where State is
// only declared.
HttpDownloaderImpl::~HttpDownloaderImpl() = default;

void HttpDownloaderImpl::SetContent(const std::string& content) { state_->stream->setOption("content", content); }

void HttpDownloaderImpl::SetHeaders(const HttpHeaders& headers) {
  for (const auto& header : headers) state_->stream->addHeader(header.name, header.value);
}

void HttpDownloaderImpl::method(bhttp::verb method) { state_->stream->setOption("method", method); }
bhttp::verb HttpDownloaderImpl::method() const { return state_->stream->getOption("method", bhttp::verb::get); }
void HttpDownloaderImpl::setHttpVersion(int version) { state_->stream->setOption("version", version); }
// 11 is Beast's notation for HTTP/1.1 and applies when no version was set.
int HttpDownloaderImpl::getHttpVersion() const { return state_->stream->getOption("version", 11); }
void HttpDownloaderImpl::setOption(const std::string& name, const std::string& value) {
  state_->stream->setOption(name, value);
}
// The handlers read this pointer without a lock, so set it before Start.
void HttpDownloaderImpl::setBandwidth(std::shared_ptr<HttpBandwidth> bandwidth) { state_->bandwidth = std::move(bandwidth); }
const void* HttpDownloaderImpl::tag() const { return state_->stream->tag(); }

// Arms the timers and starts the open; handleOpen calls it again for a TLS retry, so it must stay
// repeatable. The downloader must already be owned by a shared pointer, or shared_from_this fails.
void HttpDownloaderImpl::Start() {
  auto& s = *state_;
  s.logger.write(log::info, "Start http downloader ", detail::urlForLog(s.url));
  auto self = shared_from_this();
  // Both options are read here once per start, so setOption has to come before Start to have an
  // effect.
  s.rangeLimit = s.stream->getOption<long long>("interruptOnFinishRange", 0);
  s.stopAfterHeaders = s.stream->getOption<bool>("interruptOnHeaders", false);
  if (!DownloadStream::isWellFormedUrl(s.url)) {
    // Posted rather than called, so that the Finish callback never runs inside the caller's own
    // call to Start.
    asio::post(s.executor, [self] { self->finish(make_error_code(boost::system::errc::invalid_argument)); });
    return;
  }
  // The stream belongs to this object's state and stores the redirect handler. A shared pointer in
  // it would form a cycle and keep the downloader alive for ever.
  boost::weak_ptr<HttpDownloaderImpl> weak = self;
  s.stream->onRedirect([weak](const std::string& current, const std::string& target) {
    auto downloader = weak.lock();
    return downloader ? downloader->handleRedirect(current, target) : true;
  });
  // One openTimeout covers the whole asyncOpen, redirects included, since nothing re-arms this
  // timer until the open has completed.
  s.startTimer(s.timeoutTimer, s.settings->openTimeout, [self](error_code ec) { self->handleTimeout(ec); });
  // This wait is not meant to expire: closeUnsafe cancels the timer, and that wakes handleCancel
  // to report the end. When a retry arms it again, the earlier wait also ends, but handleCancel
  // then finds canceled() false and does nothing.
  s.startTimer(s.cancelTimer, std::chrono::milliseconds::max(), [self](error_code ec) { self->handleCancel(ec); });
  s.stream->asyncOpen(s.url, [self](error_code ec) { self->handleOpen(ec); });
}

void HttpDownloaderImpl::handleOpen(error_code ec) {
  auto& s = *state_;
  if (s.finished) {
    // An open that still got through after the end: its connection is closed, nothing is read.
    boost::lock_guard<boost::recursive_mutex> lock(s.stateLock);
    error_code ignored;
    s.stream->close(ignored);
    return;
  }
  s.logger.write(log::trace, aux::format_safe("handleOpen %1%:%2%", codeText(ec), ec.message()));
  // Asio's operation_aborted compares equal to this condition, so an open cut by a close ends here
  // with its own code and without an Open event.
  if (ec == boost::system::errc::operation_canceled) return finish(ec);
  if (canceled()) return finish(asio::error::operation_aborted);
  auto self = shared_from_this();
  if (auto failure = s.cancelTimer_(s.timeoutTimer)) return finish(failure);
  if (isRestartableTlsFailure(ec)) {
    error_code ignored;
    s.stream->close(ignored);
    const auto before = s.restarts++;
    // The counter is compared before its increment and never reset: values 0 to 14 give fifteen
    // retries, half a second apart. The sixteenth such failure falls through and is reported
    // through the Open event.
    if (before < 15) {
      s.startTimer(s.restartTimer, std::chrono::milliseconds(500), [self](error_code timer) {
        if (self->state_->finished) return;
        // closeUnsafe cancels this timer too, so a Cancel or close() during the wait ends the
        // download instead of opening again.
        if (timer == asio::error::operation_aborted) {
          self->state_->logger.write(log::warning, "handleOpen: operation_aborted");
          return self->finish(asio::error::operation_aborted);
        }
        self->state_->logger.write(log::warning, "handleOpen: SSL unexpected record RETRY");
        self->Start();
      });
      return;
    }
  }
  bool goOn;
  {
    // The lock ends with this block because finish() below takes eventLock itself.
    boost::lock_guard<boost::mutex> lock(s.eventLock);
    goOn = doEventNotifyUnsafe(HttpDownloaderEvent::Open, ec);
  }
  if (!goOn) return finish(ec);
  // eof is the code for a normal end, also when the download stops early on request.
  if (s.stopAfterHeaders) return finish(asio::error::eof);
  const auto& fields = s.stream->headers();
  // Several Content-Encoding lines are one list, in order: every layer is undone, and every layer
  // counts toward the decoder's limit.
  const auto encodings = fields.equal_range(bhttp::field::content_encoding);
  if (encodings.first != encodings.second) {
    // Joins the lines with commas: "gzip" and "deflate" on two lines become "gzip,deflate", which
    // create() undoes from the last to the first.
    std::string list;
    for (auto it = encodings.first; it != encodings.second; ++it) {
      if (!list.empty()) list += ',';
      list.append(it->value().data(), it->value().size());
    }
    s.output = HttpDecompressor::create(boost::string_view(list.data(), list.size()), s.output);
    s.decoding = true;
    // create() returns null for an encoding it doesn't know or for too many layers. The output is
    // gone by then, which is acceptable here only because finish() doesn't use it.
    if (!s.output) return finish(asio::error::no_protocol_option);
  }
  // Enters the read loop with no bytes and no error, so pause, cancel and HEAD are handled in one
  // place before the first read.
  handleRead({}, 0);
}

// Sizes a read to about a tenth of a second of the allowed rate, within 512 to 32768 bytes.
// 1,000,000 bits/s is 125,000 bytes/s and gives 12,500; 8,000 bits/s gives 100, raised to 512;
// 10,000,000 bits/s gives 125,000, cut to 32768.
std::size_t HttpDownloaderImpl::calculateBufferSize() const {
  const auto& bandwidth = state_->bandwidth;
  if (!bandwidth) return readBufferSize;
  const double perTenth = bandwidth->getMaxBandwidthBitPerSec() * 0.125 / 10;
  unsigned long long size;
  // Written as a negation so that NaN is caught as well. Converting NaN, a negative or a too large
  // double to an integer is undefined, so these take a big value that the clamp below turns into
  // the full buffer.
  if (!(perTenth >= 0) || perTenth >= 18446744073709551616.0) size = 1ull << 63;
  else size = static_cast<unsigned long long>(perTenth);
  if (size < 512) size = 512;
  if (size > readBufferSize) size = readBufferSize;
  return static_cast<std::size_t>(size);
}

// One turn of the read loop, entered from handleOpen, a completed read, the bandwidth timer and
// handleResume. It settles cancel and pause first, then the result of the last read, then the
// limits, and finally starts the next read, which calls it again.
void HttpDownloaderImpl::handleRead(error_code ec, std::size_t n) {
  auto& s = *state_;
  // A read that completed before the end was handled is dropped, not written.
  if (s.finished) return;
  s.logger.write(log::trace, aux::format_safe("handleRead length=%1%, %2%:%3%", n, codeText(ec), ec.message()));
  error_code ended;
  {
    boost::lock_guard<boost::recursive_mutex> lock(s.stateLock);
    // From here this call answers for the n bytes; a time-out that comes later may finish the
    // download itself.
    s.holding = false;
    ended = s.ended;
  }
  // The time-out's code takes precedence over ec, which would only show that the stream was closed
  // under the read.
  if (ended) {
    keepReceived(n);
    return finish(ended);
  }
  if (ec == boost::system::errc::operation_canceled) {
    keepReceived(n);
    return finish(ec);
  }
  auto self = shared_from_this();
  try {
    s.cancelTimer_(s.timeoutTimer);
    if (canceled()) {
      keepReceived(n);
      return finish(asio::error::operation_aborted);
    }
    if (paused()) {
      bool goOn;
      {
        boost::lock_guard<boost::mutex> lock(s.eventLock);
        goOn = doEventNotifyUnsafe(HttpDownloaderEvent::Pause, {});
      }
      if (!goOn) return finish({});
      {
        // A Resume that came while the notification ran must not be lost: wait only while paused.
        boost::lock_guard<boost::recursive_mutex> lock(s.stateLock);
        if (s.paused) {
          // Without bytes to save there is nothing to wait for, and a time-out or cancel may
          // finish directly.
          s.holding = n > 0;
          // The wait ends when Resume or closeUnsafe cancels the timer. It carries ec and n, so
          // the interrupted turn goes on with the same result. Arming it under the lock that
          // Resume takes leaves no gap in which a resume could be missed.
          s.startTimer(s.pauseTimer, std::chrono::milliseconds::max(),
                       [self, ec, n](error_code timer) { self->handleResume(ec, n, timer); });
          return;
        }
      }
      // The same code a cancelled pause timer delivers, so both ways of resuming look alike to
      // handleResume.
      return handleResume(ec, n, asio::error::operation_aborted);
    }
    if (s.stopAfterHeaders) return finish(asio::error::eof);
    // On the entry from handleOpen n is 0 and ec is empty, so a HEAD request ends here without a
    // read and without an error. A TLS connection dropped without its closing message counts as a
    // normal end.
    if (method() == bhttp::verb::head && n == 0) return finish(isSslShortRead(ec) ? error_code(asio::error::eof) : ec);
    if (ec) {
      // need_buffer is Beast's sign that the supplied buffer is used up while the body goes on, so
      // like eof it is not a failure.
      if (ec != asio::error::eof && ec != bhttp::error::need_buffer) {
        s.logger.write(log::warning, aux::format_safe("handleRead: %1%:%2%", codeText(ec), ec.message()));
        keepReceived(n);
        return finish(ec);
      }
      // A short count means that the output is full. A decoder reports this too: once its sink is
      // full it returns at most n - 1.
      if (s.output->write(n, s.buffer.data()) != n) return finish(errors::make_error_code(errors::errorNotEnoughSpace));
      s.written += static_cast<std::int64_t>(n);
      if (ec == asio::error::eof) {
        // A decoder is finished here: compressed data cut before its end is an error, not a body.
        if (s.decoding) s.output->close();
        s.output->flush();
        return finish(asio::error::eof);
      }
    }
    if (s.bandwidth) {
      // The re-entry from the bandwidth timer passes n = 0, so the same bytes are not counted
      // twice.
      s.bandwidth->notifyReceivedBytes(n);
      if (s.bandwidth->doesExceedBandwidth()) {
        // The timer's code is ignored on purpose: after an expiry or a cancel alike, the checks at
        // the top of handleRead decide how to go on.
        s.startTimer(s.bandwidthTimer, s.settings->limiterTimeout, [self](error_code) { self->handleRead({}, 0); });
        return;
      }
    }
    // Checked between reads, and a read's bytes are not trimmed, so the output can pass the limit:
    // with a limit of 40000 and full reads, 32768 goes on and 65536 stops.
    if (s.rangeLimit > 0 && s.written >= s.rangeLimit) return finish(asio::error::eof);
    // Armed anew for each read, so readTimeout bounds the silence between two reads and not the
    // whole download.
    s.startTimer(s.timeoutTimer, s.settings->readTimeout, [self](error_code timer) { self->handleTimeout(timer); });
    {
      boost::lock_guard<boost::recursive_mutex> lock(s.stateLock);
      // Set before the read starts, so that a time-out or cancel from now on leaves the end to the
      // read's completion.
      s.holding = true;
    }
    s.stream->asyncReadSome(asio::buffer(s.buffer.data(), calculateBufferSize()),
                            [self](error_code ec, std::size_t n) { self->handleRead(ec, n); });
  } catch (const errors::invalid_operation& e) {
    s.logger.write(log::warning, "handleRead: ", boost::diagnostic_information(e));
    finish(errors::make_error_code(errors::errorFileWrite));
  } catch (...) {
    // Decoder errors arrive here as well: gzip data cut before its end makes close() throw, and
    // the download ends with bad_address.
    s.logger.write(log::warning, "handleRead: ", boost::current_exception_diagnostic_information());
    finish(make_error_code(boost::system::errc::bad_address));
  }
}

// Runs when the pause wait ends, for whatever reason. The timer's code is much the same for a
// resume, a cancel and a time-out, so the flags and the state of the stream tell them apart.
void HttpDownloaderImpl::handleResume(error_code ec, std::size_t n, error_code timerResult) {
  auto& s = *state_;
  if (s.finished) return;
  s.logger.write(log::trace, aux::format_safe("handleResume %1%:%2%", codeText(timerResult), timerResult.message()));
  error_code ended;
  {
    boost::lock_guard<boost::recursive_mutex> lock(s.stateLock);
    s.holding = false;
    ended = s.ended;
  }
  if (ended || canceled()) {
    keepReceived(n);
    return finish(ended ? ended : error_code(asio::error::operation_aborted));
  }
  if (s.stream->isOpen()) {
    bool goOn;
    {
      boost::lock_guard<boost::mutex> lock(s.eventLock);
      goOn = doEventNotifyUnsafe(HttpDownloaderEvent::Download, {});
    }
    // Hands the held result back to handleRead, which treats it as if the read had just completed;
    // a new Pause made meanwhile is noticed there.
    if (goOn) return handleRead(ec, n);
    return finish({});
  }
  // The stream was closed with neither a cancel nor a time-out recorded, as close() does.
  keepReceived(n);
  finish(timerResult);
}

// Must run before finish(), so that the bytes are in the output when the Finish callback sees it.
// The output is flushed but not closed, so compressed data cut short by the early end raises no
// error of its own.
void HttpDownloaderImpl::keepReceived(std::size_t n) {
  auto& s = *state_;
  if (n == 0) return;
  // The download ends for another reason: the bytes that arrived before it are the caller's, beside
  // that reason, which a failing output does not replace.
  try {
    const std::size_t taken = s.output->write(n, s.buffer.data());
    if (taken != n) s.logger.write(log::info, aux::format_safe("keepReceived: the output took %1% of %2% bytes", taken, n));
    s.written += static_cast<std::int64_t>(n);
    s.output->flush();
  } catch (...) {
    s.logger.write(log::warning, "keepReceived: ", boost::current_exception_diagnostic_information());
  }
}

// operation_aborted is the ordinary case of a timer cancelled or armed again, not a time-out.
void HttpDownloaderImpl::handleTimeout(error_code timerResult) {
  if (state_->finished || timerResult == asio::error::operation_aborted) return;
  state_->logger.write(log::trace, aux::format_safe("handleTimeout %1%:%2%", codeText(timerResult), timerResult.message()));
  // A cancel already requested wins over the time-out as the reported reason.
  const bool cancel = canceled();
  error_code ignored;
  {
    boost::lock_guard<boost::recursive_mutex> lock(state_->stateLock);
    state_->stream->close(ignored);
    // The read the close cuts, or the pause holding a read's bytes, ends the download with them.
    if (state_->holding) {
      if (!cancel) state_->ended = asio::error::timed_out;
      // Wakes handleResume if a pause holds the bytes. If a read holds them, no pause wait is
      // pending and this does nothing.
      state_->pauseTimer.cancel();
      return;
    }
  }
  finish(cancel ? asio::error::operation_aborted : asio::error::timed_out);
}

// Does nothing unless Cancel was called, since the wait also ends when finish(), close() or a
// restart touches the timer.
void HttpDownloaderImpl::handleCancel(error_code timerResult) {
  if (state_->finished) return;
  state_->logger.write(log::trace, aux::format_safe("handleCancel %1%:%2%", codeText(timerResult), timerResult.message()));
  {
    // A read the cancel cut, or a pause holding a read's bytes, ends the download with them.
    boost::lock_guard<boost::recursive_mutex> lock(state_->stateLock);
    if (state_->holding) return;
  }
  if (canceled()) finish(asio::error::operation_aborted);
}

// Called by the stream during the open; the return value is the callback's answer to the redirect.
bool HttpDownloaderImpl::handleRedirect(const std::string& currentUrl, const std::string& target) {
  auto& s = *state_;
  if (s.finished) return false;
  const std::string newUrl = GetRedirectLocationUrl(currentUrl, target);
  s.logger.write(log::trace, aux::format_safe("handleRedirect %1% -> %2%", detail::urlForLog(currentUrl),
                                              detail::urlForLog(newUrl)));
  bool answer;
  {
    boost::lock_guard<boost::mutex> lock(s.eventLock);
    answer = doEventNotifyUnsafe(HttpDownloaderEvent::Redirect, {});
  }
  if (s.session) {
    // The order matters: the session first takes in this response's headers under the old address,
    // then supplies the headers for the new one. The old cookie header is removed in between, or
    // it would go along to the new address.
    HttpSessionProcessHeaders(s.session, currentUrl, GetParsedHeaders());
    s.stream->removeHeader("cookie");
    for (const auto& header : HttpSessionUpdateHeaders(s.session, newUrl, HttpHeaders()))
      s.stream->addHeader(header.name, header.value);
  }
  return answer;
}

// Ends the download and delivers Finish once: the first call takes the callback away, and a later
// one only logs. Setting finished first makes handlers that the closing below wakes return at
// once.
void HttpDownloaderImpl::finish(error_code ec) {
  auto& s = *state_;
  s.finished = true;
  {
    boost::lock_guard<boost::mutex> lock(s.eventLock);
    if (!s.event.callback) {
      s.logger.write(log::warning, "Try to call notification function after finish");
    } else {
      // Moved to a local, so that whatever the callback captured is released when this block ends.
      HttpDownloaderEvent::Callback callback = std::move(s.event.callback);
      s.event.clear();
      try {
        // The return value has no meaning for Finish, and an exception is swallowed so that the
        // closing below still takes place.
        callback(HttpDownloaderEvent::Finish, ec);
      } catch (...) {
        s.logger.write(log::warning, "doEventNotify: ", boost::current_exception_diagnostic_information());
      }
    }
  }
  boost::lock_guard<boost::recursive_mutex> lock(s.stateLock);
  closeUnsafe();
}

// The caller must hold stateLock. Neither finished nor canceled is set here; the handlers woken by
// the closed stream and the cancelled timers carry the download to its end.
void HttpDownloaderImpl::closeUnsafe() {
  auto& s = *state_;
  s.logger.write(log::trace, "close");
  try {
    error_code ignored;
    s.stream->close(ignored);
    for (auto* timer : {&s.timeoutTimer, &s.pauseTimer, &s.bandwidthTimer, &s.cancelTimer, &s.restartTimer})
      timer->cancel();
  } catch (...) {
    s.logger.write(log::warning, "closeUnsafe: ", boost::current_exception_diagnostic_information());
  }
}

// The caller must hold eventLock. A missing callback or one that throws counts as "go on", so only
// an explicit false stops the download.
bool HttpDownloaderImpl::doEventNotifyUnsafe(HttpDownloaderEvent::Event event, const error_code& ec) {
  auto& s = *state_;
  if (!s.event.callback) {
    s.logger.write(log::warning, "Try to call notification function after finish");
    return true;
  }
  try {
    return s.event.callback(event, ec);
  } catch (...) {
    s.logger.write(log::warning, "doEventNotify: ", boost::current_exception_diagnostic_information());
    return true;
  }
}

bool HttpDownloaderImpl::doEventNotify(HttpDownloaderEvent::Event event, const error_code& ec) {
  boost::lock_guard<boost::mutex> lock(state_->eventLock);
  return doEventNotifyUnsafe(event, ec);
}

void HttpDownloaderImpl::Pause() {
  boost::lock_guard<boost::recursive_mutex> lock(state_->stateLock);
  state_->logger.write(log::info, "pause");
  // Only a request: a read in flight completes first, and handleRead acts on the flag at its next
  // turn.
  state_->paused = true;
}

void HttpDownloaderImpl::Resume() {
  boost::lock_guard<boost::recursive_mutex> lock(state_->stateLock);
  if (!state_->paused) return;
  state_->logger.write(log::info, "resume");
  // Cleared before the timer is cancelled. If handleRead hasn't begun to wait yet, the cancel has
  // no effect, but the cleared flag keeps it from waiting at all.
  state_->paused = false;
  state_->pauseTimer.cancel();
}

// Doesn't call finish() itself: closing wakes the pending handlers, which see the flag, save
// received bytes and report operation_aborted. The flag is never cleared, so a cancelled
// downloader can't be used again.
void HttpDownloaderImpl::Cancel() {
  boost::lock_guard<boost::recursive_mutex> lock(state_->stateLock);
  state_->logger.write(log::info, "cancel");
  state_->canceled = true;
  closeUnsafe();
}

bool HttpDownloaderImpl::canceled() const {
  boost::lock_guard<boost::recursive_mutex> lock(state_->stateLock);
  return state_->canceled;
}

bool HttpDownloaderImpl::paused() const {
  boost::lock_guard<boost::recursive_mutex> lock(state_->stateLock);
  return state_->paused;
}

// Unlike Cancel, this leaves the canceled flag alone, so the woken handlers report their own
// codes.
void HttpDownloaderImpl::close() {
  boost::lock_guard<boost::recursive_mutex> lock(state_->stateLock);
  closeUnsafe();
}

// Returns copies, with a repeated field such as Set-Cookie kept as separate entries.
HttpHeaders HttpDownloaderImpl::GetParsedHeaders() const {
  HttpHeaders headers;
  for (const auto& field : state_->stream->headers())
    headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  return headers;
}

// One "name: value" line per field, each ended by a bare newline; there is no status line.
std::string HttpDownloaderImpl::GetHeaders() {
  std::string text;
  for (const auto& header : GetParsedHeaders()) text += header.name + ": " + header.value + "\n";
  return text;
}

}  // namespace http
}  // namespace velmora
