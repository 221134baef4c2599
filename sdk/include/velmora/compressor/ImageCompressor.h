// Turns one decoded image into one output file, on the calling thread: the job checks, the codec
// for the output format, a fixed quality, lossless coding, or a search for the quality whose
// output comes closest to a target size. Outcomes are codes of the "imagecompressor_error" category.
#pragma once

#include "velmora/image/Image.h"

#include <boost/optional/optional.hpp>

#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace velmora::image {
class CodecBase;
}

namespace velmora::imagecompressor {

enum ImageFormat : int { Jpeg = 0, Png = 1, Webp = 2, Heif = 3 };

enum CompressionType : int { Lossy = 0, Lossless = 1 };

struct CompressionSettings {
  boost::optional<unsigned long> quality;        // 0..100
  boost::optional<unsigned long> desiredWeight;  // target size of the output file in bytes
  CompressionType type = Lossy;
};

enum Error : int { Success = 0, UnexpectedError = 1, UnreachableDesiredWeight = 2 };

const std::error_category& category();
std::error_code make_error_code(Error error);

class ImageCompressor {
 public:
  // Throws std::runtime_error for an image without its numbers, contradictory settings or an
  // empty path.
  ImageCompressor(image::Image image, CompressionSettings settings, ImageFormat format, std::string resultFullPath);

  // The whole job. Refusals of the codec choice (lossless JPEG, unknown format) throw; everything
  // after the codec is made is reported as a code. A result that could not be written for a reason
  // the system gave (a full disk, a quota, an I/O error) is reported as that errno, a code of
  // std::generic_category().
  std::error_code perform();

  // Puts the bytes at the result path (through a temporary file moved into place; the folders
  // are created). A file that another program put there after the path was chosen is never
  // replaced: the bytes then go to the next free name, which becomes the result path. Throws
  // std::runtime_error on failure, leaving nothing at the result path.
  void writeToFile(const std::vector<unsigned char>& bytes);
  // Where the output is (or would be) written.
  const std::string& resultFullPath() const { return resultFullPath_; }

  std::error_code compressToDesiredWeight(const std::unique_ptr<image::CodecBase>& codec);
  std::error_code compressToDesiredWeightImpl(const std::unique_ptr<image::CodecBase>& codec,
                                              unsigned long desiredWeight, unsigned long currentQuality,
                                              unsigned long minQuality, unsigned long maxQuality);

 private:
  std::unique_ptr<image::CodecBase> createImageCodec() const;

  image::Image image_;
  CompressionSettings settings_;
  ImageFormat format_;
  std::string resultFullPath_;
};

class ApplicationContext {
 public:
  virtual ~ApplicationContext() = default;
  // The outcome and the path of the output: `outputPath`, or the next free name when another
  // program took that path meanwhile.
  virtual std::pair<std::error_code, std::string> compress(image::Image image, CompressionSettings settings,
                                                           ImageFormat format, std::string outputPath) = 0;
  static std::shared_ptr<ApplicationContext> create();
};

}  // namespace velmora::imagecompressor

template <>
struct std::is_error_code_enum<velmora::imagecompressor::Error> : std::true_type {};
