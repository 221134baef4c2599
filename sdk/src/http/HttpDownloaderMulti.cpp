// The multi-part downloader: range requests one after the other, folded into file events.
#include "velmora/http/HttpDownloaderMulti.h"

#include "ascii.h"
#include "url_for_log.h"
#include "velmora/core/MakeSharedHelper.h"
#include "velmora/core/errors.h"
#include "velmora/core/format.h"
#include "velmora/core/logger.h"
#include "velmora/http/HttpBandwidth.h"
#include "velmora/http/HttpContentHeaders.h"
#include "velmora/http/HttpError.h"
#include "velmora/http/HttpSessionEmulator.h"
#include "velmora/util/FileStream.h"

#include <boost/asio/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/make_shared.hpp>
#include <boost/optional.hpp>

#include <atomic>
#include <deque>

namespace velmora::http {

using boost::system::error_code;
namespace asio = boost::asio;

namespace {

// With Boost's default rule an error_code with a nonzero value counts as failed, so 206 does too,
// although it is the normal answer to a range request. That is why both tests of ec.failed() below
// make an exception for errorPartialContent.
const error_code errorPartialContent(206, get_http_error_category());
const error_code errorRangeNotSatisfiable(416, get_http_error_category());
const error_code errorFileWrite = errors::make_error_code(errors::errorFileWrite);
const error_code errorNotEnoughSpace = errors::make_error_code(errors::errorNotEnoughSpace);

const char* yesNo(bool value) { return value ? "true" : "false"; }

// N of "Content-Range: bytes */N", the answer of a 416.
boost::optional<unsigned long long> unsatisfiedTotal(const HttpHeaders& headers) {
  const std::string value = headers.GetHeader("Content-Range");
  const auto star = value.find("*/");
  if (star == std::string::npos) return boost::none;
  const std::string digits = value.substr(star + 2);
  if (digits.empty() || digits.find_first_not_of("0123456789 \t") != std::string::npos) return boost::none;
  // Blanks alone pass the character test but make stoull throw, as does a number too large for its
  // type. Both end as none, so the caller sees "total not known" rather than an exception.
  try {
    return std::stoull(digits);
  } catch (...) {
    return boost::none;
  }
}

// What one range download writes into: the shared notifier, but only while this range is the
// token's writer (the current range, its response accepted). A superseded or finished range
// download gets 0 back, so it stops, and its bytes never count.
class RangeOutput : public OutputStream {
 public:
  RangeOutput(boost::shared_ptr<HttpDownloaderMulti::AsyncToken> token, boost::shared_ptr<OutputStream> notifier,
              std::uint64_t range)
      : token_(std::move(token)), notifier_(std::move(notifier)), range_(range) {}
  std::size_t write(std::size_t n, char* data) override { return current() ? notifier_->write(n, data) : 0; }
  void close() override {
    // A close from a range that is no longer the writer would shut the output that the next range
    // still has to append to.
    if (current()) notifier_->close();
  }
  void flush() override {
    if (current()) notifier_->flush();
  }

