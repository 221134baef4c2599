#include "velmora/http/HttpDecompressor.h"

#include "ascii.h"

#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filter/zlib.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <vector>

namespace velmora::http {

namespace detail {

namespace io = boost::iostreams;

// The decoders' output buffer: what one inflate step makes before it is handed on.
constexpr std::size_t decodeBufferSize = 4096;

// One step of the chain: takes bytes and hands what it makes to the next step at once, so that
// nothing decoded waits inside the chain.
class Stage {
 public:
  virtual ~Stage() = default;
  // Returns how many of the n bytes the step took: all of them, unless the output is full.
  virtual std::size_t write(const char* data, std::size_t n) = 0;
  // Checks that the step's data was complete.
  virtual void finish() = 0;
};

// The end of the chain: writes into the output stream given to create().
class stream_sink final : public Stage {
 public:
  explicit stream_sink(boost::shared_ptr<OutputStream> output) : output_(std::move(output)) {}

  std::size_t write(const char* data, std::size_t n) override {
    if (!output_ || n == 0) return n;
    if (full_) return 0;
    // OutputStream takes a mutable pointer; the bytes are the decoder's own buffer.
    const std::size_t taken = output_->write(n, const_cast<char*>(data));
    if (taken < n) full_ = true;
    return taken;
  }
  void finish() override {}
  void flush() {
    if (output_) output_->flush();
  }
  bool full() const { return full_; }

 private:
  boost::shared_ptr<OutputStream> output_;
  bool full_ = false;
};

enum class Encoding { Gzip, Zlib };

// One decoder: zlib's inflate through Boost.Iostreams' zlib filter, in the gzip wrapper (header
// and CRC checked by zlib) or the zlib wrapper. It is driven here with a buffer of our own rather
// than through the filter's write(), which keeps up to a buffer of decoded bytes until its next
// call and cannot stop half-way when the output is full.
class InflateStage final : public Stage {
 public:
  InflateStage(Encoding encoding, Stage* next)
      : encoding_(encoding), decompressor_(params(encoding), static_cast<std::streamsize>(decodeBufferSize)), next_(next) {}

  std::size_t write(const char* data, std::size_t n) override {
    const char* in = data;
    const char* const end = data + n;
    for (;;) {
      if (ended_) {
        if (in == end) break;
        // Bytes after the end of a zlib stream are dropped; after a gzip member another may follow.
        if (encoding_ == Encoding::Zlib) break;
        decompressor_.filter().close();  // resets the decoder for the next member
        ended_ = false;
        started_ = false;
      }
      const char* const before = in;
      char* out = buffer_.data();
      bool more = true;
      try {
        more = decompressor_.filter().filter(in, end, out, buffer_.data() + buffer_.size(), false);
      } catch (const io::zlib_error& e) {
        // zlib's "no progress possible" (all output was taken and no input is left) is no failure.
        if (e.error() != io::zlib::buf_error) fail(e);
      }
      if (in != before) started_ = true;
      ended_ = !more;
      const auto made = static_cast<std::size_t>(out - buffer_.data());
      // A full output stops the decoding here: the bytes that made the refused ones count as not taken.
      if (made > 0 && next_->write(buffer_.data(), made) < made) return static_cast<std::size_t>(before - data);
      if (ended_) continue;
      // A buffer that was not filled means inflate has handed out all it could of the input.
      if (made < buffer_.size() && in == end) break;
      if (made == 0 && in == before) break;  // no progress possible (inflate needs more input)
    }
    return n;
  }

  void finish() override {
    // Everything decodable has gone on in write(); a member or stream begun but not ended was cut.
    if (started_ && !ended_) fail(io::zlib_error(io::zlib::data_error));
  }

 private:
  static io::zlib_params params(Encoding encoding) {
    io::zlib_params p;
    p.window_bits = encoding == Encoding::Gzip ? 15 + 16 : 15;  // +16: zlib reads the gzip wrapper
    return p;
  }

