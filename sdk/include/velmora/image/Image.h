// The decoded picture that the compression engine passes between decoders, codecs and the
// compression service: interleaved 8-bit samples, rows `stride` bytes apart. -1 marks a number that
// is not set (a default image, or a header-only read).
#pragma once

#include <vector>

namespace velmora::image {

class Image {
 public:
  Image() = default;
  // Copies height x stride bytes, the padding at the end of each row included.
  Image(const unsigned char* src, int width, int height, int stride, int channelsNumber);
  Image(const std::vector<unsigned char>& data, int width, int height, int stride, int channelsNumber);
  Image(std::vector<unsigned char>&& data, int width, int height, int stride, int channelsNumber);

  const unsigned char* dataPtr() const { return data_.data(); }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  int channelsNumber() const { return channelsNumber_; }

 private:
  std::vector<unsigned char> data_;
  int width_ = -1;
  int height_ = -1;
  int stride_ = -1;
  int channelsNumber_ = -1;
};

}  // namespace velmora::image
