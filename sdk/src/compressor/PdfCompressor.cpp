// The PDF compressor on qpdf: the source is parsed into memory, every qualifying image XObject
// named in a page's resources is decoded, re-encoded as JPEG and its stream replaced in place (an
// image shared by several pages is done once and stays shared), and the document is written to a
// temporary file beside the output path that is renamed into place when the write succeeded.
#include "velmora/compressor/PdfCompressor.h"

#include "OutputFile.h"
#include "velmora/core/Log2.h"
#include "velmora/core/MakeSharedHelper.h"
#include "velmora/image/JpegCodec.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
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
    return {make_error_code(compressor->perform()), std::move(outputPath)};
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

// The samples after the image's Decode array: each component's 0..255 range is mapped linearly
// onto its [minimum, maximum] pair (both within 0..1 for device colour spaces).
std::string applyDecode(const ImageParameters& p, std::string data, int components) {
  if (p.decode.empty()) return data;
  unsigned char tables[4][256];
  for (int c = 0; c < components; ++c) {
    const double low = p.decode[2 * c], high = p.decode[2 * c + 1];
    for (int v = 0; v < 256; ++v) {
      const double mapped = (low + v * (high - low) / 255.0) * 255.0;
      tables[c][v] = static_cast<unsigned char>(std::lround(std::clamp(mapped, 0.0, 255.0)));
    }
  }
  for (std::size_t i = 0; i < data.size(); ++i) {
    auto& sample = reinterpret_cast<unsigned char&>(data[i]);
    sample = tables[i % static_cast<std::size_t>(components)][sample];
  }
  return data;
}

// Samples of the decoded stream as an image (Decode array applied), or nothing when the numbers do
// not fit the data.
boost::optional<image::Image> readBufferAndCreateImage(const ImageParameters& p, const std::string& stream) {
  const int channels = p.colorSpace == "DeviceGray" ? 1 : 3;
  const int sourceChannels = componentsOf(p.colorSpace);
  if (p.width > INT_MAX / 4 || p.height > INT_MAX) return boost::none;
  const unsigned long long pixels = static_cast<unsigned long long>(p.width) * static_cast<unsigned long long>(p.height);
  if (pixels > (1ULL << 40) / 4) return boost::none;
  if (stream.size() < pixels * sourceChannels) return boost::none;

  const std::string data = applyDecode(p, stream.substr(0, pixels * sourceChannels), sourceChannels);
  std::vector<unsigned char> samples(pixels * channels);
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  if (sourceChannels == 4) {
    for (unsigned long long i = 0; i < pixels; ++i) {
      const double c = in[4 * i], m = in[4 * i + 1], y = in[4 * i + 2], k = in[4 * i + 3];
      samples[3 * i] = static_cast<unsigned char>((255 - c) * (255 - k) / 255);
      samples[3 * i + 1] = static_cast<unsigned char>((255 - m) * (255 - k) / 255);
      samples[3 * i + 2] = static_cast<unsigned char>((255 - y) * (255 - k) / 255);
    }
  } else {
    std::copy(in, in + samples.size(), samples.begin());
  }
  const int width = static_cast<int>(p.width);
  return image::Image(std::move(samples), width, static_cast<int>(p.height), width * channels, channels);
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

    std::string data;
    try {
      auto buffer = object.getStreamData(qpdf_dl_all);
      data.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    } catch (const std::exception& e) {
      // A filter we cannot decode (JPEG 2000, JBIG2, a broken stream): the image stays as it is.
      Log2::write_impl(log::warning, kChannel, std::string("compressXObject: image kept, stream not decodable: ") + e.what());
      return;
    }
    auto decoded = readBufferAndCreateImage(parameters, data);
    if (!decoded) return;

    image::jpeg::Codec codec;
    auto bytes = codec.encode(*decoded, settings.quality);
    object.replaceStreamData(std::string(bytes.begin(), bytes.end()), QPDFObjectHandle::newName("/DCTDecode"),
                             QPDFObjectHandle::newNull());
    dictionary.replaceKey("/ColorSpace",
                          QPDFObjectHandle::newName(decoded->channelsNumber() == 1 ? "/DeviceGray" : "/DeviceRGB"));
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
  return Success;
}

}  // namespace velmora::pdfcompressor
