#include "velmora/http/HttpDecompressor.h"

#include "ascii.h"

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filter/zlib.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <exception>
#include <memory>
#include <type_traits>
#include <vector>

namespace velmora::http {

namespace detail {

namespace io = boost::iostreams;

// One step of the chain: takes bytes and hands what it makes to the next step.
class Stage {
 public:
  virtual ~Stage() = default;
  virtual void write(const char* data, std::streamsize n) = 0;
  // Pushes out what the step still holds and checks that its data was complete.
  virtual void finish() = 0;
};

// The end of the chain: writes into the output stream given to create().
class stream_sink final : public Stage {
 public:
  explicit stream_sink(boost::shared_ptr<OutputStream> output) : output_(std::move(output)) {}

  void write(const char* data, std::streamsize n) override {
    if (!output_ || n <= 0) return;
    const auto size = static_cast<std::size_t>(n);
    // OutputStream takes a mutable pointer; the bytes are the decoder's own buffer.
    if (output_->write(size, const_cast<char*>(data)) < size) full_ = true;
  }
  void finish() override {}
  bool full() const { return full_; }

 private:
  boost::shared_ptr<OutputStream> output_;
  bool full_ = false;
};

// A Boost.Iostreams sink over the next step.
struct NextStage {
  using char_type = char;
  using category = io::sink_tag;
  Stage* next;
  std::streamsize write(const char* data, std::streamsize n) {
    next->write(data, n);
    return n;
  }
};

template <class Filter>
class FilterStage final : public Stage {
 public:
  FilterStage(Filter filter, Stage* next) : filter_(std::move(filter)), next_(next) {}

  void write(const char* data, std::streamsize n) override {
    NextStage sink{next_};
    while (n > 0) {
      const std::streamsize used = filter_.write(sink, data, n);
      if (used <= 0) break;  // bytes after the end of the compressed data are dropped
      data += used;
      n -= used;
    }
  }

  void finish() override {
    if constexpr (std::is_same_v<Filter, io::zlib_decompressor>) {
      // Closing resets the decoder: ask before whether it saw the end of the compressed data.
      if (!filter_.eof()) throw io::zlib_error(io::zlib::data_error);
    }
    NextStage sink{next_};
    filter_.close(sink, std::ios_base::out);
  }

 private:
  Filter filter_;
  Stage* next_;
};

enum class Encoding { Gzip, Zlib };

class PipelineStreamImpl final : public OutputStream {
 public:
  // The decoders in the order the data passes them, ending in the output.
  PipelineStreamImpl(const std::vector<Encoding>& encodings, boost::shared_ptr<OutputStream> output)
      : sink_(std::move(output)) {
    Stage* next = &sink_;
    filters_.resize(encodings.size());
    for (std::size_t i = encodings.size(); i-- > 0;) {
      if (encodings[i] == Encoding::Gzip) {
        filters_[i] = std::make_unique<FilterStage<io::gzip_decompressor>>(io::gzip_decompressor(15, 4096), next);
      } else {
        io::zlib_params params;
        params.window_bits = 15;
        filters_[i] = std::make_unique<FilterStage<io::zlib_decompressor>>(io::zlib_decompressor(params, 4096), next);
      }
      next = filters_[i].get();
    }
    head_ = next;
  }

  std::size_t write(std::size_t n, char* data) override {
    if (failure_) std::rethrow_exception(failure_);
    if (finished_ || sink_.full() || n == 0) return 0;
    written_ = true;
    try {
      head_->write(data, static_cast<std::streamsize>(n));
    } catch (...) {
      failure_ = std::current_exception();
      throw;
    }
    return sink_.full() ? 0 : n;
  }

  // Every byte written has gone into the decoders; what they made of it has reached the output,
  // except the part of a member still being decoded.
  void flush() override {
    if (failure_) std::rethrow_exception(failure_);
  }

  void close() override {
    if (failure_) std::rethrow_exception(failure_);
    if (finished_) return;
    finished_ = true;
    if (!written_) return;  // an empty body has nothing to decode (a HEAD or 204 response)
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
    i = end;
  }
  // The list names the encodings in the order the sender applied them: undo the last one first.
  std::reverse(encodings.begin(), encodings.end());
  return boost::make_shared<detail::PipelineStreamImpl>(encodings, output);
}

}  // namespace velmora::http