 private:
  bool current() const {
    boost::recursive_mutex::scoped_lock lock(token_->lock);
    return token_->writer == range_;
  }
  boost::shared_ptr<HttpDownloaderMulti::AsyncToken> token_;
  boost::shared_ptr<OutputStream> notifier_;
  std::uint64_t range_;
};

}  // namespace

std::ostream& operator<<(std::ostream& stream, DownloadFileEvent event) {
  switch (event) {
    case Download: return stream << "Download";
    case DownloadFileEvent::Pause: return stream << "Pause";
    case DownloadFileEvent::Finish: return stream << "Finish";
    case ErrorDownload: return stream << "ErrorDownload";
    case ErrorFile: return stream << "ErrorFile";
    case ErrorNotEnoughSpace: return stream << "ErrorNotEnoughSpace";
    case DownloadFileEvent::Cancel: return stream << "Cancel";
  }
  // A value outside the enumerators is printed as a number, for example "unexpected=42"; the cast
  // makes it print as digits whatever the enum's underlying type.
  return stream << "unexpected=" << static_cast<std::uint16_t>(event);
}

// Everything one download keeps from range to range. Range handling changes it under the token's
// lock; finished and canceled are atomic, and Cancel() reads finished before it takes that lock.
struct HttpDownloaderMulti::State {
  std::atomic<bool> finished{false};
  EventCallback onEvent;
  ProgressCallback onProgress;
  // Shared with every range's callback and output, so the lock and the canceled flag stay usable
  // after the downloader itself is gone.
  boost::shared_ptr<AsyncToken> token;
  HttpApplicationContext context;
  std::string url;
  HttpCookies cookies;
  HttpHeaders headers;
  // Position of the download's first byte in the whole document. The notifier counts from 0, so a
  // document position is always offset plus written bytes.
  unsigned long long offset = 0;
  boost::shared_ptr<OutputStream> output;
  // One notifier serves all ranges, so its count runs on across them. It is dropped when the
  // download ends, and a missing notifier is how onFinishEvent() recognises that.
  boost::shared_ptr<OutputStreamNotifier> notifier;
  boost::shared_ptr<HttpDownloaderImpl> current;
  // Limits a single range, not the whole download: each following range is again given this length
  // from its own start. MaxUint64 means no limit.
  unsigned long long length = MaxUint64;
  // The written count when the current range began; comparing with it at the finish shows whether
  // that range brought anything.
  unsigned long long bytesBefore = 0;
  bool headersProcessed = false;
  bool lastRangeRead = false;
  // True while the current request carries a Range header and its answer has not lacked a valid
  // Content-Range. It decides whether an eof means the end of the document or just the end of a
  // part.
  bool ranged = false;
  bool firstDownloadPending = true;
  // The response is encoded: its bytes on the wire are not the bytes written, so no range resume.
  bool encoded = false;
  // Size of the whole document as told by Content-Range; 0 means not known yet.
  unsigned long long totalSize = 0;
  // Range downloads in a row that added no byte; one that adds bytes sets it back to 0.
  int errorsCount = 0;
  // MaxUint64 means the response announced no size.
  unsigned long long contentSize = MaxUint64;
  std::atomic<bool> canceled{false};
  boost::optional<HttpContentRange> lastContentRange;
  unsigned long long rangeStart = 0;
  unsigned long long rangeEnd = MaxUint64;
  // Number of the current range download (from 1); events of any other are not this download's.
  std::uint64_t range = 0;
  // The caller's callbacks, queued under the token's lock and run by deliver() without it.
  std::deque<boost::function<void()>> outbox;
  const void* tag = nullptr;
  logger_t<true> logger;

