// The PDF compressor on qpdf: the source is parsed, every qualifying image XObject named in a
// page's resources is decoded, re-encoded as JPEG and its stream replaced in place (an image shared
// by several pages is done once and stays shared), and the document is written to a temporary file
// beside the output path that is moved into place, never over another file, when the write
// succeeded. An image is decoded straight into the picture the encoder reads, and only when the
// size its dictionary declares, and for a JPEG what its frame header asks of the decoder, is within
// the decoders' memory limit; a JPEG is decoded by the engine's JPEG reader, which bounds the work
// of its scans. Decoding stops once the picture has its bytes.
#include "velmora/compressor/PdfCompressor.h"

#include "OutputFile.h"
#include "velmora/core/Log2.h"
#include "velmora/core/MakeSharedHelper.h"
#include "velmora/core/format.h"
#include "velmora/image/CodecBase.h"
#include "velmora/image/JpegCodec.h"
#include "velmora/image/JpegDecoder.h"
#include "velmora/image/JpegMarkers.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <boost/filesystem/operations.hpp>
#include <boost/optional/optional.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace velmora::pdfcompressor {
namespace {

const char* const kChannel = "PdfCompressor";

class Category : public std::error_category {
 public:
  const char* name() const noexcept override { return "pdfcompressor_error"; }
  std::string message(int value) const override {
    switch (value) {
      case Success: return "Success";
      case CantCopyPdf: return "Can't copy PDF";
      case CantStartPdfWriter: return "Can't start PDFWriter";
      case CantCreateCopyingContext: return "Can't create copying context";
      case CantCreateParser: return "Can't create parser PDF";
      case UnexpectedError: return "Unexpected error";
      default: return "Unsuported error";
    }
  }
};

class ApplicationContextImpl : public ApplicationContext {
 public:
  std::pair<std::error_code, std::string> compress(CompressionSettings settings, std::string sourcePath,
                                                   std::string outputPath) override {
    auto compressor = std::make_shared<PdfCompressor>(settings, sourcePath, outputPath);
    const Error result = compressor->perform();
    const std::error_code code = compressor->outputError() ? compressor->outputError() : make_error_code(result);
    return {code, compressor->outputPath()};
  }