  [[noreturn]] void fail(const io::zlib_error& e) const {
    if (encoding_ == Encoding::Gzip) throw io::gzip_error(e);
    throw e;
  }

  Encoding encoding_;
  io::zlib_decompressor decompressor_;
  Stage* next_;
  std::array<char, decodeBufferSize> buffer_{};
  bool started_ = false;  // the current member or stream has taken input
  bool ended_ = false;    // and reached its end (checksum included)
};

class PipelineStreamImpl final : public OutputStream {
 public:
  // The decoders in the order the data passes them, ending in the output.
  PipelineStreamImpl(const std::vector<Encoding>& encodings, boost::shared_ptr<OutputStream> output)
      : sink_(std::move(output)) {
    Stage* next = &sink_;
    filters_.resize(encodings.size());
    for (std::size_t i = encodings.size(); i-- > 0;) {
      filters_[i] = std::make_unique<InflateStage>(encodings[i], next);
      next = filters_[i].get();
    }
    head_ = next;
  }

  // Decodes and hands on at once. Once the output is full, decoding stops and the count is short
  // (it counts the input whose decoded bytes all went on); every later write takes nothing.
  std::size_t write(std::size_t n, char* data) override {
    if (failure_) std::rethrow_exception(failure_);
    if (finished_ || sink_.full() || n == 0) return 0;
    written_ = true;
    std::size_t taken = 0;
    try {
      taken = head_->write(data, n);
    } catch (...) {
      failure_ = std::current_exception();
      throw;
    }
    return sink_.full() ? std::min(taken, n - 1) : taken;
  }

  // Nothing decoded is held back here (write() hands it on), so this only flushes the output.
  void flush() override {
    if (failure_) std::rethrow_exception(failure_);
    sink_.flush();
  }

  void close() override {
    if (failure_) std::rethrow_exception(failure_);
    if (finished_) return;
    finished_ = true;
    // An empty body has nothing to decode (a HEAD or 204 response); a full output cut the data itself.
    if (!written_ || sink_.full()) return;
    try {
      for (auto& stage : filters_) stage->finish();
    } catch (...) {
      failure_ = std::current_exception();
      throw;
    }
  }

 private:
  stream_sink sink_;
  std::vector<std::unique_ptr<Stage>> filters_;
  Stage* head_ = nullptr;
  std::exception_ptr failure_;
  bool written_ = false;
  bool finished_ = false;
};

constexpr bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~':
      return true;
    default:
      return false;
  }
}

}  // namespace detail

namespace {
constexpr std::size_t maxDecoders = 4;
}  // namespace

boost::shared_ptr<OutputStream> HttpDecompressor::create(const boost::string_view& contentEncoding,
                                                         const boost::shared_ptr<OutputStream>& output) {
  std::vector<detail::Encoding> encodings;
  const std::string_view list(contentEncoding.data(), contentEncoding.size());
  std::size_t i = 0;
  while (i < list.size()) {
    const char c = list[i];
    if (c == ' ' || c == '\t' || c == ',') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < list.size() && detail::isTokenChar(list[end])) ++end;
    const std::string_view token = list.substr(i, end - i);
    if (detail::iequalsAscii(token, "gzip") || detail::iequalsAscii(token, "x-gzip")) {
      encodings.push_back(detail::Encoding::Gzip);
    } else if (detail::iequalsAscii(token, "deflate")) {
      encodings.push_back(detail::Encoding::Zlib);
    } else if (!detail::iequalsAscii(token, "identity")) {
      return {};  // another encoding, or a character that no token may hold (parameters included)
    }
    // Each layer multiplies what a small body can grow into: a longer list is refused like an
    // unknown encoding.
    if (encodings.size() > maxDecoders) return {};
    i = end;
  }
  // The list names the encodings in the order the sender applied them: undo the last one first.
  std::reverse(encodings.begin(), encodings.end());
  return boost::make_shared<detail::PipelineStreamImpl>(encodings, output);
}

}  // namespace velmora::http