  State(const HttpApplicationContext& context, const void* tag)
      : context(context), tag(tag), logger("http", "HttpDownloaderMulti", tag) {}
  unsigned long long written() const { return notifier ? notifier->count() : 0; }
};

HttpDownloaderMulti::HttpDownloaderMulti(const HttpApplicationContext& context, const std::string& url,
                                         const HttpCookies& cookies, const HttpHeaders& headers,
                                         boost::shared_ptr<OutputStream> output, EventCallback onEvent,
                                         ProgressCallback onProgress, unsigned long long offset,
                                         unsigned long long length, const void* tag)
    : state_(std::make_unique<State>(context, tag)) {
  auto& s = *state_;
  s.url = url;
  s.cookies = cookies;
  s.headers = headers;
  s.output = std::move(output);
  s.onEvent = std::move(onEvent);
  s.onProgress = std::move(onProgress);
  s.offset = offset;
  s.length = length;
}

// No weak pointer to this object can be locked any more, so this Cancel() stops the transfer
// without any event reaching the caller.
HttpDownloaderMulti::~HttpDownloaderMulti() { Cancel(); }

boost::shared_ptr<HttpDownloaderMulti> HttpDownloaderMulti::Create(
    const HttpApplicationContext& context, const std::string& url, const HttpCookies& cookies,
    const HttpHeaders& headers, boost::shared_ptr<OutputStream> output, EventCallback onEvent,
    ProgressCallback onProgress, unsigned long long offset, unsigned long long length, const void* tag) {
  // Construction and start are separate steps because Init() calls shared_from_this(), which works
  // only once a shared_ptr owns the object. Start() comes last since it needs the token and the
  // notifier that Init() makes.
  boost::shared_ptr<HttpDownloaderMulti> self = boost::make_shared<MakeSharedHelper<HttpDownloaderMulti>>(
      context, url, cookies, headers, std::move(output), std::move(onEvent), std::move(onProgress), offset, length, tag);
  self->Init();
  self->Start();
  return self;
}

void HttpDownloaderMulti::Init() {
  auto& s = *state_;
  // The token and the notifier belong to this object's state, so a shared pointer inside their
  // callbacks would form a cycle and the downloader would never be destroyed.
  boost::weak_ptr<HttpDownloaderMulti> weak = shared_from_this();
  s.token = boost::make_shared<AsyncToken>();
  s.token->notify = [weak](DownloadFileEvent event) {
    if (auto self = weak.lock()) self->notify(event);
  };
  s.notifier = boost::make_shared<OutputStreamNotifier>(s.token, s.output, [weak](unsigned long long written) {
    if (auto self = weak.lock()) self->onProgress(written);
  });
}

void HttpDownloaderMulti::Start() {
  const auto& s = *state_;
  // Without a length the end stays MaxUint64, the mark for an open range; adding the offset to it
  // would overflow.
  const unsigned long long end = s.length < MaxUint64 ? s.offset + s.length : MaxUint64;
  boost::recursive_mutex::scoped_lock lock(s.token->lock);
  downloadRange(s.offset, end);
}

void HttpDownloaderMulti::Pause() {
  auto& s = *state_;
  boost::recursive_mutex::scoped_lock lock(s.token->lock);
  s.logger.write(log::trace, aux::format_safe("pause %1% downloader", s.current ? "with" : "without"));
  // The Pause event is not sent from here but from onEvent(), once the request itself reports the
  // pause. The local copy keeps the request alive for the call even if s.current is replaced
  // meanwhile.
  if (auto current = s.current) current->Pause();
}

void HttpDownloaderMulti::Resume() {
  auto& s = *state_;
  boost::recursive_mutex::scoped_lock lock(s.token->lock);
  s.logger.write(log::trace, aux::format_safe("resume %1% downloader", s.current ? "with" : "without"));
  if (auto current = s.current) current->Resume();
}

void HttpDownloaderMulti::Cancel() {
  auto& s = *state_;
  // Without a token Init() has not run, so there is no lock to take and no request to stop.
  if (s.finished || !s.token) return;
  boost::recursive_mutex::scoped_lock lock(s.token->lock);
  // The flag is set before the request is cancelled, so whatever event the request sends from then
  // on takes the callback's canceled branch, and the notifier refuses further bytes. The Cancel
  // event reaches the caller through that branch, not from this method.
  s.token->canceled = true;
  s.canceled = true;
  s.logger.write(log::trace, aux::format_safe("cancel %1% downloader", s.current ? "with" : "without"));
  if (s.current) s.current->Cancel();
}

HttpHeaders HttpDownloaderMulti::GetParsedHeaders() const {
  boost::recursive_mutex::scoped_lock lock(state_->token->lock);
  // These are the headers of the latest range request, which may differ from those of the first
  // one; before any request the result is empty.
  return state_->current ? state_->current->GetParsedHeaders() : HttpHeaders();
}

void HttpDownloaderMulti::onProgress(unsigned long long written) {
  auto& s = *state_;
  // Reached from the notifier after a write, with the token's lock already released. With an
  // offset of 1000 and 500 bytes written the position reported is 1500.
  if (s.onProgress) s.onProgress(s.offset + written, s.contentSize);
}

// Called under the token's lock: queued for deliver().
void HttpDownloaderMulti::progressReport() {
  auto& s = *state_;
  if (!s.onProgress) return;
  // The callback and both numbers are copied now, so the report shows the state at this moment
  // even if the next range has begun by the time it runs.
  s.outbox.push_back([report = s.onProgress, position = s.offset + s.written(), size = s.contentSize] {
    report(position, size);
  });
}

// Called under the token's lock: the event is queued for deliver().
void HttpDownloaderMulti::notify(DownloadFileEvent event) {
  auto& s = *state_;
  // Download and Pause may be sent many times. Every other event is final: the first one sets
  // finished, and whatever follows is dropped here, so the caller gets at most one ending.
  if (s.finished) return;
  switch (event) {
    case Download:
    case DownloadFileEvent::Pause:
      break;
    case DownloadFileEvent::Finish:
      // Queued ahead of the Finish event, so the caller learns the final position first. It reads
      // written(), so the notifier must still exist at this point.
      progressReport();
      [[fallthrough]];
    default:
      if (s.finished.exchange(true)) return;
  }
  if (s.onEvent) s.outbox.push_back([callback = s.onEvent, event] { callback(event); });
}

void HttpDownloaderMulti::deliver() {
  auto& s = *state_;
  for (;;) {
    boost::function<void()> next;
    {
      // The lock covers only taking one entry from the queue. A callback may therefore call
      // Pause() or Cancel(), or wait for another thread that needs this lock, without a deadlock.
      boost::recursive_mutex::scoped_lock lock(s.token->lock);
      if (s.outbox.empty()) return;
      next = std::move(s.outbox.front());
      s.outbox.pop_front();
    }
    next();
  }
}

// Starts one request for the bytes from start to end, both included, and makes it the current
// range. The caller must hold the token's lock, as Start() and the request callback do, because
// the range number, the writer and s.current have to change together.
void HttpDownloaderMulti::downloadRange(unsigned long long start, unsigned long long end) {
  auto& s = *state_;
  s.logger.write(log::trace, aux::format_safe("downloadRange %1%-%2%", start, end));
  s.bytesBefore = s.written();
  s.rangeStart = start;
  s.rangeEnd = end;
  // Whether a response reaches the last byte is a fact of that response: a final range that was
  // cut must be asked for again, not refused as already read.
  s.lastRangeRead = false;
  HttpHeaders headers = ApplyCookies(s.context.commonHeaders(), s.cookies);
  headers = HttpSessionUpdateHeaders(s.context.session(), s.url, headers);
  ApplyHeaders(headers, s.headers);
  // A request from 0 with an open end asks for the whole document and carries no Range header.
  // Otherwise 100 and 199 give "bytes=100-199", and 100 with an open end gives "bytes=100-".
  s.ranged = end < MaxUint64 || start != 0;
  if (s.ranged)
    headers.SetHeader("Range", "bytes=" + std::to_string(start) + "-" + (end < MaxUint64 ? std::to_string(end) : ""));
  boost::weak_ptr<HttpDownloaderMulti> weak = shared_from_this();
  auto token = s.token;
  // Raising the number makes the previous request's callback stale, so its late events no longer
  // reach onEvent().
  const std::uint64_t range = ++s.range;
  // Range numbers start at 1, so 0 matches none of them: no range can write until
  // onDownloadEvent() accepts its response.
  token->writer = 0;
  // Holds the downloader weakly, so a running request does not keep it alive, but holds the token
  // strongly, so the lock is valid even after the downloader is gone.
  auto callback = [weak, token, range](HttpDownloaderEvent::Event event, const error_code& ec) -> bool {
    bool answer = false;
    // Declared outside the locked block, so if this is the last reference the downloader is
    // destroyed only after the lock is released.
    boost::shared_ptr<HttpDownloaderMulti> self;
    {
      boost::recursive_mutex::scoped_lock lock(token->lock);
      self = weak.lock();
      if (token->canceled) {
        // May run for several events after a cancel; notify() lets only the first through.
        if (token->notify) token->notify(DownloadFileEvent::Cancel);
      } else if (self && self->state_->range == range) {
        answer = self->onEvent(event, ec);
      }
    }
    // The caller's callbacks run after the lock is released.
    if (self) self->deliver();
    return answer;
  };
  auto output = boost::make_shared<RangeOutput>(token, s.notifier, range);
  auto request = boost::make_shared<HttpDownloaderImpl>(s.context.executor(), s.context.connectionSettings(), s.url,
                                                        output, callback, s.context.session(), s.tag);
  request->method(boost::beast::http::verb::get);
  request->SetHeaders(headers);
  request->setBandwidth(s.context.bandwidth());
  // An open range (to the end of the file) needs no byte limit; end - start + 1 would overflow.
  if (s.ranged && end < MaxUint64) request->setOption("interruptOnFinishRange", std::to_string(end - start + 1));
  // Stored before the request starts, because the event handlers read the response headers through
  // s.current.
  s.current = request;
  request->Start();
}

// Runs under the token's lock, taken by the request callback. The methods it calls take that lock
// again, for example in count(), so the mutex has to be recursive.
bool HttpDownloaderMulti::onEvent(HttpDownloaderEvent::Event event, const error_code& ec) {
  auto& s = *state_;
  s.logger.write(log::trace, aux::format_safe("onEvent '%1%' %2%:%3%", HttpDownloaderEvent::name(event), ec.to_string(),
                                              ec.message()));
  // A 206 and an eof belong to a normal download and are not logged as warnings.
  if (ec.failed() && ec != errorPartialContent && ec != asio::error::eof) {
    std::string line = "HttpDownloaderMulti::onEvent: " + std::string(HttpDownloaderEvent::name(event)) + ": " +
                       ec.to_string() + "(" + ec.message() + ")\t[" + detail::urlForLog(s.url) + "]";
    if (ec == errorRangeNotSatisfiable) {
      line += "\nstart pos: " + std::to_string(s.rangeStart) + "; end pos " + std::to_string(s.rangeEnd) + "\n";
      if (s.lastContentRange)
        line += "last valid range: " + std::to_string(s.lastContentRange->first) + "-" +
                std::to_string(s.lastContentRange->last) + " / " + std::to_string(s.lastContentRange->total);
    }
    s.logger.write(log::warning, line);
  }
  switch (event) {
    case HttpDownloaderEvent::Open:
    case HttpDownloaderEvent::Download:
      return onDownloadEvent(ec);
    case HttpDownloaderEvent::Pause:
      notify(DownloadFileEvent::Pause);
      return true;
    case HttpDownloaderEvent::Redirect:
      return true;
    case HttpDownloaderEvent::Finish:
      return onFinishEvent(ec);
  }
  return false;
}

bool HttpDownloaderMulti::onDownloadEvent(const error_code& ec) {
  auto& s = *state_;
  // The headers were already checked for this range, so later events just report Download.
  // onFinishEvent() clears the flag, which makes the next range go through the whole check again.
  if (s.headersProcessed) {
    notify(Download);
    return true;
  }
  if (s.lastRangeRead || !s.current) return false;
  const HttpHeaders headers = s.current->GetParsedHeaders();
  const HttpContentRange range = GetHttpContentRange(headers);
  s.lastContentRange = range;
  s.contentSize = GetHttpContentSize(headers, MaxUint64);
  s.logger.write(log::trace, aux::format_safe("onDownloadEvent: <range: %1%-%2%(total: %3%, %4%) content size: %5%>",
                                              range.first, range.last, range.total, range.valid ? "valid" : "not valid",
                                              s.contentSize));
  // An answer such as 416 or 404 brings no part of the document. Its headers are still recorded,
  // but the range never becomes the writer, so an error page cannot land in the output.
  const bool bodyFollows = !ec.failed() || ec == errorPartialContent;
  if (bodyFollows && s.ranged) {
    // A ranged request goes on only with the bytes asked for: a whole document (200) or another
    // start would be appended at the wrong place, and the output cannot be rewound.
    if (ec != errorPartialContent || !range.valid || range.first != s.rangeStart) {
      // For example, after a request from 500 an answer of "bytes 0-999/1000" is refused, since
      // its first byte is 0. The ErrorDownload sets finished, and onFinishEvent() later only
      // cleans up.
      s.logger.write(log::warning, aux::format_safe("range %1%- answered with %2% from %3%; the download stops",
                                                    s.rangeStart, ec.to_string(), range.valid ? std::to_string(range.first) : "no range"));
      notify(ErrorDownload);
      return false;
    }
  }
  // Every Content-Encoding line counts: one saying "identity" does not make the others go away.
  for (const auto& header : headers) {
    if (!detail::iequalsAscii(header.name, "Content-Encoding")) continue;
    if (bodyFollows && !header.value.empty() && header.value != "identity") s.encoded = true;
  }
  // With a total of 5000 a range whose last byte is 4999 is the final one, since positions count
  // from 0.
  if (!range.valid) s.ranged = false;
  else if (range.total > 0 && range.last == range.total - 1) s.lastRangeRead = true;
  s.headersProcessed = true;
  if (!bodyFollows) return false;
  // Accepted: from now on this range download's bytes reach the output.
  s.token->writer = s.range;
  // The first accepted response alone sends Download at this point and sets the total; later
  // ranges only fill in a total that is still 0.
  if (s.firstDownloadPending) {
    s.firstDownloadPending = false;
    notify(Download);
    s.totalSize = range.valid ? range.total : 0;
  } else if (s.totalSize == 0 && range.valid) {
    // The first answer was the whole document; a resumed range tells the total.
    s.totalSize = range.total;
  }
  return true;
}

// Decides what the end of one request means for the whole download: a final event, or another
// range from the first byte not yet held. The order of the tests matters, since an earlier one
// takes cases that a later one would also match.
bool HttpDownloaderMulti::onFinishEvent(const error_code& ec) {
  auto& s = *state_;
  s.headersProcessed = false;
  // The ended range loses the right to write before anything else is decided.
  s.token->writer = 0;
  if (!s.notifier) return false;
  const bool eof = ec == asio::error::eof;
  const unsigned long long written = s.written();
  s.logger.write(log::trace,
                 aux::format_safe("onFinishEvent: <stream written bytes: %1%, downloaded bytes: %2%, errors count: %3%, "
                                  "eof: %4%, canceled: %5%, ec: %6%, %7%>",
                                  written, s.bytesBefore, s.errorsCount, yesNo(eof), yesNo(s.canceled), ec.to_string(),
                                  ec.message()));
  // If a range began at 3000 written bytes and the count is still 3000, it brought nothing.
  if (written <= s.bytesBefore) ++s.errorsCount;
  else s.errorsCount = 0;

  // Finish only with every byte the server announced; anything else would leave a short file.
  auto finishChecked = [&](boost::optional<unsigned long long> expected) {
    if (expected && *expected != s.offset + written) {
      s.logger.write(log::warning, aux::format_safe("download ended at %1% of %2% bytes", s.offset + written, *expected));
      notify(ErrorDownload);
    } else {
      notify(DownloadFileEvent::Finish);
    }
  };

  bool ended = true;
  if (s.finished) {
    // Already ended while the response header was checked.
  } else if (ec == asio::error::operation_aborted || s.canceled) {
    notify(DownloadFileEvent::Cancel);
  } else if (ec == boost::system::errc::io_error || ec == errorFileWrite) {
    notify(ErrorFile);
  } else if (ec == errorNotEnoughSpace) {
    notify(ErrorNotEnoughSpace);
  } else if (ec == errorRangeNotSatisfiable) {
    // Nothing after the start: a finish only when the server's total is what is already held.
    const auto total = s.current ? unsatisfiedTotal(s.current->GetParsedHeaders()) : boost::none;
    if (total) finishChecked(total);
    else notify(ErrorDownload);
  } else if (eof && !s.ranged) {
    boost::optional<unsigned long long> expected;
    // The announced size of an encoded response counts bytes on the wire, so it cannot be compared
    // with the decoded bytes written.
    if (!s.encoded && s.contentSize != MaxUint64) expected = s.offset + s.bytesBefore + s.contentSize;
    finishChecked(expected);
  } else if (ec.category() == boost::beast::http::make_error_code(boost::beast::http::error::end_of_stream).category()) {
    // The comparison is by category, so it covers all of Beast's HTTP errors, such as a malformed
    // or incomplete message, and not just end_of_stream.
    notify(ErrorDownload);
  } else if (s.errorsCount > 2) {
    // The third range in a row without a new byte ends the download; this is what keeps a dead
    // server from being asked for ever.
    notify(ErrorDownload);
  } else if (s.encoded) {
    // The decoded bytes written cannot be matched with a range of the encoded document.
    s.logger.write(log::warning, "an encoded response was cut; it cannot be resumed by range");
    notify(ErrorDownload);
  } else {
    // What remains, such as a part that ended or a connection that broke, is continued by another
    // range request.
    ended = false;
  }

  const unsigned long long start = s.offset + written;
  unsigned long long end = s.length < MaxUint64 ? start + s.length : MaxUint64;
  if (s.totalSize != 0 && end < MaxUint64) {
    // Keeps the range inside the document and takes a short remainder along instead of leaving it
    // for another request. With a total of 5000 and an end of 4500 the gap is 500, so the end
    // becomes 4999.
    end = std::min(end, s.totalSize - 1);
    const unsigned long long gap = end > s.totalSize ? end - s.totalSize : s.totalSize - end;
    if (gap <= 1024) end = s.totalSize - 1;
  }
  s.logger.write(log::trace, aux::format_safe("onFinishEvent: <start position: %1% end position: %2% total size: %3% "
                                              "last read: %4%>",
                                              start, end, s.totalSize, yesNo(s.lastRangeRead)));
  // The response reached the last byte of the total and every byte up to it is held: asking for
  // what follows could only bring a 416, or, from a server that ignores an unsatisfiable range, the
  // whole document again, which is not this download's continuation.
  const bool holdsTotal = s.lastRangeRead && s.totalSize != 0 && start >= s.totalSize;
  if (!ended) {
    // With a length set, a start of 5000 in a total of 5000 has its end cut to 4999, below the
    // start. With an open end that never happens, as end stays MaxUint64, and holdsTotal decides.
    if ((end < start && s.lastRangeRead) || holdsTotal) {
      finishChecked(s.totalSize != 0 ? boost::optional<unsigned long long>(s.totalSize) : boost::none);
    } else {
      downloadRange(start, end);
      return true;
    }
  }
  // Comes after the final event, whose progress report still needs the count. From now on
  // written() gives 0 and another finish event is refused at the top.
  s.notifier.reset();
  return true;
}

boost::shared_ptr<HttpDownloader> CreateDownloaderMulti(HttpApplicationContext context, const std::string& url,
                                                        const HttpCookies& cookies, const HttpHeaders& headers,
                                                        boost::shared_ptr<OutputStream> output,
                                                        boost::function<void(DownloadFileEvent)> onEvent,
                                                        boost::function<void(unsigned long long, unsigned long long)> onProgress,
                                                        const void* tag, unsigned long long offset,
                                                        unsigned long long length) {
  return HttpDownloaderMulti::Create(context, url, cookies, headers, std::move(output), std::move(onEvent),
                                     std::move(onProgress), offset, length, tag);
}

boost::shared_ptr<HttpDownloader> CreateDownloaderMulti(HttpApplicationContext context, const std::string& url,
                                                        const HttpCookies& cookies, const HttpHeaders& headers,
                                                        boost::shared_ptr<OutputStream> output,
                                                        boost::function<void(DownloadFileEvent)> onEvent,
                                                        boost::function<void(unsigned long long, unsigned long long)> onProgress,
                                                        unsigned long long offset, unsigned long long length) {
  // Callers without a tag of their own get one from the pool, so the log lines of each download
  // carry a tag.
  return CreateDownloaderMulti(std::move(context), url, cookies, headers, std::move(output), std::move(onEvent),
                               std::move(onProgress), LoggerTagPool::next(), offset, length);
}

boost::shared_ptr<OutputStream> CreateFileStream(const std::string& path, unsigned long long offset) {
  // The downloader never tells its output where to write, so the offset given here has to agree
  // with the one the download starts from.
  return boost::make_shared<FileStreamLazy>(path, offset);
}

}  // namespace velmora::http