 protected:
  ApplicationContextImpl() = default;
};

std::string nameWithoutSlash(const std::string& name) { return name.empty() || name[0] != '/' ? name : name.substr(1); }

struct ImageParameters {
  long long width = 0;
  long long height = 0;
  long long bitsPerComponent = 0;
  std::string filter;
  std::string colorSpace;
  bool valid = true;
  // The image's Decode array (minimum and maximum per component), empty when it has none.
  std::vector<double> decode;
};

int componentsOf(const std::string& colorSpace) {
  if (colorSpace == "DeviceGray") return 1;
  return colorSpace == "DeviceCMYK" ? 4 : 3;
}

long long directInteger(QPDFObjectHandle dictionary, const char* key) {
  auto value = dictionary.getKey(key);
  return value.isInteger() && !value.isIndirect() ? value.getIntValue() : 0;
}

std::string getFilter(QPDFObjectHandle dictionary) {
  auto value = dictionary.getKey("/Filter");
  if (value.isName()) return nameWithoutSlash(value.getName());
  std::string joined;
  if (value.isArray()) {
    for (auto& item : value.aitems())
      if (item.isName()) joined += nameWithoutSlash(item.getName());
  }
  return joined;
}

std::string getColorSpace(QPDFObjectHandle dictionary) {
  auto value = dictionary.getKey("/ColorSpace");
  return value.isName() ? nameWithoutSlash(value.getName()) : std::string();
}

ImageParameters getImageParameters(QPDFObjectHandle dictionary) {
  ImageParameters parameters;
  auto subtype = dictionary.getKey("/Subtype");
  if (!subtype.isName() || subtype.isIndirect() || subtype.getName() != "/Image") {
    parameters.valid = false;
    return parameters;
  }
  // Images with a soft mask are never re-encoded.
  if (dictionary.hasKey("/SMask")) {
    parameters.valid = false;
    return parameters;
  }
  parameters.height = directInteger(dictionary, "/Height");
  parameters.width = directInteger(dictionary, "/Width");
  parameters.bitsPerComponent = directInteger(dictionary, "/BitsPerComponent");
  parameters.filter = getFilter(dictionary);
  parameters.colorSpace = getColorSpace(dictionary);
  // A colour-key mask names sample values: re-encoding changes the samples and so which pixels
  // are masked. Such images stay as they are.
  if (dictionary.getKey("/Mask").isArray()) {
    parameters.valid = false;
    return parameters;
  }
  // A Decode array maps the samples before they mean a colour (inverted CMYK JPEGs carry
  // [1 0 1 0 1 0 1 0]); it is applied when the samples are read. One that does not fit the
  // colour space leaves the image as it is.
  auto decode = dictionary.getKey("/Decode");
  if (!decode.isNull()) {
    const int expected = 2 * componentsOf(parameters.colorSpace);
    if (!decode.isArray() || decode.getArrayNItems() != expected) {
      parameters.valid = false;
      return parameters;
    }
    for (auto& item : decode.aitems()) {
      if (!item.isNumber()) {
        parameters.valid = false;
        return parameters;
      }
      parameters.decode.push_back(item.getNumericValue());
    }
  }
  return parameters;
}

bool parametersValid(const ImageParameters& p) {
  return p.valid && p.bitsPerComponent == 8 && p.height > 0 && p.width > 0 && !p.colorSpace.empty();
}

void printer(QPDFObjectHandle dictionary) {
  for (auto& [key, item] : dictionary.ditems()) {
    const std::string name = nameWithoutSlash(key);
    if (item.isInteger()) {
      Log2::write_impl(log::debug, kChannel, name + " " + std::to_string(item.getIntValue()));
    } else if (item.isBool()) {
      Log2::write_impl(log::debug, kChannel, name + " " + std::to_string(item.getBoolValue() ? 1 : 0));
    } else if (item.isName()) {
      Log2::write_impl(log::debug, kChannel, name + " " + nameWithoutSlash(item.getName()));
    } else if (item.isArray()) {
      for (auto& element : item.aitems())
        if (element.isName()) Log2::write_impl(log::debug, kChannel, name + " " + nameWithoutSlash(element.getName()) + " Array");
    } else {
      Log2::write_impl(log::debug, kChannel, name);
    }
  }
}

// Thrown by the pipelines at the end of an image's decoding chain to end the decoding early. qpdf
// takes it for a failed read of the stream; the pipelines' own state tells what happened.
struct StopDecoding : std::runtime_error {
  StopDecoding() : std::runtime_error("image decoding stopped") {}
};

// The end of the decoding chain: the decoded samples go straight into the picture that the
// encoder takes, with the Decode array applied and CMYK turned into RGB on the way, so the picture
// is held once, in its final layout. Once it has the bytes of the declared picture, the first byte
// beyond them stops the decoding: the rest of the stream is never decoded.
class SampleSink : public Pipeline {
 public:
  // `pixels` x the colour space's components is the declared size; the caller has checked it.
  SampleSink(const ImageParameters& p, unsigned long long pixels)
      : Pipeline("image samples", nullptr),
        components_(componentsOf(p.colorSpace)),
        channels_(p.colorSpace == "DeviceGray" ? 1 : 3),
        expected_(pixels * static_cast<unsigned long long>(components_)),
        mapped_(!p.decode.empty()) {
    samples_.resize(pixels * static_cast<unsigned long long>(channels_));
    // Each component's 0..255 range is mapped linearly onto its [minimum, maximum] pair (both
    // within 0..1 for device colour spaces).
    for (int c = 0; c < components_ && mapped_; ++c) {
      const double low = p.decode[2 * c], high = p.decode[2 * c + 1];
      for (int v = 0; v < 256; ++v) {
        const double value = (low + v * (high - low) / 255.0) * 255.0;
        tables_[c][v] = static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 255.0)));
      }
    }
  }

  void write(unsigned char const* data, size_t length) override {
    if (cut_) throw StopDecoding();
    const auto take = static_cast<std::size_t>(std::min<unsigned long long>(length, expected_ - received_));
    store(data, take);
    if (take < length) {
      cut_ = true;
      throw StopDecoding();
    }
  }

  void finish() override {}

  bool complete() const { return received_ == expected_; }
  // Whether the stream held more than the picture, and its decoding was stopped there.
  bool cut() const { return cut_; }
  unsigned long long expected() const { return expected_; }
  int channels() const { return channels_; }
  std::vector<unsigned char> takeSamples() { return std::move(samples_); }

 private:
  void store(unsigned char const* data, std::size_t take) {
    if (components_ != 4 && !mapped_) {
      std::memcpy(samples_.data() + received_, data, take);
      received_ += take;
      return;
    }
    for (std::size_t i = 0; i < take; ++i, ++received_) {
      const int component = static_cast<int>(received_ % static_cast<unsigned long long>(components_));
      const unsigned char sample = mapped_ ? tables_[component][data[i]] : data[i];
      if (components_ != 4) {
        samples_[received_] = sample;
        continue;
      }
      ink_[component] = sample;
      if (component == 3) {
        const double c = ink_[0], m = ink_[1], y = ink_[2], k = ink_[3];
        unsigned char* rgb = samples_.data() + received_ / 4 * 3;
        rgb[0] = static_cast<unsigned char>((255 - c) * (255 - k) / 255);
        rgb[1] = static_cast<unsigned char>((255 - m) * (255 - k) / 255);
        rgb[2] = static_cast<unsigned char>((255 - y) * (255 - k) / 255);
      }
    }
  }

  const int components_;
  const int channels_;
  const unsigned long long expected_;
  const bool mapped_;
  unsigned long long received_ = 0;
  bool cut_ = false;
  unsigned char tables_[4][256];
  unsigned char ink_[4] = {};
  std::vector<unsigned char> samples_;
};

