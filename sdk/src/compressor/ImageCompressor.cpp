/*
 * Encodes one image into one output file, at a fixed quality, towards a desired size in bytes, or
 * losslessly. The context builds a fresh ImageCompressor for each request; its constructor rejects
 * contradictory settings, and perform() then picks the codec and the mode. For a desired size, a
 * recursive binary search over the quality encodes the image in memory until the result fits, and
 * the chosen bytes go to disk through OutputFile. Saving may change the stored result path, so
 * that path must be read after perform(). Failures while encoding or saving come back as error
 * codes, while invalid settings leave as exceptions.
 */
#include "velmora/compressor/ImageCompressor.h"

#include "OutputFile.h"
#include "velmora/core/Log2.h"
#include "velmora/core/MakeSharedHelper.h"
#include "velmora/core/format.h"
#include "velmora/image/CodecBase.h"

#include <boost/exception/diagnostic_information.hpp>

#include <cerrno>
#include <stdexcept>

namespace velmora::imagecompressor {
namespace {

const char* const kChannel = "ImageCompressor";

class Category : public std::error_category {
 public:
  const char* name() const noexcept override { return "imagecompressor_error"; }
  std::string message(int value) const override {
    switch (value) {
      case Success: return "Success";
      case UnexpectedError: return "Unexpected error";
      case UnreachableDesiredWeight: return "Unreachable desired weight";
      default: return "Unsuported error";
    }
  }
};

bool isLossless(CompressionType type) {
  switch (type) {
    case Lossy: return false;
    case Lossless: return true;
  }
  // Reached when the enum holds a value outside its enumerators, for example after a cast from an
  // integer.
  throw std::runtime_error("isLossless: CompressionType must be lossy or lossless");
}

class ApplicationContextImpl : public ApplicationContext {
 public:
  std::pair<std::error_code, std::string> compress(image::Image image, CompressionSettings settings,
                                                   ImageFormat format, std::string outputPath) override {
    auto compressor = std::make_shared<ImageCompressor>(std::move(image), settings, format, outputPath);
    // Must come before resultFullPath(): if the requested name is taken, saving replaces the
    // stored path, and the caller has to receive the real one.
    const std::error_code code = compressor->perform();
    return {code, compressor->resultFullPath()};
  }