namespace velmora {

OutputStreamNotifier::OutputStreamNotifier(boost::shared_ptr<http::HttpDownloaderMulti::AsyncToken> token,
                                           boost::shared_ptr<OutputStream> target,
                                           boost::function<void(unsigned long long)> written)
    : token_(std::move(token)), target_(std::move(target)), written_(std::move(written)) {}

std::size_t OutputStreamNotifier::write(std::size_t n, char* data) {
  unsigned long long counter;
  std::size_t taken;
  {
    boost::recursive_mutex::scoped_lock lock(token_->lock);
    // The canceled test and the write share one lock with Cancel(), so once Cancel() has set the
    // flag no more bytes reach the target.
    if (token_->canceled) return 0;
    taken = target_->write(n, data);
    // Counts what the target took, not what was offered, so a short write cannot make the next
    // range start too far on. The local copy lets the callback run without the lock.
    counter = counter_ += taken;
  }
  // The caller's progress callback runs with no lock held.
  if (counter != 0 && written_) written_(counter);
  return taken;
}

void OutputStreamNotifier::close() {
  boost::recursive_mutex::scoped_lock lock(token_->lock);
  // After a cancel the target gets neither close nor flush from here.
  if (!token_->canceled) target_->close();
}

void OutputStreamNotifier::flush() {
  boost::recursive_mutex::scoped_lock lock(token_->lock);
  if (!token_->canceled) target_->flush();
}

unsigned long long OutputStreamNotifier::count() const {
  boost::recursive_mutex::scoped_lock lock(token_->lock);
  return counter_;
}

}  // namespace velmora