std::uint64_t product(std::initializer_list<std::uint64_t> factors) {
  std::uint64_t result = 1;
  for (auto factor : factors)
    if (__builtin_mul_overflow(result, factor, &result)) return UINT64_MAX;
  return result;
}

// What a JPEG asks of its decoder, from its frame header (SOFn) and the header of its first scan.
struct JpegFrame {
  std::uint64_t width = 0, height = 0, components = 0;
  bool progressive = false;
  // Progressive, or a first scan that carries only some of the components.
  bool multiScan = false;

  // The decoder's picture: a byte per sample; a JPEG in several scans keeps all its coefficients
  // until the last one, two bytes per sample.
  std::uint64_t need() const { return product({width, height, components, multiScan ? 2u : 1u}); }
};

// Stands in front of the JPEG decoder, which holds all of its input and decodes it at the end. It
// follows the marker segments of the data as they pass, as the decoder will read them: when the
// header of the first scan has come, the frame is known, and the memory the decoder will need is
// checked before anything is decoded. The data goes on to the decoder up to the end-of-image
// marker, where the decoding starts; the rest of the stream is never decoded.
class JpegGate : public Pipeline {
 public:
  enum class Outcome {
    Reading,        // the headers are still to come
    Decoding,       // the frame is within the limit, the data goes on to the decoder
    Ended,          // the decoder has had all the data
    NoFrame,        // no frame and scan header where the decoder looks for them
    TooLarge,       // the frame needs more than the limit
    DataTooLarge,   // the data held for the decoder and the picture pass the limit together
    DataTooLong,    // more data than any picture of the frame's size is made of
  };

  // The frame and scan headers are looked for in this many bytes at most; the data of a small
  // frame may be as long.
  static constexpr std::uint64_t kHeaderBytes = std::uint64_t{16} << 20;
  // The data of a larger frame may hold this many bytes for each of its samples: far more than
  // the entropy-coded samples of a picture of any quality take.
  static constexpr std::uint64_t kBytesPerSample = 4;

  JpegGate(Pipeline* decoder, std::uint64_t declared, std::uint64_t limit)
      : Pipeline("JPEG headers", decoder), need_(declared), limit_(limit) {}

  void write(unsigned char const* data, size_t length) override {
    if (length == 0) return;
    if (outcome_ == Outcome::Ended) trailing_ = true;
    if (!open()) throw StopDecoding();
    const std::size_t used = scan(data, length);
    held_ += used;
    if (outcome_ == Outcome::Reading && (ended_ || held_ > kHeaderBytes)) outcome_ = Outcome::NoFrame;
    // The decoder gathers the data whole before it decodes (about twice over while it grows): it
    // counts with the picture.
    if (open() && (held_ > limit_ / 2 || need_ > limit_ - 2 * held_)) outcome_ = Outcome::DataTooLarge;
    if (outcome_ == Outcome::Decoding &&
        held_ > std::max(kHeaderBytes, product({frame_.width, frame_.height, frame_.components, kBytesPerSample})))
      outcome_ = Outcome::DataTooLong;
    if (!open()) throw StopDecoding();
    getNext()->write(data, used);
    if (!ended_) return;
    outcome_ = Outcome::Ended;
    getNext()->finish();
    if (used < length) {
      trailing_ = true;
      throw StopDecoding();
    }
  }

  void finish() override {
    if (outcome_ == Outcome::Reading) outcome_ = Outcome::NoFrame;
    if (outcome_ != Outcome::Decoding) return;
    // The data ended without an end-of-image marker: the decoder gets what there is.
    outcome_ = Outcome::Ended;
    getNext()->finish();
  }

