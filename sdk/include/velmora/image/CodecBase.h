// The one interface of the engine's codecs and the factory that makes them from a selector.
// Codecs work on whole images in memory and report every failure by throwing.
#pragma once

#include "velmora/image/Image.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora::image {

class CodecBase {
 public:
  virtual ~CodecBase() = default;
  virtual Image decode(std::vector<unsigned char> bytes) = 0;
  // `quality` is the engine's 0..100 scale; whether it is required, refused or selects lossy
  // coding depends on the codec.
  virtual std::vector<unsigned char> encode(const Image& image, boost::optional<int> quality) = 0;
};

// Thrown by an encoder when the picture cannot be coded at the quality asked for (the lossy PNG
// quantiser cannot reach it with 256 colours). A higher quality cannot be reached either, so the
// target-size search takes it as a trial that came out too large.
class QualityNotReachable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class SupportedCodecs : int {
  Jpeg = 0,
  Png = 1,
  PngLossy = 2,
  Webp = 3,
  Heif = 4,
};

class CodecFactory {
 public:
  static std::unique_ptr<CodecBase> create(SupportedCodecs codec);

  // The most memory one decoded picture may take. The decoders refuse a larger picture, from its
  // header and before allocating anything for it, so that a small file claiming a huge size
  // cannot exhaust memory. Process-wide, for every decoder of every codec.
  static constexpr std::uint64_t kDefaultDecoderMemoryLimit = std::uint64_t{2} << 30;  // 2 GiB
  static void setDecoderMemoryLimit(std::uint64_t bytes);
  static std::uint64_t decoderMemoryLimit();
  // Throws std::runtime_error "<codec>::decode: picture too large: ..." when a decoded picture of
  // width x height pixels of `bytesPerPixel` bytes would pass the limit.
  static void checkDecodedSize(const char* codec, std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel);
};

}  // namespace velmora::image
