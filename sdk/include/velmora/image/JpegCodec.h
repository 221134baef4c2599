// JPEG encoding and decoding in memory. The library stays behind the implementation object.
#pragma once

#include "velmora/image/CodecBase.h"

namespace velmora::image::jpeg {

class Codec : public CodecBase {
 public:
  Codec();
  ~Codec() override;

  // Grey files give 1 channel, colour files 3; CMYK and YCCK files are converted to RGB (3
  // channels), the inverted inks of files with an Adobe marker included. Refuses pictures larger
  // than the factory's decoder memory limit, damaged scan data, and files whose scans would read
  // more than kMaxFramePasses times the blocks of the frame (ScanWorkExceeded, JpegDecoder.h).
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
