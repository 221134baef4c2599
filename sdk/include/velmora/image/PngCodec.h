// Lossless PNG encoding (8 bits per sample, 1 to 4 channels) and decoding of any PNG to 8-bit
// grey, grey-alpha, RGB or RGBA.
#pragma once

#include "velmora/image/CodecBase.h"

namespace velmora::image::png {

class Codec : public CodecBase {
 public:
  Codec();
  ~Codec() override;

  Image decode(std::vector<unsigned char> bytes) override;
  // Refuses a quality: the output is always lossless.
  std::vector<unsigned char> encode(const Image& image, boost::optional<int> quality) override;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::image::png