  Outcome outcome() const { return outcome_; }
  const JpegFrame& frame() const { return frame_; }
  // The larger of the declared size and the frame's need, once the frame is known.
  std::uint64_t need() const { return need_; }
  std::uint64_t held() const { return held_; }
  // Whether data came after the end-of-image marker (it was not decoded).
  bool trailing() const { return trailing_; }

 private:
  bool open() const { return outcome_ == Outcome::Reading || outcome_ == Outcome::Decoding; }

  static bool isFrameMarker(unsigned char m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

  // Follows the markers in `data` and returns how many of its bytes belong to the JPEG: all, or
  // up to its end-of-image marker. Stops early when the headers decided against decoding.
  std::size_t scan(unsigned char const* data, std::size_t length) {
    std::size_t i = 0;
    while (i < length && !reader_.finished() && open()) {
      i += reader_.readSegment(data + i, length - i);
      if (reader_.segmentEnded()) segmentRead();
    }
    // The decoder refuses data that does not open with the start-of-image marker.
    if (reader_.notJpeg()) outcome_ = Outcome::NoFrame;
    ended_ = reader_.ended();
    return i;
  }

  void segmentRead() {
    if (outcome_ != Outcome::Reading) return;
    const unsigned char marker = reader_.marker();
    const unsigned char* fields = reader_.fields();
    const std::size_t captured = reader_.fieldCount();
    if (isFrameMarker(marker) && !sawFrame_) {
      // Precision, height, width, number of components. The decoder uses the first frame header.
      sawFrame_ = true;
      if (captured < 6) return;
      frame_.height = static_cast<std::uint64_t>(fields[1]) << 8 | fields[2];
      frame_.width = static_cast<std::uint64_t>(fields[3]) << 8 | fields[4];
      frame_.components = fields[5];
      frame_.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    } else if (marker == 0xDA) {
      // The first scan header: the number of components it carries.
      if (!sawFrame_ || captured < 1) {
        outcome_ = Outcome::NoFrame;
        return;
      }
      frame_.multiScan = frame_.progressive || fields[0] < frame_.components;
      need_ = std::max(need_, frame_.need());
      outcome_ = need_ > limit_ ? Outcome::TooLarge : Outcome::Decoding;
    }
  }

  std::uint64_t need_;
  const std::uint64_t limit_;
  Outcome outcome_ = Outcome::Reading;
  JpegFrame frame_;
  std::uint64_t held_ = 0;
  bool trailing_ = false;
  bool ended_ = false;

  image::jpeg::MarkerReader reader_;
  bool sawFrame_ = false;
};

// The JPEG decoder at the end of the gate: it holds the JPEG data and, at its end, decodes it with
// the engine's JPEG reader, which ends the decoding once the scans pass its bound on their work,
// and hands on the library's samples (grey, RGB, or CMYK as stored) row by row. Damaged scan data
// is filled in as the library does.
class JpegDecoding : public Pipeline {
 public:
  explicit JpegDecoding(Pipeline* next) : Pipeline("JPEG decoder", next) {}

  void write(unsigned char const* data, size_t length) override { data_.insert(data_.end(), data, data + length); }

  void finish() override {
    image::jpeg::Decoder decoder(data_.data(), data_.size());
    try {
      decoder.readHeader();
      decoder.start();
      std::vector<unsigned char> row(decoder.rowBytes());
      while (!decoder.done()) {
        decoder.readRow(row.data());
        getNext()->write(row.data(), row.size());
      }
      decoder.finish();
    } catch (const image::jpeg::ScanWorkExceeded&) {
      scanWorkExceeded_ = true;
      throw;
    }
    getNext()->finish();
  }

  // Whether the decoding ended at the bound on the scans' work.
  bool scanWorkExceeded() const { return scanWorkExceeded_; }

