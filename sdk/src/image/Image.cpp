// The image buffer's constructors; the accessors are inline.
#include "velmora/image/Image.h"

#include <cstddef>
#include <utility>

namespace velmora::image {

Image::Image(const unsigned char* src, int width, int height, int stride, int channelsNumber)
    : data_(src, src + static_cast<std::size_t>(height) * static_cast<std::size_t>(stride)),
      width_(width),
      height_(height),
      stride_(stride),
      channelsNumber_(channelsNumber) {}

Image::Image(const std::vector<unsigned char>& data, int width, int height, int stride, int channelsNumber)
    : data_(data), width_(width), height_(height), stride_(stride), channelsNumber_(channelsNumber) {}

Image::Image(std::vector<unsigned char>&& data, int width, int height, int stride, int channelsNumber)
    : data_(std::move(data)), width_(width), height_(height), stride_(stride), channelsNumber_(channelsNumber) {}

}  // namespace velmora::image
