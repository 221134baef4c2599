// Lossy PNG: the picture is reduced to at most 256 colours, then written as an ordinary RGB or
// RGBA PNG, whose deflate stream shrinks with the fewer colours. Decoding is the PNG codec's.
#pragma once

#include "velmora/image/CodecBase.h"

namespace velmora::image::pnglossy {

class Codec : public CodecBase {
 public:
  Codec();
  ~Codec() override;

  Image decode(std::vector<unsigned char> bytes) override;
  // Requires a quality; takes RGB and RGBA images.
  std::vector<unsigned char> encode(const Image& image, boost::optional<int> quality) override;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::image::pnglossy
