// JPEG encoding and decoding in memory. The library stays behind the implementation object.
#pragma once

#include "velmora/image/CodecBase.h"

namespace velmora::image::jpeg {

class Codec : public CodecBase {
 public:
  Codec();
  ~Codec() override;

  Image decode(std::vector<unsigned char> bytes) override;
  // Requires a quality; takes grey (1 channel) and RGB (3 channels) images.
  std::vector<unsigned char> encode(const Image& image, boost::optional<int> quality) override;
  // Width and height only: no data, stride and channels number -1.
  Image decodeHeader(const std::vector<unsigned char>& bytes);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::image::jpeg