 protected:
  ApplicationContextImpl() = default;
};

}  // namespace

const std::error_category& category() {
  // std::error_code compares categories by address, so all codes must share this one instance.
  // Initialization of a local static is thread-safe.
  static const Category instance;
  return instance;
}

std::error_code make_error_code(Error error) { return {static_cast<int>(error), category()}; }

std::shared_ptr<ApplicationContext> ApplicationContext::create() {
  return std::make_shared<MakeSharedHelper<ApplicationContextImpl>>();
}

ImageCompressor::ImageCompressor(image::Image image, CompressionSettings settings, ImageFormat format,
                                 std::string resultFullPath)
    : image_(std::move(image)), settings_(settings), format_(format), resultFullPath_(std::move(resultFullPath)) {
  // In these checks -1 marks a property that was not set. They read the members because the
  // parameters have already been moved from.
  if (image_.width() == -1) throw std::runtime_error("Cannot create ImageCompressor without image width");
  if (image_.height() == -1) throw std::runtime_error("Cannot create ImageCompressor without image height");
  if (image_.stride() == -1) throw std::runtime_error("Cannot create ImageCompressor without image stride");
  if (image_.channelsNumber() == -1)
    throw std::runtime_error("Cannot create ImageCompressor without image channel number");
  // Lossless allows neither a quality nor a weight; lossy needs at least one of them. perform()
  // relies on this: with both absent it can assume lossless.
  if (isLossless(settings_.type)) {
    if (settings_.quality || settings_.desiredWeight)
      throw std::runtime_error("Cannot create lossless ImageCompressor with quality or desired weight");
  } else {
    if (settings_.quality && *settings_.quality > 100)
      throw std::runtime_error("Cannot create ImageCompressor with quality greater than 100");
    if (!settings_.quality && !settings_.desiredWeight)
      throw std::runtime_error("Cannot create lossy ImageCompressor without quality and desired weight");
  }
  if (resultFullPath_.empty()) throw std::runtime_error("Cannot create ImageCompressor without result fullpath");
}

std::unique_ptr<image::CodecBase> ImageCompressor::createImageCodec() const {
  const bool lossless = isLossless(settings_.type);
  using image::SupportedCodecs;
  switch (format_) {
    case Jpeg:
      if (lossless) throw std::runtime_error("createImageCodec: lossless compression is not supported for Jpeg");
      return image::CodecFactory::create(SupportedCodecs::Jpeg);
    // PNG has a separate codec for each mode. Webp and Heif use one codec for both, and the mode
    // reaches it through the quality argument of encode(), which is none for lossless.
    case Png: return image::CodecFactory::create(lossless ? SupportedCodecs::Png : SupportedCodecs::PngLossy);
    case Webp: return image::CodecFactory::create(SupportedCodecs::Webp);
    case Heif: return image::CodecFactory::create(SupportedCodecs::Heif);
  }
  throw std::runtime_error("createImageCodec: unsupported ImageFormat");
}

std::error_code ImageCompressor::perform() {
  // Stands outside the try block, so an unsupported combination such as lossless Jpeg leaves
  // perform() as an exception, not as an error code.
  const auto codec = createImageCodec();
  const auto logFailure = [] {
    Log2::write_impl(log::error, kChannel,
                     aux::format_safe("perform: encode exception: %1%",
                                      boost::current_exception_diagnostic_information(true)));
  };
  try {
    // A fixed quality takes precedence: if a desired weight is set too, it is ignored.
    if (settings_.quality) {
      Log2::write_impl(log::info, kChannel, aux::format_safe("perform: with %1% quality", *settings_.quality));
      writeToFile(codec->encode(image_, static_cast<int>(*settings_.quality)));
      return Success;
    }
    if (settings_.desiredWeight) {
      Log2::write_impl(log::info, kChannel,
                       aux::format_safe("perform: with %1%B desired weight", *settings_.desiredWeight));
      return compressToDesiredWeightImpl(codec, *settings_.desiredWeight, 25, 0, 100);
    }
    Log2::write_impl(log::info, kChannel, "perform: lossless");
    writeToFile(codec->encode(image_, boost::none));
    return Success;
  } catch (const compressor::detail::OutputWriteError& e) {
    // Has to precede catch (...), so that the code of a failed write, such as a full disk, reaches
    // the caller instead of the general UnexpectedError.
    logFailure();
    return e.code();
  } catch (...) {
    logFailure();
    return UnexpectedError;
  }
}

std::error_code ImageCompressor::compressToDesiredWeight(const std::unique_ptr<image::CodecBase>& codec) {
  return compressToDesiredWeightImpl(codec, settings_.desiredWeight.value_or(0), 25, 0, 100);
}

// Makes one trial encode, then accepts it or recurses with a narrower range. If every trial is too
// small, the qualities run 25, 63, 82, 91, 96, 98, 99, 100, and the search gives up.
std::error_code ImageCompressor::compressToDesiredWeightImpl(const std::unique_ptr<image::CodecBase>& codec,
                                                             unsigned long desiredWeight,
                                                             unsigned long currentQuality,
                                                             unsigned long minQuality, unsigned long maxQuality) {
  Log2::write_impl(log::debug, kChannel,
                   aux::format_safe("compressToDesiredWeightImpl: with %1% currentQuality, %2% minQuality and "
                                    "%3% maxQuality",
                                    currentQuality, minQuality, maxQuality));
  std::vector<unsigned char> bytes;
  // A quality the encoder cannot reach (nor any above it) is a trial that came out too large.
  bool qualityReached = true;
  try {
    bytes = codec->encode(image_, static_cast<int>(currentQuality));
  } catch (const image::QualityNotReachable& e) {
    Log2::write_impl(log::debug, kChannel,
                     aux::format_safe("compressToDesiredWeightImpl: quality %1% not reachable: %2%", currentQuality,
                                      e.what()));
    // bytes stays empty here, so its size of 0 says nothing; the flag makes the trial count as too
    // large.
    qualityReached = false;
  }
  const unsigned long size = bytes.size();

  // The tolerance is a tenth of the target: 50000 bytes accepts 45000 to 55000, both ends
  // included. Targets below 10 truncate to 0 and get 1024 instead.
  unsigned long deviation = static_cast<unsigned long>(static_cast<double>(desiredWeight) * 0.1);
  if (deviation == 0) deviation = 1024;
  // The values are unsigned, so a plain subtraction would wrap around: a target of 5 with
  // deviation 1024 gives a band of 0 to 1029.
  const unsigned long bandLow = deviation > desiredWeight ? 0 : desiredWeight - deviation;
  const unsigned long bandHigh = desiredWeight + deviation;
  const bool tooLarge = !qualityReached || size > bandHigh;
  const bool tooSmall = qualityReached && size < bandLow;
  const bool outside = tooLarge || tooSmall;

  if (outside && currentQuality != 0) {
    unsigned long next;
    // With one quality left the bounds must not move: raising the minimum past 100 would trigger
    // the exception below instead of ending the search normally.
    if (minQuality == maxQuality) {
      next = minQuality;
    } else {
      // A quality that was too small is excluded, while one that was too large stays as the upper
      // bound. After 25, too small gives 26 to 100 and next 63; too large gives 0 to 25 and next
      // 12.
      if (tooSmall) minQuality = currentQuality + 1;
      if (tooLarge) maxQuality = currentQuality;
      if (maxQuality < minQuality)
        throw std::logic_error("newQualityBinarySearch: min value must not be greater than max");
      next = minQuality + static_cast<unsigned long>(static_cast<double>(maxQuality - minQuality) * 0.5);
    }
    // Rounding down or a single remaining quality can select the trial just made. Stopping here
    // prevents endless recursion; this return writes no file.
    if (next == currentQuality) {
      Log2::write_impl(log::warning, kChannel,
                       "compressToDesiredWeightImpl: can't reach the desired weight with permitted deviation");
      return UnreachableDesiredWeight;
    }
    return compressToDesiredWeightImpl(codec, desiredWeight, next, minQuality, maxQuality);
  }

  if (!qualityReached) {
    Log2::write_impl(log::warning, kChannel,
                     "compressToDesiredWeightImpl: can't reach the desired weight even with zero quality");
    return UnreachableDesiredWeight;
  }
  // Reached with a result inside the band or with quality 0. In the second case the file is saved
  // even though UnreachableDesiredWeight is returned.
  writeToFile(bytes);
  if (outside) {
    Log2::write_impl(log::warning, kChannel,
                     "compressToDesiredWeightImpl: can't reach the desired weight even with zero quality");
    return UnreachableDesiredWeight;
  }
  return Success;
}

void ImageCompressor::writeToFile(const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) throw std::runtime_error("ImageCompressor::writeToFile: image is empty");
  std::unique_ptr<compressor::detail::OutputFile> file;
  try {
    // An opening failure carries no system code, so perform() reports it as UnexpectedError,
    // unlike a failure to write or commit.
    file = std::make_unique<compressor::detail::OutputFile>(resultFullPath_);
  } catch (const std::runtime_error&) {
    throw std::runtime_error("ImageCompressor::writeToFile: file opening error");
  }
  if (!file->write(bytes) || !file->commit()) {
    // errno is read before anything else can overwrite it, the removal of the temporary file by
    // OutputFile's destructor included. EIO stands in when no cause was recorded.
    const int error = errno != 0 ? errno : EIO;
    throw compressor::detail::OutputWriteError(error, "ImageCompressor::writeToFile: image saving error");
  }
  // commit() does not replace an existing file but moves on to a free name, so the path is updated
  // for resultFullPath().
  if (file->finalPath() != resultFullPath_) {
    Log2::write_impl(log::warning, kChannel,
                     aux::format_safe("writeToFile: %1% was taken by another file meanwhile, written to %2%",
                                      resultFullPath_, file->finalPath()));
    resultFullPath_ = file->finalPath();
  }
}

}  // namespace velmora::imagecompressor