 private:
  std::vector<unsigned char> data_;
  bool scanWorkExceeded_ = false;
};

// The names of a stream's filters, as qpdf reads them; none when qpdf would not filter it.
boost::optional<std::vector<std::string>> filterNames(QPDFObjectHandle dictionary) {
  auto value = dictionary.getKey("/Filter");
  std::vector<std::string> names;
  if (value.isNull()) return names;
  if (value.isName()) return std::vector<std::string>{value.getName()};
  if (!value.isArray()) return boost::none;
  for (auto& item : value.aitems()) {
    if (!item.isName()) return boost::none;
    names.push_back(item.getName());
  }
  return names;
}

// While it lives, the stream's dictionary names only the filters in front of its JPEG filter,
// with their decode parameters, so that qpdf undoes those and hands on the JPEG data. The
// dictionary is put back as it was at the end.
class FrontFilters {
 public:
  FrontFilters(QPDFObjectHandle dictionary, std::size_t count)
      : dictionary_(dictionary),
        hadFilter_(dictionary.hasKey("/Filter")),
        hadParameters_(dictionary.hasKey("/DecodeParms")),
        filter_(dictionary.getKey("/Filter")),
        parameters_(dictionary.getKey("/DecodeParms")) {
    if (count == 0) {
      dictionary.removeKey("/Filter");
      dictionary.removeKey("/DecodeParms");
      return;
    }
    auto front = QPDFObjectHandle::newArray();
    for (std::size_t i = 0; i < count; ++i) front.appendItem(filter_.getArrayItem(static_cast<int>(i)));
    dictionary.replaceKey("/Filter", front);
    // Parameters that are not an array are those of every filter.
    if (parameters_.isArray() && parameters_.getArrayNItems() > 0) {
      auto frontParameters = QPDFObjectHandle::newArray();
      for (std::size_t i = 0; i < count; ++i)
        frontParameters.appendItem(parameters_.getArrayItem(static_cast<int>(i)));
      dictionary.replaceKey("/DecodeParms", frontParameters);
    }
  }

  ~FrontFilters() {
    restore("/Filter", hadFilter_, filter_);
    restore("/DecodeParms", hadParameters_, parameters_);
  }

  FrontFilters(const FrontFilters&) = delete;
  FrontFilters& operator=(const FrontFilters&) = delete;

 private:
  void restore(const char* key, bool had, QPDFObjectHandle value) {
    if (had) {
      dictionary_.replaceKey(key, value);
    } else {
      dictionary_.removeKey(key);
    }
  }

  QPDFObjectHandle dictionary_;
  const bool hadFilter_, hadParameters_;
  QPDFObjectHandle filter_, parameters_;
};

// The size of the image's samples once its filters are undone, from its dictionary alone; none
// when it does not fit in 64 bits.
boost::optional<unsigned long long> declaredDecodedSize(const ImageParameters& p) {
  unsigned long long pixels = 0, bytes = 0;
  if (__builtin_mul_overflow(static_cast<unsigned long long>(p.width), static_cast<unsigned long long>(p.height),
                             &pixels) ||
      __builtin_mul_overflow(pixels, static_cast<unsigned long long>(componentsOf(p.colorSpace)), &bytes))
    return boost::none;
  return bytes;
}

// The end of qpdf's output chain: the document goes to the temporary output file in large writes,
// each of them checked, so a full disk or any other write failure fails the job instead of leaving
// a truncated document to be renamed into place. (qpdf's own file output does not report a failed
// final flush.) A failed write is recorded, not thrown: qpdf finishes its pipelines from
// destructors, where an exception ends the program; the bytes after it are dropped.
class OutputFilePipeline : public Pipeline {
 public:
  explicit OutputFilePipeline(compressor::detail::OutputFile& file) : Pipeline("output file", nullptr), file_(file) {
    buffer_.reserve(kBufferSize);
  }

  void write(unsigned char const* data, size_t length) override {
    if (buffer_.size() + length > kBufferSize) flush();
    if (length >= kBufferSize) {
      put(data, length);
    } else {
      buffer_.insert(buffer_.end(), data, data + length);
    }
  }

  void finish() override { flush(); }

