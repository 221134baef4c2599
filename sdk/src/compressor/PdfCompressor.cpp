// The PDF compressor on qpdf: the source is parsed, every qualifying image XObject named in a
// page's resources is decoded, re-encoded as JPEG and its stream replaced in place (an image shared
// by several pages is done once and stays shared), and the document is written to a temporary file
// beside the output path that is moved into place, never over another file, when the write
// succeeded. An image is decoded straight into the picture the encoder reads, and only when the
// size its dictionary declares is within the decoders' memory limit.
#include "velmora/compressor/PdfCompressor.h"

#include "OutputFile.h"
#include "velmora/core/Log2.h"
#include "velmora/core/MakeSharedHelper.h"
#include "velmora/core/format.h"
#include "velmora/image/CodecBase.h"
#include "velmora/image/JpegCodec.h"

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
    return {make_error_code(result), compressor->outputPath()};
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

// The end of the decoding chain: the decoded samples go straight into the picture that the
// encoder takes, with the Decode array applied and CMYK turned into RGB on the way, so the picture
// is held once, in its final layout. Bytes beyond the declared picture are ignored.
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
    const auto take = static_cast<std::size_t>(std::min<unsigned long long>(length, expected_ - received_));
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

  void finish() override {}

  bool complete() const { return received_ == expected_; }
  int channels() const { return channels_; }
  std::vector<unsigned char> takeSamples() { return std::move(samples_); }

 private:
  const int components_;
  const int channels_;
  const unsigned long long expected_;
  const bool mapped_;
  unsigned long long received_ = 0;
  unsigned char tables_[4][256];
  unsigned char ink_[4] = {};
  std::vector<unsigned char> samples_;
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
// each of them checked, so a full disk or any other write failure ends the job instead of leaving
// a truncated document to be renamed into place. (qpdf's own file output does not report a failed
// final flush.)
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

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  void flush() {
    if (buffer_.empty()) return;
    put(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  void put(const unsigned char* data, std::size_t length) {
    if (!file_.write(data, length)) {
      throw std::runtime_error("cannot write " + file_.temporaryPath() + ": " + std::strerror(errno));
    }
  }

  compressor::detail::OutputFile& file_;
  std::vector<unsigned char> buffer_;
};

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

    std::vector<unsigned char> bytes;
    int channels = 0;
    {
      SampleSink sink(parameters, static_cast<unsigned long long>(parameters.width) *
                                      static_cast<unsigned long long>(parameters.height));
      bool filtered = false;
      bool piped = false;
      try {
        piped = object.pipeStreamData(&sink, &filtered, 0, qpdf_dl_all, false, false);
      } catch (const std::exception& e) {
        Log2::write_impl(log::warning, kChannel,
                         std::string("compressXObject: image kept, stream not decodable: ") + e.what());
        return;
      }
      // A filter we cannot decode (JPEG 2000, JBIG2) or a broken stream: the image stays as it is.
      if (!piped || !filtered) {
        Log2::write_impl(log::warning, kChannel, "compressXObject: image kept, stream not decodable: " +
                                                     object.getObjGen().unparse(' '));
        return;
      }
      if (!sink.complete()) return;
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

  try {
    OutputFilePipeline pipeline(*output);
    QPDFWriter writer(d.pdf);
    writer.setOutputPipeline(&pipeline);
    writer.write();
  } catch (const std::exception& e) {
    Log2::write_impl(log::error, kChannel, std::string("perform: cannot write the output: ") + e.what());
    return CantCopyPdf;
  }
  // The temporary file is flushed to disk and closed, both checked, before it replaces anything.
  if (!output->commit()) {
    Log2::write_impl(log::error, kChannel,
                     std::string("perform: cannot finish the output: ") + std::strerror(errno));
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

}  // namespace velmora::pdfcompressor
