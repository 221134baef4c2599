// WebP encoding, lossy at a quality or lossless without one. There is no WebP decoder.
#pragma once

#include "velmora/image/CodecBase.h"

namespace velmora::image::webp {

class Codec : public CodecBase {
 public:
  Image decode(std::vector<unsigned char> bytes) override;
  std::vector<unsigned char> encode(const Image& image, boost::optional<int> quality) override;
};

}  // namespace velmora::image::webp
