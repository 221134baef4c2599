// The one interface of the engine's codecs and the factory that makes them from a selector.
// Codecs work on whole images in memory and report every failure by throwing.
#pragma once

#include "velmora/image/Image.h"

#include <boost/optional/optional.hpp>

#include <memory>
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
};

}  // namespace velmora::image
