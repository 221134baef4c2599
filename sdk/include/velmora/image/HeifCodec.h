// HEIC encoding (lossy at a quality, lossless without one) and decoding of HEIC/HEIF input files,
// which the application has no other decoder for.
#pragma once

#include "velmora/image/CodecBase.h"

namespace velmora::image::velheif {

class Codec : public CodecBase {
 public:
  std::vector<unsigned char> encode(const Image& image, boost::optional<int> quality) override;
  // Throws "velheif::Codec::decode: failed to decode image" when the form below returns false.
  Image decode(std::vector<unsigned char> bytes) override;
  // True with `image` replaced by the picture; false, after logging why, with `image` untouched.
  bool decode(std::vector<unsigned char> bytes, Image& image);

 private:
  std::vector<unsigned char> encodeImpl(const Image& image, boost::optional<int> quality);
};

}  // namespace velmora::image::velheif