  // The errno of the first failed write; 0 while every write went through.
  int error() const { return error_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  void flush() {
    if (buffer_.empty()) return;
    put(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  void put(const unsigned char* data, std::size_t length) {
    if (error_ == 0 && !file_.write(data, length)) error_ = errno != 0 ? errno : EIO;
  }

  compressor::detail::OutputFile& file_;
  std::vector<unsigned char> buffer_;
  int error_ = 0;
};

// Counts the decoded bytes that pass and stops the decoding once they pass the budget.
class BudgetSink : public Pipeline {
 public:
  explicit BudgetSink(std::uint64_t budget) : Pipeline("recompression budget", nullptr), budget_(budget) {}

  void write(unsigned char const*, size_t length) override {
    used_ += length;
    if (used_ > budget_) throw StopDecoding();
  }

  void finish() override {}

  std::uint64_t used() const { return used_; }
  bool over() const { return used_ > budget_; }

 private:
  const std::uint64_t budget_;
  std::uint64_t used_ = 0;
};

// qpdf's writer decodes the streams whose filters are general-purpose ones (but for a lone
// FlateDecode) and compresses them again as one FlateDecode. So that a stream that inflates to
// gigabytes cannot hold it, each such stream is decoded here first against what is left of a
// budget for the whole document; one that passes it is written as it is, and so is every stream
// after the budget is spent.
void limitRecompression(QPDF& pdf) {
  static constexpr std::uint64_t kBudget = std::uint64_t{256} << 20;
  static const std::set<std::string> general = {"/FlateDecode", "/Fl",  "/LZWDecode",      "/LZW",
                                                "/ASCIIHexDecode", "/AHx", "/ASCII85Decode", "/A85"};
  std::uint64_t left = kBudget;
  std::size_t kept = 0;
  for (auto& object : pdf.getAllObjects()) {
    if (!object.isStream() || object.isDataModified()) continue;
    const auto names = filterNames(object.getDict());
    const bool loneFlate = names && names->size() == 1 && (names->front() == "/FlateDecode" || names->front() == "/Fl");
    if (!names || names->empty() || loneFlate ||
        !std::all_of(names->begin(), names->end(), [](const std::string& name) { return general.count(name) > 0; }))
      continue;  // not decoded by the writer
    BudgetSink sink(left);
    try {
      bool filtered = false;
      if (left > 0) object.pipeStreamData(&sink, &filtered, 0, qpdf_dl_generalized, true, false);
    } catch (const std::exception&) {
      // The writer meets the same failure and copies the stream as it is.
    }
    if (left == 0 || sink.over()) {
      object.setFilterOnWrite(false);
      ++kept;
    }
    left -= std::min(left, sink.used());
  }
  if (kept > 0) {
    Log2::write_impl(log::info, kChannel,
                     aux::format_safe("limitRecompression: %1% stream(s) written as they are, past the %2% decoded bytes "
                                      "the writer may compress again",
                                      kept, kBudget));
  }
}

bool samePath(const std::string& a, const std::string& b) {
  boost::system::error_code ec;
  return boost::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

const std::error_category& category() {
  static const Category instance;
  return instance;
}

std::error_code make_error_code(Error error) { return {static_cast<int>(error), category()}; }

std::shared_ptr<ApplicationContext> ApplicationContext::create() {
  return std::make_shared<MakeSharedHelper<ApplicationContextImpl>>();
}

struct PdfCompressor::Impl {
  CompressionSettings settings;
  std::string sourcePath;
  std::string outputPath;
  std::error_code outputError;
  QPDF pdf;
  std::vector<QPDFObjectHandle> references;  // in page order, each object once

  void parsePage(QPDFPageObjectHelper& page, std::set<QPDFObjGen>& seen) {
    auto resources = page.getObjectHandle().getKey("/Resources");
    if (!resources.isDictionary()) return;
    auto xobjects = resources.getKey("/XObject");
    if (!xobjects.isDictionary()) return;
    for (auto& [name, value] : xobjects.ditems()) {
      if (value.isIndirect() && seen.insert(value.getObjGen()).second) references.push_back(value);
    }
  }

  // Decodes the stream into `pipeline`; false, logged, when qpdf failed outright.
  static bool pipe(QPDFObjectHandle& object, Pipeline* pipeline, bool& piped, bool& filtered) {
    try {
      piped = object.pipeStreamData(pipeline, &filtered, 0, qpdf_dl_all, false, false);
    } catch (const std::exception& e) {
      Log2::write_impl(log::warning, kChannel,
                       std::string("compressXObject: image kept, stream not decodable: ") + e.what());
      return false;
    }
    return true;
  }

  // What the JPEG's headers, and the work of its scans, decided; false, logged, when the image is
  // kept for them.
  static bool keepsWithinLimit(const JpegGate& gate, const JpegDecoding& decoder, const std::string& id,
                               std::uint64_t limit) {
    const JpegFrame& frame = gate.frame();
    if (decoder.scanWorkExceeded()) {
      Log2::write_impl(log::warning, kChannel,
                       aux::format_safe("compressXObject: image %1% kept, the scans of its JPEG read more than %2% "
                                        "times the blocks of its frame of %3% x %4% pixels",
                                        id, image::jpeg::kMaxFramePasses, frame.width, frame.height));
      return false;
    }
    switch (gate.outcome()) {
      case JpegGate::Outcome::TooLarge:
        // The declared size was within the limit: the frame is what passes it.
        Log2::write_impl(
            log::warning, kChannel,
            aux::format_safe("compressXObject: image %1% kept, %2% x %3% pixels of %4% component(s) in a%5% JPEG "
                             "need %6% bytes, more than the limit of %7%",
                             id, frame.width, frame.height, frame.components,
                             frame.progressive ? " progressive" : frame.multiScan ? " multi-scan" : "",
                             frame.need() == UINT64_MAX ? std::string("more than 2^64") : std::to_string(frame.need()),
                             limit));
        return false;
      case JpegGate::Outcome::DataTooLarge:
        Log2::write_impl(log::warning, kChannel,
                         aux::format_safe("compressXObject: image %1% kept, its JPEG data (%2% bytes so far, held "
                                          "twice) and its picture (%3% bytes) need more than the limit of %4%",
                                          id, gate.held(), gate.need(), limit));
        return false;
      case JpegGate::Outcome::DataTooLong:
        Log2::write_impl(log::warning, kChannel,
                         aux::format_safe("compressXObject: image %1% kept, its JPEG data passed %2% bytes without an "
                                          "end, more than a frame of %3% x %4% pixels of %5% component(s) is made of",
                                          id, gate.held(), frame.width, frame.height, frame.components));
        return false;
      case JpegGate::Outcome::NoFrame:
        Log2::write_impl(log::warning, kChannel,
                         aux::format_safe("compressXObject: image %1% kept, no JPEG frame and scan header in its first "
                                          "%2% bytes",
                                          id, gate.held()));
        return false;
      default:
        return true;
    }
  }

  void compressXObject(QPDFObjectHandle& object) {
    if (!object.isStream()) return;
    auto dictionary = object.getDict();
    printer(dictionary);
    const auto parameters = getImageParameters(dictionary);
    if (!parametersValid(parameters)) return;

    // The declared size decides before anything is decoded: a picture above the decoders' memory
    // limit stays as it is.
    const auto size = declaredDecodedSize(parameters);
    const std::uint64_t limit = image::CodecFactory::decoderMemoryLimit();
    if (!size || *size > limit || parameters.width > INT_MAX / 4 || parameters.height > INT_MAX) {
      Log2::write_impl(log::warning, kChannel,
                       aux::format_safe("compressXObject: image %1% kept, %2% x %3% pixels of %4% need %5% bytes, more "
                                        "than the limit of %6%",
                                        object.getObjGen().unparse(' '), parameters.width, parameters.height,
                                        parameters.colorSpace, size ? std::to_string(*size) : std::string("more than 2^64"),
                                        limit));
      return;
    }

    const std::string id = object.getObjGen().unparse(' ');
    std::vector<unsigned char> bytes;
    int channels = 0;
    {
      const unsigned long long pixels =
          static_cast<unsigned long long>(parameters.width) * static_cast<unsigned long long>(parameters.height);
      SampleSink sink(parameters, pixels);
      bool filtered = false;
      bool piped = false;
      bool trailing = false;
      const auto filters = filterNames(dictionary);
      const auto isJpeg = [](const std::string& name) { return name == "/DCTDecode" || name == "/DCT"; };
      const auto jpeg = filters ? std::find_if(filters->begin(), filters->end(), isJpeg)
                                : std::vector<std::string>::const_iterator();
      if (filters && jpeg != filters->end()) {
        // A JPEG is decoded at the size of its own frame header, whatever the dictionary says:
        // the frame decides too, before anything is decoded.
        const auto front = static_cast<std::size_t>(jpeg - filters->begin());
        auto parms = dictionary.getKey("/DecodeParms");
        if (front + 1 != filters->size() ||
            (parms.isArray() && parms.getArrayNItems() > 0 &&
             static_cast<std::size_t>(parms.getArrayNItems()) != filters->size())) {
          Log2::write_impl(log::warning, kChannel, "compressXObject: image kept, stream not decodable: " + id);
          return;
        }
        JpegDecoding decoder(&sink);
        JpegGate gate(&decoder, *size, limit);
        {
          FrontFilters undo(dictionary, front);
          if (!pipe(object, &gate, piped, filtered)) return;
        }
        if (!keepsWithinLimit(gate, decoder, id, limit)) return;
        trailing = gate.trailing();
      } else if (!pipe(object, &sink, piped, filtered)) {
        return;
      }
      const bool stopped = sink.cut() || trailing;
      // A filter we cannot decode (JPEG 2000, JBIG2) or a broken stream: the image stays as it is.
      // Once the picture had its bytes, what the stream holds beyond them does not matter.
      if (!stopped && (!piped || !filtered)) {
        Log2::write_impl(log::warning, kChannel, "compressXObject: image kept, stream not decodable: " + id);
        return;
      }
      if (!sink.complete()) return;
      if (stopped) {
        Log2::write_impl(log::info, kChannel,
                         aux::format_safe("compressXObject: image %1%: decoding stopped once its %2% bytes had come, "
                                          "the rest of its stream is not decoded",
                                          id, sink.expected()));
      }
      channels = sink.channels();
      const int width = static_cast<int>(parameters.width);
      const image::Image decoded(sink.takeSamples(), width, static_cast<int>(parameters.height), width * channels,
                                 channels);
      image::jpeg::Codec codec;
      bytes = codec.encode(decoded, settings.quality);
    }
    // The new stream reads the encoded bytes when the document is written; they are not copied.
    auto encoded = std::make_shared<std::vector<unsigned char>>(std::move(bytes));
    object.replaceStreamData(
        [encoded](Pipeline* pipeline) {
          pipeline->write(encoded->data(), encoded->size());
          pipeline->finish();
        },
        QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
    dictionary.replaceKey("/ColorSpace", QPDFObjectHandle::newName(channels == 1 ? "/DeviceGray" : "/DeviceRGB"));
    dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    // The Decode array was applied to the samples that were re-encoded.
    dictionary.removeKey("/Decode");
  }
};

PdfCompressor::PdfCompressor(CompressionSettings settings, std::string sourcePath, std::string outputPath)
    : impl_(std::make_unique<Impl>()) {
  impl_->settings = settings;
  impl_->sourcePath = std::move(sourcePath);
  impl_->outputPath = std::move(outputPath);
}

PdfCompressor::~PdfCompressor() = default;

Error PdfCompressor::perform() {
  auto& d = *impl_;
  // The output is started first; the source is never the file that gets replaced.
  if (d.outputPath.empty() || samePath(d.sourcePath, d.outputPath)) return CantStartPdfWriter;
  std::unique_ptr<compressor::detail::OutputFile> output;
  try {
    output = std::make_unique<compressor::detail::OutputFile>(d.outputPath);
  } catch (const std::runtime_error&) {
    return CantStartPdfWriter;
  }

  if (FILE* probe = std::fopen(d.sourcePath.c_str(), "rb")) {
    std::fclose(probe);
  } else {
    return CantCreateCopyingContext;
  }
  std::vector<QPDFPageObjectHelper> pages;
  try {
    d.pdf.setSuppressWarnings(true);
    d.pdf.processFile(d.sourcePath.c_str());
    pages = QPDFPageDocumentHelper(d.pdf).getAllPages();
  } catch (const QPDFExc& e) {
    Log2::write_impl(log::error, kChannel, std::string("perform: cannot read the source: ") + e.what());
    return e.getErrorCode() == qpdf_e_system ? CantCreateCopyingContext : CantCreateParser;
  } catch (const std::exception& e) {
    Log2::write_impl(log::error, kChannel, std::string("perform: cannot read the source: ") + e.what());
    return CantCreateParser;
  }

  std::set<QPDFObjGen> seen;
  for (auto& page : pages) d.parsePage(page, seen);
  for (auto& reference : d.references) d.compressXObject(reference);
  limitRecompression(d.pdf);

  OutputFilePipeline pipeline(*output);
  try {
    QPDFWriter writer(d.pdf);
    writer.setOutputPipeline(&pipeline);
    writer.write();
  } catch (const std::exception& e) {
    Log2::write_impl(log::error, kChannel, std::string("perform: cannot write the output: ") + e.what());
    return CantCopyPdf;
  }
  if (pipeline.error() != 0) {
    d.outputError = std::error_code(pipeline.error(), std::generic_category());
    Log2::write_impl(log::error, kChannel, "perform: cannot write the output: cannot write " +
                                               output->temporaryPath() + ": " + d.outputError.message());
    return CantCopyPdf;
  }
  // The temporary file is flushed to disk and closed, both checked, before it replaces anything.
  if (!output->commit()) {
    d.outputError = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    Log2::write_impl(log::error, kChannel,
                     std::string("perform: cannot finish the output: ") + d.outputError.message());
    return CantCopyPdf;
  }
  if (output->finalPath() != d.outputPath) {
    Log2::write_impl(log::warning, kChannel,
                     aux::format_safe("perform: %1% was taken by another file meanwhile, written to %2%", d.outputPath,
                                      output->finalPath()));
    d.outputPath = output->finalPath();
  }
  return Success;
}

const std::string& PdfCompressor::outputPath() const { return impl_->outputPath; }

const std::error_code& PdfCompressor::outputError() const { return impl_->outputError; }

}  // namespace velmora::pdfcompressor
