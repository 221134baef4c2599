// HEIC encoding (lossy at a quality, lossless without one) and decoding of HEIC/HEIF input files,
// which the application has no other decoder for.
#pragma once

#include "velmora/image/CodecBase.h"

#include <boost/optional/optional.hpp>

#include <cstddef>
#include <string>

namespace velmora::image::velheif {

// The primary picture of a HEIF file as the file declares it.
struct DeclaredSize {
  int width = 0;
  int height = 0;
  bool alpha = false;
};

class Codec : public CodecBase {
 public:
  // Read from the file's boxes at `path` without decoding anything; nothing when it cannot be
  // read as HEIF.
  static boost::optional<DeclaredSize> declaredSize(const std::string& path);
  // The same for the bytes of a file in memory, which stay the caller's.
  static boost::optional<DeclaredSize> declaredSize(const unsigned char* data, std::size_t size);
  std::vector<unsigned char> encode(const Image& image, boost::optional<int> quality) override;
  // Throws "velheif::Codec::decode: failed to decode image" when the form below returns false.
  Image decode(std::vector<unsigned char> bytes) override;
  // True with `image` replaced by the picture; false, after logging why, with `image` untouched.
  bool decode(std::vector<unsigned char> bytes, Image& image);

 private:
  std::vector<unsigned char> encodeImpl(const Image& image, boost::optional<int> quality);
};

}  // namespace velmora::image::velheif
